/*
 * Turns a list of hexes into painter paths and into a cut-out of the screen map. hexOutlines
 * builds each hex's hexagon from the shared corner table, and keeps as edges only the sides that
 * border a hex outside the list; a membership table over the region answers that test. hexesBounds
 * and hexesPicture use the same hexagon size, so the picture's rectangle covers every outline.
 */
#include "app/view/hexoverlay.h"

#include "editing/region.h"
#include "render/geometry.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace tavelin {

namespace {

// The corners of a hex around its centre, in map units, from the upper left one clockwise; side s
// (1 straight up, then clockwise) runs from corner s-1 to corner s (mod 6).
constexpr double HalfWidth = 0.57735026;
// Each corner lies HalfWidth or half of it across from the centre, and 0 or 0.5 up or down. That
// makes a hex 1 unit tall and 2 * HalfWidth wide.
const std::array<QPointF, 6> HexCorners{{{-HalfWidth / 2, -0.5},
                                          {HalfWidth / 2, -0.5},
                                          {HalfWidth, 0},
                                          {HalfWidth / 2, 0.5},
                                          {-HalfWidth / 2, 0.5},
                                          {-HalfWidth, 0}}};

// Membership of region hexes: selections and pastes never reach beyond the region.
class HexSet {
public:
    // Hexes outside the region are dropped. contains() then reports them as non-members, so a
    // member's side toward them counts as an edge.
    explicit HexSet(const std::vector<HexPos>& hexes)
    {
        for (const HexPos& hex : hexes)
            if (isRegionHex(hex))
                m_in[index(hex)] = true;
    }
    bool contains(HexPos hex) const { return isRegionHex(hex) && m_in[index(hex)]; }

private:
    // Column-major index: a hex one column to the right of another lies RegionRows entries later.
    static std::size_t index(HexPos hex)
    {
        return std::size_t(hex.col - RegionFirstColumn) * RegionRows + std::size_t(hex.row - RegionFirstRow);
    }
    std::array<bool, RegionHexCount> m_in{};
};

}  // namespace

HexOutlines hexOutlines(const std::vector<HexPos>& hexes, const UnitsToPixels& toPixels)
{
    const HexSet members(hexes);
    HexOutlines outlines;
    for (const HexPos& hex : hexes) {
        const MapPoint c = hexCentre(hex);
        std::array<QPointF, 6> corners;
        for (std::size_t i = 0; i < corners.size(); ++i)
            corners[i] = toPixels({c.x + HexCorners[i].x(), c.y + HexCorners[i].y()});
        outlines.area.addPolygon(QPolygonF(QList<QPointF>(corners.begin(), corners.end())));
        outlines.area.closeSubpath();
        // A side is an edge only when the neighbour across it is not in the list. If the upper
        // neighbour is a member, side 1 is skipped; otherwise it runs from corner 0 to corner 1.
        for (int side = 1; side <= 6; ++side) {
            if (members.contains(neighbour(hex, side)))
                continue;
            outlines.edges.moveTo(corners[std::size_t(side + 5) % 6]);
            outlines.edges.lineTo(corners[std::size_t(side) % 6]);
        }
    }
    // Winding fill keeps the area filled where polygons overlap or a hex is listed twice. Odd-even
    // fill would cancel those parts.
    outlines.area.setFillRule(Qt::WindingFill);
    return outlines;
}

QRectF hexesBounds(const std::vector<HexPos>& hexes)
{
    QRectF bounds;
    for (const HexPos& hex : hexes) {
        const MapPoint c = hexCentre(hex);
        // An empty list leaves the rectangle null.
        bounds |= QRectF(c.x - HalfWidth, c.y - 0.5, 2 * HalfWidth, 1.0);
    }
    return bounds;
}

QImage hexesPicture(const QImage& map, const ViewGeometry& geometry, const std::vector<HexPos>& hexes)
{
    if (map.isNull() || hexes.empty())
        return {};
    const QRectF units = hexesBounds(hexes);
    const QRect pixels =
        QRectF(geometry.toPixels(units.topLeft()), geometry.toPixels(units.bottomRight())).toAlignedRect();
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QPointF origin = pixels.topLeft();
    const HexOutlines outlines =
        hexOutlines(hexes, [&](MapPoint p) { return geometry.toPixels(QPointF(p.x, p.y)) - origin; });
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(outlines.area);
    // The clip keeps only the hexes' area; the corners of the rectangle outside the outlines stay
    // transparent.
    painter.drawImage(QPoint(0, 0), map, pixels);
    return picture;
}

}  // namespace tavelin
