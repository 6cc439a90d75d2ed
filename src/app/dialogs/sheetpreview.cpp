#include "app/dialogs/sheetpreview.h"

#include <QPainter>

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

void SheetPreview::showSheets(int rows, int columns)
{
    m_single = false;
    m_rows = std::max(rows, 1);
    m_columns = std::max(columns, 1);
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

}  // namespace tavelin
