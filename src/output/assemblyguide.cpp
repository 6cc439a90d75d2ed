/*
 * Draws the assembly page: a heading, the layout's summary lines, and a scaled picture of the
 * whole map with every sheet outlined and labelled by number, row and column. Text is placed in
 * inches and turned into device pixels with the given dpi. The picture's sheet cells come from
 * sheetMapFraction, so each cell sits where that sheet's share of the map lies. Overlap strips are
 * shaded before the outlines and labels so that both stay on top of them.
 */
#include "output/assemblyguide.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavelin {

namespace {

constexpr double PageMargin = 0.25;  // inches inside the printable area
constexpr double PictureDpi = 150;   // enough for a small picture, and a small file

QFont fontOf(double points, bool bold = false)
{
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Writes lines from the top, wrapping at the width; returns the y below them (inches).
double writeLines(QPainter& painter, double dpiX, double dpiY, double x, double y, double width,
                  const std::vector<std::string>& lines, const QFont& font)
{
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    for (const std::string& line : lines) {
        // The 100-inch height only leaves room for the wrapped text; boundingRect reports the
        // height actually used.
        const QRectF box(x * dpiX, y * dpiY, width * dpiX, 100 * dpiY);
        const QRectF used = painter.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                                 QString::fromStdString(line));
        painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(line));
        // Each line is followed by a gap of 0.3 of the font's line spacing, converted from pixels
        // to inches.
        y += used.height() / dpiY + metrics.lineSpacing() * 0.3 / dpiY;
    }
    return y;
}

// Two lines centred in a cell of the picture, on a pale ground so that they read over the map;
// left out when the cell is too small to hold them at 4 points.
void labelCell(QPainter& painter, const QRectF& cell, const QString& first, const QString& second)
{
    double points = 10;
    QFont font = fontOf(points, true);
    const double widest = std::max(QFontMetricsF(font, painter.device()).horizontalAdvance(first),
                                   QFontMetricsF(font, painter.device()).horizontalAdvance(second));
    if (widest > cell.width() * 0.9)
        points *= cell.width() * 0.9 / widest;
    font.setPointSizeF(points);
    const QFontMetricsF metrics(font, painter.device());
    // The label is also skipped when its two lines would take more than 90% of the cell's height.
    if (points < 4 || metrics.lineSpacing() * 2 > cell.height() * 0.9)
        return;
    const double width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    // The white ground is half an average character wider than the text on each side and exactly
    // two lines high, centred on the cell.
    const QRectF ground(cell.center().x() - width / 2 - metrics.averageCharWidth() / 2,
                        cell.center().y() - metrics.lineSpacing(), width + metrics.averageCharWidth(),
                        metrics.lineSpacing() * 2);
    painter.fillRect(ground, QColor(255, 255, 255, 215));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(ground.left(), ground.top(), ground.width(), metrics.lineSpacing()), Qt::AlignCenter,
                     first);
    painter.drawText(QRectF(ground.left(), ground.top() + metrics.lineSpacing(), ground.width(),
                            metrics.lineSpacing()),
                     Qt::AlignCenter, second);
}

}  // namespace

std::vector<std::string> assemblyGuideLines(const PrintLayout& layout)
{
    const LengthUnit u = layout.units;
    const int sheets = layout.sheets();
    std::vector<std::string> lines;
    lines.push_back(std::to_string(layout.rows) + (layout.rows == 1 ? " row" : " rows") + " by " +
                    std::to_string(layout.columns) + (layout.columns == 1 ? " column" : " columns") + " of sheets, " +
                    std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets") +
                    " numbered row by row from the top left: Sheet 1 is Row 1, Column 1.");
    lines.push_back("Printed map: " + lengthWithUnit(layout.MH, u) + " high by " + lengthWithUnit(layout.MW, u) +
                    " wide, hexes " + lengthWithUnit(layout.hexFlats, u) + " across the flats. Each sheet holds " +
                    lengthWithUnit(layout.SH, u) + " by " + lengthWithUnit(layout.SW, u) + " of the map.");
    if (layout.sheetOverlap() > 0)
        lines.push_back("Overlap: " + lengthWithUnit(layout.sheetOverlap(), u) +
                        ". Neighbouring sheets repeat that strip of the map (shaded below). Trim the left and top "
                        "margins of each sheet at its corner marks and glue it over the sheets to its left and "
                        "above, its map's edge on their ticks.");
    else
        lines.push_back("Overlap: none. Trim each sheet at its corner marks and tape the sheets edge to edge.");
    return lines;
}

void drawAssemblyGuide(QPainter& painter, double dpiX, double dpiY, const PageSize& area, const PrintLayout& layout,
                       const QImage& wholeMap, const std::string& title)
{
    painter.save();
    painter.setPen(Qt::black);
    const double x = PageMargin, width = area.width - 2 * PageMargin;
    const std::string heading = title.empty() ? "Assembly Guide" : "Assembly Guide: " + title;
    // The heading starts at the top margin; its returned bottom, plus a 0.05-inch gap, places the
    // summary lines.
    double y = writeLines(painter, dpiX, dpiY, x, PageMargin, width, {heading}, fontOf(16, true));
    y = writeLines(painter, dpiX, dpiY, x, y + 0.05, width, assemblyGuideLines(layout), fontOf(10));

    // The whole map as large as the rest of the page allows, in its own shape.
    const double roomHeight = area.height - PageMargin - (y + 0.15);
    // The page stops at its text when under half an inch is left, there is no map image, or the
    // layout has no rows or columns; painter.restore() must still run to balance save().
    if (roomHeight <= 0.5 || wholeMap.isNull() || layout.rows <= 0 || layout.columns <= 0) {
        painter.restore();
        return;
    }
    // The picture is capped by both the room and the width. For example, with a width of 8, a
    // MapAspect of 2 and 3 inches of room, the height becomes min(3, 4) = 3 and the width 6,
    // centred with 1 inch on each side.
    const double pictureHeight = std::min(roomHeight, width / MapAspect);
    const double pictureWidth = pictureHeight * MapAspect;
    const QRectF picture((x + (width - pictureWidth) / 2) * dpiX, (y + 0.15) * dpiY, pictureWidth * dpiX,
                         pictureHeight * dpiY);
    const QSize pixels(int(std::lround(pictureWidth * PictureDpi)), int(std::lround(pictureHeight * PictureDpi)));
    // Only an image wider than the 150-dpi size is smoothly scaled down, which keeps the output
    // small. A narrower one is passed as it is, and drawImage stretches it into the rectangle.
    const QImage small = wholeMap.width() > pixels.width()
                             ? wholeMap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             : wholeMap;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture, small);

    // Maps a 1-based sheet number to its rectangle in device pixels, from that sheet's fractions
    // of the map.
    const auto cellOf = [&](int sheet) {
        const MapFraction f = sheetMapFraction(layout, sheet);
        return QRectF(picture.left() + f.x * picture.width(), picture.top() + f.y * picture.height(),
                      f.width * picture.width(), f.height * picture.height());
    };
    // The strips neighbouring sheets share, shaded.
    const double o = layout.sheetOverlap();
    if (o > 0) {
        const QColor shade(255, 200, 0, 90);
        // Sheets c and c+1 of the first row overlap between the right sheet's left edge and the
        // left sheet's right edge; that strip is shaded down the whole picture.
        for (int c = 1; c < layout.columns; ++c) {
            const QRectF left = cellOf(c), right = cellOf(c + 1);
            painter.fillRect(QRectF(QPointF(right.left(), picture.top()), QPointF(left.right(), picture.bottom())),
                             shade);
        }
        for (int r = 1; r < layout.rows; ++r) {
            // The first sheets of rows r and r+1 bound the shared horizontal strip, which is
            // shaded across the whole picture.
            const QRectF upper = cellOf((r - 1) * layout.columns + 1), lower = cellOf(r * layout.columns + 1);
            painter.fillRect(QRectF(QPointF(picture.left(), lower.top()), QPointF(picture.right(), upper.bottom())),
                             shade);
        }
    }
    // The pen is a hundredth of an inch wide at the device's horizontal dpi.
    painter.setPen(QPen(Qt::black, 0.01 * dpiX));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(picture);
    const int sheets = layout.sheets();
    for (int sheet = 1; sheet <= sheets; ++sheet)
        painter.drawRect(cellOf(sheet));
    // Labels are drawn in a second pass so that no later outline crosses an earlier label's
    // ground.
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        const SheetPosition at = sheetPosition(sheet, layout.columns);
        labelCell(painter, cellOf(sheet), QString("Sheet %1").arg(sheet),
                  QString("Row %1, Column %2").arg(at.row).arg(at.column));
    }
    painter.restore();
}

}  // namespace tavelin
