#pragma once

#include <filesystem>
#include <string>

namespace tavelin {

// Where the program keeps its settings, palettes, maps, backgrounds and add-on images:
// 1. an explicit folder (the CLI's --home) or $TAVELIN_HOME;
// 2. the executable's own folder when it holds Palettes/ and can be written (the portable form,
//    and the build tree);
// 3. $XDG_DATA_HOME/korvane-map (~/.local/share/korvane-map), filled on first use from the
//    installed copy in ../share/korvane-map beside the executable.
// Returns the folder; `error` tells why none could be set up (empty on success).
std::filesystem::path resolveProgramFolder(const std::string& explicitFolder, std::string& error);

// The folder of the running executable.
std::filesystem::path executableFolder();

} // namespace tavelin
