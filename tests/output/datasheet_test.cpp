#include "output/datasheet.h"

#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavelin {
namespace {

// A palette whose graphics carry no game data until a case gives them some.
PaletteTables plainPalette()
{
    PaletteTables palette = test::makePalette("Basic", 6, 3);
    for (int g = 0; g < GroupCountMax; ++g) {
        for (int n = 1; n <= 6; ++n) {
            PaletteGraphic& r = palette.PaletteGraphics[std::size_t(g)][n];
            r.CF = r.Height = r.MoveMod = r.ToHitMod = 0;
            r.GameRules.clear();
        }
        for (int t = 1; t <= 3; ++t)
            palette.PathGraphics[std::size_t(g)][t].Height = 0;
    }
    palette.PaletteGraphics[Layer::Features][2].Description = "Woods";
    palette.PaletteGraphics[Layer::Features][4].Description = "Building";
    palette.PaletteGraphics[Layer::Details][1].Description = "Bridge";
    palette.PathGraphics[Layer::NaturalPaths][1].Description = "River";
    palette.PathGraphics[Layer::NaturalPaths][2].Description = "Deep Crevasse";
    palette.PathGraphics[Layer::LowerPaths][1].Description = "Road";
    return palette;
}

// One printed row as the test states it, every field compared.
struct ExpectedRow {
    DataSheetSection section;
    std::string description;
    std::string classLine, capacityLine, cf, height, mp, th, rules;
    std::vector<std::string> hexes;
    double hexPointSize = 10.0;
};

struct Case {
    const char* name;
    std::function<void(MapModel&, PaletteTables&)> paint;
    std::vector<ExpectedRow> rows;
};

const char* const Depth1Rules = "Partial cover +1 to-hit, -1 PS Roll req'd to prevent fall at half damage";
const char* const Depth2Rules = "Cannot be hit from above water, PS Roll req'd to prevent fall at half damage";
const char* const Depth3Rules = "Cannot be hit from above water, +1 PS Roll req'd to prevent fall at half damage";

void natural(HexCell& c, int type, int cf, int height)
{
    c.NaturalPath = Integer(pathSlot(type, 3));
    c.NaturalType = Integer(type);
    c.NaturalCF = Integer(cf);
    c.NaturalHeight = Integer(height);
}

AddOn addOn(const std::string& title, int col, int row, int cf = 0, int height = 0, int move = 0)
{
    AddOn a;
    a.record.Title = title;
    a.record.AnchorColumn = Integer(col);
    a.record.AnchorRow = Integer(row);
    a.record.CF = Integer(cf);
    a.record.Height = Integer(height);
    a.record.MoveModClass = Integer(move);
    return a;
}

// Columns 01..03, rows 01..10 of each.
std::vector<std::string> thirtyHexes()
{
    std::vector<std::string> hexes;
    for (int i = 0; i < 30; ++i)
        hexes.push_back("0" + std::to_string(i / 10 + 1) + (i % 10 < 9 ? "0" : "") + std::to_string(i % 10 + 1));
    return hexes;
}

const std::vector<Case>& cases()
{
    using S = DataSheetSection;
    static const std::vector<Case> all = {
        {"graphics without game data print no rows",
         [](MapModel& m, PaletteTables&) {
             for (int col = 0; col < 15; ++col)
                 for (int row = 0; row < 16; ++row) {
                     HexCell& c = m.Grid(col, row);
                     c.Terrain = 1;
                     c.Feature = 2;
                     c.Water = 1;  // depth 0
                     c.Detail = 3;
                     c.LowerPath = Integer(pathSlot(1, 5));
                 }
         },
         {}},
        {"twelve woods of height 2 share a row, a thirteenth of height 1 makes a second",
         [](MapModel& m, PaletteTables&) {
             for (int i = 0; i < 12; ++i) {
                 HexCell& c = m.Grid(2 + i % 3, 4 + i / 3);
                 c.Feature = 2;
                 c.FeatureHeight = 2;
             }
             m.Grid(3, 1).Feature = 2;
             m.Grid(3, 1).FeatureHeight = 1;
         },
         {{S::Features,
           "Woods",
           "",
           "",
           "",
           "2",
           "",
           "",
           "",
           {"0305", "0306", "0307", "0308", "0405", "0406", "0407", "0408", "0505", "0506", "0507", "0508"}},
          {S::Features, "Woods", "", "", "", "1", "", "", "", {"0402"}}}},
        {"a building of CF 100 and height 3 is heavy, moves at +3, is hit at -4 and asks +2 PS",
         [](MapModel& m, PaletteTables&) {
             HexCell& c = m.Grid(6, 6);
             c.Feature = 4;
             c.FeatureCF = 100;
             c.FeatureHeight = 3;
         },
         {{S::Features,
           "Building",
           "Class:  Heavy",
           "",
           "100",
           "3",
           "+3",
           "-4",
           "+2 PS on enter/leave to avoid damage",
           {"0707"}}}},
        {"the PS roll follows the CF; a light structure asks none; own rules stay",
         [](MapModel& m, PaletteTables& p) {
             const int cfs[] = {120, 40, 39, 89};
             for (int i = 0; i < 4; ++i) {
                 HexCell& c = m.Grid(i, 0);
                 c.Feature = 4;
                 c.FeatureCF = Integer(cfs[i]);
                 c.FeatureHeight = 1;
             }
             p.PaletteGraphics[Layer::Features][5].Description = "Bunker";
             p.PaletteGraphics[Layer::Features][5].GameRules = "Only from above";
             p.PaletteGraphics[Layer::Features][5].MoveMod = 2;
             m.Grid(5, 0).Feature = 5;
             m.Grid(5, 0).FeatureCF = 150;
             m.Grid(5, 0).FeatureHeight = 2;
         },
         {{S::Features,
           "Building",
           "Class:  Hardened",
           "",
           "120",
           "1",
           "+4",
           "-4",
           "+5 PS on enter/leave to avoid damage",
           {"0101"}},
          {S::Features,
           "Building",
           "Class:  Medium",
           "",
           "40",
           "1",
           "+2",
           "-4",
           "+1 PS on enter/leave to avoid damage",
           {"0201"}},
          {S::Features, "Building", "Class:  Light", "", "39", "1", "+1", "-4", "", {"0301"}},
          {S::Features,
           "Building",
           "Class:  Medium",
           "",
           "89",
           "1",
           "+2",
           "-4",
           "+1 PS on enter/leave to avoid damage",
           {"0401"}},
          {S::Features, "Bunker", "Class:  Hardened", "", "150", "2", "+2", "-4", "Only from above", {"0601"}}}},
        {"a bridge of CF 45 without height is medium, carries 45 tons and is hit at -4",
         [](MapModel& m, PaletteTables&) {
             m.Grid(8, 3).Detail = 1;
             m.Grid(8, 3).DetailCF = 45;
         },
         {{S::Details, "Bridge", "Class:  Medium", "Capacity:  45 tons", "45", "", "", "-4", "", {"0904"}}}},
        {"a river of CF 0 and height 2 is water of depth 2, its height column blank",
         [](MapModel& m, PaletteTables&) {
             natural(m.Grid(1, 1), 1, 0, 2);
             natural(m.Grid(1, 2), 1, 0, 1);
             natural(m.Grid(1, 3), 1, 0, 4);
             natural(m.Grid(1, 4), 1, 0, 2);
         },
         {{S::NaturalPaths, "River Depth 2", "", "", "", "", "+3", "", Depth2Rules, {"0202", "0205"}},
          {S::NaturalPaths, "River Depth 1", "", "", "", "", "+1", "+1", Depth1Rules, {"0203"}},
          {S::NaturalPaths, "River Depth 4", "", "", "", "", "+3", "", Depth3Rules, {"0204"}}}},
        {"a crevasse only tells its depth; a path with a CF keeps its height",
         [](MapModel& m, PaletteTables& p) {
             p.PathGraphics[Layer::NaturalPaths][2].MoveMod = 2;
             natural(m.Grid(0, 0), 2, 0, 3);
             natural(m.Grid(0, 1), 1, 0, 0);  // a river without depth: no data
             HexCell& road = m.Grid(0, 2);
             road.LowerPath = Integer(pathSlot(1, 7));
             road.LowerCF = 60;
             road.LowerHeight = 1;
         },
         {{S::NaturalPaths, "Deep Crevasse Depth 3", "", "", "", "", "+2", "", "", {"0101"}},
          {S::LowerPaths,
           "Road",
           "Class:  Medium",
           "",
           "60",
           "1",
           "+2",
           "-4",
           "+1 PS on enter/leave to avoid damage",
           {"0103"}}}},
        {"water rows follow the map's depths",
         [](MapModel& m, PaletteTables&) {
             m.WaterDepth.set(2, 1);
             m.WaterDepth.set(3, 5);
             m.Grid(4, 4).Water = 3;
             m.Grid(4, 5).Water = 1;  // depth 0: no data
             m.Grid(4, 6).Water = 2;
             m.Grid(5, 0).Water = 3;
         },
         {{S::Water, "Water Depth 5", "", "", "", "", "+3", "", Depth3Rules, {"0505", "0601"}},
          {S::Water, "Water Depth 1", "", "", "", "", "+1", "+1", Depth1Rules, {"0507"}}}},
        {"walls group by CF and height, and only hexes with an outside edge are listed",
         [](MapModel& m, PaletteTables&) {
             const auto wall = [&m](int col, int row, int graphic, int sides) {
                 HexCell& c = m.Grid(col, row);
                 c.Wall = Integer(graphic);
                 c.WallSides = Integer(sides);
                 c.WallCF = 30;
                 c.WallHeight = 1;
             };
             wall(2, 2, 1, 3);
             wall(2, 3, 2, 12);
             wall(9, 9, 1, 0);  // inside a walled area
         },
         {{S::Walls, "Wall", "Class:  Light", "", "30", "1", "+1", "-4", "", {"0303", "0304"}}}},
        {"add-ons alike share a row, every add-on is listed",
         [](MapModel& m, PaletteTables&) {
             m.AddOns.push_back(addOn("Crater", 3, 4));
             m.AddOns.push_back(addOn("Bunker", 7, 7, 120, 2));
             m.AddOns.push_back(addOn("Crater", 10, 1));
             m.AddOns.push_back(addOn("Crater", 11, 1, 0, 0, 2));
         },
         {{S::AddOns, "Crater", "", "", "", "", "", "", "", {"0405", "1102"}},
          {S::AddOns,
           "Bunker",
           "Class:  Hardened",
           "",
           "120",
           "2",
           "+4",
           "-4",
           "+5 PS on enter/leave to avoid damage",
           {"0808"}},
          {S::AddOns, "Crater", "", "", "", "", "+2", "", "", {"1202"}}}},
        {"sections come in their order; terrain takes its height from the graphic; borders count",
         [](MapModel& m, PaletteTables& p) {
             p.PaletteGraphics[Layer::Terrain][3].Description = "Hill";
             p.PaletteGraphics[Layer::Terrain][3].Height = 1;
             m.Grid(14, 0).Detail = 1;
             m.Grid(14, 0).DetailCF = 10;
             m.Grid(15, 16).Terrain = 3;
             m.Grid(3, 16).Terrain = 3;
             m.Grid(16, 0).Terrain = 3;  // beyond the listed cells
         },
         {{S::Terrain, "Hill", "", "", "", "1", "", "", "", {"0417", "1617"}},
          {S::Details, "Bridge", "Class:  Light", "Capacity:  10 tons", "10", "", "", "-4", "", {"1501"}}}},
        {"thirty hexes print at 8.5 points",
         [](MapModel& m, PaletteTables&) {
             for (int i = 0; i < 30; ++i) {
                 m.Grid(i / 10, i % 10).Detail = 1;
                 m.Grid(i / 10, i % 10).DetailCF = 20;
             }
         },
         {{S::Details, "Bridge", "Class:  Light", "Capacity:  20 tons", "20", "", "", "-4", "", thirtyHexes(), 8.5}}},
    };
    return all;
}

TEST(MapDataSheetRows, GroupsEveryGraphicWithGameData)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        PaletteTables palette = plainPalette();
        MapModel map = test::makeMap(palette);
        c.paint(map, palette);
        const std::vector<DataSheetRow> rows = mapDataSheetRows(map, palette);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const DataSheetRow& r = rows[i];
            const ExpectedRow& e = c.rows[i];
            EXPECT_EQ(r.section, e.section);
            EXPECT_EQ(r.description, e.description);
            EXPECT_EQ(r.classLine, e.classLine);
            EXPECT_EQ(r.capacityLine, e.capacityLine);
            EXPECT_EQ(r.cf, e.cf);
            EXPECT_EQ(r.height, e.height);
            EXPECT_EQ(r.mp, e.mp);
            EXPECT_EQ(r.th, e.th);
            EXPECT_EQ(r.rules, e.rules);
            EXPECT_EQ(r.hexes, e.hexes);
            EXPECT_EQ(r.hexPointSize, e.hexPointSize);
        }
    }
}

TEST(MapDataSheetRows, PicturesNameTheGraphicAsTheMapDrawsIt)
{
    PaletteTables palette = plainPalette();
    MapModel map = test::makeMap(palette);
    natural(map.Grid(0, 0), 2, 0, 3);
    HexCell& c = map.Grid(1, 0);
    c.UpperPath = Integer(pathSlot(3, 9));
    c.UpperCF = 50;
    c.Wall = 2;
    c.WallSides = 1;
    c.WallCF = 5;
    map.AddOns.push_back(addOn("Crater", 3, 4));
    map.AddOns.push_back(addOn("Tower", 3, 4, 50, 3));
    const std::vector<DataSheetRow> rows = mapDataSheetRows(map, palette);
    ASSERT_EQ(rows.size(), 5u);
    const std::pair<int, int> pictures[] = {{Layer::NaturalPaths, 39},
                                            {Layer::UpperPaths, 63},
                                            {DataSheetWallButton, 0},
                                            {DataSheetAddOn, 1},
                                            {DataSheetAddOn, 2}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].pictureKind, pictures[i].first) << i;
        EXPECT_EQ(rows[i].pictureNumber, pictures[i].second) << i;
    }
}

TEST(MapDataSheetRows, HexNumbersFollowTheMapsFirstHex)
{
    PaletteTables palette = plainPalette();
    MapModel map = test::makeMap(palette);
    setFirstHex(map.Properties, "1601");
    map.Grid(0, 0).Detail = 1;
    map.Grid(0, 0).DetailCF = 10;
    map.Grid(2, 5).Detail = 1;
    map.Grid(2, 5).DetailCF = 10;
    const std::vector<DataSheetRow> rows = mapDataSheetRows(map, palette);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hexList(), "1601, 1806");
}

TEST(MapDataSheetRows, HexListSizeShrinksWithTheCount)
{
    const std::pair<int, double> sizes[] = {{1, 10},     {28, 10},  {29, 8.5}, {40, 8.5},  {41, 7.8},
                                            {45, 7.8},   {46, 7},   {59, 7},   {60, 6.25}, {66, 6.25},
                                            {67, 5.5},   {96, 5.5}, {97, 5},   {104, 5},   {105, 4.75},
                                            {126, 4.75}, {127, 4},  {187, 4},  {188, 3},   {272, 3}};
    for (const auto& [n, points] : sizes)
        EXPECT_EQ(hexListPointSize(n), points) << n;
}

TEST(WordWrap, TakesTheLongestPartThatFitsAtASpace)
{
    // One unit a character: the width of a part is its length.
    const TextWidth measure = [](std::string_view s) { return double(s.size()); };
    struct WrapCase {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const WrapCase wraps[] = {
        {"Cannot be hit from above", 12, {"Cannot be", "hit from", "above"}},
        {"fits whole", 10, {"fits whole"}},
        {"Superlongword and more", 8, {"Superlongword", "and more"}},
        {"nospacesatalltoolong", 5, {"nospacesatalltoolong"}},
        {"ends with blank ", 15, {"ends with blank "}},
        {"two  spaces here", 5, {"two ", "spaces", "here"}},
        {"", 5, {}},
    };
    for (const WrapCase& w : wraps) {
        std::string text = w.text;
        std::vector<std::string> lines;
        while (!text.empty() && lines.size() < 10)
            lines.push_back(takeWrappedLine(text, w.width, measure));
        EXPECT_EQ(lines, w.lines) << w.text;
    }
}

}  // namespace
}  // namespace tavelin
