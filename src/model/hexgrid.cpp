/*
 * Holds the tables and geometry the grid code shares: tables naming each HexCell integer by member
 * pointer in record order, per-layer access to a cell's graphic and variant fields, neighbour
 * positions in the offset-column layout, and bounds tests for the sheet and the stored area. The
 * two private member-pointer arrays are indexed by layer number, so their order follows the Layer
 * constants. An out-of-range layer reads as zero, and a write to it lands in a throwaway value
 * instead of the cell.
 */
#include "hexgrid.h"

#include <algorithm>

namespace tavelin {

// Pairs the field's spelled name with its member pointer, so a table's name and member cannot
// drift apart.
#define TAVELIN_FIELD(name) HexCellField{#name, &HexCell::name}

const std::array<HexCellField, 41> HexCellFields = {{
    TAVELIN_FIELD(Terrain),      TAVELIN_FIELD(TerrainFlip),   TAVELIN_FIELD(Water),
    TAVELIN_FIELD(WaterFlip),    TAVELIN_FIELD(WaterAux),      TAVELIN_FIELD(WaterSides),
    TAVELIN_FIELD(Feature),      TAVELIN_FIELD(FeatureFlip),   TAVELIN_FIELD(FeatureCF),
    TAVELIN_FIELD(FeatureHeight), TAVELIN_FIELD(NaturalPath),  TAVELIN_FIELD(NaturalFlip),
    TAVELIN_FIELD(NaturalSides), TAVELIN_FIELD(NaturalType),   TAVELIN_FIELD(NaturalCF),
    TAVELIN_FIELD(NaturalHeight), TAVELIN_FIELD(LowerPath),    TAVELIN_FIELD(LowerFlip),
    TAVELIN_FIELD(LowerSides),   TAVELIN_FIELD(LowerType),     TAVELIN_FIELD(LowerCF),
    TAVELIN_FIELD(LowerHeight),  TAVELIN_FIELD(UpperPath),     TAVELIN_FIELD(UpperFlip),
    TAVELIN_FIELD(UpperSides),   TAVELIN_FIELD(UpperType),     TAVELIN_FIELD(UpperCF),
    TAVELIN_FIELD(UpperHeight),  TAVELIN_FIELD(Detail),        TAVELIN_FIELD(DetailFlip),
    TAVELIN_FIELD(DetailCF),     TAVELIN_FIELD(DetailHeight),  TAVELIN_FIELD(Wall),
    TAVELIN_FIELD(WallFlip),     TAVELIN_FIELD(WallSides),     TAVELIN_FIELD(WallCF),
    TAVELIN_FIELD(WallHeight),   TAVELIN_FIELD(Level),         TAVELIN_FIELD(LevelFlip),
    TAVELIN_FIELD(LevelAux),     TAVELIN_FIELD(CliffSides),
}};

const std::array<HexCellField, 3> HexCellReservedFields = {{
    TAVELIN_FIELD(Reserved1), TAVELIN_FIELD(Reserved2), TAVELIN_FIELD(Reserved3),
}};

#undef TAVELIN_FIELD

namespace {

// Indexed by Layer number: for example, layer 2 (NaturalPaths) is NaturalPath and layer 3
// (Features) is Feature, even though Feature comes first in the record.
constexpr Integer HexCell::*LayerFields[Layer::Count] = {
    &HexCell::Terrain, &HexCell::Water,  &HexCell::NaturalPath, &HexCell::Feature, &HexCell::LowerPath,
    &HexCell::UpperPath, &HexCell::Detail, &HexCell::Wall,      &HexCell::Level,
};

constexpr Integer HexCell::*FlipFields[Layer::Count] = {
    &HexCell::TerrainFlip, &HexCell::WaterFlip,  &HexCell::NaturalFlip, &HexCell::FeatureFlip, &HexCell::LowerFlip,
    &HexCell::UpperFlip,   &HexCell::DetailFlip, &HexCell::WallFlip,    &HexCell::LevelFlip,
};

} // namespace

Integer& layerValue(HexCell& cell, int layer)
{
    // One static value serves every bad-layer call. It is reset to 0 each time, so a read sees 0,
    // and a write reaches no cell.
    static Integer scratch;
    if (layer < 0 || layer >= Layer::Count) {
        scratch = 0;
        return scratch;
    }
    return cell.*LayerFields[layer];
}

Integer layerValue(const HexCell& cell, int layer)
{
    return layer < 0 || layer >= Layer::Count ? Integer(0) : cell.*LayerFields[layer];
}

Integer& layerFlip(HexCell& cell, int layer)
{
    static Integer scratch;
    if (layer < 0 || layer >= Layer::Count) {
        scratch = 0;
        return scratch;
    }
    return cell.*FlipFields[layer];
}

HexPos neighbour(HexPos hex, int side)
{
    // Example: from (1, 5), side 2 gives (2, 5) and side 3 gives (2, 6); from (2, 5), they give
    // (3, 4) and (3, 5).
    const int d = (hex.col & 1) != 0 ? 1 : 0;  // odd columns (also negative ones) sit lower
    switch (side) {
    case 1: return {hex.col, hex.row - 1};
    case 2: return {hex.col + 1, hex.row - 1 + d};
    case 3: return {hex.col + 1, hex.row + d};
    case 4: return {hex.col, hex.row + 1};
    case 5: return {hex.col - 1, hex.row + d};
    case 6: return {hex.col - 1, hex.row - 1 + d};
    // A side outside 1..6 returns the hex itself.
    default: return hex;
    }
}

std::vector<HexPos> update7hexesCells(int col, int row)
{
    // In a side column the two neighbours are rows u and u + 1: odd columns sit lower, so for an
    // even column the upper one is a row higher.
    const int u = (col & 1) != 0 ? row : row - 1;
    std::vector<HexPos> cells;
    auto addRows = [&cells](int c, int from, int to) {
        // Rows are clamped to -2..17. For example, (4, 5) yields rows 4..6 in column 4 and rows
        // 4..5 in columns 3 and 5, seven cells in all, while a hex at row 17 loses row 18.
        for (int r = std::max(from, -2); r <= std::min(to, 17); ++r)
            cells.push_back({c, r});
    };
    // These tests keep the side columns within -2..16: col >= -1 keeps col - 1 at -2 or more, and
    // col < 16 keeps col + 1 at 16 or less.
    if (col >= -1)
        addRows(col - 1, u, u + 1);
    addRows(col, row - 1, row + 1);
    if (col < 16)
        addRows(col + 1, u, u + 1);
    return cells;
}

bool isSheetHex(int col, int row)
{
    if (col < 0 || col > 14 || row < 0 || row > 16)
        return false;
    // Example: (3, 16) is a border half-hex, while (4, 16) belongs to the sheet.
    return !(row == 16 && (col & 1) != 0);
}

bool isStoredHex(int col, int row)
{
    return col >= StoredFirstColumn && col <= StoredLastColumn && row >= StoredFirstRow && row <= StoredLastRow;
}

} // namespace tavelin
