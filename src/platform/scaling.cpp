#include "platform/scaling.h"

#include "platform/hugepageimage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavelin {

namespace {

// The source pixels under each target pixel and the length each contributes, flattened. Lengths
// are counted in units of 1 / (target size) source pixels, so that every boundary is an integer:
// target pixel i covers [i x source, (i + 1) x source) and source pixel j covers
// [j x target, (j + 1) x target). The lengths of one target pixel add up to the source size.
struct Spans {
    std::vector<int> first;  // first source pixel of target pixel i
    std::vector<int> begin;  // lengths of target pixel i are lengths[begin[i] .. begin[i + 1])
    std::vector<std::uint32_t> lengths;
};

Spans spans(int source, int target)
{
    Spans result;
    result.first.resize(std::size_t(target));
    result.begin.resize(std::size_t(target) + 1);
    result.lengths.reserve(std::size_t(source) + std::size_t(target));
    for (int i = 0; i < target; ++i) {
        const long long from = (long long)i * source, to = (long long)(i + 1) * source;
        const int first = int(from / target);
        const int last = int((to - 1) / target);
        result.first[std::size_t(i)] = first;
        result.begin[std::size_t(i)] = int(result.lengths.size());
        for (int j = first; j <= last; ++j) {
            const long long a = std::max(from, (long long)j * target);
            const long long b = std::min(to, (long long)(j + 1) * target);
            result.lengths.push_back(std::uint32_t(b - a));
        }
    }
    result.begin[std::size_t(target)] = int(result.lengths.size());
    return result;
}

// Division of numerators below 2^bits by a divisor fixed for a whole picture, done as a
// multiplication and a shift that give exactly the quotient of `/` (Granlund and Montgomery: with
// 2^(l-1) < divisor <= 2^l and multiplier ceil(2^(bits + l) / divisor), every numerator below
// 2^bits divides exactly). Four divisions a target pixel cost as much as the rest of its work.
class FixedDivision {
public:
    FixedDivision(std::uint64_t divisor, int bits)
        : m_shift(bits + std::bit_width(divisor - 1)),
          m_multiplier(((std::uint64_t(1) << m_shift) + divisor - 1) / divisor)
    {
    }
    // Whether the products stay within 64 bits: numerators below 2^bits times a multiplier below
    // 2^(bits + 1) + 1.
    static bool fits(int bits) { return bits <= 31; }
    std::uint32_t operator()(std::uint64_t numerator) const
    {
        return std::uint32_t((numerator * m_multiplier) >> m_shift);
    }

private:
    int m_shift;
    std::uint64_t m_multiplier;
};

#if defined(__SSE2__)
// One source row's sums across, two source pixels at a time: their channels interleaved as 16-bit
// pairs and multiplied by their two lengths with one multiply-add, four channels at once. The sums
// are those of the plain loop, exactly (products below 2^8 x 2^15, sums of at most the row).
void acrossRowPaired(const QRgb* line, std::uint32_t* out, const Spans& across, int tw)
{
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < tw; ++i) {
        const QRgb* in = line + across.first[std::size_t(i)];
        const std::uint32_t* w = across.lengths.data() + across.begin[std::size_t(i)];
        const int count = across.begin[std::size_t(i) + 1] - across.begin[std::size_t(i)];
        __m128i sum = zero;
        int k = 0;
        for (; k + 1 < count; k += 2) {
            // b0 g0 r0 a0 b1 g1 r1 a1 as 16-bit, then b0 b1 g0 g1 r0 r1 a0 a1.
            const __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + k)), zero);
            const __m128i pairs = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            const __m128i weights = _mm_set1_epi32(int(w[k] | (w[k + 1] << 16)));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs, weights));
        }
        if (k < count) {
            const __m128i one = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(in[k])), zero), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(one, _mm_set1_epi32(int(w[k]))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), sum);
    }
}
#endif

// Weighted sums of one direction never exceed 255 x the source size, and of both (with the rounding
// half added) 256 x the source area: 32-bit sums are exact up to this area, 64-bit ones beyond.
constexpr std::uint64_t Exact32BitArea = 0xFFFFFFFFull / 256;

template <typename Sum> void scaleInto(const QImage& source, QImage& result, const Spans& across, const Spans& down)
{
    const int sw = source.width(), sh = source.height();
    const int tw = result.width(), th = result.height();
    const std::size_t rowLength = std::size_t(tw) * 4;

    // Across: a source row becomes tw sums per channel (weighted by length, not yet divided), kept
    // as b, g, r, a (the order of a pixel's bytes in memory) in a row of 4 x tw. A target row
    // needs only the few source rows under it, and the next target row the last of them at most,
    // so the rows are kept in a small ring indexed by source row rather than all at once: the
    // work stays in the processor's nearest cache.
    int widest = 1;
    for (int y = 0; y < th; ++y)
        widest = std::max(widest, down.begin[std::size_t(y) + 1] - down.begin[std::size_t(y)]);
    const std::size_t ringSize = std::size_t(widest) + 1;
    // A length is at most the smaller of the two widths; below 2^15 it fits the signed 16-bit
    // factors of the paired sums.
    [[maybe_unused]] const bool pairedWeights = std::min(sw, tw) < 32768;
    std::vector<std::uint32_t> ring(ringSize * rowLength);
    std::vector<int> ringRow(ringSize, -1);
    const auto acrossRow = [&](int y) -> const std::uint32_t* {
        const std::size_t slot = std::size_t(y) % ringSize;
        std::uint32_t* out = ring.data() + slot * rowLength;
        if (ringRow[slot] == y)
            return out;
        ringRow[slot] = y;
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
#if defined(__SSE2__)
        if (pairedWeights) {
            acrossRowPaired(line, out, across, tw);
            return out;
        }
#endif
        for (int i = 0; i < tw; ++i) {
            const QRgb* in = line + across.first[std::size_t(i)];
            const std::uint32_t* w = across.lengths.data() + across.begin[std::size_t(i)];
            const int count = across.begin[std::size_t(i) + 1] - across.begin[std::size_t(i)];
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < count; ++k) {
                const QRgb p = in[k];
                a += w[k] * (p >> 24);
                r += w[k] * ((p >> 16) & 0xFF);
                g += w[k] * ((p >> 8) & 0xFF);
                b += w[k] * (p & 0xFF);
            }
            out[4 * i] = b;
            out[4 * i + 1] = g;
            out[4 * i + 2] = r;
            out[4 * i + 3] = a;
        }
        return out;
    };

    // Down: weighted sums of whole rows, then one rounding division by the whole area.
    const Sum area = Sum(sw) * Sum(sh);
    const Sum half = area / 2;
    std::vector<Sum> sums(rowLength);
    // The largest rounded sum is 255 x area + area / 2, below 256 x area.
    const int bits = std::bit_width(std::uint64_t(area) * 256 - 1);
    const bool multiply = std::is_same_v<Sum, std::uint32_t> && FixedDivision::fits(bits);
    const FixedDivision divide(std::uint64_t(area), multiply ? bits : 0);
    for (int y = 0; y < th; ++y) {
        std::fill(sums.begin(), sums.end(), Sum(0));
        const int first = down.first[std::size_t(y)];
        const int begin = down.begin[std::size_t(y)], end = down.begin[std::size_t(y) + 1];
        for (int k = begin; k < end; ++k) {
            const Sum w = down.lengths[std::size_t(k)];
            const std::uint32_t* in = acrossRow(first + (k - begin));
            for (std::size_t j = 0; j < rowLength; ++j)
                sums[j] += w * in[j];
        }
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        if (multiply) {
            for (int i = 0; i < tw; ++i) {
                const Sum* s = sums.data() + 4 * i;
                const auto v = [&](int c) { return divide(std::uint64_t(s[c] + half)); };
                line[i] = (v(3) << 24) | (v(2) << 16) | (v(1) << 8) | v(0);
            }
        } else {
            for (int i = 0; i < tw; ++i) {
                const Sum* s = sums.data() + 4 * i;
                const auto v = [&](int c) { return std::uint32_t((s[c] + half) / area); };
                line[i] = (v(3) << 24) | (v(2) << 16) | (v(1) << 8) | v(0);
            }
        }
    }
}

}  // namespace

QImage scalePicture(const QImage& picture, QSize size, PictureMemory memory)
{
    if (picture.isNull() || size.width() <= 0 || size.height() <= 0)
        return {};
    const QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.size() == size)
        return source;

    // The result and the work in between are allocated here: refuse sizes no drawing needs.
    if ((long long)source.height() * size.width() > MaxScaledPixels ||
        (long long)size.width() * size.height() > MaxScaledPixels)
        return {};
    QImage result = memory == PictureMemory::PaletteBlocks ? pictureImage(size, QImage::Format_ARGB32_Premultiplied)
                                                            : QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    const Spans across = spans(source.width(), size.width());
    const Spans down = spans(source.height(), size.height());
    if (std::uint64_t(source.width()) * std::uint64_t(source.height()) <= Exact32BitArea)
        scaleInto<std::uint32_t>(source, result, across, down);
    else
        scaleInto<std::uint64_t>(source, result, across, down);
    return result;
}

QImage variantPicture(const QImage& picture, int variant)
{
    const bool mirror = (variant & 1) != 0, flip = (variant & 2) != 0;
    if (!mirror && !flip)
        return picture;
    return picture.mirrored(mirror, flip);
}

QImage turnedPicture(const QImage& picture, int quarterTurns)
{
    const int turns = quarterTurns & 3;
    if (turns == 0 || picture.isNull())
        return picture;
    if (turns == 2)
        return picture.mirrored(true, true);
    // Quarter turns move pixels one by one; every 32-bit format keeps its pixels as they are.
    const QImage source = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width(), height = source.height();
    QImage result(height, width, source.format());
    if (result.isNull())
        return result;
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Clockwise, source row y becomes column height - 1 - y; anticlockwise, column y
            // from the bottom up.
            const int column = turns == 1 ? height - 1 - y : y;
            const int row = turns == 1 ? x : width - 1 - x;
            reinterpret_cast<std::uint32_t*>(result.scanLine(row))[column] = from[x];
        }
    }
    return result;
}

QImage addOnVariantPicture(const QImage& picture, int variant)
{
    return variantPicture(turnedPicture(picture, (variant >> 2) & 3), variant & 3);
}

}  // namespace tavelin
