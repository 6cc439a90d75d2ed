// The generator as a whole: the same catalogue always draws the same bytes, a broken catalogue is
// refused with its line, and the palette check of tavelin-cli passes on what it draws and catches
// damaged pictures.
#include "generatedtree.h"

#include "catalogue.h"
#include "model/binaryio.h"
#include "platform/giffile.h"
#include "platform/keycolour.h"
#include "support/runprocess.h"

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <map>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

// Maps each regular file's path, relative to the folder, to its bytes. Folders and other entries
// are skipped. The std::map keeps names sorted, so two trees can be compared name by name.
std::map<std::string, Bytes> filesUnder(const fs::path& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        Bytes bytes;
        EXPECT_TRUE(readWholeFile(entry.path(), bytes));
        files[fs::relative(entry.path(), folder).string()] = std::move(bytes);
    }
    return files;
}

// Draws a second tree into a fresh folder and compares it byte for byte with the shared tree drawn
// once for the whole test program.
TEST(Generator, DrawsTheSameBytesEveryTime)
{
    test::TempFolder again;
    ASSERT_EQ(palettegen::generateProgramFolder(KORVANE_DATA, again.path()), "");
    const auto first = filesUnder(test::generatedProgramFolder());
    const auto second = filesUnder(again.path());
    // A floor on the file count stops two empty or nearly empty trees from passing as equal.
    ASSERT_GT(first.size(), 500u);
    // Equal sizes, plus every name of the first tree being found in the second, mean both trees
    // hold the same set of names.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between two runs";
    }
}

TEST(Generator, RefusesABrokenCatalogueWithItsLine)
{
    struct Case {
        const char* line;
        const char* expected;
    };
    // Each broken line is written as the third line of Basic.tsv, after the comment and the
    // header. That is why every error must cite Basic.tsv:3: as well as its own reason.
    const Case cases[] = {
        {"Terrain\t2\tSand\tSand.gif\t0\t0\t0\t0\tSand\t0\tsand\t\t", "graphic number 2 where 1 comes next"},
        {"Moon\t1\tSand\tSand.gif\t0\t0\t0\t0\tSand\t0\tsand\t\t", "unknown group"},
        {"Terrain\t1\tA description far longer than thirty\tSand.gif\t0\t0\t0\t0\t\t0\tsand\t\t", "description"},
        {"Terrain\t1\tSand\tSand.gif\tx\t0\t0\t0\tSand\t0\tsand\t\t", "not a number"},
        {"Terrain\t1\tSand\tSand.gif\t0\t0\t0\t0\tSand\t0\tsand\tnokey\t", "key=value"},
    };
    for (const Case& c : cases) {
        test::TempFolder data;
        // There are 13 tab-separated columns. Each case line supplies all 13, so only the
        // deliberately bad field is wrong.
        const std::string header = "group\tnumber\tdescription\tfile\theight\tmove\ttohit\tflips\thextext\tcf\trecipe\tparams\trules\n";
        data.write("palettes/Basic.tsv", "# comment\n" + header + c.line + "\n");
        // The other catalogue files carry only their headers, so the only faulty line anywhere is
        // the case's line in Basic.tsv.
        data.write("palettes/Intermediate.tsv", header);
        data.write("palettes/Advanced.tsv", header);
        data.write("pictures.tsv", "folder\tfile\trecipe\twidth\theight\tparams\n");
        palettegen::Catalogue catalogue;
        const std::string error = palettegen::readCatalogue(data.path(), catalogue);
        EXPECT_NE(error.find("Basic.tsv:3:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Generator, PaletteCheckPassesAndCatchesDamage)
{
    const fs::path source = test::generatedProgramFolder();
    // As on a console without a desktop session: Qt's note about the runtime folder is no news to
    // the user and must not show.
    unsetenv("XDG_RUNTIME_DIR");
    // Each standard palette passes the check with exit status 0, a report of no problems, and
    // nothing at all on standard error.
    for (const char* name : {"Basic", "Intermediate", "Advanced"}) {
        const test::ProcessResult r = test::runProgram(KORVANE_CLI, {"--home", source.string(), "palette", "check", name});
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("no problems"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }

    test::TempFolder home;
    // The damage is done to a copy, so the shared tree stays intact for the other tests.
    fs::copy(source, home.path(), fs::copy_options::recursive);
    const fs::path basic = home / "Palettes/Basic";
    // Four separate faults are planted in Basic: a missing file, a picture of the wrong size, a
    // non-key pixel near the corner outside the hex, and a file that cannot be decoded.
    fs::remove(basic / "Terrain/Sand.gif");
    QImage small(100, 100, QImage::Format_ARGB32);
    small.fill(KeyColour);
    ASSERT_EQ(writeGif(basic / "Water/Water3.gif", small), "");
    QImage fringe(287, 287, QImage::Format_ARGB32);
    fringe.fill(KeyColour);
    fringe.setPixel(2, 2, qRgb(250, 90, 250));
    ASSERT_EQ(writeGif(basic / "Levels/Level4.gif", fringe), "");
    std::ofstream(basic / "Features/Rough.gif", std::ios::binary) << "GIF89a broken";

    // Checking Advanced is expected to report faults in Basic's files with the Basic/ prefix,
    // because Advanced builds on Basic. Four problems give exit status 2.
    const test::ProcessResult r = test::runProgram(KORVANE_CLI, {"--home", home.path().string(), "palette", "check", "Advanced"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Basic/Terrain/Sand.gif: missing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Basic/Water/Water3.gif: is 100 x 100, not 287 x 287"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Basic/Levels/Level4.gif: 1 pixels outside the hex are not the key colour"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Basic/Features/Rough.gif: cannot be decoded"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 problems"), std::string::npos) << r.out;

    const fs::path sheet = home / "sheet.png";
    const test::ProcessResult s =
        test::runProgram(KORVANE_CLI, {"--home", source.string(), "palette", "sheet", "Intermediate", "-o", sheet.string()});
    EXPECT_EQ(s.status, 0) << s.err;
    const QImage image(QString::fromStdString(sheet.string()));
    // The sheet of Intermediate is expected to be 1800 pixels wide and more than 2000 pixels tall.
    EXPECT_EQ(image.width(), 1800);
    EXPECT_GT(image.height(), 2000);
    // An unknown palette gives status 2, while a missing -o output gives status 1. The two
    // failures are told apart by their status.
    EXPECT_EQ(test::runProgram(KORVANE_CLI, {"--home", source.string(), "palette", "sheet", "Nowhere", "-o", sheet.string()}).status, 2);
    EXPECT_EQ(test::runProgram(KORVANE_CLI, {"--home", source.string(), "palette", "sheet", "Basic"}).status, 1);
}

} // namespace
} // namespace tavelin
