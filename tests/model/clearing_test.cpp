/*
 * Tests clearMap across its kinds, plus stampJpgDensity. The ClearingTest fixture fills every
 * stored cell, columns -2 to 16 by rows -1 to 17, with a terrain value unique to its position and
 * feature 2. It then rebuilds the use counts and sets a title, colour, add-on, dirty flags, a
 * level value and a water depth. Each test can then see what a clear removed, kept or moved. Tests
 * that clear more than once call SetUp again to restore that state.
 */
#include "model/clearing.h"
#include "model/jpgdensity.h"
#include "model/settings.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavelin {
namespace {

// Every stored cell gets its own terrain value (col, row) -> a distinct number, so moves show.
int mark(int col, int row) { return (col + 3) * 100 + (row + 2); }

struct ClearingTest : ::testing::Test {
    test::TempFolder folder;
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    NewMapSettings defaults;

    void SetUp() override
    {
        for (int col = -2; col <= 16; ++col)
            for (int row = -1; row <= 17; ++row) {
                // mark(-2, -1) is 101 and mark(16, 17) is 1919, so no filled cell holds 0, the
                // value a cleared cell reads.
                map.Grid(col, row).Terrain = Integer(mark(col, row));
                map.Grid(col, row).Feature = 2;
            }
        // Counts are rebuilt after the fill so every test starts from counts that agree with the
        // grid.
        rebuildUseCount(map, palette);
        map.Properties.MapTitle = "Title";
        map.Properties.MapColor = 42;
        map.Properties.HexLineType = 4;
        setFirstHex(map.Properties, "1601");
        map.AddOns.push_back({});
        map.MapDirty = map.UndoPending = map.BeyondBasic = map.BeyondIntermediate = true;
        map.LevelValue.set(2, 99);
        map.WaterDepth.set(2, 77);
    }
};

TEST_F(ClearingTest, EveryKindEmptiesAddOnsAndFlagsButKeepsFirstHexAndWaterDepth)
{
    for (int kind = 0; kind <= 4; ++kind) {
        // gtest ran SetUp once before the body; each later kind needs the filled map again.
        SetUp();
        clearMap(kind, map, palette, defaults, folder.path());
        EXPECT_EQ(map.addOnCount(), 0) << kind;
        EXPECT_FALSE(map.MapDirty || map.UndoPending || map.BeyondBasic || map.BeyondIntermediate) << kind;
        EXPECT_EQ(map.Properties.FirstHex, "1601") << kind;
        EXPECT_EQ(map.WaterDepth[2], 77) << kind;
        // The level value set to 99 is reset to the palette's height for level 2, while the water
        // depth of 77 survives.
        EXPECT_EQ(map.LevelValue[2], palette.graphic(Layer::Levels, 2).Height) << kind;
        EXPECT_EQ(map.Grid(7, 7).Terrain, 0) << kind;
    }
}

TEST_F(ClearingTest, NewMapTakesThePropertiesFromTheSettingsAndSameSettingsKeepsThem)
{
    defaults.MapColor = 1234;
    defaults.HexLineType = 2;
    defaults.LevelOrder = 1;
    defaults.MapBackground = "grass.jpg";  // not there: dropped
    clearMap(ClearKind::NewMap, map, palette, defaults, folder.path());
    EXPECT_EQ(map.Properties.MapColor, 1234);
    EXPECT_EQ(map.Properties.HexLineType, 2);
    EXPECT_EQ(map.Properties.LevelOrder, 1);
    EXPECT_EQ(map.Properties.MapTitle, "");
    EXPECT_EQ(map.Properties.MapBackground, "");
    EXPECT_FALSE(map.Properties.UseBackground);
    EXPECT_EQ(map.Grid(-2, -1).Terrain, 0);
    EXPECT_EQ(map.UseCount.count(2, Layer::Features), 0);

    // The file is spelled Grass.JPG while the setting says grass.jpg; StartUp accepts it and keeps
    // the setting's spelling, so the lookup ignores case.
    folder.write("Backgrounds/Grass.JPG");
    clearMap(ClearKind::StartUp, map, palette, defaults, folder.path());
    EXPECT_EQ(map.Properties.MapBackground, "grass.jpg");
    EXPECT_TRUE(map.Properties.UseBackground);

    // SetUp restores title, colour and line type, which SameSettings then keeps while still
    // clearing cells up to (16, 17).
    SetUp();
    clearMap(ClearKind::SameSettings, map, palette, defaults, folder.path());
    EXPECT_EQ(map.Properties.MapTitle, "Title");
    EXPECT_EQ(map.Properties.MapColor, 42);
    EXPECT_EQ(map.Properties.HexLineType, 4);
    EXPECT_EQ(map.Grid(16, 17).Terrain, 0);
}

TEST_F(ClearingTest, KeepBordersClearsOnlyTheSheetAndItsCounts)
{
    clearMap(ClearKind::KeepBorders, map, palette, defaults, folder.path());
    int kept = 0;
    for (int col = -2; col <= 16; ++col)
        for (int row = -1; row <= 17; ++row) {
            const bool sheet = isSheetHex(col, row);
            EXPECT_EQ(map.Grid(col, row).Terrain, sheet ? 0 : mark(col, row)) << col << "," << row;
            kept += sheet ? 0 : 1;
        }
    EXPECT_EQ(map.Grid(1, 16).Terrain, mark(1, 16));  // row 16 of an odd column is a border
    // Every filled cell had feature 2, so its count equals the cells outside the sheet: 361 stored
    // cells less 248 sheet hexes gives 113.
    EXPECT_EQ(map.UseCount.count(2, Layer::Features), kept);
}

TEST_F(ClearingTest, InvertBordersMovesEachBorderToTheOppositeEdge)
{
    // A copy taken before clearing supplies the old values the moved borders are compared with.
    const MapModel before = map;
    clearMap(ClearKind::InvertBorders, map, palette, defaults, folder.path());
    // Columns -1 and 15 trade places for each row from -1 to 16.
    for (int r = -1; r <= 16; ++r) {
        EXPECT_EQ(map.Grid(-1, r).Terrain, before.Grid(15, r).Terrain) << r;
        EXPECT_EQ(map.Grid(15, r).Terrain, before.Grid(-1, r).Terrain) << r;
    }
    for (int c = 0; c <= 14; ++c) {
        EXPECT_EQ(map.Grid(c, -1).Terrain, before.Grid(c, 16).Terrain) << c;  // new top: the old row 16
        EXPECT_EQ(map.Grid(c, 17).Terrain, before.Grid(c, 0).Terrain) << c;   // new bottom: the old row 0
        // Row 16 keeps the old top border only where it is a border cell.
        EXPECT_EQ(map.Grid(c, 16).Terrain, c % 2 == 1 ? before.Grid(c, -1).Terrain : 0) << c;
        // Rows 7 and 8 lie inside the sheet and must come out cleared.
        EXPECT_EQ(map.Grid(c, 7).Terrain, 0) << c;
        EXPECT_EQ(map.Grid(c, 8).Terrain, 0) << c;
    }
    // Use counts match what the grid holds.
    MapModel recount = map;
    // A fresh rebuild from the grid shows the clear kept the counts in step with the moved cells.
    rebuildUseCount(recount, palette);
    EXPECT_EQ(map.UseCount, recount.UseCount);
}

TEST(JpgDensity, StampsTheJfifHeaderAndLeavesOtherFilesAlone)
{
    test::TempFolder folder;
    // Built with an explicit length of 20 because the header holds zero bytes; the text appended
    // after it shows whether anything past the header changes.
    std::string jfif = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x01\x2C\x01\x2C\x00\x00", 20) + "rest";
    const auto jpg = folder.write("a.jpg", jfif);
    EXPECT_EQ(stampJpgDensity(jpg, 172), "");
    std::ifstream in(jpg, std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(back.size(), jfif.size());
    // After stamping, offset 13 holds 1, offset 14 holds 0 and offsets 15 and 17 both hold the
    // requested 172, while the length and trailing text stay unchanged.
    EXPECT_EQ(back[13], 1);
    EXPECT_EQ(static_cast<unsigned char>(back[14]), 0);
    EXPECT_EQ(static_cast<unsigned char>(back[15]), 172);
    EXPECT_EQ(static_cast<unsigned char>(back[17]), 172);
    EXPECT_EQ(back.substr(20), "rest");

    const auto png = folder.write("b.png", std::string("\x89PNG\r\n\x1a\n") + std::string(30, 'x'));
    // A file without the expected header gets an error message and keeps its 38 bytes, 8 of header
    // and 30 of filler; a missing file also gets a message.
    EXPECT_NE(stampJpgDensity(png, 72), "");
    EXPECT_EQ(std::filesystem::file_size(png), 38u);
    EXPECT_NE(stampJpgDensity(folder / "missing.jpg", 72), "");
}

} // namespace
} // namespace tavelin
