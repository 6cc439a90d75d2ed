#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavelin {

// Names read from files (palette graphics, backgrounds, add-on images, "palette.pal") were written on
// a file system that ignores case. They are looked up inside their folder ignoring case, and only
// as plain names: a name that is empty, "." or "..", or holds a path separator finds nothing, so
// that a file can never point outside its folder. An exact match wins over other spellings.
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& folder, std::string_view name);

// The same for a relative path of plain names separated by '/' ("Sides/Cliffs/1.gif").
std::optional<std::filesystem::path> findPathNoCase(const std::filesystem::path& folder, std::string_view relative);

// A file exists when it is a regular file that can be opened for reading.
bool fileExists(const std::filesystem::path& file);

// True for a plain name: not empty, not "." or "..", and without '/' or '\'.
bool isPlainName(std::string_view name);

} // namespace tavelin
