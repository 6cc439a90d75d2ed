/*
 * Tests removeUnusedGraphics on a temporary palettes folder. The fixture writes the standard
 * palettes and Mine, which builds on Basic, then plants files Mine's index names, files it does
 * not name, and a link to a file outside the palettes. Each test calls the function with a palette
 * name, optional unsaved tables and a dry-run flag. It then checks the report's error, its message
 * and its list of removed paths, which are relative to the palette folder, against what is left on
 * disk.
 */
#include "palettefixture.h"

#include "palette/palettefolders.h"
#include "palette/paletteprune.h"

#include <gtest/gtest.h>

namespace tavelin::palettetest {
namespace {

// Makes any missing parent folders and writes a few placeholder bytes. Only the file's name and
// presence matter to the pruning, never its content.
void touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    // Opening with truncation means touching an existing file just rewrites it, so a test may
    // touch the same name twice.
    std::ofstream(file, std::ios::binary) << "picture";
}

// "Mine" builds on Basic (3 graphics a group) with 2 graphics of its own in every group (tag 3): its
// own terrain files are g3.0.4.gif and g3.0.5.gif, its own natural path types name p3.2.4-0.gif ..
// p3.2.5-24.gif. Basic's names found in Mine's folders are not Mine's: Basic draws them from its own.
class RemoveUnusedGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeStandardPalettes(palettes());
        writeTestPalette(palettes(), "Mine", 3, 2, PaletteKind::BuildsOnBasic, BasicCounts);
        // These are expected to survive. Top-level and nested-subfolder files such as readme.txt
        // and Terrain/sub/x.gif are outside the group folders' direct contents. G3.0.5.GIF differs
        // from an indexed name only in case. Sides/Cliffs 1 and 6 and Sides/Walls 2 are numbers
        // the test expects kept.
        for (const char* kept :
             {"readme.txt", "Terrain/g3.0.4.gif", "Terrain/G3.0.5.GIF", "Terrain/sub/x.gif", "Water/g3.1.4.gif",
              "Natural/p3.2.4-0.gif", "Natural/p3.2.5-24.gif", "Paths/p3.4.5-23.gif", "Levels/g3.8.5.gif",
              "Sides/Cliffs/1.gif", "Sides/Cliffs/6.GIF", "Sides/Banks/3.gif", "Sides/Walls/2.gif"})
            touch(mine() / kept);
        // These are expected to go. Terrain/g1.0.1.gif is a Basic name, which Mine does not own.
        // Paths/p3.2.4-0.gif and Details/g3.0.4.gif are Mine's names in the wrong group folder.
        // Sides/Cliffs/7 and Sides/Walls/12 are numbers the test expects removed.
        for (const char* unused :
             {"Terrain/old.gif", "Terrain/g1.0.1.gif", "Natural/stray.bmp", "Paths/p3.2.4-0.gif", "Details/g3.0.4.gif",
              "Sides/Cliffs/7.gif", "Sides/Banks/notes.txt", "Sides/Walls/12.gif"})
            touch(mine() / unused);
        touch(outside() / "keep.gif");
        // The link sits in a group folder and names nothing in the index. It must be removed as a
        // link, leaving outside()/keep.gif untouched.
        fs::create_symlink(outside() / "keep.gif", mine() / "Water" / "link.gif");
    }
    fs::path palettes() const { return temp.path() / "Palettes"; }
    fs::path mine() const { return palettes() / "Mine"; }
    fs::path outside() const { return temp.path() / "Outside"; }

    TempFolder temp;
};

// The report is compared as a whole vector, so this order is part of the contract: group folder by
// group folder, with Terrain's two files in name order.
const std::vector<std::string> UnusedOfMine = {
    "Terrain/g1.0.1.gif", "Terrain/old.gif",    "Water/link.gif",        "Natural/stray.bmp",  "Paths/p3.2.4-0.gif",
    "Details/g3.0.4.gif", "Sides/Cliffs/7.gif", "Sides/Banks/notes.txt", "Sides/Walls/12.gif",
};

TEST_F(RemoveUnusedGraphicsTest, RemovesWhatNoOwnGraphicNamesAndKeepsTheRest)
{
    const UnusedGraphicsReport report = removeUnusedGraphics(palettes(), "Mine", nullptr, false);
    ASSERT_TRUE(report.ok()) << report.message;
    EXPECT_EQ(report.removed, UnusedOfMine);
    for (const std::string& file : UnusedOfMine)
        EXPECT_FALSE(fs::exists(fs::symlink_status(mine() / file))) << file;
    for (const char* kept : {"readme.txt", "Terrain/g3.0.4.gif", "Terrain/G3.0.5.GIF", "Terrain/sub/x.gif",
                             "Natural/p3.2.5-24.gif", "Sides/Cliffs/6.GIF"})
        EXPECT_TRUE(fs::exists(mine() / kept)) << kept;
    // The link went, never what it points to.
    EXPECT_TRUE(fs::exists(outside() / "keep.gif"));

    // The palette still reads as it did.
    Loaded loaded;
    EXPECT_EQ(readPalette(palettes(), "Mine", *loaded.tables, *loaded.map, {}), PaletteReadStatus::Ok);
    // Mine's own fourth terrain graphic still resolves after pruning, so no file the index needs
    // was deleted.
    EXPECT_EQ(loaded.tables->graphic(0, 4), sampleGraphic(3, 0, 4));
}

TEST_F(RemoveUnusedGraphicsTest, DryRunListsTheSameFilesAndRemovesNothing)
{
    // The name is given in lower case, so the palette is found without regard to case. The true
    // flag reports the same list but deletes nothing.
    const UnusedGraphicsReport report = removeUnusedGraphics(palettes(), "mine", nullptr, true);
    ASSERT_TRUE(report.ok()) << report.message;
    EXPECT_EQ(report.removed, UnusedOfMine);
    for (const std::string& file : UnusedOfMine)
        EXPECT_TRUE(fs::exists(fs::symlink_status(mine() / file))) << file;
}

TEST_F(RemoveUnusedGraphicsTest, NamesOfUnsavedChangesAreKeptToo)
{
    // The editor's tables: Mine with a renamed terrain graphic and an added detail, not saved yet.
    auto unsaved = makeTables(3, 2, PaletteKind::BuildsOnBasic, BasicCounts);
    // Renaming graphic 4 of group 0 in the unsaved tables makes Terrain/old.gif a needed name.
    unsaved->PaletteGraphics[0][4].FileName = "old.gif";
    // Growing the Details group from 5 to 6 entries (3 from Basic, 2 of Mine's own) makes index 6
    // part of the group, so the name set on the next line counts.
    unsaved->GroupCount[6] += 1;
    // The name differs from Details/g3.0.4.gif only in case, and that file is still expected to be
    // kept.
    unsaved->PaletteGraphics[6][6].FileName = "G3.0.4.gif";
    const UnusedGraphicsReport report = removeUnusedGraphics(palettes(), "Mine", unsaved.get(), false);
    ASSERT_TRUE(report.ok()) << report.message;
    EXPECT_TRUE(fs::exists(mine() / "Terrain/old.gif"));
    EXPECT_TRUE(fs::exists(mine() / "Details/g3.0.4.gif"));
    // The saved palette still names its file: it stays although the unsaved tables no longer name it.
    EXPECT_TRUE(fs::exists(mine() / "Terrain/g3.0.4.gif"));
    // Exactly the two files named only by the unsaved tables are spared. Every other unused file
    // is still removed.
    EXPECT_EQ(report.removed.size(), UnusedOfMine.size() - 2);
}

TEST_F(RemoveUnusedGraphicsTest, AStandalonePaletteKeepsAllItsGraphics)
{
    // Alone is standalone (tag 4, two graphics a group), so its numbers from 1 are its own rather
    // than Basic's. Files 1 and 2 are kept, and file 3, past the group's count, is the only one
    // removed.
    writeTestPalette(palettes(), "Alone", 4, 2);
    touch(palettes() / "Alone/Terrain/g4.0.1.gif");
    touch(palettes() / "Alone/Terrain/g4.0.2.gif");
    touch(palettes() / "Alone/Terrain/g4.0.3.gif");
    const UnusedGraphicsReport report = removeUnusedGraphics(palettes(), "Alone", nullptr, false);
    ASSERT_TRUE(report.ok()) << report.message;
    EXPECT_EQ(report.removed, std::vector<std::string>{"Terrain/g4.0.3.gif"});
}

TEST_F(RemoveUnusedGraphicsTest, AGroupFolderThatIsALinkIsLeftAlone)
{
    fs::remove_all(mine() / "Terrain");
    fs::create_directories(outside() / "Pictures");
    touch(outside() / "Pictures/old.gif");
    // The Terrain group folder becomes a link to a folder outside the palette. old.gif behind it
    // would otherwise be unused.
    fs::create_directory_symlink(outside() / "Pictures", mine() / "Terrain");
    const UnusedGraphicsReport report = removeUnusedGraphics(palettes(), "Mine", nullptr, false);
    ASSERT_TRUE(report.ok()) << report.message;
    EXPECT_TRUE(fs::exists(outside() / "Pictures/old.gif"));
}

TEST_F(RemoveUnusedGraphicsTest, RefusedPalettesTouchNothing)
{
    fs::create_directories(palettes() / "NoIndex/Terrain");
    touch(palettes() / "NoIndex/Terrain/a.gif");
    touch(palettes() / "Basic/Terrain/unused.gif");
    // Each case fixes the error code and the exact message. Basic is refused in any letter case, a
    // name that leaves the palettes folder is refused, and a folder without a readable Palette.pal
    // is treated as not found.
    const struct {
        const char* name;
        int error;
        std::string message;
    } cases[] = {
        {"Basic", PaletteFolderError::BadName,
         "You cannot remove unused graphics of the Default (Basic) palette."},
        {"BASIC", PaletteFolderError::BadName,
         "You cannot remove unused graphics of the Default (Basic) palette."},
        {"../Outside", PaletteFolderError::BadName, refusedPaletteNameMessage("../Outside")},
        {"Nowhere", PaletteFolderError::NotFound, "The palette Nowhere does not exist."},
        {"NoIndex", PaletteFolderError::NotFound, "The palette NoIndex has no readable Palette.pal."},
    };
    for (const auto& c : cases) {
        const UnusedGraphicsReport report = removeUnusedGraphics(palettes(), c.name, nullptr, false);
        EXPECT_EQ(report.error, c.error) << c.name;
        EXPECT_EQ(report.message, c.message) << c.name;
        EXPECT_TRUE(report.removed.empty()) << c.name;
    }
    // The refusals must have deleted nothing. That includes an unused file inside Basic and the
    // file outside the palettes.
    EXPECT_TRUE(fs::exists(palettes() / "NoIndex/Terrain/a.gif"));
    EXPECT_TRUE(fs::exists(palettes() / "Basic/Terrain/unused.gif"));
    EXPECT_TRUE(fs::exists(outside() / "keep.gif"));
}

}  // namespace
}  // namespace tavelin::palettetest
