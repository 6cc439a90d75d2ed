#include "editing/transforms.h"

#include "model/mapmodel.h"

#include <array>
#include <utility>

namespace tavelin {

namespace {

constexpr int MirrorBit = 1;
constexpr int FlipBit = 2;

// The variant fields a transform turns. Water and elevation graphics are drawn the same whichever
// way the map is turned, so WaterFlip and LevelFlip stay.
constexpr std::array<Integer HexCell::*, 7> TurnedVariants = {
    &HexCell::TerrainFlip, &HexCell::FeatureFlip, &HexCell::NaturalFlip, &HexCell::LowerFlip,
    &HexCell::UpperFlip,   &HexCell::DetailFlip,  &HexCell::WallFlip};

constexpr std::array<Integer HexCell::*, 6> SideMasks = {&HexCell::WaterSides, &HexCell::NaturalSides,
                                                         &HexCell::UpperSides, &HexCell::LowerSides,
                                                         &HexCell::WallSides,  &HexCell::CliffSides};

// Exchanges the bits a and b of a mask.
int swapBits(int mask, int a, int b)
{
    const bool hasA = (mask & a) != 0;
    const bool hasB = (mask & b) != 0;
    mask &= ~(a | b);
    if (hasA)
        mask |= b;
    if (hasB)
        mask |= a;
    return mask;
}

void turnCell(HexCell& cell, int variantBit, int (*turnSides)(int))
{
    for (Integer HexCell::*variant : TurnedVariants)
        cell.*variant = Integer(cell.*variant ^ variantBit);
    for (Integer HexCell::*mask : SideMasks)
        cell.*mask = Integer(turnSides(cell.*mask));
}

bool isOdd(int v)
{
    return (v & 1) != 0;
}

// Two cells exchange places and both are turned on the way.
void exchange(MapGrid& grid, int colA, int rowA, int colB, int rowB, void (*turn)(HexCell&))
{
    std::swap(grid(colA, rowA), grid(colB, rowB));
    turn(grid(colA, rowA));
    turn(grid(colB, rowB));
}

void markChanged(MapModel& map)
{
    map.MapDirty = true;
    map.UndoPending = true;
}

}  // namespace

int mirroredSides(int mask)
{
    return swapBits(swapBits(mask, 2, 32), 4, 16);
}

int flippedSides(int mask)
{
    return swapBits(swapBits(swapBits(mask, 1, 8), 2, 4), 32, 16);
}

void mirrorCell(HexCell& cell)
{
    turnCell(cell, MirrorBit, mirroredSides);
}

void flipCell(HexCell& cell)
{
    turnCell(cell, FlipBit, flippedSides);
}

void mirrorMap(MapModel& map)
{
    MapGrid& grid = map.Grid;
    // Column k and column 14 - k change places. Even columns run down to row 17, odd ones to row 16,
    // the half hex their lower position leaves at the sheet's bottom edge.
    for (int col = -2; col <= 6; col += 2)
        for (int row = -1; row <= 17; ++row)
            exchange(grid, col, row, 14 - col, row, mirrorCell);
    for (int col = -1; col <= 5; col += 2)
        for (int row = -1; row <= 16; ++row)
            exchange(grid, col, row, 14 - col, row, mirrorCell);
    // Column 7 is the axis: its hexes stay, their contents are turned.
    for (int row = -1; row <= 16; ++row)
        mirrorCell(grid(7, row));

    for (AddOn& addOn : map.AddOns) {
        AddOnRecord& r = addOn.record;
        r.AnchorColumn = Integer(14 - r.AnchorColumn);
        // The mirror comes after an add-on's turn, in the map's own left and right: the turn stays.
        r.ScaleX = -r.ScaleX;
        r.OffsetHoriz = -r.OffsetHoriz;
    }
    markChanged(map);
}

void flipMap(MapModel& map)
{
    MapGrid& grid = map.Grid;
    // Odd columns sit half a hex lower, so their rows pair about 7.5 and none stays in place; the
    // even columns pair about row 8, which is turned where it is.
    for (int col = -1; col <= 15; col += 2)
        for (int row = -1; row <= 7; ++row)
            exchange(grid, col, row, col, 15 - row, flipCell);
    for (int col = -2; col <= 16; col += 2) {
        for (int row = -1; row <= 7; ++row)
            exchange(grid, col, row, col, 16 - row, flipCell);
        flipCell(grid(col, 8));
    }

    for (AddOn& addOn : map.AddOns) {
        AddOnRecord& r = addOn.record;
        r.AnchorRow = Integer((isOdd(r.AnchorColumn) ? 15 : 16) - r.AnchorRow);
        // Likewise the flip, in the map's top and bottom.
        r.ScaleY = -r.ScaleY;
        r.OffsetVert = -r.OffsetVert;
    }
    markChanged(map);
}

void rotateMap(MapModel& map)
{
    mirrorMap(map);
    flipMap(map);
}

}  // namespace tavelin
