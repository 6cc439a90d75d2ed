#pragma once

#include "model/mapmodel.h"

namespace tavelin {

// Banks, walls and cliffs are drawn on hex sides and depend on the neighbours, so each is kept as a
// side mask in the cell (WaterSides, WallSides, CliffSides). These recompute a hex's mask and, with
// the neighbours, the bit of each neighbour's side that faces the hex. Neighbours outside the grid
// (columns -3..17, rows -2..18) add no bit and are left alone.

// A bank on each side whose neighbour has no water; with neighboursToo, water neighbours lose (the
// hex has water) or gain (it has none) their bank towards the hex.
void UpdateWaterSides(MapModel& map, int col, int row, bool neighboursToo);
// A wall on each outside edge of a walled group: each side whose neighbour has no wall.
void UpdateWallSides(MapModel& map, int col, int row, bool neighboursToo);

// The forms the painting rule uses: the hex and its six neighbours.
void UpdateWaterSides(MapModel& map, int col, int row);
void UpdateWallSides(MapModel& map, int col, int row);

// A cliff on each side whose neighbour has a smaller Levels button number (button numbers, not
// level values, are compared); the neighbours' facing bits are always corrected.
void UpdateCliffSides(MapModel& map, int col, int row);

// True for the cells of MapGrid (columns -3..17, rows -2..18).
bool isGridHex(int col, int row);

}  // namespace tavelin
