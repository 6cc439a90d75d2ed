#pragma once

#include <QImage>
#include <QSize>

namespace tavelin {

// Scales a premultiplied picture to `size` by averaging the source area under each target pixel,
// in exact integer arithmetic. The result commutes exactly with mirroring and flipping: scaling a
// mirrored picture gives the mirrored scaled picture, pixel for pixel, so a graphic placed in any
// variant covers the same pixels and a variant 3 placement is the picture turned by 180 degrees.
// A picture already of that size is returned as it is (shared, not copied). A null picture comes
// back when the picture or the size is empty, or when the result or the work in between would hold
// more than MaxScaledPixels pixels.
//
// The result's pixels are memory of its own, or (PaletteBlocks) a slice of the blocks the palette's
// pictures share (pictureImage): only for pictures of the few sizes that are kept as long as the
// palette, since a freed slice serves only a picture of its own size again.
enum class PictureMemory { Own, PaletteBlocks };
inline constexpr long long MaxScaledPixels = 32LL * 1024 * 1024;
QImage scalePicture(const QImage& picture, QSize size, PictureMemory memory = PictureMemory::Own);

// The picture in a variant: bit 0 mirrored left to right, bit 1 flipped top to bottom.
QImage variantPicture(const QImage& picture, int variant);

// The picture turned clockwise by a number of quarter turns (taken modulo 4), pixel for pixel: a
// picture turned once has its height as width, and its top-left pixel at the top right.
QImage turnedPicture(const QImage& picture, int quarterTurns);

// An add-on's variant: bits 0 and 1 mirror and flip as it lies on the map, bits 2 and 3 hold the
// quarter turns clockwise that come before them.
inline constexpr int addOnVariant(bool mirror, bool flip, int quarterTurns)
{
    return (mirror ? 1 : 0) | (flip ? 2 : 0) | ((quarterTurns & 3) << 2);
}
// The picture turned, then mirrored and flipped, as an add-on variant says.
QImage addOnVariantPicture(const QImage& picture, int variant);

}  // namespace tavelin
