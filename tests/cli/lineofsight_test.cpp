// `los`: range and line of sight between two hexes, on maps drawn with the program's own standard
// palettes (Dense Woods of height 3, Light Woods of height 2, Level 3), painted by edit scripts as a
// user paints them.

#include "clifixture.h"
#include "support/minijson.h"

#include <fstream>

namespace tavelin {
namespace {

namespace fs = std::filesystem;
using test::Json;

// Folder of the CLI binary; run() passes it as --home, so los works with the standard palettes
// found there and not with the fixture's home.
const fs::path ProgramFolder = fs::path(KORVANE_CLI).parent_path();

struct LineOfSightTest : test::CliFixture {
    // A new Basic map painted by `script`, written into the output folder.
    std::string paint(const std::string& name, const std::string& script)
    {
        const fs::path scriptFile = out / (name + ".txt");
        // The temporary ofstream is flushed and closed at the end of this statement, before edit
        // reads the script.
        std::ofstream(scriptFile) << script;
        const std::string map = outPath(name + ".vrx");
        // "edit new" starts a blank map on Basic and applies the script; a failure is recorded but
        // the path is still returned, so the caller's los run then reports its own error.
        const test::ProcessResult r =
            run({"edit", "new", "-o", map, "--script", scriptFile.string(), "--palette", "Basic"});
        EXPECT_EQ(r.status, 0) << r.err;
        return map;
    }

    test::ProcessResult run(std::vector<std::string> args)
    {
        // --home goes before the command name, matching "[--home DIR]" ahead of the command in the
        // usage text.
        args.insert(args.begin(), {"--home", ProgramFolder.string()});
        return test::runProgram(KORVANE_CLI, args);
    }
};

// Dense Woods is graphic 3 of the Features; Light Woods graphic 1; Level 3 is elevation graphic 3.
constexpr const char* DenseWoodsIn0105 = "tool 3\ngraphic 3\npress 0 4 left\nrelease 0 4\n";

TEST_F(LineOfSightTest, DenseWoodsBlockTheColumnAndNotTheHexesBeforeThem)
{
    const std::string map = paint("woods", DenseWoodsIn0105);

    // 0101 to 0110 runs straight down column 01, ten hexes in all, with the Dense Woods painted at
    // 0105 in between.
    const test::ProcessResult blocked = run({"los", map, "0101", "0110", "--json"});
    ASSERT_EQ(blocked.status, 0) << blocked.err;
    const Json j = test::parseJson(blocked.out);
    EXPECT_EQ(j["from"].text, "0101");
    EXPECT_EQ(j["to"].text, "0110");
    EXPECT_EQ(j["range"].asInt(), 9);
    EXPECT_EQ(j["clear"].kind, Json::Kind::Bool);
    EXPECT_FALSE(j["clear"].flag);
    EXPECT_EQ(j["blockedBy"].text, "0105");
    const Json& hexes = j["hexes"];
    // Ten entries: both end hexes and the eight between, listed from `from` to `to`.
    ASSERT_EQ(hexes.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        // Builds 0101 to 0109 and then 0110: column 01 followed by a two-digit row, e.g. i = 9
        // gives "01" + "10".
        const std::string number = (i + 1 < 10 ? "010" : "01") + std::to_string(i + 1);
        EXPECT_EQ(hexes[i]["hex"].text, number);
        EXPECT_EQ(hexes[i]["ground"].asInt(), 0);
        // Only index 4, hex 0105, has top 3, the woods' height; ground is 0 in every hex.
        EXPECT_EQ(hexes[i]["top"].asInt(), i == 4 ? 3 : 0) << number;
        EXPECT_EQ(hexes[i].size(), 3u) << "hex, ground and top only";
    }

    // Stopping at 0104, before the woods, the line is clear; the text output has one row per hex
    // and ends with the range and the verdict.
    const test::ProcessResult clear = run({"los", map, "0101", "0104"});
    ASSERT_EQ(clear.status, 0) << clear.err;
    EXPECT_EQ(clear.out, "hex  ground  top  holds\n"
                         "0101      0    0  -\n"
                         "0102      0    0  -\n"
                         "0103      0    0  -\n"
                         "0104      0    0  -\n"
                         "Range 3 -- clear\n");
    const Json clearJson = test::parseJson(run({"los", map, "0101", "0104", "--json"}).out);
    EXPECT_TRUE(clearJson["clear"].flag);
    // When the line is clear, blockedBy is present as JSON null rather than left out.
    EXPECT_EQ(clearJson["blockedBy"].kind, Json::Kind::Null);

    // Run the other way from 0110, the text marks the blocking row and names the woods and their
    // height in the last line.
    const test::ProcessResult text = run({"los", map, "0110", "0101"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("0105      0    3  Dense Woods, height 3  <- blocks\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nRange 9 -- blocked at 0105 (Dense Woods, height 3)\n"), std::string::npos)
        << text.out;
}

TEST_F(LineOfSightTest, RangeAcrossTheSheetIsTheSameBothWays)
{
    const std::string map = paint("empty", "# nothing painted\n");
    // On an unpainted map the range from 0101 to 1501, fourteen columns apart, is 14 in both
    // directions.
    for (const auto& [from, to] : {std::pair{"0101", "1501"}, std::pair{"1501", "0101"}}) {
        const Json j = test::parseJson(run({"los", map, from, to, "--json"}).out);
        EXPECT_EQ(j["range"].asInt(), 14) << from << " to " << to;
        EXPECT_TRUE(j["clear"].flag);
    }
}

TEST_F(LineOfSightTest, HillSeesOverWoodsThatBlockThePlain)
{
    // A level-3 hill in 0301, Light Woods at level 0 in 0302.
    const std::string map =
        paint("hill", "tool 8\ngraphic 3\npress 2 0 left\nrelease 2 0\ntool 3\ngraphic 1\npress 2 1 left\nrelease 2 1\n");
    const Json fromHill = test::parseJson(run({"los", map, "0301", "0304", "--json"}).out);
    EXPECT_EQ(fromHill["range"].asInt(), 3);
    EXPECT_TRUE(fromHill["clear"].flag);
    ASSERT_EQ(fromHill["hexes"].size(), 4u);
    // The viewer's hex stands at ground 3, and the woods in the next hex top out at 2, below it.
    EXPECT_EQ(fromHill["hexes"][0]["ground"].asInt(), 3);
    EXPECT_EQ(fromHill["hexes"][1]["top"].asInt(), 2);
    // Back from the low hex the line is the same line.
    EXPECT_TRUE(test::parseJson(run({"los", map, "0304", "0301", "--json"}).out)["clear"].flag);

    // Between 0102 and 0502 on the plain the line passes the centre of 0302 and runs along the
    // hexsides of the columns between.
    const test::ProcessResult plain = run({"los", map, "0102", "0502", "--json"});
    const Json j = test::parseJson(plain.out);
    EXPECT_FALSE(j["clear"].flag);
    EXPECT_EQ(j["blockedBy"].text, "0302");
    // Seven entries for five columns: column 02 gives both 0201 and 0202, each naming the other in
    // "hexside" as the side the line runs along.
    ASSERT_EQ(j["hexes"].size(), 7u) << plain.out;
    EXPECT_EQ(j["hexes"][1]["hex"].text, "0201");
    EXPECT_EQ(j["hexes"][1]["hexside"].text, "0202");
    EXPECT_EQ(j["hexes"][2]["hex"].text, "0202");
    EXPECT_EQ(j["hexes"][2]["hexside"].text, "0201");
    EXPECT_EQ(j["hexes"][3]["hex"].text, "0302");
    const test::ProcessResult text = run({"los", map, "0102", "0502"});
    // In the text form a hexside entry adds "(hexside with NNNN)" after the holds column.
    EXPECT_NE(text.out.find("0201      0    0  -  (hexside with 0202)\n"), std::string::npos) << text.out;
}

TEST_F(LineOfSightTest, HexNumbersFollowTheMapsFirstHex)
{
    // firsthex renumbers the sheet so its first hex is 1601; the woods painted at the same grid
    // spot are then reported as 1605.
    const std::string map = paint("renumbered", std::string("firsthex 1601\n") + DenseWoodsIn0105);
    const test::ProcessResult r = run({"los", map, "1601", "1610", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::parseJson(r.out)["blockedBy"].text, "1605");
    const test::ProcessResult old = run({"los", map, "0101", "1610"});
    // After renumbering, 0101 is refused with status 1, and the message gives the map's range of
    // hex numbers.
    EXPECT_EQ(old.status, 1);
    EXPECT_NE(old.err.find("hex 0101 is not on the map (its hexes run from 1601 to 3017)"), std::string::npos)
        << old.err;
}

TEST_F(LineOfSightTest, WrongHexesAndArgumentsAreRefused)
{
    const fs::path map = writeBasicMap("map.vrx", [](MapModel&) {});
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    // Bad hexes and wrong argument counts exit with 1, a missing map file with 2, and none of them
    // may print anything on stdout.
    const std::vector<Case> cases = {
        {{"los", map.string(), "0101", "0217"}, 1, "hex 0217 is not on the map"},  // a border half hex
        {{"los", map.string(), "1601", "0101"}, 1, "hex 1601 is not on the map"},
        {{"los", map.string(), "101", "0101"}, 1, "hex 101 is not on the map"},
        {{"los", map.string(), "0101", "wood"}, 1, "hex wood is not on the map"},
        {{"los", map.string(), "0101"}, 1, "los needs MAP FROM TO"},
        {{"los", map.string(), "0101", "0102", "0103"}, 1, "unexpected 0103"},
        {{"los", map.string(), "0101", "0102", "--csv"}, 1, "unexpected --csv"},
        {{"los", (out / "none.vrx").string(), "0101", "0102"}, 2, "The file none.vrx does not exist."},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        // The last argument is printed with each failure, to show which case it was.
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Too few arguments also print the full usage line of los.
    const test::ProcessResult usage = cli({"los", map.string()});
    EXPECT_NE(usage.err.find("Usage: tavelin-cli [--home DIR] los MAP FROM TO [--json]"), std::string::npos);
}

}  // namespace
}  // namespace tavelin
