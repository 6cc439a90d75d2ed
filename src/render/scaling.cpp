#include "render/scaling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavelin {

namespace {

// The source pixels under one target pixel and the length each contributes. Lengths are counted in
// units of 1 / (target size) source pixels, so that every boundary is an integer: target pixel i
// covers [i x source, (i + 1) x source) and source pixel j covers [j x target, (j + 1) x target).
// The lengths of one target pixel add up to the source size.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> lengths;
};

std::vector<Span> spans(int source, int target)
{
    std::vector<Span> result(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        const long long from = (long long)i * source, to = (long long)(i + 1) * source;
        Span& span = result[std::size_t(i)];
        span.first = int(from / target);
        const int last = int((to - 1) / target);
        for (int j = span.first; j <= last; ++j) {
            const long long a = std::max(from, (long long)j * target);
            const long long b = std::min(to, (long long)(j + 1) * target);
            span.lengths.push_back(std::uint32_t(b - a));
        }
    }
    return result;
}

}  // namespace

QImage scalePicture(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.width() <= 0 || size.height() <= 0)
        return {};
    const QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.size() == size)
        return source;

    const int sw = source.width(), sh = source.height();
    const int tw = size.width(), th = size.height();
    const std::vector<Span> across = spans(sw, tw);
    const std::vector<Span> down = spans(sh, th);

    // Across: each source row becomes tw sums (weighted by length, not yet divided by sw).
    std::vector<std::uint32_t> rows(std::size_t(sh) * std::size_t(tw) * 4);
    for (int y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint32_t* out = rows.data() + std::size_t(y) * std::size_t(tw) * 4;
        for (int i = 0; i < tw; ++i) {
            const Span& span = across[std::size_t(i)];
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < span.lengths.size(); ++k) {
                const QRgb p = line[span.first + int(k)];
                const std::uint32_t w = span.lengths[k];
                a += w * qAlpha(p);
                r += w * qRed(p);
                g += w * qGreen(p);
                b += w * qBlue(p);
            }
            out[4 * i] = a;
            out[4 * i + 1] = r;
            out[4 * i + 2] = g;
            out[4 * i + 3] = b;
        }
    }

    // Down: weighted sums of those rows, then one rounding division by the whole area.
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    const std::uint64_t area = std::uint64_t(sw) * std::uint64_t(sh);
    for (int y = 0; y < th; ++y) {
        const Span& span = down[std::size_t(y)];
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int i = 0; i < tw; ++i) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.lengths.size(); ++k) {
                const std::uint32_t* in =
                    rows.data() + (std::size_t(span.first) + k) * std::size_t(tw) * 4 + 4 * std::size_t(i);
                const std::uint64_t w = span.lengths[k];
                for (int c = 0; c < 4; ++c)
                    sum[c] += w * in[c];
            }
            int v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = int((sum[c] + area / 2) / area);
            line[i] = qRgba(v[1], v[2], v[3], v[0]);
        }
    }
    return result;
}

QImage variantPicture(const QImage& picture, int variant)
{
    const bool mirror = (variant & 1) != 0, flip = (variant & 2) != 0;
    if (!mirror && !flip)
        return picture;
    return picture.mirrored(mirror, flip);
}

}  // namespace tavelin
