// libFuzzer target of the decoded-picture cache file reader. The input is a whole cache file; it is
// checked as the store checks it (against the sources the file itself records, so that the fuzzer
// gets past the source comparison), and every picture it accepts is read to its last byte. A file
// that is accepted must read back through a fresh write and open unchanged.

#include "palette/picturecache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cache = PictureCacheFile::parse(std::span(data, size), Key, nullptr);
    if (!cache)
        return 0;
    std::vector<CachePixels> pictures;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < cache->entryCount(); ++i) {
        const auto pixels = cache->pixels(i);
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
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvane-picturecache-fuzz-" + std::to_string(::getpid()));
    if (!writePictureCacheFile(file, Key, cache->sources(), pictures).empty())
        fail("an accepted cache cannot be written again");
    const auto again = PictureCacheFile::open(file, Key, cache->sources());
    std::error_code ignored;
    if (!again)
        fail("a written cache does not open");
    for (std::size_t i = 0; i < cache->entryCount(); ++i)
        if (bool(again->pixels(i)) != bool(cache->pixels(i)))
            fail("a picture did not survive writing");
    std::filesystem::remove(file, ignored);
    return 0;
}
