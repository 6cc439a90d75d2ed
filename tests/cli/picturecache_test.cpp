// The CLI and the decoded-picture cache: a render uses a sound cache file, and neither --no-cache
// nor [Main] PictureCache=0 in the settings file lets it near one.

#include "model/mapfile.h"
#include "render/renderfixture.h"
#include "support/paintedcache.h"
#include "support/runprocess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t Magenta = 0xFFFF00FFu;  // opaque, so premultiplied and plain alike

// Points the programs this test runs at a cache folder of its own, for the test's duration.
class CacheHome {
public:
    explicit CacheHome(const fs::path& folder)
    {
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            m_old = old;
        ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~CacheHome()
    {
        if (m_old)
            ::setenv("XDG_CACHE_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

private:
    std::optional<std::string> m_old;
};

struct PictureCacheCliTest : ::testing::Test {
    test::ProgramFolder home;
    test::TempFolder cacheHome;
    test::TempFolder out;
    fs::path map;

    void SetUp() override
    {
        home.writePalette("Basic", PaletteKind::Standalone, 3, 1, 0, 0, 0, false);
        home.writePalette("Intermediate", PaletteKind::BuildsOnBasic, 4, 1, 3, 1, 1, false);
        // A Basic map of terrain 2 everywhere.
        test::LoadedPalette loaded(home.path());
        ASSERT_TRUE(loaded.load("Basic"));
        loaded.palette.StandardBase = 1;
        for (int col = GridFirstColumn; col <= GridLastColumn; ++col)
            for (int row = GridFirstRow; row <= GridLastRow; ++row)
                changeLayerValue(loaded.map, loaded.map.Grid(col, row), Layer::Terrain, 2);
        map = home.path() / "plain.vrx";
        ASSERT_EQ(writeMap(map, loaded.map, loaded.palette, {}), "");
    }

    fs::path cacheFolder() const { return cacheHome / "korvane-map"; }
    void writeSettings(const std::string& text) const { std::ofstream(home.path() / "tavelin.ini") << text; }

    // Writes Basic's cache file as a store that decodes every picture does, then paints it.
    void writePaintedCache()
    {
        {
            test::LoadedPalette loaded(home.path());
            loaded.store.setPictureCacheFolder(cacheFolder());
            ASSERT_TRUE(loaded.load("Basic"));
        }  // the store's end waits for its cache writer
        ASSERT_TRUE(fs::exists(test::cacheFileOf(cacheFolder(), home.palettes() / "Basic")));
        ASSERT_TRUE(test::paintCachedPictures(cacheFolder(), home.palettes() / "Basic", Magenta));
    }

    // Renders the map with these options before the command; the picture, or a null one.
    QImage render(const std::vector<std::string>& options, const std::string& name)
    {
        std::vector<std::string> args = {"--home", home.path().string()};
        args.insert(args.end(), options.begin(), options.end());
        const fs::path file = out / name;
        args.insert(args.end(), {"render", map.string(), "-o", file.string(), "--size", "400x500"});
        const test::ProcessResult r = test::runProgram(KORVANE_CLI, args);
        EXPECT_EQ(r.status, 0) << r.err;
        return QImage(QString::fromStdString(file.string()));
    }

    static int magentaPixels(const QImage& picture)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixel(x, y) == Magenta;
        return count;
    }
};

TEST_F(PictureCacheCliTest, ASoundCacheIsUsedUnlessTurnedOff)
{
    const CacheHome cache(cacheHome.path());
    const QImage reference = render({"--no-cache"}, "reference.png");
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(magentaPixels(reference), 0);
    EXPECT_FALSE(fs::exists(cacheFolder())) << "the CLI never writes the cache";

    writePaintedCache();
    const QImage cached = render({}, "cached.png");
    EXPECT_GT(magentaPixels(cached), cached.width() * cached.height() / 3) << "the cache's pictures are drawn";

    EXPECT_EQ(render({"--no-cache"}, "no-cache.png"), reference);
    writeSettings("[Main]\nPictureCache=0\n");
    EXPECT_EQ(render({}, "setting.png"), reference);
    writeSettings("[Main]\nPictureCache=1\n");
    EXPECT_GT(magentaPixels(render({}, "setting-on.png")), 0);
}

TEST_F(PictureCacheCliTest, AChangedPictureFileMakesTheCacheStale)
{
    const CacheHome cache(cacheHome.path());
    writePaintedCache();
    // The picture of terrain 2 written again, with the same pixels: the cache no longer counts.
    const fs::path picture = home.palettes() / "Basic" / "Terrain" / "g2.gif";
    home.writePicture(picture, test::hexPictureOf(test::graphicColour(0, 2)));
    const QImage drawn = render({}, "stale.png");
    EXPECT_EQ(magentaPixels(drawn), 0);
    EXPECT_EQ(drawn, render({"--no-cache"}, "reference.png"));
}

}  // namespace
}  // namespace tavelin
