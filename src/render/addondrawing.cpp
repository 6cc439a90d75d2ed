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
    const int turns = (variant >> 2) & 3;
    // The picture's scaled size along its own sides.
    const QSize scaled = (turns & 1) != 0 ? placement.size().transposed() : placement.size();
    if ((long long)placement.width() * placement.height() <= CachedAddOnPixels) {
        painter.drawImage(placement.topLeft(), cache.composeAddOn(picture, scaled, variant));
        return;
    }

    // From the scaled picture (its own axes) to the device: turned clockwise into the placement's
    // corner, mirrored and flipped within the placement, moved to where the placement is.
    const double w = placement.width(), h = placement.height();
    QTransform place;
    place.translate(placement.left(), placement.top());
    if ((variant & 1) != 0)
        place = QTransform(-1, 0, 0, 1, w, 0) * place;
    if ((variant & 2) != 0)
        place = QTransform(1, 0, 0, -1, 0, h) * place;
    // Clockwise by 90, 180 and 270 degrees, each landing on the placement's rectangle.
    const QTransform turnings[] = {QTransform(), QTransform(0, 1, -1, 0, w, 0), QTransform(-1, 0, 0, -1, w, h),
                                   QTransform(0, -1, 1, 0, 0, h)};
    place = turnings[turns] * place;

    // The part that shows, in the scaled picture, and the region of the picture under it.
    const QRectF part = place.inverted().mapRect(QRectF(shown));
    const double across = double(picture.width()) / scaled.width();
    const double down = double(picture.height()) / scaled.height();
    const QRectF source(part.left() * across, part.top() * down, part.width() * across, part.height() * down);

    painter.save();
    // Enlarged, each picture pixel covers a block, as the whole scaled picture shows it; reduced,
    // the picture pixels under each drawn one are blended.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, across > 1.0 || down > 1.0);
    painter.setTransform(place, true);
    painter.drawImage(part, picture, source);
    painter.restore();
}

} // namespace tavelin
