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
// draws them, in one file of the user's cache folder that is read on the next start. The file is
// never mapped: each picture is read into memory of its own when it is needed, so that nothing done
// to the file from outside (cut short, rewritten) can crash the program -- a picture that cannot
// be read whole is decoded from its file instead.
//
// The cache folder is used only while it is private to the user (a real folder, owned by the user,
// closed to others), and a cache file only when it is a regular file of the user's in it, opened
// without following a link or waiting on a pipe. A cache file is written under a new name and
// renamed, never through whatever had its name.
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
// no bits stands for a source that did not decode (or, from shape(), one not read yet).
struct CachePixels {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int format = 0;
};

// The largest picture side the cache accepts.
inline constexpr int MaxCachedPictureSide = 8192;

// An opened cache file (read as needed through its descriptor, or bytes handed in for checking).
class PictureCacheFile {
public:
    ~PictureCacheFile();
    PictureCacheFile(const PictureCacheFile&) = delete;
    PictureCacheFile& operator=(const PictureCacheFile&) = delete;

    // Opens `file` and checks it against the palette folder `key` and the sources (in order);
    // nullptr when the file is missing, damaged, foreign or stale, or is not a regular file of the
    // user's in a folder private to the user.
    static std::shared_ptr<const PictureCacheFile> open(const std::filesystem::path& file, const std::string& key,
                                                        const std::vector<PictureSource>& sources);
    // Checks bytes already in memory (they must outlive the result). Without `sources` every
    // source list the file records is accepted (for the fuzzer).
    static std::shared_ptr<const PictureCacheFile> parse(std::span<const std::uint8_t> bytes, const std::string& key,
                                                         const std::vector<PictureSource>* sources);

    std::size_t entryCount() const { return m_entries.size(); }
    const std::vector<PictureSource>& sources() const { return m_sources; }
    // The shape of entry `index` (no bits); nothing when the entry has no picture.
    std::optional<CachePixels> shape(std::size_t index) const;
    // Reads the pixel rows of entry `index` (bytesPerLine x height bytes, `into` must be that long)
    // and checks them; false when the entry has no picture or its pixels cannot be read whole or do
    // not match their checksum (the file is then marked damaged).
    bool readPixels(std::size_t index, std::span<std::uint8_t> into) const;
    // The same into `buffer`, resized to fit: the picture with bits pointing into the buffer.
    std::optional<CachePixels> pixels(std::size_t index, std::vector<std::uint8_t>& buffer) const;
    // Whether a picture's pixels were found damaged or could not be read.
    bool damaged() const { return m_damaged.load(std::memory_order_relaxed); }

private:
    struct Entry {
        CachePixels shape;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::uint64_t checksum = 0;
    };
    PictureCacheFile() = default;
    static std::shared_ptr<PictureCacheFile> parseHead(std::span<const std::uint8_t> head, std::uint64_t fileLength,
                                                       const std::string& key,
                                                       const std::vector<PictureSource>* sources);

    int m_fd = -1;                          // the opened file, read with pread
    std::span<const std::uint8_t> m_bytes;  // or the bytes handed to parse()
    std::vector<Entry> m_entries;
    std::vector<PictureSource> m_sources;
    mutable std::atomic<bool> m_damaged{false};
};

// Writes a cache file atomically (temporary file, flushed, renamed over) into its folder, which is
// made (0700) when missing and refused when it is not private to the user. `pictures` has one element
// per source. Returns an empty text on success, otherwise the reason.
std::string writePictureCacheFile(const std::filesystem::path& file, const std::string& key,
                                  const std::vector<PictureSource>& sources, const std::vector<CachePixels>& pictures);

// Removes the cache files in `cacheFolder` whose palette folder no longer exists. Only files this
// program wrote are looked at (the name it gives them, a sound header, the palette folder it
// records matching the name), and only their header and palette folder are read.
void removeOrphanPictureCaches(const std::filesystem::path& cacheFolder);

// The cache folder: $XDG_CACHE_HOME/korvane-map, else ~/.cache/korvane-map; nothing when neither
// variable gives an absolute folder.
std::optional<std::filesystem::path> pictureCacheFolder();

// The cache folder ready for use (one of ours that others may enter is closed to them, a missing
// one is left for the first cache write to make); nothing when there is
// none or it is not private to the user, and then `problem` says so in a sentence for the user
// (empty when there is simply no cache folder).
std::optional<std::filesystem::path> usablePictureCacheFolder(std::string& problem);

// Whether the program folder's settings use the cache: [Main] PictureCache, on unless it is 0.
bool pictureCacheSetting(const std::filesystem::path& programFolder);

// The key of a palette folder's second cache file, which holds each hex picture scaled to the
// half-resolution hex (HalfHexPictureSize), for the outputs drawn at half resolution. It is the
// folder's key with a line of its own added, so that the file has a name of its own and can never
// pass for the full-size pictures' file.
std::string halfResolutionCacheKey(const std::string& key);

// The cache file of a palette folder (`key`, its absolute path) inside the cache folder.
std::filesystem::path pictureCacheFileFor(const std::filesystem::path& cacheFolder, const std::string& key);

}  // namespace tavelin
