#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavelin {

class RandomSource;
class UndoStore;
struct MapModel;
struct PaletteTables;

// The eleven settings of the random map designer, V(0) to V(10).
using RandomValues = std::array<int, 11>;

namespace RandomValue {
inline constexpr int LightWoods = 0;        // % of the sheet
inline constexpr int HeavyWoods = 1;        // %
inline constexpr int Rough = 2;             // %
inline constexpr int LakeArea = 3;          // %
inline constexpr int Hills = 4;             // % in hills and depressions
inline constexpr int MaxElevation = 5;      // highest hill level, 0..10
inline constexpr int Shoreline = 6;         // % of sea along one side
inline constexpr int WoodsGroups = 7;       // 1..10
inline constexpr int MaxSublevel = 8;       // deepest depression, 0..10
inline constexpr int LakeGroups = 9;        // 1..10
inline constexpr int ElevationGroups = 10;  // 1..10
}  // namespace RandomValue

struct RandomValueRange {
    int min = 0;
    int max = 100;
};

// The range of a value's slider.
RandomValueRange randomValueRange(int index);

// The slider caption of a value ("  Light Woods %:" ...).
const char* randomValueCaption(int index);

// The values as the settings file keeps them (RandomMap/0Value .. 10Value, -1 when missing): a
// missing or negative value becomes 10 for V(0), 5 for V(1) and 0 for the others, and a value
// outside its slider's range the nearest end of the range (the group counts start at 1).
RandomValues randomValuesFromSettings(const std::array<std::int16_t, 11>& stored);

// A value typed into a slider's text box, when it loses the focus: the absolute value of the number
// typed, to the nearest integer; outside the slider's range the slider's value stands.
int randomValueEntry(int index, std::string_view text, int sliderValue);

// The designer's two "Covered Area:" bars and whether "Create" may be pressed.
struct RandomDesignerTotals {
    int featureWaterArea = 0;       // "Feature+Water Area:" V0 + V1 + V2 + V3 + V6
    int elevationWaterArea = 0;     // "Elevation+Water Area:" V4 + V3 + V6
    bool featureWaterOver = false;  // above 100: the bar is filled red
    bool elevationWaterOver = false;
    bool hillsAndShoreOver = false;  // V4 + V6 above 100: both their text boxes are red
    bool createEnabled = true;
};

RandomDesignerTotals randomDesignerTotals(const RandomValues& values);

// "I'm Feeling Lucky!": new working values drawn at random: sometimes a shoreline, sometimes lakes,
// some woods and rough, sometimes hills. Values it does not draw keep what they were.
void drawLuckyValues(RandomValues& working, RandomSource& random);

// The generator on the map as it is: shoreline with its depths, lakes, banks, hills and
// depressions, cliffs, woods and rough. Call it on cleared cells; createRandomMap does the rest.
void paintRandomMap(MapModel& map, const PaletteTables& palette, const RandomValues& values, RandomSource& random);

// What the random map commands do to the model: the add-ons go, LevelValue comes from the palette,
// an undo checkpoint, the cells are cleared, the generator runs, and the result becomes an undo
// snapshot of its own. The new map is unsaved work (MapDirty set), so that replacing or closing it
// asks first; it records no graphics beyond the standard palettes; title, credits and description
// are emptied.
// `undo` may be null (the CLI keeps no snapshots).
void createRandomMap(MapModel& map, const PaletteTables& palette, const RandomValues& values, RandomSource& random,
                     UndoStore* undo);

}  // namespace tavelin
