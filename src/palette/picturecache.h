#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavelin {

// The decoded-picture cache: the pictures of one palette folder, in the form the graphics store
// draws them, in one file of the user's cache folder that is memory-mapped on the next start.
// The file is valid only for the exact list of source files it was made from, each with the same
// name, size, modification time and change time (nanoseconds), so a picture file the palette
// editor rewrote within the same second, or one whose modification time was set back, makes it
// stale. Nothing in the file is trusted: the header and the entry table carry a checksum, every
// size and offset is bounds-checked, and each picture's pixels carry their own checksum, checked
// when the picture is served.

// One source picture file as the cache knows it: its name relative to the palette folder and what
// one stat tells about it.
struct PictureSource {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const PictureSource&) const = default;
};

// Stats `file`; nothing when it cannot be stat'ed. `name` is what the cache records.
std::optional<PictureSource> statPictureSource(const std::filesystem::path& file, std::string name);

// A picture's pixel rows: `format` is the drawing library's pixel format number. A picture with
// no bits stands for a source that did not decode.
struct CachePixels {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int format = 0;
};

// The largest picture side the cache accepts.
inline constexpr int MaxCachedPictureSide = 8192;

// An opened cache file (memory-mapped, or bytes handed in for checking).
class PictureCacheFile {
public:
    ~PictureCacheFile();
    PictureCacheFile(const PictureCacheFile&) = delete;
    PictureCacheFile& operator=(const PictureCacheFile&) = delete;

    // Maps `file` and checks it against the palette folder `key` and the sources (in order);
    // nullptr when the file is missing, damaged, foreign or stale.
    static std::shared_ptr<const PictureCacheFile> open(const std::filesystem::path& file, const std::string& key,
                                                        const std::vector<PictureSource>& sources);
    // Checks bytes already in memory (they must outlive the result). Without `sources` every
    // source list the file records is accepted (for the fuzzer).
    static std::shared_ptr<const PictureCacheFile> parse(std::span<const std::uint8_t> bytes, const std::string& key,
                                                         const std::vector<PictureSource>* sources);

    std::size_t entryCount() const { return m_entries.size(); }
    const std::vector<PictureSource>& sources() const { return m_sources; }
    // The pixels of entry `index`; nothing when the entry has no picture or its pixels do not
    // match their checksum (the file is then marked damaged).
    std::optional<CachePixels> pixels(std::size_t index) const;
    // Whether a picture's pixels were found not to match their checksum.
    bool damaged() const { return m_damaged.load(std::memory_order_relaxed); }

private:
    struct Entry {
        CachePixels pixels;
        std::uint64_t length = 0;
        std::uint64_t checksum = 0;
    };
    PictureCacheFile() = default;

    void* m_mapping = nullptr;
    std::size_t m_mappedLength = 0;
    std::vector<Entry> m_entries;
    std::vector<PictureSource> m_sources;
    mutable std::atomic<bool> m_damaged{false};
};

// Writes a cache file atomically (temporary file, flushed, renamed over). `pictures` has one
// element per source. Returns an empty text on success, otherwise the reason.
std::string writePictureCacheFile(const std::filesystem::path& file, const std::string& key,
                                  const std::vector<PictureSource>& sources, const std::vector<CachePixels>& pictures);

// Removes the cache files in `cacheFolder` whose palette folder no longer exists. Only files this
// program wrote are looked at (the name it gives them, a sound header, the palette folder it
// records matching the name), and only their header and palette folder are read.
void removeOrphanPictureCaches(const std::filesystem::path& cacheFolder);

// The cache folder: $XDG_CACHE_HOME/korvane-map, else ~/.cache/korvane-map; nothing when neither
// variable gives an absolute folder.
std::optional<std::filesystem::path> pictureCacheFolder();

// Whether the program folder's settings use the cache: [Main] PictureCache, on unless it is 0.
bool pictureCacheSetting(const std::filesystem::path& programFolder);

// The cache file of a palette folder (`key`, its absolute path) inside the cache folder.
std::filesystem::path pictureCacheFileFor(const std::filesystem::path& cacheFolder, const std::string& key);

}  // namespace tavelin
