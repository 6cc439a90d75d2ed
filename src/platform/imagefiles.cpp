#include "platform/imagefiles.h"

#include "model/binaryio.h"
#include "model/filesystem.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace tavelin {

PictureReadResult readPicture(const std::filesystem::path& file)
{
    PictureReadResult result;
    Bytes bytes;
    if (!fileExists(file) || !readWholeFile(file, bytes)) {
        result.status = PictureReadStatus::Missing;
        return result;
    }
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.status = PictureReadStatus::Undecodable;
        return result;
    }
    result.status = PictureReadStatus::Ok;
    result.image = image.convertToFormat(QImage::Format_ARGB32);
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
