/*
 * Implements the region editing primitives: a fixed-size hex selection, one-layer views of a cell,
 * and copy, clear, paste and flood-fill reach over the region hexes. HexSelection keeps one bool
 * per region hex and a running count, and its hexes() list is what copy and clear work through.
 * layerFieldsOf decides which cell fields a one-layer copy, clear or paste touches, and
 * transferLayer applies that choice. clearHexes and pasteHexes both adjust use counts around each
 * cell change, then recompute bank, wall and cliff side masks once all cells are written.
 */
#include "editing/region.h"

#include "editing/sidemasks.h"
#include "model/mapmodel.h"

#include <algorithm>
#include <climits>

namespace tavelin {

bool isRegionHex(HexPos hex)
{
    return hex.col >= RegionFirstColumn && hex.col <= RegionLastColumn && hex.row >= RegionFirstRow &&
           hex.row <= RegionLastRow;
}

// --- selection ---

bool HexSelection::contains(HexPos hex) const
{
    return isRegionHex(hex) &&
           m_selected[std::size_t(hex.col - RegionFirstColumn)][std::size_t(hex.row - RegionFirstRow)];
}

void HexSelection::clear()
{
    m_selected = {};
    m_count = 0;
}

void HexSelection::set(HexPos hex, bool selected)
{
    if (!isRegionHex(hex))
        return;
    // The array is indexed from the region's first column and row, so only region hexes may reach
    // this line; the check above keeps that.
    bool& mark = m_selected[std::size_t(hex.col - RegionFirstColumn)][std::size_t(hex.row - RegionFirstRow)];
    // The count changes only when the mark flips, so setting an already selected hex again keeps
    // m_count equal to the number of true marks.
    if (mark != selected)
        m_count += selected ? 1 : -1;
    mark = selected;
}

void HexSelection::setRectangle(HexPos corner, HexPos otherCorner, SelectMode mode)
{
    if (mode == SelectMode::Replace)
        clear();
    // The corners may come in any order and may lie outside the region: the bounds are sorted and
    // clamped, e.g. corners (20, 3) and (12, -4) give columns 12..15 and rows 0..3. If both
    // corners lie beyond the same edge, first exceeds last and nothing is set.
    const int firstCol = std::max(std::min(corner.col, otherCorner.col), RegionFirstColumn);
    const int lastCol = std::min(std::max(corner.col, otherCorner.col), RegionLastColumn);
    const int firstRow = std::max(std::min(corner.row, otherCorner.row), RegionFirstRow);
    const int lastRow = std::min(std::max(corner.row, otherCorner.row), RegionLastRow);
    // Replace and Add both mark hexes, Replace having cleared first; only Remove unmarks.
    for (int col = firstCol; col <= lastCol; ++col)
        for (int row = firstRow; row <= lastRow; ++row)
            set({col, row}, mode != SelectMode::Remove);
}

void HexSelection::selectAll()
{
    setRectangle({RegionFirstColumn, RegionFirstRow}, {RegionLastColumn, RegionLastRow}, SelectMode::Replace);
}

std::vector<HexPos> HexSelection::hexes() const
{
    std::vector<HexPos> result;
    // Reserving m_count avoids regrowth; the scan order, column by column and top down, is the
    // order every caller receives.
    result.reserve(std::size_t(m_count));
    for (int col = RegionFirstColumn; col <= RegionLastColumn; ++col)
        for (int row = RegionFirstRow; row <= RegionLastRow; ++row)
            if (contains({col, row}))
                result.push_back({col, row});
    return result;
}

// --- layers ---

int layerGraphic(const HexCell& cell, int layer)
{
    const int value = layerValue(cell, layer);
    // Path layers keep a slot in the cell; the slot is reduced to its path type so that
    // differently turned pieces of one path compare equal. A slot of 0 or below gives 0.
    if (isPathLayer(layer))
        return value > 0 ? pathTypeOfSlot(value) : 0;
    return value;
}

const std::vector<Integer HexCell::*>& layerFieldsOf(int layer)
{
    using C = HexCell;
    // One row of member pointers per layer, looked up by the layer number, so the row order is
    // bound to the Layer numbering; the table is built once, on the first call.
    static const std::vector<Integer C::*> fields[Layer::Count] = {
        {&C::Terrain, &C::TerrainFlip},
        {&C::Water, &C::WaterFlip, &C::WaterAux, &C::WaterSides},
        {&C::NaturalPath, &C::NaturalFlip, &C::NaturalSides, &C::NaturalType, &C::NaturalCF, &C::NaturalHeight},
        {&C::Feature, &C::FeatureFlip, &C::FeatureCF, &C::FeatureHeight},
        {&C::LowerPath, &C::LowerFlip, &C::LowerSides, &C::LowerType, &C::LowerCF, &C::LowerHeight},
        {&C::UpperPath, &C::UpperFlip, &C::UpperSides, &C::UpperType, &C::UpperCF, &C::UpperHeight},
        {&C::Detail, &C::DetailFlip, &C::DetailCF, &C::DetailHeight},
        {&C::Wall, &C::WallFlip, &C::WallSides, &C::WallCF, &C::WallHeight},
        {&C::Level, &C::LevelFlip, &C::LevelAux, &C::CliffSides},
    };
    static const std::vector<Integer C::*> none;
    // Any other number gets the empty list, so a field-by-field transfer for it copies nothing.
    return layer >= 0 && layer < Layer::Count ? fields[layer] : none;
}

namespace {

bool isCopyLayer(int layer)
{
    // AllLayers (-1) or a real layer; any other number makes copy, clear and paste return empty
    // results.
    return layer == AllLayers || (layer >= 0 && layer < Layer::Count);
}

// The layer's fields of `from` written into `to`; every layer replaces the whole cell.
void transferLayer(const HexCell& from, HexCell& to, int layer)
{
    if (layer == AllLayers) {
        to = from;
        return;
    }
    for (Integer HexCell::*field : layerFieldsOf(layer))
        to.*field = from.*field;
}

// Banks, walls and cliffs follow the neighbours; after hexes changed, each changed hex works its
// masks out again and sets its neighbours' facing bits.
void updateSideMasks(MapModel& map, const std::vector<HexPos>& hexes, int layer)
{
    // Called once the listed cells are all written, so each hex's recomputation sees its
    // neighbours' final state; a one-layer change touches only that layer's masks.
    for (const HexPos hex : hexes) {
        if (layer == AllLayers || layer == Layer::Water)
            UpdateWaterSides(map, hex.col, hex.row);
        if (layer == AllLayers || layer == Layer::Walls)
            UpdateWallSides(map, hex.col, hex.row);
        if (layer == AllLayers || layer == Layer::Levels)
            UpdateCliffSides(map, hex.col, hex.row);
    }
}

// Raises (delta 1) or lowers (-1) the use counts of what a copy of `layer` covers in the cell.
void countLayers(MapModel& map, const HexCell& cell, int layer, int delta)
{
    if (layer == AllLayers) {
        // An every-layer change counts the whole cell at once; a one-layer change counts only that
        // layer's graphic number, and an empty layer (0) is not counted.
        countCell(map.UseCount, cell, delta);
    } else if (const int value = layerValue(cell, layer); value != 0) {
        map.UseCount.add(value, layer, delta);
    }
}

}  // namespace

// --- copy, clear, paste ---

HexPos pastePosition(HexPos anchor, HexPos offset, HexPos target)
{
    // In half-hex units a hex's centre lies at 2 * row + (col & 1): a move keeps every centre's
    // distance to the anchor's, which is what keeps neighbours together.
    const int col = anchor.col + offset.col;
    const int newCol = target.col + offset.col;
    // Example: anchor (2, 3), offset (1, 0), target (5, 4): col 3, newCol 6, halfRows = 8 + (1 -
    // 0) - (0 - 1) = 10, row 5. Both parity terms come from the same odd or even column step, so
    // halfRows is always even and the division is exact.
    const int halfRows =
        2 * (target.row + offset.row) + ((col & 1) - (anchor.col & 1)) - ((newCol & 1) - (target.col & 1));
    return {newCol, halfRows / 2};
}

CopiedHexes copyHexes(const MapModel& map, const std::string& palette, const std::vector<HexPos>& hexes, int layer)
{
    CopiedHexes copied;
    copied.palette = palette;
    copied.layer = layer;
    // An invalid layer or a list without region hexes gives a copy with no hexes, its anchor left
    // at its default.
    if (!isCopyLayer(layer))
        return copied;
    std::vector<HexPos> taken;
    for (const HexPos hex : hexes)
        if (isRegionHex(hex))
            taken.push_back(hex);
    if (taken.empty())
        return copied;
    // The anchor is the smallest column and the smallest row taken separately, so it need not be a
    // copied hex, but every offset is zero or positive: (3, 5) and (4, 2) give anchor (3, 2) and
    // offsets (0, 3) and (1, 0).
    copied.anchor = {INT_MAX, INT_MAX};
    for (const HexPos hex : taken) {
        copied.anchor.col = std::min(copied.anchor.col, hex.col);
        copied.anchor.row = std::min(copied.anchor.row, hex.row);
    }
    for (const HexPos hex : taken) {
        CopiedHex c;
        c.offset = {hex.col - copied.anchor.col, hex.row - copied.anchor.row};
        transferLayer(map.Grid(hex), c.cell, layer);
        copied.hexes.push_back(std::move(c));
    }
    return copied;
}

std::vector<HexPos> clearHexes(MapModel& map, const std::vector<HexPos>& hexes, int layer)
{
    std::vector<HexPos> changed;
    if (!isCopyLayer(layer))
        return changed;
    const HexCell empty;
    for (const HexPos hex : hexes) {
        if (!isRegionHex(hex))
            continue;
        HexCell& cell = map.Grid(hex);
        // The layer is cleared on a copy first; a cell that already lacks it is skipped, so it is
        // neither counted down nor reported as changed.
        HexCell cleared = cell;
        transferLayer(empty, cleared, layer);
        if (cleared == cell)
            continue;
        // Counts are lowered from the old cell before it is overwritten; the cleared contents are
        // empty, so nothing is counted back up.
        countLayers(map, cell, layer, -1);
        cell = cleared;
        changed.push_back(hex);
    }
    updateSideMasks(map, changed, layer);
    return changed;
}

std::vector<HexPos> pasteHexes(MapModel& map, const PaletteTables& palette, const CopiedHexes& copied, HexPos target)
{
    std::vector<HexPos> placed;
    if (!isCopyLayer(copied.layer))
        return placed;
    for (const CopiedHex& c : copied.hexes) {
        const HexPos hex = pastePosition(copied.anchor, c.offset, target);
        if (!isRegionHex(hex))
            continue;
        HexCell& cell = map.Grid(hex);
        // What the target cell held is counted down before the transfer and the new contents
        // counted up after, so overwriting keeps use counts balanced.
        countLayers(map, cell, copied.layer, -1);
        transferLayer(c.cell, cell, copied.layer);
        countLayers(map, cell, copied.layer, +1);
        noteBeyondStandard(map, palette, cell);
        placed.push_back(hex);
    }
    updateSideMasks(map, placed, copied.layer);
    return placed;
}

// --- fill ---

bool isFillLayer(int layer)
{
    return layer == Layer::Terrain || layer == Layer::Water || layer == Layer::Features || layer == Layer::Details ||
           layer == Layer::Levels;
}

std::vector<HexPos> connectedSameGraphic(const MapModel& map, HexPos start, int layer)
{
    HexSelection reached;
    if (!isRegionHex(start))
        return {};
    const int graphic = layerGraphic(map.Grid(start), layer);
    // Depth-first walk on an explicit stack; each hex is marked when it is pushed, so it is pushed
    // at most once.
    std::vector<HexPos> pending{start};
    reached.set(start, true);
    while (!pending.empty()) {
        const HexPos hex = pending.back();
        pending.pop_back();
        for (int side = 1; side <= 6; ++side) {
            const HexPos next = neighbour(hex, side);
            if (!isRegionHex(next) || reached.contains(next) || layerGraphic(map.Grid(next), layer) != graphic)
                continue;
            reached.set(next, true);
            pending.push_back(next);
        }
    }
    // The result comes in selection order, column by column, not in the order the walk reached the
    // hexes.
    return reached.hexes();
}

}  // namespace tavelin
