#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavelin {

struct MapModel;
struct PaletteTables;

// Percentages are of the 248 hexes of one sheet: 8 columns of 17 and 7 of 16.
inline constexpr int SheetHexCount = 248;

// Item backgrounds of the statistics list (&H00BBGGRR&).
inline constexpr std::int32_t StatisticsHeaderColor = 0x80FF80;
inline constexpr std::int32_t StatisticsWhite = 0xFFFFFF;
inline constexpr std::int32_t StatisticsLightGreen = 0xDCFFDC;  // RGB(220, 255, 220)

// One line of the Map Statistics list: description, group, count and percentage as shown.
struct StatisticsItem {
    std::string description;
    std::string group;
    int count = 0;
    std::string countText;
    std::string percent;
    bool header = false;  // drawn bold
    std::int32_t background = StatisticsWhite;

    bool operator==(const StatisticsItem&) const = default;
};

struct MapStatistics {
    std::vector<StatisticsItem> items;  // the header item first
    long long total = 0;                // every count of the list, the background's 1 included
};

// Every graphic used on the map, layer by layer, with the hexes it covers in columns 0..15 and rows
// 0..16 (the sheet, its right border column and the bottom half-hexes, so 100 % can be passed).
MapStatistics mapStatistics(const MapModel& map, const PaletteTables& palette);

// count / 248 as "0.0 %": 12 gives "4.8 %".
std::string statisticsPercent(int count);

// The total as "#,0": 1234 gives "1,234".
std::string groupedNumber(long long value);

// The label under the list: "Total Map Graphics Used:  " and the total.
std::string statisticsTotalText(long long total);

}  // namespace tavelin
