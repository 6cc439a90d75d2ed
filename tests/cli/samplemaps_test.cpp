// The sample maps of the program folder, as a new user opens them: each renders without a message,
// and its rivers, streams and roads run on from hex to hex. A path stops inside the sheet only where
// the map's script says it is meant to ("# path end: C R").

#include "model/hexgrid.h"
#include "support/minijson.h"
#include "support/runprocess.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tavelin {
namespace {

namespace fs = std::filesystem;
using test::Json;

const fs::path ProgramFolder = fs::path(KORVANE_CLI).parent_path();
const fs::path SampleScripts = fs::path(KORVANE_SOURCE_DIR) / "data/maps";

struct PathEnd {
    int col, row;
    std::string layer;
    auto operator<=>(const PathEnd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PathEnd& end)
{
    return out << end.layer << " at " << end.col << " " << end.row;
}

// The ends a script declares: "# path end: C R LAYER" (LAYER: natural, lower or upper).
std::set<PathEnd> declaredEnds(const fs::path& script)
{
    std::set<PathEnd> ends;
    std::ifstream in(script);
    const std::string tag = "# path end: ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(tag, 0) != 0)
            continue;
        std::istringstream fields(line.substr(tag.size()));
        PathEnd end;
        fields >> end.col >> end.row >> end.layer;
        ends.insert(end);
    }
    return ends;
}

// Where a path of the map stops on the sheet: a hex whose path leaves through a side into a sheet
// hex whose path of the same layer does not come back through it, or a hex where a path ends in the
// centre.
std::set<PathEnd> pathEnds(const Json& dump)
{
    const std::pair<const char*, const char*> layers[] = {
        {"natural", "NaturalSides"}, {"lower", "LowerSides"}, {"upper", "UpperSides"}};
    std::set<PathEnd> ends;
    for (const auto& [layer, field] : layers) {
        std::map<std::pair<int, int>, int> sides;
        const Json& cells = dump["Cells"];
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].has(field))
                sides[{cells[i]["col"].asInt(), cells[i]["row"].asInt()}] = cells[i][field].asInt();
        for (const auto& [hex, mask] : sides) {
            if (!isSheetHex(hex.first, hex.second))
                continue;
            int used = 0;
            for (int side = 1; side <= 6; ++side) {
                if ((mask & sideBit(side)) == 0)
                    continue;
                ++used;
                const HexPos next = neighbour({hex.first, hex.second}, side);
                const auto there = sides.find({next.col, next.row});
                const int back = there == sides.end() ? 0 : there->second;
                if (isSheetHex(next.col, next.row) && (back & facingBit(side)) == 0)
                    ends.insert({hex.first, hex.second, layer});
            }
            if (used == 1)
                ends.insert({hex.first, hex.second, layer});
        }
    }
    return ends;
}

TEST(SampleMaps, EachRendersAndItsPathsRunOnExceptWhereMeantToEnd)
{
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(SampleScripts))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
            scripts.push_back(entry.path());
    ASSERT_FALSE(scripts.empty());

    test::TempFolder out;
    for (const fs::path& script : scripts) {
        const fs::path map = ProgramFolder / "Maps" / (script.stem().string() + ".vrx");
        SCOPED_TRACE(map.string());
        ASSERT_TRUE(fs::exists(map));
        const test::ProcessResult render = test::runProgram(
            KORVANE_CLI, {"--home", ProgramFolder.string(), "render", map.string(), "-o", (out / "map.png").string()});
        EXPECT_EQ(render.status, 0) << render.err;
        EXPECT_EQ(render.err, "");  // no graphic missing, nothing removed

        const test::ProcessResult dump =
            test::runProgram(KORVANE_CLI, {"--home", ProgramFolder.string(), "dump", map.string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        const std::set<PathEnd> found = pathEnds(test::parseJson(dump.out));
        const std::set<PathEnd> meant = declaredEnds(script);
        for (const PathEnd& end : found)
            EXPECT_TRUE(meant.count(end)) << "a path stops here: " << end;
        for (const PathEnd& end : meant)
            EXPECT_TRUE(found.count(end)) << "declared, but no path ends here: " << end;
    }
}

} // namespace
} // namespace tavelin
