#pragma once

#include "model/binaryio.h"

#include <QImage>

namespace tavelin {

// The map picture's work file in the program folder, removed at exit when one is there.
inline constexpr const char* ThumbnailWorkFile = "TempPic.jpg";

// The picture a saved map carries: the sheet area of the screen map as it is shown now, stretched to
// 360 x 440 pixels, as JPG bytes stamped 72 dots per inch. A null screen map gives no picture (the
// Open dialog then shows none).
Bytes makeThumbnail(const QImage& screenMap);

}  // namespace tavelin
