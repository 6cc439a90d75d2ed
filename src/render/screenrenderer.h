#pragma once

#include "model/hexgrid.h"
#include "render/composer.h"
#include "render/geometry.h"
#include "render/layerpasses.h"

#include <QImage>
#include <QPointF>
#include <QRect>

#include <vector>

class QPainter;

namespace tavelin {

// The View menu's switches and the add-on panel's "Hide Add-Ons" box.
struct ViewSwitches {
    bool ShowBackMenu = true;    // "Show &Background"
    bool ShowHexMenu = true;     // "Show &Hexes": grid, first hex number, outline stubs
    bool ShowLevelsMenu = true;  // "Show &Elevation Level Graphics"
    bool HideAddOns = false;     // "Hide Add-Ons"
};

// The screen map: an image of the map area's size at any zoom, drawn whole (UpdateMapSeq) or hex by
// hex as the edit session asks. The designer's map view shows image() and repaints the rectangle
// takeDirtyRect() returns; it converts mouse positions with geometry().toUnits().
class ScreenRenderer {
public:
    ScreenRenderer(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store);

    // A layout: the map picture's new size. Recomputes the view values and rebuilds the background
    // (CopyBitmap); the map is redrawn by the next UpdateMapSeq.
    void setViewSize(QSize size);
    QSize viewSize() const { return m_view.size; }
    const ViewGeometry& geometry() const { return m_view; }

    const ViewSwitches& switches() const { return m_switches; }
    // New switches; the caller rebuilds the background and redraws as the View menu says.
    void setSwitches(const ViewSwitches& switches) { m_switches = switches; }

    // Builds the background picture (image tiles or MapColor, the sheet frame) and the hex tile.
    // Run after every layout, background change or map change.
    void CopyBitmap();

    // The whole map: background, the nine layer passes with side graphics and level numbers, the
    // add-ons, then the grid. Forgets the selected-hex marker.
    void UpdateMapSeq();
    void renderAll() { UpdateMapSeq(); }

    // One hex from its layers over what is drawn (blankFirst: erase it first).
    void UpdateHex(int col, int row, bool blankFirst = false);
    // Erases one hex: inside the hex shape the background comes back.
    void UpdateClearHex(int col, int row);
    // A hex and its six neighbours, each drawn and outlined.
    void Update7hexes(int col, int row);
    // Each hex drawn and outlined (a local redraw of a region).
    void renderHexes(const std::vector<HexPos>& hexes);

    // The outline grid and the first hex number over the whole map (when ShowHexMenu is checked).
    void DrawHexGrid();
    // The outline of a hex and the stubs at its corners (when ShowHexMenu is checked).
    void DrawSurroundHexes(int col, int row);
    // The selected-hex marker: removes the one shown and, when `show`, draws it at the hex centred
    // at (x, y) in map units.
    void DrawHexOutline(double x, double y, bool show);
    bool markerShown() const { return m_markerShown; }

    const QImage& image() const { return m_image; }
    // The background picture that a clear of the map returns to.
    const QImage& backgroundPicture() const { return m_background; }
    // The hex tile: the map background inside one hex, transparent outside, HexPixels square.
    const QImage& hexTile() const { return m_hexTile; }

    // The part of the image changed since the last call.
    QRect takeDirtyRect();

private:
    PassTarget passTarget(QPainter& painter);
    void drawLevelNumbers(QPainter& painter);
    void drawLevelNumber(QPainter& painter, int col, int row, int value);
    void drawAddOns(QPainter& painter);
    void DrawHex(QPainter& painter, double x, double y);
    void buildHexTile(const QImage& filledSquare);
    void markDirty(const QRect& rect) { m_dirty |= rect; }

    RenderSources m_sources;
    ViewGeometry m_view;
    ViewSwitches m_switches;
    CompositionCache m_cache;
    QImage m_image;
    QImage m_background;
    QImage m_hexTile;
    QRect m_dirty;

    bool m_markerShown = false;
    QPointF m_marker;      // SelectedHexMarker
    QImage m_markerSaved;  // the map area under the marker
    QPoint m_markerSavedAt;
};

}  // namespace tavelin
