#pragma once

#include <QImage>

#include <filesystem>
#include <string>

namespace tavelin {

enum class PictureReadStatus { Ok, Missing, Undecodable };

struct PictureReadResult {
    PictureReadStatus status = PictureReadStatus::Missing;
    QImage image; // ARGB32, key colour as it is in the file
};

// Reads a BMP, GIF, JPG or PNG picture. A missing file and a file that does not decode are told
// apart, so that a palette check can say which.
PictureReadResult readPicture(const std::filesystem::path& file);

// Writes the picture as PNG, JPG or BMP (by `format`, "PNG", "JPG", "BMP"), atomically: the
// previous file of that name survives a failed write. Quality 1..100 for JPG, -1 for the default.
// Returns an empty text on success, otherwise the reason.
std::string writePicture(const std::filesystem::path& file, const QImage& picture, const char* format,
                         int quality = -1);

} // namespace tavelin
