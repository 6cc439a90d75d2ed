/*
 * Tests copying, deleting and listing palette folders below a palettes folder, using real files in
 * a temporary folder. The fixture builds a "Source" palette with nested picture folders and an
 * empty folder, plus an "Outside" folder beside the palettes that no operation may change. treeOf
 * takes a sorted snapshot of a tree, so a test compares whole trees before and after an operation.
 * The tests cover name checks, lookup that ignores case, symbolic links inside a palette and links
 * used as palettes, cleanup after a failed copy, and the sweeping of hidden work folders guarded
 * by flock locks.
 */
#include "palettefixture.h"
#include "support/tempfolder.h"

#include "palette/palettefolders.h"
#include "palette/paletteprune.h"

#include <gtest/gtest.h>

#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavelin::palettetest {
namespace {

// Creates the parent folders first so a test can write a file at any depth in one call; binary
// mode writes the text bytes unchanged.
void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every entry below a folder as "relative path" + a type mark, sorted.
std::vector<std::string> treeOf(const fs::path& folder)
{
    std::vector<std::string> entries;
    // symlink_status marks a link with "@" instead of describing its target, and the default
    // recursive_directory_iterator does not descend into directory links, so a link out to Outside
    // shows as one entry.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const auto status = it->symlink_status();
        const char* mark = fs::is_symlink(status) ? "@" : fs::is_directory(status) ? "/" : "";
        entries.push_back(it->path().lexically_relative(folder).string() + mark);
    }
    // Directory iteration order is unspecified, so the list is sorted before two trees are
    // compared.
    std::sort(entries.begin(), entries.end());
    return entries;
}

class PaletteFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tag 1 with 2 entries a group; the copy test later reads graphic (0, 2) back and expects
        // sampleGraphic(1, 0, 2).
        writeTestPalette(palettes(), "Source", 1, 2);
        writeText(palettes() / "Source" / "Terrain" / "grass.gif", "grass");
        writeText(palettes() / "Source" / "Sides" / "Cliffs" / "1.gif", "cliff one");
        // An empty folder, listed by treeOf with a trailing "/", checks that a copy keeps folders
        // that hold no files.
        fs::create_directories(palettes() / "Source" / "Details");
        // Outside is a sibling of Palettes, so any write or delete that escaped a palette would
        // show in its tree or in secret.txt.
        writeText(outside() / "secret.txt", "keep me");
    }
    fs::path palettes() const { return temp.path() / "Palettes"; }
    fs::path outside() const { return temp.path() / "Outside"; }

    TempFolder temp;
};

TEST_F(PaletteFoldersTest, CopyTakesTheWholeTree)
{
    const PaletteFolderResult result = copyPalette(palettes(), "Source", "Copy");
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.message, "");
    // Same tree, same index bytes, and an index that still reads: the copy is complete both as
    // files and as a palette.
    EXPECT_EQ(treeOf(palettes() / "Copy"), treeOf(palettes() / "Source"));
    EXPECT_EQ(test::contentOf(palettes() / "Copy" / "Sides" / "Cliffs" / "1.gif"), "cliff one");
    EXPECT_EQ(test::bytesOf(palettes() / "Copy" / "Palette.pal"), test::bytesOf(palettes() / "Source" / "Palette.pal"));

    Loaded loaded;
    PaletteReadOptions options;
    ASSERT_EQ(readPalette(palettes(), "Copy", *loaded.tables, *loaded.map, options), PaletteReadStatus::Ok);
    EXPECT_EQ(loaded.tables->graphic(0, 2), sampleGraphic(1, 0, 2));
}

TEST_F(PaletteFoldersTest, CopyFindsTheSourceIgnoringCase)
{
    EXPECT_TRUE(copyPalette(palettes(), "SOURCE", "Copy").ok());
    EXPECT_TRUE(fs::exists(palettes() / "Copy" / "Terrain" / "grass.gif"));
}

TEST_F(PaletteFoldersTest, CopyOntoAnExistingPaletteIsRefused)
{
    writeText(palettes() / "Taken" / "own.txt", "mine");
    // "source" is refused because it names the existing Source in another case; "Taken" has no
    // index yet still counts as taken, and its own file stays untouched.
    for (const char* to : {"Taken", "TAKEN", "source"}) {
        const PaletteFolderResult result = copyPalette(palettes(), "Source", to);
        EXPECT_EQ(result.error, PaletteFolderError::AlreadyExists) << to;
        EXPECT_FALSE(result.message.empty());
    }
    EXPECT_EQ(treeOf(palettes() / "Taken"), std::vector<std::string>{"own.txt"});
}

TEST_F(PaletteFoldersTest, CopyOfAMissingPaletteFails)
{
    const PaletteFolderResult result = copyPalette(palettes(), "Nothing", "Copy");
    EXPECT_EQ(result.error, PaletteFolderError::NotFound);
    EXPECT_FALSE(fs::exists(palettes() / "Copy"));
    // A plain file is no palette folder.
    writeText(palettes() / "file", "x");
    // Only a folder counts as a palette, so a plain file of that name is NotFound just like an
    // absent one.
    EXPECT_EQ(copyPalette(palettes(), "file", "Copy").error, PaletteFolderError::NotFound);
}

TEST_F(PaletteFoldersTest, RefusedNamesTouchNothing)
{
    // The snapshot covers the whole temp folder, Outside included, so a name that reached anywhere
    // would change it.
    const auto before = treeOf(temp.path());
    // Control characters and bytes that are not UTF-8 would break the list into pieces; the hidden
    // work folders of copies and deletes are no palettes.
    for (const std::string name : {"", ".", "..", "a/b", "a\\b", "../Outside", "/tmp", "Source/Terrain", "Two\nLines",
                                   "Tab\there", "Bell\x07", "Del\x7F", "Latin1 caf\xE9", "Overlong \xC0\xAF",
                                   "Cut \xE2\x82", ".korvane-copy-1-abcdef", ".KORVANE-delete-1-abcdef"}) {
        // printablePaletteName writes control characters and bytes that are not UTF-8 as \xHH, so
        // the trace line stays one readable line.
        SCOPED_TRACE(printablePaletteName(name));
        EXPECT_EQ(copyPalette(palettes(), name, "Copy").error, PaletteFolderError::BadName);
        EXPECT_EQ(copyPalette(palettes(), "Source", name).error, PaletteFolderError::BadName);
        EXPECT_EQ(deletePalette(palettes(), name).error, PaletteFolderError::BadName);
        // A refused delete must still explain itself with a non-empty message.
        EXPECT_NE(deletePalette(palettes(), name).message, "");
    }
    EXPECT_EQ(treeOf(temp.path()), before);
    // Only "." and ".." and the work folder prefix (matched in any case) are refused among dotted
    // names, so ".hidden" is accepted below.
    EXPECT_FALSE(isPaletteFolderName(".."));
    for (const char* name : {"My Palette", "Café €", ".hidden", "中文"})
        EXPECT_TRUE(isPaletteFolderName(name)) << name;
    // Newline 0x0A becomes "\x0A" and the lone byte 0xE9, not valid UTF-8, becomes "\xE9";
    // printable text stays as it is.
    EXPECT_EQ(printablePaletteName("Two\nLines \xE9"), "Two\\x0ALines \\xE9");
}

TEST_F(PaletteFoldersTest, FoldersNoPaletteCanBeNamedAfterAreNotListed)
{
    // These folders do hold an index, but since no palette may be named after them they are left
    // out of the list.
    for (const char* name : {"Two\nLines", "Bad \xFF", ".korvane-copy-7-aaaaaa"})
        writeText(palettes() / name / "Palette.pal", "");
    EXPECT_EQ(listCustomPalettes(palettes()), (std::vector<std::string>{CustomPalettesHeader, "Source"}));
}

TEST_F(PaletteFoldersTest, DeleteRemovesTheWholeTree)
{
    ASSERT_TRUE(copyPalette(palettes(), "Source", "Copy").ok());
    // Lowercase "copy" finds and deletes "Copy", as lookup ignores case; the second delete finds
    // nothing.
    const PaletteFolderResult result = deletePalette(palettes(), "copy");
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_FALSE(fs::exists(palettes() / "Copy"));
    EXPECT_TRUE(fs::exists(palettes() / "Source" / "Palette.pal"));
    EXPECT_EQ(deletePalette(palettes(), "Copy").error, PaletteFolderError::NotFound);
}

TEST_F(PaletteFoldersTest, LinksInsideTheTreeAreCopiedAsLinksAndNeverFollowed)
{
    // Three links: a directory link out to Outside, a file link out to secret.txt, and a relative
    // link to a sibling file inside the palette.
    fs::create_directory_symlink(outside(), palettes() / "Source" / "Terrain" / "away");
    fs::create_symlink(outside() / "secret.txt", palettes() / "Source" / "Terrain" / "secret.gif");
    fs::create_symlink("grass.gif", palettes() / "Source" / "Terrain" / "near.gif");

    ASSERT_TRUE(copyPalette(palettes(), "Source", "Copy").ok());
    const fs::path terrain = palettes() / "Copy" / "Terrain";
    EXPECT_TRUE(fs::is_symlink(terrain / "away"));
    EXPECT_TRUE(fs::is_symlink(terrain / "secret.gif"));
    EXPECT_TRUE(fs::is_symlink(terrain / "near.gif"));
    // The relative target is kept as written, so the copy's near.gif resolves to the copy's own
    // grass.gif.
    EXPECT_EQ(fs::read_symlink(terrain / "near.gif"), "grass.gif");
    EXPECT_EQ(test::contentOf(terrain / "near.gif"), "grass");
    EXPECT_EQ(treeOf(outside()), std::vector<std::string>{"secret.txt"});

    // Deleting both palettes removes the links themselves; secret.txt and the rest of Outside must
    // survive.
    ASSERT_TRUE(deletePalette(palettes(), "Copy").ok());
    ASSERT_TRUE(deletePalette(palettes(), "Source").ok());
    EXPECT_EQ(test::contentOf(outside() / "secret.txt"), "keep me");
    EXPECT_EQ(treeOf(outside()), std::vector<std::string>{"secret.txt"});
}

TEST_F(PaletteFoldersTest, APaletteFolderLinkedOutsideIsRefused)
{
    // A palette folder that is itself a link leading out of the palettes folder is refused for
    // copy and for delete, and the link stays in place.
    fs::create_directory_symlink(outside(), palettes() / "Escape");
    EXPECT_EQ(copyPalette(palettes(), "Escape", "Copy").error, PaletteFolderError::OutsideLink);
    EXPECT_FALSE(fs::exists(palettes() / "Copy"));
    EXPECT_EQ(deletePalette(palettes(), "Escape").error, PaletteFolderError::OutsideLink);
    EXPECT_TRUE(fs::is_symlink(palettes() / "Escape"));
    EXPECT_EQ(test::contentOf(outside() / "secret.txt"), "keep me");

    // A link to the palettes folder itself leads nowhere inside it either.
    fs::create_directory_symlink(palettes(), palettes() / "Self");
    EXPECT_EQ(copyPalette(palettes(), "Self", "Copy").error, PaletteFolderError::OutsideLink);
    EXPECT_EQ(deletePalette(palettes(), "Self").error, PaletteFolderError::OutsideLink);
}

TEST_F(PaletteFoldersTest, APaletteFolderLinkedInsideIsCopiedAndDeletingRemovesOnlyTheLink)
{
    // A relative link resolves beside itself to Source, inside the palettes folder, so it is a
    // usable palette: the copy becomes a real folder with Source's tree.
    fs::create_directory_symlink("Source", palettes() / "Alias");
    ASSERT_TRUE(copyPalette(palettes(), "Alias", "Copy").ok());
    EXPECT_FALSE(fs::is_symlink(palettes() / "Copy"));
    EXPECT_EQ(treeOf(palettes() / "Copy"), treeOf(palettes() / "Source"));

    ASSERT_TRUE(deletePalette(palettes(), "Alias").ok());
    // symlink_status tests the link itself; a plain exists would follow a link that is still
    // there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(palettes() / "Alias")));
    EXPECT_TRUE(fs::exists(palettes() / "Source" / "Terrain" / "grass.gif"));
}

TEST_F(PaletteFoldersTest, AFailedCopyLeavesNothingBehind)
{
    // A file whose path just fits below the source palette cannot be made below a longer name.
    fs::path deep = palettes() / "Source";
    // Nested 200-character folders (201 with the separator) are added until the next one would
    // pass 4000 characters, then the file name fills the full path to 4090 characters.
    while (deep.string().size() + 201 < 4000)
        deep /= std::string(200, 'd');
    const fs::path file = deep / std::string(4090 - deep.string().size() - 1, 'f');
    writeText(file, "deep");
    ASSERT_EQ(test::contentOf(file), "deep");

    // The same file below a name 40 characters longer would pass 4096, the usual Linux path limit,
    // so the copy fails with the system's error text, leaves no Copy and keeps the deep file.
    const std::string longer = "Source" + std::string(40, 'x');
    const PaletteFolderResult result = copyPalette(palettes(), "Source", longer);
    EXPECT_EQ(result.error, PaletteFolderError::Failed);
    EXPECT_NE(result.message.find("File name too long"), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(palettes() / longer));
    EXPECT_EQ(test::contentOf(file), "deep");
}

// A copy is made under a hidden work folder and renamed once whole; a delete renames the palette
// away first. What killed ones leave behind is never listed, and the next copy or delete removes
// it -- unless the command that made it still runs (it holds the work folder's lock).
TEST_F(PaletteFoldersTest, WorkOfKilledCopiesAndDeletesIsNeverAPaletteAndIsSwept)
{
    // A copy followed by a delete of it must bring the palettes folder back to this snapshot
    // exactly, with no work folder left.
    const std::vector<std::string> before = treeOf(palettes());
    ASSERT_TRUE(copyPalette(palettes(), "Source", "Copy").ok());
    ASSERT_TRUE(deletePalette(palettes(), "Copy").ok());
    EXPECT_EQ(treeOf(palettes()), before) << "nothing of the work is left";

    // Fake leftovers of killed commands: each has a .lock file and a half written palette, named
    // like the hidden work folders.
    for (const char* stale : {".korvane-copy-4242-aaaaaa", ".korvane-delete-4242-bbbbbb", ".korvane-copy-4243-cccccc"}) {
        writeText(palettes() / stale / ".lock", "");
        writeText(palettes() / stale / "palette" / "Palette.pal", "half");
    }
    const fs::path live = palettes() / ".korvane-copy-4243-cccccc";
    // Holding an exclusive flock on the .lock file makes this folder look like the work of a
    // command still running.
    const int lock = ::open((live / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // No work folder is listed, and findPaletteFolder refuses the name itself as BadName.
    EXPECT_EQ(listCustomPalettes(palettes()), (std::vector<std::string>{CustomPalettesHeader, "Source"}));
    fs::path found;
    EXPECT_EQ(findPaletteFolder(palettes(), ".korvane-copy-4242-aaaaaa", found).error, PaletteFolderError::BadName);

    // The next copy sweeps both unlocked leftovers but leaves the locked one; once close releases
    // the lock, the next delete sweeps it too.
    ASSERT_TRUE(copyPalette(palettes(), "Source", "Copy").ok());
    EXPECT_FALSE(fs::exists(palettes() / ".korvane-copy-4242-aaaaaa"));
    EXPECT_FALSE(fs::exists(palettes() / ".korvane-delete-4242-bbbbbb"));
    EXPECT_TRUE(fs::exists(live / "palette" / "Palette.pal")) << "a copy still running is left alone";
    ::close(lock);
    ASSERT_TRUE(deletePalette(palettes(), "Copy").ok());
    EXPECT_FALSE(fs::exists(live));
}

// A read-only folder inside a palette does not stop its delete half-way.
TEST_F(PaletteFoldersTest, AReadOnlySubFolderDoesNotStopADelete)
{
    ASSERT_TRUE(copyPalette(palettes(), "Source", "Copy").ok());
    // Read and execute only: the owner can no longer remove entries from Terrain, yet the delete
    // must finish with no notice.
    fs::permissions(palettes() / "Copy" / "Terrain", fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<std::string> listed = listCustomPalettes(palettes());
    const PaletteFolderResult result = deletePalette(palettes(), "Copy");
    EXPECT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.notice, "");
    EXPECT_FALSE(fs::exists(palettes() / "Copy"));
    EXPECT_EQ(listCustomPalettes(palettes()), (std::vector<std::string>{CustomPalettesHeader, "Source"}));
    // rfind with position 0 is a prefix test, so no entry may start with the work folder prefix
    // after the delete.
    for (const auto& entry : fs::directory_iterator(palettes()))
        EXPECT_NE(entry.path().filename().string().rfind(".korvane-", 0), 0u) << entry.path();
}

// A palette folder that is a link to a standard palette: through the other name a prune, a save or
// a delete would change the palette standard maps rely on.
TEST_F(PaletteFoldersTest, ALinkToAStandardPaletteIsRefusedForPruneSaveAndDelete)
{
    // Basic gets a picture its index does not use, which a prune would remove; its index bytes are
    // kept to prove nothing was written.
    writeStandardPalettes(palettes());
    writeText(palettes() / "Basic" / "Terrain" / "unused.gif", "Basic's own");
    const Bytes basicIndex = test::bytesOf(palettes() / "Basic" / "Palette.pal");
    // Alias leads to the standard Basic and is StandardLink; Inner leads into a folder of Source
    // rather than to a palette folder and is OutsideLink.
    fs::create_directory_symlink("Basic", palettes() / "Alias");
    fs::create_directory_symlink(fs::path("Source") / "Terrain", palettes() / "Inner");

    fs::path folder;
    EXPECT_EQ(findPaletteFolder(palettes(), "Alias", folder).error, PaletteFolderError::StandardLink);
    EXPECT_EQ(findPaletteFolder(palettes(), "Inner", folder).error, PaletteFolderError::OutsideLink)
        << "a link must lead to a palette folder, not into one";
    // Prune, write and delete are each refused through Alias, so the link, Basic's picture and its
    // index stay unchanged.
    EXPECT_EQ(removeUnusedGraphics(palettes(), "Alias", nullptr, false).error, PaletteFolderError::StandardLink);
    EXPECT_NE(writePalette(palettes(), "Alias", *makeTables(9, 1)), "");
    EXPECT_EQ(deletePalette(palettes(), "Alias").error, PaletteFolderError::StandardLink);
    EXPECT_TRUE(fs::is_symlink(palettes() / "Alias"));
    EXPECT_EQ(test::contentOf(palettes() / "Basic" / "Terrain" / "unused.gif"), "Basic's own");
    EXPECT_EQ(test::bytesOf(palettes() / "Basic" / "Palette.pal"), basicIndex);

    // An index file that is a link out of its palette is not written through either.
    fs::remove(palettes() / "Source" / "Palette.pal");
    // Source's index is replaced by a relative link to Basic's index; writing Source must fail
    // instead of overwriting Basic's index.
    fs::create_symlink(fs::path("..") / "Basic" / "Palette.pal", palettes() / "Source" / "Palette.pal");
    EXPECT_NE(writePalette(palettes(), "Source", *makeTables(9, 1)), "");
    EXPECT_EQ(test::bytesOf(palettes() / "Basic" / "Palette.pal"), basicIndex);
}

TEST(PaletteListTest, StandardPalettesWithAnIndexThenCustomPalettesByName)
{
    TempFolder temp;
    const fs::path palettes = temp.path() / "Palettes";
    // Standard palettes are matched in any case but listed only with an index file (INTERMEDIATE
    // has none and appears nowhere), in fixed order and standard spelling; custom folders need no
    // index, files are skipped, and the names sort ignoring case, Mid before mid.
    writeText(palettes / "Basic" / "palette.pal", "");
    writeText(palettes / "INTERMEDIATE" / "readme.txt", "no index here");
    writeText(palettes / "advanced" / "PALETTE.PAL", "");
    writeText(palettes / "Zeta" / "Palette.pal", "");
    fs::create_directories(palettes / "alpha");
    fs::create_directories(palettes / "Mid");
    fs::create_directories(palettes / "mid");
    writeText(palettes / "notes.txt", "a file, not a palette");

    EXPECT_EQ(listPalettes(palettes),
              (std::vector<std::string>{"=== Standard palettes ===", "Basic", "Advanced",
                                        "=== Custom palettes ===", "alpha", "Mid", "mid", "Zeta"}));
    EXPECT_EQ(listCustomPalettes(palettes),
              (std::vector<std::string>{"=== Custom palettes ===", "alpha", "Mid", "mid", "Zeta"}));
}

TEST(PaletteListTest, EmptyOrMissingPalettesFolderGivesOnlyTheHeaders)
{
    TempFolder temp;
    // A missing palettes folder lists nothing but the two headers.
    EXPECT_EQ(listPalettes(temp.path() / "None"),
              (std::vector<std::string>{StandardPalettesHeader, CustomPalettesHeader}));
    EXPECT_EQ(listCustomPalettes(temp.path()), std::vector<std::string>{CustomPalettesHeader});
}

TEST(PaletteListTest, StandardNamesInAnyCase)
{
    // Case is ignored but the whole name must match, so "Basic2" is not standard.
    EXPECT_TRUE(isStandardPaletteName("BASIC"));
    EXPECT_TRUE(isStandardPaletteName("Intermediate"));
    EXPECT_TRUE(isStandardPaletteName("advanced"));
    EXPECT_FALSE(isStandardPaletteName("Basic2"));
}

}  // namespace
}  // namespace tavelin::palettetest
