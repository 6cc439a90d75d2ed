#pragma once

#include "model/hexgrid.h"

#include <array>
#include <string>
#include <vector>

namespace tavelin {

struct MapModel;
struct PaletteTables;

// The hexes that selections, pastes and fills reach: the sheet with its right border column and the
// half-hexes of its bottom edge, the hexes Map Statistics counts (16 x 17 = 272).
inline constexpr int RegionFirstColumn = 0, RegionLastColumn = 15;
inline constexpr int RegionFirstRow = 0, RegionLastRow = 16;
inline constexpr int RegionColumns = RegionLastColumn - RegionFirstColumn + 1;
inline constexpr int RegionRows = RegionLastRow - RegionFirstRow + 1;
inline constexpr int RegionHexCount = RegionColumns * RegionRows;
bool isRegionHex(HexPos hex);

// How a rectangle changes a selection: it replaces it (a plain drag), is added to it (Shift) or is
// taken out of it (Ctrl).
enum class SelectMode { Replace, Add, Remove };

// A set of hexes of the region.
class HexSelection {
public:
    bool contains(HexPos hex) const;
    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void clear();
    // Hexes outside the region are passed over.
    void set(HexPos hex, bool selected);
    // Every hex whose column lies between the corners' columns and whose row between their rows.
    void setRectangle(HexPos corner, HexPos otherCorner, SelectMode mode);
    void selectAll();
    // Column by column, each from the top down.
    std::vector<HexPos> hexes() const;

private:
    std::array<std::array<bool, RegionRows>, RegionColumns> m_selected{};
    int m_count = 0;
};

// What Select Same and Fill compare in a layer: the path type on path layers (a road is the same
// road whichever way it turns), the graphic number on the others.
int layerGraphic(const HexCell& cell, int layer);

// The fields a layer's graphic brings with it (variant, side mask, CF, height, ...); the 41 integer
// fields of a cell are the nine layers' fields together.
const std::vector<Integer HexCell::*>& layerFieldsOf(int layer);

inline constexpr int AllLayers = -1;

struct CopiedHex {
    HexPos offset;  // columns and rows from the anchor
    HexCell cell;   // a one-layer copy holds that layer's fields only
    bool operator==(const CopiedHex&) const = default;
};

// Hexes copied from a map, every layer (with the hex note and the reserved fields) or one layer.
struct CopiedHexes {
    std::string palette;  // the palette the map was drawn with: graphic numbers are its numbers
    int layer = AllLayers;
    HexPos anchor;  // the upper left corner of the copied hexes: their smallest column and row
    std::vector<CopiedHex> hexes;
    bool operator==(const CopiedHexes&) const = default;
};

// Where a copied hex lands when the anchor is put on `target`. The region moves as a whole: an even
// number of columns keeps rows; an odd number changes each column's parity, so its rows shift by the
// half hex that odd columns sit lower, and neighbours stay neighbours.
HexPos pastePosition(HexPos anchor, HexPos offset, HexPos target);

// The hexes of the list (region hexes only), every layer or one.
CopiedHexes copyHexes(const MapModel& map, const std::string& palette, const std::vector<HexPos>& hexes, int layer);

// Clears what copyHexes takes from these hexes, keeping use counts and the side masks of banks,
// walls and cliffs (theirs and their neighbours'). Returns the hexes that changed.
std::vector<HexPos> clearHexes(MapModel& map, const std::vector<HexPos>& hexes, int layer);

// Puts copied hexes on the map with their anchor on `target`. Hexes landing outside the region are
// dropped. Every layer replaces the whole cell; one layer replaces that layer's fields only. Path
// side masks travel with their paths; banks, walls and cliffs are worked out again against the new
// neighbours. Use counts and the Beyond flags follow. Graphic numbers are kept as they are. Returns
// the hexes placed.
std::vector<HexPos> pasteHexes(MapModel& map, const PaletteTables& palette, const CopiedHexes& copied, HexPos target);

// The layers Fill works on: terrain, water, features, details and levels.
bool isFillLayer(int layer);

// The region hexes connected to `start` (across sides, through region hexes) whose layer graphic
// equals start's, column by column; empty when start is outside the region.
std::vector<HexPos> connectedSameGraphic(const MapModel& map, HexPos start, int layer);

}  // namespace tavelin
