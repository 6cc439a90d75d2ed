#pragma once

#include "model/binaryio.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavelin {

// The files of a private folder (see privatefolder.h): read and written without following a link,
// and trusted only when they are regular files of this user.

// Reads a file of a private folder without following a link and without waiting on a FIFO: only a
// regular file owned by this user, no larger than `maxBytes`, in a folder that is private. False
// otherwise.
bool readPrivateFile(const std::filesystem::path& file, std::uintmax_t maxBytes, Bytes& out);

// Whether `file` is a regular file owned by this user (a link is not followed).
bool isPrivateFile(const std::filesystem::path& file);

// Writes a file of a private folder atomically: a new file (mode 0600, never through a link) in the
// same folder, flushed, then renamed over `file`; a link in its place is replaced, not followed.
// Returns an empty text on success, otherwise the reason.
std::string writePrivateFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace tavelin
