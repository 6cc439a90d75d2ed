// The graphics store with its decoded-picture cache: pictures served from a cache file are the
// decoded ones, byte for byte, and a stale or damaged cache file is never used but replaced.

#include "renderfixture.h"

#include "palette/picturecache.h"
#include "platform/scaling.h"
#include "render/largerenderer.h"
#include "support/tempfolder.h"

#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>

namespace tavelin::test {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 6> GraphicGroups = {0, 1, 3, 6, 7, 8};

class PictureCacheStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.writePalette("Basic", PaletteKind::Standalone, 4, 1);
        reference = pictures(false);
    }

    // Every holder's picture after a load (lazy or not), with or without the cache; the store
    // goes, so that a cache it writes is on disk afterwards.
    std::map<std::pair<int, int>, QImage> pictures(bool cache, bool lazy = true, std::size_t* servedFromCache = nullptr,
                                                   const std::function<void()>& beforeServing = {})
    {
        LoadedPalette loaded(program.path());
        loaded.store.setLazy(lazy);
        if (cache)
            loaded.store.setPictureCacheFolder(cacheFolder.path());
        EXPECT_TRUE(loaded.load("Basic"));
        if (beforeServing)
            beforeServing();
        loaded.store.decodeAll();
        std::map<std::pair<int, int>, QImage> all;
        for (int g : {0, 1, 2, 3, 4, 6, 7, 8})
            for (int n = 1; n <= loaded.store.lastHolder(g); ++n)
                all[{g, n}] = loaded.store.picture(g, n)->copy();
        if (servedFromCache)
            *servedFromCache = std::size_t(loaded.store.picturesFromCache());
        return all;
    }

    fs::path cacheFile() const
    {
        const std::string key = (program.palettes() / "Basic").lexically_normal().generic_string();
        return pictureCacheFileFor(cacheFolder.path(), key);
    }

    static void expectSameBytes(const std::map<std::pair<int, int>, QImage>& a,
                                const std::map<std::pair<int, int>, QImage>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [holder, picture] : a) {
            const QImage& other = b.at(holder);
            ASSERT_EQ(picture.format(), other.format());
            ASSERT_EQ(picture.size(), other.size());
            for (int y = 0; y < picture.height(); ++y)
                ASSERT_EQ(
                    std::memcmp(picture.constScanLine(y), other.constScanLine(y), std::size_t(picture.width()) * 4), 0)
                    << holder.first << "." << holder.second << " row " << y;
        }
    }

    std::vector<std::uint8_t> cacheBytes() const { return bytesOf(cacheFile()); }

    fs::path halfCacheFile() const
    {
        const std::string key = (program.palettes() / "Basic").lexically_normal().generic_string();
        return pictureCacheFileFor(cacheFolder.path(), halfResolutionCacheKey(key));
    }

    // Every holder's half-resolution picture as the store serves it (null where it serves none),
    // the busy map rendered whole at half resolution, and how many full-size pictures that render
    // decoded or read.
    struct Half {
        std::map<std::pair<int, int>, QImage> pictures;
        QImage render;
        int fullPicturesRead = 0;
    };
    Half half(bool cache)
    {
        LoadedPalette loaded(program.path());
        loaded.store.setLazy(true);
        if (cache)
            loaded.store.setPictureCacheFolder(cacheFolder.path());
        EXPECT_TRUE(loaded.load("Basic"));
        Half result;
        for (int g : {0, 1, 2, 3, 4, 6, 7, 8})
            for (int n = 1; n <= loaded.store.lastHolder(g); ++n)
                if (const QImage* half = loaded.store.halfResolutionPicture(g, n))
                    result.pictures[{g, n}] = *half;
                else
                    result.pictures[{g, n}] = QImage();
        paintBusyMap(loaded.map, loaded.store);
        const int pending = loaded.store.pendingPictures();
        LargeRenderer renderer(loaded.map, loaded.palette, loaded.store);
        result.render = renderer.UpdateLargeMapSeq(previewWindow(4), LargeMapOptions{});
        result.fullPicturesRead = pending - loaded.store.pendingPictures();
        loaded.store.decodeAll();
        return result;
    }

    ProgramFolder program;
    TempFolder cacheFolder;
    std::map<std::pair<int, int>, QImage> reference;
};

TEST_F(PictureCacheStore, PicturesServedFromTheCacheAreTheDecodedOnes)
{
    EXPECT_TRUE(fs::is_empty(cacheFolder.path())) << "no cache without a cache folder";
    std::size_t served = 0;
    expectSameBytes(pictures(true, true, &served), reference);
    EXPECT_EQ(served, 0u) << "the first load decodes";
    ASSERT_TRUE(fs::exists(cacheFile())) << "written once every picture was decoded";

    for (bool lazy : {true, false}) {
        expectSameBytes(pictures(true, lazy, &served), reference);
        EXPECT_EQ(served, reference.size()) << "every picture comes from the cache, lazy " << lazy;
    }
}

TEST_F(PictureCacheStore, AChangedPictureFileIsDrawnNotTheCachedOne)
{
    const fs::path file = program.palettes() / "Basic" / "Terrain" / "g2.gif";
    const QRgb oldColour = qRgb(1, 2, 3), newColour = qRgb(10, 200, 30);
    struct Case {
        const char* what;
        bool keepModificationTime;
    };
    for (const Case& c : {Case{"rewritten", false}, Case{"rewritten with its old modification time", true}}) {
        program.writePicture(file, hexPictureOf(oldColour));
        (void)pictures(true);
        std::size_t served = 0;
        ASSERT_EQ(pictures(true, true, &served).at({0, 2}).pixel(HexPictureCentre, HexPictureCentre), oldColour);
        ASSERT_EQ(served, reference.size()) << "the cache holds the old picture";

        const auto before = fs::last_write_time(file);
        program.writePicture(file, hexPictureOf(newColour));
        if (c.keepModificationTime)
            fs::last_write_time(file, before);
        const auto drawn = pictures(true, true, &served);
        EXPECT_EQ(served, 0u) << c.what << ": a stale cache is not used at all";
        EXPECT_EQ(drawn.at({0, 2}).pixel(HexPictureCentre, HexPictureCentre), newColour) << c.what;
        const auto fresh = pictures(false);
        expectSameBytes(drawn, fresh);
        expectSameBytes(pictures(true, true, &served), fresh);
        EXPECT_EQ(served, fresh.size()) << c.what << ": the cache was made again";
    }
}

TEST_F(PictureCacheStore, ADamagedCacheIsIgnoredAndReplaced)
{
    (void)pictures(true);
    const std::vector<std::uint8_t> sound = cacheBytes();
    ASSERT_GT(sound.size(), 4096u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto flipped = [&](std::size_t at) {
        auto bytes = sound;
        bytes[at] ^= 0x5A;
        return bytes;
    };
    const std::vector<Case> cases{
        {"empty", {}},
        {"truncated in the header", {sound.begin(), sound.begin() + 40}},
        {"truncated in the pixels", {sound.begin(), sound.begin() + std::ptrdiff_t(sound.size() / 2)}},
        {"entry table damaged", flipped(100)},
        {"pixels damaged", flipped(sound.size() - 3000)},
        {"foreign", std::vector<std::uint8_t>(sound.size(), 0x47)},
    };
    for (const Case& c : cases) {
        std::ofstream(cacheFile(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        expectSameBytes(pictures(true), reference);
        EXPECT_EQ(cacheBytes(), sound) << c.what << ": the cache was written again";
        std::size_t served = 0;
        expectSameBytes(pictures(true, true, &served), reference);
        EXPECT_EQ(served, reference.size()) << c.what;
    }
}

// The cache file is cut short or emptied after the load found it sound, while its pictures are
// being served: the pictures past the cut are decoded from their files, the same pixels, and the
// cache is written again.
TEST_F(PictureCacheStore, ACacheFileCutShortWhileInUseIsDecodedAround)
{
    (void)pictures(true);
    const std::vector<std::uint8_t> sound = cacheBytes();
    for (const std::uintmax_t cut : {std::uintmax_t(sound.size() / 2), std::uintmax_t(0)}) {
        SCOPED_TRACE(cut);
        std::size_t served = 0;
        expectSameBytes(pictures(true, true, &served, [&] { fs::resize_file(cacheFile(), cut); }), reference);
        EXPECT_LT(served, reference.size());
        EXPECT_EQ(cacheBytes(), sound) << "the cache was written again";
    }
}

// The second cache file holds each hex picture scaled to the half-resolution hex: served, it is
// exactly the scaled decoded picture. Without the cache the store scales the decoded picture for
// a half-resolution drawing the same way. A half-resolution render is the same with and without
// the cache, and holds no full-size picture either way. Damaged, the file serves nothing and is
// written again; put in the place of the full-size pictures' file, it is refused.
TEST_F(PictureCacheStore, HalfResolutionPicturesAreTheScaledOnes)
{
    const Half uncached = half(false);
    const QSize halfSize(HalfHexPictureSize, HalfHexPictureSize);
    for (const auto& [holder, picture] : uncached.pictures)
        EXPECT_EQ(picture, scalePicture(reference.at(holder), halfSize)) << holder.first << "." << holder.second;
    EXPECT_EQ(uncached.fullPicturesRead, 0) << "the full-size pictures are not kept for a half-resolution drawing";
    (void)pictures(true);
    ASSERT_TRUE(fs::exists(halfCacheFile())) << "written with the full-size pictures' file";

    const Half cached = half(true);
    std::size_t served = 0;
    for (const auto& [holder, picture] : cached.pictures) {
        const QImage& full = reference.at(holder);
        ASSERT_FALSE(picture.isNull()) << holder.first << "." << holder.second;
        EXPECT_EQ(picture, scalePicture(full, halfSize)) << holder.first << "." << holder.second;
        served += full.size() == QSize(HexPictureSize, HexPictureSize) ? 1 : 0;
    }
    EXPECT_GT(served, 10u);
    EXPECT_EQ(cached.render, uncached.render);
    EXPECT_EQ(cached.fullPicturesRead, 0) << "drawn from the half-resolution pictures alone";

    // Damaged pixels: nothing served from the damaged part, the same render, the file made again.
    const std::vector<std::uint8_t> sound = bytesOf(halfCacheFile());
    std::vector<std::uint8_t> damaged = sound;
    for (std::size_t at = sound.size() / 2; at < sound.size(); at += 4096)
        damaged[at] ^= 0x5A;
    std::ofstream(halfCacheFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    const Half afterDamage = half(true);
    EXPECT_EQ(afterDamage.pictures, uncached.pictures) << "scaled from the decoded pictures";
    EXPECT_EQ(afterDamage.render, uncached.render);
    EXPECT_EQ(bytesOf(halfCacheFile()), sound) << "the damaged file was written again";

    // The half-resolution file under the full-size file's name is not taken for it.
    fs::copy_file(halfCacheFile(), cacheFile(), fs::copy_options::overwrite_existing);
    std::size_t fromCache = 0;
    expectSameBytes(pictures(true, true, &fromCache), reference);
    EXPECT_EQ(fromCache, 0u);
}

}  // namespace
}  // namespace tavelin::test
