#pragma once

#include "editing/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

class HexSelection;

enum class MapCursor { CrossHairs, HexInfo };

// What the Measure tool shows over the map: a thin line between two hex centres, the hexes it
// passes outlined (as blocked from the blocking hex on), and the verdict at the pointer.
struct MeasureOverlay {
    MapPoint from;
    MapPoint to;
    std::vector<HexPos> hexes;  // in order along the line, both hexes of a hexside
    std::vector<bool> blocked;  // for each of `hexes`
    std::string label;          // "Range 7 -- clear"
    MapPoint pointer;
};

// What the edit session asks of the map view and the tool panel: which hexes to redraw, when to
// redraw the whole map, the guide line of a path in progress, the status texts under the pointer.
// The designer's map view implements it; tests record the calls. Every call has an empty default
// so that a view needs to implement only what it shows.
class RedrawSink {
public:
    virtual ~RedrawSink() = default;

    // One hex from its layers; blankFirst: erase it with the hex tile first (BlankBeforeRedraw).
    virtual void UpdateHex(int /*col*/, int /*row*/, bool /*blankFirst*/) {}
    // One hex erased, its content having been removed.
    virtual void UpdateClearHex(int /*col*/, int /*row*/) {}
    // A hex and its six neighbours (local refresh; the cells are update7hexesCells).
    virtual void Update7hexes(int /*col*/, int /*row*/) {}
    // The outline of a hex and the stubs at its corners, then the map picture is refreshed.
    virtual void DrawSurroundHexes(int /*col*/, int /*row*/) {}
    // The whole map at once; rebuildBackground: copy the background bitmap first.
    virtual void UpdateMapSeq(bool /*rebuildBackground*/) {}

    // The auto-refresh delay timer: (re)start it from zero with this interval, or stop it. When it
    // fires, the view calls EditSession::refreshTimerFired.
    virtual void restartRefreshTimer(int /*milliseconds*/) {}
    virtual void stopRefreshTimer() {}

    // The rubber-band line of a path step, drawn and erased in XOR between two hex centres.
    virtual void showGuideLine(MapPoint /*from*/, MapPoint /*to*/) {}
    virtual void eraseGuideLine(MapPoint /*from*/, MapPoint /*to*/) {}

    // The status-bar panel "Hex" and the map's tooltip for the hex under the pointer.
    virtual void showHexStatus(std::string_view /*statusText*/, std::string_view /*tooltip*/) {}
    // The selected-hex marker of the hex info tool: drawn at a hex centre, or removed (show false).
    virtual void DrawHexOutline(double /*x*/, double /*y*/, bool /*show*/) {}
    virtual void setMapCursor(MapCursor) {}
    // The Measure tool's line, outlines and label, shown or changed; the status bar says the same.
    // hideMeasure takes them away.
    virtual void showMeasure(const MeasureOverlay& /*overlay*/) {}
    virtual void hideMeasure() {}
    // The selected hexes changed, or a drag of the Select tool shows what it would select.
    virtual void showSelection(const HexSelection& /*shown*/) {}
    // With the Select tool, a right press on a region hex: offer Select Same for it.
    virtual void offerSelectSame(HexPos /*hex*/) {}
    // The stamp of copied hexes under the pointer: its anchor on `target`, its hexes landing on
    // `landing` (region hexes only); hidePasteGhost takes it away.
    virtual void showPasteGhost(HexPos /*target*/, const std::vector<HexPos>& /*landing*/) {}
    virtual void hidePasteGhost() {}
    // An edit happened: the Edit menu's "&Undo" becomes available.
    virtual void enableUndo() {}

    // The tool panel: fill it for the session's current tool (graphic buttons, captions, frames).
    virtual void setupToolPanel(int /*tool*/) {}
    // The session's tool panel state changed (selected graphic, variant buttons, data, CF, height,
    // button values, hex info panel): show it again.
    virtual void toolPanelChanged() {}
    // The background tool: run the background dialog before the session returns to the previous tool.
    virtual void runBackgroundDialog() {}
};

// Input boxes (prompt, title, default text); an empty text stands for Cancel.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) = 0;
};

// A view that shows nothing, and input that always cancels, for callers without a window.
class NoRedraw final : public RedrawSink {};

class CancelledInput final : public InputSink {
public:
    std::string InputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
};

}  // namespace tavelin
