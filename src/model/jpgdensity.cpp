#include "jpgdensity.h"

#include "binaryio.h"

#include <cstring>

namespace tavelin {

std::string stampJpgDensity(const std::filesystem::path& file, int dotsPerInch)
{
    Bytes bytes;
    if (!readWholeFile(file, bytes))
        return "cannot read " + file.string();
    // Start of image, APP0, length, "JFIF\0": only then do bytes 13..17 hold the density.
    static const std::uint8_t jfif[] = {0xFF, 0xD8, 0xFF, 0xE0};
    if (bytes.size() < 20 || std::memcmp(bytes.data(), jfif, 4) != 0 || std::memcmp(bytes.data() + 6, "JFIF", 5) != 0)
        return "not a JFIF picture: " + file.string();
    const auto density = static_cast<std::uint16_t>(dotsPerInch);
    bytes[13] = 1;  // dots per inch
    bytes[14] = std::uint8_t(density >> 8);
    bytes[15] = std::uint8_t(density & 0xFF);
    bytes[16] = std::uint8_t(density >> 8);
    bytes[17] = std::uint8_t(density & 0xFF);
    return writeFileAtomically(file, bytes);
}

} // namespace tavelin
