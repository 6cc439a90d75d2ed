#include "app/dialogs/sheetpreview.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavelin {

namespace {

// A sheet number centred on its cell, 5 pixels left of the centre: four times in white one pixel off
// on each diagonal, then in black.
void drawSheetNumber(QPainter& painter, const QRectF& cell, int number)
{
    const QString text = QString::number(number);
    const QFontMetricsF metrics(painter.font());
    const QPointF at(cell.center().x() - 5 - metrics.horizontalAdvance(text) / 2,
                     cell.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.setPen(Qt::white);
    for (const QPointF offset : {QPointF(-1, -1), QPointF(-1, 1), QPointF(1, -1), QPointF(1, 1)})
        painter.drawText(at + offset, text);
    painter.setPen(Qt::black);
    painter.drawText(at, text);
}

}  // namespace

SheetPreview::SheetPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName("PreviewPic");
    setMinimumSize(sizeHint());
}

void SheetPreview::setMapPicture(const QImage& picture)
{
    if (picture.isNull()) {
        m_background = QImage();
    } else {
        // The screen map holds the border hexes around the sheet: the sheet starts 1/17 of the width
        // (less 3 pixels) and 1/36 of the height in.
        const int w = picture.width(), h = picture.height();
        const QRect sheet(int(std::lround(w / 17.0 - 3)), int(std::lround(h / 36.0)),
                          int(std::lround(w * 16.0 / 18 + 4)), int(std::lround(h * 17.0 / 18 + 4)));
        m_background = picture.copy(sheet);
    }
    update();
}

void SheetPreview::showSheets(int rows, int columns, double overlapX, double overlapY)
{
    m_single = false;
    m_rows = std::max(rows, 1);
    m_columns = std::max(columns, 1);
    m_overlapX = m_columns > 1 ? std::clamp(overlapX, 0.0, 1.0) : 0.0;
    m_overlapY = m_rows > 1 ? std::clamp(overlapY, 0.0, 1.0) : 0.0;
    update();
}

void SheetPreview::showSingleSheet(double widthFraction, double heightFraction)
{
    m_single = true;
    m_singleWidth = widthFraction;
    m_singleHeight = heightFraction;
    update();
}

void SheetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = rect();
    if (m_background.isNull())
        painter.fillRect(area, Qt::white);
    else
        painter.drawImage(area, m_background);
    painter.setPen(QPen(Qt::black, 2));
    QFont font("Arial");
    font.setPointSize(14);
    font.setBold(true);
    painter.setFont(font);
    if (m_single) {
        const double w = area.width() * m_singleWidth, h = area.height() * m_singleHeight;
        painter.drawLine(QPointF(w, 0), QPointF(w, h));
        painter.drawLine(QPointF(0, h), QPointF(w, h));
        drawSheetNumber(painter, QRectF(0, 0, w, h), 1);
        return;
    }
    if (m_overlapX > 0 || m_overlapY > 0) {
        drawOverlappingSheets(painter, area);
        return;
    }
    for (int i = 1; i < m_rows; ++i) {
        const double y = area.height() * i / m_rows;
        painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
    }
    for (int j = 1; j < m_columns; ++j) {
        const double x = area.width() * j / m_columns;
        painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
    }
    const double cellWidth = area.width() / m_columns, cellHeight = area.height() / m_rows;
    // Thousands of sheets would only blacken the picture with numbers.
    if (m_rows * m_columns > 400)
        return;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            drawSheetNumber(painter, QRectF(c * cellWidth, r * cellHeight, cellWidth, cellHeight),
                            r * m_columns + c + 1);
}

// Sheets that share a strip with each neighbour: the strip shaded between the two sheets' edges,
// each number centred on its own sheet.
void SheetPreview::drawOverlappingSheets(QPainter& painter, const QRectF& area)
{
    // n sheets of length s sharing o cover the whole: s = (1 + (n - 1) o) / n, each moving on s - o.
    const double sheetW = (1 + (m_columns - 1) * m_overlapX) / m_columns;
    const double sheetH = (1 + (m_rows - 1) * m_overlapY) / m_rows;
    const auto sheetRect = [&](int r, int c) {
        return QRectF(area.left() + c * (sheetW - m_overlapX) * area.width(),
                      area.top() + r * (sheetH - m_overlapY) * area.height(), sheetW * area.width(),
                      sheetH * area.height());
    };
    const QColor shade(255, 200, 0, 110);
    for (int c = 1; c < m_columns; ++c) {
        const QRectF right = sheetRect(0, c);
        painter.fillRect(QRectF(right.left(), area.top(), m_overlapX * area.width(), area.height()), shade);
        painter.drawLine(QPointF(right.left(), area.top()), QPointF(right.left(), area.bottom()));
        painter.drawLine(QPointF(right.left() + m_overlapX * area.width(), area.top()),
                         QPointF(right.left() + m_overlapX * area.width(), area.bottom()));
    }
    for (int r = 1; r < m_rows; ++r) {
        const QRectF lower = sheetRect(r, 0);
        painter.fillRect(QRectF(area.left(), lower.top(), area.width(), m_overlapY * area.height()), shade);
        painter.drawLine(QPointF(area.left(), lower.top()), QPointF(area.right(), lower.top()));
        painter.drawLine(QPointF(area.left(), lower.top() + m_overlapY * area.height()),
                         QPointF(area.right(), lower.top() + m_overlapY * area.height()));
    }
    if (m_rows * m_columns > 400)
        return;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            drawSheetNumber(painter, sheetRect(r, c), r * m_columns + c + 1);
}

}  // namespace tavelin
