#pragma once

// A decoded-picture cache that is sound in every check but whose pictures are all painted one
// colour: a map drawn with it shows that colour, so a test can tell whether the cache was used.

#include "palette/picturecache.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavelin::test {

// The cache file of a palette folder, as the graphics store names it.
inline std::filesystem::path cacheFileOf(const std::filesystem::path& cacheFolder,
                                         const std::filesystem::path& paletteFolder)
{
    return pictureCacheFileFor(cacheFolder,
                               std::filesystem::absolute(paletteFolder).lexically_normal().generic_string());
}

// Rewrites one cache file with every picture filled with `pixel`; false when it is not sound.
inline bool paintCacheFile(const std::filesystem::path& file, const std::string& key, std::uint32_t pixel)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto cache = PictureCacheFile::parse(bytes, key, nullptr);
    if (!cache)
        return false;
    std::vector<std::vector<std::uint32_t>> painted;
    painted.reserve(cache->entryCount());
    std::vector<CachePixels> pictures;
    std::vector<std::uint8_t> buffer;
    for (std::size_t i = 0; i < cache->entryCount(); ++i) {
        auto pixels = cache->pixels(i, buffer);
        if (!pixels) {
            pictures.emplace_back();
            continue;
        }
        painted.emplace_back(std::size_t(pixels->bytesPerLine / 4 * pixels->height), pixel);
        pixels->bits = reinterpret_cast<const std::uint8_t*>(painted.back().data());
        pictures.push_back(*pixels);
    }
    return writePictureCacheFile(file, key, cache->sources(), pictures).empty();
}

// Rewrites the palette folder's cache file, and its half-resolution pictures' file when there is
// one, with every picture filled with `pixel` (premultiplied ARGB); false when there is no sound
// cache file to paint.
inline bool paintCachedPictures(const std::filesystem::path& cacheFolder, const std::filesystem::path& paletteFolder,
                                std::uint32_t pixel)
{
    const std::string key = std::filesystem::absolute(paletteFolder).lexically_normal().generic_string();
    if (!paintCacheFile(cacheFileOf(cacheFolder, paletteFolder), key, pixel))
        return false;
    const std::string halfKey = halfResolutionCacheKey(key);
    const std::filesystem::path half = pictureCacheFileFor(cacheFolder, halfKey);
    return !std::filesystem::exists(half) || paintCacheFile(half, halfKey, pixel);
}

}  // namespace tavelin::test
