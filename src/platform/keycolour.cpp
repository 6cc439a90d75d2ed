#include "platform/keycolour.h"

namespace tavelin {

QImage keyColourToAlpha(QImage picture)
{
    if (picture.isNull())
        return {};
    QImage image = std::move(picture);
    image.convertTo(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    // Palette pictures are opaque but for the key colour: for them the premultiplied form is the
    // picture itself with the key colour cleared, done in one pass. A picture with pixels of its
    // own partly transparent is premultiplied by Qt afterwards.
    bool translucent = false;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            if (isKeyColour(pixel))
                line[x] = 0;
            else if (qAlpha(pixel) != 255)
                translucent = true;
        }
    }
    if (translucent)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace tavelin
