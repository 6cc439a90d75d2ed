#include "render/composer.h"

#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"
#include "platform/hexpicture.h"
#include "render/scaling.h"

#include <QPainter>

#include <cmath>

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

QImage CompositionCache::compose(const QImage& picture, QSize size, int variant)
{
    variant &= 3;
    const Key key{picture.cacheKey(), size.width(), size.height(), variant};
    if (auto it = m_items.find(key); it != m_items.end())
        return it->second;
    QImage result;
    if (variant == 0) {
        result = scalePicture(picture, size);
    } else {
        // Variants come from the scaled picture as drawn, so scaling happens once per picture.
        result = variantPicture(compose(picture, size, 0), variant);
    }
    if (m_items.size() >= CacheLimit || m_bytes + result.sizeInBytes() > CacheByteLimit) {
        m_items.clear();
        m_bytes = 0;
    }
    m_bytes += result.sizeInBytes();
    return m_items.emplace(key, std::move(result)).first->second;
}

void TransparentBlit(QImage& target, const QImage& picture, QPoint at)
{
    if (picture.isNull() || target.isNull())
        return;
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(at, picture);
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
    const int variant = (mirror ? 1 : 0) | (flip ? 2 : 0);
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
    const double shapeW = record.ImageWidth * std::fabs(record.ScaleX);
    const double shapeH = record.ImageHeight * std::fabs(record.ScaleY);
    if (!(shapeW > 0.0) || !(shapeH > 0.0) || !std::isfinite(shapeW) || !std::isfinite(shapeH))
        return;
    const double fit = std::min(box.width() / shapeW, box.height() / shapeH);
    const QSize size(std::max(1, int(std::lround(shapeW * fit))), std::max(1, int(std::lround(shapeH * fit))));
    const int variant = (record.ScaleX < 0 ? 1 : 0) | (record.ScaleY < 0 ? 2 : 0);
    const QImage scaled = variantPicture(scalePicture(picture, size), variant);
    TransparentBlit(target, scaled, QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2));
}

}  // namespace tavelin
