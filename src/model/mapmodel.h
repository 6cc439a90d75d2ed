#pragma once

#include "hexgrid.h"
#include "offsettable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavelin {

struct PaletteTables;

using Long = std::int32_t;

inline constexpr Long DefaultMapColor = 11796403;  // a light green, &H00B3FFB3&
inline constexpr int MaxAddOns = 500;
inline constexpr int AddOnTitleWidth = 50;
inline constexpr int AddOnFileNameWidth = 50;
inline constexpr int AddOnGameRulesWidth = 100;

// Font size code, text type and colour of one kind of map text: 0 title and notes, 1 water depths,
// 2 hex numbers, 3 building data, 4 elevation levels.
struct TextStyle {
    Integer SizeCode = 0;
    Integer TextType = 0;
    Long Color = 0;
    bool operator==(const TextStyle&) const = default;
};

struct MapProperties {
    Long MapColor = DefaultMapColor;
    std::string MapBackground;
    bool UseBackground = false;
    std::string MapTitle;
    std::string MapCredits;
    std::string MapDescription;
    Integer HexLineType = 1;  // 0 none, 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot
    Integer HexLineWidth = 4;
    Long HexLineColor = 0;
    std::array<TextStyle, 5> TextStyles{{{4, 3, 0}, {5, 1, 1}, {5, 1, 1}, {5, 1, 1}, {5, 1, 1}}};
    Integer LevelOrder = 0;  // 0 terrain over elevation graphics, 1 elevation over terrain, 2 none
    Integer ShowBldgText = 0;
    Integer ShowElevText = 0;
    Integer ShowWaterText = 0;
    std::string FirstHex = "0101";
    int FirstColumnOffset = 0;
    int FirstRowOffset = 0;

    bool operator==(const MapProperties&) const = default;
};

// Sets FirstHex and the two offsets it gives (value of its first two and last two digits, minus 1).
void setFirstHex(MapProperties& properties, const std::string& firstHex);

// A multi-hex add-on graphic placed on the map. Its picture is scaled along its own sides (|ScaleX|
// across the picture's width, |ScaleY| down its height), then turned clockwise by QuarterTurns
// quarter turns, and last mirrored (ScaleX negative) and flipped (ScaleY negative) as it lies on the
// map: Mirror always exchanges the map's left and right, Flip its top and bottom, whatever the turn.
struct AddOnRecord {
    std::string Title;
    std::string FileName;  // an image in the program folder's Add-Ons folder
    Integer ImageWidth = 0;
    Integer ImageHeight = 0;
    float ScaleX = 1.0f;  // negative: mirrored
    float ScaleY = 1.0f;  // negative: flipped
    float OffsetHoriz = 0.0f;  // in hexes from the anchor hex's centre
    float OffsetVert = 0.0f;
    Integer LockAspect = 1;
    Integer AnchorColumn = 0;
    Integer AnchorRow = 0;
    // 0..3, kept in the record's first reserved field: maps made before add-ons could be turned
    // hold 0 there, so they read as unturned, and an unturned add-on writes the same bytes as ever.
    Integer QuarterTurns = 0;
    Integer Reserved2 = 0;
    Integer CF = 0;
    Integer Height = 0;
    Integer MoveModClass = 0;  // 0..6, "+ 0" to "+ 6"
    Integer ToHitModClass = 0;
    std::string GameRules;

    bool operator==(const AddOnRecord&) const = default;
};

struct AddOn {
    AddOnRecord record;
    bool AddOnEnabled = true;  // ticked in the add-on list, and drawn
    bool operator==(const AddOn&) const = default;
};

// The sides of an add-on as it lies on the map at full resolution, in pixels: its picture's scaled
// sides, exchanged when it is turned by one or three quarters. Not-a-number scales give 0.
struct AddOnExtent {
    double across = 0.0;
    double down = 0.0;
};
AddOnExtent addOnExtent(const AddOnRecord& record);

// True when the add-on lies turned sideways (one or three quarter turns): its picture's width
// runs down the map.
inline bool addOnSideways(const AddOnRecord& record) { return (record.QuarterTurns & 1) != 0; }

// The add-on list line: title, two spaces and the anchor hex as "(CCRR)".
std::string addOnListLine(const AddOnRecord& record);

// UseCount(value, layer): how many hexes hold each graphic number (each slot on path layers).
class UseCountTable {
public:
    int count(int value, int layer) const;
    // Raises or lowers a count; counts never fall below 0. Values beyond the table are ignored.
    void add(int value, int layer, int delta);
    // Re-creates the table as (0 to lastValue, 0 to 8) with every count 0.
    void recreate(int lastValue);
    // Enlarges the table to (0 to lastValue) keeping the counts.
    void enlarge(int lastValue);
    int lastValue() const { return int(m_counts.size()) - 1; }
    bool operator==(const UseCountTable&) const = default;

private:
    std::vector<std::array<int, 9>> m_counts;
};

// The one open map: grid, tables, add-ons, properties and flags.
struct MapModel {
    MapGrid Grid;
    UseCountTable UseCount;
    Table<Integer> LevelValue;  // 0 .. GroupCount(8) + 10: signed level of each Levels graphic
    Table<Integer> WaterDepth;  // 0 .. GroupCount(1) + 10: depth of each Water graphic
    std::vector<AddOn> AddOns;  // AddOns(1..AddOnCount) are AddOns[0..count-1]
    MapProperties Properties;

    bool MapDirty = false;
    bool UndoPending = false;
    bool LoadingMap = false;
    bool BeyondBasic = false;
    bool BeyondIntermediate = false;

    int addOnCount() const { return int(AddOns.size()); }
};

// Sets every integer field of the cell to 0 and the note to blank. Use counts and the neighbours'
// side masks are left alone.
void clearCell(HexCell& cell);

// Clears every cell of columns -2..16 and rows -2..17 and re-creates UseCount with all counts 0.
void clearAllCells(MapModel& map, const PaletteTables& palette);

// Re-creates UseCount from the stored cells (columns -2..16, rows -1..17).
void rebuildUseCount(MapModel& map, const PaletteTables& palette);

// Adds (delta 1) or removes (delta -1) the layer values of one cell to the use counts.
void countCell(UseCountTable& useCount, const HexCell& cell, int delta);

// Changes the value of a layer field and keeps the use counts: a is lowered, b raised.
void changeLayerValue(MapModel& map, HexCell& cell, int layer, Integer value);

// LevelValue entries 1..GroupCount(8) from the Levels graphics' heights (entry 0 untouched).
void resetLevelValue(MapModel& map, const PaletteTables& palette);
// Re-creates LevelValue and WaterDepth for the palette's group counts, with the palette's values.
void recreateLevelAndDepthTables(MapModel& map, const PaletteTables& palette);

// A value in a layer beyond the Basic (Intermediate) palette's count for its group.
bool isBeyondBasic(const PaletteTables& palette, int layer, int value);
bool isBeyondIntermediate(const PaletteTables& palette, int layer, int value);
// Sets (never clears) BeyondBasic and BeyondIntermediate for the layer values of a cell.
void noteBeyondStandard(MapModel& map, const PaletteTables& palette, const HexCell& cell);

// The XXYY number of a cell, with the FirstHex offsets. Border cells carry the numbers of the
// neighbouring sheets' hexes.
std::string hexNumber(int col, int row, const MapProperties& properties);

} // namespace tavelin
