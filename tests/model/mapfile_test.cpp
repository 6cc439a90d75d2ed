/*
 * Tests the map file reader and writer. writeMap and encodeMap produce the current layout, readMap
 * and readMapBytes read it and every older layout, and readMapHeader and readMapPaletteName read
 * only the opening fields. The MapFileTest fixture points a MapReadContext at a TempFolder,
 * records every message shown to the user, and gives the palette standard counts. busyMap and
 * addOn fill fields with values unlike the defaults, so a field dropped or misplaced in a round
 * trip shows. test::encodeOldMap writes older files under a chosen version tag and palette name.
 */
#include "model/mapfile.h"
#include "model/maprecords.h"
#include "model/programinfo.h"
#include "support/oldmapwriter.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavelin {
namespace {

using test::makeMap;
using test::makePalette;

using test::RecordingMessages;

// A map that uses every field, the border columns -2 and 16 and the rows -1 and 17.
MapModel busyMap(const PaletteTables& palette)
{
    MapModel map = makeMap(palette);
    int v = 1;
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{-2, -1}, {16, 17}, {-2, 17}, {16, -1}, {7, 8}, {1, 16}}) {
        HexCell& cell = map.Grid(col, row);
        for (const HexCellField& field : HexCellFields)
            cell.*field.member = Integer(v++ % 11 + 1);
        cell.HexNote = "note " + std::to_string(col);
        cell.Reserved2 = 7;
    }
    MapProperties& p = map.Properties;
    p.LevelOrder = 1;
    p.ShowBldgText = 2;
    p.ShowElevText = 3;
    p.ShowWaterText = 1;
    p.MapColor = 0x123456;
    // A non-ASCII title and a 600-character description carry the text encoding both ways.
    p.MapTitle = "Château Ridge";
    p.MapCredits = "Drawn by the test";
    p.MapDescription = std::string(600, 'd');
    p.HexLineType = 3;
    p.HexLineWidth = 2;
    p.HexLineColor = 255;
    p.TextStyles = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}};
    setFirstHex(p, "1601");
    map.LevelValue.set(3, -4);
    map.WaterDepth.set(2, 6);
    return map;
}

AddOnRecord addOn(const std::string& title, const std::string& file, int col, int row)
{
    AddOnRecord r;
    r.Title = title;
    r.FileName = file;
    r.ImageWidth = 300;
    r.ImageHeight = 200;
    // Negative and fractional scales and offsets show whether the floats survive exactly.
    r.ScaleX = -1.5f;
    r.ScaleY = 0.75f;
    r.OffsetHoriz = 0.25f;
    r.OffsetVert = -0.5f;
    r.AnchorColumn = Integer(col);
    r.AnchorRow = Integer(row);
    r.CF = 40;
    r.Height = 2;
    r.MoveModClass = 3;
    r.ToHitModClass = 6;
    r.GameRules = "Impassable to vehicles";
    return r;
}

void expectSameStoredCells(const MapModel& a, const MapModel& b, int firstColumn = -2)
{
    for (int col = firstColumn; col <= 16; ++col)
        for (int row = -1; row <= 17; ++row)
            ASSERT_EQ(a.Grid(col, row), b.Grid(col, row)) << "cell " << col << "," << row;
}

struct MapFileTest : ::testing::Test {
    test::TempFolder folder;
    RecordingMessages messages;
    PaletteTables palette = makePalette("Basic");
    MapReadContext context;

    void SetUp() override
    {
        context.appFolder = folder.path();
        context.palettesFolder = folder / "Palettes";
        context.messages = &messages;
        // Standard counts of 12, 3, 20 and 5 and a standard base of 1 fix where Basic and
        // Intermediate end, which the palette-name and beyond-flag tests rely on.
        test::setStandardCounts(palette, 12, 3, 20, 5);
        palette.StandardBase = 1;
    }

    // Bytes are read under the name test.vrx, the name the damage messages quote.
    MapReadResult read(const Bytes& bytes, MapModel& into) { return readMapBytes(bytes, "test.vrx", into, palette, context); }
};

TEST_F(MapFileTest, WriteThenReadGivesTheSameMap)
{
    // Only tower.gif exists on disk; the second add-on names TOWER.GIF and must still be found.
    folder.write("Add-Ons/tower.gif");
    MapModel map = busyMap(palette);
    map.AddOns.push_back({addOn("Tower", "tower.gif", 3, 4), true});
    map.AddOns.push_back({addOn("Tower again", "TOWER.GIF", -1, 17), true});  // names ignore case
    map.AddOns.back().record.QuarterTurns = 3;
    const Bytes thumbnail(1234, 0xAB);
    const auto file = folder / "busy.vrx";
    ASSERT_EQ(writeMap(file, map, palette, thumbnail), "");

    MapModel back = makeMap(palette);
    std::vector<int> imagesFound;
    // The callback receives each found add-on's number, counted from 1, so both add-ons give {1,
    // 2}.
    context.addOnImageFound = [&](int n, const std::filesystem::path&) { imagesFound.push_back(n); };
    const MapReadResult result = readMap(file, back, palette, context);

    ASSERT_EQ(result.status, MapReadStatus::Ok);
    // A freshly written file carries the current version tag.
    EXPECT_EQ(result.version, VersionTag());
    EXPECT_EQ(result.thumbnail, thumbnail);
    expectSameStoredCells(map, back);
    EXPECT_EQ(back.Properties, map.Properties);
    EXPECT_EQ(back.AddOns, map.AddOns);
    EXPECT_EQ(imagesFound, (std::vector<int>{1, 2}));
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(back.LevelValue[n], map.LevelValue[n]);
        EXPECT_EQ(back.WaterDepth[n], map.WaterDepth[n]);
    }
    EXPECT_TRUE(messages.messages.empty());
    // LoadingMap is cleared again once reading ends.
    EXPECT_FALSE(back.LoadingMap);

    // The use counts are rebuilt from the stored cells.
    MapModel counted = map;
    rebuildUseCount(counted, palette);
    EXPECT_EQ(back.UseCount, counted.UseCount);

    // Writing what was read gives the same bytes.
    EXPECT_EQ(encodeMap(back, palette, thumbnail), encodeMap(map, palette, thumbnail));
}

TEST_F(MapFileTest, CurrentLayoutStores361CellsFromColumnMinusTwo)
{
    MapModel map = makeMap(palette);
    const Bytes bytes = encodeMap(map, palette, {});
    // header 2+10, fields 2-6 10, colour 4, 6 empty texts... then 5 styles x 8 and 361 x 108 cells.
    const std::size_t fixed = (2 + 10) + 10 + 4 + 2 + (2 + 5) + 2 * 3 + 4 + 2 + 2 + 4 + 5 * 8;
    const std::size_t tables = 2 + 12 * 2 + 2 + 12 * 2 + 2 + (2 + 4);
    // fixed sums to 93 and tables to 60. The 361 cells are 19 columns (-2 to 16) by 19 rows (-1 to
    // 17), so an empty map takes 93 + 38988 + 60 = 39141 bytes.
    EXPECT_EQ(bytes.size(), fixed + 361 * 108 + tables);
}

TEST_F(MapFileTest, DecimalCommaInTheVersionReadsAsAPoint)
{
    MapModel map = busyMap(palette);
    test::OldMapContent c{"VamorV1,01"};
    c.levelCount = c.depthCount = 12;
    MapModel back = makeMap(palette);
    const MapReadResult result = read(test::encodeOldMap(c, map), back);
    // Only the version text is rewritten; the cells and first hex still read as stored.
    EXPECT_EQ(result.version, "V1.01");
    expectSameStoredCells(map, back);
    EXPECT_EQ(back.Properties.FirstHex, "1601");
}

// One file of each older layout, written field by field as those versions did.
struct OldLayoutCase {
    const char* version;
    int firstColumn;  // first stored column
    // True where the water and wall side masks are rebuilt from the neighbours after reading.
    bool sidesRecomputed;
    // True where CF and height values come from the palette instead of the file.
    bool cfFromPalette;
    bool hasTitles, hasColor, hasLevelTable, hasAddOns, hasFirstHex, fiveStyles, hasDisplayFields;
};

void PrintTo(const OldLayoutCase& c, std::ostream* os) { *os << c.version; }

class OldLayoutTest : public MapFileTest, public ::testing::WithParamInterface<OldLayoutCase> {};

TEST_P(OldLayoutTest, ReadsWithTheFixUpsOfItsVersion)
{
    const OldLayoutCase c = GetParam();
    folder.write("Add-Ons/bridge.gif");

    MapModel written = makeMap(palette);
    HexCell& lake = written.Grid(5, 5);
    lake.Terrain = 2;
    lake.TerrainFlip = 1;
    lake.Water = 3;
    lake.WaterSides = 63;  // wrong on purpose: old files did not keep the masks right
    lake.Feature = 4;
    lake.FeatureCF = 99;   // kept only by the current layout
    lake.NaturalPath = 30;
    lake.NaturalSides = 9;
    lake.NaturalType = 2;
    lake.LowerPath = 26;
    lake.UpperPath = 27;
    lake.Detail = 5;
    lake.Wall = 6;
    lake.WallSides = 63;
    lake.LevelAux = 8;
    lake.HexNote = "old";
    written.Grid(5, 6).Water = 3;  // the lake's southern neighbour
    written.Grid(-1, 0).Terrain = 7;
    written.Grid(16, 17).Terrain = 8;
    written.Properties.MapTitle = "Old map";
    written.Properties.MapColor = 777;
    written.Properties.LevelOrder = 2;
    written.Properties.ShowElevText = 1;
    written.Properties.TextStyles = {{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {6, 4, 4}, {9, 5, 5}}};
    setFirstHex(written.Properties, "0505");
    written.LevelValue.set(1, 42);
    written.AddOns.push_back({addOn("Bridge", "bridge.gif", 5, 5), true});

    // The palette name Whatever lets the last check tell whether the file's name was used or Basic
    // was forced.
    test::OldMapContent content{std::string("Vamor") + c.version, "Whatever"};
    content.levelCount = content.depthCount = 12;

    MapModel back = makeMap(palette);
    // Values preset in back show which fields a version leaves alone instead of overwriting.
    back.Properties.MapTitle = "kept title";
    back.Properties.MapColor = 555;
    back.Properties.ShowElevText = 3;
    back.Grid(-2, 4).Terrain = 9;  // column -2 is not in files up to V0.98
    const MapReadResult result = read(test::encodeOldMap(content, written), back);
    ASSERT_EQ(result.status, MapReadStatus::Ok);
    EXPECT_EQ(result.version, c.version);

    const HexCell& cell = back.Grid(5, 5);
    EXPECT_EQ(cell.Terrain, 2);
    EXPECT_EQ(cell.TerrainFlip, 1);
    EXPECT_EQ(cell.Water, 3);
    EXPECT_EQ(cell.Feature, 4);
    EXPECT_EQ(cell.NaturalPath, 30);
    EXPECT_EQ(cell.NaturalSides, 9);
    EXPECT_EQ(cell.LowerPath, 26);
    EXPECT_EQ(cell.UpperPath, 27);
    EXPECT_EQ(cell.Detail, 5);
    EXPECT_EQ(cell.Wall, 6);
    EXPECT_EQ(cell.HexNote, "old");
    EXPECT_EQ(back.Grid(-1, 0).Terrain, 7);
    EXPECT_EQ(back.Grid(16, 17).Terrain, 8);
    EXPECT_EQ(back.Grid(-2, 4).Terrain, 0);  // not in the file: keeps its cleared state

    if (c.sidesRecomputed) {
        EXPECT_EQ(cell.WaterSides, 63 - 8);  // the south neighbour has water
        EXPECT_EQ(cell.WallSides, 63);
        EXPECT_EQ(back.Grid(5, 6).WaterSides, 63 - 1);
    } else {
        EXPECT_EQ(cell.WaterSides, 63);
        EXPECT_EQ(cell.WallSides, 63);
    }
    if (c.cfFromPalette) {
        // Where CF comes from the palette, the feature, detail and wall values follow the
        // palette's graphics for their layer and value, and the file's FeatureCF of 99 is ignored.
        EXPECT_EQ(cell.FeatureCF, palette.graphic(3, 4).CF);
        EXPECT_EQ(cell.FeatureHeight, palette.graphic(3, 4).Height);
        EXPECT_EQ(cell.DetailCF, palette.graphic(6, 5).CF);
        EXPECT_EQ(cell.WallHeight, palette.graphic(7, 6).Height);
        EXPECT_EQ(cell.NaturalCF, 0);
    } else {
        EXPECT_EQ(cell.FeatureCF, 99);
    }
    // LevelAux is read only from V0.51 on; every tag has the form V0.xx, so comparing the text
    // orders the versions.
    EXPECT_EQ(cell.LevelAux, std::string(c.version) >= "V0.51" ? 8 : 0);

    EXPECT_EQ(back.Properties.MapTitle, c.hasTitles ? "Old map" : "kept title");
    EXPECT_EQ(back.Properties.MapColor, c.hasColor ? 777 : 555);
    // Without a level table, level 1 takes the palette's height for graphic 1 of layer 8.
    EXPECT_EQ(back.LevelValue[1], c.hasLevelTable ? 42 : palette.graphic(8, 1).Height);
    EXPECT_EQ(back.addOnCount(), c.hasAddOns ? 1 : 0);
    EXPECT_EQ(back.Properties.FirstHex, c.hasFirstHex ? "0505" : "0101");
    if (c.hasDisplayFields) {
        EXPECT_EQ(back.Properties.LevelOrder, 2);
        EXPECT_EQ(back.Properties.ShowElevText, 1);
        EXPECT_EQ(back.Properties.TextStyles[0], (TextStyle{1, 1, 1}));
    } else {
        EXPECT_EQ(back.Properties.LevelOrder, 0);
        EXPECT_EQ(back.Properties.ShowElevText, 3);  // kept
        // Without display fields, the first two styles take these fixed values.
        EXPECT_EQ(back.Properties.TextStyles[0], (TextStyle{4, 3, 0}));
        EXPECT_EQ(back.Properties.TextStyles[1], (TextStyle{6, 3, 0xFFFFFF}));
    }
    // With only four stored styles, the fifth copies the fourth.
    EXPECT_EQ(back.Properties.TextStyles[4], c.fiveStyles ? (TextStyle{9, 5, 5}) : back.Properties.TextStyles[3]);
    if (c.hasAddOns && std::string(c.version) < "V0.91") {
        EXPECT_EQ(back.AddOns[0].record.CF, 0);  // short records carry no game data
        EXPECT_EQ(back.AddOns[0].record.GameRules, "");
        EXPECT_EQ(back.AddOns[0].record.ScaleX, -1.5f);
    }
    // Files before V0.85 need Basic whatever they say.
    EXPECT_EQ(result.paletteName, std::string(c.version) < "V0.85" ? "Basic" : "Whatever");
}

// Each row lists a version and what its layout holds, in the column order of OldLayoutCase.
INSTANTIATE_TEST_SUITE_P(
    Versions, OldLayoutTest,
    ::testing::Values(
        //             version  first  sides  cfPal  titles color  levels addons first5  styles5 display
        OldLayoutCase{"V0.50", -1, true, true, false, false, false, false, false, false, false},
        OldLayoutCase{"V0.51", -1, true, true, false, false, false, false, false, false, false},
        OldLayoutCase{"V0.53", -1, false, true, false, false, false, false, false, false, false},
        OldLayoutCase{"V0.61", -1, false, true, true, true, true, true, true, false, false},
        OldLayoutCase{"V0.65", -1, false, true, true, true, true, true, true, false, false},
        OldLayoutCase{"V0.90", -1, false, true, true, true, true, true, true, false, true},
        OldLayoutCase{"V0.93", -1, false, true, true, true, true, true, true, false, true},
        OldLayoutCase{"V0.98", -1, false, false, true, true, true, true, true, true, true}));

TEST_F(MapFileTest, V098StoresColumnsFromMinusOne)
{
    MapModel map = makeMap(palette);
    test::OldMapContent old{"VamorV0.98"};
    test::OldMapContent current{"VamorV1.01"};
    // V0.98 stores columns from -1, so its file is one column of 19 cells of 108 bytes shorter.
    EXPECT_EQ(test::encodeOldMap(current, map).size() - test::encodeOldMap(old, map).size(), 19u * 108u);
}

TEST_F(MapFileTest, PaletteNameWrittenIsTheSmallestStandardPaletteThatHoldsTheMap)
{
    struct Case {
        int standardBase;
        bool beyondBasic, beyondIntermediate;
        const char* expected;
    };
    // Base 0 always gives Custom. Base 1 gives Basic only while nothing goes beyond Basic. Base 2
    // gives Basic, then Intermediate once beyond Basic, and Custom once beyond Intermediate too.
    // Reading the encoded map returns that same name.
    for (const Case& c : {Case{1, false, false, "Basic"}, Case{2, false, false, "Basic"},
                          Case{2, true, false, "Intermediate"}, Case{2, true, true, "Custom"},
                          Case{1, true, false, "Custom"}, Case{0, false, false, "Custom"}}) {
        palette.CurrentPalette = "Custom";
        palette.StandardBase = c.standardBase;
        MapModel map = makeMap(palette);
        map.BeyondBasic = c.beyondBasic;
        map.BeyondIntermediate = c.beyondIntermediate;
        EXPECT_EQ(paletteNameToWrite(map, palette), c.expected)
            << c.standardBase << c.beyondBasic << c.beyondIntermediate;
        MapModel back = makeMap(palette);
        EXPECT_EQ(read(encodeMap(map, palette, {}), back).paletteName, c.expected);
    }
}

TEST_F(MapFileTest, ReadingSetsTheBeyondFlagsFromTheCells)
{
    // Basic holds 12 graphics and 3 path types, Intermediate 20 and 5.
    struct Case {
        int layer, value;
        bool beyondBasic, beyondIntermediate;
    };
    for (const Case& c : {Case{3, 12, false, false}, Case{3, 13, true, false}, Case{3, 21, true, true},
                          Case{5, 3 * 24, false, false},  // upper paths count Paths slots
                          Case{5, 3 * 24 + 1, true, false}, Case{2, 5 * 24 + 1, true, true}}) {
        MapModel map = makeMap(palette);
        layerValue(map.Grid(0, 0), c.layer) = Integer(c.value);
        MapModel back = makeMap(palette);
        read(encodeMap(map, palette, {}), back);
        EXPECT_EQ(back.BeyondBasic, c.beyondBasic) << c.layer << " " << c.value;
        EXPECT_EQ(back.BeyondIntermediate, c.beyondIntermediate) << c.layer << " " << c.value;
    }
}

TEST_F(MapFileTest, AMapNamingAnInstalledPaletteSwitchesToItAndReadsAgain)
{
    // Only Desert is installed; the map is encoded naming Desert, then read while Basic is loaded.
    folder.write("Palettes/Desert/palette.pal");
    palette.CurrentPalette = "Basic";
    palette.StandardBase = 1;
    MapModel map = busyMap(palette);
    map.BeyondBasic = map.BeyondIntermediate = true;
    palette.CurrentPalette = "Desert";
    const Bytes bytes = encodeMap(map, palette, {});
    palette.CurrentPalette = "Basic";

    std::vector<std::string> switches;
    // The callback swaps in a palette with other counts and returns true, after which the read
    // runs again; it must be called exactly once.
    context.switchPalette = [&](const std::string& name) {
        switches.push_back(name);
        palette = makePalette(name, 15, 4);
        return true;
    };
    MapModel back = makeMap(palette);
    const MapReadResult result = read(bytes, back);
    EXPECT_EQ(switches, std::vector<std::string>{"Desert"});
    EXPECT_TRUE(result.paletteSwitched);
    EXPECT_EQ(palette.CurrentPalette, "Desert");
    expectSameStoredCells(map, back);
    EXPECT_EQ(back.UseCount.lastValue(), palette.UseSpan + 20);
}

TEST_F(MapFileTest, APaletteThatIsNotInstalledOrNotAPlainNameKeepsTheLoadedOne)
{
    folder.write("secret/Palette.pal");
    // Desert is not installed, ../secret names an existing folder outside the palettes folder, and
    // /etc is an absolute path. None of them may reach switchPalette, and the cells still read
    // with the loaded palette.
    for (const char* name : {"Desert", "../secret", "/etc"}) {
        MapModel map = busyMap(palette);
        palette.CurrentPalette = name;
        palette.StandardBase = 0;
        const Bytes bytes = encodeMap(map, palette, {});
        palette.CurrentPalette = "Basic";
        palette.StandardBase = 1;
        bool switched = false;
        context.switchPalette = [&](const std::string&) { return switched = true; };
        MapModel back = makeMap(palette);
        EXPECT_EQ(read(bytes, back).status, MapReadStatus::Ok);
        EXPECT_FALSE(switched) << name;
        expectSameStoredCells(map, back);
    }
}

TEST_F(MapFileTest, MissingAddOnImagesAreDroppedWithOneMessage)
{
    folder.write("Add-Ons/second.gif");
    MapModel map = makeMap(palette);
    map.AddOns.push_back({addOn("First", "first.gif", 1, 1), true});
    map.AddOns.push_back({addOn("Second", "second.gif", 2, 2), true});
    // The file exists, but the name leads out of the Add-Ons folder, so it counts as missing like
    // first.gif.
    map.AddOns.push_back({addOn("Escape", "../Add-Ons/second.gif", 3, 3), true});
    MapModel back = makeMap(palette);
    const MapReadResult result = read(encodeMap(map, palette, {}), back);
    ASSERT_EQ(back.addOnCount(), 1);
    EXPECT_EQ(back.AddOns[0].record.Title, "Second");
    EXPECT_TRUE(back.AddOns[0].AddOnEnabled);
    // Both dropped add-ons are counted in the result and named by one message.
    EXPECT_EQ(result.droppedAddOns, 2);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Graphics Not Available");
    EXPECT_EQ(messages.messages[0].text, "2 Add-on graphics were not available, and have been removed.");
    EXPECT_EQ(back.Properties.FirstHex, "0101");  // the rest of the file still reads
}

// An add-on's quarter turns live in the record's first reserved field, 126 bytes into the record:
// 0 there (every map written before add-ons could turn) reads as unturned, 1..3 read and write back
// as they are, and anything else is drawn unturned with one message.
TEST_F(MapFileTest, AnAddOnsQuarterTurnsAreKeptInItsFirstReservedField)
{
    folder.write("Add-Ons/a.gif");
    MapModel map = makeMap(palette);
    map.AddOns.push_back({addOn("Turned", "a.gif", 2, 3), true});
    const Bytes unturned = encodeMap(map, palette, {});
    const std::string title = "Turned";
    // The title's position is taken as the start of the record.
    const auto record = std::search(unturned.begin(), unturned.end(), title.begin(), title.end());
    ASSERT_NE(record, unturned.end());
    const std::size_t field = std::size_t(record - unturned.begin()) + 126;
    // The two bytes of the field are 0 in a map whose add-on is unturned.
    EXPECT_EQ(unturned[field], 0);
    EXPECT_EQ(unturned[field + 1], 0);

    struct Case {
        int stored, turns;
        bool reported;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 3, false},
                         Case{4, 0, true}, Case{-1, 0, true}, Case{32767, 0, true}}) {
        SCOPED_TRACE(c.stored);
        messages.messages.clear();
        Bytes bytes = unturned;
        // Written low byte first: 32767 becomes FF then 7F, and -1 becomes FF FF.
        bytes[field] = std::uint8_t(c.stored & 0xFF);
        bytes[field + 1] = std::uint8_t((c.stored >> 8) & 0xFF);
        MapModel back = makeMap(palette);
        const MapReadResult result = read(bytes, back);
        ASSERT_EQ(back.addOnCount(), 1);
        const AddOnRecord& r = back.AddOns[0].record;
        EXPECT_EQ(r.QuarterTurns, c.turns);
        EXPECT_EQ(r.ScaleX, -1.5f);  // the fields around it are untouched
        EXPECT_EQ(r.Reserved2, 0);
        EXPECT_EQ(r.CF, 40);
        // Only values outside 0..3 are counted as unturned.
        EXPECT_EQ(result.unturnedAddOns, c.reported ? 1 : 0);
        // A turn written back lands where it was read from; one that was dropped writes 0.
        EXPECT_EQ(encodeMap(back, palette, {}), c.reported ? unturned : bytes);
        if (c.reported) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, "Add-Ons Shown Unturned");
            EXPECT_EQ(messages.messages[0].text, "1 Add-on graphics had an unknown rotation, and are shown unrotated.");
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
    }
}

// A map saved by an earlier build (two add-ons, one scaled), before add-ons could turn: its
// add-ons read unturned and the map writes back byte for byte.
TEST_F(MapFileTest, AMapSavedBeforeAddOnsCouldTurnWritesBackTheSameBytes)
{
    const auto file = std::filesystem::path(KORVANE_FIXTURES) / "two-addons-unturned.vrx";
    std::ifstream in(file, std::ios::binary);
    const Bytes saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(saved.empty());
    folder.write("Add-Ons/Arrow.png");
    folder.write("Add-Ons/Crater.gif");
    // The file's level and depth tables are those of the standard Basic palette it was drawn with.
    palette.GroupCount[Layer::Levels] = 20;
    palette.GroupCount[Layer::Water] = 10;
    MapModel back = makeMap(palette);
    const MapReadResult result = readMap(file, back, palette, context);
    ASSERT_EQ(result.status, MapReadStatus::Ok);
    ASSERT_EQ(back.addOnCount(), 2);
    EXPECT_EQ(back.AddOns[0].record.ScaleX, 1.5f);
    EXPECT_EQ(back.AddOns[0].record.QuarterTurns, 0);
    EXPECT_EQ(back.AddOns[1].record.QuarterTurns, 0);
    EXPECT_EQ(result.unturnedAddOns, 0);
    const Bytes written = encodeMap(back, palette, result.thumbnail);
    ASSERT_EQ(written.size(), saved.size());
    const auto [mine, theirs] = std::mismatch(written.begin(), written.end(), saved.begin());
    // mismatch finds the first differing byte, which the failure message reports.
    EXPECT_EQ(mine, written.end()) << "first difference at byte " << (mine - written.begin());
}

TEST_F(MapFileTest, MissingAndWrongFilesLeaveTheMapAlone)
{
    MapModel map = busyMap(palette);
    const MapModel before = map;
    EXPECT_EQ(readMap(folder / "gone.vrx", map, palette, context).status, MapReadStatus::NoSuchFile);
    // Its version tag differs from the form the other tests write, so the reader rejects the file
    // before any cell.
    const auto notAMap = folder.write("notes.vrx", std::string("\x0a\x00VamorX1.01", 12) + std::string(5000, 'z'));
    EXPECT_EQ(readMap(notAMap, map, palette, context).status, MapReadStatus::WrongFileType);
    // An empty file is also the wrong type; it gives the third message.
    EXPECT_EQ(readMap(folder.write("empty.vrx", ""), map, palette, context).status, MapReadStatus::WrongFileType);
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[0].title, "No Such File");
    EXPECT_EQ(messages.messages[0].text, "The file gone.vrx does not exist.\n\nPlease check and try again.");
    EXPECT_EQ(messages.messages[1].title, "Wrong File Type");
    EXPECT_EQ(messages.messages[1].text,
              "The file notes.vrx is not a Korvane Tavelin data file.\n\nPlease check and try again.");
    // The cells and properties of the loaded map are untouched by all three failed reads.
    expectSameStoredCells(before, map);
    EXPECT_EQ(map.Properties, before.Properties);
    EXPECT_FALSE(map.LoadingMap);
}

TEST_F(MapFileTest, TruncatedFilesReadWhatTheyHoldAndAreReportedDamaged)
{
    MapModel map = busyMap(palette);
    folder.write("Add-Ons/a.gif");
    map.AddOns.push_back({addOn("A", "a.gif", 1, 1), true});
    const Bytes full = encodeMap(map, palette, Bytes(100, 1));
    // Lengths from inside the header to one byte short of the end all read as Ok, marked damaged,
    // with exactly one message giving the length read.
    for (std::size_t length : {std::size_t(12), std::size_t(40), std::size_t(200), full.size() / 2, full.size() - 250,
                               full.size() - 3, full.size() - 1}) {
        SCOPED_TRACE(length);
        messages.messages.clear();
        const Bytes part(full.begin(), full.begin() + std::ptrdiff_t(length));
        MapModel back = makeMap(palette);
        const MapReadResult result = read(part, back);
        EXPECT_EQ(result.status, MapReadStatus::Ok);
        EXPECT_TRUE(result.damaged);
        EXPECT_FALSE(back.LoadingMap);
        EXPECT_LE(back.addOnCount(), 1);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Damaged Map File");
        EXPECT_EQ(messages.messages[0].text,
                  "The map file test.vrx is damaged: it ends after " + std::to_string(length) + " bytes.");
    }
    MapModel whole = makeMap(palette);
    messages.messages.clear();
    // The whole file reads undamaged and shows no message.
    EXPECT_FALSE(read(full, whole).damaged);
    EXPECT_TRUE(messages.messages.empty());
    // Half a file: the first half of the cells are there.
    const Bytes half(full.begin(), full.begin() + std::ptrdiff_t(full.size() / 2));
    MapModel back = makeMap(palette);
    read(half, back);
    // (-2, -1), the first stored cell, reads back, while (16, 17), the last, keeps its cleared
    // value.
    EXPECT_EQ(back.Grid(-2, -1), map.Grid(-2, -1));
    EXPECT_EQ(back.Grid(16, 17).Terrain, 0);
}

TEST_F(MapFileTest, ThumbnailLengthsOutsideTheLimitAreSkipped)
{
    MapModel map = busyMap(palette);
    // 1000001 bytes lies past the reader's limit, so the thumbnail is skipped; the reader still
    // moves past those bytes and the cells line up.
    const Bytes large(1000001, 0x55);
    MapModel back = makeMap(palette);
    const MapReadResult result = read(encodeMap(map, palette, large), back);
    EXPECT_EQ(result.thumbnail.size(), 0u);
    expectSameStoredCells(map, back);  // the rest of the file is still in step

    // A negative length reads as no thumbnail and the fields after it follow at once.
    Bytes bytes = encodeMap(map, palette, {});
    // The probe walks the leading text, 14 fixed bytes and five texts to land on the 4-byte
    // thumbnail length.
    ByteReader probe(bytes);
    probe.readShortText();
    probe.skip(10 + 4);
    for (int i = 0; i < 5; ++i)
        probe.readShortText();
    const std::size_t at = probe.position();
    bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xFF;  // -1
    MapModel negative = makeMap(palette);
    EXPECT_EQ(read(bytes, negative).thumbnail.size(), 0u);
    expectSameStoredCells(map, negative);
}

TEST_F(MapFileTest, HeaderReaderGivesTheOpenDialogItsFields)
{
    MapModel map = busyMap(palette);
    // Advanced with base 2 and both flags set is written under its own name, which the header
    // reader returns.
    palette.CurrentPalette = "Advanced";
    palette.StandardBase = 2;
    map.BeyondBasic = map.BeyondIntermediate = true;
    const auto file = folder / "header.vrx";
    ASSERT_EQ(writeMap(file, map, palette, Bytes(77, 3)), "");
    const MapHeader h = readMapHeader(file);
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.paletteName, "Advanced");
    EXPECT_EQ(h.title, "Château Ridge");
    EXPECT_EQ(h.credits, "Drawn by the test");
    EXPECT_EQ(h.thumbnail.size(), 77u);
    EXPECT_EQ(readMapPaletteName(file), "Advanced");
    EXPECT_EQ(readMapPaletteName(folder / "none.vrx"), "");
    // Both a missing file and one that is not a map give an empty palette name.
    EXPECT_EQ(readMapPaletteName(folder.write("bad.vrx", "garbage")), "");
}

TEST_F(MapFileTest, AFailedWriteIsReportedAndLeavesNothingBehind)
{
    MapModel map = busyMap(palette);
    // A folder in the way of the file: the rename over it fails whoever runs the test.
    folder.write("inway.vrx/keep.txt", "kept");
    const std::string error = writeMap(folder / "inway.vrx", map, palette, {});
    EXPECT_NE(error, "");
    // The folder in the way keeps its contents after the failed write.
    EXPECT_TRUE(std::filesystem::exists(folder / "inway.vrx/keep.txt"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The only entry left is the inway.vrx folder itself.
    EXPECT_EQ(entries, 1) << "no temporary file is left";
    // A missing parent folder is reported as well.
    EXPECT_NE(writeMap(folder / "no-such-folder/x.vrx", map, palette, {}), "");
}

TEST_F(MapFileTest, WritingReplacesAnExistingMap)
{
    const auto file = folder.write("again.vrx", "old content");
    MapModel map = busyMap(palette);
    // The old content is not a map; writeMap replaces it whole, and the result reads back.
    ASSERT_EQ(writeMap(file, map, palette, {}), "");
    MapModel back = makeMap(palette);
    EXPECT_EQ(readMap(file, back, palette, context).status, MapReadStatus::Ok);
    expectSameStoredCells(map, back);
}

} // namespace
} // namespace tavelin
