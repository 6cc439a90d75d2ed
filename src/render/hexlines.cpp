#include "render/hexlines.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/settings.h"
#include "render/textstyle.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tavelin {

namespace {

// The dash patterns of the classic 1-pixel pen styles 2..5, in pixels on and off.
const std::vector<int>& dashPattern(int lineType)
{
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (lineType) {
    case 2:
        return dash;
    case 3:
        return dot;
    case 4:
        return dashDot;
    default:
        return dashDotDot;
    }
}

// Whether the step `position` of a line in a dash pattern is drawn.
bool patternOn(const std::vector<int>& pattern, int period, int position)
{
    int at = position % period;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (at < pattern[i])
            return i % 2 == 0;
        at -= pattern[i];
    }
    return false;
}

int patternPeriod(const std::vector<int>& pattern)
{
    int period = 0;
    for (int run : pattern)
        period += run;
    return period;
}

// A 1-pixel line in a dash pattern, drawn pixel by pixel along its longer direction from `from` up
// to (not including) `to`, both in full-image pixels. The pattern runs on from `position`, so it
// continues around the corners of a hex; and because every pixel is found in full-image
// coordinates, a render window shows exactly the pixels the whole image has there.
class PatternLine {
public:
    PatternLine(QImage& canvas, const LargeWindow& window, QRgb colour, const std::vector<int>& pattern)
        : m_canvas(canvas), m_window(window), m_colour(colour), m_pattern(pattern), m_period(patternPeriod(pattern))
    {
    }

    void start() { m_position = 0; }

    void segment(QPoint from, QPoint to)
    {
        const int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
        const int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
        int error = dx + dy;
        for (QPoint p = from; p != to;) {
            if (on())
                plot(p);
            ++m_position;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.rx() += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.ry() += sy;
            }
        }
    }

private:
    bool on() const { return patternOn(m_pattern, m_period, m_position); }
    void plot(QPoint image)
    {
        const int x = image.x() - m_window.startX, y = image.y() - m_window.startY;
        if (x >= 0 && y >= 0 && x < m_canvas.width() && y < m_canvas.height())
            reinterpret_cast<QRgb*>(m_canvas.scanLine(y))[x] = m_colour;
    }

    QImage& m_canvas;
    const LargeWindow& m_window;
    QRgb m_colour;
    const std::vector<int>& m_pattern;
    int m_period = 0;
    int m_position = 0;
};

// The same pattern as lines of the painter: each drawn run of steps is one short line one canvas
// pixel wide, from the first of its pixels to the last, so that on a printed page the dashes
// stand where the canvas has them and keep sharp edges at any size.
class PatternStrokes {
public:
    PatternStrokes(QPainter& painter, const std::vector<int>& pattern)
        : m_painter(painter), m_pattern(pattern), m_period(patternPeriod(pattern))
    {
    }

    void start() { m_position = 0; }

    void segment(QPoint from, QPoint to)
    {
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        int runStart = -1;
        for (int step = 0; step < steps; ++step, ++m_position) {
            const bool on = patternOn(m_pattern, m_period, m_position);
            if (on && runStart < 0)
                runStart = step;
            if (!on && runStart >= 0) {
                stroke(from, to, steps, runStart, step - 1);
                runStart = -1;
            }
        }
        if (runStart >= 0)
            stroke(from, to, steps, runStart, steps - 1);
    }

private:
    // Steps first .. last (both drawn) of the line from `from` to `to` in `steps` steps.
    void stroke(QPoint from, QPoint to, int steps, int first, int last)
    {
        const auto at = [&](int step) { return QPointF(from) + QPointF(to - from) * (double(step) / steps); };
        if (first == last)
            m_painter.drawPoint(at(first));
        else
            m_painter.drawLine(at(first), at(last));
    }

    QPainter& m_painter;
    const std::vector<int>& m_pattern;
    int m_period = 0;
    int m_position = 0;
};

QPen solidPen(QColor colour, int width)
{
    QPen pen(colour);
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPen markerPen(QColor colour, int width)
{
    QPen pen(colour);
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

}  // namespace

void drawLineOfSightMarkers(QPainter& painter, int x, int y, int d, const LineOfSightMarkers& markers)
{
    if (markers.WhiteLOSSize < 0) {
        painter.setPen(markerPen(Qt::white, int(nearest(std::abs(markers.WhiteLOSSize) / double(d) + 0.25))));
        painter.drawPoint(x, y);
    }
    const int width = int(nearest(markers.HexLOSSize / double(d) + 0.25));
    if (markers.HexLOSType == 1) {
        painter.setPen(markerPen(Qt::black, width));
        painter.drawPoint(x, y);
    } else if (markers.HexLOSType == 2) {
        painter.setPen(markerPen(Qt::black, width));
        const double upLeft = 3 + (markers.HexLOSSize + 7) / double(d);
        const double downRight = 1 + (markers.HexLOSSize + 9) / double(d);
        painter.drawLine(QPointF(x, y - upLeft), QPointF(x, y + downRight));
        painter.drawLine(QPointF(x - upLeft, y), QPointF(x + downRight, y));
    }
}

namespace {

// Half width and half height of a hex's outline at reduction D.
int halfWidth(int d)
{
    return int(nearest(128.0 / d));
}
int halfHeight(int d)
{
    return int(nearest(111.0 / d - 0.2));
}

// Calls `visit` with the centre of every hex that can reach the window, in full-image pixels:
// all hex centres, border hexes included.
template <typename Visit> void forHexCentres(const LargeWindow& window, Visit visit)
{
    const int d = window.reduction;
    const int hw = int(nearest(double(FullHexWidth) / d));
    const int hh = int(nearest(double(FullHexHeight) / d));
    const int step = int(nearest(hw * 0.75));
    int shift = 0;
    for (int x = 0; x - window.startX <= window.width + hw; x += step) {
        if (x - window.startX >= -hw) {
            for (int y = 0; y - window.startY <= window.height + 223; y += hh) {
                const int centreY = int(nearest(y - hh / 2.0 * shift - 0.2));
                if (centreY - window.startY >= -hh)
                    visit(x, centreY);
            }
        }
        shift = 1 - shift;
    }
}

}  // namespace

LineOfSightMarkers lineOfSightMarkers(const AppSettings& settings)
{
    return {settings.HexLOSType, settings.HexLOSSize, settings.WhiteLOSSize};
}

void drawHexLinePath(QImage& canvas, const std::vector<QPoint>& points, int lineType, int width, QColor colour)
{
    if (lineType == 0 || points.size() < 2)
        return;
    if (lineType == 1) {
        QPainter painter(&canvas);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(solidPen(colour, width));
        painter.drawPolyline(points.data(), int(points.size()));
        return;
    }
    const LargeWindow whole{0, 0, canvas.width(), canvas.height(), 1};
    PatternLine line(canvas, whole, colour.rgb(), dashPattern(lineType));
    line.start();
    for (std::size_t i = 1; i < points.size(); ++i)
        line.segment(points[i - 1], points[i]);
}

void drawBackHex(QPainter& painter, int x, int y, int reduction, const LineOfSightMarkers& markers)
{
    const int a = halfWidth(reduction), b = halfHeight(reduction);
    const QPointF side[4] = {{x - a / 2.0, double(y - b)},
                             {x + a / 2.0, double(y - b)},
                             {double(x + a), double(y)},
                             {x + a / 2.0, double(y + b)}};
    painter.drawPolyline(side, 4);
    const QPen saved = painter.pen();
    drawLineOfSightMarkers(painter, x, y, reduction, markers);
    painter.setPen(saved);
}

void DrawLargeHexLines(QImage& canvas, const MapProperties& properties, const LineOfSightMarkers& markers,
                       const LargeWindow& window)
{
    const int type = properties.HexLineType;
    if (type == 0)
        return;
    const int d = window.reduction;
    const QColor colour = colourOf(properties.HexLineColor);
    if (type == 1) {
        QPainter painter(&canvas);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(solidPen(colour, int(nearest(properties.HexLineWidth / double(d)))));
        forHexCentres(window,
                      [&](int x, int y) { drawBackHex(painter, x - window.startX, y - window.startY, d, markers); });
        return;
    }
    // Patterned lines first, then the markers over them (they never meet: the markers stand at the
    // hex centres, the lines on the hex sides).
    const int a = halfWidth(d), b = halfHeight(d);
    PatternLine line(canvas, window, colour.rgb(), dashPattern(type));
    forHexCentres(window, [&](int x, int y) {
        line.start();
        line.segment({x - a / 2, y - b}, {x + a / 2, y - b});
        line.segment({x + a / 2, y - b}, {x + a, y});
        line.segment({x + a, y}, {x + a / 2, y + b});
    });
    QPainter painter(&canvas);
    forHexCentres(window, [&](int x, int y) {
        drawLineOfSightMarkers(painter, x - window.startX, y - window.startY, d, markers);
    });
}

namespace {

// How far a stroke moves to cover the pixels a canvas line of that width fills: a line on whole
// pixel coordinates fills, for an odd width, the pixels right of and below them, for an even
// width as many on either side.
double pixelCentre(int width)
{
    return width % 2 != 0 ? 0.5 : 0.0;
}

// The line-of-sight markers of drawLineOfSightMarkers as strokes, each where the canvas has it.
void drawMarkerStrokes(QPainter& painter, int x, int y, int d, const LineOfSightMarkers& markers)
{
    const auto at = [x, y](int width) { return QPointF(x + pixelCentre(width), y + pixelCentre(width)); };
    if (markers.WhiteLOSSize < 0) {
        const int width = int(nearest(std::abs(markers.WhiteLOSSize) / double(d) + 0.25));
        painter.setPen(markerPen(Qt::white, width));
        painter.drawPoint(at(width));
    }
    const int width = int(nearest(markers.HexLOSSize / double(d) + 0.25));
    const QPointF centre = at(std::max(width, 1));
    if (markers.HexLOSType == 1) {
        painter.setPen(markerPen(Qt::black, width));
        painter.drawPoint(centre);
    } else if (markers.HexLOSType == 2) {
        painter.setPen(markerPen(Qt::black, width));
        const double upLeft = 3 + (markers.HexLOSSize + 7) / double(d);
        const double downRight = 1 + (markers.HexLOSSize + 9) / double(d);
        painter.drawLine(centre - QPointF(0, upLeft), centre + QPointF(0, downRight));
        painter.drawLine(centre - QPointF(upLeft, 0), centre + QPointF(downRight, 0));
    }
}

}  // namespace

void drawHexLineStrokes(QPainter& painter, const MapProperties& properties, const LineOfSightMarkers& markers,
                        const LargeWindow& window)
{
    const int type = properties.HexLineType;
    if (type == 0)
        return;
    const int d = window.reduction;
    const QColor colour = colourOf(properties.HexLineColor);
    const int a = halfWidth(d), b = halfHeight(d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (type == 1) {
        const int width = std::max(int(nearest(properties.HexLineWidth / double(d))), 1);
        painter.setPen(solidPen(colour, width));
        const double c = pixelCentre(width);
        forHexCentres(window, [&](int x, int y) {
            const double cx = x - window.startX + c, cy = y - window.startY + c;
            const QPointF side[4] = {{cx - a / 2.0, cy - b}, {cx + a / 2.0, cy - b}, {cx + a, cy}, {cx + a / 2.0, cy + b}};
            painter.drawPolyline(side, 4);
        });
    } else {
        QPen pen(colour);
        pen.setWidthF(1.0);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.translate(0.5, 0.5);
        PatternStrokes line(painter, dashPattern(type));
        const QPoint shift(window.startX, window.startY);
        forHexCentres(window, [&](int x, int y) {
            line.start();
            line.segment(QPoint(x - a / 2, y - b) - shift, QPoint(x + a / 2, y - b) - shift);
            line.segment(QPoint(x + a / 2, y - b) - shift, QPoint(x + a, y) - shift);
            line.segment(QPoint(x + a, y) - shift, QPoint(x + a / 2, y + b) - shift);
        });
        painter.translate(-0.5, -0.5);
    }
    // The markers over the lines (they never meet: the markers stand at the hex centres).
    forHexCentres(window,
                  [&](int x, int y) { drawMarkerStrokes(painter, x - window.startX, y - window.startY, d, markers); });
    painter.restore();
}

}  // namespace tavelin
