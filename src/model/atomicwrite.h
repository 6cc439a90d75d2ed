#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tavelin {

// Writes a file without ever losing the previous one, the way careful editors save:
// - a symbolic link is followed and the file it points to is replaced, in that file's folder, so
//   the link stays a link;
// - a target that is not a regular file (a folder, a FIFO, a device) or that the user may not
//   write is refused, and nothing is written;
// - the bytes go to an unnamed temporary file in the target's folder, are flushed to disk, and the
//   file is given a hidden name and renamed over the target; a write killed at any point leaves the
//   whole old or the whole new file. Where the file system has no unnamed files, the hidden
//   ".NAME.tmpNNNNNN" is created at once;
// - hidden temporaries that killed writes of this program left in the folder are removed first.
// A replaced file keeps its permissions; a hard link to it keeps the old content.
// Returns an empty text on success, otherwise the reason, naming the file the caller asked for.
std::string writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
// The same for a file made of several parts written one after the other, so that a large file (a
// palette's decoded pictures) need not be gathered in memory first.
std::string writeFileAtomically(const std::filesystem::path& file,
                                std::span<const std::span<const std::uint8_t>> parts);

// Writes the file `name` of an open folder (a descriptor, as PrivateFolder gives) for a file the
// program keeps for itself: the same steps, except that nothing already at the name is followed or
// kept -- a link, a pipe or another user's file there is replaced by the rename -- and the new file
// is private to the user (0600). Errors name `shown`.
std::string replaceFileInFolder(int folder, const std::string& name,
                                std::span<const std::span<const std::uint8_t>> parts,
                                const std::filesystem::path& shown);

// Removes the hidden temporaries ".NAME.tmpNNNNNN" that writes of this program left in the folder
// when they were killed. A writer holds its temporary locked until it is renamed, so one still
// being written is left alone.
void removeStaleTemporaries(const std::filesystem::path& folder);

// True for a name of the form ".NAME.tmpNNNNNN".
bool isTemporaryName(std::string_view name);

} // namespace tavelin
