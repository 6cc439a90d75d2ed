/*
 * Gives the hex's geometry in painter coordinates, offset by half a pixel so that points fall on
 * pixel centres. It also builds the mask from the integer inside test. Side midpoints, inward
 * directions and the polygon are all derived from hexVertex.
 */
#include "platform/hexpicture.h"

#include "platform/keycolour.h"

#include <cmath>

namespace tavelin {

namespace {

constexpr double Centre = HexPictureCentre + 0.5;

} // namespace

QPointF hexCentre()
{
    return {Centre, Centre};
}

QPointF hexVertex(int k)
{
    // Wraps any k, including negatives, into 0..5. For example, -1 becomes 5.
    k = ((k % 6) + 6) % 6;
    const double quarter = HexHalfWidth / 2.0;
    switch (k) {
    case 0: return {Centre - quarter, Centre - HexHalfHeight};
    case 1: return {Centre + quarter, Centre - HexHalfHeight};
    case 2: return {Centre + HexHalfWidth, Centre};
    case 3: return {Centre + quarter, Centre + HexHalfHeight};
    case 4: return {Centre - quarter, Centre + HexHalfHeight};
    default: return {Centre - HexHalfWidth, Centre};
    }
}

QPointF hexSideMidpoint(int side)
{
    // Side 1 averages vertices 0 and 1. Side 6 pairs vertex 5 with vertex 0 through side % 6.
    return (hexVertex(side - 1) + hexVertex(side % 6)) / 2.0;
}

QPointF hexSideInward(int side)
{
    const QPointF d = hexCentre() - hexSideMidpoint(side);
    // Dividing by the length makes the vector unit length.
    return d / std::hypot(d.x(), d.y());
}

QPolygonF hexPolygon()
{
    QPolygonF polygon;
    for (int k = 0; k < 6; ++k)
        polygon << hexVertex(k);
    return polygon;
}

QImage makeHexMask()
{
    QImage mask(HexPictureSize, HexPictureSize, QImage::Format_ARGB32);
    for (int y = 0; y < HexPictureSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < HexPictureSize; ++x)
            line[x] = isInsideHexPicture(x, y) ? qRgb(255, 255, 255) : KeyColour;
    }
    return mask;
}

} // namespace tavelin
