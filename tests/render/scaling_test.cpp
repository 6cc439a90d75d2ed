#include "renderfixture.h"

#include "platform/scaling.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavelin::test {
namespace {

// The area average written the plain way, one target pixel at a time from the source pixels under
// it: the scaler must give exactly these pixels, whatever shortcuts it takes.
QImage referenceScale(const QImage& source, QSize size)
{
    const int sw = source.width(), sh = source.height(), tw = size.width(), th = size.height();
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    const std::uint64_t area = std::uint64_t(sw) * std::uint64_t(sh);
    auto overlap = [](long long from, long long to, long long j, long long unit) {
        return std::max(0LL, std::min(to, (j + 1) * unit) - std::max(from, j * unit));
    };
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            const long long x0 = (long long)tx * sw, x1 = x0 + sw, y0 = (long long)ty * sh, y1 = y0 + sh;
            for (int sy = int(y0 / th); sy <= int((y1 - 1) / th); ++sy)
                for (int sx = int(x0 / tw); sx <= int((x1 - 1) / tw); ++sx) {
                    const std::uint64_t w = std::uint64_t(overlap(x0, x1, sx, tw) * overlap(y0, y1, sy, th));
                    const QRgb p = source.pixel(sx, sy);
                    sum[0] += w * std::uint64_t(qAlpha(p));
                    sum[1] += w * std::uint64_t(qRed(p));
                    sum[2] += w * std::uint64_t(qGreen(p));
                    sum[3] += w * std::uint64_t(qBlue(p));
                }
            int v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = int((sum[c] + area / 2) / area);
            reinterpret_cast<QRgb*>(result.scanLine(ty))[tx] = qRgba(v[1], v[2], v[3], v[0]);
        }
    return result;
}

// Premultiplied noise with fully transparent, half transparent and opaque pixels.
QImage noise(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = std::array{0, 128, 255}[random.bounded(3)];
            picture.setPixel(x, y, qPremultiply(qRgba(int(random.bounded(256)), int(random.bounded(256)),
                                                      int(random.bounded(256)), alpha)));
        }
    return picture;
}

TEST(Scaling, GivesExactlyTheAreaAverageForEveryRatio)
{
    struct Case {
        QSize source, target;
    };
    const Case cases[] = {
        {{287, 287}, {144, 144}},  // the half-resolution hex
        {{287, 287}, {102, 102}},  // a screen zoom
        {{287, 287}, {17, 17}},    // a tiny zoom
        {{287, 287}, {290, 300}},  // slightly larger, unequal axes
        {{40, 30}, {97, 11}},      // up across, down the other way
        {{3, 1}, {2, 1}},          // a pixel straddling the edge
        {{1, 1}, {5, 3}},          // one pixel spread over many
        {{53, 61}, {53, 20}},      // one axis kept
        {{32767, 1}, {40000, 2}},  // lengths up to 32767: the largest the paired sums take
        {{32800, 1}, {32770, 2}},  // lengths beyond it: summed one pixel at a time
    };
    quint32 seed = 1;
    for (const Case& c : cases) {
        const QImage source = noise(c.source, seed++);
        EXPECT_EQ(scalePicture(source, c.target), referenceScale(source, c.target))
            << c.source.width() << "x" << c.source.height() << " -> " << c.target.width() << "x"
            << c.target.height();
    }
}

// The largest sums the division meets: opaque white and transparent pixels in blocks, so that
// many target pixels average to values at and just below the top of the range.
TEST(Scaling, GivesExactlyTheAreaAverageAtTheTopOfTheRange)
{
    QImage picture(287, 287, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 7 + y / 5) % 9 == 0 ? 0u : 0xFFFFFFFFu);
    for (const QSize size : {QSize(144, 144), QSize(143, 97), QSize(286, 286), QSize(7, 300)})
        EXPECT_EQ(scalePicture(picture, size), referenceScale(picture, size)) << size.width() << "x" << size.height();
}

}  // namespace
}  // namespace tavelin::test
