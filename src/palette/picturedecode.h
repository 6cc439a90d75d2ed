#pragma once

// The graphics store's decoding machinery, shared by its source files: the decode of one picture
// file (once, by whichever thread asks first, from the picture cache when it holds the picture),
// the holders that receive it, and the cache file of a palette folder.

#include "palette/graphicsstore.h"
#include "palette/picturecache.h"
#include "platform/hexpicture.h"
#include "platform/imagefiles.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tavelin {

// A cached picture read into an image of its own. Null when the entry has no picture, its pixels
// are damaged or cannot be read, or it is not in the store's form.
QImage cachedPicture(const PictureCacheFile& cache, std::size_t entry);

// One picture file to decode, and the holders and side slots that receive it.
struct GraphicsStore::Job {
    std::filesystem::path file;
    std::vector<std::pair<int, int>> holders;  // (group, number)
    std::vector<std::pair<int, int>> sides;    // (family, side)
    PictureReadStatus status = PictureReadStatus::Missing;
    QImage picture;
};

// One picture file, decoded once for every holder that names it, by whichever thread asks first.
struct GraphicsStore::Decode {
    explicit Decode(std::filesystem::path f) : file(std::move(f)) {}
    void run()
    {
        std::call_once(once, [this] {
            Loaded loaded = load();
            status = loaded.status;
            picture = std::move(loaded.picture);
            fromCache = loaded.fromCache;
            done.store(true, std::memory_order_release);
        });
    }
    bool decoded() const { return done.load(std::memory_order_acquire); }
    // The picture scaled to the half-resolution hex, for a drawing at that size: the folder's
    // second cache file's when it holds it, otherwise the full-size picture scaled as a drawing
    // scales it -- decoded for this and not kept, when it was not decoded already, so that a
    // half-resolution drawing never holds the full-size pictures. Null when it does not decode.
    const QImage& half();

    std::filesystem::path file;
    std::once_flag once;
    std::atomic<bool> done{false};
    PictureReadStatus status = PictureReadStatus::Missing;
    QImage picture;
    std::shared_ptr<const PictureCacheFile> cache;      // set by the load, before any thread runs it
    std::shared_ptr<const PictureCacheFile> halfCache;  // the same for the half-resolution pictures
    std::size_t cacheEntry = 0;                         // the file's entry in both cache files
    bool fromCache = false;  // the picture was served by the cache file
    std::once_flag halfOnce;
    QImage halfPicture;

private:
    struct Loaded {
        PictureReadStatus status = PictureReadStatus::Missing;
        QImage picture;
        bool fromCache = false;
    };
    // The picture from the cache file, or decoded from its file, in the store's form.
    Loaded load() const;
};

// The cache file of one palette folder: its sources in name order and their decodes.
struct GraphicsStore::CacheSlot {
    std::filesystem::path file;
    std::string key;
    std::vector<PictureSource> sources;
    std::vector<std::shared_ptr<Decode>> decodes;
    std::shared_ptr<const PictureCacheFile> cache;  // the sound cache the pictures come from
    std::filesystem::path halfFile;                 // the half-resolution pictures' cache file
    std::string halfKey;
    std::shared_ptr<const PictureCacheFile> halfCache;
    std::atomic<bool> claimed{false};  // written, or being written
};

// A holder's picture, or the file it is to be decoded from. A file that does not decode leaves the
// holder with what it had before the load (`previous`), as an eager load does.
struct GraphicsStore::Holder {
    QImage image;
    std::shared_ptr<Decode> decode;
    std::shared_ptr<const Holder> previous;

    const QImage& resolve() const
    {
        if (!decode)
            return image;
        decode->run();
        if (decode->status == PictureReadStatus::Ok)
            return decode->picture;
        static const QImage none;
        return previous ? previous->resolve() : none;
    }
};

}  // namespace tavelin
