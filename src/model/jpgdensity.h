#pragma once

#include <filesystem>
#include <string>

namespace tavelin {

// Stamps a JPG file just written with a density of dotsPerInch in its JFIF header: unit byte 13
// becomes 1 (dots per inch) and the low bytes of the X and Y densities (bytes 15 and 17) become
// the density; the high bytes stay as the encoder wrote them. Files that are not JFIF pictures, or
// too short to hold the header, are left alone. Returns an empty text on success, otherwise the
// reason.
std::string stampJpgDensity(const std::filesystem::path& file, int dotsPerInch);

} // namespace tavelin
