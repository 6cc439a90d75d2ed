#include "platform/imagefiles.h"

#include "model/binaryio.h"
#include "model/filesystem.h"
#include "platform/gifdecode.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tavelin {

namespace {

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
    std::optional<QImage> gif = decodePlainGif(bytes);
    if (!gif)
        gif = decodePlainGifWithGiflib(bytes);
    if (gif) {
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
