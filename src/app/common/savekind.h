#pragma once

namespace tavelin {

// The kinds of the shared save dialog: a map, or an image in one of the three formats.
enum class SaveKind { Map, BmpImage, JpgImage, PngImage };

}  // namespace tavelin
