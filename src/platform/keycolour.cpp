#include "platform/keycolour.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time: key-coloured ones cleared, any other that is not opaque noted.
        const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF), key = _mm_set1_epi32(int(KeyColour & 0x00FFFFFFu));
        const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
        __m128i notOpaque = _mm_setzero_si128();
        for (; x + 4 <= width; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
            const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(four, colourBits), key);
            const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(four, alphaBits), alphaBits);
            notOpaque = _mm_or_si128(notOpaque, _mm_andnot_si128(_mm_or_si128(isKey, opaque), _mm_set1_epi32(-1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_andnot_si128(isKey, four));
        }
        translucent = translucent || _mm_movemask_epi8(notOpaque) != 0;
#endif
        for (; x < width; ++x) {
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
