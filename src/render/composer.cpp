#include "render/composer.h"

#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"
#include "platform/hexpicture.h"
#include "platform/scaling.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavelin {

namespace {

// Beyond this many scaled pictures the cache starts again: a palette switch or a run of zoom
// changes would otherwise keep pictures nobody draws any more.
constexpr std::size_t CacheLimit = 6000;
// Nor may the pictures take more memory than this: large add-ons would otherwise pile up.
constexpr qsizetype CacheByteLimit = 192 * 1024 * 1024;

}  // namespace

const QImage& hexMaskPicture()
{
    static const QImage mask = storePicture(makeHexMask());
    return mask;
}

const QImage* graphicPicture(const GraphicsStore& store, int kind, int number)
{
    if (kind >= GraphicKind::Terrain && kind <= GraphicKind::Levels) {
        if (number <= 0)
            return nullptr;
        const QImage* picture = store.picture(groupOfLayer(kind), number);
        if (!picture)
            return &store.missingPicture();
        return picture->isNull() ? nullptr : picture;
    }
    const QImage* side = nullptr;
    switch (kind) {
    case GraphicKind::CliffSide:
        side = &store.sidePicture(SideFamily::Cliff, number);
        break;
    case GraphicKind::BankSide:
        side = &store.sidePicture(SideFamily::Bank, number);
        break;
    case GraphicKind::WallSide:
        side = &store.sidePicture(SideFamily::Wall, number);
        break;
    case GraphicKind::AddOnFitted:
    case GraphicKind::AddOnPainted:
        return store.addOnPicture(number);
    case GraphicKind::WallButton:
        side = &store.wallButton();
        break;
    default:
        return &hexMaskPicture();
    }
    return side->isNull() ? nullptr : side;
}

int drawnVariant(const GraphicsStore& store, const QImage& picture, int variant)
{
    // Holders whose file is missing share the store's missing-graphic picture, and so its key.
    return picture.cacheKey() == store.missingPicture().cacheKey() ? 0 : variant;
}

namespace {

// The smallest rectangle holding every pixel of the picture that is not fully transparent; empty
// when there is none. Pictures without an alpha channel are used whole.
QRect usedRect(const QImage& picture)
{
    if (picture.isNull())
        return {};
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_ARGB32)
        return picture.rect();
    const int width = picture.width(), height = picture.height();
    const auto line = [&picture](int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y)); };
    const auto clear = [](QRgb pixel) { return (pixel >> 24) == 0; };
    const auto rowUsed = [&](int y) {
        const QRgb* l = line(y);
        return !std::all_of(l, l + width, clear);
    };
    // The first and last rows with a pixel, then, between them, each row searched only as far as
    // the left and right edges found so far: a hex picture is looked at about once at its edges.
    int top = 0;
    while (top < height && !rowUsed(top))
        ++top;
    if (top == height)
        return {};
    int bottom = height - 1;
    while (!rowUsed(bottom))
        --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* l = line(y);
        int x = 0;
        while (x < left && clear(l[x]))
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && clear(l[x]))
            --x;
        right = std::max(right, x);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

void drawUsedPart(QPainter& painter, QPoint at, const ComposedPicture& composed)
{
    if (!composed.used.isEmpty())
        painter.drawImage(at + composed.used.topLeft(), composed.image, composed.used);
}

QImage CompositionCache::compose(const QImage& picture, QSize size, int variant)
{
    return item(picture, size, variant & 3).image;
}

ComposedPicture CompositionCache::composeUsed(const QImage& picture, QSize size, int variant)
{
    return item(picture, size, variant & 3);
}

QImage CompositionCache::composeAddOn(const QImage& picture, QSize size, int addOnVariant)
{
    return item(picture, size, addOnVariant & 15).image;
}

const ComposedPicture& CompositionCache::item(const QImage& picture, QSize size, int variant)
{
    const Key key{picture.cacheKey(), size.width(), size.height(), variant};
    if (auto it = m_items.find(key); it != m_items.end())
        return it->second;
    QImage result;
    if (variant == 0) {
        result = scalePicture(picture, size);
    } else {
        // Variants come from the scaled picture as drawn, so scaling happens once per picture.
        // Below 4 these are the graphic variants, which are the add-on variants without a turn.
        result = addOnVariantPicture(item(picture, size, 0).image, variant);
    }
    return keep(key, std::move(result));
}

const ComposedPicture& CompositionCache::keep(const Key& key, QImage picture)
{
    if (m_items.size() >= CacheLimit || m_bytes + picture.sizeInBytes() > CacheByteLimit) {
        m_items.clear();
        m_bytes = 0;
    }
    m_bytes += picture.sizeInBytes();
    const QRect used = usedRect(picture);
    return m_items.insert_or_assign(key, ComposedPicture{std::move(picture), used}).first->second;
}

void CompositionCache::prepare(const std::vector<const QImage*>& pictures, QSize size)
{
    std::vector<const QImage*> missing;
    std::set<qint64> seen;
    for (const QImage* picture : pictures)
        if (picture && !picture->isNull() && picture->size() != size && seen.insert(picture->cacheKey()).second &&
            !m_items.contains({picture->cacheKey(), size.width(), size.height(), 0}))
            missing.push_back(picture);
    if (missing.size() < 2)
        return;
    // Each thread scales pictures of its own into slots of its own; the cache is filled afterwards.
    std::vector<QImage> scaled(missing.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < missing.size(); i = next++)
            scaled[i] = scalePicture(*missing[i], size);
    };
    {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }
    for (std::size_t i = 0; i < missing.size(); ++i)
        keep({missing[i]->cacheKey(), size.width(), size.height(), 0}, std::move(scaled[i]));
}

void TransparentBlit(QImage& target, const QImage& picture, QPoint at)
{
    if (picture.isNull() || target.isNull())
        return;
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(at, picture);
}

namespace {

// The compositing's source-over of a premultiplied pixel onto another, to the bit: an opaque pixel
// replaces, a clear one leaves the target as it is, and any other adds the target dimmed by the
// pixel's transparency, each channel c * t / 255 rounded as the compositing rounds it.
inline QRgb sourceOver(QRgb pixel, QRgb under)
{
    if (pixel >= 0xFF000000u)
        return pixel;
    if (pixel == 0)
        return under;
    const std::uint64_t t = 255 - (pixel >> 24);
    std::uint64_t channels = ((std::uint64_t(under) | std::uint64_t(under) << 24) & 0x00FF00FF00FF00FFull) * t;
    channels =
        ((channels + ((channels >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
    return pixel + (QRgb(channels) | QRgb(channels >> 24));
}

// One row of a picture over the target, read forwards or (mirrored) backwards from `from`.
template <bool Mirrored> void blendRow(QRgb* to, const QRgb* from, int count)
{
    const auto source = [from](int i) { return Mirrored ? from[-i] : from[i]; };
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time where each of them is opaque (copied) or clear (left): most of a hex
    // picture is one or the other.
    for (; i + 4 <= count; i += 4) {
        __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Mirrored ? from - i - 3 : from + i));
        if constexpr (Mirrored)
            four = _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3));
        const __m128i opaque = _mm_cmpeq_epi32(_mm_srli_epi32(four, 24), _mm_set1_epi32(0xFF));
        const __m128i clear = _mm_cmpeq_epi32(four, _mm_setzero_si128());
        const int opaqueBits = _mm_movemask_epi8(opaque), clearBits = _mm_movemask_epi8(clear);
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), four);
        } else if ((opaqueBits | clearBits) == 0xFFFF) {
            // Opaque and clear pixels only, as a picture drawn at its own size has: each opaque
            // pixel replaces what is under it, each clear one leaves it.
            if (clearBits != 0xFFFF) {
                const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                                 _mm_or_si128(_mm_and_si128(opaque, four), _mm_andnot_si128(opaque, under)));
            }
        } else {
            for (int k = i; k < i + 4; ++k)
                to[k] = sourceOver(source(k), to[k]);
        }
    }
#endif
    for (; i < count; ++i)
        to[i] = sourceOver(source(i), to[i]);
}

}  // namespace

void drawPictureVariant(QImage& target, QPoint at, const ComposedPicture& composed, int variant)
{
    const QImage& picture = composed.image;
    if (picture.isNull() || target.isNull())
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied ||
        picture.format() != QImage::Format_ARGB32_Premultiplied) {
        TransparentBlit(target, variantPicture(picture, variant), at);
        return;
    }
    const bool mirror = (variant & 1) != 0, flip = (variant & 2) != 0;
    const int width = picture.width(), height = picture.height();
    // The used part where the turned picture has it; every pixel outside it is clear.
    const QRect& used = composed.used;
    const QRect turned(mirror ? width - 1 - used.right() : used.left(), flip ? height - 1 - used.bottom() : used.top(),
                       used.width(), used.height());
    const QRect place = turned.translated(at) & target.rect();
    if (used.isEmpty() || place.isEmpty())
        return;
    const int count = place.width();
    const int firstColumn = place.left() - at.x();
    uchar* const targetBits = target.bits();
    const qsizetype targetLine = target.bytesPerLine();
    const uchar* const pictureBits = picture.constBits();
    const qsizetype pictureLine = picture.bytesPerLine();
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const int row = y - at.y();
        const auto* from = reinterpret_cast<const QRgb*>(pictureBits + (flip ? height - 1 - row : row) * pictureLine);
        auto* to = reinterpret_cast<QRgb*>(targetBits + y * targetLine) + place.left();
        if (mirror)
            blendRow<true>(to, from + (width - 1 - firstColumn), count);
        else
            blendRow<false>(to, from + firstColumn, count);
    }
}

void ComposeGraphic(QImage& target, const GraphicsStore& store, int kind, int number, int x, int y, int w, int h,
                    CompositionCache* cache)
{
    const QImage* picture = graphicPicture(store, kind, number);
    if (!picture || w == 0 || h == 0)
        return;
    const bool mirror = w < 0, flip = h < 0;
    if (mirror && x != 0)
        --x;
    if (flip && y != 0)
        --y;
    const QSize size(std::abs(w), std::abs(h));
    const int variant = drawnVariant(store, *picture, (mirror ? 1 : 0) | (flip ? 2 : 0));
    const QPoint at(mirror ? x - size.width() + 1 : x, flip ? y - size.height() + 1 : y);
    if (cache) {
        TransparentBlit(target, cache->compose(*picture, size, variant), at);
    } else {
        CompositionCache local;
        TransparentBlit(target, local.compose(*picture, size, variant), at);
    }
}

void composeAddOnFitted(QImage& target, const QImage& picture, const AddOnRecord& record, QSize box)
{
    target.fill(Qt::transparent);
    if (picture.isNull() || box.isEmpty())
        return;
    const AddOnExtent shape = addOnExtent(record);
    if (!(shape.across > 0.0) || !(shape.down > 0.0) || !std::isfinite(shape.across) || !std::isfinite(shape.down))
        return;
    const double fit = std::min(box.width() / shape.across, box.height() / shape.down);
    const QSize size(std::max(1, int(std::lround(shape.across * fit))),
                     std::max(1, int(std::lround(shape.down * fit))));
    const bool sideways = addOnSideways(record);
    const int variant = addOnVariant(record.ScaleX < 0, record.ScaleY < 0, record.QuarterTurns);
    const QImage placed = addOnVariantPicture(scalePicture(picture, sideways ? size.transposed() : size), variant);
    TransparentBlit(target, placed, QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2));
}

}  // namespace tavelin
