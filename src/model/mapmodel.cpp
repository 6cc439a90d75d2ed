/*
 * Holds the map's helper rules: hex and add-on labels, per-value use counts kept in step with cell
 * edits, level and depth tables filled from the palette, and the test of whether a map needs more
 * than the Basic or Intermediate palette. Cells change through changeLayerValue, or a clear
 * followed by countCell, so UseCount matches the grid; rebuildUseCount recounts from scratch.
 */
#include "mapmodel.h"

#include "numbers.h"
#include "palettetables.h"

#include <cmath>
#include <cstdio>

namespace tavelin {

namespace {

std::string twoDigits(int v)
{
    char text[16];
    // The sign goes before the zero-padded magnitude: 7 gives "07", -3 gives "-03", 123 stays
    // "123".
    std::snprintf(text, sizeof text, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return text;
}

} // namespace

void setFirstHex(MapProperties& properties, const std::string& firstHex)
{
    properties.FirstHex = firstHex;
    // The first two characters give the column and the last two the row; a one-character label
    // serves as both. Parts that read as 1 give offsets of 0, so hex numbers start at 01.
    const std::string columnPart = firstHex.substr(0, 2);
    const std::string rowPart = firstHex.size() >= 2 ? firstHex.substr(firstHex.size() - 2) : firstHex;
    properties.FirstColumnOffset = int(NumberOf(columnPart)) - 1;
    properties.FirstRowOffset = int(NumberOf(rowPart)) - 1;
}

std::string addOnListLine(const AddOnRecord& record)
{
    // Anchors are 0-based and shown 1-based: title "Tower" at column 4, row 9 gives "Tower
    // (0510)".
    return record.Title + "  (" + twoDigits(record.AnchorColumn + 1) + twoDigits(record.AnchorRow + 1) + ")";
}

AddOnExtent addOnExtent(const AddOnRecord& record)
{
    // NaN sizes count as 0 and negative scales by their size, so a mirrored add-on still has a
    // positive extent; sideways add-ons swap width and height.
    const auto side = [](double pixels) { return std::isnan(pixels) ? 0.0 : std::fabs(pixels); };
    const double width = side(record.ImageWidth * double(record.ScaleX));
    const double height = side(record.ImageHeight * double(record.ScaleY));
    return addOnSideways(record) ? AddOnExtent{height, width} : AddOnExtent{width, height};
}

int UseCountTable::count(int value, int layer) const
{
    // Values or layers out of range count 0 rather than failing.
    if (value < 0 || value >= int(m_counts.size()) || layer < 0 || layer >= Layer::Count)
        return 0;
    return m_counts[std::size_t(value)][std::size_t(layer)];
}

void UseCountTable::add(int value, int layer, int delta)
{
    if (value < 0 || value >= int(m_counts.size()) || layer < 0 || layer >= Layer::Count)
        return;
    int& c = m_counts[std::size_t(value)][std::size_t(layer)];
    // Counts never go below zero, so an extra removal cannot leave a negative count.
    c += delta;
    if (c < 0)
        c = 0;
}

void UseCountTable::recreate(int lastValue)
{
    // Room for values 0 to lastValue, all zero; a negative last value leaves the table empty.
    m_counts.assign(std::size_t(lastValue < 0 ? 0 : lastValue + 1), std::array<int, 9>{});
}

void UseCountTable::enlarge(int lastValue)
{
    // Unlike recreate, existing counts are kept and only new rows start at zero.
    if (lastValue + 1 > int(m_counts.size()))
        m_counts.resize(std::size_t(lastValue + 1), std::array<int, 9>{});
}

void clearCell(HexCell& cell)
{
    cell = HexCell{};
}

void clearAllCells(MapModel& map, const PaletteTables& palette)
{
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        // Rows from GridFirstRow are cleared, not only the stored ones.
        for (int row = GridFirstRow; row <= StoredLastRow; ++row)
            clearCell(map.Grid(col, row));
    }
    // Counts restart at zero with room for UseSpan + 20 values, matching the now empty grid.
    map.UseCount.recreate(palette.UseSpan + 20);
}

void countCell(UseCountTable& useCount, const HexCell& cell, int delta)
{
    for (int layer = 0; layer < Layer::Count; ++layer) {
        const int value = layerValue(cell, layer);
        // A zero value is an empty layer and is never counted.
        if (value != 0)
            useCount.add(value, layer, delta);
    }
}

void rebuildUseCount(MapModel& map, const PaletteTables& palette)
{
    map.UseCount.recreate(palette.UseSpan + 20);
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
            countCell(map.UseCount, map.Grid(col, row), +1);
    }
}

void changeLayerValue(MapModel& map, HexCell& cell, int layer, Integer value)
{
    Integer& field = layerValue(cell, layer);
    // The old value's count drops and the new one's rises: 3 to 5 on a layer moves one use from 3
    // to 5; setting 0 only removes.
    if (field == value)
        return;
    if (field != 0)
        map.UseCount.add(field, layer, -1);
    if (value != 0)
        map.UseCount.add(value, layer, +1);
    field = value;
}

void resetLevelValue(MapModel& map, const PaletteTables& palette)
{
    for (int n = 1; n <= palette.GroupCount[Layer::Levels]; ++n)
        map.LevelValue.set(n, palette.graphic(Layer::Levels, n).Height);
}

void recreateLevelAndDepthTables(MapModel& map, const PaletteTables& palette)
{
    // Each table gets room for ten entries more than the palette has groups; entries 1 to the
    // group count take the palette heights.
    map.LevelValue.recreate(palette.GroupCount[Layer::Levels] + 10);
    resetLevelValue(map, palette);
    map.WaterDepth.recreate(palette.GroupCount[Layer::Water] + 10);
    for (int n = 1; n <= palette.GroupCount[Layer::Water]; ++n)
        map.WaterDepth.set(n, palette.graphic(Layer::Water, n).Height);
}

namespace {

// Path layers count slots, so their limit is the path type count times 24. Layer 5 draws from the
// Paths group like layer 4; the natural paths layer has its own group's count.
int standardLimit(const PaletteTables::GroupArray& counts, int layer)
{
    if (layer < 0 || layer >= Layer::Count)
        return 0;
    const int group = groupOfLayer(layer);
    return counts[std::size_t(group)] * (isPathLayer(layer) ? PathConfigurations : 1);
}

} // namespace

bool isBeyondBasic(const PaletteTables& palette, int layer, int value)
{
    // Example: with 10 Basic path types and 24 configurations, a path layer value of 240 is within
    // Basic and 241 beyond it.
    return value > standardLimit(palette.BasicCount, layer);
}

bool isBeyondIntermediate(const PaletteTables& palette, int layer, int value)
{
    return value > standardLimit(palette.IntermediateCount, layer);
}

void noteBeyondStandard(MapModel& map, const PaletteTables& palette, const HexCell& cell)
{
    // Flags are only set here, never cleared, so a caller resets them before a full scan, as
    // readMapBytes does.
    for (int layer = 0; layer < Layer::Count; ++layer) {
        const int value = layerValue(cell, layer);
        if (value == 0)
            continue;
        if (isBeyondBasic(palette, layer, value))
            map.BeyondBasic = true;
        if (isBeyondIntermediate(palette, layer, value))
            map.BeyondIntermediate = true;
    }
}

std::string hexNumber(int col, int row, const MapProperties& properties)
{
    // Columns wrap into 1..16: col 20 gives 21, then 5; col 15 gives 16, then 0, then 16. Rows
    // wrap into 1..17: row 17 gives 18, then 1. The first-hex offsets are added after wrapping.
    int m = col + 1;
    if (m > 16)
        m = col - 15;
    if (m > 15)
        m = m - 16;
    if (m <= 0)
        m = m + 16;
    int n = row + 1;
    if (n > 17)
        n = row - 16;
    if (n <= 0)
        n = n + 17;
    return twoDigits(m + properties.FirstColumnOffset) + twoDigits(n + properties.FirstRowOffset);
}

} // namespace tavelin
