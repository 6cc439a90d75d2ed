#include "platform/hugepageimage.h"
#include "platform/scaling.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace tavelin {
namespace {

// The flags the kernel lists for the mapping that holds `address` ("hg": huge pages advised).
QByteArray mappingFlags(const void* address)
{
    QFile smaps("/proc/self/smaps");
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // A mapping's first line is its address range, "from-to perms ..."; the lines of its
        // attributes begin with a name and a colon.
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(space).endsWith(':')) {
            bool ok1 = false, ok2 = false;
            const auto from = line.left(dash).toULongLong(&ok1, 16);
            const auto to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && at >= from && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return {};
}

// A map-sized image lies in a mapping of its own advised for huge pages, and behaves as any image:
// painted, copied, converted and freed. Small images are ordinary ones.
TEST(HugePageImage, MapSizedImagesAreOrdinaryImagesInHugePages)
{
    QImage image = hugePageImage({3073, 3775}, QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(3073, 3775));
    EXPECT_EQ(image.bytesPerLine(), 3073 * 4);
    if (QFile::exists("/sys/kernel/mm/transparent_hugepage/enabled")) {  // a kernel with huge pages
        EXPECT_TRUE(mappingFlags(image.constBits()).split(' ').contains("hg"));
    }

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(3000, 3700, 73, 75), QColor(10, 20, 30));
    }
    EXPECT_EQ(image.pixel(3072, 3774), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    const QImage copy = image.copy(QRect(2990, 3690, 20, 20));
    EXPECT_EQ(copy.pixel(19, 19), qRgb(10, 20, 30));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(rgb.pixel(3072, 3774), qRgb(10, 20, 30));
    image = QImage();  // unmapped by the image's cleanup
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));

    const QImage small = hugePageImage({200, 100}, QImage::Format_RGB32);
    ASSERT_FALSE(small.isNull());
    EXPECT_FALSE(mappingFlags(small.constBits()).split(' ').contains("hg"));
    EXPECT_TRUE(hugePageImage({0, 10}, QImage::Format_RGB32).isNull());
}

// Palette pictures share blocks in huge pages; each image keeps its own pixels through copies,
// writes and conversions; a freed picture's slice goes to the next picture of its size, and the
// blocks go back to the system with their last picture, whichever thread frees it.
TEST(HugePageImage, PicturesShareBlocksAndGiveThemBack)
{
    const int blocksBefore = pictureImageBlocks();
    std::vector<QImage> pictures;
    for (int i = 0; i < 60; ++i) {
        QImage picture = pictureImage({287, 287}, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(picture.bytesPerLine(), 287 * 4);
        picture.fill(qRgb(i, 255 - i, 7));
        pictures.push_back(std::move(picture));
    }
    // Sixty pictures of 330 KB in a few blocks, not sixty mappings.
    EXPECT_GE(pictureImageBlocks() - blocksBefore, 2);
    EXPECT_LE(pictureImageBlocks() - blocksBefore, 4);
    if (QFile::exists("/sys/kernel/mm/transparent_hugepage/enabled")) {
        EXPECT_TRUE(mappingFlags(pictures[30].constBits()).split(' ').contains("hg"));
    }
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(pictures[std::size_t(i)].pixel(286, 286), qRgb(i, 255 - i, 7)) << i;

    // A copy written to is a picture of its own; a conversion in place keeps the pixels.
    QImage copy = pictures[5];
    copy.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(pictures[5].pixel(0, 0), qRgb(5, 250, 7));
    QImage plain = pictureImage({10, 10}, QImage::Format_ARGB32);
    plain.fill(qRgb(9, 9, 9));
    const uchar* bits = plain.constBits();
    plain.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(plain.constBits(), bits);
    EXPECT_EQ(plain.pixel(9, 9), qRgb(9, 9, 9));

    // A freed slice is reused for a picture of the same size.
    const uchar* freed = pictures[10].constBits();
    pictures[10] = QImage();
    QImage next = pictureImage({287, 287}, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(next.constBits(), freed);
    EXPECT_EQ(pictures[11].pixel(0, 0), qRgb(11, 244, 7));

    // Freed on two threads, the blocks all go (the one being filled is kept, empty).
    std::thread other([half = std::vector<QImage>(pictures.begin(), pictures.begin() + 30)]() mutable { half.clear(); });
    pictures.erase(pictures.begin(), pictures.begin() + 30);
    other.join();
    pictures.clear();
    plain = QImage();
    next = QImage();
    EXPECT_LE(pictureImageBlocks(), blocksBefore + 1);

    // Large pictures are ordinary images; empty sizes are null.
    const QImage large = pictureImage({1000, 1000}, QImage::Format_ARGB32);
    EXPECT_FALSE(large.isNull());
    EXPECT_TRUE(pictureImage({0, 5}, QImage::Format_ARGB32).isNull());
}

// Pictures scaled for the palette (the half-resolution ones) take the palette's blocks; pictures
// scaled for a drawing at any other size -- the screen's zooms, a window's size -- take memory of
// their own, so that the blocks never hold slices of sizes seen once.
TEST(HugePageImage, OnlyPalettePicturesScaledTakeTheBlocks)
{
    QImage picture(287, 287, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(20, 140, 60));
    const int blocksBefore = pictureImageBlocks();
    std::vector<QImage> drawn;
    for (int side = 60; side < 100; ++side)
        drawn.push_back(scalePicture(picture, {side, side}));
    EXPECT_EQ(pictureImageBlocks(), blocksBefore);
    const QImage half = scalePicture(picture, {144, 144}, PictureMemory::PaletteBlocks);
    EXPECT_EQ(half, scalePicture(picture, {144, 144}));
    EXPECT_GE(pictureImageBlocks(), std::max(blocksBefore, 1));
    if (QFile::exists("/sys/kernel/mm/transparent_hugepage/enabled")) {
        EXPECT_TRUE(mappingFlags(half.constBits()).split(' ').contains("hg"));
        EXPECT_FALSE(mappingFlags(drawn.back().constBits()).split(' ').contains("hg"));
    }
}

}  // namespace
}  // namespace tavelin
