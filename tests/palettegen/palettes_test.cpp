// The standard palettes as the generator writes them: the numbers saved maps rely on, the palette
// kinds, and that every index entry names a picture of the right shape.
#include "generatedtree.h"

#include "model/binaryio.h"
#include "model/mapmodel.h"
#include "palette/paletteindex.h"
#include "platform/hexpicture.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"

#include <memory>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

// Bundles the tables and the map model that readPalette fills in together.
struct Loaded {
    std::unique_ptr<PaletteTables> tables = std::make_unique<PaletteTables>();
    MapModel map;
};

// Reads only the index of a standard palette from the shared generated tree. A failed read is
// recorded as a test failure, but the half-filled result is still returned.
std::unique_ptr<Loaded> load(const std::string& name)
{
    auto loaded = std::make_unique<Loaded>();
    PaletteReadOptions options;
    options.IndexOnly = true;
    options.PreviousBase = -1;
    EXPECT_EQ(readPalette(test::generatedProgramFolder() / "Palettes", name, *loaded->tables, loaded->map, options),
              PaletteReadStatus::Ok)
        << name;
    return loaded;
}

// Returns the first short text in Palette.pal, which is the header that tells the palette kinds
// apart.
std::string headerOf(const std::string& name)
{
    Bytes bytes;
    EXPECT_TRUE(readWholeFile(test::generatedProgramFolder() / "Palettes" / name / "Palette.pal", bytes));
    ByteReader in(bytes);
    return in.readShortText();
}

TEST(StandardPalettes, KindsAndHeaders)
{
    EXPECT_EQ(headerOf("Basic"), "VamorPaletteV1.01");
    EXPECT_EQ(headerOf("Intermediate"), "VamorPaletteADDONV1.01");
    EXPECT_EQ(headerOf("Advanced"), "VamorPaletteADDONIntermedV1.01");
    EXPECT_EQ(load("Basic")->tables->PaletteType, PaletteKind::Standalone);
    EXPECT_EQ(load("Intermediate")->tables->PaletteType, PaletteKind::BuildsOnBasic);
    EXPECT_EQ(load("Advanced")->tables->PaletteType, PaletteKind::BuildsOnIntermediate);
}

// Saved maps and the random designer rely on these numbers: they must never change.
TEST(StandardPalettes, NumbersOtherCodeReliesOn)
{
    for (const char* name : {"Basic", "Intermediate", "Advanced"}) {
        const auto loaded = load(name);
        const PaletteTables& t = *loaded->tables;
        // Worked values for water: graphic 1 has height 0 and graphic 10 has height 9. For levels,
        // graphic g has height g. Sublevels sit at 10+g with height -g, so entry 11 is -1 and
        // entry 20 is -10. The map's WaterDepth and LevelValue must agree with these heights.
        for (int g = 1; g <= 10; ++g) {
            EXPECT_EQ(t.graphic(1, g).Height, g - 1) << name << " water " << g;
            EXPECT_EQ(loaded->map.WaterDepth[g], g - 1) << name;
            EXPECT_EQ(t.graphic(8, g).Height, g) << name << " level " << g;
            EXPECT_EQ(t.graphic(8, 10 + g).Height, -g) << name << " sublevel " << g;
            EXPECT_EQ(loaded->map.LevelValue[10 + g], -g) << name;
        }
        EXPECT_EQ(t.graphic(3, 1).Description, "Light Woods") << name;
        EXPECT_EQ(t.graphic(3, 2).Description, "Heavy Woods") << name;
        EXPECT_EQ(t.graphic(3, 4).Description, "Rough") << name;
    }
}

TEST(StandardPalettes, EachBuildsOnTheOneBeforeAndFillsEveryGroup)
{
    const auto basic = load("Basic"), intermediate = load("Intermediate"), advanced = load("Advanced");
    int graphics = 0, paths = 0;
    for (int g = 0; g < GroupCountMax; ++g) {
        const auto i = std::size_t(g);
        // Group 5 is empty in Advanced and is skipped. Every other group must be filled in Basic,
        // must never shrink from one palette to the next, and must take as its BaseCount the
        // previous palette's GroupCount.
        if (g == 5) {
            EXPECT_EQ(advanced->tables->GroupCount[i], 0);
            continue;
        }
        EXPECT_GT(basic->tables->GroupCount[i], 0) << "group " << g;
        EXPECT_GE(intermediate->tables->GroupCount[i], basic->tables->GroupCount[i]) << "group " << g;
        EXPECT_GE(advanced->tables->GroupCount[i], intermediate->tables->GroupCount[i]) << "group " << g;
        EXPECT_EQ(intermediate->tables->BaseCount[i], basic->tables->GroupCount[i]) << "group " << g;
        EXPECT_EQ(advanced->tables->BaseCount[i], intermediate->tables->GroupCount[i]) << "group " << g;
        // The base graphics read through the add-on palette are the base palette's own.
        for (int n = 1; n <= basic->tables->GroupCount[i]; ++n) {
            // Path groups are compared as path entries and the others as graphic entries. For base
            // numbers, Advanced must yield exactly what Basic yields.
            if (isPathGroup(g))
                EXPECT_EQ(advanced->tables->path(g, n), basic->tables->path(g, n));
            else
                EXPECT_EQ(advanced->tables->graphic(g, n), basic->tables->graphic(g, n));
        }
        (isPathGroup(g) ? paths : graphics) += advanced->tables->GroupCount[i];
    }
    // The totals are summed over Advanced's counts, split by kind, and set a floor on how much the
    // generator fills.
    EXPECT_GE(graphics, 150);
    EXPECT_GE(paths, 10);
}

// Everything the designer loads for a palette: each index entry names a 287 x 287 picture whose
// outside is exactly the key colour, with no magenta-tinted fringe inside; hex fills cover the hex.
TEST(StandardPalettes, EveryEntryNamesAWellFormedPicture)
{
    // Advanced reaches every graphic of all three palettes, so walking its index covers the whole
    // standard set.
    const auto loaded = load("Advanced");
    const PaletteTables& t = *loaded->tables;
    const fs::path palettes = test::generatedProgramFolder() / "Palettes";
    int checked = 0;
    for (int g = 0; g < GroupCountMax; ++g) {
        // The g != 5 test in the loop condition makes the inner loop run zero times for group 5.
        for (int n = 1; n <= t.GroupCount[std::size_t(g)] && g != 5; ++n) {
            // The owner follows from the cumulative counts. For example, with BasicCount 3 and
            // IntermediateCount 5, entry 4 is read from the Intermediate folder and entry 6 from
            // the Advanced folder.
            const std::string owner = n <= t.BasicCount[std::size_t(g)]          ? "Basic"
                                      : n <= t.IntermediateCount[std::size_t(g)] ? "Intermediate"
                                                                                 : "Advanced";
            std::vector<std::string> files;
            // For a path, only the first PathConfigurations segment files are checked.
            if (isPathGroup(g))
                files.assign(t.path(g, n).SegmentFiles.begin(), t.path(g, n).SegmentFiles.begin() + PathConfigurations);
            else
                files.push_back(t.graphic(g, n).FileName);
            // Groups 1 and 8 are checked as fills, so every pixel inside the hex must be painted
            // rather than left as the key colour.
            const bool fill = g == 1 || g == 8;
            for (const std::string& file : files) {
                const fs::path path = palettes / owner / GroupFolders[std::size_t(g)] / file;
                const PictureReadResult read = readPicture(path);
                ASSERT_EQ(read.status, PictureReadStatus::Ok) << path;
                ASSERT_EQ(read.image.size(), QSize(HexPictureSize, HexPictureSize)) << path;
                for (int y = 0; y < HexPictureSize; ++y)
                    for (int x = 0; x < HexPictureSize; ++x) {
                        const QRgb p = read.image.pixel(x, y);
                        if (!isInsideHexPicture(x, y)) {
                            ASSERT_TRUE(isKeyColour(p)) << path << " outside at " << x << "," << y;
                            continue;
                        }
                        if (fill) {
                            ASSERT_FALSE(isKeyColour(p)) << path << " hole at " << x << "," << y;
                        }
                        // A blend of a colour with magenta is strong in red and blue and weak in
                        // green; none of the drawn colours is.
                        if (!isKeyColour(p)) {
                            // Rejects pixels that are strong in red and blue but weak in green, so
                            // no magenta-tinted fringe survives inside the hex.
                            ASSERT_FALSE(qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 90)
                                << path << " fringe at " << x << "," << y;
                        }
                    }
                ++checked;
            }
        }
    }
    // A floor on the number of checked files, so the loops cannot pass by checking almost nothing.
    EXPECT_GT(checked, 400);
}

TEST(StandardPalettes, ProgramFolderPictures)
{
    const fs::path home = test::generatedProgramFolder();
    struct Expected {
        const char* file;
        int width, height;
    };
    const Expected pictures[] = {{"na.gif", 287, 287},
                                 {"Resources/LogoLarge.gif", 353, 51},
                                 {"Resources/LogoSmall.gif", 177, 26},
                                 {"Resources/WallButton.gif", 287, 287},
                                 {"Resources/CrossHairs.png", 32, 32},
                                 {"Resources/HexInfo.png", 32, 32}};
    for (const Expected& e : pictures) {
        const PictureReadResult read = readPicture(home / e.file);
        ASSERT_EQ(read.status, PictureReadStatus::Ok) << e.file;
        EXPECT_EQ(read.image.size(), QSize(e.width, e.height)) << e.file;
    }
    // The logos leave their background to the key colour.
    const QImage logo = readPicture(home / "Resources/LogoLarge.gif").image;
    // (352, 0) is the top-right corner of the 353-pixel-wide logo, so it should lie in the
    // background.
    EXPECT_TRUE(isKeyColour(logo.pixel(352, 0)));
    for (const char* folder : {"Backgrounds", "Add-Ons"}) {
        int count = 0;
        // Every entry in these folders must decode, and each folder must hold at least three
        // entries.
        for (const auto& entry : fs::directory_iterator(home / folder)) {
            EXPECT_EQ(readPicture(entry.path()).status, PictureReadStatus::Ok) << entry.path();
            ++count;
        }
        EXPECT_GE(count, 3) << folder;
    }
    const QImage addOn = readPicture(home / "Add-Ons/Crater.gif").image;
    EXPECT_TRUE(isKeyColour(addOn.pixel(0, 0)));
    Bytes tips;
    ASSERT_TRUE(readWholeFile(home / "TIPOFDAY.TXT", tips));
    const std::string text(tips.begin(), tips.end());
    // The tips file is expected to hold between 20 and 30 newline-ended lines.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_GE(lines, 20);
    EXPECT_LE(lines, 30);
}

} // namespace
} // namespace tavelin
