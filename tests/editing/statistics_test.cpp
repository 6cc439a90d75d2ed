/*
 * Checks the map statistics report: the number and percent formats it uses, and the rows
 * mapStatistics builds from a map and a palette. rowsOf drops header items and expectRows compares
 * the rest in order, field by field, so the order of rows is under test as well as their counts.
 * Percentages are of 248 hexes, as the format cases show: 248 gives 100.0 % and 31 gives 12.5 %.
 */
#include "editing/statistics.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavelin {
namespace {

struct Row {
    std::string description, group;
    int count;
    std::string percent;
};

std::vector<Row> rowsOf(const MapStatistics& stats)
{
    std::vector<Row> rows;
    for (const StatisticsItem& item : stats.items)
        if (!item.header)
            rows.push_back({item.description, item.group, item.count, item.percent});
    return rows;
}

void expectRows(const MapStatistics& stats, const std::vector<Row>& expected)
{
    const std::vector<Row> rows = rowsOf(stats);
    // ASSERT_EQ returns from this helper on a size mismatch, so the loop never indexes past either
    // vector; the streamed i names the failing row.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].description, expected[i].description) << i;
        EXPECT_EQ(rows[i].group, expected[i].group) << i;
        EXPECT_EQ(rows[i].count, expected[i].count) << i;
        EXPECT_EQ(rows[i].percent, expected[i].percent) << i;
    }
}

struct StatisticsTest : ::testing::Test {
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);

    // The padded descriptions let the tests check that the report trims palette descriptions; the
    // changes reach mapStatistics through the palette passed to it.
    void SetUp() override
    {
        palette.PaletteGraphics[Layer::Features][5].Description = "  Stone Building  ";
        palette.PathGraphics[Layer::LowerPaths][2].Description = "Dirt Road ";
    }
};

TEST(StatisticsFormats, PercentOfTheSheetAndGroupedTotals)
{
    // Each count is divided by 248 and shown with one decimal, with no cap at 100: 272 gives 109.7
    // and 1 gives 0.4.
    const std::pair<int, const char*> percents[] = {{0, "0.0 %"},      {1, "0.4 %"},     {12, "4.8 %"},
                                                    {31, "12.5 %"},    {248, "100.0 %"}, {272, "109.7 %"},
                                                    {2480, "1000.0 %"}};
    for (const auto& [count, text] : percents)
        EXPECT_EQ(statisticsPercent(count), text) << count;

    // Thousands are grouped by commas with the minus sign ahead of the first group; the smallest
    // long long, which has no positive counterpart, must still come out in full.
    const std::pair<long long, const char*> totals[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-12, "-12"},
        {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& [value, text] : totals)
        EXPECT_EQ(groupedNumber(value), text) << value;
    // Two spaces separate the label from the grouped total.
    EXPECT_EQ(statisticsTotalText(1272), "Total Map Graphics Used:  1,272");
}

TEST_F(StatisticsTest, AnEmptyMapShowsOnlyTheHeader)
{
    const MapStatistics stats = mapStatistics(map, palette);
    ASSERT_EQ(stats.items.size(), 1u);
    const StatisticsItem& header = stats.items[0];
    EXPECT_TRUE(header.header);
    EXPECT_EQ(header.description, "Description");
    EXPECT_EQ(header.group, "Group");
    EXPECT_EQ(header.countText, "#");
    EXPECT_EQ(header.percent, "%  ");
    EXPECT_EQ(header.background, StatisticsHeaderColor);
    EXPECT_EQ(stats.total, 0);
    EXPECT_EQ(statisticsTotalText(stats.total), "Total Map Graphics Used:  0");
}

TEST_F(StatisticsTest, TheBorderColumnAndBottomHalfHexesCountToo)
{
    // Every cell of the stored grid, but only columns 0..15 and rows 0..16 are counted.
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col)
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
            map.Grid(col, row).Terrain = 3;
    // 16 columns by 17 rows is 272 cells, more than the 248 that make 100 %, hence 109.7 %.
    const MapStatistics stats = mapStatistics(map, palette);
    expectRows(stats, {{"Graphic 0.3", "Terrain", 272, "109.7 %"}});
    EXPECT_EQ(stats.total, 272);
}

TEST_F(StatisticsTest, SectionsListEachGraphicOnceInScanOrder)
{
    // With a background in use the report starts with a Background row counted once, whose percent
    // column shows "---   " instead of a figure.
    map.Properties.UseBackground = true;
    // Terrain: graphic 7 is met first (column 0), graphic 2 later.
    map.Grid(0, 4).Terrain = 7;
    // The scan runs column by column, so (0, 4) comes before (3, 0) although its row is higher.
    map.Grid(3, 0).Terrain = 2;
    map.Grid(9, 9).Terrain = 7;
    // Water of several depths is one lake item.
    map.Grid(1, 1).Water = 2;
    map.Grid(1, 2).Water = 5;
    map.Grid(15, 3).Water = 9;  // the right border column counts
    map.Grid(-1, 3).Water = 2;  // the left one does not
    // Ten hexes of one building with different CF values are one item.
    for (int i = 0; i < 10; ++i) {
        map.Grid(2, i).Feature = 5;
        map.Grid(2, i).FeatureCF = Integer(i * 10);
    }
    map.Grid(1, 16).Feature = 1;  // bottom half-hex of an odd column, met before column 2
    // Paths are counted per type, whatever the configuration.
    map.Grid(4, 4).LowerPath = Integer(pathSlot(2, 3));
    map.Grid(4, 5).LowerPath = Integer(pathSlot(2, 14));
    map.Grid(4, 6).UpperPath = Integer(pathSlot(2, 1));
    map.Grid(5, 6).NaturalPath = Integer(pathSlot(1, 5));
    map.Grid(6, 6).Detail = 3;
    // Walls count where an outside edge is drawn.
    map.Grid(7, 7).Wall = 1;
    map.Grid(7, 7).WallSides = 62;
    // (7, 8) keeps WallSides 0, so only (7, 7), with mask 62, is counted.
    map.Grid(7, 8).Wall = 1;  // enclosed: no edge drawn
    map.Grid(8, 8).Level = 4;
    // Levels 4 and 15 make one Elevations row of 2; level -1 adds nothing.
    map.Grid(8, 9).Level = 15;
    map.Grid(8, 10).Level = -1;  // not a level graphic
    // Unlike graphics, add-ons are not merged: two records with one title give two rows.
    for (const char* title : {"Crater", "Crater"}) {
        AddOnRecord r;
        r.Title = title;
        map.AddOns.push_back({r, true});
    }

    const MapStatistics stats = mapStatistics(map, palette);
    expectRows(stats, {
                          {"Background", "Background", 1, "---   "},
                          {"Graphic 0.7", "Terrain", 2, "0.8 %"},
                          {"Graphic 0.2", "Terrain", 1, "0.4 %"},
                          {"Lakes", "Lakes", 3, "1.2 %"},
                          {"Graphic 3.1", "Features", 1, "0.4 %"},
                          {"Stone Building", "Features", 10, "4.0 %"},
                          {"Path 2.1", "Natural Paths", 1, "0.4 %"},
                          {"Dirt Road", "Lower Paths", 2, "0.8 %"},
                          {"Dirt Road", "Upper Paths", 1, "0.4 %"},
                          {"Graphic 6.3", "Details", 1, "0.4 %"},
                          {"Wall", "Walls", 1, "0.4 %"},
                          {"Elevation Levels/Sublevels", "Elevations", 2, "0.8 %"},
                          {"Crater", "Add-Ons", 1, "0.4 %"},
                          {"Crater", "Add-Ons", 1, "0.4 %"},
                      });
    // The total adds every row's count, the Background row's 1 included.
    EXPECT_EQ(stats.total, 1 + 2 + 1 + 3 + 1 + 10 + 1 + 2 + 1 + 1 + 1 + 2 + 1 + 1);

    // Backgrounds alternate from white after the header.
    for (std::size_t i = 1; i < stats.items.size(); ++i)
        EXPECT_EQ(stats.items[i].background, i % 2 == 1 ? StatisticsWhite : StatisticsLightGreen) << i;
}

TEST_F(StatisticsTest, AddOnTitlesAreShownAsHeld)
{
    AddOnRecord r;
    r.Title = "  Big Tower";
    // Hidden records are counted, and unlike palette descriptions the title keeps its leading
    // spaces.
    map.AddOns.push_back({r, false});  // hidden add-ons are still on the map
    const MapStatistics stats = mapStatistics(map, palette);
    expectRows(stats, {{"  Big Tower", "Add-Ons", 1, "0.4 %"}});
}

}  // namespace
}  // namespace tavelin
