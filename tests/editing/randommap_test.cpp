/*
 * Tests for the random map generator and its value helpers. The fixture holds a palette and a map
 * built from it. `generate` seeds a fresh `RandomSource` and runs `createRandomMap` without an
 * undo store, and `sheetCount` counts the sheet hexes that match a predicate. The map tests check
 * that one seed gives one map, and how the generator lays out shoreline, lakes, woods and hills
 * and keeps masks and use counts consistent. The free tests cover the conversion of stored
 * settings, typed entries, the totals that enable Create, and the lucky draw.
 */
#include "editing/randommap.h"
#include "editing/randomsource.h"
#include "model/undostore.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tavelin {
namespace {

using namespace RandomValue;

// Every value is zero, so the generator is asked to place nothing.
RandomValues noValues()
{
    return RandomValues{};
}

struct RandomMapTest : ::testing::Test {
    // Enough graphics for the generator's fixed numbers: levels 1..10, sublevels 11..20, deep water.
    PaletteTables palette = test::makePalette("Basic", 20, 3);
    // Built from the fixture's palette; tests that need a fresh map rebuild it the same way.
    MapModel map = test::makeMap(palette);

    // A new `RandomSource` on each call makes two calls with one seed draw the same numbers. The
    // null undo store means no snapshot is taken.
    void generate(const RandomValues& values, std::uint64_t seed)
    {
        RandomSource random(seed);
        createRandomMap(map, palette, values, random, nullptr);
    }

    // Only columns 0..14 and rows 0..16 are scanned, and `isSheetHex` narrows them further. The
    // shoreline tests show that the sheet counts 248 hexes.
    int sheetCount(const std::function<bool(const HexCell&)>& what) const
    {
        int n = 0;
        for (int col = 0; col <= 14; ++col)
            for (int row = 0; row <= 16; ++row)
                if (isSheetHex(col, row) && what(map.Grid(col, row)))
                    ++n;
        return n;
    }
};

// Passing an undo store makes the generator first save the pending edit and then the random map.
// That gives two snapshots after the reset, so position 2, and one undo restores the edited
// feature.
TEST_F(RandomMapTest, NothingAskedGivesAnEmptyMapHeldAsASnapshot)
{
    test::TempFolder folder;
    SilentMessages messages;
    // The reset gives the store its starting snapshot before the edit is made.
    UndoStore undo(folder.path(), messages);
    undo.reset(map, palette);
    // An edit since the last checkpoint.
    map.Grid(3, 3).Feature = 2;
    map.UseCount.add(2, Layer::Features, 1);
    map.UndoPending = true;
    map.AddOns.push_back({AddOnRecord{}, true});
    map.Properties.MapTitle = "Old";
    map.BeyondBasic = true;

    RandomSource random(1);
    // With every value zero, the map is only cleared. That also drops add-ons, the title and the
    // beyond-Basic flag.
    createRandomMap(map, palette, noValues(), random, &undo);

    const MapModel empty = test::makeMap(palette);
    EXPECT_TRUE(map.Grid == empty.Grid);
    EXPECT_EQ(map.UseCount, empty.UseCount);
    EXPECT_TRUE(map.AddOns.empty());
    EXPECT_EQ(map.Properties.MapTitle, "");
    EXPECT_FALSE(map.BeyondBasic);
    EXPECT_TRUE(map.MapDirty);  // unsaved work: replacing it must ask
    EXPECT_FALSE(map.UndoPending);
    // The pending edit and the random map are two snapshots: undo goes back to the edit.
    EXPECT_EQ(undo.position(), 2);
    ASSERT_TRUE(undo.undo(map, palette));
    EXPECT_EQ(map.Grid(3, 3).Feature, 2);
}

// The values ask for enough on the map that a different seed (43) is bound to change the grid,
// while a repeated seed (42) reproduces both grid and counts.
TEST_F(RandomMapTest, TheSameSeedGivesTheSameMap)
{
    const RandomValues values = {15, 10, 4, 8, 20, 5, 20, 3, 3, 2, 3};
    generate(values, 42);
    const MapModel first = map;
    // Restoring the empty map first means the second run starts from the same state as the first.
    map = test::makeMap(palette);
    generate(values, 42);
    EXPECT_TRUE(map.Grid == first.Grid);
    EXPECT_EQ(map.UseCount, first.UseCount);
    generate(values, 43);
    EXPECT_FALSE(map.Grid == first.Grid);
}

TEST_F(RandomMapTest, AFullShorelineFillsTheSheetAndLeavesNoRoomForTheRest)
{
    // More than the sheet can take: the sea covers it, and lakes, hills, woods and rough find no
    // dry hex and are skipped.
    RandomValues values = noValues();
    // 100 % of 248 hexes is 248, the whole sheet.
    values[Shoreline] = 100;
    values[LakeArea] = 10;
    values[LakeGroups] = 2;
    values[Hills] = 10;
    values[MaxElevation] = 3;
    values[ElevationGroups] = 2;
    values[LightWoods] = 20;
    values[WoodsGroups] = 3;
    values[Rough] = 5;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        generate(values, seed);
        // Every sheet hex holds water for each of the five seeds.
        EXPECT_EQ(sheetCount([](const HexCell& c) { return c.Water != 0; }), 248) << seed;
        EXPECT_EQ(sheetCount([](const HexCell& c) { return c.Feature != 0 || c.Level != 0; }), 0) << seed;
    }
}

TEST_F(RandomMapTest, TheShorelineTakesItsShareAndDeepensAwayFromTheShore)
{
    RandomValues values = noValues();
    // 30 % of 248 is 74.4, so 74 water hexes are expected.
    values[Shoreline] = 30;
    std::set<bool> sides;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        generate(values, seed);
        EXPECT_EQ(sheetCount([](const HexCell& c) { return c.Water != 0; }), 74) << seed;  // nearest(30 x 2.48)
        int left = 0, right = 0;
        // The sea's side is found by comparing water in columns 0..6 with their mirrors 14..8,
        // border rows included. Column 7 is left out, so the sides never share a column.
        for (int row = -1; row <= 17; ++row)
            for (int col = 0; col <= 6; ++col) {
                left += map.Grid(col, row).Water != 0;
                right += map.Grid(14 - col, row).Water != 0;
            }
        // The sea must lie clearly on one side; equal counts would leave the depth check below
        // without a direction.
        ASSERT_NE(left, right) << seed;
        const bool seaOnRight = right > left;
        sides.insert(seaOnRight);
        for (int row = -1; row <= 17; ++row) {
            int k = 0;
            for (int i = 0; i <= 18; ++i) {
                // Each row is scanned from the land side towards the sea, over columns -1..17 or
                // 16..-2.
                const int col = seaOnRight ? -1 + i : 16 - i;
                const int water = map.Grid(col, row).Water;
                if (water == 0)
                    continue;
                // The k-th water hex met in a row has depth k/2 + 2. So k = 0 and 1 give 2, k = 2
                // and 3 give 3, and k = 4 gives 4.
                EXPECT_EQ(water, k / 2 + 2) << seed << " row " << row << " col " << col;
                ++k;
            }
        }
    }
    // Over 12 seeds, the sea must have appeared on the left and on the right.
    EXPECT_EQ(sides.size(), 2u);  // both sides occur
}

TEST_F(RandomMapTest, WoodsAndLakesCoverWhatWasAsked)
{
    // A group loses at most its centre hex (when that is already taken or a border half-hex), and
    // never places more than asked.
    struct Case {
        const char* name;
        RandomValues values;
        int light, heavy, water, groups;
    };
    RandomValues oneWood = noValues();
    oneWood[LightWoods] = 20;
    oneWood[HeavyWoods] = 10;
    oneWood[WoodsGroups] = 1;
    RandomValues threeWoods = oneWood;
    threeWoods[WoodsGroups] = 3;
    RandomValues lakes = noValues();
    lakes[LakeArea] = 10;
    lakes[LakeGroups] = 2;
    // 20 % of 248 is 49.6, giving 50; 10 % is 24.8, giving 25. Each group may lose one hex, so one
    // wood must place at least 75 - 1 = 74.
    const Case cases[] = {
        {"one wood", oneWood, 50, 25, 0, 1},
        {"three woods", threeWoods, 50, 25, 0, 3},
        {"two lakes", lakes, 0, 0, 25, 2},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 15; ++seed) {
            generate(c.values, seed);
            const int light = sheetCount([](const HexCell& h) { return h.Feature == 1; });
            const int heavy = sheetCount([](const HexCell& h) { return h.Feature == 2; });
            const int water = sheetCount([](const HexCell& h) { return h.Water != 0; });
            EXPECT_LE(light, c.light) << c.name << " " << seed;
            EXPECT_LE(heavy, c.heavy) << c.name << " " << seed;
            EXPECT_LE(water, c.water) << c.name << " " << seed;
            // The lower bound is the total asked for less one hex per group.
            EXPECT_GE(light + heavy + water, c.light + c.heavy + c.water - c.groups) << c.name << " " << seed;
        }
    }
}

// The hexes within `radius` steps of a hex.
std::set<std::pair<int, int>> hexesAround(HexPos centre, int radius)
{
    // The centre counts as found before any step, so it is in the result even when the radius is
    // 0.
    std::set<std::pair<int, int>> found = {{centre.col, centre.row}};
    std::vector<HexPos> ring = {centre};
    for (int step = 0; step < radius; ++step) {
        std::vector<HexPos> next;
        for (HexPos p : ring)
            for (int side = 1; side <= 6; ++side) {
                const HexPos n = neighbour(p, side);
                // `insert` reports whether the hex is new. Only new hexes go into the next ring,
                // so each ring holds exactly the hexes one step further out. Radius 2 gives 1 + 6
                // + 12 = 19 hexes.
                if (found.insert({n.col, n.row}).second)
                    next.push_back(n);
            }
        ring = next;
    }
    return found;
}

TEST_F(RandomMapTest, AWoodGrowsRingByRingAroundItsCentre)
{
    // 7 + 12 hexes in one group fill the centre and the two rings around it, when the centre lies
    // far enough from the sheet's edges.
    RandomValues values = noValues();
    values[LightWoods] = 3;  // nearest(7.44) = 7
    values[HeavyWoods] = 5;  // nearest(12.4) = 12
    values[WoodsGroups] = 1;
    // Neighbours sit differently on even and odd columns, so the test needs both parities of
    // centre.
    std::set<int> centreColumnParities;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        generate(values, seed);
        std::set<std::pair<int, int>> wood;
        for (int col = 0; col <= 14; ++col)
            for (int row = 0; row <= 16; ++row)
                if (map.Grid(col, row).Feature != 0)
                    wood.insert({col, row});
        // 7 + 12 = 19 is the most one group can place.
        ASSERT_LE(wood.size(), 19u);
        for (const auto& [col, row] : wood) {
            // A centre within two steps of the sheet's edge would have rings cut off, so such
            // hexes are not tried as centres.
            if (col < 2 || col > 12 || row < 2 || row > 13)
                continue;
            // Matches only when the wood is exactly the centre plus its two full rings.
            if (hexesAround({col, row}, 2) == wood)
                centreColumnParities.insert(col & 1);
        }
    }
    EXPECT_EQ(centreColumnParities.size(), 2u);  // seen around even and odd centres
}

TEST_F(RandomMapTest, HillsRiseToTheirPeakAndDepressionsSink)
{
    struct Case {
        const char* name;
        int maxElevation, maxSublevel;
        int lowestGraphic, highestGraphic;
    };
    // Hill graphics run from 1 up to the maximum elevation, and depression graphics from 11 up to
    // 10 plus the maximum sublevel. When both are asked for in one group, only the larger of the
    // two is used.
    const Case cases[] = {
        {"hill only", 5, 0, 1, 5},
        {"depression only", 0, 4, 11, 14},
        {"one group: the higher wins", 5, 3, 1, 5},
        {"one group: the deeper wins", 3, 5, 11, 15},
    };
    for (const Case& c : cases) {
        RandomValues values = noValues();
        // 20 % of 248 is 49.6, giving 50 hexes. One may be lost as the group's centre, hence the
        // 49..50 range checked below.
        values[Hills] = 20;  // 50 hexes
        values[MaxElevation] = c.maxElevation;
        values[MaxSublevel] = c.maxSublevel;
        values[ElevationGroups] = 1;
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            generate(values, seed);
            int lowest = 99, highest = 0, count = 0;
            // The scan includes border columns and rows, to prove that no level lands off the
            // sheet.
            for (int col = -2; col <= 16; ++col) {
                for (int row = -1; row <= 17; ++row) {
                    const HexCell& cell = map.Grid(col, row);
                    if (cell.Level == 0)
                        continue;
                    EXPECT_TRUE(isSheetHex(col, row)) << c.name;
                    // The auxiliary level must mirror the level, and the variant must lie in 0..3.
                    EXPECT_EQ(cell.LevelAux, cell.Level);
                    EXPECT_GE(cell.LevelFlip, 0);
                    EXPECT_LE(cell.LevelFlip, 3);
                    lowest = std::min(lowest, int(cell.Level));
                    highest = std::max(highest, int(cell.Level));
                    ++count;
                }
            }
            EXPECT_EQ(lowest, c.lowestGraphic) << c.name << " " << seed;
            EXPECT_EQ(highest, c.highestGraphic) << c.name << " " << seed;
            EXPECT_GE(count, 49) << c.name << " " << seed;
            EXPECT_LE(count, 50) << c.name << " " << seed;
        }
    }
}

// Side masks computed here from the cells, as the bank and cliff rules define them.
int bankMask(const MapModel& map, int col, int row)
{
    // A dry hex has no banks. A water hex gets a bit for each side whose neighbour is dry.
    if (map.Grid(col, row).Water == 0)
        return 0;
    int mask = 0;
    for (int side = 1; side <= 6; ++side)
        if (map.Grid(neighbour({col, row}, side)).Water == 0)
            mask |= sideBit(side);
    return mask;
}

// Compares the raw `Level` numbers, so a neighbour with a smaller number sets that side's bit
// whatever the layer meaning.
int cliffMask(const MapModel& map, int col, int row)
{
    int mask = 0;
    for (int side = 1; side <= 6; ++side)
        if (map.Grid(neighbour({col, row}, side)).Level < map.Grid(col, row).Level)
            mask |= sideBit(side);
    return mask;
}

TEST_F(RandomMapTest, MasksAndCountsAgreeWithTheCells)
{
    const RandomValues values = {15, 10, 4, 8, 25, 6, 15, 4, 4, 2, 4};
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        generate(values, seed);
        // At least one depression (level above 10) must exist, so that the mask checks also meet
        // sublevels.
        ASSERT_GT(sheetCount([](const HexCell& c) { return c.Level > 10; }), 0) << seed;
        for (int col = -1; col <= 16; ++col) {
            for (int row = -1; row <= 17; ++row) {
                const HexCell& cell = map.Grid(col, row);
                EXPECT_EQ(cell.WaterSides, bankMask(map, col, row)) << seed << " " << col << "," << row;
                EXPECT_EQ(cell.CliffSides, cliffMask(map, col, row)) << seed << " " << col << "," << row;
                if (cell.Feature != 0) {
                    // A placed feature takes the palette graphic's height, has no CF and never
                    // sits on water. Water hexes keep a feature height of 0.
                    EXPECT_EQ(cell.FeatureHeight, palette.graphic(Layer::Features, cell.Feature).Height);
                    EXPECT_EQ(cell.FeatureCF, 0);
                    EXPECT_EQ(cell.Water, 0);
                }
                if (cell.Water != 0) {
                    EXPECT_EQ(cell.FeatureHeight, 0);
                }
            }
        }
        // Recounting a copy from the cells must give the counts the generator kept as it went.
        MapModel rebuilt = map;
        rebuildUseCount(rebuilt, palette);
        EXPECT_EQ(map.UseCount, rebuilt.UseCount) << seed;
    }
}

TEST(RandomValues, MissingSettingsTakeTheDesignersDefaults)
{
    // A -1 entry means missing and takes its default: 10 for the first value, 5 for the second, 1
    // for the tenth and 0 for the rest. A -5 below the range becomes 0.
    const std::array<std::int16_t, 11> stored = {-1, -1, -1, 7, -5, 3, -1, 2, 0, -1, 4};
    // "Group Lakes" has no setting: its slider starts at 1, and so does the value.
    EXPECT_EQ(randomValuesFromSettings(stored), (RandomValues{10, 5, 0, 7, 0, 3, 0, 2, 0, 1, 4}));
}

TEST_F(RandomMapTest, AFreshInstallMakesItsLightAndHeavyWoods)
{
    std::array<std::int16_t, 11> stored{};
    stored.fill(-1);  // no RandomMap values in the settings
    const RandomValues values = randomValuesFromSettings(stored);
    // These defaults must also lie within every slider's range.
    EXPECT_EQ(values, (RandomValues{10, 5, 0, 0, 0, 0, 0, 1, 0, 1, 1}));
    for (int i = 0; i < int(values.size()); ++i) {
        EXPECT_GE(values[std::size_t(i)], randomValueRange(i).min) << i;
        EXPECT_LE(values[std::size_t(i)], randomValueRange(i).max) << i;
    }
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        generate(values, seed);
        const int light = sheetCount([](const HexCell& h) { return h.Feature == 1; });
        const int heavy = sheetCount([](const HexCell& h) { return h.Feature == 2; });
        // 10 % and 5 % of 248 hexes, in one group that may lose its centre hex.
        EXPECT_LE(light, 25) << seed;
        EXPECT_LE(heavy, 12) << seed;
        // 25 + 12 = 37 asked, less the one hex the single group may lose, gives 36.
        EXPECT_GE(light + heavy, 36) << seed;
    }
}

TEST(RandomValues, StoredValuesOutsideASlidersRangeTakeItsNearestEnd)
{
    const std::array<std::int16_t, 11> stored = {250, 0, 101, 0, 0, 11, 0, 0, 30, 0, 12};
    // Out-of-range values snap to the nearest end: 250 and 101 give 100, 11, 30 and 12 give 10,
    // and a 0 where the minimum is 1 gives 1.
    EXPECT_EQ(randomValuesFromSettings(stored), (RandomValues{100, 0, 100, 0, 0, 10, 0, 1, 10, 1, 10}));
}

TEST(RandomValues, TheTotalsDecideWhetherCreateIsEnabled)
{
    struct Case {
        RandomValues values;
        int featureWater, elevationWater;
        bool hillsAndShoreOver, enabled;
    };
    // The first three values and the fourth and seventh sum to the first total; the fourth, fifth
    // and seventh sum to the second. In the third case one more point of the seventh value gives
    // 101 and 61, and Create turns off. In the last case the fifth and seventh values reach 60 +
    // 41 = 101, which sets the hills-and-shore flag.
    const Case cases[] = {
        {{10, 5, 0, 0, 0, 0, 0, 1, 0, 1, 1}, 15, 0, false, true},
        {{30, 30, 20, 10, 40, 5, 10, 1, 0, 1, 1}, 100, 60, false, true},
        {{30, 30, 20, 10, 40, 5, 11, 1, 0, 1, 1}, 101, 61, false, false},
        {{0, 0, 0, 10, 50, 5, 41, 1, 0, 1, 1}, 51, 101, false, false},
        {{0, 0, 0, 0, 60, 5, 41, 1, 0, 1, 1}, 41, 101, true, false},
    };
    for (const Case& c : cases) {
        const RandomDesignerTotals t = randomDesignerTotals(c.values);
        EXPECT_EQ(t.featureWaterArea, c.featureWater);
        EXPECT_EQ(t.elevationWaterArea, c.elevationWater);
        EXPECT_EQ(t.featureWaterOver, c.featureWater > 100);
        EXPECT_EQ(t.elevationWaterOver, c.elevationWater > 100);
        EXPECT_EQ(t.hillsAndShoreOver, c.hillsAndShoreOver);
        EXPECT_EQ(t.createEnabled, c.enabled);
    }
}

TEST(RandomValues, TypedValuesOutsideTheSliderKeepTheSlider)
{
    struct Case {
        int index;
        const char* text;
        int slider;
        int expected;
    };
    // A negative entry takes its magnitude ("-30" gives 30), and halves round to even ("7.5" gives
    // 8, "6.5" gives 6). Unreadable text counts as 0 ("abc"), and an entry outside the range keeps
    // the slider's value ("150", "1e9"), as does "abc" where 0 is below the minimum.
    const Case cases[] = {
        {LightWoods, "50", 10, 50}, {LightWoods, "-30", 10, 30}, {LightWoods, "150", 10, 10},
        {LightWoods, "7.5", 10, 8}, {LightWoods, "6.5", 10, 6},  {LightWoods, "abc", 10, 0},
        {WoodsGroups, "abc", 4, 4}, {WoodsGroups, "11", 4, 4},   {MaxElevation, "10", 2, 10},
        {Shoreline, "1e9", 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(randomValueEntry(c.index, c.text, c.slider), c.expected) << c.text;
    // The caption keeps its leading spaces and the format placeholder.
    EXPECT_STREQ(randomValueCaption(Hills), "  Hills/Mountain %:");
}

TEST(RandomValues, LuckyValuesStayWithinTheirRangesAndTheTotals)
{
    std::set<int> shorelines, hills;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        RandomSource random(seed);
        // A rough value this large once made the rough share negative.
        RandomValues v = {10, 5, 100, 0, 0, 0, 0, 1, 0, 1, 1};
        // The draw overwrites the starting values; whatever it picks must stay within each range
        // and keep Create enabled.
        drawLuckyValues(v, random);
        for (int i = 0; i < 11; ++i) {
            EXPECT_GE(v[std::size_t(i)], randomValueRange(i).min) << seed << " V" << i;
            EXPECT_LE(v[std::size_t(i)], randomValueRange(i).max) << seed << " V" << i;
        }
        // These caps on the shoreline, light woods and hills come from the draw itself, tighter
        // than the slider ranges.
        EXPECT_LE(v[Shoreline], 20);
        EXPECT_LE(v[LightWoods], 20);
        EXPECT_LE(v[Hills], 31);
        EXPECT_TRUE(randomDesignerTotals(v).createEnabled) << seed;
        shorelines.insert(v[Shoreline] > 0);
        hills.insert(v[Hills] > 0);
    }
    // Across 300 seeds, the draw must sometimes leave shoreline and hills at zero and sometimes
    // not.
    EXPECT_EQ(shorelines.size(), 2u);
    EXPECT_EQ(hills.size(), 2u);
}

}  // namespace
}  // namespace tavelin
