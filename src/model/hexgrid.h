#pragma once

#include "offsettable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavelin {

using Integer = std::int16_t;

// One hex of the grid: 41 integer fields, a 20-character note and three reserved integers, in the
// order of the 108-byte record of the map file.
struct HexCell {
    Integer Terrain = 0, TerrainFlip = 0;
    Integer Water = 0, WaterFlip = 0, WaterAux = 0, WaterSides = 0;
    Integer Feature = 0, FeatureFlip = 0, FeatureCF = 0, FeatureHeight = 0;
    Integer NaturalPath = 0, NaturalFlip = 0, NaturalSides = 0, NaturalType = 0, NaturalCF = 0, NaturalHeight = 0;
    Integer LowerPath = 0, LowerFlip = 0, LowerSides = 0, LowerType = 0, LowerCF = 0, LowerHeight = 0;
    Integer UpperPath = 0, UpperFlip = 0, UpperSides = 0, UpperType = 0, UpperCF = 0, UpperHeight = 0;
    Integer Detail = 0, DetailFlip = 0, DetailCF = 0, DetailHeight = 0;
    Integer Wall = 0, WallFlip = 0, WallSides = 0, WallCF = 0, WallHeight = 0;
    Integer Level = 0, LevelFlip = 0, LevelAux = 0, CliffSides = 0;
    std::string HexNote;  // kept blank; stored as 20 characters
    Integer Reserved1 = 0, Reserved2 = 0, Reserved3 = 0;

    bool operator==(const HexCell&) const = default;
};

inline constexpr int HexNoteWidth = 20;

struct HexCellField {
    const char* name;
    Integer HexCell::*member;
};

// The 41 integer fields in record order; the map file, snapshots and the CLI's dump walk this table.
extern const std::array<HexCellField, 41> HexCellFields;
extern const std::array<HexCellField, 3> HexCellReservedFields;

// Layers of a hex; a painting tool's number and its palette group's number are the layer's number.
namespace Layer {
inline constexpr int Terrain = 0;
inline constexpr int Water = 1;
inline constexpr int NaturalPaths = 2;
inline constexpr int Features = 3;
inline constexpr int LowerPaths = 4;
inline constexpr int UpperPaths = 5;
inline constexpr int Details = 6;
inline constexpr int Walls = 7;
inline constexpr int Levels = 8;
inline constexpr int Count = 9;
} // namespace Layer

// Path layers keep 24 segment graphics per path type in their group.
inline constexpr bool isPathLayer(int layer) { return layer == 2 || layer == 4 || layer == 5; }
inline constexpr int PathConfigurations = 24;
// Path slot of a type and configuration, and the type of a slot.
inline constexpr int pathSlot(int type, int configuration) { return (type - 1) * 24 + 1 + configuration; }
inline constexpr int pathTypeOfSlot(int slot) { return (slot + 23) / 24; }

// The graphic number field of a layer (the slot for path layers) and its variant field.
Integer& layerValue(HexCell& cell, int layer);
Integer layerValue(const HexCell& cell, int layer);
Integer& layerFlip(HexCell& cell, int layer);

// Sides 1..6 (N, NE, SE, S, SW, NW) and their mask bits 1, 2, 4, 8, 16, 32.
inline constexpr int sideBit(int side) { return 1 << (side - 1); }
// The bit of the neighbour's side that faces back across `side`.
inline constexpr int facingBit(int side) { return sideBit((side + 2) % 6 + 1); }
inline constexpr int oppositeSide(int side) { return (side + 2) % 6 + 1; }

struct HexPos {
    int col = 0;
    int row = 0;
    bool operator==(const HexPos&) const = default;
};

// Odd columns sit half a hex lower, so their NE/SE/SW/NW neighbours are one row further down.
HexPos neighbour(HexPos hex, int side);

// Grid bounds. The sheet is columns 0..14, rows 0..16 (row 16 of odd columns is a border half-hex).
inline constexpr int GridFirstColumn = -3, GridLastColumn = 17;
inline constexpr int GridFirstRow = -2, GridLastRow = 18;
// What a map file and a snapshot store: columns -2..16, rows -1..17.
inline constexpr int StoredFirstColumn = -2, StoredLastColumn = 16;
inline constexpr int StoredFirstRow = -1, StoredLastRow = 17;
inline constexpr int SheetColumns = 15;

bool isSheetHex(int col, int row);

// The hexes a local refresh redraws around (col, row): the hex, the two above and below it in its
// column, and the two beside it in each side column, kept within columns -2..16 and rows -2..17.
std::vector<HexPos> update7hexesCells(int col, int row);
bool isStoredHex(int col, int row);

// MapGrid(col, row) over columns -3..17 and rows -2..18.
class MapGrid {
public:
    using Column = OffsetArray<HexCell, GridFirstRow, GridLastRow>;

    HexCell& operator()(int col, int row) { return m_columns[col][row]; }
    const HexCell& operator()(int col, int row) const { return m_columns[col][row]; }
    HexCell& operator()(HexPos p) { return (*this)(p.col, p.row); }
    const HexCell& operator()(HexPos p) const { return (*this)(p.col, p.row); }

    bool operator==(const MapGrid&) const = default;

private:
    OffsetArray<Column, GridFirstColumn, GridLastColumn> m_columns;
};

} // namespace tavelin
