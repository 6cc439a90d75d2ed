/*
 * Exercises the random, transform and stats commands and reads maps back through the JSON of the
 * dump command. writeMapFile builds a small Basic map with terrain, a wall, water, a flipped
 * feature and one add-on whose picture it places in Add-Ons. cellAt finds one dumped cell and
 * sheetWaterCount counts water over the hex range these tests take as the sheet. The tests check
 * that seeds make random maps repeatable and that the eleven values or the settings file shape the
 * map. They also cover how mirror and rotate move cells and add-ons, how stats lists each graphic
 * with its share, and how bad command lines fail with status 1 or 2 and write nothing.
 */
#include "clifixture.h"
#include "support/minijson.h"
#include "support/tempfolder.h"

#include <fstream>

namespace tavelin {
namespace {

using test::Json;
using test::parseJson;

struct GenerateTest : test::CliFixture {
    Json dump(const std::filesystem::path& map)
    {
        // Unlike the edit tests, callers pass the whole map path.
        const test::ProcessResult r = cli({"dump", map.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return parseJson(r.out);
    }

    // A file name inside the program folder, as a string for the command line.
    std::string path(const std::string& name) const { return (home / name).string(); }

    // A map with a few painted hexes and one add-on anchored at column 2, row 5.
    std::filesystem::path writeMapFile(const std::string& name)
    {
        PaletteTables palette = test::makePalette("Basic");
        palette.StandardBase = 1;
        MapModel map = test::makeMap(palette);
        map.Grid(2, 5).Terrain = 3;
        map.Grid(2, 5).WallSides = 2;
        map.Grid(2, 6).Terrain = 3;
        map.Grid(3, 6).Water = 2;
        map.Grid(3, 7).Water = 4;
        map.Grid(7, 8).Feature = 5;
        map.Grid(7, 8).FeatureFlip = 2;
        rebuildUseCount(map, palette);
        AddOnRecord addOn;
        addOn.Title = "Tower";
        addOn.FileName = "tower.gif";
        addOn.AnchorColumn = 2;
        addOn.AnchorRow = 5;
        // Half a hex to the side, which mirroring turns into -0.5.
        addOn.OffsetHoriz = 0.5f;
        // The picture file is written as well, so the add-on's file exists in Add-Ons.
        map.AddOns.push_back({addOn, true});
        home.write("Add-Ons/tower.gif");
        const auto file = home / name;
        EXPECT_EQ(writeMap(file, map, palette, {}), "");
        return file;
    }
};

// The pointer points into `dumped` and is good only while that Json lives; it is null when the
// cell is not listed.
const Json* cellAt(const Json& dumped, int col, int row)
{
    for (const Json& cell : dumped["Cells"].items)
        if (cell["col"].asInt() == col && cell["row"].asInt() == row)
            return &cell;
    return nullptr;
}

int sheetWaterCount(const Json& dumped)
{
    int n = 0;
    for (const Json& cell : dumped["Cells"].items) {
        const int col = cell["col"].asInt();
        const int row = cell["row"].asInt();
        // Even columns count rows 0 to 16 and odd ones 0 to 15, so columns 0 to 14 hold 8 x 17 + 7
        // x 16 = 248 hexes.
        const bool sheet = col >= 0 && col <= 14 && row >= 0 && row <= ((col & 1) ? 15 : 16);
        if (sheet && cell.has("Water"))
            ++n;
    }
    return n;
}

// Eleven values, as random requires; the runs with them succeed, so each one is in range.
constexpr const char* SomeValues = "15,10,4,8,20,5,20,3,3,2,3";

TEST_F(GenerateTest, ARandomMapWithASeedIsRepeatable)
{
    // Explicit values and --lucky must each give the same map for the same seed and a different
    // map for another seed.
    for (const std::vector<std::string>& choice :
         {std::vector<std::string>{"--values", SomeValues}, std::vector<std::string>{"--lucky"}}) {
        auto run = [&](const std::string& out, const std::string& seed) {
            std::vector<std::string> args = {"random", "-o", path(out), "--seed", seed};
            args.insert(args.end(), choice.begin(), choice.end());
            const test::ProcessResult r = cli(args);
            EXPECT_EQ(r.status, 0) << r.err;
        };
        run("a.vrx", "9");
        run("b.vrx", "9");
        run("c.vrx", "10");
        const std::string a = cli({"dump", path("a.vrx")}).out;
        // Dumps are compared as text, so even the order of cells must match.
        EXPECT_EQ(a, cli({"dump", path("b.vrx")}).out) << choice[0];
        EXPECT_NE(a, cli({"dump", path("c.vrx")}).out) << choice[0];
    }

    // a.vrx now holds the --lucky map from the last round of the loop.
    const Json j = dump(home / "a.vrx");
    EXPECT_EQ(j["CurrentPalette"].text, "Basic");
    EXPECT_GT(j["Cells"].size(), 0u);
    EXPECT_EQ(j["AddOns"].size(), 0u);
    EXPECT_EQ(j["MapTitle"].text, "");
}

TEST_F(GenerateTest, TheValuesShapeTheMap)
{
    // With these values no hex is painted and the dump lists no cells.
    ASSERT_EQ(cli({"random", "-o", path("empty.vrx"), "--values", "0,0,0,0,0,0,0,1,0,1,1"}).status, 0);
    EXPECT_EQ(dump(home / "empty.vrx")["Cells"].size(), 0u);

    // Value 6 at 100 puts water on every one of the 248 sheet hexes.
    ASSERT_EQ(cli({"random", "-o", path("sea.vrx"), "--values", "0,0,0,0,0,0,100,1,0,1,1", "--seed", "4"}).status, 0);
    EXPECT_EQ(sheetWaterCount(dump(home / "sea.vrx")), 248);

    // A fresh install keeps no values: the designer's defaults give light and heavy woods.
    ASSERT_EQ(cli({"random", "-o", path("fresh.vrx"), "--seed", "4"}).status, 0);
    EXPECT_GE(dump(home / "fresh.vrx")["Cells"].size(), 30u);

    // Without --values the designer's last values from the settings file are used.
    home.write("tavelin.ini", "[RandomMap]\n0Value=0\n1Value=0\n6Value=100\n");
    ASSERT_EQ(cli({"random", "-o", path("settings.vrx"), "--seed", "4"}).status, 0);
    EXPECT_EQ(sheetWaterCount(dump(home / "settings.vrx")), 248);
}

TEST_F(GenerateTest, TransformsTurnTheMapAndItsAddOns)
{
    const auto original = writeMapFile("map.vrx");
    // Mirroring sends column 2 to 14 - 2 = 12 on the same row and records the turned graphic as
    // TerrainFlip 1.
    const test::ProcessResult r = cli({"transform", original.string(), "-o", path("mirrored.vrx"), "--mirror"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json mirrored = dump(home / "mirrored.vrx");
    const Json* moved = cellAt(mirrored, 12, 5);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ((*moved)["Terrain"].asInt(), 3);
    EXPECT_EQ((*moved)["TerrainFlip"].asInt(), 1);
    EXPECT_EQ((*moved)["WallSides"].asInt(), 32);
    // What was at (12, 5), nothing, is now at (2, 5), turned: only its variants tell.
    const Json* emptied = cellAt(mirrored, 2, 5);
    ASSERT_NE(emptied, nullptr);
    EXPECT_FALSE(emptied->has("Terrain"));
    EXPECT_EQ((*emptied)["TerrainFlip"].asInt(), 1);
    // The add-on follows its anchor to column 12, and its offset and horizontal scale change sign.
    const Json& addOn = mirrored["AddOns"][0];
    EXPECT_EQ(addOn["AnchorColumn"].asInt(), 12);
    EXPECT_EQ(addOn["AnchorRow"].asInt(), 5);
    EXPECT_EQ(addOn["OffsetHoriz"].number, -0.5);
    EXPECT_EQ(addOn["ScaleX"].number, -1.0);

    // Rotating twice gives the map back; the output may name the input.
    const auto twice = home / "twice.vrx";
    // A copy keeps the original for comparison after both turns.
    std::filesystem::copy_file(original, twice);
    ASSERT_EQ(cli({"transform", twice.string(), "-o", twice.string(), "--rotate"}).status, 0);
    const Json once = dump(twice);
    // Half a turn sends column 2 to 14 - 2 = 12 and row 5 to 16 - 5 = 11.
    EXPECT_NE(cellAt(once, 12, 11), nullptr);  // (2, 5) turned half round
    ASSERT_EQ(cli({"transform", twice.string(), "-o", twice.string(), "--rotate"}).status, 0);
    const Json before = dump(original);
    const Json after = dump(twice);
    ASSERT_EQ(before["Cells"].size(), after["Cells"].size());
    // Cells are matched by their place in the list and compared member by member on their numbers,
    // so two turns must also restore the order of cells.
    for (std::size_t i = 0; i < before["Cells"].size(); ++i)
        for (const auto& [key, value] : before["Cells"][i].members)
            EXPECT_EQ(after["Cells"][i][key].number, value.number) << key;
    EXPECT_EQ(after["AddOns"][0]["AnchorColumn"].asInt(), 2);
}

TEST_F(GenerateTest, StatisticsListEveryGraphicWithItsShare)
{
    const auto map = writeMapFile("map.vrx");
    const test::ProcessResult text = cli({"stats", map.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    // The counts add up to the total, 2 + 2 + 1 + 1 + 1 = 7, and the two water hexes share one
    // Lakes row. The shares fit a base of 248 hexes: 2 / 248 rounds to 0.8 % and 1 / 248 to 0.4 %.
    EXPECT_EQ(text.out, "Description\tGroup\t#\t%  \n"
                        "Graphic 0.3\tTerrain\t2\t0.8 %\n"
                        "Lakes\tLakes\t2\t0.8 %\n"
                        "Graphic 3.5\tFeatures\t1\t0.4 %\n"
                        "Wall\tWalls\t1\t0.4 %\n"
                        "Tower\tAdd-Ons\t1\t0.4 %\n"
                        "Total Map Graphics Used:  7\n");

    const test::ProcessResult json = cli({"stats", map.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json j = parseJson(json.out);
    // --json gives an object of exactly two members, the total and the items in the same order as
    // the text rows.
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j["total"].asInt(), 7);
    const Json& items = j["items"];
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]["description"].text, "Graphic 0.3");
    EXPECT_EQ(items[0]["group"].text, "Terrain");
    EXPECT_EQ(items[0]["count"].asInt(), 2);
    // The count is a JSON number, while the percent keeps its text form.
    EXPECT_EQ(items[0]["count"].kind, Json::Kind::Number);
    EXPECT_EQ(items[0]["percent"].text, "0.8 %");
    EXPECT_EQ(items[4]["description"].text, "Tower");
}

TEST_F(GenerateTest, BadCommandLinesAndFilesAreReportedAndWriteNothing)
{
    const auto map = writeMapFile("map.vrx");
    // The input's bytes, to show at the end that no case changed the file.
    const std::string mapBytes = test::contentOf(map);
    const std::string out = path("out.vrx");
    const std::string nowhere = path("no/such/folder/out.vrx");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    // Status 1 marks a bad command line and 2 a file that cannot be read or written; each case is
    // matched on part of its message and must print nothing to standard output.
    const std::vector<Case> cases = {
        {{"random"}, 1, "Usage: tavelin-cli [--home DIR] random -o OUT.vrx"},
        {{"random", "-o", out, "--values", "1,2,3"}, 1, "exactly 11 numbers"},
        {{"random", "-o", out, "--values", "0,0,0,0,0,0,0,1,0,1,1,5"}, 1, "exactly 11 numbers"},
        {{"random", "-o", out, "--values", "101,0,0,0,0,0,0,1,0,1,1"}, 1, "V0 must lie within 0..100"},
        {{"random", "-o", out, "--values", "0,0,0,0,0,0,0,0,0,1,1"}, 1, "V7 must lie within 1..10"},
        {{"random", "-o", out, "--values", "0,0,x,0,0,0,0,1,0,1,1"}, 1, "not a whole number"},
        {{"random", "-o", out, "--values", SomeValues, "--lucky"}, 1, "exclude each other"},
        {{"random", "-o", out, "--seed", "-3"}, 1, "--seed needs a whole number"},
        {{"random", "-o", out, "--frob"}, 1, "unexpected --frob"},
        {{"random", "-o", nowhere, "--seed", "1"}, 2, "tavelin-cli: "},
        {{"transform", map.string(), "-o", out}, 1, "Usage: tavelin-cli [--home DIR] transform"},
        {{"transform", map.string(), "-o", out, "--flip", "--mirror"}, 1, "one of --mirror"},
        {{"transform", map.string(), "--flip"}, 1, "transform needs IN, -o OUT"},
        {{"transform", path("none.vrx"), "-o", out, "--flip"}, 2, "The file none.vrx does not exist."},
        {{"transform", map.string(), "-o", nowhere, "--flip"}, 2, "tavelin-cli: "},
        {{"stats"}, 1, "Usage: tavelin-cli [--home DIR] stats MAP"},
        {{"stats", map.string(), "--csv"}, 1, "unexpected --csv"},
        {{"stats", path("none.vrx")}, 2, "The file none.vrx does not exist."},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        // The last argument labels the failing case.
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // The folders of the unwritable output path are not created either.
    EXPECT_FALSE(std::filesystem::exists(home / "no"));
    EXPECT_EQ(test::contentOf(map), mapBytes);
    // Nothing half-written is left beside the input.
    int files = 0;
    // Only map.vrx is a regular file at the top of the program folder; the add-on picture and the
    // palettes sit in subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tavelin
