#pragma once

#include "editing/region.h"
#include "model/binaryio.h"

#include <span>
#include <string>

namespace tavelin {

// Copied hexes as bytes, the program's own clipboard format: they travel between maps and between
// running designers with the palette's name and the graphic numbers as they are.
inline constexpr const char* CopiedHexesMimeType = "application/x-korvane-hexes";

// The longest palette name the format carries.
inline constexpr std::size_t MaxCopiedPaletteName = 255;

Bytes encodeCopiedHexes(const CopiedHexes& copied);

// Reads bytes that may come from any program: everything is checked before it is used (sizes,
// layer, positions inside the region, no hex twice, nothing after the end). Returns an empty text
// and fills `copied`, or says what is wrong and leaves `copied` alone.
std::string decodeCopiedHexes(std::span<const std::uint8_t> bytes, CopiedHexes& copied);

}  // namespace tavelin
