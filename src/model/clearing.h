#pragma once

#include <filesystem>

namespace tavelin {

struct MapModel;
struct PaletteTables;
struct NewMapSettings;
class MapGrid;

// The ways of starting over, by their place in the "Clear Map" menu.
namespace ClearKind {
inline constexpr int NewMap = 0;          // all cells; properties from the settings file
inline constexpr int SameSettings = 1;    // all cells; properties kept
inline constexpr int KeepBorders = 2;     // the sheet hexes only
inline constexpr int InvertBorders = 3;   // borders moved to the opposite edges, then the sheet hexes
inline constexpr int StartUp = 4;         // as NewMap, never asks anything
} // namespace ClearKind

// What a clear does to the model: cells, add-ons, properties (re-read from the settings for 0 and
// 4), LevelValue from the palette, and the flags (MapDirty, BeyondBasic, BeyondIntermediate and
// UndoPending cleared). FirstHex and WaterDepth survive every kind. The caller makes the map
// untitled, resets undo and redraws.
void clearMap(int kind, MapModel& map, const PaletteTables& palette, const NewMapSettings& defaults,
              const std::filesystem::path& appFolder);

// Lowers the use counts of the sheet hexes' layer values and clears those cells; border hexes
// (and row 16 of odd columns) keep their content.
void clearSheetHexes(MapModel& map);

// Moves the border hexes to the opposite edges so that the new sheet continues its neighbour:
// the new top border is the old row 16, the new bottom border the old row 0, and the left and right
// border columns change places. Rows 7 and 8 serve as scratch space (the sheet is cleared after).
void invertBorders(MapGrid& grid);

} // namespace tavelin
