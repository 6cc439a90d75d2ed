#include "model/mapmodel.h"
#include "model/numbers.h"
#include "render/screenrenderer.h"
#include "render/textstyle.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavelin {

namespace {

constexpr double S = HexSideUnits;
// The room of the first hex number inside its hex, in map units: most of the hex's width at its
// middle (2 S) and a third of its height.
constexpr double FirstHexRoomAcross = 0.8;
constexpr double FirstHexRoomDown = 0.34;

// The six corners of the hex centred at (x, y) in map units, from the north side's west end
// clockwise, and back to the first.
QPolygonF hexOutline(const ViewGeometry& view, double x, double y)
{
    QPolygonF outline;
    for (const QPointF& p :
         {QPointF(x - S / 2, y - 0.5), QPointF(x + S / 2, y - 0.5), QPointF(x + S, y), QPointF(x + S / 2, y + 0.5),
          QPointF(x - S / 2, y + 0.5), QPointF(x - S, y), QPointF(x - S / 2, y - 0.5)})
        outline << view.toPixels(p);
    return outline;
}

QPen linePen(QColor colour, int width)
{
    QPen pen(colour);
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

void ScreenRenderer::DrawHex(QPainter& painter, double x, double y)
{
    painter.drawPolyline(hexOutline(m_view, x, y));
}

void ScreenRenderer::DrawHexGrid()
{
    if (!m_switches.ShowHexMenu)
        return;
    const MapProperties& properties = m_sources.map.Properties;
    QPainter painter(&m_image);
    painter.setBrush(Qt::NoBrush);

    // The screen shows one hex number: FirstHex, centred on hex (0, 0). At small zooms its type
    // is made smaller, so that the number stays inside its hex, clear of the hex's sides.
    QFont font = canvasFont(8.25, true);
    const QString first = qtext(properties.FirstHex);
    const double room = std::min(FirstHexRoomAcross * m_view.UnitPixelsX / textWidth(font, first),
                                 FirstHexRoomDown * m_view.UnitPixelsY / textHeight(font, first));
    if (room < 1.0)
        font = canvasFont(8.25 * room, true);
    const double widthUnits = textWidth(font, first) / m_view.UnitPixelsX;
    const double heightUnits = textHeight(font, first) / m_view.UnitPixelsY;
    painter.setFont(font);
    painter.setPen(Qt::black);
    printText(painter, m_view.toPixels({UnitColumnStep - widthUnits / 2 + 0.04, 0.5 - heightUnits / 2 + 0.02}), first);

    // Always solid on screen; the line type and width apply at full resolution. All sides go to
    // the painter in one call, which draws them several times faster than hex by hex.
    QPen pen = linePen(colourOf(properties.HexLineColor), int(nearest(m_view.size.width() / 700.0)));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    std::vector<QLineF> sides;
    int shift = 0;
    for (int column = 0;; ++column) {
        const double x = -0.8660254 + column * 0.8660254;
        if (x > ScaleWidth)
            break;
        for (int k = 0;; ++k) {
            const double y = -0.5 + k;
            if (y > ScaleHeight + 0.5)
                break;
            const QPolygonF outline = hexOutline(m_view, x, y - shift / 2.0);
            for (qsizetype i = 0; i + 1 < outline.size(); ++i)
                sides.emplace_back(outline[i], outline[i + 1]);
        }
        shift = 1 - shift;
    }
    painter.drawLines(sides.data(), int(sides.size()));
    m_dirty = QRect(QPoint(0, 0), m_view.size);
}

void ScreenRenderer::DrawSurroundHexes(int col, int row)
{
    if (!m_switches.ShowHexMenu)
        return;
    const QPointF c = hexCentreUnits(col, row);
    const double x = c.x(), y = c.y();
    QPainter painter(&m_image);
    painter.setPen(linePen(colourOf(m_sources.map.Properties.HexLineColor), 1));
    painter.setBrush(Qt::NoBrush);
    DrawHex(painter, x, y);
    // The outward edges that meet the hex's corners.
    const QLineF stubs[6] = {
        {m_view.toPixels({x - S, y - 1}), m_view.toPixels({x - S / 2, y - 0.5})},
        {m_view.toPixels({x + S, y - 1}), m_view.toPixels({x + S / 2, y - 0.5})},
        {m_view.toPixels({x - S, y + 1}), m_view.toPixels({x - S / 2, y + 0.5})},
        {m_view.toPixels({x + S, y + 1}), m_view.toPixels({x + S / 2, y + 0.5})},
        {m_view.toPixels({x + S, y}), m_view.toPixels({x + 2 * S, y})},
        {m_view.toPixels({x - S, y}), m_view.toPixels({x - 2 * S, y})},
    };
    painter.drawLines(stubs, 6);
    const QPointF topLeft = m_view.toPixels({x - 2 * S, y - 1});
    const QPointF bottomRight = m_view.toPixels({x + 2 * S, y + 1});
    markDirty(QRectF(topLeft, bottomRight).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void ScreenRenderer::DrawHexOutline(double x, double y, bool show)
{
    if (m_markerShown) {
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_markerSavedAt, m_markerSaved);
        markDirty(QRect(m_markerSavedAt, m_markerSaved.size()));
        m_markerShown = false;
        m_marker = QPointF();
    }
    if (!show)
        return;
    // Nudged so that a marker at (0, 0) still counts as shown.
    x += 0.000001;
    y += 0.000001;
    const int width = std::max(int(nearest(m_view.UnitPixelsX / 12)), 1);
    const QPoint corner(int(nearest((x + UnitColumnStep) * m_view.UnitPixelsX - m_view.HalfHexPixels)),
                        int(nearest((y + 0.5) * m_view.UnitPixelsY - m_view.HalfHexPixels)));
    // The saved square reaches a pen width beyond the hex picture, so the thick outline always
    // comes off again without a trace.
    const QRect saved = QRect(corner, QSize(m_view.HexPixels, m_view.HexPixels)).adjusted(-width, -width, width, width);
    m_markerSaved = m_image.copy(saved);
    m_markerSavedAt = saved.topLeft();
    QPainter painter(&m_image);
    painter.setPen(linePen(QColor(255, 0, 0), width));
    painter.setBrush(Qt::NoBrush);
    DrawHex(painter, x, y);
    markDirty(saved);
    m_markerShown = true;
    m_marker = QPointF(x, y);
}

}  // namespace tavelin
