/*
 * Keeps the decoded pictures of one palette folder in a single cache file, so that later runs can
 * read pixels instead of decoding each picture file. writePictureCacheFile lays out a header, an
 * entry table, the key (the palette folder's path text), the source names and the aligned pixel
 * rows, then replaces the file inside a private folder. PictureCacheFile::open, or parse for bytes
 * in memory, accepts a file only when its header checksum, key and recorded source sizes and times
 * match, and afterwards serves each picture on demand, checking its checksum and flagging the
 * cache as damaged on a mismatch. pictureCacheFileFor derives the file name from the key, and
 * removeOrphanPictureCaches deletes files whose recorded palette folder is gone.
 */
#include "palette/picturecache.h"

#include "model/atomicwrite.h"
#include "model/privatefolder.h"
#include "model/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <utility>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// File layout, little-endian:
//   header (64 bytes): magic, version, entry count, file length, key length, names length,
//     pixel area offset, checksum of the header's other bytes and of everything up to the pixel area
//   entry table: EntrySize bytes per source
//   key (the palette folder), the names, zero padding up to the pixel area
//   pixel rows of each picture, each picture starting on a PixelAlignment boundary
constexpr char Magic[8] = {'K', 'V', 'M', 'P', 'I', 'C', 'S', '\n'};
// parseHead and recordedPaletteFolder reject any other version, so a change to the layout needs a
// new number for old files to be refused.
constexpr std::uint32_t Version = 1;
constexpr std::size_t HeaderSize = 64;
// The checksum field itself (bytes 56 to 63) is left out of the header checksum, which covers
// bytes 0 to 55 and then 64 up to the pixel area.
constexpr std::size_t ChecksumAt = 56;
constexpr std::size_t EntrySize = 64;
constexpr std::size_t PixelAlignment = 64;
// These bounds keep every offset sum below within 64 bits and cap the head that open reads at 64 +
// 65536 * 64 + 2 * 16 MiB + 64 bytes.
constexpr std::uint64_t MaxEntries = 1u << 16;
constexpr std::uint64_t MaxTextLength = 1u << 24;
// Appended to a palette folder's key for its half-resolution cache; removeOrphanPictureCaches
// strips it again to find the folder.
constexpr std::string_view HalfResolutionSuffix = "\nhalf resolution";

// Little-endian: the loop starts at byte 7, so byte 0 ends up least significant.
std::uint64_t get64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
std::uint32_t get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
// Writes the least significant byte first, matching get64.
void put64(std::uint8_t* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i, v >>= 8)
        p[i] = std::uint8_t(v);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i, v >>= 8)
        p[i] = std::uint8_t(v);
}

// A fast 64-bit checksum over whole words: it catches damaged or foreign bytes, not attackers
// (the cache lives in the user's own folder).
std::uint64_t checksum(std::span<const std::uint8_t> bytes, std::uint64_t h = 0x243F6A8885A308D3ull)
{
    // Whole words are copied with memcpy and so read in the machine's own byte order, unlike the
    // little-endian header fields; the tail of fewer than 8 bytes is mixed in byte by byte, and
    // the length is folded into the result.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * 0x100000001B3ull;
    return h ^ (h >> 32) ^ bytes.size();
}

// Chains two sums: the sum of bytes 0 to 55 seeds the sum of bytes 64 up to the pixel area. Needs
// HeaderSize <= pixelArea <= file.size().
std::uint64_t headerChecksum(std::span<const std::uint8_t> file, std::size_t pixelArea)
{
    return checksum(file.subspan(HeaderSize, pixelArea - HeaderSize), checksum(file.first(ChecksumAt)));
}

// Rounds up to a multiple of 64: 130 gives 192, 128 stays 128, 0 stays 0.
std::uint64_t roundUp(std::uint64_t n)
{
    return (n + PixelAlignment - 1) / PixelAlignment * PixelAlignment;
}

}  // namespace

// Nothing for a missing or non-regular file; stat follows links, so a link to a regular file
// counts as that file.
std::optional<PictureSource> statPictureSource(const fs::path& file, std::string name)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    PictureSource source;
    source.name = std::move(name);
    source.size = std::uint64_t(info.st_size);
    // Seconds and nanoseconds are joined into one count, e.g. 2 s and 5 ns give 2000000005; the
    // change time is recorded too, so a rewrite that restores the modification time still fails
    // the match.
    source.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    source.changedNs = std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return source;
}

// Closes the descriptor that open handed on to the cache.
PictureCacheFile::~PictureCacheFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// Reads exactly into.size() bytes at `offset`; false when the file ends first or cannot be read.
bool readAt(int fd, std::span<std::uint8_t> into, std::uint64_t offset)
{
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped; EINTR
    // retries, and 0 means the file ended early.
    while (done < into.size()) {
        const ssize_t n = ::pread(fd, into.data() + done, into.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Closes a descriptor unless it was handed on.
struct Descriptor {
    // open takes the descriptor with std::exchange, leaving -1, so that on success it is not
    // closed here.
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

std::shared_ptr<const PictureCacheFile> PictureCacheFile::open(const fs::path& file, const std::string& key,
                                                               const std::vector<PictureSource>& sources)
{
    const PrivateFolder folder(file.parent_path());
    Descriptor fd{folder.openFile(file.filename().string())};
    struct stat info {};
    // A file shorter than the header cannot be a cache.
    if (fd.fd < 0 || ::fstat(fd.fd, &info) != 0 || info.st_size < off_t(HeaderSize))
        return nullptr;
    // The head (header, entry table, names) is read whole and checked; the pixels when served.
    std::vector<std::uint8_t> head(HeaderSize);
    if (!readAt(fd.fd, head, 0))
        return nullptr;
    // The pixel area offset is bounded by the file size and by the largest head the format allows
    // before the head buffer is grown to it.
    const std::uint64_t pixelArea = get64(head.data() + 32);
    if (pixelArea < HeaderSize || pixelArea > std::uint64_t(info.st_size) ||
        pixelArea > HeaderSize + MaxEntries * EntrySize + 2 * MaxTextLength + PixelAlignment)
        return nullptr;
    head.resize(std::size_t(pixelArea));
    if (!readAt(fd.fd, std::span(head).subspan(HeaderSize), HeaderSize))
        return nullptr;
    // The file's real size is passed as the length, and the sources must match entry by entry.
    auto parsed = parseHead(head, std::uint64_t(info.st_size), key, &sources);
    if (!parsed)
        return nullptr;
    parsed->m_fd = std::exchange(fd.fd, -1);
    return parsed;
}

// The cache keeps only a span of `file`, so the caller must keep those bytes alive for as long as
// the cache is used. With a null `sources` the recorded names and times are not compared.
std::shared_ptr<const PictureCacheFile> PictureCacheFile::parse(std::span<const std::uint8_t> file,
                                                                const std::string& key,
                                                                const std::vector<PictureSource>* sources)
{
    auto parsed = parseHead(file, file.size(), key, sources);
    if (parsed)
        parsed->m_bytes = file;
    return parsed;
}

std::shared_ptr<PictureCacheFile> PictureCacheFile::parseHead(std::span<const std::uint8_t> file,
                                                              std::uint64_t fileLength, const std::string& key,
                                                              const std::vector<PictureSource>* sources)
{
    // The magic bytes and the version must match before any other field is trusted.
    if (file.size() < HeaderSize || std::memcmp(file.data(), Magic, sizeof Magic) != 0 ||
        get32(file.data() + 8) != Version)
        return nullptr;
    const std::uint64_t count = get32(file.data() + 12);
    const std::uint64_t length = get64(file.data() + 16);
    const std::uint64_t keyLength = get32(file.data() + 24);
    const std::uint64_t namesLength = get32(file.data() + 28);
    const std::uint64_t pixelArea = get64(file.data() + 32);
    // Every figure is bounded first, so that the sums below cannot overflow.
    if (length != fileLength || count > MaxEntries || keyLength > MaxTextLength || namesLength > MaxTextLength ||
        (sources && count != sources->size()))
        return nullptr;
    // With 3 entries the key starts at 64 + 3 * 64 = 256; a 20-byte key puts the names at 276.
    const std::uint64_t keyAt = HeaderSize + count * EntrySize;
    const std::uint64_t namesAt = keyAt + keyLength;
    // The pixel area must follow the names, lie within the file and the given bytes, and start on
    // a 64-byte boundary.
    if (namesAt + namesLength > pixelArea || pixelArea > length || pixelArea > file.size() ||
        pixelArea % PixelAlignment != 0)
        return nullptr;
    if (get64(file.data() + ChecksumAt) != headerChecksum(file, std::size_t(pixelArea)))
        return nullptr;
    // The key must match byte for byte, so a cache made for another folder, or for half
    // resolution, is refused.
    if (keyLength != key.size() || std::memcmp(file.data() + keyAt, key.data(), key.size()) != 0)
        return nullptr;

    std::shared_ptr<PictureCacheFile> cache(new PictureCacheFile());
    cache->m_entries.reserve(std::size_t(count));
    cache->m_sources.reserve(std::size_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = file.data() + HeaderSize + i * EntrySize;
        const std::uint64_t nameAt = get32(e), nameLength = get32(e + 4);
        // Each name is an offset and length inside the names area; one reaching past it refuses
        // the file.
        if (nameAt + nameLength > namesLength)
            return nullptr;
        PictureSource source;
        source.name.assign(reinterpret_cast<const char*>(file.data() + namesAt + nameAt), std::size_t(nameLength));
        source.size = get64(e + 8);
        source.modifiedNs = std::int64_t(get64(e + 16));
        source.changedNs = std::int64_t(get64(e + 24));
        // Any source that changed size or time refuses the whole file, not just its own entry.
        if (sources && !(source == (*sources)[i]))
            return nullptr;

        Entry entry;
        const std::uint64_t width = get32(e + 32), height = get32(e + 36), bytesPerLine = get32(e + 40);
        const std::uint64_t pixelsAt = get64(e + 48);
        entry.checksum = get64(e + 56);
        entry.shape.format = int(get32(e + 44) & 0xFFFF);
        // A width and height of 0 mean no pixels were stored for this source; one of them 0 alone
        // is refused.
        if (width != 0 || height != 0) {
            // For width 10, bytesPerLine must be a multiple of 4 between 40 and 104. The last test
            // subtracts rather than adds, since pixelsAt <= length is already known.
            if (width == 0 || height == 0 || width > MaxCachedPictureSide || height > MaxCachedPictureSide ||
                bytesPerLine < width * 4 || bytesPerLine > width * 4 + PixelAlignment || bytesPerLine % 4 != 0 ||
                pixelsAt < pixelArea || pixelsAt % PixelAlignment != 0 || pixelsAt > length ||
                bytesPerLine * height > length - pixelsAt)
                return nullptr;
            entry.shape.width = int(width);
            entry.shape.height = int(height);
            entry.shape.bytesPerLine = int(bytesPerLine);
            entry.offset = pixelsAt;
            entry.length = bytesPerLine * height;
        }
        cache->m_entries.push_back(entry);
        cache->m_sources.push_back(std::move(source));
    }
    return cache;
}

std::optional<CachePixels> PictureCacheFile::shape(std::size_t index) const
{
    // A length of 0 marks an entry without stored pixels.
    if (index >= m_entries.size() || m_entries[index].length == 0)
        return std::nullopt;
    return m_entries[index].shape;
}

bool PictureCacheFile::readPixels(std::size_t index, std::span<std::uint8_t> into) const
{
    // `into` must be exactly the picture's size.
    if (index >= m_entries.size() || m_entries[index].length == 0 || into.size() != m_entries[index].length)
        return false;
    const Entry& entry = m_entries[index];
    bool read = false;
    if (m_fd >= 0) {
        // Cut short or gone since it was opened: the pictures are decoded from their files.
        read = readAt(m_fd, into, entry.offset);
    } else if (entry.offset + entry.length <= m_bytes.size()) {
        std::memcpy(into.data(), m_bytes.data() + entry.offset, into.size());
        read = true;
    }
    // A short read or a checksum mismatch sets the damaged flag; a relaxed store is enough for a
    // flag that orders nothing else.
    if (!read || checksum(into) != entry.checksum) {
        m_damaged.store(true, std::memory_order_relaxed);
        return false;
    }
    return true;
}

// The returned bits point into `buffer` and stay valid until the buffer is resized or freed.
std::optional<CachePixels> PictureCacheFile::pixels(std::size_t index, std::vector<std::uint8_t>& buffer) const
{
    std::optional<CachePixels> picture = shape(index);
    if (!picture)
        return std::nullopt;
    buffer.resize(std::size_t(m_entries[index].length));
    if (!readPixels(index, buffer))
        return std::nullopt;
    picture->bits = buffer.data();
    return picture;
}

// Pictures pair with sources by index. Returns the text of replaceFileInFolder, or the reason the
// data does not fit the format.
std::string writePictureCacheFile(const fs::path& file, const std::string& key,
                                  const std::vector<PictureSource>& sources, const std::vector<CachePixels>& pictures)
{
    if (sources.size() != pictures.size() || sources.size() > MaxEntries || key.size() > MaxTextLength)
        return "the cache does not fit its format";
    // Names are joined without separators; each entry records its own offset and length.
    std::string names;
    for (const PictureSource& source : sources)
        names += source.name;
    if (names.size() > MaxTextLength)
        return "the cache does not fit its format";

    const std::size_t keyAt = HeaderSize + sources.size() * EntrySize;
    const std::size_t namesAt = keyAt + key.size();
    const std::uint64_t pixelArea = roundUp(namesAt + names.size());
    std::vector<std::uint8_t> head(std::size_t(pixelArea), 0);
    // The head's span is taken before it is filled in; this works because the head is never
    // resized, so its storage stays put. Parts are written in order: head, then each picture and
    // its padding.
    std::vector<std::span<const std::uint8_t>> parts{head};
    static constexpr std::uint8_t Zeros[PixelAlignment] = {};

    // The offset of the next picture; after the loop it is the file length.
    std::uint64_t at = pixelArea;
    std::size_t nameAt = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::uint8_t* e = head.data() + HeaderSize + i * EntrySize;
        const PictureSource& source = sources[i];
        put32(e, std::uint32_t(nameAt));
        put32(e + 4, std::uint32_t(source.name.size()));
        nameAt += source.name.size();
        put64(e + 8, source.size);
        put64(e + 16, std::uint64_t(source.modifiedNs));
        put64(e + 24, std::uint64_t(source.changedNs));
        const CachePixels& p = pictures[i];
        // The same bounds parseHead checks, so any picture written here is accepted on reading.
        const bool fits = p.bits && p.width > 0 && p.height > 0 && p.width <= MaxCachedPictureSide &&
                          p.height <= MaxCachedPictureSide && p.bytesPerLine >= p.width * 4 &&
                          p.bytesPerLine <= p.width * 4 + int(PixelAlignment) && p.bytesPerLine % 4 == 0;
        // The format is stored even for an entry without pixels.
        put32(e + 44, std::uint32_t(p.format) & 0xFFFF);
        if (!fits)
            continue;  // no picture: the store decodes this one from its file
        const std::size_t bytes = std::size_t(p.bytesPerLine) * std::size_t(p.height);
        put32(e + 32, std::uint32_t(p.width));
        put32(e + 36, std::uint32_t(p.height));
        put32(e + 40, std::uint32_t(p.bytesPerLine));
        put64(e + 48, at);
        put64(e + 56, checksum({p.bits, bytes}));
        parts.emplace_back(p.bits, bytes);
        // Zero padding keeps the next picture aligned: 100 bytes of pixels get 28 zero bytes.
        if (const std::size_t padding = std::size_t(roundUp(bytes) - bytes))
            parts.emplace_back(Zeros, padding);
        at += roundUp(bytes);
    }
    // The header is filled last because the file length is known only after the loop.
    std::memcpy(head.data(), Magic, sizeof Magic);
    put32(head.data() + 8, Version);
    put32(head.data() + 12, std::uint32_t(sources.size()));
    put64(head.data() + 16, at);
    put32(head.data() + 24, std::uint32_t(key.size()));
    put32(head.data() + 28, std::uint32_t(names.size()));
    put64(head.data() + 32, pixelArea);
    std::memcpy(head.data() + keyAt, key.data(), key.size());
    std::memcpy(head.data() + namesAt, names.data(), names.size());
    // Computed after every other head byte is in place, since the checksum covers them all.
    put64(head.data() + ChecksumAt, headerChecksum(head, std::size_t(pixelArea)));

    // A missing folder is made private; one that is there is used only as it is.
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec)))
        (void)makePrivateFolder(folder);
    const PrivateFolder opened(folder);
    if (!opened.open())
        return "the cache folder " + folder.string() + " " + opened.problem();
    // The folder is passed as an open descriptor, so the new file lands in the folder that was
    // checked.
    return replaceFileInFolder(opened.fd(), file.filename().string(), parts, file);
}

namespace {

// The palette folder a cache file records, read from its header alone; nothing when the file is
// not one of ours.
std::optional<std::string> recordedPaletteFolder(const PrivateFolder& folder, const std::string& name)
{
    const int fd = folder.openFile(name);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> key;
    struct stat info {};
    std::uint8_t header[HeaderSize];
    // Only the magic, version and recorded length are checked here, not the checksum.
    if (::fstat(fd, &info) == 0 && ::pread(fd, header, HeaderSize, 0) == ssize_t(HeaderSize) && std::memcmp(header, Magic, sizeof Magic) == 0 &&
        get32(header + 8) == Version && get64(header + 16) == std::uint64_t(info.st_size)) {
        const std::uint64_t count = get32(header + 12), keyLength = get32(header + 24);
        const std::uint64_t keyAt = HeaderSize + count * EntrySize;
        // An empty key is treated as not ours.
        if (count <= MaxEntries && keyLength > 0 && keyLength <= MaxTextLength &&
            keyAt + keyLength <= std::uint64_t(info.st_size)) {
            std::string text(std::size_t(keyLength), '\0');
            if (::pread(fd, text.data(), text.size(), off_t(keyAt)) == ssize_t(text.size()))
                key = std::move(text);
        }
    }
    ::close(fd);
    return key;
}

}  // namespace

void removeOrphanPictureCaches(const fs::path& cacheFolder)
{
    const PrivateFolder folder(cacheFolder);
    if (!folder.open())
        return;
    std::error_code ec;
    for (fs::directory_iterator it(cacheFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // 26 is the shortest name pictureCacheFileFor makes: an empty folder name, "-", 16 hex
        // digits and ".pictures".
        if (name.size() < 26 || name.compare(name.size() - 9, 9, ".pictures") != 0)
            continue;
        const auto key = recordedPaletteFolder(folder, name);
        // The name is made from the palette folder: a file named otherwise is not one of ours.
        if (!key || pictureCacheFileFor(cacheFolder, *key).filename() != name)
            continue;
        std::string paletteFolder = *key;
        if (paletteFolder.ends_with(HalfResolutionSuffix))
            paletteFolder.resize(paletteFolder.size() - HalfResolutionSuffix.size());
        // A relative folder would be looked up from the working directory, so such files are kept.
        if (!fs::path(paletteFolder).is_absolute())
            continue;
        struct stat palette {};
        // Only a folder that is missing or whose path passes through a non-folder gets the cache
        // removed; other errors, such as a denied permission, keep it.
        if (::stat(paletteFolder.c_str(), &palette) != 0 && (errno == ENOENT || errno == ENOTDIR))
            ::unlinkat(folder.fd(), name.c_str(), 0);
    }
}

std::optional<fs::path> pictureCacheFolder()
{
    // XDG_CACHE_HOME is used only when absolute; otherwise HOME/.cache; with neither, there is no
    // cache folder.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "korvane-map";
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / ".cache" / "korvane-map";
    return std::nullopt;
}

// Nothing with an empty problem when no folder is known; a folder not made yet is returned as it
// is; problem is set only when an existing folder cannot be made private.
std::optional<fs::path> usablePictureCacheFolder(std::string& problem)
{
    problem.clear();
    const std::optional<fs::path> folder = pictureCacheFolder();
    if (!folder)
        return std::nullopt;
    // A folder not made yet is made private by the first cache write.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*folder, ec)))
        return folder;
    if (const std::string why = makePrivateFolder(*folder); !why.empty()) {
        problem = "The picture cache folder " + folder->string() + " " + why +
                  ": it is not used, and pictures are decoded from their files.";
        return std::nullopt;
    }
    return folder;
}

bool pictureCacheSetting(const fs::path& programFolder)
{
    // The cache is on unless the setting is 0.
    return settingsFile(programFolder).readInt("Main", "PictureCache", 1) != 0;
}

// "/p/Basic" gives "/p/Basic\nhalf resolution".
std::string halfResolutionCacheKey(const std::string& key)
{
    return key + std::string(HalfResolutionSuffix);
}

fs::path pictureCacheFileFor(const fs::path& cacheFolder, const std::string& key)
{
    // The folder's own name for people looking into the cache folder, and a checksum of the
    // whole path so that two program folders never share a file.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum(bytes)));
    std::string name;
    // Characters other than letters, digits, '-' and '_' become '_', and the name is cut to 40
    // characters: a half-resolution key for "Basic" gives "Basic_half_resolution".
    for (char c : fs::path(key).filename().string())
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return cacheFolder / (name.substr(0, 40) + "-" + hex + ".pictures");
}

}  // namespace tavelin
