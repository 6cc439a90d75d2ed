/*
 * Drives the edit command through script files and checks the result through the dump command,
 * whose JSON is read back with the test parser. EditCliTest::edit writes the script to script.txt
 * in the program folder, overwriting it on each call, and puts the output map there too, so error
 * messages name lines as "script.txt:N". The tests cover painting tools, undo to a checkpoint,
 * button values, add-ons, map properties and settings, transforms, seeded random maps and
 * palettes. They also check that refused lines and files stop the run with status 1 or 2 and leave
 * no output map.
 */
#include "clifixture.h"
#include "support/minijson.h"

#include "model/settings.h"

namespace tavelin {
namespace {

using test::Json;
using test::parseJson;

struct EditCliTest : test::CliFixture {
    // Runs `edit IN -o OUT --script` on the script text.
    test::ProcessResult edit(const std::string& in, const std::string& script, const std::string& out = "out.vrx")
    {
        const auto scriptFile = home.write("script.txt", script);
        // The input goes through as given, either "new" or a path; the output name is taken inside
        // the program folder.
        return cli({"edit", in, "-o", (home / out).string(), "--script", scriptFile.string()});
    }

    Json dump(const std::string& file)
    {
        // A failing dump is reported as a test failure here, so callers only see the parsed
        // output.
        const test::ProcessResult r = cli({"dump", (home / file).string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return parseJson(r.out);
    }

    // The value of a cell field in a dump, 0 when the cell or the field is not listed.
    static int field(const Json& map, int col, int row, const std::string& name)
    {
        // The first cell with the right column and row wins; a cell that is not listed and a
        // listed zero both give 0, so these checks cannot tell them apart.
        for (const Json& c : map["Cells"].items)
            if (c["col"].asInt() == col && c["row"].asInt() == row)
                return c.has(name) ? c[name].asInt() : 0;
        return 0;
    }
};

TEST_F(EditCliTest, PathAndWallScriptOnANewMap)
{
    // Tool 2 lays a path through presses at 5 5, 5 3 and 6 3 with moves between, the last hex
    // pressed again with the right button; tool 7 then lays walls on two hexes. The values checked
    // below are those the model stores for these strokes.
    const test::ProcessResult r = edit("new", "# a river north, then north-east\n"
                                              "tool 2\n"
                                              "graphic 1\n"
                                              "press 5 5\n"
                                              "move 5 3\n"
                                              "press 5 3\n"
                                              "move 6 3\n"
                                              "press 6 3\n"
                                              "press 6 3 right\n"
                                              "tool 7\n"
                                              "graphic 1\n"
                                              "press 4 6\n"
                                              "press 4 5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json map = dump("out.vrx");
    EXPECT_EQ(map["CurrentPalette"].text, "Basic");
    EXPECT_EQ(field(map, 5, 5, "NaturalSides"), 1);
    // Hex 5 4 was never pressed: it gets its sides from the path running from 5 5 to 5 3.
    EXPECT_EQ(field(map, 5, 4, "NaturalSides"), 9);
    EXPECT_EQ(field(map, 5, 3, "NaturalSides"), 10);
    EXPECT_EQ(field(map, 5, 3, "NaturalPath"), pathSlot(1, 11));
    EXPECT_EQ(field(map, 5, 3, "NaturalFlip"), 2);
    EXPECT_EQ(field(map, 6, 3, "NaturalSides"), 16);
    EXPECT_EQ(field(map, 4, 6, "WallSides"), 62);
    EXPECT_EQ(field(map, 4, 5, "WallSides"), 55);
    EXPECT_GT(map["ThumbnailBytes"].asInt(), 0);  // the map as edited, drawn
}

TEST_F(EditCliTest, EditsAnExistingMapAndLeavesItAlone)
{
    PaletteTables palette = test::makePalette("Basic", 12, 3);
    palette.StandardBase = 1;
    MapModel model = test::makeMap(palette);
    model.Grid(2, 2).Terrain = 3;
    rebuildUseCount(model, palette);
    const auto in = home / "in.vrx";
    // A ten-byte thumbnail, so the dump can show that the input kept its own thumbnail and was not
    // redrawn.
    ASSERT_EQ(writeMap(in, model, palette, Bytes(10, 1)), "");

    // The drag paints terrain 4 on three hexes of row 3, and tool 3 sets a feature with CF 25 and
    // height 2 at 2 2 while its terrain 3 stays.
    const test::ProcessResult r = edit(in.string(),
                                       "tool 0\ngraphic 4\ndrag 3 3 4 3 5 3\n"
                                       "tool 3\ngraphic 2\ncf 25\nheight 2\npress 2 2\n"
                                       "checkpoint\n"
                                       "press 2 2 ctrl\n"
                                       "undo\n");  // back to the checkpoint before the Ctrl-click
    ASSERT_EQ(r.status, 0) << r.err;
    // The input file is untouched: no terrain at 3 3 and still the ten-byte thumbnail.
    const Json before = dump("in.vrx");
    EXPECT_EQ(field(before, 3, 3, "Terrain"), 0);
    EXPECT_EQ(before["ThumbnailBytes"].asInt(), 10);

    const Json after = dump("out.vrx");
    EXPECT_EQ(field(after, 2, 2, "Terrain"), 3);
    // The feature survives the undo, because undo goes back only as far as the checkpoint taken
    // after it.
    EXPECT_EQ(field(after, 2, 2, "Feature"), 2);
    EXPECT_EQ(field(after, 2, 2, "FeatureCF"), 25);
    EXPECT_EQ(field(after, 2, 2, "FeatureHeight"), 2);
    for (int col = 3; col <= 5; ++col)
        EXPECT_EQ(field(after, col, 3, "Terrain"), 4) << col;
}

TEST_F(EditCliTest, ButtonValuesAndTheirMessages)
{
    // Tool 8 with graphic 2 paints two hexes, then levelvalue changes button 2 to -4 and
    // waterdepth sets button 3 to 0.
    const test::ProcessResult r = edit("new", "tool 8\ngraphic 2\npress 3 3\npress 3 4\n"
                                              "levelvalue 2 -4\n"
                                              "waterdepth 3 0\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The message counts the two painted hexes; it goes to the error stream even though the run
    // succeeds.
    EXPECT_NE(r.err.find("Elevation Changed: 2 hexes with 2 elevation have been changed to -4 elevation."),
              std::string::npos)
        << r.err;
    const Json map = dump("out.vrx");
    // The new values are stored in the map's LevelValue and WaterDepth lists at the button's
    // index; a depth of 0 is accepted.
    EXPECT_EQ(map["LevelValue"][2].asInt(), -4);
    EXPECT_EQ(map["WaterDepth"][3].asInt(), 0);
}

// A value the designer would refuse stops the script like any other error.
TEST_F(EditCliTest, ARefusedButtonValueStopsTheScript)
{
    struct Case {
        std::string line;
        std::string message;
    };
    for (const Case& c : {Case{"levelvalue 1 abc", "You must enter an integer number for a valid Elevation value"},
                          Case{"levelvalue 2 +4", "You must enter an integer number for a valid Elevation value"},
                          Case{"waterdepth 1 nan", "You must enter an integer positive number for a valid Depth value"}}) {
        SCOPED_TRACE(c.line);
        const test::ProcessResult r = edit("new", "tool 8\n" + c.line + "\npress 3 3\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("script.txt:2: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A stopped script writes no output map.
        EXPECT_FALSE(std::filesystem::exists(home / "out.vrx"));
    }
}

// A script saved with a UTF-8 byte-order mark reads as the same script; a line of any length is
// refused without taking its length in memory.
TEST_F(EditCliTest, AByteOrderMarkIsPassedOverAndOverlongLinesRefused)
{
    // The byte-order mark comes right before the first command, which still reads as tool 0 and
    // paints 3 3.
    const test::ProcessResult marked = edit("new", "\xEF\xBB\xBFtool 0\ngraphic 1\npress 3 3\n");
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(field(dump("out.vrx"), 3, 3, "Terrain"), 1);

    const test::ProcessResult longLine = edit("new", "tool 0\n# " + std::string(200000, 'x') + "\n", "long.vrx");
    EXPECT_EQ(longLine.status, 1);
    EXPECT_NE(longLine.err.find("script.txt:2: the line is longer than"), std::string::npos) << longLine.err;
    EXPECT_FALSE(std::filesystem::exists(home / "long.vrx"));
}

TEST_F(EditCliTest, ALineThatCannotBeParsedStopsEverything)
{
    const test::ProcessResult r = edit("new", "tool 0\ngraphic 1\nbogus 1 2\npress 3 3\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script.txt:3: unknown command \"bogus\""), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(home / "out.vrx"));
}

TEST_F(EditCliTest, CommandsThatCannotBeDoneStopWithTheirLine)
{
    // Add-on pictures are looked up by name in the program's Add-Ons folder; one that is not there
    // stops the script at its line.
    const test::ProcessResult missing = edit("new", "tool 0\naddon add nothere.gif\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("script.txt:2: The file "), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(home / "out.vrx"));

    // A name that climbs out of the folder with ".." is refused.
    const test::ProcessResult path = edit("new", "addon add ../tavelin.ini\n");
    EXPECT_EQ(path.status, 1);
    EXPECT_NE(path.err.find("not by a path"), std::string::npos) << path.err;

    const test::ProcessResult beyond = edit("new", "tool 2\ngraphic 4\n");  // Basic has three path types
    EXPECT_EQ(beyond.status, 1);
    EXPECT_NE(beyond.err.find("script.txt:2: tool 2 has no graphic 4 in palette Basic (it has 3)"), std::string::npos)
        << beyond.err;

    const test::ProcessResult none = edit("new", "addon delete 1\n");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("script.txt:1: the map has no add-on 1"), std::string::npos) << none.err;
}

TEST_F(EditCliTest, AddOnsAreAddedRelocatedAndCloned)
{
    // The picture is written as Tower.gif but named tower.gif in the script; the dump shows the
    // name as it is on disk.
    home.write("Add-Ons/Tower.gif");
    const test::ProcessResult r =
        edit("new", "addon add tower.gif scale 0.5 at 3 4\naddon clone 1 6 7\naddon relocate 1 2 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json map = dump("out.vrx");
    ASSERT_EQ(map["AddOns"].size(), 2u);
    EXPECT_EQ(map["AddOns"][0]["FileName"].text, "Tower.gif");
    EXPECT_EQ(map["AddOns"][0]["AnchorColumn"].asInt(), 2);
    EXPECT_EQ(map["AddOns"][1]["AnchorColumn"].asInt(), 6);
    EXPECT_EQ(map["AddOns"][1]["AnchorRow"].asInt(), 7);
    EXPECT_DOUBLE_EQ(map["AddOns"][0]["ScaleX"].number, 0.5);
}

// A 3 x 2 pixel, 24-bit BMP picture.
std::string smallBmp()
{
    // Writes v as `bytes` little-endian bytes, the order BMP uses for its numbers.
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    // Each row is 3 pixels of 3 bytes, 9 bytes, padded to 12 because BMP rows take a multiple of
    // four bytes.
    const int rowBytes = 12, height = 2;
    // The 14-byte file header: total size, two reserved zero words and the pixel data offset, 54 =
    // 14 + 40.
    std::string bmp = "BM" + le(54 + rowBytes * height, 4) + le(0, 4) + le(54, 4);
    // The 40-byte info header: width 3, height 2, one plane, 24 bits a pixel, no compression, the
    // pixel data size, the resolution fields and an empty colour table.
    bmp += le(40, 4) + le(3, 4) + le(height, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(rowBytes * height, 4) +
           le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
    // 24 pixel bytes of one value; their colour does not matter for the size check.
    bmp += std::string(std::size_t(rowBytes * height), '\x40');
    return bmp;
}

TEST_F(EditCliTest, AnAddedAddOnRecordsThePixelSizeOfItsPicture)
{
    home.write("Add-Ons/Crater.bmp", smallBmp());
    home.write("Add-Ons/Broken.gif", "not a picture");
    // A file that is not a picture is still added, with no size recorded.
    ASSERT_EQ(edit("new", "addon add crater.bmp at 3 4\naddon add broken.gif\n").status, 0);
    const Json map = dump("out.vrx");
    ASSERT_EQ(map["AddOns"].size(), 2u);
    EXPECT_EQ(map["AddOns"][0]["ImageWidth"].asInt(), 3);
    EXPECT_EQ(map["AddOns"][0]["ImageHeight"].asInt(), 2);
    EXPECT_EQ(map["AddOns"][1]["ImageWidth"].asInt(), 0);
}

TEST_F(EditCliTest, MapPropertiesAreSavedWithTheMapAndMarkersInTheSettings)
{
    const test::ProcessResult r =
        edit("new", "title \"Hill 203\"\nfirsthex 1601\nlinetype 2\nlos dot size 7\nbaseelevation 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json map = dump("out.vrx");
    EXPECT_EQ(map["MapTitle"].text, "Hill 203");
    EXPECT_EQ(map["FirstHex"].text, "1601");
    EXPECT_EQ(map["HexLineType"].asInt(), 2);
    // Read back from the settings file of the program folder with default screen info.
    const AppSettings settings = readAppSettings(settingsFile(home.path()), ScreenInfo{}, home.path(), "");
    EXPECT_EQ(settings.HexLOSType, 1);
    EXPECT_EQ(settings.HexLOSSize, 7);
    EXPECT_EQ(settings.BaseElevNum, 1);
}

TEST_F(EditCliTest, TransformsAndSeededRandomMaps)
{
    // Mirroring moves column 1 to 13 on the same row, 14 - 1.
    ASSERT_EQ(edit("new", "tool 0\ngraphic 2\npress 1 5\nmirror\n").status, 0);
    const Json mirrored = dump("out.vrx");
    EXPECT_EQ(field(mirrored, 1, 5, "Terrain"), 0);
    EXPECT_EQ(field(mirrored, 13, 5, "Terrain"), 2);

    // Running the same script with the same seed twice must give identical dumps, compared at the
    // end.
    const std::string script = "random 10,5,5,5,20,3,0,3,2,2,2 seed 17\n";
    ASSERT_EQ(edit("new", script, "a.vrx").status, 0);
    ASSERT_EQ(edit("new", script, "b.vrx").status, 0);
    // The values count from 0: the sixth, 11, is value 5 and over its limit of 10.
    const test::ProcessResult outOfRange = edit("new", "random 10,5,5,5,20,11,0,3,2,2,2\n", "c.vrx");
    EXPECT_EQ(outOfRange.status, 1);
    EXPECT_NE(outOfRange.err.find("random value 5 must be from 0 to 10"), std::string::npos) << outOfRange.err;
    // A mix of values the generator refuses also stops with status 1; both refused runs aim at
    // c.vrx and neither writes it.
    const test::ProcessResult tooMuch = edit("new", "random 60,50,0,0,0,0,0,1,0,1,1\n", "c.vrx");
    EXPECT_EQ(tooMuch.status, 1);
    EXPECT_FALSE(std::filesystem::exists(home / "c.vrx"));
    const Json a = dump("a.vrx");
    EXPECT_GT(a["Cells"].size(), 0u);
    EXPECT_EQ(cli({"dump", (home / "a.vrx").string()}).out, cli({"dump", (home / "b.vrx").string()}).out);
}

TEST_F(EditCliTest, UsageAndFileErrors)
{
    const auto scriptFile = home.write("s.txt", "tool 1\n");
    EXPECT_EQ(cli({"edit", "new", "--script", scriptFile.string()}).status, 1);  // no -o
    EXPECT_EQ(cli({"edit", "new", "-o", (home / "x.vrx").string()}).status, 1);  // no script
    // A missing script file is a file error, status 2, not a usage error.
    EXPECT_EQ(cli({"edit", "new", "-o", (home / "x.vrx").string(), "--script", (home / "none.txt").string()}).status,
              2);
    // A missing input map is also status 2, and nothing is written to the output.
    const test::ProcessResult missing =
        cli({"edit", (home / "none.vrx").string(), "-o", (home / "x.vrx").string(), "--script", scriptFile.string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(home / "x.vrx"));
}

TEST_F(EditCliTest, ANewMapCanStartWithAnotherPalette)
{
    // Feature 25 exists in Advanced (30 a group) but not in Basic (12).
    const auto scriptFile = home.write("adv.txt", "tool 3\ngraphic 25\npress 2 2 left\n");
    // --palette picks the palette a new map starts with.
    const auto r = cli({"edit", "new", "-o", (home / "adv.vrx").string(), "--script", scriptFile.string(),
                        "--palette", "Advanced"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json map = dump("adv.vrx");
    EXPECT_EQ(map["CurrentPalette"].text, "Advanced");
    EXPECT_EQ(field(map, 2, 2, "Feature"), 25);

    EXPECT_EQ(edit("new", "tool 3\ngraphic 25\npress 2 2 left\n", "basic.vrx").status, 1);  // Basic lacks it
    // An unknown palette is a file error, status 2.
    EXPECT_EQ(cli({"edit", "new", "-o", (home / "x.vrx").string(), "--script", scriptFile.string(), "--palette",
                   "Nowhere"}).status, 2);
    EXPECT_EQ(cli({"edit", (home / "adv.vrx").string(), "-o", (home / "x.vrx").string(), "--script",
                   scriptFile.string(), "--palette", "Basic"}).status, 1);  // only for new maps
    EXPECT_FALSE(std::filesystem::exists(home / "x.vrx"));
}

}  // namespace
}  // namespace tavelin
