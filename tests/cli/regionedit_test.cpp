// Selection, copy, cut, paste and fill in edit scripts, checked on the maps they write.

#include "clifixture.h"
#include "support/minijson.h"

#include <map>
#include <regex>
#include <set>

namespace tavelin {
namespace {

namespace fs = std::filesystem;
using test::Json;
using test::parseJson;

// The folder holding the built CLI, used as --home wherever the sample maps in its Maps folder and
// their palettes are needed.
const fs::path ProgramFolder = fs::path(KORVANE_CLI).parent_path();

// The cells of a dump by position.
std::map<std::pair<int, int>, const Json*> cellsOf(const Json& dump)
{
    // Keys each object of the dump's "Cells" array by (col, row). The map holds pointers into
    // dump, so the dump must outlive it; hexes the dump leaves out have no key.
    std::map<std::pair<int, int>, const Json*> cells;
    for (const Json& c : dump["Cells"].items)
        cells[{c["col"].asInt(), c["row"].asInt()}] = &c;
    return cells;
}

// Yields 0 for a hex missing from the dump or a field its cell omits, so an omitted field and a
// stored 0 compare equal.
int fieldOf(const std::map<std::pair<int, int>, const Json*>& cells, HexPos hex, const std::string& name)
{
    const auto it = cells.find({hex.col, hex.row});
    return it == cells.end() || !it->second->has(name) ? 0 : (*it->second)[name].asInt();
}

// Yields an empty string, in the same way, for a missing cell or a cell with no note.
std::string noteOf(const std::map<std::pair<int, int>, const Json*>& cells, HexPos hex)
{
    const auto it = cells.find({hex.col, hex.row});
    return it == cells.end() || !it->second->has("HexNote") ? std::string() : (*it->second)["HexNote"].text;
}

struct RegionEditCliTest : test::CliFixture {
    // Writes the script to out/script.txt and edits in (a path, or "new" for an empty map) into
    // out/out.vrx. With no programFolder the run goes through cli and the fixture's home;
    // otherwise --home is put before the command.
    test::ProcessResult edit(const std::string& in, const std::string& script, const fs::path& programFolder = {})
    {
        const auto scriptFile = out.write("script.txt", script);
        std::vector<std::string> args{"edit", in, "-o", outPath("out.vrx"), "--script", scriptFile.string()};
        if (programFolder.empty())
            return cli(args);
        args.insert(args.begin(), {"--home", programFolder.string()});
        return test::runProgram(KORVANE_CLI, args);
    }

    // programFolder must hold the palettes the map uses, since the dump is made with it as --home.
    Json dump(const std::string& file, const fs::path& programFolder)
    {
        const test::ProcessResult r = test::runProgram(KORVANE_CLI, {"--home", programFolder.string(), "dump", file});
        EXPECT_EQ(r.status, 0) << r.err;
        return parseJson(r.out);
    }

    // The dump as text, without the thumbnail's size (every written map carries a new picture).
    std::string dumpText(const std::string& file, const fs::path& programFolder)
    {
        const test::ProcessResult r = test::runProgram(KORVANE_CLI, {"--home", programFolder.string(), "dump", file});
        EXPECT_EQ(r.status, 0) << r.err;
        // Every written map carries a new thumbnail, so the ThumbnailBytes key and its number are
        // cut out before two dumps are compared; all other text, separators included, stays.
        return std::regex_replace(r.out, std::regex("\"ThumbnailBytes\": *[0-9]+"), "");
    }
};

// A 4 x 4 region of a sample map pasted 6 columns right and 8 rows down: every stored field of the
// 16 hexes arrives as it was. Banks, walls and cliffs on the region's outer sides depend on the
// neighbours there, so those bits are checked against the new neighbours; undo gives the map back.
TEST_F(RegionEditCliTest, ARegionOfASampleMapPastedElsewhereKeepsEveryField)
{
    struct Case {
        const char* map;
        HexPos corner;
    };
    // Both sample maps are edited and dumped with ProgramFolder as home, since their palettes are
    // there.
    for (const Case& c : {Case{"City Block", {4, 3}}, Case{"Coastline", {3, 5}}}) {
        SCOPED_TRACE(c.map);
        const std::string in = (ProgramFolder / "Maps" / (std::string(c.map) + ".vrx")).string();
        // For example, City Block's corner (4, 3) gives the region of columns 4..7 and rows 3..6,
        // pasted at (10, 11) to cover columns 10..13 and rows 11..14.
        const HexPos target{c.corner.col + 6, c.corner.row + 8};
        // The script selects the region by two corners, copies it and pastes at target; the undo
        // run below appends one line to this same text.
        const std::string select = "select " + std::to_string(c.corner.col) + " " + std::to_string(c.corner.row) + " " +
                                   std::to_string(c.corner.col + 3) + " " + std::to_string(c.corner.row + 3) +
                                   "\ncopy\npaste " + std::to_string(target.col) + " " + std::to_string(target.row) +
                                   "\n";
        const test::ProcessResult r = edit(in, select, ProgramFolder);
        ASSERT_EQ(r.status, 0) << r.err;
        const Json source = dump(in, ProgramFolder);
        const Json pasted = dump(outPath("out.vrx"), ProgramFolder);
        const auto from = cellsOf(source);
        const auto to = cellsOf(pasted);
        // A side whose neighbour lies inside the region was copied along with that neighbour, so
        // its bit must arrive unchanged; the other sides are recomputed.
        auto inRegion = [&c](HexPos h) {
            return h.col >= c.corner.col && h.col <= c.corner.col + 3 && h.row >= c.corner.row &&
                   h.row <= c.corner.row + 3;
        };
        std::set<std::string> layersSeen;
        for (int col = c.corner.col; col <= c.corner.col + 3; ++col) {
            for (int row = c.corner.row; row <= c.corner.row + 3; ++row) {
                const HexPos a{col, row};
                const HexPos b{col + 6, row + 8};
                // Every field that is nonzero in the source is recorded in layersSeen, for the
                // count check after the loops.
                for (const HexCellField& f : HexCellFields) {
                    const std::string name = f.name;
                    const int was = fieldOf(from, a, name);
                    const int is = fieldOf(to, b, name);
                    if (was != 0)
                        layersSeen.insert(name);
                    // Every field except the three side masks must arrive exactly as it was.
                    if (name != "WaterSides" && name != "WallSides" && name != "CliffSides") {
                        EXPECT_EQ(is, was) << name << " of " << col << " " << row;
                        continue;
                    }
                    // Sides run from 1 to 6, and sideBit gives each one's bit in the mask.
                    for (int side = 1; side <= 6; ++side) {
                        const bool bitWas = (was & sideBit(side)) != 0;
                        const bool bitIs = (is & sideBit(side)) != 0;
                        if (inRegion(neighbour(a, side))) {
                            EXPECT_EQ(bitIs, bitWas) << name << " of " << col << " " << row << " side " << side;
                            continue;
                        }
                        // An outer side: a bank or wall where the new neighbour lacks the layer, a
                        // cliff where it stands lower.
                        const HexPos n = neighbour(b, side);
                        // On an outer side, a cliff bit means the new neighbour's Level is below
                        // the pasted hex's, where a missing Level reads as 0. A bank or wall bit
                        // means the pasted hex has Water or Wall and the new neighbour has none.
                        const bool expected = name == "CliffSides"
                                                  ? fieldOf(to, n, "Level") < fieldOf(to, b, "Level")
                                                  : (fieldOf(to, b, name == "WaterSides" ? "Water" : "Wall") != 0 &&
                                                     fieldOf(to, n, name == "WaterSides" ? "Water" : "Wall") == 0);
                        EXPECT_EQ(bitIs, expected) << name << " of " << col << " " << row << " side " << side;
                    }
                }
                // The hex note and the reserved fields are copied as well.
                EXPECT_EQ(noteOf(to, b), noteOf(from, a));
                for (const HexCellField& f : HexCellReservedFields)
                    EXPECT_EQ(fieldOf(to, b, f.name), fieldOf(from, a, f.name));
            }
        }
        // This guards against a region with few layers passing the checks above trivially.
        EXPECT_GE(layersSeen.size(), 20u);  // the region holds many layers, not an empty corner

        // The same script plus undo must leave a map whose dump, thumbnail size aside, equals the
        // source's.
        const test::ProcessResult undone = edit(in, select + "undo\n", ProgramFolder);
        ASSERT_EQ(undone.status, 0) << undone.err;
        EXPECT_EQ(dumpText(outPath("out.vrx"), ProgramFolder), dumpText(in, ProgramFolder));
    }
}

// Each hex of a 4 x 4 region marked by its terrain (column) and feature (row): after a paste by an
// odd number of columns, each pair of neighbours is found again, on the same side of each other.
TEST_F(RegionEditCliTest, AnOddColumnMoveKeepsEveryPairOfNeighbours)
{
    struct Case {
        HexPos corner, target;
    };
    // The moves are 5, 7 and 3 columns (all odd), with 5, 6 and 0 rows.
    for (const Case& c : {Case{{2, 3}, {7, 8}}, Case{{3, 3}, {10, 9}}, Case{{2, 2}, {5, 2}}}) {
        SCOPED_TRACE(std::to_string(c.corner.col) + " -> " + std::to_string(c.target.col));
        std::string script;
        for (int i = 0; i < 4; ++i) {
            // For i from 0 to 3, terrain i+1 is dragged down column corner.col+i and feature i+1
            // along row corner.row+i. So the hex at (corner.col+a-1, corner.row+b-1) carries
            // terrain a and feature b.
            script += "tool 0\ngraphic " + std::to_string(i + 1) + "\ndrag";
            for (int row = c.corner.row; row < c.corner.row + 4; ++row)
                script += " " + std::to_string(c.corner.col + i) + " " + std::to_string(row);
            script += "\ntool 3\ngraphic " + std::to_string(i + 1) + "\ndrag";
            for (int col = c.corner.col; col < c.corner.col + 4; ++col)
                script += " " + std::to_string(col) + " " + std::to_string(c.corner.row + i);
            script += "\n";
        }
        script += "select " + std::to_string(c.corner.col) + " " + std::to_string(c.corner.row) + " " +
                  std::to_string(c.corner.col + 3) + " " + std::to_string(c.corner.row + 3) + "\ncut\npaste " +
                  std::to_string(c.target.col) + " " + std::to_string(c.target.row) + "\n";
        // A new map starts empty, so the dump can use the fixture's home.
        const test::ProcessResult r = edit("new", script);
        ASSERT_EQ(r.status, 0) << r.err;
        const Json map = dump(outPath("out.vrx"), home.path());

        // On the marked map, only the 16 region hexes carry both a terrain and a feature, so each
        // mark names one hex.
        std::map<std::pair<int, int>, HexPos> found;  // (terrain, feature) -> where the hex is now
        for (const Json& cell : map["Cells"].items)
            if (cell.has("Terrain") && cell.has("Feature"))
                found[{cell["Terrain"].asInt(), cell["Feature"].asInt()}] = {cell["col"].asInt(), cell["row"].asInt()};
        ASSERT_EQ(found.size(), 16u);  // the cut left nothing behind, the paste put all 16 down
        // Mark (1, 1) is the region's corner, so the paste puts it at target.
        EXPECT_EQ(found[std::make_pair(1, 1)], c.target);
        for (const auto& [mark, at] : found) {
            // The mark gives back the original position: with corner (2, 3), mark (2, 3) stood at
            // (3, 5).
            const HexPos source{c.corner.col + mark.first - 1, c.corner.row + mark.second - 1};
            for (int side = 1; side <= 6; ++side) {
                const HexPos n = neighbour(source, side);
                // A neighbour outside the region has a mark not in found, so it is skipped.
                const std::pair<int, int> nMark{n.col - c.corner.col + 1, n.row - c.corner.row + 1};
                if (found.count(nMark) == 0)
                    continue;
                // After the move, the neighbour on the same side must be the hex carrying that
                // neighbour's mark.
                EXPECT_EQ(neighbour(at, side), found[nMark]) << mark.first << "," << mark.second << " side " << side;
            }
        }
    }
}

TEST_F(RegionEditCliTest, FillStopsAtAColumnOfAnotherGraphic)
{
    // Runs a script on a new map and counts the hexes whose terrain is 1.
    auto terrainHexes = [this](const std::string& script) {
        const test::ProcessResult r = edit("new", script);
        EXPECT_EQ(r.status, 0) << r.err;
        int count = 0;
        const Json map = dump(outPath("out.vrx"), home.path());  // the loop below reads into it: keep it alive
        for (const Json& cell : map["Cells"].items)
            count += cell.has("Terrain") && cell["Terrain"].asInt() == 1 ? 1 : 0;
        return count;
    };
    // On an empty map the fill reaches every hex: 16 columns (0..15) times 17 rows (0..16) gives
    // 272.
    EXPECT_EQ(terrainHexes("tool 0\ngraphic 1\nfill 5 5\n"), 272);
    // Graphic 2 painted on column 8 across all rows 0..16 splits the map, so a fill from (5, 5)
    // covers only columns 0..7: 8 x 17 = 136.
    std::string column = "tool 0\ngraphic 2\ndrag";
    for (int row = 0; row <= 16; ++row)
        column += " 8 " + std::to_string(row);
    EXPECT_EQ(terrainHexes(column + "\ngraphic 1\nfill 5 5\n"), 136);
    // A single undo after the fill leaves no terrain 1, so the whole fill was one undo step.
    EXPECT_EQ(terrainHexes("tool 0\ngraphic 1\nfill 5 5\nundo\n"), 0);  // one undo step
}

TEST_F(RegionEditCliTest, SelectSameAndOneLayerCopies)
{
    // Terrain 2 goes on (1,1), (1,2) and (9,9), terrain 3 on (14,16), and tool 7 puts graphic 1 on
    // (1,1). selectsame picks the three terrain-2 hexes; then (9,9) is removed and (12,12) added.
    // copy 0 takes terrain only, and paste 3 5 shifts by 2 columns and 4 rows, so (1,2) lands on
    // (3,6) and (12,12) on (14,16). Finally, cut 7 over the whole map removes only the tool-7
    // layer.
    const test::ProcessResult r = edit("new", "tool 0\ngraphic 2\ndrag 1 1 1 2 9 9\n"
                                              "graphic 3\npress 14 16\n"
                                              "tool 7\ngraphic 1\npress 1 1\n"
                                              "tool 0\nselectsame 1 1\n"
                                              "select 9 9 9 9 remove\n"
                                              "select 12 12 12 12 add\n"
                                              "copy 0\n"
                                              "selectnone\n"
                                              "paste 3 5\n"  // terrain only: (1, 1) lands on (3, 5)
                                              "tool 7\nselectall\ncut 7\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto cells = cellsOf(dump(outPath("out.vrx"), home.path()));
    EXPECT_EQ(fieldOf(cells, {3, 5}, "Terrain"), 2);
    EXPECT_EQ(fieldOf(cells, {3, 6}, "Terrain"), 2);
    EXPECT_EQ(fieldOf(cells, {14, 16}, "Terrain"), 0);  // 12 12 was selected with no terrain
    EXPECT_EQ(fieldOf(cells, {9, 9}, "Terrain"), 2);
    EXPECT_EQ(fieldOf(cells, {11, 13}, "Terrain"), 0);  // where 9 9 would have landed
    EXPECT_EQ(fieldOf(cells, {1, 1}, "Terrain"), 2);    // copied, not cut
    EXPECT_EQ(fieldOf(cells, {1, 1}, "Wall"), 0);       // the walls were cut, the terrain stays
}

TEST_F(RegionEditCliTest, RegionCommandsThatCannotBeDoneStopTheScript)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // Each message starts with script.txt and the line that failed; each failing run must exit
    // with status 1 and write no output map.
    const Case cases[] = {
        {"copy\n", "script.txt:1: nothing is selected"},
        {"select 20 20 30 30\ncut 3\n", "script.txt:2: nothing is selected"},
        {"paste 3 3\n", "script.txt:1: nothing has been copied"},
        {"tool 7\nfill 3 3\n", "script.txt:2: fill works with tools 0, 1, 3, 6 and 8"},
        {"tool 0\nfill 16 3\n", "script.txt:2: fill needs a hex of the map (columns 0..15, rows 0..16)"},
        {"tool 10\nselectsame 3 3\n", "script.txt:2: selectsame needs a painting tool"},
        {"select 1 2 3\n", "script.txt:1: missing row"},
        {"select 1 2 3 4 sideways\n", "script.txt:1: select takes add or remove after its corners"},
        {"copy 9\n", "script.txt:1: layer must be a whole number from 0 to 8"},
        {"paste 3\n", "script.txt:1: missing row"},
        {"selectnone 3\n", "script.txt:1: unexpected \"3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const test::ProcessResult r = edit("new", c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(outPath("out.vrx")));
    }
}

}  // namespace
}  // namespace tavelin
