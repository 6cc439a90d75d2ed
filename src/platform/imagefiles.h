#pragma once

#include <QImage>

#include <filesystem>
#include <string>

namespace tavelin {

// TooLarge: the file declares a picture larger than the caller's bound; it is not decoded.
enum class PictureReadStatus { Ok, Missing, Undecodable, TooLarge };

struct PictureReadResult {
    PictureReadStatus status = PictureReadStatus::Missing;
    QImage image; // ARGB32, key colour as it is in the file
    QSize declared; // the size the file declares, when it was looked at (TooLarge)
};

// The largest side of a palette picture (hex graphics are 287 x 287): a small file may declare a
// huge picture, and decoding it would take seconds and gigabytes.
inline constexpr int MaxPalettePictureSide = 4096;
// The largest side of any other picture read by name (add-ons, backgrounds); the decoders' memory
// limit bounds its area too.
inline constexpr int MaxPictureSide = 16384;

// Reads a BMP, GIF, JPG or PNG picture. A missing file and a file that does not decode are told
// apart, so that a palette check can say which. The declared size (of every frame of a GIF) is
// checked before anything is decoded: a side above `maxSide` is TooLarge.
PictureReadResult readPicture(const std::filesystem::path& file, int maxSide = MaxPictureSide);

// Writes the picture as PNG, JPG or BMP (by `format`, "PNG", "JPG", "BMP"), atomically: the
// previous file of that name survives a failed write. Quality 1..100 for JPG, -1 for the default.
// Returns an empty text on success, otherwise the reason.
std::string writePicture(const std::filesystem::path& file, const QImage& picture, const char* format,
                         int quality = -1);

} // namespace tavelin
