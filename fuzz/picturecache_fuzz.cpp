// libFuzzer target of the decoded-picture cache file reader. The input is a whole cache file; it is
// checked as the store checks it (against the sources the file itself records, so that the fuzzer
// gets past the source comparison), and every picture it accepts is read to its last byte. A file
// that is accepted must read back through a fresh write and open unchanged, and keep the program
// whole when the file is cut short while its pictures are served: the input's last two bytes choose
// the cut, and a picture served after it must be the one written.

#include "palette/picturecache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

namespace {

using namespace tavelin;

const std::string Key = "/program/Palettes/Fuzz";

void fail(const char* what)
{
    std::fprintf(stderr, "picturecache_fuzz: %s\n", what);
    std::abort();
}

// A private folder of this process for the written file (the cache refuses shared folders).
const std::filesystem::path& workFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-picturecache-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            fail("no temporary folder");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cache = PictureCacheFile::parse(std::span(data, size), Key, nullptr);
    if (!cache)
        return 0;
    std::vector<CachePixels> pictures;
    std::vector<std::vector<std::uint8_t>> buffers(cache->entryCount());
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < cache->entryCount(); ++i) {
        const auto pixels = cache->pixels(i, buffers[i]);
        pictures.push_back(pixels.value_or(CachePixels{}));
        if (!pixels)
            continue;
        if (pixels->width <= 0 || pixels->height <= 0 || pixels->bytesPerLine < pixels->width * 4)
            fail("a picture of impossible shape was served");
        for (int y = 0; y < pixels->height; ++y)
            for (int x = 0; x < pixels->width * 4; ++x)
                sum += pixels->bits[std::size_t(y) * std::size_t(pixels->bytesPerLine) + std::size_t(x)];
    }
    if (sum == 1)
        std::fputc(' ', stderr);  // keeps the reads

    // What was accepted writes and reads back the same.
    const std::filesystem::path file = workFolder() / "fuzz.pictures";
    if (!writePictureCacheFile(file, Key, cache->sources(), pictures).empty())
        fail("an accepted cache cannot be written again");
    const auto again = PictureCacheFile::open(file, Key, cache->sources());
    if (!again)
        fail("a written cache does not open");
    std::vector<std::uint8_t> buffer;
    for (std::size_t i = 0; i < cache->entryCount(); ++i)
        if (bool(again->pixels(i, buffer)) != bool(pictures[i].bits))
            fail("a picture did not survive writing");

    // Cut short while in use: what is still served is what was written, and nothing crashes.
    const auto opened = PictureCacheFile::open(file, Key, cache->sources());
    if (!opened)
        fail("a written cache does not open a second time");
    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(file, ec);
    const std::uintmax_t cut = length == 0 ? 0 : (std::uintmax_t(data[size - 1]) << 8 | data[size - 2]) % length;
    std::filesystem::resize_file(file, cut, ec);
    for (std::size_t i = 0; i < cache->entryCount(); ++i) {
        const auto served = opened->pixels(i, buffer);
        if (!served)
            continue;
        if (!pictures[i].bits || served->height != pictures[i].height ||
            std::memcmp(served->bits, pictures[i].bits,
                        std::size_t(served->bytesPerLine) * std::size_t(served->height)) != 0)
            fail("a picture served after the cut is not the one written");
    }
    std::filesystem::remove(file, ec);
    return 0;
}
