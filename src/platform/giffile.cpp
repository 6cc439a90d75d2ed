/*
 * Encodes a picture as a single-frame GIF in memory, then writes that file. The picture is first
 * cut down to at most 256 indexed colours. Those colours go into a power-of-two colour map padded
 * with black. A giflib encoder then streams its output through appendBytes into a byte vector:
 * first the screen and image descriptors, then each row of indexes in turn. Every failure path
 * returns an empty byte vector.
 */
#include "platform/giffile.h"

#include "platform/colourquantiser.h"

#include <gif_lib.h>

#include <memory>

namespace tavelin {

namespace {

// giflib's output callback. UserData is the byte vector given to EGifOpen. Each chunk is appended
// and its full length is reported as written.
int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Closes the encoder when an early return leaves it open.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct ColourMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

Bytes encodeGif(const QImage& picture)
{
    const IndexedPicture indexed = quantisePicture(picture, 256);
    // GIF sides are 16-bit fields, so an empty picture or a side above 65535 cannot be encoded.
    if (indexed.width <= 0 || indexed.height <= 0 || indexed.width > 65535 || indexed.height > 65535)
        return {};

    // A GIF colour table has a power-of-two size; unused entries are black.
    int tableSize = 2, bits = 1;
    // For example, 5 colours go from 2 (1 bit) to 4 (2 bits) to 8 (3 bits). A single colour still
    // gets a table of 2.
    while (tableSize < int(indexed.colours.size())) {
        tableSize *= 2;
        ++bits;
    }
    std::unique_ptr<ColorMapObject, ColourMapFree> colourMap(GifMakeMapObject(tableSize, nullptr));
    if (!colourMap)
        return {};
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < int(indexed.colours.size()) ? indexed.colours[std::size_t(i)] : qRgb(0, 0, 0);
        colourMap->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }

    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, appendBytes, &error));
    if (!gif)
        return {};
    // The colour map is global, and the image descriptor gives no local map, so the frame uses the
    // global one.
    if (EGifPutScreenDesc(gif.get(), indexed.width, indexed.height, bits, 0, colourMap.get()) == GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_ERROR)
        return {};
    std::vector<GifPixelType> line(std::size_t(indexed.width));
    for (int y = 0; y < indexed.height; ++y) {
        const std::size_t at = std::size_t(y) * std::size_t(indexed.width);
        std::copy(indexed.indexes.begin() + std::ptrdiff_t(at),
                  indexed.indexes.begin() + std::ptrdiff_t(at + std::size_t(indexed.width)), line.begin());
        if (EGifPutLine(gif.get(), line.data(), indexed.width) == GIF_ERROR)
            return {};
    }
    // The pointer is released first so that the close's error can be checked without GifCloser
    // closing a second time.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        return {};
    return out;
}

std::string writeGif(const std::filesystem::path& file, const QImage& picture)
{
    const Bytes bytes = encodeGif(picture);
    // encodeGif signals every failure with an empty result.
    if (bytes.empty())
        return "cannot encode " + file.string() + " as GIF";
    return writeFileAtomically(file, bytes);
}

} // namespace tavelin
