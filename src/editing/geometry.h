#pragma once

#include "model/hexgrid.h"

#include <vector>

namespace tavelin {

// A point on the map in map units: one unit is the height of a hex, column centres lie
// 0.866025404 apart and odd columns sit half a hex lower.
struct MapPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const MapPoint&) const = default;
};

inline constexpr double ColumnStep = 0.866025404;

// The centre of hex (col, row).
MapPoint hexCentre(int col, int row);
inline MapPoint hexCentre(HexPos hex)
{
    return hexCentre(hex.col, hex.row);
}

// The hex under a point. Halves go to the even neighbour, as everywhere on the map.
HexPos hexAtPoint(double x, double y);
inline HexPos hexAtPoint(MapPoint p)
{
    return hexAtPoint(p.x, p.y);
}

// Presses and drags edit columns -2..16 and rows -2..17 only.
bool isEditableHex(HexPos hex);

// The side 1..6 nearest to a vector given by its upward and rightward parts: side 1 straight up,
// then clockwise; each side owns the 60-degree sector around its direction. A null vector gives 3.
int HexDirection(double up, double right);

// One hex step across a side (0, 0 for anything but 1..6).
MapPoint sideStep(int side);


}  // namespace tavelin
