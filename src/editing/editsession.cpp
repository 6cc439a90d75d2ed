/*
 * Keeps the editor's current tool, graphic, variant and path-aiming state and turns tool-panel
 * clicks and map pointer events into edits, redraw requests and undo checkpoints. Button handlers
 * end any measuring, selecting or pasting mode before changing the tool or graphic, and each
 * completed choice ends in a checkpoint on the shared UndoStore. Map presses go first to an active
 * mode (measure, paste stamp, select), then to path aiming, fill or the painting rule. Redraws go
 * through the RedrawSink, either at once or through the auto-refresh timer, and every whole-map
 * redraw drops the path in progress and the pending flag.
 */
#include "editing/editsession.h"

#include "editing/levels.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "model/undostore.h"

#include <algorithm>
#include <cmath>

namespace tavelin {

EditSession::EditSession(MapModel& map, const PaletteTables& palette, UndoStore& undo, RandomSource& random,
                         RedrawSink& view, MessageSink& messages, InputSink& input)
    : m_map(map), m_palette(palette), m_undo(undo), m_random(random), m_view(view), m_messages(messages), m_input(input)
{
}

void EditSession::start()
{
    // With suppressSetup false the tool's panel is set up and a checkpoint is stored, as any tool
    // choice does.
    selectTool(m_currentTool, false);
}

int EditSession::LastGraphic(int tool) const
{
    // Out-of-range tools, Measure and Select among them, read as graphic 0.
    return tool >= 0 && tool < Tool::Count ? m_lastGraphic[std::size_t(tool)] : 0;
}

bool EditSession::flipButtonVisible(int index) const
{
    // Button 0 is always shown, buttons 1 and 2 follow one bit each of the allowed flips, and
    // button 3 needs both; for example, allowed flips 2 shows buttons 0 and 2.
    switch (index) {
    case 0:
        return true;
    case 1:
        return (m_allowedFlipsShown & 1) != 0;
    case 2:
        return (m_allowedFlipsShown & 2) != 0;
    case 3:
        return m_allowedFlipsShown == 3;
    default:
        return false;
    }
}

int EditSession::temporaryHeight() const
{
    // Fields are 16-bit; a height beyond that range is held at its end rather than wrapped.
    const double v = std::clamp(NumberOf(m_heightText), -32768.0, 32767.0);
    // For example "40000" is held at 32767 and "-2.6" rounds to -3.
    return int(nearest(v));
}

// --- tools and graphics ---

void EditSession::toolClick(int index)
{
    // A tool button takes the focus from the map, which ends a path in progress. Front ends whose
    // buttons do not take the focus get the same behaviour; a second focus loss changes nothing.
    mapFocusLost();
    // Paste, measure and select modes end in this order. Measure and Select are modes over the
    // current tool, so they return before selectTool and the current tool stays.
    endPasting();
    if (index == Tool::Measure) {
        endSelecting();
        startMeasure();
        return;
    }
    endMeasure();
    if (index == Tool::Select) {
        startSelecting();
        return;
    }
    endSelecting();
    selectTool(index, false);
}

void EditSession::selectTool(int index, bool suppressSetup)
{
    if (index < 0 || index >= Tool::Count)
        return;
    m_view.setMapCursor(index == Tool::HexInfo ? MapCursor::HexInfo : MapCursor::CrossHairs);
    m_hexInfo.paintMode = false;
    m_hexInfo.PaintLabel = "Selected graphic:";
    m_hexInfo.paintLabelBold = false;
    // The add-on marker of "Identify Add-On" must not outlive the add-on tool.
    if (m_currentTool == Tool::AddOns && m_identifyAddOn)
        redrawWholeMapNow(false);
    // Current tool and shown button are set together. The suppressSetup path stops after this,
    // with no panel setup, no previous-tool update and no checkpoint.
    m_currentTool = index;
    m_toolButton = index;
    if (suppressSetup)
        return;
    setupFeatures(index);
    // Recorded only after setup, so Background, which calls selectTool back with suppressSetup,
    // never becomes the previous tool it returns to.
    m_previousTool = m_currentTool;
    checkpoint();
}

void EditSession::setupFeatures(int tool)
{
    m_view.DrawHexOutline(0.0, 0.0, false);
    // Background keeps the path flag of the tool it returns to.
    if (tool != Tool::Background)
        m_pathToolActive = isPathLayer(tool);
    if (tool == Tool::Background) {
        // The background dialog leaves the previous tool's panel as it was.
        m_view.runBackgroundDialog();
        selectTool(m_previousTool, true);
        return;
    }
    m_view.setupToolPanel(tool);
    // Tools up to the Levels layer paint graphics: their remembered graphic is clicked again,
    // which also refreshes the panel and data area.
    if (tool <= Layer::Levels)
        graphicClick(m_lastGraphic[std::size_t(tool)]);
    else
        m_view.toolPanelChanged();
}

void EditSession::graphicClick(int n)
{
    // Guard against re-entry while the mode endings and the panel updates below run; the flag is
    // cleared on the way out.
    if (m_inGraphicClick)
        return;
    m_inGraphicClick = true;
    mapFocusLost();  // as a tool button does
    endPasting();
    endMeasure();
    endSelecting();
    m_view.setMapCursor(MapCursor::CrossHairs);
    m_selectedGraphic = n;
    bool goOn = true;
    // In hex info, a graphic click returns to the layer tool whose button is still shown. If that
    // button is 12 itself (paint mode), the graphic is only recorded as selected, with no
    // checkpoint.
    if (m_currentTool == Tool::HexInfo) {
        if (m_toolButton >= 0 && m_toolButton <= Layer::Levels)
            m_currentTool = m_toolButton;
        else
            goOn = false;
    }
    if (goOn) {
        m_lastGraphic[std::size_t(m_currentTool)] = n;
        // Graphic 0 is none. A variant whose button the new graphic hides falls back to 0; for
        // example, variant 3 with allowed flips 1 becomes 0.
        if (n > 0) {
            m_allowedFlipsShown = allowedFlips(m_currentTool, n);
            if (!flipButtonVisible(m_currentVariant))
                m_currentVariant = 0;
        }
        if (m_currentTool < Tool::Zoom)
            applyGraphicData(m_currentTool, n);
    }
    m_view.toolPanelChanged();
    if (goOn)
        checkpoint();
    m_inGraphicClick = false;
}

void EditSession::applyGraphicData(int group, int graphic)
{
    // With no data the previous temporary CF and height stay.
    std::optional<GraphicData> data = ShowHexData(group, graphic, m_pathToolActive, m_palette, m_map);
    if (!data)
        return;
    m_cfIndex = data->cfIndex;
    m_heightText = data->heightText;
    m_graphicData = std::move(data);
}

void EditSession::graphicRightPress(int n)
{
    // Only the Levels and Water tools have a value behind their graphic buttons.
    if (m_currentTool != Layer::Levels && m_currentTool != Layer::Water)
        return;
    const int tool = m_currentTool;
    graphicClick(n);
    m_selectedGraphic = n;
    if (tool == Layer::Levels)
        changeElevationButton(m_map, n, m_input, m_messages);
    else
        changeWaterButton(m_map, n, m_input, m_messages);
    applyGraphicData(tool, n);  // the data area shows the button's level or depth
    m_view.toolPanelChanged();
}

void EditSession::variantClick(int index)
{
    // Variants 0..3 match the four variant buttons; other indices are ignored.
    if (index < 0 || index > 3)
        return;
    m_currentVariant = index;
    m_view.toolPanelChanged();
}

void EditSession::policyClick(int index)
{
    // Indices outside the policy range are ignored.
    if (index >= VariantPolicyKind::Manual && index <= VariantPolicyKind::Sequential)
        m_variantPolicy = index;
}

void EditSession::cfChosen(int cf)
{
    // The stored value is a list index, read back as a CF by temporaryCF (index + 1).
    m_cfIndex = cfListIndex(cf);
}

void EditSession::heightEntered(const std::string& text)
{
    m_heightText = text;
}

int EditSession::allowedFlips(int layer, int graphic) const
{
    return m_palette.graphic(groupOfLayer(layer), graphic).AllowedFlips;
}

// --- map events ---

void EditSession::mousePress(int button, int shift, double x, double y)
{
    // Pointer events are ignored while a map is loading.
    if (m_map.LoadingMap)
        return;
    if (m_measure.active) {
        measurePress(button, x, y);
        return;
    }
    if (m_pasteStamp) {
        if (button == MouseButton::Left)
            paste(*m_pasteStamp, hexAtPoint(x, y));
        else if (button == MouseButton::Right)
            endPasting();
        return;
    }
    if (m_select.active) {
        selectPress(button, shift, hexAtPoint(x, y));
        return;
    }
    // A press takes the focus from the hex height box, so its text is committed first.
    if (m_currentTool == Tool::HexInfo)
        hexHeightCommitted(m_hexInfo.HexHgt);
    if (m_pathToolActive)
        m_view.stopRefreshTimer();

    bool pathEnded = false;
    // With the guide line shown, the press is moved to the line's end centre. A right press ends
    // the path, doing a pending redraw at once, and a left press lays one step.
    if (m_pathToolActive && m_selectedGraphic > 0) {
        if (m_guideLine.shown) {
            m_view.eraseGuideLine(m_pathStart.centre, m_guideLine.endCentre);
            m_guideLine.shown = false;
            x = m_guideLine.endCentre.x;
            y = m_guideLine.endCentre.y;
            if (button == MouseButton::Right) {
                if (m_redrawPending && m_refresh.AutoRefresh) {
                    m_redrawPending = false;
                    redrawWholeMapNow(true);
                }
                pathEnded = true;
            } else if (button == MouseButton::Left) {
                SetGraphicPath(m_pathStart.centre.x, x, m_pathStart.centre.y, y);
            }
        } else if (m_redrawPending && m_refresh.AutoRefresh) {
            m_redrawPending = false;
            restartRefreshTimer();
        }
        // A left press then starts the next step from the hex where the last one ended (below),
        // chaining steps.
        clearPathState();
    }

    const HexPos hex = hexAtPoint(x, y);
    m_cursorHex = hex;
    if (m_currentTool == Tool::HexInfo) {
        const MapPoint centre = hexCentre(hex);
        m_view.DrawHexOutline(centre.x, centre.y, true);
        SetupContents(hex.col, hex.row);
    }
    // The add-on handler is optional; when it reports a relocate or clone, the press is finished.
    if ((m_relocateArmed || m_currentTool == Tool::AddOns) && addOnPress) {
        if (addOnPress(hex, shift, m_relocateArmed))
            return;
    }
    if (!isEditableHex(hex))
        return;
    // Reset to its initial value so the pressed hex is not taken as a repeat of an earlier drag.
    m_lastPaintedHex = {-15, -15};
    if (button == MouseButton::Left && shift == 0 && m_pathToolActive && m_selectedGraphic > 0) {
        m_pathStart = {true, hex, hexCentre(hex)};
        m_guideLine = {};
    } else if (button == MouseButton::Left && shift == 0 && m_fillMode && isFillLayer(m_currentTool)) {
        fill(hex);
    } else if (!pathEnded) {
        // A right press that ended a path paints nothing.
        CheckButton(button, shift);
    }
}

void EditSession::mouseMove(int buttons, int shift, double x, double y)
{
    // m_inMove drops a move that arrives while another is being handled.
    if (m_map.LoadingMap || m_inMove)
        return;
    m_inMove = true;
    const HexPos hex = hexAtPoint(x, y);
    m_cursorHex = hex;
    if (isEditableHex(hex))
        showHexStatus(hex);
    // A plain drag in fill mode with a fill layer paints nothing; only the press fills.
    const bool filling = m_fillMode && isFillLayer(m_currentTool) && shift == 0;
    if (m_measure.active) {
        measureMove(buttons, x, y);
    } else if (m_pasteStamp) {
        pasteMove(hex);
    } else if (m_select.active) {
        selectMove(buttons, hex);
    } else if (isEditableHex(hex)) {
        // Path tools aim while a start is set, and drag-paint only with a modifier held.
        if (m_pathToolActive && m_pathStart.set)
            updateGuideLine(x, y);
        else if (buttons != 0 && !filling && (shift != 0 || !m_pathToolActive))
            CheckButton(buttons, shift);  // dragging paints; LastPaintedHex keeps a hex from repeats
    }
    m_inMove = false;
}

void EditSession::mouseRelease(int, int, double, double)
{
    if (m_map.LoadingMap)
        return;
    m_measure.dragging = false;
    if (m_select.dragging) {
        selectRelease();
        return;
    }
    // Non-path edits that left a redraw pending get a redraw once the refresh delay passes after
    // release.
    if (!m_pathToolActive && m_redrawPending && m_refresh.AutoRefresh)
        restartRefreshTimer();
}

void EditSession::mapFocusLost()
{
    if (m_select.dragging) {
        // A drag the map no longer follows selects nothing.
        m_select.dragging = false;
        showSelection();
    }
    // Path aiming exists only for path tools, so other tools stop here.
    if (m_map.LoadingMap || !m_pathToolActive)
        return;
    if (m_guideLine.shown)
        m_view.eraseGuideLine(m_pathStart.centre, m_guideLine.endCentre);
    clearPathState();
    // Losing the focus ends the path, so a deferred redraw is done at once.
    if (m_redrawPending && m_refresh.AutoRefresh) {
        m_redrawPending = false;
        redrawWholeMapNow(true);
    }
}

void EditSession::refreshTimerFired()
{
    redrawWholeMapNow(false);
}

void EditSession::wholeMapRedrawn()
{
    clearPathState();
    m_redrawPending = false;
}

void EditSession::mapReplaced()
{
    endMeasure();
    endSelecting();
    endPasting();
    clearPathState();
    m_redrawPending = false;
    m_blankBeforeRedraw = false;
    m_lastHexNumber.clear();
    m_selection.clear();  // a selection belongs to the map it was made on
    showSelection();
    // A hex info paint mode leaves button and tool different; selectTool brings them back
    // together, otherwise only the panel is rebuilt.
    if (m_toolButton != m_currentTool)
        selectTool(m_currentTool, false);
    else
        setupFeatures(m_currentTool);
    if (m_currentTool == Tool::HexInfo) {
        m_hexInfo.HexList.clear();
        m_hexInfo.selectedLine = -1;
        runHexListClick();
    }
}

void EditSession::clearPathState()
{
    m_pathStart = {};
    m_guideLine = {};
}

void EditSession::paletteLoaded()
{
    // A layer whose palette group has no graphics starts on 0, so clicks with it paint nothing.
    for (int tool = Layer::Terrain; tool <= Layer::Levels; ++tool)
        m_lastGraphic[std::size_t(tool)] = m_palette.GroupCount[std::size_t(groupOfLayer(tool))] >= 1 ? 1 : 0;
}

void EditSession::redrawWholeMapNow(bool rebuildBackground)
{
    m_view.UpdateMapSeq(rebuildBackground);
    // Every forced redraw also clears path state and the pending flag, as a redraw from the view
    // does.
    wholeMapRedrawn();
}

void EditSession::restartRefreshTimer()
{
    // Seconds become milliseconds held within int range: 3.0 gives 3000, a negative delay gives 0.
    const double ms = std::clamp(m_refresh.RefreshDelay * 1000.0, 0.0, 2147483647.0);
    m_view.restartRefreshTimer(int(nearest(ms)));
}

void EditSession::showHexStatus(HexPos hex)
{
    const HexCell& cell = m_map.Grid(hex);
    const int level = m_map.LevelValue[cell.Level];
    int depth = m_map.WaterDepth[cell.Water];
    // A path without a CF but with a height is a watercourse: its height is a depth.
    const std::array<std::pair<Integer, Integer>, 3> paths = {std::pair{cell.NaturalCF, cell.NaturalHeight},
                                                              std::pair{cell.LowerCF, cell.LowerHeight},
                                                              std::pair{cell.UpperCF, cell.UpperHeight}};
    // For example water depth 2 and a lower path with CF 0 and height 5 shows D5.
    for (const auto& [cf, height] : paths)
        if (cf == 0 && height >= 1)
            depth = std::max(depth, int(height));
    const std::string number = hexNumber(hex.col, hex.row, m_map.Properties);
    // Status and tooltip are sent only when the pointer reaches another hex number.
    if (number == m_lastHexNumber)
        return;
    m_lastHexNumber = number;
    std::string status = "Hex: " + number + "  L" + std::to_string(level);
    std::string tooltip = " Hex # " + number + "   Level " + std::to_string(level) + " ";
    if (depth != 0) {
        status += "  D" + std::to_string(depth);
        tooltip += "  Depth " + std::to_string(depth) + " ";
    }
    m_view.showHexStatus(status, tooltip);
}

void EditSession::updateGuideLine(double x, double y)
{
    const MapPoint start = m_pathStart.centre;
    // The end is placed at the pointer's distance from the start along the step of the chosen hex
    // side, so the line follows that side's direction whatever the pointer's exact angle.
    const int side = HexDirection(start.y - y, x - start.x);
    const double distance = std::hypot(x - start.x, y - start.y);
    const MapPoint step = sideStep(side);
    const HexPos candidate = hexAtPoint(start.x + distance * step.x, start.y + distance * step.y);
    // The line is not redrawn while the candidate hex stays the same.
    if (m_guideLine.endHex == candidate)
        return;
    if (m_guideLine.shown) {
        m_view.eraseGuideLine(start, m_guideLine.endCentre);
        m_guideLine.shown = false;
    }
    m_guideLine.endHex = candidate;
    m_guideLine.endCentre = hexCentre(candidate);
    // No line is drawn back onto the start hex itself.
    if (candidate != m_pathStart.hex) {
        m_view.showGuideLine(start, m_guideLine.endCentre);
        m_guideLine.shown = true;
    }
}

// --- undo ---

void EditSession::checkpoint()
{
    m_undo.checkpoint(m_map, m_palette);
}

void EditSession::undo()
{
    // Only a step that was undone redraws. A shown measurement is taken again, as the undone edit
    // may have changed what lies along it.
    if (m_undo.undo(m_map, m_palette)) {
        redrawWholeMapNow(false);
        if (m_measure.sight)
            measureTo(m_measure.sight->to, m_measure.pointer, true);
    }
}

void EditSession::redo()
{
    if (m_undo.redo(m_map, m_palette)) {
        redrawWholeMapNow(false);
        if (m_measure.sight)
            measureTo(m_measure.sight->to, m_measure.pointer, true);
    }
}

}  // namespace tavelin
