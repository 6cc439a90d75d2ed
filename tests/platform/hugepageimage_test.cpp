#include "platform/hugepageimage.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace tavelin
