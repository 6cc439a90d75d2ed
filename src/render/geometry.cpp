/*
 * Maps hex coordinates to centres and picture corners in three spaces: map units, screen pixels
 * and full-image pixels at a reduction. ViewGeometry holds the pixels-per-unit scales of one
 * screen map size. The large functions divide full-resolution steps by the reduction, and
 * largeHexRange turns a render window into the columns and rows it draws.
 */
#include "render/geometry.h"

#include "model/numbers.h"
#include "platform/hexpicture.h"

#include <cmath>

namespace tavelin {

QPointF hexCentreUnits(int col, int row)
{
    // Column -1 centres at x = 0 and column 0 at 0.866, so hex (0, 0) is at (0.866, 0.5).
    return {UnitColumnStep * (col + 1), row + 0.5 + columnShift(col)};
}

ViewGeometry ViewGeometry::forMapSize(QSize size)
{
    ViewGeometry g;
    g.size = size;
    g.UnitPixelsX = size.width() / ScaleWidth;
    g.UnitPixelsY = size.height() / ScaleHeight;
    g.HalfHexPixels = size.width() / 13.5 / 2.0 * HexPictureSize / 256.0;
    // Rounding the half with +0.6 and then doubling keeps HexPixels even.
    g.HexPixels = 2 * int(std::floor(g.HalfHexPixels + 0.6));
    return g;
}

QPointF ViewGeometry::toPixels(QPointF units) const
{
    return {(units.x() - ScaleLeft) * UnitPixelsX, (units.y() - ScaleTop) * UnitPixelsY};
}

QPointF ViewGeometry::toUnits(QPointF pixels) const
{
    // A zero or unset scale returns (0, 0) instead of dividing by zero.
    if (UnitPixelsX <= 0.0 || UnitPixelsY <= 0.0)
        return {};
    return {pixels.x() / UnitPixelsX + ScaleLeft, pixels.y() / UnitPixelsY + ScaleTop};
}

QPoint ViewGeometry::hexPicturePosition(int col, int row) const
{
    const QPointF c = hexCentreUnits(col, row);
    // Adding 0.866 and 0.5 undoes ScaleLeft and ScaleTop, which places the picture's centre where
    // toPixels puts the hex centre.
    return {int(nearest((c.x() + 0.8660254035688773) * UnitPixelsX - HalfHexPixels)),
            int(nearest((c.y() + 0.5) * UnitPixelsY - HalfHexPixels))};
}

QSize manualZoomMapSize(int zoom)
{
    const double z = zoom / 10.0 * 0.8;
    // Zoom 10 gives z = 0.8 and a size of 1230 x 1420.
    return {int(nearest(1536 * z + 1)), int(nearest(1536 / 0.866025404 * z + 1))};
}

int largePictureSide(int reduction)
{
    // A 287 picture gives 287 at reduction 1 and 143.5 + 0.2, rounded to 144, at reduction 2.
    return int(nearest(double(HexPictureSize) / reduction + 0.2));
}

QPointF largeHexCentre(int col, int row, int reduction)
{
    return {(col + 1) * double(FullColumnStep) / reduction,
            (row + 0.5 + columnShift(col)) * double(FullHexHeight) / reduction};
}

QPoint largeHexPicturePosition(int col, int row, int reduction)
{
    const double half = largePictureSide(reduction) / 2.0;
    const QPointF c = largeHexCentre(col, row, reduction);
    // Hex (0, 0) at reduction 1 centres at (192, 111), so its picture starts at (49, -32).
    return {int(nearest(c.x() - half + 0.2)), int(nearest(c.y() - half + 0.2))};
}

HexRange largeHexRange(const LargeWindow& w)
{
    const double columnStep = double(FullColumnStep) / w.reduction;
    const double rowStep = double(FullHexHeight) / w.reduction;
    HexRange range;
    // Example: startX 1536 at reduction 1 gives 1536 / 192 - 1 = 7, so the first column is 6.
    range.firstCol = int(nearest(w.startX / columnStep - 1)) - 1;
    range.lastCol = int(nearest((w.width + w.startX) / columnStep - 1)) + 1;
    range.firstRow = int(nearest(w.startY / rowStep - 1)) - 1;
    range.lastRow = int(nearest((w.height + w.startY) / rowStep)) + 1;
    return range;
}

}  // namespace tavelin
