// `palette copy`, `palette delete` and `palette prune` run as a user runs them.

#include "clifixture.h"

#include <algorithm>
#include <fstream>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

struct PaletteFoldersCliTest : test::CliFixture {
    // Every entry below the program folder, so that a test can see that nothing changed.
    std::vector<std::string> tree() const
    {
        // The paths are taken relative to home and sorted, since recursive_directory_iterator has
        // no fixed order, so two listings match only when the same entries exist.
        std::vector<std::string> entries;
        // By default the iterator does not descend into a linked folder, so a link such as
        // Palettes/Alias is one entry without its contents.
        for (auto it = fs::recursive_directory_iterator(home.path()); it != fs::recursive_directory_iterator(); ++it)
            entries.push_back(it->path().lexically_relative(home.path()).string());
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(PaletteFoldersCliTest, CopyThenDeleteACustomPalette)
{
    home.write("Palettes/Basic/Terrain/grass.gif", "grass");
    // copy makes a custom palette holding Basic's files; dump then reports the copy's own name as
    // CurrentPalette, and list puts it under the custom palettes.
    auto r = cli({"palette", "copy", "Basic", "My Basic"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(home / "Palettes/My Basic/Terrain/grass.gif"));
    r = cli({"palette", "dump", "My Basic"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"CurrentPalette\": \"My Basic\""), std::string::npos) << r.out;
    EXPECT_NE(cli({"palette", "list"}).out.find("=== Custom palettes ===\nMy Basic\n"), std::string::npos);

    // delete removes the whole copied folder and leaves Basic's file in place.
    r = cli({"palette", "delete", "My Basic"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(home / "Palettes/My Basic"));
    EXPECT_TRUE(fs::exists(home / "Palettes/Basic/Terrain/grass.gif"));
}

TEST_F(PaletteFoldersCliTest, RefusedNamesAndMissingPalettesChangeNothing)
{
    home.write("Palettes/Mine/readme.txt", "mine");
    home.write("x/keep.txt", "outside");
    const std::vector<std::string> before = tree();
    // Refusals (a bad name, an existing target, a standard palette, wrong arguments) exit with 1;
    // a palette that does not exist exits with 2; none may change the tree.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string reason;
    } cases[] = {
        {{"palette", "copy", "Basic", "../x"}, 1, "Palette Name Refused: The palette name \"../x\" is refused"},
        {{"palette", "copy", "../x", "Stolen"}, 1, "Palette Name Refused: The palette name \"../x\" is refused"},
        {{"palette", "copy", "Basic", "Mine"}, 1, "The palette Mine already exists."},
        {{"palette", "copy", "Mine", "advanced"}, 1, "advanced is a standard palette"},
        {{"palette", "copy", "Nowhere", "Other"}, 2, "The palette Nowhere does not exist."},
        {{"palette", "delete", "Basic"}, 1, "Basic is a standard palette"},
        {{"palette", "delete", "INTERMEDIATE"}, 1, "INTERMEDIATE is a standard palette"},
        {{"palette", "delete", ".."}, 1, "Palette Name Refused: The palette name \"..\" is refused"},
        {{"palette", "delete", "Nowhere"}, 2, "The palette Nowhere does not exist."},
        {{"palette", "prune", "basic"}, 1, "You cannot remove unused graphics of the Default (Basic) palette."},
        {{"palette", "prune", "Mine"}, 2, "The palette Mine has no readable Palette.pal."},
        {{"palette", "prune", "Mine", "--now"}, 1, "Usage: tavelin-cli [--home DIR] palette prune NAME [--dry-run]"},
        {{"palette", "copy", "Basic"}, 1, "palette copy needs NAME and NEWNAME"},
    };
    for (const auto& c : cases) {
        const test::ProcessResult r = cli(c.args);
        // Every case has at least three arguments, so args[1] and args[2] always exist for the
        // failure text.
        EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[2] << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    EXPECT_EQ(tree(), before);
}

TEST_F(PaletteFoldersCliTest, PruneListsEachFileAndDryRunKeepsThem)
{
    // Intermediate's own terrain graphics 13..20 name g13.gif .. g20.gif; g1.gif is Basic's.
    home.write("Palettes/Intermediate/Terrain/g13.gif");
    home.write("Palettes/Intermediate/Terrain/g1.gif");
    home.write("Palettes/Intermediate/Sides/Walls/1.gif");
    home.write("Palettes/Intermediate/Sides/Walls/old.gif");

    // The dry run lists each file that is not one of the palette's own graphics and removes none
    // of them.
    auto r = cli({"palette", "prune", "Intermediate", "--dry-run"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "would remove Terrain/g1.gif\nwould remove Sides/Walls/old.gif\n");
    EXPECT_TRUE(fs::exists(home / "Palettes/Intermediate/Terrain/g1.gif"));

    r = cli({"palette", "prune", "Intermediate"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The real run removes exactly the two listed files; g13.gif and Sides/Walls/1.gif stay as
    // Intermediate's own.
    EXPECT_EQ(r.out, "removed Terrain/g1.gif\nremoved Sides/Walls/old.gif\n");
    EXPECT_FALSE(fs::exists(home / "Palettes/Intermediate/Terrain/g1.gif"));
    EXPECT_TRUE(fs::exists(home / "Palettes/Intermediate/Terrain/g13.gif"));
    EXPECT_TRUE(fs::exists(home / "Palettes/Intermediate/Sides/Walls/1.gif"));
}

TEST_F(PaletteFoldersCliTest, NamesThatWouldBreakTheListAreRefused)
{
    const std::vector<std::string> before = tree();
    // A newline, a BEL control character and a 0xFF byte, which is not valid UTF-8; copy, delete
    // and prune must each refuse all three with status 1.
    for (const std::string name : {"Two\nLines", "Bell\x07", "Bad \xFF"}) {
        SCOPED_TRACE(name);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"palette", "copy", "Basic", name},
                                                     std::vector<std::string>{"palette", "delete", name},
                                                     std::vector<std::string>{"palette", "prune", name}}) {
            const test::ProcessResult r = cli(args);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("Palette Name Refused: The palette name \""), std::string::npos) << r.err;
            // stderr must hold exactly one newline, so the name's own newline was not printed raw.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        }
    }
    EXPECT_EQ(tree(), before);
}

// `ln -s Basic Palettes/Alias`: nothing done to Alias may change Basic.
TEST_F(PaletteFoldersCliTest, ALinkToAStandardPaletteIsNotPrunedNorDeleted)
{
    home.write("Palettes/Basic/Terrain/unused.gif", "Basic's own");
    // The link's target is the relative name "Basic", so it resolves inside Palettes to the
    // standard Basic folder.
    fs::create_directory_symlink("Basic", home / "Palettes/Alias");
    const std::vector<std::string> before = tree();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"palette", "prune", "Alias"},
                                                 std::vector<std::string>{"palette", "delete", "Alias"}}) {
        const test::ProcessResult r = cli(args);
        EXPECT_EQ(r.status, 1) << r.err;
        // Both prune and delete must refuse with status 1 and leave the tree, including Basic's
        // unused.gif, as it was.
        EXPECT_NE(r.err.find("The palette Alias is a link to a standard palette"), std::string::npos) << r.err;
    }
    EXPECT_EQ(tree(), before);
}

// A palette index cut short is reported as a damaged map is: a message and exit status 2.
TEST_F(PaletteFoldersCliTest, ADamagedPaletteFileStopsTheCommand)
{
    // A custom copy of Advanced whose Palette.pal is then cut to half its size.
    ASSERT_EQ(cli({"palette", "copy", "Advanced", "Cut"}).status, 0);
    const fs::path index = home / "Palettes/Cut/Palette.pal";
    fs::resize_file(index, fs::file_size(index) / 2);
    const auto map = writeBasicMap("cut.vrx", [](MapModel&) {});
    const std::string mapText = test::contentOf(map);
    std::string named = mapText;
    // The map names Cut instead of Basic: the two names are stored with a length in front.
    const std::string basic = std::string("\x05\x00", 2) + "Basic";
    const std::size_t at = named.find(basic);
    ASSERT_NE(at, std::string::npos);
    // Only the first occurrence of the name is replaced, and the new length prefix matches the
    // three letters of "Cut".
    named.replace(at, basic.size(), std::string("\x03\x00", 2) + "Cut");
    std::ofstream(map, std::ios::binary | std::ios::trunc) << named;

    // dump, check and a render of the map naming Cut must all stop with status 2 and give the full
    // path of the cut index.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"palette", "dump", "Cut"}, std::vector<std::string>{"palette", "check", "Cut"},
          std::vector<std::string>{"render", map.string(), "-o", outPath("cut.png")}}) {
        // args[1] is the subcommand for the palette commands and the map path for render.
        SCOPED_TRACE(args[0] + " " + args[1]);
        const test::ProcessResult r = cli(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("Damaged Palette File: The palette file " + (home / "Palettes").string() +
                             "/Cut/Palette.pal is damaged: it ends after "),
                  std::string::npos)
            << r.err;
    }
    // The refused render must not leave an image behind.
    EXPECT_FALSE(fs::exists(outPath("cut.png")));
}

// A map whose palette is not installed is drawn with Basic: said on stderr, but no failure.
TEST_F(PaletteFoldersCliTest, AMapWhosePaletteIsMissingSaysWhatItIsDrawnWith)
{
    // The palette "Gone" exists only inside the written map and not under Palettes, so each
    // drawing command falls back to Basic.
    PaletteTables palette = test::makePalette("Gone", 12, 3);
    MapModel map = test::makeMap(palette);
    const fs::path file = home / "gone.vrx";
    ASSERT_EQ(writeMap(file, map, palette, {}), "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", file.string(), "-o", outPath("gone.png")},
          std::vector<std::string>{"datasheet", file.string(), "-o", outPath("gone.pdf")},
          std::vector<std::string>{"print", file.string(), "-o", outPath("print.pdf"), "--size", "fit"}}) {
        SCOPED_TRACE(args[0]);
        const test::ProcessResult r = cli(args);
        // The fallback is a warning only: each command still exits with 0.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("palette Gone is not installed; drawn with Basic"), std::string::npos) << r.err;
    }
    // A map on the installed Basic palette renders without any "not installed" warning.
    const test::ProcessResult installed = cli({"render", writeBasicMap("basic.vrx", [](MapModel&) {}).string(), "-o",
                                               outPath("basic.png")});
    EXPECT_EQ(installed.status, 0);
    EXPECT_EQ(installed.err.find("not installed"), std::string::npos) << installed.err;
}

}  // namespace
}  // namespace tavelin
