#include "renderfixture.h"

#include <fstream>

namespace tavelin::test {
namespace {

constexpr std::array<int, 8> LoadedGroups = {0, 1, 2, 3, 4, 6, 7, 8};

// Every holder of a lazy store ends up with exactly the picture an eager load gives it, including
// the holders of the base palette under an add-on palette.
TEST(LazyGraphics, EveryHolderGetsThePictureOfAnEagerLoad)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 3, 1, 0, 0, 0);
    folder.writePalette("Extra", PaletteKind::BuildsOnBasic, 5, 2, 3, 1, 1, /*sides*/ false);
    LoadedPalette eager(folder.path()), lazy(folder.path());
    lazy.store.setLazy(true);
    ASSERT_TRUE(eager.load("Extra"));
    ASSERT_TRUE(lazy.load("Extra"));
    EXPECT_GT(lazy.store.pendingPictures(), 0) << "a lazy load decodes nothing";
    for (int g : LoadedGroups) {
        ASSERT_EQ(lazy.store.lastHolder(g), eager.store.lastHolder(g)) << g;
        for (int n = 1; n <= eager.store.lastHolder(g); ++n) {
            const QImage* a = eager.store.picture(g, n);
            const QImage* b = lazy.store.picture(g, n);
            ASSERT_TRUE(a && b) << g << "." << n;
            EXPECT_EQ(*a, *b) << g << "." << n;
        }
    }
    EXPECT_EQ(lazy.store.pendingPictures(), 0);
    EXPECT_EQ(lazy.store.sideCount(SideFamily::Cliff), 6);
}

// A map decodes only the pictures its hexes use; everything else waits until asked for.
TEST(LazyGraphics, PrefetchDecodesOnlyWhatTheMapUses)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 4, 1, 0, 0, 0);
    LoadedPalette loaded(folder.path());
    loaded.store.setLazy(true);
    ASSERT_TRUE(loaded.load("Basic"));
    const int before = loaded.store.pendingPictures();
    loaded.map.Grid(3, 4).Terrain = 2;
    loaded.map.Grid(5, 5).Terrain = 2;  // the same picture twice
    loaded.map.Grid(6, 1).Feature = 4;
    loaded.map.Grid(7, 7).Terrain = 99;  // beyond the palette: no holder, nothing to decode
    loaded.store.prefetch(loaded.map);
    EXPECT_EQ(loaded.store.pendingPictures(), before - 2);

    const GraphicsLoadReport report = loaded.store.decodeAll();
    EXPECT_EQ(loaded.store.pendingPictures(), 0);
    EXPECT_EQ(report.undecodable, 0);
    EXPECT_EQ(report.pictures, 6 * 4 + 2 * 24);
}

// A file that does not decode leaves its holder with the previous palette's picture, in lazy mode
// too, and decodeAll counts it.
TEST(LazyGraphics, UndecodablePictureKeepsWhatTheHolderHad)
{
    ProgramFolder folder;
    folder.writePalette("First", PaletteKind::Standalone, 2, 0, 0, 0, 0);
    folder.writePalette("Second", PaletteKind::Standalone, 2, 0, 0, 0, 1);
    std::ofstream(folder.palettes() / "Second" / "Terrain" / "g1.gif", std::ios::binary) << "GIF89a broken";
    for (bool decodeFirst : {false, true}) {
        LoadedPalette loaded(folder.path());
        loaded.store.setLazy(true);
        ASSERT_TRUE(loaded.load("First"));
        if (decodeFirst)
            loaded.store.decodeAll();
        ASSERT_TRUE(loaded.load("Second"));
        const QImage* kept = loaded.store.picture(0, 1);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->pixel(HexPictureCentre, HexPictureCentre), graphicColour(0, 1, 0)) << decodeFirst;
        EXPECT_EQ(loaded.store.picture(0, 2)->pixel(HexPictureCentre, HexPictureCentre), graphicColour(0, 2, 1));
        EXPECT_EQ(loaded.store.decodeAll().undecodable, 1);
    }
}

// Background decoding may be under way when the next palette is loaded or the store goes: both
// stop it first, and the pictures are those of the palette loaded last.
TEST(LazyGraphics, ALoadDuringBackgroundDecodingIsSafe)
{
    ProgramFolder folder;
    folder.writePalette("First", PaletteKind::Standalone, 6, 1, 0, 0, 0);
    folder.writePalette("Second", PaletteKind::Standalone, 6, 1, 0, 0, 1);
    LoadedPalette loaded(folder.path());
    loaded.store.setLazy(true);
    for (int round = 0; round < 5; ++round) {
        const bool second = round % 2 == 1;
        ASSERT_TRUE(loaded.load(second ? "Second" : "First"));
        loaded.store.decodeInBackground();
        EXPECT_EQ(loaded.store.picture(3, 5)->pixel(HexPictureCentre, HexPictureCentre),
                  graphicColour(3, 5, second ? 1 : 0));
    }
    LoadedPalette other(folder.path());
    other.store.setLazy(true);
    ASSERT_TRUE(other.load("First"));
    other.store.decodeInBackground();  // the store's end stops and joins the thread
}

}  // namespace
}  // namespace tavelin::test
