#include "palette/picturecache.h"

#include "model/privatefolder.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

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
    std::vector<std::uint8_t> bufferA, bufferB, none;
    const auto a = cache->pixels(0, bufferA), b = cache->pixels(1, bufferB);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::tie(a->width, a->height, a->bytesPerLine, a->format), std::make_tuple(3, 2, 20, Format));
    EXPECT_EQ(std::tie(b->width, b->height, b->bytesPerLine), std::make_tuple(5, 4, 20));
    EXPECT_TRUE(samePixels(*a, f.a));
    EXPECT_TRUE(samePixels(*b, f.b));
    EXPECT_FALSE(cache->pixels(2, none)) << "a source that did not decode has no picture";
    EXPECT_FALSE(cache->pixels(3, none));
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
    // The first picture's rows (2 x 20 bytes) padded to 64 start the pixel area; the second follows.
    const std::size_t second = std::size_t(reinterpret_cast<const std::uint64_t*>(bytes.data() + 32)[0]) + 64;
    bytes[second + 5] ^= 1;  // a byte of the second picture
    f.replace(bytes);
    const auto cache = PictureCacheFile::open(f.file, f.key, f.sources);
    ASSERT_TRUE(cache) << "pixels are checked when served";
    std::vector<std::uint8_t> buffer;
    EXPECT_TRUE(cache->pixels(0, buffer));
    EXPECT_FALSE(cache->damaged());
    EXPECT_FALSE(cache->pixels(1, buffer));
    EXPECT_TRUE(cache->damaged());
}

// A file cut short (or emptied) while the cache is in use: the pictures past the cut are not served
// and the file counts as damaged; nothing crashes. (A mapped file would fault on the lost pages.)
TEST(PictureCacheFile, AFileCutShortWhileInUseServesNothingPastTheCut)
{
    Fixture f;
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    const auto size = fs::file_size(f.file);
    // The second picture's 80 bytes end 48 bytes of padding before the end of the file.
    for (const auto cut : {size - 100, size / 2, std::uintmax_t(0)}) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
        const auto cache = PictureCacheFile::open(f.file, f.key, f.sources);
        ASSERT_TRUE(cache);
        std::vector<std::uint8_t> buffer;
        ASSERT_TRUE(cache->pixels(0, buffer));
        fs::resize_file(f.file, cut);
        EXPECT_FALSE(cache->pixels(1, buffer)) << "the second picture lies past every cut";
        EXPECT_TRUE(cache->damaged());
    }
}

// The cache folder is shared or planted by someone else: the cache never writes through a link,
// never trusts a file it did not make, never waits on a pipe.
TEST(PictureCacheFile, PlantedLinksPipesAndFilesAreNeverUsed)
{
    Fixture f;
    const fs::path folder = f.file.parent_path();
    const fs::path victim = f.folder / "victim.txt";
    std::ofstream(victim) << "the victim's own file";

    // A link named like the cache file: the write replaces the link, the victim keeps its content.
    ASSERT_EQ(makePrivateFolder(folder), "");
    fs::create_symlink(victim, f.file);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources));
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    EXPECT_EQ(test::contentOf(victim), "the victim's own file");
    EXPECT_FALSE(fs::is_symlink(f.file));
    EXPECT_EQ(fs::status(f.file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A sound cache file reached through a link is not opened either.
    const fs::path elsewhere = f.folder / "elsewhere.pictures";
    fs::rename(f.file, elsewhere);
    fs::create_symlink(elsewhere, f.file);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources));
    fs::remove(f.file);

    // A named pipe at the name: refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(f.file.c_str(), 0600), 0);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources));
    fs::remove(f.file);

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant another user's file";
    // Another user's file with valid checksums (they are no secret): not drawn.
    fs::copy_file(elsewhere, f.file);
    ASSERT_TRUE(PictureCacheFile::open(f.file, f.key, f.sources));
    ASSERT_EQ(::chown(f.file.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources));
}

TEST(PictureCacheFile, AFolderNotPrivateToTheUserIsNotUsed)
{
    Fixture f;
    const fs::path folder = f.file.parent_path();
    const fs::path victimFolder = f.folder / "victim";
    ASSERT_EQ(makePrivateFolder(victimFolder), "");
    ASSERT_EQ(writePictureCacheFile(victimFolder / f.file.filename(), f.key, f.sources, f.pictures), "");

    // A link in place of the cache folder, to a folder with a sound cache file in it.
    fs::create_directory_symlink(victimFolder, folder);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources));
    EXPECT_NE(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    removeOrphanPictureCaches(folder);
    EXPECT_TRUE(fs::exists(victimFolder / f.file.filename())) << "nothing is removed through the link";
    fs::remove(folder);

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's folder";
    // Another user's folder that everyone may write to.
    ASSERT_EQ(makePrivateFolder(folder), "");
    ASSERT_EQ(writePictureCacheFile(f.file, f.key, f.sources, f.pictures), "");
    ::chmod(folder.c_str(), 0777);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(PictureCacheFile::open(f.file, f.key, f.sources));
    const auto before = test::bytesOf(f.file);
    EXPECT_NE(writePictureCacheFile(f.file, f.key, f.sources, {{}, {}, {}}), "");
    EXPECT_EQ(test::bytesOf(f.file), before);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::all) << "another user's folder is not changed";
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
    // Each palette folder's second file, of its half-resolution pictures, goes with the folder.
    const auto writeHalf = [&](const fs::path& palette) {
        const std::string key = halfResolutionCacheKey(palette.generic_string());
        const fs::path file = pictureCacheFileFor(cache, key);
        EXPECT_NE(file, pictureCacheFileFor(cache, palette.generic_string()));
        EXPECT_EQ(writePictureCacheFile(file, key, f.sources, f.pictures), "");
        return file;
    };
    const fs::path keptHalf = writeHalf(kept), goneHalf = writeHalf(gone);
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
    EXPECT_FALSE(fs::exists(goneHalf));
    EXPECT_TRUE(fs::exists(keptFile));
    EXPECT_TRUE(fs::exists(keptHalf));
    for (const fs::path& file : foreign)
        EXPECT_TRUE(fs::exists(file)) << file;
    removeOrphanPictureCaches(f.folder / "no such folder");
}

TEST(PictureCacheFile, TheFolderIsUsedOnlyWhenPrivate)
{
    TempFolder home;
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_CACHE_HOME", home.path().c_str(), 1);
    const fs::path folder = home / "korvane-map";
    std::string problem = "stale";

    EXPECT_EQ(usablePictureCacheFolder(problem), folder);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(fs::exists(folder)) << "made by the first cache write, not by looking";

    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    EXPECT_EQ(usablePictureCacheFolder(problem), folder);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << "ours: closed";

    fs::remove(folder);
    fs::create_directories(home / "elsewhere");
    fs::create_directory_symlink(home / "elsewhere", folder);
    EXPECT_EQ(usablePictureCacheFolder(problem), std::nullopt);
    EXPECT_EQ(problem, "The picture cache folder " + folder.string() +
                           " is a link: it is not used, and pictures are decoded from their files.");

    if (savedXdg)
        ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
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
