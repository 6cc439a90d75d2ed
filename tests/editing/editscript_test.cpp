/*
 * Checks parseEditScript, which turns edit-script text into a list of ScriptCommand values, each
 * carrying its operation, source line and whichever numbers, hexes, text, button, modifiers and
 * optional random values, seed or scale the command takes. Parsing stops at the first bad line,
 * reporting its number in `errorLine` and a reason in `error`. Map property commands are then
 * applied through applyMapPropertyCommand, which fills both the per-map properties and the
 * program-wide ones.
 */
#include "editing/editscript.h"
#include "model/mapmodel.h"
#include "model/settings.h"

#include <gtest/gtest.h>

namespace tavelin {
namespace {

TEST(EditScript, ParsesEveryCommand)
{
    const ScriptParseResult r = parseEditScript("# a comment line\n"
                                                "tool 2\n"
                                                "graphic 1   # a trailing comment\n"
                                                "variant 3\n"
                                                "policy sequential\n"
                                                "cf 25\n"
                                                "height -2\n"
                                                "move 5 3 left ctrl\n"
                                                "press 5 3 right shift alt\n"
                                                "release 5 3\n"
                                                "drag 1 1 1 2 -1 3 ctrl\n"
                                                "\n"
                                                "focuslost\nundo\nredo\ncheckpoint\nmirror\nflip\nrotate\n"
                                                "clear 3\n"
                                                "levelvalue 4 -12\n"
                                                "waterdepth 2 \"\"\n"
                                                "random 10,5,0,0,0,0,0,1,0,1,1 seed 99\n"
                                                "random\n"
                                                "addon add \"tower one.gif\" scale 0.5 at 3 4\n"
                                                "addon relocate 1 5 6\n"
                                                "addon clone 1 7 8\n"
                                                "addon delete 2");
    ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
    ASSERT_EQ(r.commands.size(), 26u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].op, ScriptOp::Tool);
    EXPECT_EQ(c[0].number, 2);
    EXPECT_EQ(c[0].line, 2);
    // "sequential" is stored as policy number 2.
    EXPECT_EQ(c[3].number, 2);  // sequential
    EXPECT_EQ(c[5].number, -2);
    EXPECT_EQ(c[6].op, ScriptOp::Move);
    EXPECT_EQ(c[6].button, 1);
    // Buttons are numbered left 1 and right 2; modifier words add up, so "ctrl" alone gives 2 and
    // "shift alt" gives 5.
    EXPECT_EQ(c[6].modifiers, 2);
    EXPECT_EQ(c[7].button, 2);
    EXPECT_EQ(c[7].modifiers, 5);
    EXPECT_EQ(c[8].hexes, (std::vector<HexPos>{{5, 3}}));
    // A drag takes any number of column and row pairs, negative columns included, followed by its
    // modifiers.
    EXPECT_EQ(c[9].hexes, (std::vector<HexPos>{{1, 1}, {1, 2}, {-1, 3}}));
    EXPECT_EQ(c[9].modifiers, 2);
    EXPECT_EQ(c[9].line, 11);
    EXPECT_EQ(c[17].op, ScriptOp::Clear);
    // The level value is kept as the given text, and an empty quoted string gives empty text.
    EXPECT_EQ(c[18].text, "-12");
    EXPECT_EQ(c[19].op, ScriptOp::WaterDepth);
    EXPECT_EQ(c[19].text, "");
    ASSERT_TRUE(c[20].randomValues);
    EXPECT_EQ((*c[20].randomValues)[0], 10);
    EXPECT_EQ((*c[20].randomValues)[10], 1);
    EXPECT_EQ(*c[20].seed, 99u);
    // A bare "random" leaves both values and seed unset.
    EXPECT_FALSE(c[21].randomValues);
    EXPECT_FALSE(c[21].seed);
    // Quotes let a file name contain spaces and are not kept in the text.
    EXPECT_EQ(c[22].text, "tower one.gif");
    EXPECT_EQ(*c[22].scale, 0.5);
    EXPECT_EQ(c[22].hexes, (std::vector<HexPos>{{3, 4}}));
    EXPECT_EQ(c[23].op, ScriptOp::AddOnRelocate);
    EXPECT_EQ(c[24].op, ScriptOp::AddOnClone);
    EXPECT_EQ(c[25].op, ScriptOp::AddOnDelete);
    EXPECT_EQ(c[25].number, 2);
}

struct BadLine {
    const char* line;
    const char* reasonPart;
};

TEST(EditScript, StopsAtTheFirstLineThatCannotBeParsed)
{
    // Each reason is matched as a substring of the error. Range checks name the field ("tool must
    // be", "cf must be"), too few words report what is missing, and extra words report
    // "unexpected". A random list of the wrong length and one with a value of 101 both give the
    // "eleven" message.
    const BadLine cases[] = {
        {"paint 3 4", "unknown command"},
        {"tool 13", "tool must be"},
        {"tool", "missing tool"},
        {"tool 2 3", "unexpected"},
        {"graphic -1", "graphic must be"},
        {"variant 4", "variant"},
        {"policy often", "policy must be"},
        {"cf 151", "cf must be"},
        {"press 3", "missing row"},
        {"press 3 x", "row must be"},
        {"press 3 4 middle", "unexpected"},
        {"move 3 4 right", "unexpected"},
        {"release 3 4 left", "unexpected"},
        {"drag 1 1 2", "missing row"},
        {"clear 5", "clear variant"},
        {"levelvalue 3", "missing value"},
        {"random 1,2,3", "eleven"},
        {"random 1,2,3,4,5,6,7,8,9,10,101", "eleven"},
        {"random seed x", "seed must be"},
        {"addon", "addon needs"},
        {"addon add", "missing add-on file"},
        {"addon add x.gif scale 0", "scale must be"},
        {"addon relocate 0 1 1", "add-on must be"},
        {"press 5000 1", "column must be"},
        {"addon add \"x.gif", "not closed"},
        {"firsthex 12", "four digits"},
        {"linetype 6", "line type must be"},
        {"linewidth 0", "line width must be"},
        {"textstyle 5 4 1 0", "text style value must be"},
        {"textstyle 2 4 1", "missing text style value"},
        {"showtext roads 1", "showtext needs"},
        {"los square", "los needs"},
        {"los dot size 20", "marker size must be"},
        {"title", "missing text"},
    };
    for (const BadLine& c : cases) {
        const std::string script = std::string("tool 3\n# fine so far\n") + c.line + "\ntool 4\n";
        const ScriptParseResult r = parseEditScript(script);
        EXPECT_EQ(r.errorLine, 3) << c.line;
        EXPECT_NE(r.error.find(c.reasonPart), std::string::npos) << c.line << " -> " << r.error;
    }
}

TEST(EditScript, MapPropertyCommandsSetWhatTheMapPropertiesDialogSets)
{
    const ScriptParseResult r = parseEditScript("title \"Hill 203\"\ncredits \"by us\"\ndescription d\n"
                                                "firsthex 1601\nlinetype 3\nlinewidth 2\nlinecolour 255\n"
                                                "levelorder 2\ntextstyle 2 -6 2 65280\ntextstyle 1 3 1 7\n"
                                                "showtext building 1\nshowtext water 2\nshowtext level 3\n"
                                                "los cross size 9 whitedot 11\nbaseelevation -2\n");
    // Every one of these lines parses to a MapProperty command.
    ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
    MapProperties p;
    ProgramWideProperties wide;
    for (const ScriptCommand& c : r.commands) {
        EXPECT_EQ(c.op, ScriptOp::MapProperty);
        applyMapPropertyCommand(c, p, wide);
    }
    EXPECT_EQ(p.MapTitle, "Hill 203");
    EXPECT_EQ(p.MapCredits, "by us");
    EXPECT_EQ(p.MapDescription, "d");
    EXPECT_EQ(p.FirstHex, "1601");
    // First hex "1601" gives a first-column offset of 15, one less than its leading two digits.
    EXPECT_EQ(p.FirstColumnOffset, 15);
    EXPECT_EQ(p.HexLineType, 3);
    EXPECT_EQ(p.HexLineWidth, 2);
    EXPECT_EQ(p.HexLineColor, 255);
    EXPECT_EQ(p.LevelOrder, 2);
    EXPECT_EQ(p.TextStyles[2], (TextStyle{-6, 2, 65280}));
    EXPECT_EQ(p.TextStyles[1], (TextStyle{3, 3, 7}));  // water depths stay solid
    EXPECT_EQ(p.ShowBldgText, 1);
    EXPECT_EQ(p.ShowWaterText, 2);
    EXPECT_EQ(p.ShowElevText, 3);
    EXPECT_EQ(wide.HexLOSType, 2);
    EXPECT_EQ(wide.HexLOSSize, 9);
    // The white-dot size is stored negated: 11 becomes -11.
    EXPECT_EQ(wide.WhiteLOSSize, -11);
    // LOS settings and the base elevation land in the program-wide properties, not in the map's
    // own.
    EXPECT_EQ(wide.BaseElevNum, -2);
}

TEST(EditScript, EmptyAndCommentOnlyScriptsHaveNoCommands)
{
    EXPECT_TRUE(parseEditScript("").commands.empty());
    // Carriage returns and lines of only spaces are ignored, so this script parses without error.
    EXPECT_TRUE(parseEditScript("\n\n# nothing\r\n   \n").ok());
    // Lines ending in "\r\n" parse to the same commands as lines ending in "\n".
    EXPECT_EQ(parseEditScript("tool 1\r\ngraphic 2\r\n").commands.size(), 2u);
}

}  // namespace
}  // namespace tavelin
