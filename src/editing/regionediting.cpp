// Region editing on the edit session: the hex selection, copy, cut, paste and fill, each change of
// many hexes one undo step.

#include "editing/editsession.h"

#include "model/mapmodel.h"
#include "model/palettetables.h"

namespace tavelin {

void EditSession::selectRectangle(HexPos corner, HexPos otherCorner, SelectMode mode)
{
    m_selection.setRectangle(corner, otherCorner, mode);
}

void EditSession::selectAll()
{
    m_selection.selectAll();
}

bool EditSession::selectSame(HexPos hex)
{
    const int layer = m_currentTool;
    if (layer < 0 || layer >= Layer::Count || !isRegionHex(hex))
        return false;
    const int graphic = layerGraphic(m_map.Grid(hex), layer);
    m_selection.clear();
    for (int col = RegionFirstColumn; col <= RegionLastColumn; ++col)
        for (int row = RegionFirstRow; row <= RegionLastRow; ++row)
            if (layerGraphic(m_map.Grid(col, row), layer) == graphic)
                m_selection.set({col, row}, true);
    return true;
}

void EditSession::selectNone()
{
    m_selection.clear();
}

CopiedHexes EditSession::copySelection(int layer) const
{
    return copyHexes(m_map, m_palette.CurrentPalette, m_selection.hexes(), layer);
}

void EditSession::regionEditDone(bool changed)
{
    if (!changed)
        return;
    editDone();
    checkpoint();
    redrawWholeMapNow(false);
}

CopiedHexes EditSession::cutSelection(int layer)
{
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
    const int placed = int(pasteHexes(m_map, m_palette, copied, target).size());
    regionEditDone(placed > 0);
    return placed;
}

int EditSession::fill(HexPos hex)
{
    const int layer = m_currentTool;
    if (!isFillLayer(layer) || !isRegionHex(hex))
        return -1;
    mapFocusLost();
    checkpoint();
    int changed = 0;
    for (const HexPos h : connectedSameGraphic(m_map, hex, layer)) {
        if (applyGraphic(h, false))
            ++changed;
        AdvanceVariant(layer, m_selectedGraphic);
    }
    m_lastPaintedHex = {-15, -15};
    m_blankBeforeRedraw = false;
    regionEditDone(changed > 0);
    return changed;
}

}  // namespace tavelin
