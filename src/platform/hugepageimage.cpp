#include "platform/hugepageimage.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tavelin {

namespace {

// Below this the ordinary allocator does as well: a huge page is 2 MB.
constexpr std::uint64_t SmallestMapped = 4u << 20;

struct Mapping {
    void* address;
    std::size_t length;
};

void unmap(void* info)
{
    const std::unique_ptr<Mapping> mapping(static_cast<Mapping*>(info));
    ::munmap(mapping->address, mapping->length);
}

// The bytes of a row of `width` pixels of `depth` bits: whole 32-bit words, as QImage lays them out.
std::uint64_t rowBytes(int width, int depth)
{
    return (std::uint64_t(width) * std::uint64_t(depth) + 31) / 32 * 4;
}

}  // namespace

QImage hugePageImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::uint64_t bytesPerLine = rowBytes(size.width(), depth);
    const std::uint64_t length = bytesPerLine * std::uint64_t(size.height());
    if (depth <= 0 || length < SmallestMapped || bytesPerLine > std::uint64_t(std::numeric_limits<int>::max()) ||
        length > std::uint64_t(std::numeric_limits<qsizetype>::max()))
        return QImage(size, format);
    void* address = ::mmap(nullptr, std::size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return QImage(size, format);
    // Only an advice: without transparent huge pages the mapping is used with ordinary pages.
    ::madvise(address, std::size_t(length), MADV_HUGEPAGE);
    auto mapping = std::make_unique<Mapping>(Mapping{address, std::size_t(length)});
    QImage image(static_cast<uchar*>(address), size.width(), size.height(), qsizetype(bytesPerLine), format, unmap,
                 mapping.get());
    if (image.isNull()) {
        ::munmap(address, std::size_t(length));
        return QImage(size, format);
    }
    mapping.release();  // the image's cleanup function owns it now
    return image;
}

namespace {

// Picture blocks: whole huge pages, aligned to them, each holding a few dozen hex pictures.
constexpr std::size_t HugePage = 2u << 20;
constexpr std::size_t BlockSize = 4 * HugePage;
constexpr std::size_t LargestSlice = BlockSize / 8;
constexpr std::size_t SliceAlignment = 64;

struct Block {
    uchar* base;
    std::size_t used = 0;  // bytes handed out from the start, freed or not
    int live = 0;          // slices in use
};

struct Slice {
    Block* block;
    uchar* at;
    std::size_t length;
};

// Maps a block aligned to a huge page: a larger mapping whose ends are given back.
uchar* mapBlock()
{
    void* mapped = ::mmap(nullptr, BlockSize + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + BlockSize + HugePage; end > aligned + BlockSize)
        ::munmap(reinterpret_cast<void*>(aligned + BlockSize), end - aligned - BlockSize);
    ::madvise(reinterpret_cast<void*>(aligned), BlockSize, MADV_HUGEPAGE);
    return reinterpret_cast<uchar*>(aligned);
}

class PictureArena {
public:
    Slice* take(std::size_t length)
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_free.find(length); it != m_free.end() && !it->second.empty()) {
            Slice* slice = it->second.back();
            it->second.pop_back();
            ++slice->block->live;
            return slice;
        }
        if (!m_current || m_current->used + length > BlockSize) {
            uchar* base = mapBlock();
            if (!base)
                return nullptr;
            m_blocks.push_back(std::make_unique<Block>(Block{base}));
            m_current = m_blocks.back().get();
        }
        auto* slice = new Slice{m_current, m_current->base + m_current->used, length};
        m_current->used += length;
        ++m_current->live;
        return slice;
    }

    void give(Slice* slice)
    {
        std::lock_guard lock(m_mutex);
        Block* block = slice->block;
        m_free[slice->length].push_back(slice);
        if (--block->live > 0)
            return;
        // The block's last picture: its slices are forgotten and the block unmapped (the one
        // being filled is kept, emptied).
        for (auto& [length, slices] : m_free)
            std::erase_if(slices, [&](Slice* s) {
                if (s->block != block)
                    return false;
                delete s;
                return true;
            });
        if (block == m_current) {
            block->used = 0;
            return;
        }
        ::munmap(block->base, BlockSize);
        std::erase_if(m_blocks, [&](const auto& b) { return b.get() == block; });
    }

    int blocks()
    {
        std::lock_guard lock(m_mutex);
        return int(m_blocks.size());
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Block>> m_blocks;
    Block* m_current = nullptr;
    std::unordered_map<std::size_t, std::vector<Slice*>> m_free;
};

// Never destroyed: images freed while the program ends still give their slices back to it.
PictureArena& arena()
{
    static auto* const theArena = new PictureArena;
    return *theArena;
}

void giveSlice(void* info)
{
    arena().give(static_cast<Slice*>(info));
}

}  // namespace

QImage pictureImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::uint64_t bytesPerLine = rowBytes(size.width(), depth);
    const std::uint64_t length =
        (bytesPerLine * std::uint64_t(size.height()) + SliceAlignment - 1) / SliceAlignment * SliceAlignment;
    if (depth <= 0 || length > LargestSlice)
        return QImage(size, format);
    Slice* slice = arena().take(std::size_t(length));
    if (!slice)
        return QImage(size, format);
    QImage image(slice->at, size.width(), size.height(), qsizetype(bytesPerLine), format, giveSlice, slice);
    if (image.isNull()) {
        giveSlice(slice);
        return QImage(size, format);
    }
    return image;
}

int pictureImageBlocks()
{
    return arena().blocks();
}

}  // namespace tavelin
