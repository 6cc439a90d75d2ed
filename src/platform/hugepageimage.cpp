#include "platform/hugepageimage.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <memory>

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

}  // namespace

QImage hugePageImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows of whole 32-bit words, as QImage lays them out.
    const std::uint64_t bytesPerLine = (std::uint64_t(size.width()) * std::uint64_t(depth) + 31) / 32 * 4;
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

}  // namespace tavelin
