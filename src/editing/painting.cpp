// The painting rule: what a press or drag with a painting tool does to one hex.

#include "editing/editsession.h"

#include "editing/sidemasks.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"

namespace tavelin {

// Only tools numbered 0..Layer::Levels paint, and only with the left button. A modifier equal to
// Modifier::Ctrl clears every layer of the cursor hex; any other value goes to paintOrRemove,
// where Modifier::Shift removes.
void EditSession::CheckButton(int button, int shift)
{
    if (m_currentTool < 0 || m_currentTool > Layer::Levels)
        return;
    if (button != MouseButton::Left)
        return;  // right and middle presses paint nothing
    if (shift == Modifier::Ctrl)
        clearAllLayers(m_cursorHex);
    else
        paintOrRemove(m_cursorHex, shift);
}

// Called after every clear or paint attempt, even when the hex did not change, so undo is enabled
// either way.
void EditSession::editDone()
{
    m_map.MapDirty = true;
    m_map.UndoPending = true;
    m_view.enableUndo();
}

// The blank-before-redraw request is used by one UpdateHex and then reset. The surrounding hexes
// are always redrawn, and the seven-hex update happens only with LocalRefresh.
void EditSession::redrawEditedHex(HexPos hex, bool cleared)
{
    if (cleared) {
        m_view.UpdateClearHex(hex.col, hex.row);
    } else {
        m_view.UpdateHex(hex.col, hex.row, m_blankBeforeRedraw);
        m_blankBeforeRedraw = false;
    }
    if (m_refresh.LocalRefresh)
        m_view.Update7hexes(hex.col, hex.row);
    m_view.DrawSurroundHexes(hex.col, hex.row);
}

void EditSession::clearAllLayers(HexPos hex)
{
    // Each layer's use count is lowered through layerValue before that layer's fields are zeroed,
    // so every empty() call must come before its zeroing. The water, wall and cliff side updates
    // run after their fields are zeroed, so they see the empty hex.
    HexCell& cell = m_map.Grid(hex);
    bool changed = false;
    // Each layer that holds something loses its count and asks for a full redraw.
    auto empty = [&](int layer, bool present) {
        if (!present)
            return;
        m_map.UseCount.add(layerValue(cell, layer), layer, -1);
        m_redrawPending = true;
        changed = true;
    };

    empty(Layer::Terrain, cell.Terrain >= 1);
    cell.Terrain = 0;

    empty(Layer::Water, cell.Water >= 1);
    cell.Water = 0;
    cell.WaterAux = 0;
    UpdateWaterSides(m_map, hex.col, hex.row);

    empty(Layer::NaturalPaths, cell.NaturalPath >= 1);
    cell.NaturalType = cell.NaturalSides = cell.NaturalFlip = cell.NaturalCF = cell.NaturalHeight = 0;
    cell.NaturalPath = 0;

    empty(Layer::Features, cell.Feature >= 1);
    cell.Feature = cell.FeatureCF = cell.FeatureHeight = 0;

    empty(Layer::LowerPaths, cell.LowerPath >= 1);
    cell.LowerType = cell.LowerSides = cell.LowerFlip = cell.LowerPath = cell.LowerCF = cell.LowerHeight = 0;

    empty(Layer::UpperPaths, cell.UpperPath >= 1);
    cell.UpperType = cell.UpperSides = cell.UpperFlip = cell.UpperPath = cell.UpperCF = cell.UpperHeight = 0;

    empty(Layer::Details, cell.Detail >= 1);
    cell.Detail = cell.DetailCF = cell.DetailHeight = 0;

    empty(Layer::Walls, cell.Wall >= 1);
    cell.Wall = 0;
    UpdateWallSides(m_map, hex.col, hex.row);
    cell.WallCF = cell.WallHeight = 0;

    // Levels are tested with != 0 rather than >= 1, so any non-zero level is counted out.
    if (cell.Level != 0) {
        empty(Layer::Levels, true);
        m_lastHexNumber.clear();  // the status texts show the hex's level
    }
    cell.Level = cell.CliffSides = cell.LevelAux = 0;
    UpdateCliffSides(m_map, hex.col, hex.row);

    // A redraw happens only if some layer held something; editDone runs regardless.
    if (changed)
        redrawEditedHex(hex, true);
    editDone();
}

// Skipping the last painted hex makes a drag that stays in one hex paint it once. That hex is
// recorded only when the cell changed, while AdvanceVariant runs on every call and gets 0 when
// removing.
void EditSession::paintOrRemove(HexPos hex, int shift)
{
    if (hex == m_lastPaintedHex)
        return;
    const int layer = m_currentTool;
    const bool changed = applyGraphic(hex, shift == Modifier::Shift);
    AdvanceVariant(layer, shift == Modifier::Shift ? 0 : m_selectedGraphic);
    if (!m_map.AddOns.empty() && !m_hideAddOns)
        m_redrawPending = true;  // add-ons overlap hexes and must be drawn again
    if (changed) {
        m_lastPaintedHex = hex;
        redrawEditedHex(hex, false);
    }
    editDone();
}

bool EditSession::applyGraphic(HexPos hex, bool removing)
{
    const int layer = m_currentTool;
    // Removing writes graphic, CF and height 0 alike.
    const Integer p = removing ? Integer(0) : Integer(m_selectedGraphic);
    const Integer cf = removing ? Integer(0) : Integer(temporaryCF());
    const Integer height = removing ? Integer(0) : Integer(temporaryHeight());
    HexCell& cell = m_map.Grid(hex);
    bool changed = false;

    if (isPathLayer(layer)) {
        // Paths are laid by path steps; here they are only taken out. The neighbours keep their
        // segments towards the hex.
        Integer& slot = layerValue(cell, layer);
        // The old slot's use count is lowered, and then all five fields of that path layer are
        // zeroed.
        if (slot != p) {
            m_map.UseCount.add(slot, layer, -1);
            Integer* fields[3][5] = {
                {&cell.NaturalType, &cell.NaturalSides, &cell.NaturalPath, &cell.NaturalCF, &cell.NaturalHeight},
                {&cell.LowerType, &cell.LowerSides, &cell.LowerPath, &cell.LowerCF, &cell.LowerHeight},
                {&cell.UpperType, &cell.UpperSides, &cell.UpperPath, &cell.UpperCF, &cell.UpperHeight}};
            // Row 0 is natural paths and row 1 lower paths; any other path layer takes row 2.
            for (Integer* f : fields[layer == Layer::NaturalPaths ? 0 : layer == Layer::LowerPaths ? 1 : 2])
                *f = 0;
            m_blankBeforeRedraw = true;
            changed = true;
        }
        return changed;
    }
    const Integer v = Integer(PlacementVariant(layer, p));
    Integer& value = layerValue(cell, layer);
    Integer& flip = layerFlip(cell, layer);
    // A different variant alone counts as a change, so repainting the same graphic with a new flip
    // is redrawn.
    if (value != p || flip != v) {
        const Integer old = value;
        changeLayerValue(m_map, cell, layer, p);
        flip = v;
        changed = true;
        switch (layer) {
        case Layer::Terrain:
            m_blankBeforeRedraw = true;
            if (old > 0)
                m_redrawPending = true;
            break;
        case Layer::Water:
            m_redrawPending = true;
            if (old > 0)
                m_blankBeforeRedraw = true;
            UpdateWaterSides(m_map, hex.col, hex.row);
            break;
        case Layer::Features:
            if (old != 0 || p > 0)
                m_blankBeforeRedraw = true;
            // CF and height are written only on a change, so repainting an identical graphic and
            // variant keeps the hex's stored CF and height.
            cell.FeatureCF = cf;
            cell.FeatureHeight = height;
            break;
        case Layer::Details:
            m_blankBeforeRedraw = true;
            if (old > 0)
                m_redrawPending = true;
            cell.DetailCF = cf;
            cell.DetailHeight = height;
            break;
        case Layer::Walls:
            m_redrawPending = true;
            if (old > 0)
                m_blankBeforeRedraw = true;
            UpdateWallSides(m_map, hex.col, hex.row);
            cell.WallCF = cf;
            cell.WallHeight = height;
            break;
        case Layer::Levels:
            m_lastHexNumber.clear();  // the status texts show the hex's level
            m_blankBeforeRedraw = true;
            m_redrawPending = true;
            UpdateCliffSides(m_map, hex.col, hex.row);
            break;
        default:
            break;
        }
        // These flags are only ever set here, never cleared.
        if (isBeyondBasic(m_palette, layer, p))
            m_map.BeyondBasic = true;
        if (isBeyondIntermediate(m_palette, layer, p))
            m_map.BeyondIntermediate = true;
    }
    return changed;
}

}  // namespace tavelin
