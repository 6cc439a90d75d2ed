/*
 * Runs the command-line program as a separate process through the fixture's cli and runProgram, on
 * maps written by the model's writeMap into the fixture's home folder, and checks its JSON and
 * text output, exit statuses and messages. writeMapFile builds one map with cells in several
 * layers, a quoted title and one add-on, and several tests dump it. Exit status 0 means success, 1
 * wrong usage and 2 a problem with a file or the installed palettes; help goes to stdout and
 * errors to stderr.
 */
#include "clifixture.h"
#include "model/programinfo.h"
#include "support/minijson.h"
#include "support/oldmapwriter.h"

namespace tavelin {
namespace {

using test::Json;
using test::parseJson;

struct CliTest : test::CliFixture {
    // A map drawn with `paletteName` loaded (counts as the standard palettes above).
    std::filesystem::path writeMapFile(const std::string& file, const std::string& paletteName, int standardBase,
                                       bool beyondBasic, bool beyondIntermediate)
    {
        PaletteTables palette = test::makePalette(paletteName, 30, 7);
        palette.StandardBase = standardBase;
        MapModel map = test::makeMap(palette);
        map.Grid(3, 5).Terrain = 2;
        map.Grid(3, 5).Feature = 1;
        map.Grid(3, 5).FeatureCF = 25;
        map.Grid(3, 5).HexNote = "x";
        // A cell at negative coordinates is stored like any other and is listed first in the dump.
        map.Grid(-2, -1).Level = 4;
        map.Grid(16, 17).UpperPath = 100;  // path type 5: beyond Basic, within Intermediate
        map.BeyondBasic = beyondBasic;
        map.BeyondIntermediate = beyondIntermediate;
        // The quotes in the title must survive the dump's JSON escaping, as checked on MapTitle.
        map.Properties.MapTitle = "River \"Valley\"";
        AddOnRecord addOn;
        addOn.Title = "Tower";
        addOn.FileName = "tower.gif";
        addOn.ScaleX = 0.1f;
        addOn.AnchorColumn = 4;
        map.AddOns.push_back({addOn, true});
        home.write("Add-Ons/tower.gif");
        const auto path = home / file;
        // The ten thumbnail bytes are what the dump reports as ThumbnailBytes 10.
        EXPECT_EQ(writeMap(path, map, palette, Bytes(10, 1)), "");
        return path;
    }
};

TEST_F(CliTest, DumpPrintsTheDocumentedModel)
{
    const auto map = writeMapFile("valley.vrx", "Basic", 1, false, false);
    const test::ProcessResult r = cli({"dump", map.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = parseJson(r.out);
    const std::vector<std::string> keys = {
        "version", "PaletteName", "CurrentPalette", "LevelOrder", "ShowBldgText", "ShowElevText", "ShowWaterText",
        "MapColor", "MapBackground", "UseBackground", "MapTitle", "MapCredits", "MapDescription", "ThumbnailBytes",
        "HexLineType", "HexLineWidth", "HexLineColor", "TextStyles", "FirstHex", "LevelValue", "WaterDepth",
        "BeyondBasic", "BeyondIntermediate", "Cells", "UseCount", "AddOns"};
    // Both the number and the order of keys are compared, so an added, missing or moved key fails.
    ASSERT_EQ(j.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(j.members[i].first, keys[i]);

    EXPECT_EQ(j["version"].text, "V1.01");
    EXPECT_EQ(j["PaletteName"].text, "Basic");
    EXPECT_EQ(j["CurrentPalette"].text, "Basic");
    EXPECT_EQ(j["MapColor"].asInt(), 11796403);
    EXPECT_EQ(j["UseBackground"].kind, Json::Kind::Bool);
    EXPECT_EQ(j["MapTitle"].text, "River \"Valley\"");
    EXPECT_EQ(j["ThumbnailBytes"].asInt(), 10);
    EXPECT_EQ(j["TextStyles"].size(), 5u);
    EXPECT_EQ(j["TextStyles"][0][0].asInt(), 4);
    EXPECT_EQ(j["FirstHex"].text, "0101");
    EXPECT_EQ(j["LevelValue"].size(), 13u);  // entries 0 .. GroupCount(8) of Basic
    EXPECT_EQ(j["WaterDepth"].size(), 13u);
    EXPECT_EQ(j["WaterDepth"][2].asInt(), 1);

    const Json& cells = j["Cells"];
    // Only the three non-empty cells are listed, here in the order (-2, -1), (3, 5), (16, 17).
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]["col"].asInt(), -2);
    EXPECT_EQ(cells[0]["row"].asInt(), -1);
    EXPECT_EQ(cells[0]["Level"].asInt(), 4);
    EXPECT_EQ(cells[0].size(), 3u);  // only the non-zero fields
    const Json& hex = cells[1];
    EXPECT_EQ(hex["col"].asInt(), 3);
    EXPECT_EQ(hex["Terrain"].asInt(), 2);
    EXPECT_EQ(hex["FeatureCF"].asInt(), 25);
    EXPECT_EQ(hex["HexNote"].text, "x");
    // Water is zero in this cell, so it is left out.
    EXPECT_FALSE(hex.has("Water"));

    const Json& counts = j["UseCount"];
    // One entry per distinct non-zero value in the map (terrain, feature, level, upper path); the
    // first is layer 0, value 2, used once.
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[0][0].asInt(), 0);  // [layer, value, count]
    EXPECT_EQ(counts[0][1].asInt(), 2);
    EXPECT_EQ(counts[0][2].asInt(), 1);

    const Json& addOn = j["AddOns"][0];
    EXPECT_EQ(addOn["Title"].text, "Tower");
    // Scales are dumped as text, so the float 0.1f shows as "0.1" and the unset ScaleY as "1.0".
    EXPECT_EQ(addOn["ScaleX"].text, "0.1");
    EXPECT_EQ(addOn["ScaleY"].text, "1.0");
    EXPECT_TRUE(addOn["AddOnEnabled"].flag);
    EXPECT_EQ(addOn.size(), 17u);
}

// A turned add-on's dump has "QuarterTurns" after "AnchorRow"; an unturned one's stays as it was.
TEST_F(CliTest, OnlyATurnedAddOnDumpsItsQuarterTurns)
{
    PaletteTables palette = test::makePalette("Basic", 30, 7);
    MapModel map = test::makeMap(palette);
    // Two add-ons differ only in QuarterTurns, 0 and 3, so the dumps can be compared member by
    // member.
    for (const int turns : {0, 3}) {
        AddOnRecord addOn;
        addOn.Title = "Tower";
        addOn.FileName = "tower.gif";
        addOn.QuarterTurns = Integer(turns);
        map.AddOns.push_back({addOn, true});
    }
    home.write("Add-Ons/tower.gif");
    const auto path = home / "turned.vrx";
    ASSERT_EQ(writeMap(path, map, palette, {}), "");
    const test::ProcessResult r = cli({"dump", path.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json addOns = parseJson(r.out)["AddOns"];
    ASSERT_EQ(addOns.size(), 2u);
    // The unturned add-on keeps the 17 members of the first dump; the turned one has 18.
    EXPECT_EQ(addOns[0].size(), 17u);
    EXPECT_FALSE(addOns[0].has("QuarterTurns"));
    ASSERT_EQ(addOns[1].size(), 18u);
    EXPECT_EQ(addOns[1].members[10].first, "AnchorRow");
    EXPECT_EQ(addOns[1].members[11].first, "QuarterTurns");
    EXPECT_EQ(addOns[1]["QuarterTurns"].asInt(), 3);
}

TEST_F(CliTest, AMapOfAnInstalledPaletteLoadsThatPalette)
{
    const auto advanced = writeMapFile("adv.vrx", "Advanced", 2, true, true);
    const Json j = parseJson(cli({"dump", advanced.string()}).out);
    EXPECT_EQ(j["PaletteName"].text, "Advanced");
    EXPECT_EQ(j["CurrentPalette"].text, "Advanced");
    EXPECT_EQ(j["LevelValue"].size(), 31u);
    EXPECT_TRUE(j["BeyondBasic"].flag);
    EXPECT_FALSE(j["BeyondIntermediate"].flag);

    const auto intermediate = writeMapFile("int.vrx", "Advanced", 2, true, false);
    // A map of Advanced that is not marked beyond Intermediate is loaded with Intermediate.
    EXPECT_EQ(parseJson(cli({"dump", intermediate.string()}).out)["CurrentPalette"].text, "Intermediate");

    const auto missing = writeMapFile("gone.vrx", "Desert", 0, true, true);
    const Json fallback = parseJson(cli({"dump", missing.string()}).out);
    EXPECT_EQ(fallback["PaletteName"].text, "Desert");
    // Desert is not installed: the name read from the file is kept while Basic is loaded.
    EXPECT_EQ(fallback["CurrentPalette"].text, "Basic");
}

TEST_F(CliTest, ConvertWritesTheCurrentLayoutOfAnOldFile)
{
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    map.Grid(0, 0).Feature = 3;
    map.Grid(0, 0).Water = 1;
    map.Properties.MapTitle = "Old";
    test::OldMapContent old{"VamorV0.90"};
    old.levelCount = old.depthCount = 12;
    const auto oldFile = home / "old.vrx";
    ASSERT_EQ(writeFileAtomically(oldFile, test::encodeOldMap(old, map)), "");

    const auto newFile = home / "new.vrx";
    // convert writes the old file's content in the current layout under the new name.
    ASSERT_EQ(cli({"convert", oldFile.string(), newFile.string()}).status, 0);
    const Json before = parseJson(cli({"dump", oldFile.string()}).out);
    const Json after = parseJson(cli({"dump", newFile.string()}).out);
    EXPECT_EQ(before["version"].text, "V0.90");
    EXPECT_EQ(after["version"].text, "V1.01");
    EXPECT_EQ(after["Cells"][0]["FeatureCF"].asInt(), 33);  // taken from the palette when converted
    EXPECT_EQ(after["MapTitle"].text, "Old");
    ASSERT_EQ(before["Cells"].size(), after["Cells"].size());
    // Each cell keeps the same number of fields, so converting adds or drops no field in any cell.
    for (std::size_t i = 0; i < before["Cells"].size(); ++i)
        EXPECT_EQ(before["Cells"][i].size(), after["Cells"][i].size());
}

TEST_F(CliTest, ExitStatusesTellUsageFromFileProblems)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    home.write("junk.vrx", "not a map at all");
    const std::vector<Case> cases = {
        {{"dump", (home / "none.vrx").string()}, 2, "No Such File: The file none.vrx does not exist."},
        {{"dump", (home / "junk.vrx").string()},
         2,
         "Wrong File Type: The file junk.vrx is not a Korvane Tavelin data file."},
        {{"dump"}, 1, "Usage: tavelin-cli [--home DIR] dump MAP\n"},
        {{"frobnicate"}, 1, "unknown command frobnicate"},
        {{"palette", "dump", "Nowhere"}, 2, "No Such File"},
        {{"palette"}, 1, "palette list|dump|check|sheet|copy|delete|prune"},
        {{"convert", (home / "none.vrx").string(), (home / "out.vrx").string()}, 2, "does not exist"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
        // Every wrong-usage case also prints the general usage line.
        if (c.status == 1) {
            EXPECT_NE(r.err.find("Usage: tavelin-cli"), std::string::npos);
        }
    }
    // convert with a missing input writes no output file.
    EXPECT_FALSE(std::filesystem::exists(home / "out.vrx"));
    EXPECT_EQ(test::runProgram(KORVANE_CLI, {"--help"}).status, 0);
}

// Splits on '\n' and drops the newlines; text after the last newline is not kept, so "a\nb" gives
// {"a"} and an empty string gives nothing.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// `COMMAND --help` answers on stdout with the command's usage and needs no program folder; wrong
// usage is three lines on stderr: why, the one usage line, and where to read more.
TEST_F(CliTest, EachCommandHasItsHelpAndWrongUsageIsShort)
{
    const std::vector<std::string> commands = {
        "dump",          "info",         "convert",        "palette list",  "palette dump", "palette check",
        "palette sheet", "palette copy", "palette delete", "palette prune", "datasheet",    "render",
        "multi",         "edit",         "random",         "transform",     "stats"};
    // A home folder that does not exist shows that help needs no program folder.
    const std::string nowhere = (home / "no such folder").string();
    for (const std::string& command : commands) {
        std::vector<std::string> args = {"--home", nowhere};
        // Splits the command on spaces: for "palette dump" the first pass takes "palette" (at 0,
        // end 7), the second takes "dump" from at 8 with end npos, and the loop stops.
        for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
            end = command.find(' ', at);
            args.push_back(command.substr(at, end - at));
        }
        args.push_back("--help");
        const test::ProcessResult help = test::runProgram(KORVANE_CLI, args);
        EXPECT_EQ(help.status, 0) << command << ": " << help.err;
        const std::vector<std::string> lines = linesOf(help.out);
        ASSERT_GT(lines.size(), 2u) << command;  // the usage line and what it does
        const std::string usage = "Usage: tavelin-cli [--home DIR] " + command;
        // The first line is the usage alone or the usage followed by a space and its arguments.
        EXPECT_TRUE(lines[0] == usage || lines[0].rfind(usage + " ", 0) == 0) << lines[0];
        EXPECT_EQ(help.err, "") << command;
        // help takes only the first word, so "palette dump" is asked as help palette.
        EXPECT_EQ(test::runProgram(KORVANE_CLI, {"help", command.substr(0, command.find(' '))}).status, 0);
    }

    // The group help lists each subcommand's usage on its own line, indented by seven spaces to
    // line up under "Usage: ".
    const test::ProcessResult group = cli({"palette", "--help"});
    EXPECT_EQ(group.status, 0);
    EXPECT_NE(group.out.find("       tavelin-cli [--home DIR] palette sheet NAME -o OUT.png\n"), std::string::npos)
        << group.out;

    struct Case {
        std::vector<std::string> args;
        std::string reason;
        std::string usage;
    };
    const std::vector<Case> cases = {
        {{"stats"}, "tavelin-cli: stats needs a MAP", "Usage: tavelin-cli [--home DIR] stats MAP [--json]"},
        {{"render", "x.vrx", "--colour"},
         "tavelin-cli: unexpected --colour",
         "Usage: tavelin-cli [--home DIR] render MAP -o OUT [--size low|high|WxH] [--quality N] [--no-footer] "
         "[--no-title]"},
        {{"palette", "frob"},
         "tavelin-cli: palette has no command frob",
         "Usage: tavelin-cli [--home DIR] palette list|dump|check|sheet|copy|delete|prune ..."},
        {{"palette", "dump"},
         "tavelin-cli: palette dump needs one palette NAME",
         "Usage: tavelin-cli [--home DIR] palette dump NAME"},
        {{"frobnicate"}, "tavelin-cli: unknown command frobnicate", "Usage: tavelin-cli [--home DIR] [--force] COMMAND [ARGS]"},
        {{}, "tavelin-cli: no command given", "Usage: tavelin-cli [--home DIR] [--force] COMMAND [ARGS]"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        EXPECT_EQ(r.status, 1) << c.reason;
        const std::vector<std::string> lines = linesOf(r.err);
        // Exactly three lines: the reason, the usage and the pointer to more help.
        ASSERT_EQ(lines.size(), 3u) << r.err;
        EXPECT_EQ(lines[0], c.reason);
        EXPECT_EQ(lines[1], c.usage);
        EXPECT_EQ(lines[2].rfind("Try 'tavelin-cli ", 0), 0u) << lines[2];
        EXPECT_EQ(r.out, "");
    }

    const test::ProcessResult version = test::runProgram(KORVANE_CLI, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavelin-cli (Korvane Map) " + VersionText() + "\n");
}

// Without the Intermediate palette folder even palette list fails with status 2 and both error
// messages.
TEST_F(CliTest, WithoutTheStandardPalettesNothingStarts)
{
    std::filesystem::remove_all(home / "Palettes/Intermediate");
    const auto r = cli({"palette", "list"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Missing Intermediate Palette: Palette "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error: Korvane Map is not installed properly."), std::string::npos) << r.err;
}

TEST_F(CliTest, PaletteCommandsShowTheKindsAndCounts)
{
    // An empty folder under Palettes is enough to be listed as a custom palette.
    std::filesystem::create_directories(home / "Palettes/Zeta");
    const auto list = cli({"palette", "list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // Standard palettes are listed first in a fixed order, then custom ones, each under its
    // heading.
    EXPECT_EQ(list.out,
              "=== Standard palettes ===\nBasic\nIntermediate\nAdvanced\n=== Custom palettes ===\nZeta\n");

    const auto r = cli({"palette", "dump", "Advanced"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = parseJson(r.out);
    EXPECT_EQ(j["CurrentPalette"].text, "Advanced");
    EXPECT_EQ(j["PaletteType"].asInt(), 2);
    EXPECT_EQ(j["StandardBase"].asInt(), 2);
    EXPECT_EQ(j["GroupCount"][0].asInt(), 30);
    EXPECT_EQ(j["BaseCount"][0].asInt(), 20);
    EXPECT_EQ(j["BaseCount"][2].asInt(), 5);
    EXPECT_EQ(j["LayerLimit"][4].asInt(), 7 * 24);
    EXPECT_EQ(j["BasicCount"][3].asInt(), 12);
    EXPECT_EQ(j["IntermediateCount"][4].asInt(), 5);
    const Json& graphics = j["Graphics"];
    ASSERT_EQ(graphics.size(), 9u);
    EXPECT_EQ(graphics[3].size(), 30u);
    EXPECT_EQ(graphics[5].size(), 0u);
    EXPECT_EQ(graphics[3][0]["Description"].text, "Graphic 3.1");  // from Basic's own file
    EXPECT_EQ(graphics[3][29]["CF"].asInt(), 60);
    EXPECT_EQ(graphics[4][6]["SegmentFiles"].size(), 25u);
    EXPECT_TRUE(graphics[4][6].has("PathSpare"));
}

// info prints a text summary; each check looks for a fragment of it, not the whole output.
TEST_F(CliTest, InfoSummarisesTheMap)
{
    const auto map = writeMapFile("valley.vrx", "Basic", 1, false, false);
    const auto r = cli({"info", map.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("V1.01"), std::string::npos);
    EXPECT_NE(r.out.find("River \"Valley\""), std::string::npos);
    EXPECT_NE(r.out.find("Add-ons:        1"), std::string::npos);
    // Four graphics (terrain, feature, level, upper path); on the sheet the terrain, the feature and
    // the add-on: the figures are named so that the two are not taken for one.
    EXPECT_NE(r.out.find("Graphics:       4 distinct, 3 uses on the sheet (Map Statistics total)\n"), std::string::npos)
        << r.out;
}

} // namespace
} // namespace tavelin
