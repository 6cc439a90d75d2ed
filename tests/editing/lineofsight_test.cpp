/*
 * Checks the line-of-sight code step by step. hexDistance counts the steps between hexes, and
 * hexesOnLine lists the hexes a straight line passes, pairing the two hexes of a side the line
 * runs along. firstBlockingPlace applies the blocking rule to a list of heights, and hexObstacle
 * reads a hex's ground, top and name from the map and palette. lineOfSight combines all of these,
 * and its verdict text uses sheetHexNumbered's printed numbering, which follows the first-hex
 * setting.
 */
#include "editing/lineofsight.h"

#include "model/mapmodel.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace tavelin {
namespace {

// Each case is checked in both directions, because distance must not depend on which end comes
// first.
TEST(HexDistance, CountsHexStepsTheSameBothWays)
{
    struct Case {
        HexPos a, b;
        int distance;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0},
        {{0, 0}, {14, 0}, 14},  // 0101 to 1501 across the top of the sheet
        {{0, 0}, {0, 9}, 9},    // down a column
        {{0, 0}, {1, 0}, 1},    // odd columns sit half a hex lower: (1, 0) is south-east of (0, 0)
        {{0, 0}, {1, 1}, 2},
        {{1, 0}, {2, 1}, 1},    // south-east of an odd column is one row further down
        {{0, 0}, {2, 1}, 2},
        {{0, 0}, {4, 3}, 5},
        {{-1, 0}, {1, 0}, 2},   // negative odd columns sit lower too
        {{0, 16}, {14, 0}, 23},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexDistance(c.a, c.b), c.distance) << c.a.col << "," << c.a.row << " " << c.b.col << "," << c.b.row;
        EXPECT_EQ(hexDistance(c.b, c.a), c.distance) << "backwards";
    }
}

TEST(HexDistance, EveryNeighbourIsOneStepAway)
{
    // The sample covers an even column, an odd column and a negative odd column, since the six
    // neighbours of each sit at different row offsets.
    for (const HexPos hex : {HexPos{4, 4}, HexPos{5, 4}, HexPos{-1, 3}})
        for (int side = 1; side <= 6; ++side)
            EXPECT_EQ(hexDistance(hex, neighbour(hex, side)), 1) << hex.col << "," << hex.row << " side " << side;
}

using Places = std::vector<LinePlace>;

// A place on one hex only, with no side partner and a zero position.
LinePlace one(int col, int row)
{
    return {{col, row}, std::nullopt, 0};
}

// A place where the line runs along a side, shared by two hexes.
LinePlace pair(int col, int row, int col2, int row2)
{
    return {{col, row}, HexPos{col2, row2}, 0};
}

// The places without their positions, for comparing with a list written out.
Places placesOf(const HexLine& line)
{
    // Positions are zeroed so that the hand-written lists, which carry none, compare equal.
    Places out = line.places;
    for (LinePlace& p : out)
        p.along = 0;
    return out;
}

// Renders places as "col,row", adding "|col,row" for a side partner, so a mismatch prints as a
// readable chain.
std::string describe(const Places& places)
{
    std::string s;
    for (const LinePlace& p : places) {
        s += " " + std::to_string(p.hex.col) + "," + std::to_string(p.hex.row);
        if (p.alongside)
            s += "|" + std::to_string(p.alongside->col) + "," + std::to_string(p.alongside->row);
    }
    return s;
}

TEST(HexesOnLine, PassedHexesInOrderWithHexsidesAsPairs)
{
    struct Case {
        const char* what;
        HexPos from, to;
        Places places;
    };
    const Case cases[] = {
        {"one hex", {3, 3}, {3, 3}, {one(3, 3)}},
        {"neighbours", {0, 0}, {1, 0}, {one(0, 0), one(1, 0)}},
        {"down a column", {0, 0}, {0, 4}, {one(0, 0), one(0, 1), one(0, 2), one(0, 3), one(0, 4)}},
        {"up a column", {0, 4}, {0, 0}, {one(0, 4), one(0, 3), one(0, 2), one(0, 1), one(0, 0)}},
        // Across the columns at the same height the line runs along the side between two hexes of
        // every other column.
        {"across from an even column", {0, 1}, {2, 1}, {one(0, 1), pair(1, 0, 1, 1), one(2, 1)}},
        {"across from an odd column", {1, 0}, {3, 0}, {one(1, 0), pair(2, 0, 2, 1), one(3, 0)}},
        {"along a hexside at a slant", {0, 0}, {1, 1}, {one(0, 0), pair(0, 1, 1, 0), one(1, 1)}},
        {"along two hexsides", {0, 1}, {4, 1}, {one(0, 1), pair(1, 0, 1, 1), one(2, 1), pair(3, 0, 3, 1), one(4, 1)}},
        // (1, 0) to (2, 1) and (2, 2) to (3, 2) through corners: (1, 1) and (3, 1) are touched at a
        // corner only.
        {"through corners", {0, 0}, {4, 3}, {one(0, 0), one(1, 0), one(2, 1), one(2, 2), one(3, 2), one(4, 3)}},
        {"through hex centres", {0, 0}, {3, 1}, {one(0, 0), one(1, 0), one(2, 1), one(3, 1)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(placesOf(hexesOnLine(c.from, c.to))), describe(c.places)) << c.what;
}

// The side pair sits exactly halfway: twice its position equals the line's whole length.
TEST(HexesOnLine, HexsidePairSitsMidwayAlongTheLine)
{
    const HexLine line = hexesOnLine({1, 0}, {3, 0});
    ASSERT_EQ(line.places.size(), 3u);
    EXPECT_EQ(line.places[0].along, 0);
    EXPECT_EQ(line.places[1].along * 2, line.length);
    EXPECT_EQ(line.places[2].along, line.length);
}

// Over many lines of the sheet: the ends come first and last, every hex comes once, consecutive
// places touch along a side (so there are at least range + 1 of them), and the line back passes the
// same places in the opposite order.
TEST(HexesOnLine, LinesAcrossTheSheetAreUnbrokenChains)
{
    // Columns 0 to 12 in steps of 3 and rows 0 to 12 in steps of 4 give 20 hexes. Adding (13, 16)
    // makes 21, so 441 ordered lines are checked, including each hex to itself.
    std::vector<HexPos> hexes;
    for (int col = 0; col <= 14; col += 3)
        for (int row = 0; row <= 15; row += 4)
            hexes.push_back({col, row});
    hexes.push_back({13, 16});
    for (const HexPos a : hexes) {
        for (const HexPos b : hexes) {
            const HexLine line = hexesOnLine(a, b);
            const std::string where = std::to_string(a.col) + "," + std::to_string(a.row) + " to " +
                                      std::to_string(b.col) + "," + std::to_string(b.row) + ":" +
                                      describe(line.places);
            ASSERT_FALSE(line.places.empty()) << where;
            EXPECT_EQ(line.places.front().hex, a) << where;
            EXPECT_EQ(line.places.back().hex, b) << where;
            // Both hexes of a side pair go into the same set, so a hex may appear only once across
            // whole places and partners alike.
            std::set<std::pair<int, int>> seen;
            for (std::size_t i = 0; i < line.places.size(); ++i) {
                const LinePlace& p = line.places[i];
                EXPECT_TRUE(seen.insert({p.hex.col, p.hex.row}).second) << where;
                if (p.alongside) {
                    EXPECT_TRUE(seen.insert({p.alongside->col, p.alongside->row}).second) << where;
                    EXPECT_EQ(hexDistance(p.hex, *p.alongside), 1) << where;
                }
                if (i > 0) {
                    const LinePlace& q = line.places[i - 1];
                    EXPECT_EQ(hexDistance(p.hex, q.hex), 1) << where;
                }
            }
            Places back = placesOf(hexesOnLine(b, a));
            // The reverse line, flipped back, must list the same places as the forward line.
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(describe(back), describe(placesOf(line))) << where;
        }
    }
}

// ---- the blocking rule ----

struct RuleCase {
    const char* what;
    std::vector<SightPlace> places;  // evenly spaced, one part of the length apart
    // The index of the first blocking place, or -1 when the line is clear.
    int blocking;
};

// A place with ground and top heights and no side partner.
SightPlace at(int ground, int top)
{
    return {{ground, top}, std::nullopt, 0};
}

// A side place carries the heights of both hexes; the cases show it blocks only when both sides
// do.
SightPlace side(int ground, int top, int ground2, int top2)
{
    return {{ground, top}, SightHeights{ground2, top2}, 0};
}

TEST(LineOfSightRule, BlockingHexByTheTable)
{
    // In these cases the two end places never block, even with a building in them. When two
    // obstacles lie on the line, the lowest index is the one returned.
    const RuleCase cases[] = {
        {"flat ground", {at(0, 0), at(0, 0), at(0, 0), at(0, 0)}, -1},
        {"woods between units on the plain", {at(0, 0), at(0, 2), at(0, 0), at(0, 0)}, 1},
        {"a unit on a level-3 hill looks over woods in the next hex", {at(3, 3), at(0, 2), at(0, 0), at(0, 0)}, -1},
        // The sight line is at level 2 two thirds of the way down: woods reaching 2 are not higher.
        {"woods exactly as high as the sight line", {at(3, 3), at(0, 0), at(0, 2), at(0, 0)}, -1},
        {"woods one level higher than the sight line", {at(3, 3), at(0, 0), at(0, 3), at(0, 0)}, 2},
        {"looking up at a hill over woods on a slope", {at(0, 0), at(1, 3), at(3, 3)}, 1},
        {"a hill between units on the plain", {at(0, 0), at(2, 2), at(0, 0)}, 1},
        {"two hills over a wooded valley", {at(2, 2), at(0, 2), at(0, 2), at(2, 2)}, -1},
        {"a hexside with one side blocking", {at(0, 0), side(0, 3, 0, 0), at(0, 0)}, -1},
        {"a hexside with the other side blocking", {at(0, 0), side(0, 0, 0, 3), at(0, 0)}, -1},
        {"a hexside with both sides blocking", {at(0, 0), side(0, 3, 0, 2), at(0, 0)}, 1},
        {"a building in the target hex", {at(0, 0), at(0, 0), at(0, 0), at(0, 3)}, -1},
        {"a building in the firing hex", {at(0, 3), at(0, 0), at(0, 0)}, -1},
        {"neighbours always see each other", {at(0, 0), at(0, 5)}, -1},
        {"the first of two obstacles", {at(0, 0), at(0, 0), at(0, 2), at(0, 3), at(0, 0)}, 2},
        {"the plain between units one level down", {at(-1, -1), at(0, 0), at(-1, -1)}, -1},
        {"the plain between units two levels down", {at(-2, -2), at(0, 0), at(-2, -2)}, 1},
    };
    for (const RuleCase& c : cases) {
        std::vector<SightPlace> places = c.places;
        for (std::size_t i = 0; i < places.size(); ++i)
            places[i].along = (long long)i;
        EXPECT_EQ(firstBlockingPlace(places, (long long)places.size() - 1), c.blocking) << c.what;
    }
}

// ---- on a map ----

struct MapFixture : ::testing::Test {
    PaletteTables palette = test::makePalette("Basic", 12, 3);
    MapModel map = test::makeMap(palette);

    void feature(HexPos hex, int graphic, int height)
    {
        map.Grid(hex).Feature = Integer(graphic);
        map.Grid(hex).FeatureHeight = Integer(height);
    }
};

// The ground is level 2. The detail's height of 3 is the tallest of the feature, detail and wall,
// so the top is 2 + 3 = 5 and the detail names the obstacle.
TEST_F(MapFixture, ObstacleIsTheTallestGraphicWithAHeight)
{
    HexCell& cell = map.Grid(2, 2);
    cell.Terrain = 3;
    cell.Level = 2;  // level 2 in the test palette
    cell.Feature = 1;
    cell.FeatureHeight = 2;
    cell.Detail = 4;
    cell.DetailHeight = 3;
    cell.Wall = 1;
    cell.WallHeight = 1;
    const HexObstacle o = hexObstacle(map, palette, {2, 2});
    EXPECT_EQ(o.heights, (SightHeights{2, 5}));
    EXPECT_EQ(o.height, 3);
    EXPECT_EQ(o.description, "Graphic 6.4");
    EXPECT_EQ(o.terrain, "Graphic 0.3");

    // A watercourse's height is its depth; a path with a CF has a real height.
    HexCell& river = map.Grid(3, 3);
    // A natural path's height is a depth, so it adds nothing above the ground.
    river.NaturalPath = Integer(pathSlot(2, 5));
    river.NaturalHeight = 4;
    EXPECT_EQ(hexObstacle(map, palette, {3, 3}).heights, (SightHeights{0, 0}));
    HexCell& embankment = map.Grid(4, 4);
    embankment.LowerPath = Integer(pathSlot(3, 1));
    embankment.LowerCF = 20;
    embankment.LowerHeight = 1;
    EXPECT_EQ(hexObstacle(map, palette, {4, 4}).description, "Path 4.3");
    EXPECT_EQ(hexObstacle(map, palette, {4, 4}).heights.top, 1);

    // Water is no obstacle; a sublevel lowers the ground.
    HexCell& lake = map.Grid(5, 5);
    lake.Water = 5;
    lake.Level = 8;  // the second sublevel of the test palette
    // The water adds nothing; the sublevel alone sets both the ground and the top to -2.
    EXPECT_EQ(hexObstacle(map, palette, {5, 5}).heights, (SightHeights{-2, -2}));

    // An add-on counts in its anchor hex.
    AddOn tower;
    tower.record.Title = "Water Tower";
    tower.record.Height = 4;
    tower.record.AnchorColumn = 6;
    tower.record.AnchorRow = 6;
    map.AddOns.push_back(tower);
    const HexObstacle t = hexObstacle(map, palette, {6, 6});
    EXPECT_EQ(t.description, "Water Tower");
    EXPECT_EQ(t.heights.top, 4);
    // The tower counts only in its anchor hex, so the hex below it has no obstacle.
    EXPECT_EQ(hexObstacle(map, palette, {6, 7}).heights.top, 0);
}

TEST_F(MapFixture, VerdictNamesTheBlockingHexByItsPrintedNumber)
{
    feature({0, 4}, 3, 3);
    // The line from (0, 0) to (0, 9) has 10 places. The feature at row 4 is place 4, printed as
    // 0105 (column 0+1, row 4+1).
    const LineOfSight blocked = lineOfSight(map, palette, {0, 0}, {0, 9});
    EXPECT_EQ(blocked.range, 9);
    EXPECT_EQ(blocked.places.size(), 10u);
    EXPECT_EQ(blocked.blockingPlace, 4);
    EXPECT_EQ(lineOfSightVerdict(blocked, map.Properties), "Range 9 -- blocked at 0105 (Graphic 3.3, height 3)");
    EXPECT_EQ(lineOfSightVerdict(lineOfSight(map, palette, {0, 0}, {0, 3}), map.Properties), "Range 3 -- clear");

    // Moving the first hex to 1601 shifts only the column part of the printed number, so the same
    // hex now prints as 1605.
    setFirstHex(map.Properties, "1601");
    EXPECT_EQ(lineOfSightVerdict(blocked, map.Properties), "Range 9 -- blocked at 1605 (Graphic 3.3, height 3)");

    // A bare hill names its level; woods on a hill name both.
    map.Grid(0, 4) = HexCell{};
    map.Grid(0, 4).Level = 2;
    EXPECT_EQ(lineOfSightVerdict(lineOfSight(map, palette, {0, 0}, {0, 9}), map.Properties),
              "Range 9 -- blocked at 1605 (level 2)");
    feature({0, 4}, 1, 1);
    EXPECT_EQ(lineOfSightVerdict(lineOfSight(map, palette, {0, 0}, {0, 9}), map.Properties),
              "Range 9 -- blocked at 1605 (Graphic 3.1, height 1, level 2)");
}

TEST_F(MapFixture, HexsideBlocksOnlyWithBothHexesAndNamesTheTaller)
{
    feature({1, 0}, 2, 2);
    // This line runs along the side shared by (1, 0) and (1, 1), so place 1 is a side pair. With
    // only (1, 0) blocking, the line stays clear.
    const LineOfSight oneSide = lineOfSight(map, palette, {0, 1}, {2, 1});
    ASSERT_EQ(oneSide.places.size(), 3u);
    ASSERT_TRUE(oneSide.places[1].alongside);
    EXPECT_TRUE(oneSide.clear());
    // Once (1, 1) is also blocking, the pair blocks at place 1. The blocking hex named is (1, 1),
    // the taller of the two.
    feature({1, 1}, 3, 3);
    const LineOfSight both = lineOfSight(map, palette, {0, 1}, {2, 1});
    EXPECT_EQ(both.blockingPlace, 1);
    ASSERT_TRUE(both.blockedBy);
    EXPECT_EQ(both.blockedBy->hex, (HexPos{1, 1}));
}

TEST(SheetHexNumbered, FollowsTheFirstHexNumbering)
{
    MapProperties p;
    struct Case {
        const char* number;
        std::optional<HexPos> hex;
    };
    // Valid numbers have four digits, all of them digits, and name a whole hex of the sheet. A
    // column past 15, row 00, three digits, an empty string or a letter all give no hex.
    const Case plain[] = {{"0101", HexPos{0, 0}}, {"1517", HexPos{14, 16}}, {"0105", HexPos{0, 4}},
                          {"0216", HexPos{1, 15}}, {"0217", std::nullopt},  // a half hex of the lower border
                          {"1601", std::nullopt},  {"0100", std::nullopt},  {"101", std::nullopt},
                          {"", std::nullopt},      {"01O1", std::nullopt}};
    for (const Case& c : plain)
        EXPECT_EQ(sheetHexNumbered(c.number, p), c.hex) << c.number;
    setFirstHex(p, "1601");
    EXPECT_EQ(sheetHexNumbered("1601", p), (HexPos{0, 0}));
    // With the first hex at 1601, column 30 maps to column index 14, so the old "0101" falls off
    // the sheet.
    EXPECT_EQ(sheetHexNumbered("3017", p), (HexPos{14, 16}));
    EXPECT_EQ(sheetHexNumbered("0101", p), std::nullopt);
}

}  // namespace
}  // namespace tavelin
