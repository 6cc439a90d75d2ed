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
inline constexpr long long MaxScaledPixels = 32LL * 1024 * 1024;
QImage scalePicture(const QImage& picture, QSize size);

// The picture in a variant: bit 0 mirrored left to right, bit 1 flipped top to bottom.
QImage variantPicture(const QImage& picture, int variant);

}  // namespace tavelin
