#include "platform/imagefiles.h"

#include "model/binaryio.h"
#include "model/filesystem.h"
#include "platform/hugepageimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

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

// The common palette picture -- one opaque frame filling the whole GIF, not interlaced, no
// transparent index -- decoded with giflib straight into ARGB32: several times quicker than Qt's
// reader, and the same pixels. Anything else is left to Qt's reader (nothing returned).
std::optional<QImage> readPlainGif(const Bytes& bytes)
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

// The memory a decoder may take for one picture (Qt's own default limit, made explicit).
constexpr int AllocationLimitMb = 256;

std::uint16_t get16(const Bytes& bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// The largest width and height any part of a GIF declares: the logical screen and every frame,
// found by walking its blocks without decoding them. Nothing when the bytes are not a GIF or hold
// no frame (nothing is decoded from those); a GIF whose blocks break off is measured as far as they
// go (the decoders refuse the rest).
std::optional<QSize> declaredGifSize(const Bytes& bytes)
{
    if (bytes.size() < 13 || std::memcmp(bytes.data(), "GIF8", 4) != 0)
        return std::nullopt;
    int width = get16(bytes, 6), height = get16(bytes, 8);
    bool frames = false;
    std::size_t at = 13;
    if (bytes[10] & 0x80)
        at += 3u << ((bytes[10] & 7) + 1);
    auto skipSubBlocks = [&] {
        while (at < bytes.size() && bytes[at] != 0)
            at += std::size_t(bytes[at]) + 1;
        ++at;
    };
    while (at < bytes.size()) {
        const std::uint8_t block = bytes[at++];
        if (block == 0x21) {  // extension: label, then sub-blocks
            ++at;
            skipSubBlocks();
        } else if (block == 0x2C && at + 9 <= bytes.size()) {  // frame: its descriptor, colours, data
            frames = true;
            width = std::max<int>(width, get16(bytes, at + 4));
            height = std::max<int>(height, get16(bytes, at + 6));
            const std::uint8_t packed = bytes[at + 8];
            at += 9;
            if (packed & 0x80)
                at += 3u << ((packed & 7) + 1);
            ++at;  // the LZW code size
            skipSubBlocks();
        } else {
            break;  // the trailer, or bytes that are no block
        }
    }
    if (!frames)
        return std::nullopt;
    return QSize(width, height);
}

bool within(const QSize& size, int maxSide)
{
    return size.width() <= maxSide && size.height() <= maxSide &&
           std::int64_t(size.width()) * size.height() * 4 <= std::int64_t(AllocationLimitMb) << 20;
}

}  // namespace

PictureReadResult readPicture(const std::filesystem::path& file, int maxSide)
{
    PictureReadResult result;
    Bytes bytes;
    if (!fileExists(file) || !readWholeFile(file, bytes)) {
        result.status = PictureReadStatus::Missing;
        return result;
    }
    // The size is judged before a decoder allocates anything for it.
    if (const std::optional<QSize> gifSize = declaredGifSize(bytes); gifSize && !within(*gifSize, maxSide)) {
        result.status = PictureReadStatus::TooLarge;
        result.declared = *gifSize;
        return result;
    }
    if (std::optional<QImage> gif = readPlainGif(bytes)) {
        result.status = PictureReadStatus::Ok;
        result.image = std::move(*gif);
        return result;
    }
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationLimitMb);
    if (const QSize size = reader.size(); size.isValid() && !within(size, maxSide)) {
        result.status = PictureReadStatus::TooLarge;
        result.declared = size;
        return result;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.status = PictureReadStatus::Undecodable;
        return result;
    }
    result.status = PictureReadStatus::Ok;
    image.convertTo(QImage::Format_ARGB32);
    result.image = std::move(image);
    return result;
}

std::string writePicture(const std::filesystem::path& file, const QImage& picture, const char* format, int quality)
{
    if (picture.isNull())
        return "no picture to write to " + file.string();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(picture))
        return "cannot encode " + file.string() + ": " + writer.errorString().toStdString();
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data.constData());
    return writeFileAtomically(file, std::span<const std::uint8_t>(begin, std::size_t(data.size())));
}

} // namespace tavelin
