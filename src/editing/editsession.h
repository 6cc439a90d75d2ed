#pragma once

#include "editing/editview.h"
#include "editing/geometry.h"
#include "editing/hexinfo.h"
#include "editing/lineofsight.h"
#include "editing/region.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tavelin {

struct MapModel;
struct PaletteTables;
class MessageSink;
class RandomSource;
class UndoStore;

namespace Tool {
inline constexpr int Background = 9;
inline constexpr int AddOns = 10;
inline constexpr int Zoom = 11;
inline constexpr int HexInfo = 12;
inline constexpr int Count = 13;
// The Measure tool's button: it measures over the panel of the tool that was current, which stays
// current and comes back when measuring ends.
inline constexpr int Measure = 13;
// The Select tool's button: drags select hexes for copy, cut and fill; like measuring, it works over
// the panel of the tool that was current, whose layer Select Same and one-layer copies use.
inline constexpr int Select = 14;
}  // namespace Tool

// Mouse buttons and modifier keys as the map's events give them (sums of these).
namespace MouseButton {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
}  // namespace MouseButton
namespace Modifier {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace Modifier

namespace VariantPolicyKind {
inline constexpr int Manual = 0;
inline constexpr int Random = 1;
inline constexpr int Sequential = 2;
}  // namespace VariantPolicyKind

// The auto-refresh settings ("Auto-Refresh" section of the settings file).
struct RefreshSettings {
    bool AutoRefresh = true;
    double RefreshDelay = 3.0;  // seconds
    bool LocalRefresh = false;
};

// The origin of the next path step and the rubber-band line that aims it.
struct PathStartState {
    bool set = false;
    HexPos hex{};
    MapPoint centre{};
};
struct GuideLineState {
    bool shown = false;
    MapPoint endCentre{};
    std::optional<HexPos> endHex;  // the candidate end hex; none until the pointer first moves
};

// The editing state of the main window and everything the user's tools, clicks and drags do to the
// map: tool and graphic choice, variants, presses, moves, releases and focus loss with path aiming,
// the painting rule, path steps, the hex info panel, and the redraws all of this asks for. It works
// on a map and palette it is given and owns neither; the designer and the CLI's edit scripts drive
// the same object.
class EditSession {
public:
    EditSession(MapModel& map, const PaletteTables& palette, UndoStore& undo, RandomSource& random, RedrawSink& view,
                MessageSink& messages, InputSink& input);

    // Sets up the panel of the current tool, as start-up does after the first map exists.
    void start();

    // --- buttons of the tool panel ---
    void toolClick(int index);                    // MainBtn; Tool::Measure, Tool::Select start those modes
    void graphicClick(int n);                     // SubBtn (left)
    void graphicRightPress(int n);                // SubBtn right press: level or depth value (tools 8, 1)
    void variantClick(int index);                 // FlipBtn 0..3
    void policyClick(int index);                  // FlipOption 0..2
    void cfChosen(int cf);                        // CFcombo: the temporary CF, 1..150, 0 none
    void heightEntered(const std::string& text);  // HgtCombo's text

    // --- map events; x, y in map units ---
    void mousePress(int button, int shift, double x, double y);
    void mouseMove(int buttons, int shift, double x, double y);
    void mouseRelease(int button, int shift, double x, double y);
    void mapFocusLost();
    // The auto-refresh delay timer fired: the whole map is redrawn once.
    void refreshTimerFired();
    // The view redrew the whole map for a reason of its own (zoom, resize, palette, ...): a path
    // step in progress is dropped and nothing is pending any more.
    void wholeMapRedrawn();
    // A map was opened, cleared or generated: drop the path in progress and set up the panel again.
    void mapReplaced();
    // A palette was loaded: every painting tool starts again on the palette's first graphic of its
    // layer (none where the layer has no graphics), so that a first click paints.
    void paletteLoaded();

    // --- the painting rule and path steps ---
    // Applies the painting rule to CursorHex: paint or remove (Shift) the selected graphic, or clear
    // every layer (Ctrl). Tools above 8 do nothing.
    void CheckButton(int button, int shift);
    // Lays one straight path step of the current path tool's layer between two hex centres.
    void SetGraphicPath(double startX, double endX, double startY, double endY);
    int PlacementVariant(int layer, int graphic);
    void AdvanceVariant(int layer, int graphic);

    // --- the hex info panel (tool 12) ---
    void SetupContents(int col, int row);
    void hexListClick(int line);  // -1: no line selected
    void hexCFClick(int index);
    void hexHeightCommitted(const std::string& text);  // HexHgt loses the focus
    void hexInfoButtonClick(int index);                // 0 examine, 2 paint
    void printWithMainClick();
    void printWithSubClick();
    void resetHexInfoPanel();
    const HexInfoPanel& hexInfo() const { return m_hexInfo; }

    // --- region editing: selection, copy, cut, paste and fill ---
    const HexSelection& selection() const { return m_selection; }
    void selectRectangle(HexPos corner, HexPos otherCorner, SelectMode mode);
    void selectAll();
    // Selects every region hex whose current-layer graphic equals that hex's. False (nothing
    // changed) when the current tool paints no layer or the hex is outside the region.
    bool selectSame(HexPos hex);
    void selectNone();
    // The selected hexes, every layer (AllLayers) or one; no hexes when nothing is selected. Copying
    // changes nothing on the map.
    CopiedHexes copySelection(int layer) const;
    // Copies, then clears what was copied: one undo step.
    CopiedHexes cutSelection(int layer);
    // Puts copied hexes with their anchor on `target` (see pasteHexes): one undo step. Returns the
    // number of hexes placed.
    int paste(const CopiedHexes& copied, HexPos target);
    // Paints the selected graphic (the variant policy choosing each hex's variant, with the tool's CF
    // and height) into the hexes connected to `hex` whose current-layer graphic equals its: one undo
    // step. Returns the number of hexes changed, or -1 when the current tool cannot fill (see
    // isFillLayer) or the hex is outside the region.
    int fill(HexPos hex);
    // With fill mode on, a left click with a fill layer's tool fills instead of painting one hex.
    void setFillMode(bool on) { m_fillMode = on; }
    bool fillMode() const { return m_fillMode; }

    // The Select tool: a left drag selects the rectangle of hexes between press and release
    // (Shift adds, Ctrl removes), a right press on a hex offers Select Same.
    bool selecting() const { return m_select.active; }
    void endSelecting();
    // Stamping: the copied hexes follow the pointer as a ghost, each left click pastes them there,
    // until endPasting (Escape, another tool, another map).
    void startPasting(CopiedHexes copied);
    void endPasting();
    bool pasting() const { return m_pasteStamp.has_value(); }
    const std::optional<CopiedHexes>& pasteStamp() const { return m_pasteStamp; }
    // Where the stamp's hexes land (region hexes only) with its anchor on `target`.
    std::vector<HexPos> stampLanding(HexPos target) const;

    // --- the Measure tool: range and line of sight between two hexes; the map is not changed ---
    bool measuring() const { return m_measure.active; }
    // Escape: the line and its label go, and the tool that was current is shown again.
    void endMeasure();
    // The line measured last while measuring, none before the first press.
    const std::optional<LineOfSight>& measurement() const { return m_measure.sight; }
    const std::string& measureLabel() const { return m_measure.label; }

    // --- undo ---
    void checkpoint();
    void undo();
    void redo();

    // --- state the tool panel and tests read ---
    int CurrentTool() const { return m_currentTool; }
    int PreviousTool() const { return m_previousTool; }
    int selectedToolButton() const { return m_toolButton; }
    int SelectedGraphic() const { return m_selectedGraphic; }
    int LastGraphic(int tool) const;
    bool PathToolActive() const { return m_pathToolActive; }
    int CurrentVariant() const { return m_currentVariant; }
    int VariantPolicy() const { return m_variantPolicy; }
    bool flipButtonVisible(int index) const;
    HexPos CursorHex() const { return m_cursorHex; }
    HexPos LastPaintedHex() const { return m_lastPaintedHex; }
    const PathStartState& PathStart() const { return m_pathStart; }
    const GuideLineState& GuideLine() const { return m_guideLine; }
    const std::optional<GraphicData>& graphicData() const { return m_graphicData; }
    int temporaryCFIndex() const { return m_cfIndex; }
    int temporaryCF() const { return m_cfIndex + 1; }
    int temporaryHeight() const;
    const std::string& temporaryHeightText() const { return m_heightText; }
    bool RedrawPending() const { return m_redrawPending; }
    bool BlankBeforeRedraw() const { return m_blankBeforeRedraw; }

    // --- settings and switches owned by other panels ---
    RefreshSettings& refresh() { return m_refresh; }
    void setHideAddOns(bool hide) { m_hideAddOns = hide; }
    void setIdentifyAddOn(bool identify) { m_identifyAddOn = identify; }
    // The add-on rules of the add-on tool (select, relocate on Shift or when armed, clone on Ctrl).
    // Returns true when the press relocated or cloned an add-on, which ends its handling.
    std::function<bool(HexPos hex, int shift, bool relocateArmed)> addOnPress;
    void setRelocateArmed(bool armed) { m_relocateArmed = armed; }

private:
    void setupFeatures(int tool);
    void selectTool(int index, bool suppressSetup);
    void clearPathState();
    void redrawWholeMapNow(bool rebuildBackground);
    void restartRefreshTimer();
    void showHexStatus(HexPos hex);
    void updateGuideLine(double x, double y);
    void editDone();
    void redrawEditedHex(HexPos hex, bool cleared);
    void clearAllLayers(HexPos hex);
    void paintOrRemove(HexPos hex, int shift);
    // The painting rule's change of one hex, without its redraw: true when the hex changed.
    bool applyGraphic(HexPos hex, bool removing);
    // A change of many hexes ends: the map is marked edited, stored as one undo step, redrawn.
    void regionEditDone(bool changed);
    int allowedFlips(int layer, int graphic) const;
    void applyGraphicData(int group, int graphic);
    void runHexListClick();
    // Shows the tool button of a mode over the current tool (Measure, Select) pressed, keeping the
    // one shown before in `shownBefore`, with the cross-hairs cursor.
    void showModeButton(int mode, int& shownBefore);
    void startMeasure();
    void measurePress(int button, double x, double y);
    void measureMove(int buttons, double x, double y);
    void measureTo(HexPos to, MapPoint pointer, bool again);
    void startSelecting();
    void selectPress(int button, int shift, HexPos hex);
    void selectMove(int buttons, HexPos hex);
    void selectRelease();
    void showSelection();
    void pasteMove(HexPos hex);
    void toolPanelChangedOrHeld();

    MapModel& m_map;
    const PaletteTables& m_palette;
    UndoStore& m_undo;
    RandomSource& m_random;
    RedrawSink& m_view;
    MessageSink& m_messages;
    InputSink& m_input;

    int m_currentTool = 3;
    int m_previousTool = 3;
    int m_toolButton = 3;  // the MainBtn shown pressed; tool 12's paint mode leaves it at 12
    int m_selectedGraphic = 0;
    std::array<int, Tool::Count> m_lastGraphic{};
    bool m_pathToolActive = false;
    int m_currentVariant = 0;
    int m_variantPolicy = VariantPolicyKind::Manual;
    int m_allowedFlipsShown = 3;  // the variant buttons shown for the selected graphic
    HexPos m_cursorHex{};
    HexPos m_lastPaintedHex{-15, -15};
    PathStartState m_pathStart;
    GuideLineState m_guideLine;

    std::optional<GraphicData> m_graphicData;
    int m_cfIndex = -1;
    std::string m_heightText;
    HexInfoPanel m_hexInfo;
    HexSelection m_selection;

    struct MeasureState {
        bool active = false;
        bool dragging = false;
        int toolButton = 0;  // the tool button that was shown pressed before
        HexPos from{};
        std::optional<LineOfSight> sight;
        std::string label;
        MapPoint pointer{};
    };
    MeasureState m_measure;

    struct SelectState {
        bool active = false;
        bool dragging = false;
        int toolButton = 0;  // the tool button that was shown pressed before
        HexPos from{};
        HexPos to{};
        SelectMode mode = SelectMode::Replace;
    };
    SelectState m_select;
    std::optional<CopiedHexes> m_pasteStamp;
    bool m_fillMode = false;
    bool m_holdPanel = false;  // a fill changes many hexes: the panel is shown once, at its end
    bool m_panelChangeHeld = false;

    bool m_redrawPending = false;
    bool m_blankBeforeRedraw = false;
    RefreshSettings m_refresh;
    std::string m_lastHexNumber;  // the hex number the status texts show
    bool m_hideAddOns = false;
    bool m_identifyAddOn = false;
    bool m_relocateArmed = false;
    bool m_inGraphicClick = false;
    bool m_inMove = false;
    bool m_inPrintWithSub = false;
};

}  // namespace tavelin
