#pragma once

#include "render/geometry.h"

#include <QColor>
#include <QPoint>

#include <vector>

class QImage;
class QPainter;

namespace tavelin {

struct AppSettings;
struct MapProperties;

// The line-of-sight marker at every hex centre (settings, not stored with the map).
struct LineOfSightMarkers {
    int HexLOSType = 0;    // 0 none, 1 black dot, 2 black cross
    int HexLOSSize = 5;    // black marker size in pixels at full resolution
    int WhiteLOSSize = 9;  // white dot size; negative when the white dot behind the marker is on
};

// The markers of the settings file's MapProperties section (HexLOSType, HexLOSSize, WhiteLOSSize).
LineOfSightMarkers lineOfSightMarkers(const AppSettings& settings);

// Hex outlines in the map's line type, colour and width, and the line-of-sight markers, over a
// render window's canvas. Nothing at all, markers included, when HexLineType is 0.
void DrawLargeHexLines(QImage& canvas, const MapProperties& properties, const LineOfSightMarkers& markers,
                       const LargeWindow& window);

// The same outlines and markers as strokes of the painter, whose units are the window's canvas
// pixels (a print scales them onto the page): they stand where the canvas has them, sharp at the
// printer's resolution.
void drawHexLineStrokes(QPainter& painter, const MapProperties& properties, const LineOfSightMarkers& markers,
                        const LargeWindow& window);

// The line-of-sight markers of the hex centred at (x, y) on the painter's surface at reduction D.
void drawLineOfSightMarkers(QPainter& painter, int x, int y, int reduction, const LineOfSightMarkers& markers);

// A line through the points, in full-resolution pixels of the canvas, in a hex line type: 1 solid
// of `width` pixels, 2 to 5 the 1-pixel dash patterns (which run on around the corners), 0 nothing.
void drawHexLinePath(QImage& canvas, const std::vector<QPoint>& points, int lineType, int width, QColor colour);

// The top and the two right-hand sides of the hex centred at (x, y) on the canvas (its neighbours
// draw the rest) with the painter's pen, then its markers.
void drawBackHex(QPainter& painter, int x, int y, int reduction, const LineOfSightMarkers& markers);

}  // namespace tavelin
