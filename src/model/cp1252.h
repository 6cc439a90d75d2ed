#pragma once

#include <string>
#include <string_view>

namespace tavelin {

// Texts in map, palette and snapshot files are one byte per character in Windows-1252; in memory
// they are UTF-8. Every byte decodes to one code point (the five unassigned bytes to the C1 control
// of the same value), so decoding and encoding again gives back the same bytes.
std::string fromCp1252(std::string_view bytes);

// Characters that Windows-1252 cannot hold become '?'.
std::string toCp1252(std::string_view utf8);

} // namespace tavelin
