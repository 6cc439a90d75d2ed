// Region editing on the edit session: the hex selection, copy, cut, paste and fill, each change of
// many hexes one undo step.

#include "editing/editsession.h"

#include "model/mapmodel.h"
#include "model/palettetables.h"

namespace tavelin {

void EditSession::selectRectangle(HexPos corner, HexPos otherCorner, SelectMode mode)
{
    m_selection.setRectangle(corner, otherCorner, mode);
    showSelection();
}

void EditSession::selectAll()
{
    m_selection.selectAll();
    showSelection();
}

bool EditSession::selectSame(HexPos hex)
{
    // The current tool number doubles as the layer; a tool that is not a layer makes this return
    // false without touching the selection.
    const int layer = m_currentTool;
    if (layer < 0 || layer >= Layer::Count || !isRegionHex(hex))
        return false;
    const int graphic = layerGraphic(m_map.Grid(hex), layer);
    // Every region hex is scanned, not only connected ones; when the clicked hex's layer is empty
    // (graphic 0), all hexes empty in that layer are selected.
    m_selection.clear();
    for (int col = RegionFirstColumn; col <= RegionLastColumn; ++col)
        for (int row = RegionFirstRow; row <= RegionLastRow; ++row)
            if (layerGraphic(m_map.Grid(col, row), layer) == graphic)
                m_selection.set({col, row}, true);
    showSelection();
    return true;
}

void EditSession::selectNone()
{
    m_selection.clear();
    showSelection();
}

CopiedHexes EditSession::copySelection(int layer) const
{
    return copyHexes(m_map, m_palette.CurrentPalette, m_selection.hexes(), layer);
}

void EditSession::regionEditDone(bool changed)
{
    // Nothing is recorded when no hex changed, so an empty cut, paste or fill leaves no undo step.
    if (!changed)
        return;
    editDone();
    checkpoint();
    redrawWholeMapNow(false);
}

CopiedHexes EditSession::cutSelection(int layer)
{
    // The copy is taken before the clear, which would otherwise leave nothing to copy; an empty
    // copy returns before any checkpoint.
    CopiedHexes copied = copySelection(layer);
    if (copied.hexes.empty())
        return copied;
    mapFocusLost();
    checkpoint();  // the edits before the cut are a step of their own
    regionEditDone(!clearHexes(m_map, m_selection.hexes(), layer).empty());
    return copied;
}

int EditSession::paste(const CopiedHexes& copied, HexPos target)
{
    mapFocusLost();
    checkpoint();
    // Every landed hex counts, even one whose contents did not change.
    const int placed = int(pasteHexes(m_map, m_palette, copied, target).size());
    regionEditDone(placed > 0);
    return placed;
}

int EditSession::fill(HexPos hex)
{
    const int layer = m_currentTool;
    // -1 tells the caller the tool or hex cannot be filled, unlike 0 for a fill that changed
    // nothing.
    if (!isFillLayer(layer) || !isRegionHex(hex))
        return -1;
    mapFocusLost();
    checkpoint();
    int changed = 0;
    // The variant buttons follow every hex's placement; the panel shows the last one, once.
    m_holdPanel = true;
    // The connected list is computed once before any painting, so hexes repainted during the loop
    // do not widen the fill.
    for (const HexPos h : connectedSameGraphic(m_map, hex, layer)) {
        if (applyGraphic(h, false))
            ++changed;
        // The variant advances after each hex, whether or not that hex changed.
        AdvanceVariant(layer, m_selectedGraphic);
    }
    m_holdPanel = false;
    // A panel change asked for while held is sent once here.
    if (m_panelChangeHeld) {
        m_panelChangeHeld = false;
        m_view.toolPanelChanged();
    }
    m_lastPaintedHex = {-15, -15};
    m_blankBeforeRedraw = false;
    regionEditDone(changed > 0);
    return changed;
}

}  // namespace tavelin

namespace tavelin {

void EditSession::toolPanelChangedOrHeld()
{
    // While a fill holds the panel the change is only noted; fill sends it after its loop.
    if (m_holdPanel)
        m_panelChangeHeld = true;
    else
        m_view.toolPanelChanged();
}

// --- the Select tool ---

void EditSession::startSelecting()
{
    // A second start while active keeps the saved tool button and any drag in progress.
    if (m_select.active)
        return;
    m_select = {};
    m_select.active = true;
    showModeButton(Tool::Select, m_select.toolButton);
}

void EditSession::endSelecting()
{
    if (!m_select.active)
        return;
    // Read before m_select is reset, which clears the flag; only an unfinished drag needs the map
    // redrawn without its preview.
    const bool dragging = m_select.dragging;
    m_toolButton = m_select.toolButton;
    m_select = {};
    if (dragging)
        showSelection();
    const bool examining = m_currentTool == Tool::HexInfo && !m_hexInfo.paintMode;
    m_view.setMapCursor(examining ? MapCursor::HexInfo : MapCursor::CrossHairs);
    m_view.toolPanelChanged();
}

void EditSession::showSelection()
{
    if (!m_select.dragging) {
        m_view.showSelection(m_selection);
        return;
    }
    // While the button is down the map shows what the release would select.
    HexSelection preview = m_selection;
    // The preview is a copy, so the stored selection changes only on release.
    preview.setRectangle(m_select.from, m_select.to, m_select.mode);
    m_view.showSelection(preview);
}

void EditSession::selectPress(int button, int shift, HexPos hex)
{
    if (button == MouseButton::Right) {
        m_select.dragging = false;
        showSelection();
        if (isRegionHex(hex) && m_currentTool >= 0 && m_currentTool < Layer::Count)
            m_view.offerSelectSame(hex);
        return;
    }
    if (button != MouseButton::Left)
        return;
    m_select.dragging = true;
    m_select.from = hex;
    m_select.to = hex;
    // Ctrl is tested first, so Ctrl with Shift removes.
    m_select.mode = (shift & Modifier::Ctrl)    ? SelectMode::Remove
                    : (shift & Modifier::Shift) ? SelectMode::Add
                                                : SelectMode::Replace;
    showSelection();
}

void EditSession::selectMove(int buttons, HexPos hex)
{
    // Moves without the left button held, or within the same hex, are ignored, so the preview is
    // redrawn only when the rectangle's corner changes.
    if (!m_select.dragging || (buttons & MouseButton::Left) == 0 || hex == m_select.to)
        return;
    m_select.to = hex;
    showSelection();
}

void EditSession::selectRelease()
{
    // The flag is cleared before showSelection so that the map shows the stored selection instead
    // of a preview.
    m_select.dragging = false;
    m_selection.setRectangle(m_select.from, m_select.to, m_select.mode);
    showSelection();
}

// --- stamping copied hexes ---

void EditSession::startPasting(CopiedHexes copied)
{
    mapFocusLost();
    endMeasure();
    m_pasteStamp = std::move(copied);
    // The ghost is shown at once at the cursor's hex, before any mouse move.
    pasteMove(m_cursorHex);
}

void EditSession::endPasting()
{
    if (!m_pasteStamp)
        return;
    m_pasteStamp.reset();
    m_view.hidePasteGhost();
}

std::vector<HexPos> EditSession::stampLanding(HexPos target) const
{
    std::vector<HexPos> landing;
    if (!m_pasteStamp)
        return landing;
    for (const CopiedHex& hex : m_pasteStamp->hexes) {
        const HexPos at = pastePosition(m_pasteStamp->anchor, hex.offset, target);
        // Only region hexes are listed, the same ones pasteHexes would place for this target.
        if (isRegionHex(at))
            landing.push_back(at);
    }
    return landing;
}

void EditSession::pasteMove(HexPos hex)
{
    m_view.showPasteGhost(hex, stampLanding(hex));
}

}  // namespace tavelin
