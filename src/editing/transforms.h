#pragma once

namespace tavelin {

struct HexCell;
struct MapModel;

// The Edit menu's whole-map transforms. Hexes change places and what lies in each hex is turned
// with it: the variants of its graphics, its side masks and the add-ons. No graphic is replaced, so
// each transform is undone by applying it again. Each sets MapDirty and UndoPending.

// Left to right about column 7.
void mirrorMap(MapModel& map);
// Top to bottom about the sheet's middle row (row 8 of the even columns).
void flipMap(MapModel& map);
// 180 degrees: the mirror, then the flip.
void rotateMap(MapModel& map);

// A side mask seen in a mirror (NE and NW, SE and SW exchange) and upside down (N and S, NE and SE,
// NW and SW exchange).
int mirroredSides(int mask);
int flippedSides(int mask);

// What a transform does to the content of one hex: the mirror (flip) bit of the variants of every
// layer but water and levels is toggled, and the six side masks are turned.
void mirrorCell(HexCell& cell);
void flipCell(HexCell& cell);

}  // namespace tavelin
