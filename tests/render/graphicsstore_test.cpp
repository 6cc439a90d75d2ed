/*
 * Tests how GraphicsStore loads palettes from a ProgramFolder: one picture per number in the six
 * graphic groups, 24 segment holders per type in path groups 2 and 4, and the cliff, bank and wall
 * side pictures. LoadedPalette.load is called repeatedly on one store, so most tests check what a
 * second load replaces, keeps or destroys. Pictures are told apart by their centre pixel, which
 * graphicColour and sideColour give for each group and number. Further tests cover the
 * missing-graphic fallback, progress reporting, add-on pictures and backgrounds.
 */
#include "renderfixture.h"

#include "platform/imagefiles.h"

#include <fstream>
#include <map>

namespace tavelin::test {
namespace {

// Colour written into na.gif, so its use shows at a picture's centre.
constexpr QRgb MissingColour = qRgb(9, 99, 199);
// The groups that hold one picture per graphic number; groups 2 and 4 hold path segments and group
// 5 is not loaded.
constexpr std::array<int, 6> GraphicGroups = {0, 1, 3, 6, 7, 8};

QRgb centre(const QImage* picture)
{
    // A null picture gives 0, the same as a transparent pixel, so a comparison with a real colour
    // fails instead of dereferencing null.
    return picture ? picture->pixel(HexPictureCentre, HexPictureCentre) : 0;
}

// A palette whose groups all draw one shared picture, for tests about holder counts.
void writeSharedPicturePalette(const ProgramFolder& folder, const std::string& name, int graphics)
{
    // Every number of every graphic group names same.gif, and each group folder gets that file
    // once. writePalette returns an empty string on success, and a failed ASSERT here ends only
    // this helper, not the test.
    PaletteTables t = makePalette(name, graphics, 0);
    for (int g : GraphicGroups)
        for (int n = 1; n <= graphics; ++n)
            t.PaletteGraphics[std::size_t(g)][n].FileName = "same.gif";
    ASSERT_EQ(writePalette(folder.palettes(), name, t), "");
    for (int g : GraphicGroups)
        folder.writePicture(folder.palettes() / name / GroupFolders[std::size_t(g)] / "same.gif",
                            hexPictureOf(graphicColour(g, 1)));
}

// One progress callback: its caption and the done and total counts.
struct ProgressCall {
    std::string caption;
    int done, total;
};

TEST(GraphicsStore, HoldsEveryPictureOfThePaletteWithTheKeyColourTransparent)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 4, 1);
    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Basic"));
    const GraphicsStore& store = loaded.store;

    for (int g : GraphicGroups) {
        // Four graphics give holders 1 to 4 in every graphic group and none at 5.
        EXPECT_EQ(store.lastHolder(g), 4) << g;
        for (int n = 1; n <= 4; ++n) {
            const QImage* picture = store.picture(g, n);
            ASSERT_TRUE(picture && !picture->isNull()) << g << "." << n;
            EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(centre(picture), graphicColour(g, n)) << g << "." << n;
            EXPECT_EQ(picture->pixel(0, 0), 0u) << "the key colour must become transparent";
        }
        EXPECT_EQ(store.picture(g, 5), nullptr);
    }
    // Path groups: 24 segment holders per type.
    for (int g : {2, 4}) {
        // One path type fills 24 holders, each drawing that type's colour.
        EXPECT_EQ(store.lastHolder(g), 24);
        for (int slot = 1; slot <= 24; ++slot)
            EXPECT_EQ(centre(store.picture(g, slot)), graphicColour(g, 1)) << g << " slot " << slot;
    }
    EXPECT_EQ(store.lastHolder(5), 0) << "group 5 is never loaded";
    EXPECT_EQ(loaded.palette.UseSpan, 24 + 10);
    for (SideFamily family : {SideFamily::Cliff, SideFamily::Bank, SideFamily::Wall}) {
        EXPECT_EQ(store.sideCount(family), 6);
        const QImage& side1 = store.sidePicture(family, 1);
        // Side pictures carry their colour near the top edge, at row 37, and are transparent at
        // the centre.
        EXPECT_EQ(side1.pixel(HexPictureCentre, 32 + 5), sideColour(int(family), 1));
        EXPECT_EQ(side1.pixel(HexPictureCentre, HexPictureCentre), 0u);
    }
}

TEST(GraphicsStore, MissingFilesDrawTheMissingGraphicPicture)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 3, 0);
    // Terrain/g2.gif is graphic 2 of group 0.
    std::filesystem::remove(folder.palettes() / "Basic" / "Terrain" / "g2.gif");
    folder.writeMissingPicture(MissingColour);

    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Basic"));
    // Only the removed number falls back; number 3 still loads its own file.
    EXPECT_EQ(centre(loaded.store.picture(0, 2)), MissingColour);
    EXPECT_EQ(centre(loaded.store.picture(0, 3)), graphicColour(0, 3));

    // Without na.gif the built-in picture stands in.
    std::filesystem::remove(folder.path() / "na.gif");
    // Reloading after na.gif is deleted uses builtInMissingPicture, whose top-left pixel is also
    // transparent.
    ASSERT_TRUE(loaded.load("Basic"));
    EXPECT_EQ(centre(loaded.store.picture(0, 2)), builtInMissingPicture().pixel(HexPictureCentre, HexPictureCentre));
    EXPECT_EQ(loaded.store.picture(0, 2)->pixel(0, 0), 0u);
}

TEST(GraphicsStore, HoldersAreDestroyedDownToTheNewLayerLimit)
{
    ProgramFolder folder;
    // Both palettes point every holder at one shared file, so only their counts differ.
    writeSharedPicturePalette(folder, "Forty", 40);
    writeSharedPicturePalette(folder, "Thirty", 30);
    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Forty"));
    EXPECT_EQ(loaded.store.lastHolder(0), 40);
    // Loading fewer graphics destroys holders 31 to 40 instead of leaving the previous palette's
    // pictures there, and LayerLimit follows.
    ASSERT_TRUE(loaded.load("Thirty"));
    EXPECT_EQ(loaded.store.lastHolder(0), 30);
    EXPECT_EQ(loaded.palette.LayerLimit[0], 30);
    EXPECT_NE(loaded.store.picture(0, 30), nullptr);
    for (int n = 31; n <= 40; ++n)
        EXPECT_EQ(loaded.store.picture(0, n), nullptr) << n;
}

TEST(GraphicsStore, AddOnPaletteKeepsItsBaseAndReportsOnlyItsOwnPictures)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 3, 1, 0, 0, 0);
    // Extra builds on Basic and has no side pictures of its own.
    folder.writePalette("Extra", PaletteKind::BuildsOnBasic, 5, 2, 3, 1, 1, /*sides*/ false);

    std::vector<ProgressCall> calls;
    auto record = [&calls](const std::string& caption, int done, int total) {
        calls.push_back({caption, done, total});
    };
    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Extra", record));

    std::map<std::string, ProgressCall> last;
    // For each caption, done never exceeds total and rises strictly from call to call; last keeps
    // each caption's final call.
    for (const ProgressCall& call : calls) {
        EXPECT_LE(call.done, call.total);
        if (last.count(call.caption)) {
            EXPECT_GT(call.done, last[call.caption].done) << "progress only moves forward";
        }
        last[call.caption] = call;
    }
    // Exactly two captions: the base palette's load and the add-on's.
    ASSERT_EQ(last.size(), 2u);
    // Basic's total is 6 groups × 3 graphics + 2 path groups × 24 = 66. Extra's 60 counts only its
    // own pictures, and PaletteTotal takes that figure.
    EXPECT_EQ(last["Loading Basic Graphics..."].total, 6 * 3 + 2 * 24);
    EXPECT_EQ(last["Loading Extra Graphics..."].total, 6 * 2 + 2 * 24);
    EXPECT_EQ(last["Loading Extra Graphics..."].done, last["Loading Extra Graphics..."].total);
    EXPECT_EQ(loaded.palette.PaletteTotal, 6 * 2 + 2 * 24);

    // Base numbers come from the base palette's folder, the rest from the add-on's.
    EXPECT_EQ(centre(loaded.store.picture(0, 3)), graphicColour(0, 3, 0));
    // Number 4 lies past the base's three, so it comes from the add-on's folder.
    EXPECT_EQ(centre(loaded.store.picture(0, 4)), graphicColour(0, 4, 1));
    // Path holders 1 to 24 hold the base's type 1 and holder 25 starts the add-on's type 2, giving
    // 48 holders.
    EXPECT_EQ(centre(loaded.store.picture(4, 24)), graphicColour(4, 1, 0));
    EXPECT_EQ(centre(loaded.store.picture(4, 25)), graphicColour(4, 2, 1));
    EXPECT_EQ(loaded.store.lastHolder(4), 48);
    // The add-on has no side pictures of its own: the base palette's stay.
    EXPECT_EQ(loaded.store.sideCount(SideFamily::Cliff), 6);
    EXPECT_EQ(loaded.store.sideCount(SideFamily::Wall), 6);

    // Read again on top of the same base: only the add-on's own pictures load.
    calls.clear();
    // The base is already in the store, so this load reports only the add-on's caption and the
    // base pictures stay as they were.
    ASSERT_TRUE(loaded.load("Extra", record));
    ASSERT_FALSE(calls.empty());
    for (const ProgressCall& call : calls)
        EXPECT_EQ(call.caption, "Loading Extra Graphics...");
    EXPECT_EQ(centre(loaded.store.picture(0, 1)), graphicColour(0, 1, 0));
}

TEST(GraphicsStore, StandalonePaletteRefreshesTheSideLists)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 2, 0);
    folder.writePalette("Bare", PaletteKind::Standalone, 2, 0, 0, 0, 1, /*sides*/ false);
    folder.writePalette("Gappy", PaletteKind::Standalone, 2, 0, 0, 0, 2);
    // Deleting Banks/4.gif leaves a gap in Gappy's bank list.
    std::filesystem::remove(folder.palettes() / "Gappy" / "Sides" / "Banks" / "4.gif");

    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Basic"));
    EXPECT_EQ(loaded.store.sideCount(SideFamily::Bank), 6);
    ASSERT_TRUE(loaded.load("Bare"));
    // A standalone palette without sides empties the lists instead of keeping Basic's.
    EXPECT_EQ(loaded.store.sideCount(SideFamily::Cliff), 0);
    EXPECT_EQ(loaded.store.sideCount(SideFamily::Bank), 0);
    ASSERT_TRUE(loaded.load("Gappy"));
    // The gap leaves picture 4 null while later pictures still load, so the count is 5 of 6.
    EXPECT_EQ(loaded.store.sideCount(SideFamily::Bank), 5);
    EXPECT_TRUE(loaded.store.sidePicture(SideFamily::Bank, 4).isNull());
    EXPECT_FALSE(loaded.store.sidePicture(SideFamily::Bank, 5).isNull());
}

TEST(GraphicsStore, EmptyPathGroupKeepsThePreviousPictures)
{
    ProgramFolder folder;
    folder.writePalette("Roads", PaletteKind::Standalone, 2, 2);
    folder.writePalette("Plain", PaletteKind::Standalone, 2, 0, 0, 0, 1);
    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Roads"));
    // Plain has no path graphics (LayerLimit[2] is 0), yet the 48 holders from Roads stay, and
    // holder 30, in Roads' second type, keeps its picture.
    ASSERT_TRUE(loaded.load("Plain"));
    EXPECT_EQ(loaded.palette.LayerLimit[2], 0);
    EXPECT_EQ(loaded.store.lastHolder(2), 48);
    EXPECT_EQ(centre(loaded.store.picture(2, 30)), graphicColour(2, 2, 0));
}

TEST(GraphicsStore, UndecodablePictureLeavesTheHolderAsItWas)
{
    ProgramFolder folder;
    folder.writePalette("First", PaletteKind::Standalone, 2, 0, 0, 0, 0);
    folder.writePalette("Second", PaletteKind::Standalone, 2, 0, 0, 0, 1);
    // Overwrites Second's graphic 1 with bytes that begin like a GIF but do not decode.
    std::ofstream(folder.palettes() / "Second" / "Terrain" / "g1.gif", std::ios::binary) << "GIF89a broken";
    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("First"));
    ASSERT_TRUE(loaded.load("Second"));
    // Holder 1 keeps First's picture while holder 2 takes Second's.
    EXPECT_EQ(centre(loaded.store.picture(0, 1)), graphicColour(0, 1, 0));
    EXPECT_EQ(centre(loaded.store.picture(0, 2)), graphicColour(0, 2, 1));
}

TEST(GraphicsStore, AddOnPicturesAndBackground)
{
    ProgramFolder folder;
    QImage addOn(40, 20, QImage::Format_ARGB32);
    addOn.fill(qRgb(10, 200, 10));
    addOn.setPixel(0, 0, KeyColour);
    folder.writePicture(folder.path() / "Add-Ons" / "Crater.gif", addOn);
    folder.writePicture(folder.path() / "Add-Ons" / "tower.gif", hexPictureOf(qRgb(1, 2, 3)));
    std::filesystem::create_directories(folder.path() / "Backgrounds");
    ASSERT_EQ(writePicture(folder.path() / "Backgrounds" / "grass.bmp", addOn, "BMP"), "");

    GraphicsStore store(folder.path());
    // Names match regardless of case: crater.GIF finds Crater.gif.
    EXPECT_TRUE(store.loadAddOnPictureNamed(1, "crater.GIF"));
    EXPECT_TRUE(store.loadAddOnPictureNamed(2, "tower.gif"));
    // An unknown name fails and leaves slot 3 empty.
    EXPECT_FALSE(store.loadAddOnPictureNamed(3, "none.gif"));
    EXPECT_EQ(store.addOnPicture(3), nullptr);
    ASSERT_NE(store.addOnPicture(1), nullptr);
    EXPECT_EQ(store.addOnPicture(1)->pixel(0, 0), 0u);
    EXPECT_EQ(store.addOnPicture(1)->pixel(5, 5), qRgb(10, 200, 10));
    // Removing an add-on picture leaves a hex-sized picture in the slot rather than null.
    store.removeAddOnPicture(1);
    ASSERT_NE(store.addOnPicture(1), nullptr);
    EXPECT_EQ(store.addOnPicture(1)->size(), QSize(HexPictureSize, HexPictureSize));

    EXPECT_TRUE(store.loadBackground("Grass.BMP"));
    // A background keeps every pixel, the key colour included.
    EXPECT_EQ(store.background().pixel(0, 0), KeyColour);
    // A name leading out of Backgrounds fails, and the failed load also clears the background
    // loaded before it.
    EXPECT_FALSE(store.loadBackground("../grass.bmp"));
    EXPECT_TRUE(store.background().isNull());
}

}  // namespace
}  // namespace tavelin::test
