#pragma once

#include "model/binaryio.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace tavelin {

// The picture as a GIF file: at most 256 colours chosen deterministically (the same picture always
// gives the same bytes), the key colour kept exact. No transparent index is written: the key colour
// itself marks what is left out. Returns an empty byte list when the picture is empty or the
// encoder fails.
Bytes encodeGif(const QImage& picture);

// Writes the picture as a GIF file without ever losing a previous file of that name. Returns an
// empty text on success, otherwise the reason.
std::string writeGif(const std::filesystem::path& file, const QImage& picture);

} // namespace tavelin
