/*
 * Converts between hex positions and map points, and turns a direction vector into a hex side and
 * a hex side into a one-hex step. hexCentre and hexAtPoint apply the same half-hex shift for odd
 * columns, so hexAtPoint(hexCentre(c, r)) gives back (c, r).
 */
#include "editing/geometry.h"

#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavelin {

namespace {

// Odd columns, negative ones included, sit half a hex lower.
double columnShift(int col)
{
    return (col & 1) != 0 ? 0.5 : 0.0;
}

}  // namespace

MapPoint hexCentre(int col, int row)
{
    return {ColumnStep * (col + 1), row + 0.5 + columnShift(col)};
}

HexPos hexAtPoint(double x, double y)
{
    // The column is found first because the row depends on that column's shift; e.g. x = 2.6 gives
    // (2.6 - 0.866) / 0.866 ≈ 2.0, column 2.
    const int col = int(nearest((x - ColumnStep) / ColumnStep));
    const int row = int(nearest(y - columnShift(col) - 0.5));
    return {col, row};
}

bool isEditableHex(HexPos hex)
{
    return hex.col >= -2 && hex.col <= 16 && hex.row >= -2 && hex.row <= 17;
}

int HexDirection(double up, double right)
{
    constexpr double pi = std::numbers::pi;
    double angle = 0.0;
    if (std::fabs(right) < 1e-7) {
        if (std::fabs(up) >= 1e-7)
            angle = up > 0 ? pi / 2 : -pi / 2;
    } else {
        // The angle is counter-clockwise from straight right. A null vector keeps angle 0 and so
        // goes through the sector formula like a vector pointing right.
        angle = std::atan(up / right);
        if (right < 0)
            angle += pi;
    }
    // Straight up (angle pi/2) gives 6, which wraps to side 1; straight down gives 9, side 4.
    const long long sector = nearest((2.5 * pi - angle) / (2 * pi) * 6);
    return int(((sector % 6) + 6) % 6) + 1;
}

MapPoint sideStep(int side)
{
    // A step across side 2, 3, 5 or 6 moves one column step sideways and half a hex up or down.
    constexpr double dx = 0.8660254;
    switch (side) {
    case 1:
        return {0.0, -1.0};
    case 2:
        return {dx, -0.5};
    case 3:
        return {dx, 0.5};
    case 4:
        return {0.0, 1.0};
    case 5:
        return {-dx, 0.5};
    case 6:
        return {-dx, -0.5};
    default:
        return {0.0, 0.0};
    }
}


}  // namespace tavelin
