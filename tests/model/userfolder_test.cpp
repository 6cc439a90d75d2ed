#include "model/userfolder.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

using test::contentOf;

// An installed share/korvane-map and the user's program folder made from it.
struct UserFolderTest : ::testing::Test {
    test::TempFolder root;
    fs::path installed = root / "share/korvane-map";
    fs::path user = root / "home/.local/share/korvane-map";

    void SetUp() override
    {
        for (const char* palette : {"Basic", "Intermediate", "Advanced"}) {
            root.write("share/korvane-map/Palettes/" + std::string(palette) + "/palette.pal", palette);
            root.write("share/korvane-map/Palettes/" + std::string(palette) + "/Terrain/1.gif", "one");
        }
        root.write("share/korvane-map/Maps/River Valley.vrx", "river");
        root.write("share/korvane-map/Backgrounds/Desert.gif", "sand");
        root.write("share/korvane-map/TIPOFDAY.TXT", "tips 1");
        root.write("share/korvane-map/Resources/HexInfo.png", "info 1");
    }

    std::vector<std::string> update()
    {
        std::vector<std::string> notices;
        EXPECT_EQ(updateUserFolder(installed, user, notices), "");
        return notices;
    }

    // A new version of the package: other files, other times.
    void install(const std::string& relative, const std::string& content)
    {
        root.write("share/korvane-map/" + relative, content);
        fs::last_write_time(installed / relative, fs::last_write_time(installed / relative) + std::chrono::hours(1));
    }
};

TEST_F(UserFolderTest, TheFirstStartCopiesEverythingAndTheNextChangesNothing)
{
    EXPECT_TRUE(update().empty());
    EXPECT_EQ(contentOf(user / "Palettes/Intermediate/palette.pal"), "Intermediate");
    EXPECT_EQ(contentOf(user / "Maps/River Valley.vrx"), "river");
    EXPECT_EQ(contentOf(user / "Backgrounds/Desert.gif"), "sand");
    EXPECT_EQ(contentOf(user / "TIPOFDAY.TXT"), "tips 1");
    EXPECT_TRUE(fs::exists(user / InstalledRecordName));
    // No staging folder is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(user.parent_path()), fs::directory_iterator()), 1);

    const auto recorded = fs::last_write_time(user / InstalledRecordName);
    EXPECT_TRUE(update().empty());
    EXPECT_EQ(fs::last_write_time(user / InstalledRecordName), recorded);
}

TEST_F(UserFolderTest, ANewerPaletteReplacesAnUntouchedCopyOnly)
{
    update();
    root.write("home/.local/share/korvane-map/Palettes/Intermediate/Terrain/1.gif", "mine");
    root.write("home/.local/share/korvane-map/Palettes/Mine/palette.pal", "custom");
    root.write("home/.local/share/korvane-map/Maps/River Valley.vrx", "my river");
    root.write("home/.local/share/korvane-map/tavelin.ini", "[MapProperties]");
    install("Palettes/Basic/Terrain/2.gif", "two");
    install("Palettes/Intermediate/Terrain/2.gif", "two");
    install("Maps/River Valley.vrx", "new river");
    install("TIPOFDAY.TXT", "tips 2");

    const std::vector<std::string> notices = update();
    // Basic was as copied: it is replaced by the new one.
    EXPECT_EQ(contentOf(user / "Palettes/Basic/Terrain/2.gif"), "two");
    // Intermediate was changed: it stays as the user left it, and they are told.
    EXPECT_EQ(contentOf(user / "Palettes/Intermediate/Terrain/1.gif"), "mine");
    EXPECT_FALSE(fs::exists(user / "Palettes/Intermediate/Terrain/2.gif"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Your changed copy of the palette Intermediate is kept."), std::string::npos);
    // The user's own palettes, maps and settings are theirs; the program's own files follow.
    EXPECT_EQ(contentOf(user / "Palettes/Mine/palette.pal"), "custom");
    EXPECT_EQ(contentOf(user / "Maps/River Valley.vrx"), "my river");
    EXPECT_EQ(contentOf(user / "tavelin.ini"), "[MapProperties]");
    EXPECT_EQ(contentOf(user / "TIPOFDAY.TXT"), "tips 2");

    // Said once.
    EXPECT_TRUE(update().empty());
}

TEST_F(UserFolderTest, AFolderWithoutPalettesIsFilledAroundWhatItHolds)
{
    root.write("home/.local/share/korvane-map/tavelin.ini", "[Settings]");
    root.write("home/.local/share/korvane-map/Maps/River Valley.vrx", "my river");
    EXPECT_TRUE(update().empty());
    EXPECT_EQ(contentOf(user / "tavelin.ini"), "[Settings]");
    EXPECT_EQ(contentOf(user / "Maps/River Valley.vrx"), "my river");
    EXPECT_EQ(contentOf(user / "Palettes/Basic/palette.pal"), "Basic");
}

TEST_F(UserFolderTest, ADeletedStandardPaletteComesBack)
{
    update();
    fs::remove_all(user / "Palettes/Basic");
    EXPECT_TRUE(update().empty());
    EXPECT_EQ(contentOf(user / "Palettes/Basic/Terrain/1.gif"), "one");
}

} // namespace
} // namespace tavelin
