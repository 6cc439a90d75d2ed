#pragma once

#include <QImage>
#include <QRgb>

namespace tavelin {

// Magenta (&H00FF00FF&) marks the transparent parts of hex graphics, side graphics, add-on images
// and logos.
inline constexpr QRgb KeyColour = 0xFFFF00FFu;

// The key colour whatever the alpha: a GIF whose transparent index is magenta reads as magenta
// with alpha 0.
constexpr bool isKeyColour(QRgb pixel)
{
    return (pixel & 0x00FFFFFFu) == (KeyColour & 0x00FFFFFFu);
}

// The picture with every key-coloured pixel made fully transparent, in the premultiplied form the
// compositing draws fastest. Done once when a picture is loaded. The picture is taken by value: pass
// the last reference with std::move and its pixels are changed in place, without a copy.
QImage keyColourToAlpha(QImage picture);

} // namespace tavelin
