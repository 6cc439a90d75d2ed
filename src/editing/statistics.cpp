/*
 * Builds the Map Statistics list: a header, an optional background line, one line per kind found
 * in each layer section, then one line per add-on, with a running total of all counts.
 * StatisticsList collects the items, alternating white and light green backgrounds on every line
 * after the header, and adds each count to the total. Each section is defined by one function that
 * maps a cell to a kind number and one that names a kind. The percentage and number formatting
 * helpers use integer arithmetic only.
 */
#include "editing/statistics.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"

#include <array>
#include <functional>

namespace tavelin {

namespace {

// The counted area: the sheet with its right border column and the half-hexes of the bottom edge.
constexpr int FirstCountedColumn = 0, LastCountedColumn = 15;
constexpr int FirstCountedRow = 0, LastCountedRow = 16;

class StatisticsList {
public:
    explicit StatisticsList(const MapModel& map) : m_map(map) {}

    void addHeader()
    {
        StatisticsItem item{"Description", "Group", 0, "#", "%  ", true, StatisticsHeaderColor};
        m_result.items.push_back(item);
    }

    void add(const std::string& description, const std::string& group, int count, const std::string& percent)
    {
        StatisticsItem item{description,
                            group,
                            count,
                            std::to_string(count),
                            percent,
                            false,
                            m_nextShaded ? StatisticsLightGreen : StatisticsWhite};
        // The header does not toggle the shading; every other line does, background and add-ons
        // included.
        m_nextShaded = !m_nextShaded;
        m_result.items.push_back(item);
        m_result.total += count;
    }

    // One item per kind met: the cells are scanned column by column, and the first uncounted cell
    // of a kind counts every cell of that kind. `kindOf` gives 0 for a cell without the layer.
    void addSection(const std::string& group, const std::function<int(const HexCell&)>& kindOf,
                    const std::function<std::string(int kind)>& describe)
    {
        // Marks cells already counted in this section, so each kind gets one line, placed where it
        // first appears column by column.
        std::array<std::array<bool, LastCountedRow + 1>, LastCountedColumn + 1> counted{};
        for (int col = FirstCountedColumn; col <= LastCountedColumn; ++col) {
            for (int row = FirstCountedRow; row <= LastCountedRow; ++row) {
                const int kind = kindOf(m_map.Grid(col, row));
                // Kinds of 0 or below mean no graphic and are never counted.
                if (kind <= 0 || counted[std::size_t(col)][std::size_t(row)])
                    continue;
                int count = 0;
                // Earlier columns hold no uncounted cell of this kind, so the count starts at the
                // current column; the cells are tested again for each new kind met.
                for (int c = col; c <= LastCountedColumn; ++c) {
                    for (int r = FirstCountedRow; r <= LastCountedRow; ++r) {
                        bool& mark = counted[std::size_t(c)][std::size_t(r)];
                        if (!mark && kindOf(m_map.Grid(c, r)) == kind) {
                            mark = true;
                            ++count;
                        }
                    }
                }
                add(describe(kind), group, count, statisticsPercent(count));
            }
        }
    }

    MapStatistics take() { return std::move(m_result); }

private:
    const MapModel& m_map;
    MapStatistics m_result;
    bool m_nextShaded = false;
};

int pathTypeOf(Integer slot)
{
    return slot > 0 ? pathTypeOfSlot(slot) : 0;
}

}  // namespace

std::string statisticsPercent(int count)
{
    // Tenths of a percent, rounded half up, in integers so that no count lands on the wrong side
    // of a rounding edge.
    const long long scaled = 2LL * 1000 * count;
    // Adding half the divisor before dividing rounds half up: 12 gives (24000 + 248) / 496 = 48
    // tenths, shown as 4.8 %, and 272 gives 1097 tenths, 109.7 %. Negative counts round their
    // magnitude the same way.
    const long long tenths = count >= 0 ? (scaled + SheetHexCount) / (2 * SheetHexCount)
                                        : -((-scaled + SheetHexCount) / (2 * SheetHexCount));
    const long long whole = (tenths < 0 ? -tenths : tenths) / 10;
    const long long tenth = (tenths < 0 ? -tenths : tenths) % 10;
    return std::string(tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth) + " %";
}

std::string groupedNumber(long long value)
{
    // The magnitude in unsigned arithmetic, so that the most negative count has one too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text = value < 0 ? "-" : "";
    // A comma goes before each digit that has a multiple of three digits after it: 1234567 puts
    // commas before the 2 and the 5, giving 1,234,567.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string statisticsTotalText(long long total)
{
    return "Total Map Graphics Used:  " + groupedNumber(total);
}

MapStatistics mapStatistics(const MapModel& map, const PaletteTables& palette)
{
    StatisticsList list(map);
    list.addHeader();
    // The background line counts 1 towards the total and shows no percentage.
    if (map.Properties.UseBackground)
        list.add("Background", "Background", 1, "---   ");

    // Factories of naming functions: each returns a namer for one palette group that trims the
    // palette's description.
    auto graphicName = [&palette](int group) {
        return [&palette, group](int n) { return trimmed(palette.graphic(group, n).Description); };
    };
    auto pathName = [&palette](int group) {
        return [&palette, group](int type) { return trimmed(palette.path(group, type).Description); };
    };
    auto fixedName = [](const char* text) { return [text](int) { return std::string(text); }; };

    list.addSection(
        "Terrain", [](const HexCell& c) { return int(c.Terrain); }, graphicName(Layer::Terrain));
    // All water is one kind, so water hexes make a single Lakes line; walls and elevations below
    // are grouped the same way.
    list.addSection(
        "Lakes", [](const HexCell& c) { return c.Water > 0 ? 1 : 0; }, fixedName("Lakes"));
    list.addSection(
        "Features", [](const HexCell& c) { return int(c.Feature); }, graphicName(Layer::Features));
    list.addSection(
        "Natural Paths", [](const HexCell& c) { return pathTypeOf(c.NaturalPath); }, pathName(Layer::NaturalPaths));
    list.addSection(
        "Lower Paths", [](const HexCell& c) { return pathTypeOf(c.LowerPath); }, pathName(Layer::LowerPaths));
    list.addSection(
        "Upper Paths", [](const HexCell& c) { return pathTypeOf(c.UpperPath); }, pathName(Layer::LowerPaths));
    list.addSection(
        "Details", [](const HexCell& c) { return int(c.Detail); }, graphicName(Layer::Details));
    // Walls count where they are drawn: hexes with a walled outside edge.
    list.addSection(
        "Walls", [](const HexCell& c) { return c.WallSides > 0 ? 1 : 0; }, fixedName("Wall"));
    list.addSection(
        "Elevations", [](const HexCell& c) { return c.Level > 0 ? 1 : 0; }, fixedName("Elevation Levels/Sublevels"));

    // Each add-on is one line counting 1, with its title as the description.
    for (const AddOn& addOn : map.AddOns)
        list.add(addOn.record.Title, "Add-Ons", 1, statisticsPercent(1));
    return list.take();
}

}  // namespace tavelin
