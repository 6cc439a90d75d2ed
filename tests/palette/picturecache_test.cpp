#include "palette/picturecache.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace tavelin::test {
namespace {

namespace fs = std::filesystem;

constexpr int Format = 6;  // any number: the file only carries it

// Two small pictures (rows padded to 8 bytes past the pixels) and a source that did not decode.
struct Fixture {
    TempFolder folder;
    fs::path file = folder / "cache" / "Basic.pictures";
    std::string key = "/program/Palettes/Basic";
    std::vector<PictureSource> sources{{"Terrain/a.gif", 100, 1'700'000'000'123456789, 1'700'000'000'223456789},
                                       {"Terrain/b.gif", 200, 1'700'000'001'000000001, 1'700'000'001'000000002},
                                       {"Water/broken.gif", 7, 5, 6}};
    std::vector<std::uint8_t> a = pixelsOf(3, 2, 20, 1), b = pixelsOf(5, 4, 20, 77);
    std::vector<CachePixels> pictures{{a.data(), 3, 2, 20, Format}, {b.data(), 5, 4, 20, Format}, {}};

    static std::vector<std::uint8_t> pixelsOf(int width, int height, int bytesPerLine, int seed)
    {
        std::vector<std::uint8_t> bits(std::size_t(bytesPerLine * height));
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = std::uint8_t(seed + i * 7);
        (void)width;
        return bits;
    }
    std::vector<std::uint8_t> bytes() const { return bytesOf(file); }
    void replace(const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

bool samePixels(const CachePixels& p, const std::vector<std::uint8_t>& expected)
{
    return std::memcmp(p.bits, expected.data(), expected.size()) == 0;
}

TEST(PictureCacheFile, ReadsBackWhatWasWritten)
{
    Fixture f;
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    const auto cache = PictureCacheFile::open(f.file, f.key, f.sources);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->sources(), f.sources);
    const auto a = cache->pixels(0), b = cache->pixels(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::tie(a->width, a->height, a->bytesPerLine, a->format), std::make_tuple(3, 2, 20, Format));
    EXPECT_EQ(std::tie(b->width, b->height, b->bytesPerLine), std::make_tuple(5, 4, 20));
    EXPECT_TRUE(samePixels(*a, f.a));
    EXPECT_TRUE(samePixels(*b, f.b));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a->bits) % 16, 0u) << "pixel rows are aligned";
    EXPECT_FALSE(cache->pixels(2)) << "a source that did not decode has no picture";
    EXPECT_FALSE(cache->pixels(3));
    EXPECT_FALSE(cache->damaged());
}

TEST(PictureCacheFile, StaleForAnyChangeOfTheSources)
{
    Fixture f;
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    struct Case {
        const char* what;
        void (*change)(std::vector<PictureSource>&);
    };
    const Case cases[] = {
        {"renamed", [](auto& s) { s[0].name = "Terrain/c.gif"; }},
        {"other size", [](auto& s) { s[1].size += 1; }},
        {"rewritten in the same second", [](auto& s) { s[0].modifiedNs += 1; }},
        {"modification time set back", [](auto& s) { s[0].changedNs += 1; }},
        {"one more file",
         [](auto& s) {
             s.push_back({"Water/new.gif", 1, 2, 3});
         }},
        {"one file fewer", [](auto& s) { s.pop_back(); }},
        {"other order", [](auto& s) { std::swap(s[0], s[1]); }},
    };
    for (const Case& c : cases) {
        auto sources = f.sources;
        c.change(sources);
        EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, sources)) << c.what;
    }
    EXPECT_FALSE(PictureCacheFile::open(f.file, "/other/Palettes/Basic", f.sources)) << "another palette folder";
    EXPECT_TRUE(PictureCacheFile::open(f.file, f.key, f.sources));
}

TEST(PictureCacheFile, TruncatedOrDamagedHeaderAndTableAreRefused)
{
    Fixture f;
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    const std::vector<std::uint8_t> sound = f.bytes();
    for (std::size_t length : {std::size_t(0), std::size_t(10), std::size_t(63), std::size_t(64), std::size_t(300),
                               sound.size() / 2, sound.size() - 1}) {
        f.replace({sound.begin(), sound.begin() + std::ptrdiff_t(length)});
        EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources)) << "truncated to " << length;
    }
    auto longer = sound;
    longer.push_back(0);
    f.replace(longer);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources)) << "grown";

    // Every byte before the pixels is covered by the checksum or checked against the sources.
    const std::size_t pixelArea = std::size_t(reinterpret_cast<const std::uint64_t*>(sound.data() + 32)[0]);
    ASSERT_LT(pixelArea, sound.size());
    for (std::size_t i = 0; i < pixelArea; ++i) {
        auto damaged = sound;
        damaged[i] ^= 0x10;
        f.replace(damaged);
        EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources)) << "byte " << i << " changed";
    }
    f.replace(std::vector<std::uint8_t>(sound.size(), 'K'));
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources)) << "a foreign file";
}

TEST(PictureCacheFile, DamagedPixelsAreNotServed)
{
    Fixture f;
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    auto bytes = f.bytes();
    const auto good = PictureCacheFile::open(f.file, f.key, f.sources);
    ASSERT_TRUE(good);
    const std::size_t second = std::size_t(good->pixels(1)->bits - good->pixels(0)->bits) +
                               std::size_t(reinterpret_cast<const std::uint64_t*>(bytes.data() + 32)[0]);
    bytes[second + 5] ^= 1;  // a byte of the second picture
    f.replace(bytes);
    const auto cache = PictureCacheFile::open(f.file, f.key, f.sources);
    ASSERT_TRUE(cache) << "pixels are checked when served";
    EXPECT_TRUE(cache->pixels(0));
    EXPECT_FALSE(cache->damaged());
    EXPECT_FALSE(cache->pixels(1));
    EXPECT_TRUE(cache->damaged());
}

TEST(PictureCacheFile, OrphansAreRemovedAndNothingElse)
{
    Fixture f;
    const fs::path cache = f.folder / "korvane-map";
    const fs::path kept = f.folder / "Palettes" / "Kept";
    const fs::path gone = f.folder / "Palettes" / "Gone";
    fs::create_directories(kept);
    fs::create_directories(gone);
    auto write = [&](const fs::path& palette) {
        const std::string key = palette.generic_string();
        const fs::path file = pictureCacheFileFor(cache, key);
        EXPECT_EQ(writePictureCacheFile(file, key, f.sources, f.pictures), "");
        return file;
    };
    const fs::path keptFile = write(kept), goneFile = write(gone);
    fs::remove(gone);

    // Files that are not ours, or not provably so, stay: another program's file, one of ours
    // under a name not made from the palette folder it records, a damaged one, a folder.
    std::vector<fs::path> foreign = {cache / "notes.txt", cache / ("Gone-0123456789abcdef.pictures"),
                                     cache / "renamed.pictures"};
    std::ofstream(foreign[0]) << "hello";
    std::ofstream(foreign[1]) << std::string(200, 'K');
    fs::copy_file(goneFile, foreign[2]);
    const fs::path damaged = cache / "damaged-0000000000000000.pictures";
    fs::copy_file(goneFile, damaged);
    fs::resize_file(damaged, 70);
    foreign.push_back(damaged);
    fs::create_directories(cache / "Folder-0123456789abcdef.pictures");
    foreign.push_back(cache / "Folder-0123456789abcdef.pictures");

    removeOrphanPictureCaches(cache);
    EXPECT_FALSE(fs::exists(goneFile));
    EXPECT_TRUE(fs::exists(keptFile));
    for (const fs::path& file : foreign)
        EXPECT_TRUE(fs::exists(file)) << file;
    removeOrphanPictureCaches(f.folder / "no such folder");
}

TEST(PictureCacheFile, FolderFromTheEnvironment)
{
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/xdg-cache", 1);
    EXPECT_EQ(pictureCacheFolder(), fs::path("/tmp/xdg-cache/korvane-map"));
    ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) {
        EXPECT_EQ(pictureCacheFolder(), fs::path(home) / ".cache" / "korvane-map");
    }
    if (savedXdg)
        ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");

    const fs::path a = pictureCacheFileFor("/c", "/one/Palettes/My Palette");
    EXPECT_EQ(a.parent_path(), fs::path("/c"));
    EXPECT_EQ(a.filename().string().rfind("My_Palette-", 0), 0u) << a;
    EXPECT_NE(a, pictureCacheFileFor("/c", "/two/Palettes/My Palette")) << "two program folders never share a file";
}

}  // namespace
}  // namespace tavelin::test
