#pragma once

#include "model/hexgrid.h"

#include <optional>
#include <string>
#include <vector>

namespace tavelin {

struct MapModel;
struct MapProperties;
struct PaletteTables;

// The range between two hexes: the number of hex steps from one to the other, the same both ways.
int hexDistance(HexPos a, HexPos b);

// One place the straight line between two hex centres passes: a hex, or the two hexes of a hexside
// the line runs exactly along (`hex` and `alongside`). `along` is where the line passes the centre
// of the hex (of both hexes of a hexside alike), in parts of the line's length.
struct LinePlace {
    HexPos hex;
    std::optional<HexPos> alongside;
    long long along = 0;
    bool operator==(const LinePlace&) const = default;
};

struct HexLine {
    std::vector<LinePlace> places;  // from the first hex to the last, both included
    long long length = 1;           // the line's length in the parts `along` counts
};

// The hexes the line from the centre of `from` to the centre of `to` passes through, in order. A hex
// the line only touches at a vertex is not passed; where the line runs along a hexside, the two hexes
// of that side make one place. The same hex at both ends gives that one hex.
HexLine hexesOnLine(HexPos from, HexPos to);

// What a hex holds up against a line of sight: its ground level (the elevation level, 0 on the plain)
// and its obstacle top (the ground plus the height of its tallest graphic with a height).
struct SightHeights {
    int ground = 0;
    int top = 0;
    bool operator==(const SightHeights&) const = default;
};

// One place of a line of sight with its heights; `along` and the length as in HexLine.
struct SightPlace {
    SightHeights hex;
    std::optional<SightHeights> alongside;
    long long along = 0;
};

// The blocking rule. A unit's eye is one level above its hex's ground, and the sight line runs
// straight from the eye in the first place to the eye in the last. An intervening hex blocks when its
// obstacle top is higher than the sight line where the line passes the hex's centre; a hexside blocks
// only when both of its hexes do; the two end hexes never block. Returns the index of the first place
// that blocks, or -1 when the line is clear.
int firstBlockingPlace(const std::vector<SightPlace>& places, long long length);

// The tallest graphic of a hex with a height, and the hex's levels.
struct HexObstacle {
    SightHeights heights;
    int height = 0;           // the tallest graphic's height, 0 when the hex has none
    std::string description;  // that graphic's description (an add-on's title), empty when none
    std::string terrain;      // the terrain's description, empty when the hex has none
};

// Features, details, walls, paths whose height is a height (a path without a CF holds a depth) and
// the add-ons anchored in the hex count; water depths do not.
HexObstacle hexObstacle(const MapModel& map, const PaletteTables& palette, HexPos hex);

struct SightHex {
    HexPos hex;
    HexObstacle obstacle;
};

struct SightLinePlace {
    SightHex hex;
    std::optional<SightHex> alongside;
};

// The range and line of sight from one hex to another on the map.
struct LineOfSight {
    HexPos from;
    HexPos to;
    int range = 0;
    std::vector<SightLinePlace> places;
    int blockingPlace = -1;            // index into places, -1 when clear
    std::optional<SightHex> blockedBy;  // the blocking hex (of a hexside, the taller of the two)
    bool clear() const { return blockingPlace < 0; }
};

LineOfSight lineOfSight(const MapModel& map, const PaletteTables& palette, HexPos from, HexPos to);

// "Range 7 -- clear" or "Range 7 -- blocked at 0612 (Heavy Woods, height 2)"; a hill with nothing
// on it blocks "(level 3)".
std::string lineOfSightVerdict(const LineOfSight& sight, const MapProperties& properties);

// The sheet hex whose number, as the map prints it, is `number` (e.g. "0105"); none for a number
// that names no hex of the sheet.
std::optional<HexPos> sheetHexNumbered(const std::string& number, const MapProperties& properties);

}  // namespace tavelin
