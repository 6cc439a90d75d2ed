#pragma once

#include "render/composer.h"
#include "render/geometry.h"
#include "render/hexlines.h"
#include "render/hextext.h"
#include "render/layerpasses.h"

#include <QImage>
#include <QRect>

#include <string>

class QPainter;

namespace tavelin {

// What a full-resolution render adds besides the map itself.
struct LargeMapOptions {
    bool footer = true;  // the logo and the credit line
    bool title = true;   // the map's title and credits line
    HexRenumbering renumbering = HexRenumbering::Normal;
    LineOfSightMarkers markers;
    int BaseElevNum = 0;     // the base-elevation note, printed whenever it is not 0
    std::string creditLine;  // beside the logo; empty: the renders' usual "Map drawn with ..."
    // False: the picture only. The hex text, the hex lines and markers and the footer are left
    // out, for a print that draws them over it at the printer's resolution (drawLinesAndText).
    bool linesAndText = true;
};

// The preview windows: 0 upper left, 1 upper right, 2 lower left, 3 lower right (full resolution,
// 1537 x 1888 each), 4 the full map at half resolution.
LargeWindow previewWindow(int view);

// Renders windows of the full 3073 x 3775 map image (or of its half-resolution 1537 x 1888 form)
// for printing, image export and the preview. Every add-on is drawn, and elevation graphics are
// drawn whatever the screen's View switch says (unless LevelOrder is 2). The scaled pictures are
// kept between renders, so rendering a map in quarters scales nothing twice.
class LargeRenderer {
public:
    LargeRenderer(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store);

    // Renders a window: background, the nine layer passes with side graphics, the add-ons, the hex
    // text, the hex lines and markers, and the footer. The canvas is window.width x window.height
    // at 96 dpi; the window may be any part of the image, the whole of it at reduction 1 included.
    QImage UpdateLargeMapSeq(const LargeWindow& window, const LargeMapOptions& options);

    // The same with the window given as a rectangle of the image at reduction D.
    QImage renderLargeMap(QRect window, int reduction, const LargeMapOptions& options);

    // Draws a window onto a canvas of its size (for callers that assemble images themselves).
    void drawLargeMap(QImage& canvas, const LargeWindow& window, const LargeMapOptions& options);

    // What a render without lines and text leaves out, in the order a render draws it: the hex
    // text, the hex lines and markers, and the footer. The painter's units are the window's canvas
    // pixels; on a printer they are scaled onto the page, so lines and text are as sharp as the
    // printer prints. Footer pieces that do not reach into the window are left out.
    void drawLinesAndText(QPainter& painter, const LargeWindow& window, const LargeMapOptions& options);

    void clearCache() { m_cache.clear(); }

    // The map, palette and pictures it draws, for a second renderer of the same map.
    const RenderSources& sources() const { return m_sources; }

private:
    void drawAddOns(QPainter& painter, const LargeWindow& window);

    RenderSources m_sources;
    CompositionCache m_cache;
};

}  // namespace tavelin
