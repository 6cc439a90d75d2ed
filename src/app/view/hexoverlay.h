#pragma once

#include "editing/geometry.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <vector>

namespace tavelin {

struct ViewGeometry;

// A point in map units where it shows (on the widget, or in a picture).
using UnitsToPixels = std::function<QPointF(MapPoint)>;

// The outlines of a group of hexes: the area they cover, and the sides where a member hex borders
// a hex outside the group (the group's edge, drawn as its outline).
struct HexOutlines {
    QPainterPath area;
    QPainterPath edges;
};
HexOutlines hexOutlines(const std::vector<HexPos>& hexes, const UnitsToPixels& toPixels);

// The rectangle in map units that the outlines of these hexes fill.
QRectF hexesBounds(const std::vector<HexPos>& hexes);

// The part of `map` (a screen map of this geometry) that shows these hexes, cut to their outlines
// and transparent elsewhere; it covers hexesBounds(hexes). Null for no hexes or no map.
QImage hexesPicture(const QImage& map, const ViewGeometry& geometry, const std::vector<HexPos>& hexes);

}  // namespace tavelin
