#include "output/sheetmarks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace tavelin {

namespace {

// Inches.
constexpr double MarkGap = 0.03;  // between the map's edge and a mark, so that a trimmed edge shows no ink
constexpr double MarkLength = 0.25;
constexpr double TickLength = 0.12;
constexpr double ShortestMark = 0.03;
constexpr double MarkPen = 0.007;  // half a point
// A print shop trims a little way off the map's corner.
constexpr double CropGap = 0.125;
constexpr double CropLength = 0.3;
// Points.
constexpr double LargestLabel = 8.0;
constexpr double SmallestLabel = 4.0;

// Draws in inches on a painter whose units are device pixels.
class InchPainter {
public:
    InchPainter(QPainter& painter, double dpiX, double dpiY) : m_painter(painter), m_dpiX(dpiX), m_dpiY(dpiY) {}

    QPointF at(double x, double y) const { return {x * m_dpiX, y * m_dpiY}; }
    void line(double x1, double y1, double x2, double y2) { m_painter.drawLine(at(x1, y1), at(x2, y2)); }
    double dpiX() const { return m_dpiX; }
    QPainter& painter() { return m_painter; }

private:
    QPainter& m_painter;
    double m_dpiX;
    double m_dpiY;
};

// The free margin on each side of the map, inside the printable area.
struct Bands {
    double top, bottom, left, right;
};
Bands bandsAround(const PageRect& map, const PageSize& area)
{
    return {map.top, area.height - map.top - map.height, map.left, area.width - map.left - map.width};
}

// The length of a mark that fits in a margin of `band` inches after `gap`; 0 when none fits.
double fittingLength(double band, double gap, double longest)
{
    const double length = std::min(longest, band - gap);
    return length >= ShortestMark ? length : 0.0;
}

// Each corner's two edges continued into the margins, a gap away from the map.
void cornerMarks(InchPainter& ink, const PageRect& map, const Bands& bands, double gap, double longest)
{
    const double right = map.left + map.width, bottom = map.top + map.height;
    if (const double l = fittingLength(bands.left, gap, longest); l > 0) {
        ink.line(map.left - gap - l, map.top, map.left - gap, map.top);
        ink.line(map.left - gap - l, bottom, map.left - gap, bottom);
    }
    if (const double l = fittingLength(bands.right, gap, longest); l > 0) {
        ink.line(right + gap, map.top, right + gap + l, map.top);
        ink.line(right + gap, bottom, right + gap + l, bottom);
    }
    if (const double l = fittingLength(bands.top, gap, longest); l > 0) {
        ink.line(map.left, map.top - gap - l, map.left, map.top - gap);
        ink.line(right, map.top - gap - l, right, map.top - gap);
    }
    if (const double l = fittingLength(bands.bottom, gap, longest); l > 0) {
        ink.line(map.left, bottom + gap, map.left, bottom + gap + l);
        ink.line(right, bottom + gap, right, bottom + gap + l);
    }
}

// Ticks in the top and bottom margins at x, or in the side margins at y, where a neighbour's part
// of the map begins or ends.
void ticksAcross(InchPainter& ink, const PageRect& map, const Bands& bands, double x)
{
    const double bottom = map.top + map.height;
    if (const double l = fittingLength(bands.top, MarkGap, TickLength); l > 0)
        ink.line(x, map.top - MarkGap - l, x, map.top - MarkGap);
    if (const double l = fittingLength(bands.bottom, MarkGap, TickLength); l > 0)
        ink.line(x, bottom + MarkGap, x, bottom + MarkGap + l);
}
void ticksDown(InchPainter& ink, const PageRect& map, const Bands& bands, double y)
{
    const double right = map.left + map.width;
    if (const double l = fittingLength(bands.left, MarkGap, TickLength); l > 0)
        ink.line(map.left - MarkGap - l, y, map.left - MarkGap, y);
    if (const double l = fittingLength(bands.right, MarkGap, TickLength); l > 0)
        ink.line(right + MarkGap, y, right + MarkGap + l, y);
}

// The label in the first margin that holds it at a readable size: below the map, above it, or
// turned along its left or right side. It keeps clear of the corner marks and the ticks.
void drawLabel(InchPainter& ink, const SheetMarks& marks, const Bands& bands)
{
    const QString text = QString::fromStdString(sheetLabel(marks));
    const PageRect& map = marks.map;
    const double keepClear = marks.overlap + TickLength + 0.1;
    struct Place {
        double band;
        double centreX, centreY;  // the centre of the label, inches
        double room;              // the length it may take along the map's edge
        bool turned;
    };
    const Place places[] = {
        {bands.bottom, map.left + map.width / 2, map.top + map.height + bands.bottom / 2, map.width - 2 * keepClear,
         false},
        {bands.top, map.left + map.width / 2, bands.top / 2, map.width - 2 * keepClear, false},
        {bands.left, bands.left / 2, map.top + map.height / 2, map.height - 2 * keepClear, true},
        {bands.right, map.left + map.width + bands.right / 2, map.top + map.height / 2, map.height - 2 * keepClear,
         true},
    };
    QPainter& painter = ink.painter();
    for (const Place& place : places) {
        // The line of text takes about 1.2 times its size; a little of the margin stays free.
        double points = std::min(LargestLabel, (place.band - 0.02) / 1.2 * 72);
        if (points < SmallestLabel || place.room <= 0)
            continue;
        QFont font("Arial");
        font.setPointSizeF(points);
        const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text) / ink.dpiX();
        if (width > place.room)
            points *= place.room / width;
        if (points < SmallestLabel)
            continue;
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font, painter.device());
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.translate(ink.at(place.centreX, place.centreY));
        if (place.turned)
            painter.rotate(-90);
        painter.drawText(QPointF(-metrics.horizontalAdvance(text) / 2, (metrics.ascent() - metrics.descent()) / 2),
                         text);
        painter.restore();
        return;
    }
}

QPen markPen(double dpi)
{
    QPen pen(Qt::black, MarkPen * dpi);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

std::string sheetLabel(const SheetMarks& marks)
{
    std::string label = "Row " + std::to_string(marks.at.row) + ", Column " + std::to_string(marks.at.column) +
                        "  \u00b7  Sheet " + std::to_string(marks.sheet) + " of " + std::to_string(marks.sheets);
    if (!marks.title.empty())
        label += "  \u00b7  " + marks.title;
    return label;
}

void drawSheetMarks(QPainter& painter, double dpiX, double dpiY, const SheetMarks& marks)
{
    painter.save();
    painter.setPen(markPen(dpiX));
    InchPainter ink(painter, dpiX, dpiY);
    const PageRect& map = marks.map;
    const Bands bands = bandsAround(map, marks.printable);
    cornerMarks(ink, map, bands, MarkGap, MarkLength);
    if (marks.overlap > 0) {
        if (marks.at.column > 1)
            ticksAcross(ink, map, bands, map.left + marks.overlap);
        if (marks.at.column < marks.columns)
            ticksAcross(ink, map, bands, map.left + map.width - marks.overlap);
        if (marks.at.row > 1)
            ticksDown(ink, map, bands, map.top + marks.overlap);
        if (marks.at.row < marks.rows)
            ticksDown(ink, map, bands, map.top + map.height - marks.overlap);
    }
    drawLabel(ink, marks, bands);
    painter.restore();
}

void drawCropMarks(QPainter& painter, double dpiX, double dpiY, const PageRect& map, const PageSize& area)
{
    painter.save();
    painter.setPen(markPen(dpiX));
    InchPainter ink(painter, dpiX, dpiY);
    cornerMarks(ink, map, bandsAround(map, area), CropGap, CropLength);
    painter.restore();
}

}  // namespace tavelin
