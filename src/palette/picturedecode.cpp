/*
 * Decodes the palette pictures for the graphics store, serving each from the decoded-picture cache
 * when it can and from its file otherwise, and writes fresh cache files once every picture of a
 * palette folder is decoded. attachCache ties each Decode to one entry of its folder's full-size
 * and half-resolution cache files. load() and half() read those entries first and fall back to
 * reading or scaling the source. prefetch, prefetchHolders, decodeAll and decodeJobs spread work
 * over up to eight threads through runOnEveryCore, while decodeInBackground runs the remaining
 * decodes on one stoppable thread. A cache slot is handed to a writer only after an atomic claim.
 */
#include "palette/picturedecode.h"

#include "model/mapmodel.h"
#include "platform/hugepageimage.h"
#include "platform/scaling.h"

#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <map>
#include <thread>

namespace tavelin {

namespace fs = std::filesystem;

// A cached picture read into an image of its own. Null when the entry has no picture, its pixels
// are damaged or cannot be read, or it is not in the store's form.
QImage cachedPicture(const PictureCacheFile& cache, std::size_t entry)
{
    // Only entries stored as premultiplied ARGB32 are served; an entry in any other format, or
    // with no picture, yields a null image so that the caller decodes the file.
    const std::optional<CachePixels> shape = cache.shape(entry);
    if (!shape || shape->format != QImage::Format_ARGB32_Premultiplied)
        return {};
    // The image is made at the cached size; when it cannot be made, a null image is returned.
    QImage picture = pictureImage({shape->width, shape->height}, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    // The bytes of one row without padding, for example 64 wide gives 256 bytes; only these are
    // copied when the two strides differ.
    const std::size_t rowBytes = std::size_t(shape->width) * 4;
    // With equal strides the rows are read straight into the image's own memory, and readPixels
    // checks the checksum; a failed read gives a null image rather than a half-filled one.
    if (picture.bytesPerLine() == shape->bytesPerLine)
        return cache.readPixels(entry, {picture.bits(), std::size_t(picture.sizeInBytes())}) ? picture : QImage();
    // With different strides the rows go through a buffer and are copied one by one, so each side
    // keeps its own padding.
    std::vector<std::uint8_t> buffer;
    const std::optional<CachePixels> pixels = cache.pixels(entry, buffer);
    if (!pixels)
        return {};
    for (int y = 0; y < pixels->height; ++y)
        std::memcpy(picture.scanLine(y), pixels->bits + std::size_t(y) * std::size_t(pixels->bytesPerLine), rowBytes);
    return picture;
}

GraphicsStore::Decode::Loaded GraphicsStore::Decode::load() const
{
    // The cache is tried first; a null served image falls through to decoding the file, and only
    // this path returns true as the last field.
    if (cache)
        if (QImage served = cachedPicture(*cache, cacheEntry); !served.isNull())
            return {PictureReadStatus::Ok, std::move(served), true};
    // A failed read keeps its status and returns no image.
    PictureReadResult read = readPicture(file, MaxPalettePictureSide);
    if (read.status != PictureReadStatus::Ok)
        return {read.status, QImage(), false};
    return {PictureReadStatus::Ok, storePicture(std::move(read.image)), false};
}

const QImage& GraphicsStore::Decode::half()
{
    // call_once makes the half picture be computed once even when several prefetch threads ask for
    // it at the same time; every later call returns the stored image.
    std::call_once(halfOnce, [this] {
        const QSize size(HalfHexPictureSize, HalfHexPictureSize);
        if (halfCache) {
            QImage served = cachedPicture(*halfCache, cacheEntry);
            // A cached half picture is used only when it is exactly HalfHexPictureSize square;
            // anything else, the null image included, falls through.
            if (served.size() == size) {
                halfPicture = std::move(served);
                return;
            }
        }
        // When the full picture is already decoded it is scaled; a failed decode leaves
        // halfPicture null.
        if (decoded()) {
            if (status == PictureReadStatus::Ok)
                halfPicture = scalePicture(picture, size, PictureMemory::PaletteBlocks);
            return;
        }
        // The loaded picture is not stored in this Decode, so the full-size picture stays
        // undecoded.
        const Loaded loaded = load();
        if (loaded.status == PictureReadStatus::Ok)
            halfPicture = scalePicture(loaded.picture, size, PictureMemory::PaletteBlocks);
    });
    return halfPicture;
}

void GraphicsStore::stopBackground()
{
    // The thread is stopped and joined before anything replaces the decodes it walks.
    if (m_decoder.joinable()) {
        m_decoder.request_stop();
        m_decoder.join();
    }
    m_decoder = std::jthread();
}

namespace {

// Runs work(i) for i in 0..count on every core; finished(i) is called on the calling thread as each
// one completes. Each work item writes only its own result, so nothing depends on the timing.
void runOnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void(std::size_t)>& finished)
{
    // hardware_concurrency may return 0, hence the lower bound of 1; the count is capped at 8, so
    // 16 cores give 8 threads.
    const unsigned threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8u);
    // With fewer than four items, or with one core, the work runs inline and in order, and
    // finished follows each item.
    if (count < 4 || threads < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            if (finished)
                finished(i);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::size_t> completed;
    completed.reserve(count);
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                // Each worker takes the next index from the shared atomic counter until the
                // counter passes count, so every index runs exactly once.
                for (std::size_t i = next++; i < count; i = next++) {
                    work(i);
                    {
                        std::lock_guard lock(mutex);
                        // Indices are appended under the mutex in the order they complete.
                        completed.push_back(i);
                    }
                    wake.notify_one();
                }
            });
        }
        // The calling thread copies the new indices out under the lock and calls finished outside
        // it, so a slow callback does not hold up the workers. When the block ends, destroying the
        // jthreads joins them.
        for (std::size_t reported = 0; reported < count;) {
            std::vector<std::size_t> fresh;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return completed.size() > reported; });
                fresh.assign(completed.begin() + std::ptrdiff_t(reported), completed.end());
            }
            if (finished)
                for (std::size_t i : fresh)
                    finished(i);
            reported += fresh.size();
        }
    }
}

}  // namespace

void GraphicsStore::decodeJobs(std::vector<Job>& jobs, const std::string& caption, int total,
                               const GraphicsProgress& progress) const
{
    // Progress is reported only when there are both a caption and a callback.
    const bool report = !caption.empty() && progress;
    int done = 0;
    runOnEveryCore(
        jobs.size(),
        [&](std::size_t i) {
            Job& job = jobs[i];
            PictureReadResult read = readPicture(job.file, MaxPalettePictureSide);
            job.status = read.status;
            if (read.status == PictureReadStatus::Ok)
                job.picture = storePicture(std::move(read.image));
        },
        [&](std::size_t i) {
            // done counts holders, not jobs: a job shared by three holders advances it by three,
            // and a job with no holders reports nothing.
            if (report && !jobs[i].holders.empty()) {
                done += int(jobs[i].holders.size());
                progress(caption, done, total);
            }
        });
}

void GraphicsStore::decodeAllOf(std::vector<std::shared_ptr<Decode>> decodes,
                                const std::function<void(int)>& finished) const
{
    // Removing duplicate pointers makes a decode shared by several holders run only once; finished
    // receives an index into this deduplicated list.
    std::sort(decodes.begin(), decodes.end());
    decodes.erase(std::unique(decodes.begin(), decodes.end()), decodes.end());
    runOnEveryCore(
        decodes.size(), [&](std::size_t i) { decodes[i]->run(); },
        [&](std::size_t i) {
            if (finished)
                finished(int(i));
        });
}

void GraphicsStore::attachCache(const fs::path& paletteFolder, const std::vector<std::shared_ptr<Decode>>& decodes)
{
    auto slot = std::make_shared<CacheSlot>();
    std::error_code ec;
    slot->key = fs::absolute(paletteFolder, ec).lexically_normal().generic_string();
    slot->file = pictureCacheFileFor(*m_cacheFolder, slot->key);
    // One stat per picture file: a file that cannot be stat'ed leaves the folder without a cache.
    for (const auto& decode : decodes) {
        // The recorded name is relative to the palette folder, with '/' separators.
        auto source = statPictureSource(decode->file, decode->file.lexically_relative(paletteFolder).generic_string());
        if (!source)
            return;
        slot->sources.push_back(std::move(*source));
    }
    slot->decodes = decodes;
    // Both files are checked against the same source list, and entry i of each belongs to
    // decodes[i]; a missing, stale or damaged file leaves a null pointer.
    slot->cache = PictureCacheFile::open(slot->file, slot->key, slot->sources);
    slot->halfKey = halfResolutionCacheKey(slot->key);
    slot->halfFile = pictureCacheFileFor(*m_cacheFolder, slot->halfKey);
    slot->halfCache = PictureCacheFile::open(slot->halfFile, slot->halfKey, slot->sources);
    for (std::size_t i = 0; i < decodes.size(); ++i) {
        decodes[i]->cache = slot->cache;
        decodes[i]->halfCache = slot->halfCache;
        decodes[i]->cacheEntry = i;
    }
    // An earlier slot for the same cache file is replaced, so attaching a folder again leaves one
    // slot for that file.
    std::erase_if(m_cacheSlots, [&](const auto& other) { return other->file == slot->file; });
    m_cacheSlots.push_back(std::move(slot));
}

std::vector<std::shared_ptr<GraphicsStore::CacheSlot>>
GraphicsStore::cachesToWrite(const std::vector<std::shared_ptr<CacheSlot>>& cacheFiles)
{
    std::vector<std::shared_ptr<CacheSlot>> due;
    for (const auto& slot : cacheFiles) {
        const auto sound = [](const auto& cache) { return cache && !cache->damaged(); };
        // A slot is due when either file is missing or damaged, no one has claimed it and all of
        // its decodes are done.
        if (slot->claimed.load() || (sound(slot->cache) && sound(slot->halfCache)))
            continue;
        // exchange(true) lets only one caller win the claim even when the background thread and
        // writeCachesInBackground race.
        if (std::all_of(slot->decodes.begin(), slot->decodes.end(), [](const auto& d) { return d->decoded(); }) &&
            !slot->claimed.exchange(true))
            due.push_back(slot);
    }
    return due;
}

void GraphicsStore::writeCaches(const std::vector<std::shared_ptr<CacheSlot>>& cacheFiles)
{
    // The files of palette folders deleted or renamed since would otherwise stay for ever.
    if (!cacheFiles.empty())
        removeOrphanPictureCaches(cacheFiles.front()->file.parent_path());
    for (const auto& slot : cacheFiles) {
        std::vector<CachePixels> pictures;
        for (const auto& decode : slot->decodes) {
            const QImage& p = decode->picture;
            CachePixels pixels;
            // Failed decodes are recorded as pictures without bits.
            if (decode->status == PictureReadStatus::Ok && !p.isNull())
                pixels = {p.constBits(), p.width(), p.height(), int(p.bytesPerLine()), int(p.format())};
            pictures.push_back(pixels);
        }
        // A cache that cannot be written is no loss: the pictures are decoded from their files.
        (void)writePictureCacheFile(slot->file, slot->key, slot->sources, pictures);

        // The hex pictures scaled to the half-resolution hex as every half-resolution output
        // scales them, so that those outputs need not scale them again.
        std::vector<QImage> halves(slot->decodes.size());
        std::vector<CachePixels> halfPictures(slot->decodes.size());
        for (std::size_t i = 0; i < slot->decodes.size(); ++i) {
            const QImage& p = slot->decodes[i]->picture;
            // Only pictures exactly HexPictureSize square get a half picture; the rest stay
            // without bits, and half() then scales them itself.
            if (slot->decodes[i]->status != PictureReadStatus::Ok || p.size() != QSize(HexPictureSize, HexPictureSize))
                continue;
            // halves keeps the scaled images alive until the write, because the CachePixels point
            // into them.
            halves[i] = scalePicture(p, QSize(HalfHexPictureSize, HalfHexPictureSize));
            if (!halves[i].isNull())
                halfPictures[i] = {halves[i].constBits(), halves[i].width(), halves[i].height(),
                                   int(halves[i].bytesPerLine()), int(halves[i].format())};
        }
        (void)writePictureCacheFile(slot->halfFile, slot->halfKey, slot->sources, halfPictures);
    }
}

void GraphicsStore::writeCachesInBackground() const
{
    auto due = cachesToWrite(m_cacheSlots);
    if (due.empty())
        return;
    std::lock_guard lock(m_cacheWritersMutex);
    // The writer threads are kept in m_cacheWriters under its mutex; the list of due slots is
    // moved into the thread.
    m_cacheWriters.emplace_back([due = std::move(due)] { writeCaches(due); });
}

void GraphicsStore::prefetch(const MapModel& map, bool halfResolution) const
{
    std::vector<std::shared_ptr<Decode>> decodes, halves;
    for (int col = GridFirstColumn; col <= GridLastColumn; ++col)
        for (int row = GridFirstRow; row <= GridLastRow; ++row) {
            const HexCell& cell = map.Grid(col, row);
            for (int layer = 0; layer <= 8; ++layer) {
                const int value = layerValue(cell, layer);
                if (value <= 0)
                    continue;
                const auto& holders = m_holders[std::size_t(groupOfLayer(layer))];
                // Values beyond the holder list are ignored. For half resolution every decode is
                // listed, decoded or not, since what is needed is its half picture.
                if (value < int(holders.size())) {
                    const Holder& h = holders[std::size_t(value)];
                    if (h.decode && halfResolution)
                        halves.push_back(h.decode);
                    else if (h.decode && !h.decode->decoded())
                        decodes.push_back(h.decode);
                }
            }
        }
    // Full pictures are decoded first; then each distinct decode's half picture is made in
    // parallel, and half() reads the file itself where needed.
    decodeAllOf(std::move(decodes), {});
    std::sort(halves.begin(), halves.end());
    halves.erase(std::unique(halves.begin(), halves.end()), halves.end());
    runOnEveryCore(halves.size(), [&](std::size_t i) { (void)halves[i]->half(); }, {});
}

void GraphicsStore::prefetchHolders(int group, const std::vector<int>& numbers) const
{
    if (group < 0 || group >= GroupCountMax)
        return;
    const auto& holders = m_holders[std::size_t(group)];
    std::vector<std::shared_ptr<Decode>> decodes;
    for (int n : numbers)
        if (n > 0 && n < int(holders.size()) && holders[std::size_t(n)].decode &&
            !holders[std::size_t(n)].decode->decoded())
            decodes.push_back(holders[std::size_t(n)].decode);
    decodeAllOf(std::move(decodes), {});
}

GraphicsLoadReport GraphicsStore::decodeAll(const std::string& caption, const GraphicsProgress& progress) const
{
    std::vector<std::shared_ptr<Decode>> decodes;
    std::map<Decode*, int> holdersOf;
    // Missing holders count as both total and done, so progress starts at them: 2 missing plus 10
    // holders with 4 decoded starts at 6 of 12.
    int total = m_missingHolders, done = m_missingHolders;
    for (const auto& holders : m_holders)
        for (std::size_t n = 1; n < holders.size(); ++n)
            if (const auto& decode = holders[n].decode) {
                ++total;
                if (decode->decoded())
                    ++done;
                else if (holdersOf[decode.get()]++ == 0)
                    decodes.push_back(decode);
            }
    const bool report = !caption.empty() && progress;
    decodeAllOf(decodes, [&](int i) {
        // done advances by the number of holders the finished decode serves.
        done += holdersOf[decodes[std::size_t(i)].get()];
        if (report)
            progress(caption, done, total);
    });
    // Every picture is decoded now, so every slot whose cache is missing or damaged becomes due.
    writeCachesInBackground();
    GraphicsLoadReport result;
    result.missing = m_missingHolders;
    for (const auto& holders : m_holders)
        for (std::size_t n = 1; n < holders.size(); ++n)
            if (const auto& decode = holders[n].decode)
                ++(decode->status == PictureReadStatus::Ok ? result.pictures : result.undecodable);
    return result;
}

void GraphicsStore::decodeInBackground()
{
    // Any earlier thread is stopped first so that two threads never walk the decodes.
    stopBackground();
    std::vector<std::shared_ptr<Decode>> decodes;
    for (const auto& holders : m_holders)
        for (std::size_t n = 1; n < holders.size(); ++n)
            if (holders[n].decode && !holders[n].decode->decoded())
                decodes.push_back(holders[n].decode);
    if (decodes.empty()) {
        writeCachesInBackground();
        return;
    }
    // The thread owns its list of files and cache files: it never touches the holders, which a
    // load may replace only after stopping it.
    m_decoder = std::jthread([decodes = std::move(decodes), cacheFiles = m_cacheSlots](std::stop_token stop) {
        for (const auto& decode : decodes) {
            if (stop.stop_requested())
                return;
            decode->run();
        }
        // This runs only after every decode has run; a stopped thread returns before writing
        // anything.
        writeCaches(cachesToWrite(cacheFiles));
    });
}

int GraphicsStore::pendingPictures() const
{
    // The count is per holder, so a decode shared by several holders counts once for each.
    int pending = 0;
    for (const auto& holders : m_holders)
        for (std::size_t n = 1; n < holders.size(); ++n)
            if (holders[n].decode && !holders[n].decode->decoded())
                ++pending;
    return pending;
}

int GraphicsStore::picturesFromCache() const
{
    int served = 0;
    for (const auto& holders : m_holders)
        for (std::size_t n = 1; n < holders.size(); ++n)
            if (holders[n].decode && holders[n].decode->decoded() && holders[n].decode->fromCache)
                ++served;
    return served;
}

}  // namespace tavelin
