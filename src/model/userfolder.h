#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin {

// The record, in the user's program folder, of the installed data it was seeded from.
inline constexpr const char* InstalledRecordName = ".installed-data";

// Keeps the per-user program folder of an installed copy in step with the installed data
// (share/korvane-map):
// - the first start copies all of it (palettes, backgrounds, add-on pictures, sample maps, the
//   program's own files); the settings file is then created there as in any program folder;
// - when the installed palettes change (a new version), each standard palette the user has not
//   changed since it was copied is replaced by the installed one; one the user changed is kept, and
//   a notice says so once;
// - the program's own files (tips, the user's guide, Resources/, na.gif) follow the installed ones;
// - custom palettes, maps, backgrounds, add-on pictures and the settings are never touched.
// Returns an error when the folder cannot be set up at all; what could not be refreshed goes into
// `notices` and the old copy stays usable.
std::string updateUserFolder(const std::filesystem::path& installed, const std::filesystem::path& user,
                             std::vector<std::string>& notices);

} // namespace tavelin
