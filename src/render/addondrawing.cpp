#include "render/addondrawing.h"

#include "render/composer.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tavelin {

double boundedPixels(double pixels)
{
    constexpr double limit = 1 << 24;
    return std::isnan(pixels) ? 0.0 : std::clamp(pixels, -limit, limit);
}

void drawAddOnPicture(QPainter& painter, CompositionCache& cache, const QImage& picture, const QRect& placement,
                      int variant, const QRect& visible)
{
    if (picture.isNull() || placement.isEmpty())
        return;
    const QRect shown = placement.intersected(visible);
    if (shown.isEmpty())
        return;
    if ((long long)placement.width() * placement.height() <= CachedAddOnPixels) {
        painter.drawImage(placement.topLeft(), cache.compose(picture, placement.size(), variant));
        return;
    }

    // The part of the placement that shows, counted from the corner the unturned picture starts
    // in, and the region of the picture under it.
    const bool mirror = (variant & 1) != 0, flip = (variant & 2) != 0;
    const double left = mirror ? placement.right() - shown.right() : shown.left() - placement.left();
    const double top = flip ? placement.bottom() - shown.bottom() : shown.top() - placement.top();
    const double across = double(picture.width()) / placement.width();
    const double down = double(picture.height()) / placement.height();
    const QRectF source(left * across, top * down, shown.width() * across, shown.height() * down);

    painter.save();
    // Enlarged, each picture pixel covers a block, as the whole scaled picture shows it; reduced,
    // the picture pixels under each drawn one are blended.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, across > 1.0 || down > 1.0);
    QTransform turn;
    turn.translate(mirror ? shown.right() + 1 : shown.left(), flip ? shown.bottom() + 1 : shown.top());
    turn.scale(mirror ? -1 : 1, flip ? -1 : 1);
    painter.setTransform(turn, true);
    painter.drawImage(QRectF(0, 0, shown.width(), shown.height()), picture, source);
    painter.restore();
}

} // namespace tavelin
