#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>

namespace tavelin {

// Every hex graphic is a 287 x 287 picture holding one flat-topped hex of 256 x 222 pixels centred
// on pixel (143, 143): columns 15..271, rows 32..254. Everything outside the hex is the key colour.
inline constexpr int HexPictureSize = 287;
// The hex picture of the half-resolution outputs (the low-resolution image, the printed sheets).
inline constexpr int HalfHexPictureSize = 144;
inline constexpr int HexPictureCentre = 143;
inline constexpr int HexHalfWidth = 128;  // centre to the east and west vertices
inline constexpr int HexHalfHeight = 111; // centre to the north and south sides

// True for the pixels (column, row) of a hex picture that belong to the hex. The test is exact
// integer arithmetic and symmetric under mirroring (x -> 286 - x) and flipping (y -> 286 - y), so
// a mirrored or flipped graphic covers exactly the same pixels.
constexpr bool isInsideHexPicture(int x, int y)
{
    const int dx = x < HexPictureCentre ? HexPictureCentre - x : x - HexPictureCentre;
    const int dy = y < HexPictureCentre ? HexPictureCentre - y : y - HexPictureCentre;
    // The slanted sides run from (128, 0) to (64, 111) relative to the centre.
    return dx <= HexHalfWidth && dy <= HexHalfHeight && 111 * dx + 64 * dy <= 111 * HexHalfWidth;
}

// The hex's geometry in painter coordinates, where the centre of pixel (x, y) is (x + 0.5, y + 0.5).
// Sides are numbered 1 N, 2 NE, 3 SE, 4 S, 5 SW, 6 NW; side n runs from hexVertex(n - 1) to
// hexVertex(n % 6), clockwise.
QPointF hexCentre();
QPointF hexVertex(int k);          // k = 0..5: the N side's west end, then clockwise
QPointF hexSideMidpoint(int side); // where paths cross the side
QPointF hexSideInward(int side);   // unit vector from the side's midpoint towards the centre
QPolygonF hexPolygon();

// The mask picture: white inside the hex, the key colour outside.
QImage makeHexMask();

} // namespace tavelin
