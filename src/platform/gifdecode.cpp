#include "platform/gifdecode.h"

#include "platform/hugepageimage.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavelin {

namespace {

// Reads GIF data from a byte buffer for giflib.
struct GifSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* into, int wanted)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(0, wanted)), source->size - source->at);
    std::memcpy(into, source->data + source->at, n);
    source->at += n;
    return int(n);
}

// The highest of `count` bytes, sixteen at a time where the processor can.
std::uint8_t highestByte(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t highest = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i sixteen = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16)
        sixteen = _mm_max_epu8(sixteen, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    alignas(16) std::uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sixteen);
    highest = *std::max_element(lanes, lanes + 16);
#endif
    for (; i < count; ++i)
        highest = std::max(highest, bytes[i]);
    return highest;
}

}  // namespace

std::optional<QImage> decodePlainGifWithGiflib(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF8", 4) != 0)
        return std::nullopt;
    GifSource source{bytes.data(), bytes.size()};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
    if (!gif)
        return std::nullopt;
    std::optional<QImage> result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage& frame = gif->SavedImages[0];
        const GifImageDesc& desc = frame.ImageDesc;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        bool transparent = false;
        for (int e = 0; e < frame.ExtensionBlockCount; ++e) {
            GraphicsControlBlock control;
            if (frame.ExtensionBlocks[e].Function == GRAPHICS_EXT_FUNC_CODE &&
                DGifExtensionToGCB(frame.ExtensionBlocks[e].ByteCount, frame.ExtensionBlocks[e].Bytes, &control) ==
                    GIF_OK &&
                control.TransparentColor != NO_TRANSPARENT_COLOR)
                transparent = true;
        }
        const bool plain = map && !transparent && !desc.Interlace && desc.Left == 0 && desc.Top == 0 &&
                           desc.Width == gif->SWidth && desc.Height == gif->SHeight && desc.Width > 0 &&
                           desc.Height > 0 && frame.RasterBits;
        if (plain) {
            QRgb colours[256];
            for (int i = 0; i < 256; ++i) {
                const GifColorType c = map->Colors[i < map->ColorCount ? i : 0];
                colours[i] = qRgb(c.Red, c.Green, c.Blue);
            }
            QImage image = pictureImage({desc.Width, desc.Height}, QImage::Format_ARGB32);
            bool inRange = !image.isNull();
            for (int y = 0; inRange && y < desc.Height; ++y) {
                const GifByteType* in = frame.RasterBits + std::size_t(y) * std::size_t(desc.Width);
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                // The row's highest index checked once, so that the copy is a plain lookup.
                inRange = highestByte(in, std::size_t(desc.Width)) < map->ColorCount;
                for (int x = 0; x < desc.Width; ++x)
                    line[x] = colours[in[x]];
            }
            if (inRange)
                result = std::move(image);
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}

namespace {

// The plain GIFs our decoder takes are palette-sized; larger ones go to giflib.
constexpr std::int64_t LargestPlainPixels = 4096 * 4096;

// Reads the blocks of a GIF held in memory; every read is checked against the end.
class GifBytes {
public:
    explicit GifBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool has(std::size_t n) const { return m_bytes.size() - m_at >= n; }
    std::uint8_t byte() { return m_bytes[m_at++]; }
    std::uint16_t word()
    {
        const std::uint16_t w = std::uint16_t(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return w;
    }
    const std::uint8_t* take(std::size_t n)
    {
        const std::uint8_t* at = m_bytes.data() + m_at;
        m_at += n;
        return at;
    }
    // The data sub-blocks up to their empty terminator, appended to `into` when given; false when
    // the bytes end first.
    bool subBlocks(std::vector<std::uint8_t>* into)
    {
        for (;;) {
            if (!has(1))
                return false;
            const std::size_t length = byte();
            if (length == 0)
                return true;
            if (!has(length))
                return false;
            const std::uint8_t* data = take(length);
            if (into)
                into->insert(into->end(), data, data + length);
        }
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// The colour table at the reader, `count` colours as opaque pixels; false when it is cut short.
bool readColourTable(GifBytes& in, int count, std::array<QRgb, 256>& colours)
{
    if (!in.has(std::size_t(count) * 3))
        return false;
    const std::uint8_t* rgb = in.take(std::size_t(count) * 3);
    for (int i = 0; i < count; ++i)
        colours[std::size_t(i)] = qRgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return true;
}

// An extension block: false when it is cut short, empty, or a graphic control block that names a
// transparent colour or is not of its standard length.
bool plainExtension(GifBytes& in)
{
    if (!in.has(2))
        return false;
    const std::uint8_t label = in.byte();
    const std::size_t first = in.byte();
    if (first == 0 || !in.has(first))
        return false;
    const std::uint8_t* data = in.take(first);
    if (label == 0xF9 && (first != 4 || (data[0] & 1) != 0))
        return false;
    return in.subBlocks(nullptr);
}

// The LZW codes of one frame decoded into `pixels` (count of them, contiguous). Every code's string
// is a string drawn before plus one pixel, so it is copied from where that was drawn: the code
// table holds where each string starts in the picture and its length. False for anything another
// decoder might read differently: a code beyond the table, a colour index beyond the colour table,
// the end code or the end of the data before the last pixel, or a full table without a clear code.
bool decodeCodes(std::span<const std::uint8_t> data, int codeSize, int colourCount,
                 const std::array<QRgb, 256>& colours, QRgb* pixels, std::size_t count)
{
    constexpr int MaxCodes = 4096;
    const int clear = 1 << codeSize, end = clear + 1;
    std::array<std::uint32_t, MaxCodes> start;
    std::array<std::uint32_t, MaxCodes> length;
    int next = clear + 2, width = codeSize + 1;
    bool hasPrevious = false;
    std::uint32_t previousStart = 0, previousLength = 0;
    std::size_t at = 0;

    std::uint64_t bits = 0;
    int bitCount = 0;
    std::size_t byteAt = 0;
    while (at < count) {
        if (bitCount < width) {
            // Refilled a whole word at a time where the data allows.
            if (data.size() - byteAt >= 8) {
                std::uint64_t word;
                std::memcpy(&word, data.data() + byteAt, 8);
                const int take = (63 - bitCount) / 8;  // 6 or 7 bytes: the word never overflows
                bits |= (word & ((std::uint64_t(1) << (take * 8)) - 1)) << bitCount;
                byteAt += std::size_t(take);
                bitCount += take * 8;
            } else {
                while (bitCount < width && byteAt < data.size()) {
                    bits |= std::uint64_t(data[byteAt++]) << bitCount;
                    bitCount += 8;
                }
                if (bitCount < width)
                    return false;
            }
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;

        if (code == clear) {
            next = clear + 2;
            width = codeSize + 1;
            hasPrevious = false;
            continue;
        }
        if (code == end)
            return false;
        const std::uint32_t here = std::uint32_t(at);
        std::uint32_t drawn;
        if (code < clear) {
            if (code >= colourCount)
                return false;
            pixels[at++] = colours[std::size_t(code)];
            drawn = 1;
        } else {
            if (!hasPrevious || code > next)
                return false;
            // The code just being made: the previous string and its own first pixel.
            const bool made = code == next;
            const std::uint32_t from = made ? previousStart : start[std::size_t(code)];
            drawn = made ? previousLength + 1 : length[std::size_t(code)];
            const std::size_t copy = std::min<std::size_t>(made ? previousLength : drawn, count - at);
            std::memcpy(pixels + at, pixels + from, copy * sizeof(QRgb));
            at += copy;
            if (made && at < count)
                pixels[at++] = pixels[from];
        }
        if (hasPrevious) {
            if (next >= MaxCodes)
                return false;
            start[std::size_t(next)] = previousStart;
            length[std::size_t(next)] = previousLength + 1;
            if (++next == 1 << width && width < 12)
                ++width;
        }
        hasPrevious = true;
        previousStart = here;
        previousLength = drawn;
    }
    return true;
}

}  // namespace

std::optional<QImage> decodePlainGif(std::span<const std::uint8_t> bytes)
{
    GifBytes in(bytes);
    if (!in.has(13))
        return std::nullopt;
    const std::uint8_t* signature = in.take(6);
    if (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)
        return std::nullopt;
    const int width = in.word(), height = in.word();
    const std::uint8_t screen = in.byte();
    in.take(2);  // background colour, aspect ratio
    std::array<QRgb, 256> globalColours{}, localColours{};
    const int globalCount = (screen & 0x80) ? 2 << (screen & 7) : 0;
    if (globalCount && !readColourTable(in, globalCount, globalColours))
        return std::nullopt;
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > LargestPlainPixels)
        return std::nullopt;

    std::optional<QImage> picture;
    for (;;) {
        if (!in.has(1))
            return std::nullopt;
        const std::uint8_t block = in.byte();
        if (block == 0x3B)  // the trailer; what follows it is no part of the GIF
            break;
        if (block == 0x21) {
            if (!plainExtension(in))
                return std::nullopt;
            continue;
        }
        if (block != 0x2C || picture || !in.has(9))
            return std::nullopt;  // no block, a second frame, or a frame's descriptor cut short
        const int left = in.word(), top = in.word(), frameWidth = in.word(), frameHeight = in.word();
        const std::uint8_t frame = in.byte();
        if (left != 0 || top != 0 || frameWidth != width || frameHeight != height || (frame & 0x40) != 0)
            return std::nullopt;
        const int localCount = (frame & 0x80) ? 2 << (frame & 7) : 0;
        if (localCount && !readColourTable(in, localCount, localColours))
            return std::nullopt;
        const int colourCount = localCount ? localCount : globalCount;
        if (colourCount == 0 || !in.has(1))
            return std::nullopt;
        const int codeSize = in.byte();
        std::vector<std::uint8_t> data;
        data.reserve(bytes.size());
        if (codeSize < 2 || codeSize > 8 || !in.subBlocks(&data))
            return std::nullopt;
        QImage image = pictureImage({width, height}, QImage::Format_ARGB32);
        if (image.isNull() || image.bytesPerLine() != qsizetype(width) * 4 ||
            !decodeCodes(data, codeSize, colourCount, localCount ? localColours : globalColours,
                         reinterpret_cast<QRgb*>(image.bits()), std::size_t(width) * std::size_t(height)))
            return std::nullopt;
        picture = std::move(image);
    }
    return picture;
}

}  // namespace tavelin
