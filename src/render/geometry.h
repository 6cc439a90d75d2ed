#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace tavelin {

// Full-resolution geometry: flat-topped hexes 256 x 222 pixels in columns 192 pixels apart, each
// graphic a 287 x 287 picture with its hex centred. The full map image spans 16 column steps, from
// the centre line of column -1 to that of column 15, and 17 hex heights from the top edge of row 0
// of the even columns.
inline constexpr int FullHexWidth = 256;
inline constexpr int FullHexHeight = 222;
inline constexpr int FullColumnStep = 192;
inline constexpr int FullMapWidth = 3073;   // 12 x 256 + 1
inline constexpr int FullMapHeight = 3775;  // 17 x 222 + 1
inline constexpr int HalfMapWidth = 1537;   // floor(3073 / 2) + 1
inline constexpr int HalfMapHeight = 1888;  // floor(3775 / 2) + 1
// Where the right and the lower quarters of the full image start.
inline constexpr int QuarterSplitX = 1536;
inline constexpr int QuarterSplitY = 1888;

// Map units: one unit is one hex height, column centres lie 0.866025404 apart, odd columns sit half
// a hex lower. The screen map shows 15.5885 x 18 units, from (-0.8660254, -0.5).
inline constexpr double UnitColumnStep = 0.866025404;
inline constexpr double HexSideUnits = 0.57735026;  // half the width of a hex
inline constexpr double ScaleLeft = -0.8660254;
inline constexpr double ScaleTop = -0.5;
inline constexpr double ScaleWidth = 15.5885;
inline constexpr double ScaleHeight = 18.0;
// The sheet in map units: (0, 0) to (13.856, 17).
inline constexpr double SheetRight = 13.856;
inline constexpr double SheetBottom = 17.0;

// Half a hex lower for odd columns, negative ones included.
inline double columnShift(int col)
{
    return (col & 1) != 0 ? 0.5 : 0.0;
}

// The centre of hex (col, row) in map units.
QPointF hexCentreUnits(int col, int row);

// The view values of a screen map of the given pixel size: recomputed by every layout.
struct ViewGeometry {
    QSize size;                  // the map picture in pixels
    double UnitPixelsX = 0.0;    // pixels per map unit across
    double UnitPixelsY = 0.0;    // pixels per map unit down
    double HalfHexPixels = 0.0;  // half the hex picture on screen, unrounded
    int HexPixels = 0;           // side of the hex picture on screen (even)

    static ViewGeometry forMapSize(QSize size);

    // Map units to screen pixels and back.
    QPointF toPixels(QPointF units) const;
    QPointF toUnits(QPointF pixels) const;
    double lengthX(double units) const { return units * UnitPixelsX; }
    double lengthY(double units) const { return units * UnitPixelsY; }

    // Top-left of the HexPixels square that shows hex (col, row).
    QPoint hexPicturePosition(int col, int row) const;
    QRect hexPictureRect(int col, int row) const { return {hexPicturePosition(col, row), QSize(HexPixels, HexPixels)}; }
};

// The size of the screen map at manual zoom Z (3..10): Z x 10 percent of the half-resolution image.
QSize manualZoomMapSize(int zoom);

// Full resolution at reduction D (1 or 2).
// Side of the hex picture: 287 or 144.
int largePictureSide(int reduction);
// Centre of hex (col, row) in full-image pixels at reduction D.
QPointF largeHexCentre(int col, int row, int reduction);
// Top-left of hex (col, row)'s picture in full-image pixels at reduction D.
QPoint largeHexPicturePosition(int col, int row, int reduction);

// A render window: the part of the full image at reduction D that one render draws.
struct LargeWindow {
    int startX = 0;
    int startY = 0;
    int width = HalfMapWidth;
    int height = HalfMapHeight;
    int reduction = 2;

    QRect rect() const { return {startX, startY, width, height}; }
    // Full-image pixels to canvas pixels.
    QPointF toCanvas(QPointF image) const { return image - QPointF(startX, startY); }
    QPoint toCanvas(QPoint image) const { return image - QPoint(startX, startY); }
};

// The columns and rows a render window draws (one more on each side than the window's own hexes,
// so that graphics reaching across the window's edge are drawn in both renders that share it).
struct HexRange {
    int firstCol = 0, lastCol = -1, firstRow = 0, lastRow = -1;
    bool contains(int col, int row) const
    {
        return col >= firstCol && col <= lastCol && row >= firstRow && row <= lastRow;
    }
};
HexRange largeHexRange(const LargeWindow& window);

// The screen map's hexes: columns -2..16, rows -2..17.
inline constexpr HexRange ScreenHexRange{-2, 16, -2, 17};

}  // namespace tavelin
