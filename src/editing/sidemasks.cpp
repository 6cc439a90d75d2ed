/*
 * Keeps the side masks of water banks, walls and cliffs consistent with the neighbouring cells.
 * Water and walls share one edge rule, parameterised by member pointers to the layer field and its
 * mask field; cliffs compare Level values. Each update writes the hex's own mask and then fixes
 * the bit that each neighbour's mask has towards this hex.
 */
#include "editing/sidemasks.h"

namespace tavelin {

bool isGridHex(int col, int row)
{
    return col >= GridFirstColumn && col <= GridLastColumn && row >= GridFirstRow && row <= GridLastRow;
}

namespace {

// Water and walls share one rule: the hex shows an edge on each side where the neighbour lacks the
// layer, and its neighbours stop (or start) showing theirs towards it.
void updateEdgeSides(MapModel& map, int col, int row, bool neighboursToo, Integer HexCell::*layer,
                     Integer HexCell::*sides)
{
    if (!isGridHex(col, row))
        return;
    HexCell& cell = map.Grid(col, row);
    const bool has = cell.*layer != 0;
    // A hex without the layer gets an empty mask; neighbours outside the grid never add a bit, so
    // no bank or wall is drawn towards the grid's outside.
    int mask = 0;
    if (has) {
        for (int side = 1; side <= 6; ++side) {
            const HexPos n = neighbour({col, row}, side);
            if (isGridHex(n.col, n.row) && map.Grid(n).*layer == 0)
                mask |= sideBit(side);
        }
    }
    cell.*sides = Integer(mask);
    if (!neighboursToo)
        return;
    for (int side = 1; side <= 6; ++side) {
        const HexPos n = neighbour({col, row}, side);
        if (!isGridHex(n.col, n.row))
            continue;
        HexCell& other = map.Grid(n);
        // Only the facing bit is touched, so a neighbour's other sides keep their state; a
        // neighbour lacking the layer is not given the bit.
        if (has)
            other.*sides = Integer(other.*sides & ~facingBit(side));
        else if (other.*layer != 0)
            other.*sides = Integer(other.*sides | facingBit(side));
    }
}

}  // namespace

void UpdateWaterSides(MapModel& map, int col, int row, bool neighboursToo)
{
    updateEdgeSides(map, col, row, neighboursToo, &HexCell::Water, &HexCell::WaterSides);
}

void UpdateWallSides(MapModel& map, int col, int row, bool neighboursToo)
{
    updateEdgeSides(map, col, row, neighboursToo, &HexCell::Wall, &HexCell::WallSides);
}

void UpdateWaterSides(MapModel& map, int col, int row)
{
    UpdateWaterSides(map, col, row, true);
}

void UpdateWallSides(MapModel& map, int col, int row)
{
    UpdateWallSides(map, col, row, true);
}

void UpdateCliffSides(MapModel& map, int col, int row)
{
    if (!isGridHex(col, row))
        return;
    HexCell& cell = map.Grid(col, row);
    int mask = 0;
    for (int side = 1; side <= 6; ++side) {
        const HexPos n = neighbour({col, row}, side);
        if (!isGridHex(n.col, n.row))
            continue;
        HexCell& other = map.Grid(n);
        // Example: this hex at Level 2 beside a neighbour at 1 sets this hex's bit and clears the
        // neighbour's facing bit; equal levels leave neither bit set.
        if (other.Level < cell.Level)
            mask |= sideBit(side);
        // The neighbour shows a cliff towards this hex exactly when this hex is lower.
        if (cell.Level < other.Level)
            other.CliffSides = Integer(other.CliffSides | facingBit(side));
        else
            other.CliffSides = Integer(other.CliffSides & ~facingBit(side));
    }
    cell.CliffSides = Integer(mask);
}

}  // namespace tavelin
