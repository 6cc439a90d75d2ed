#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin {

// How the program folder was found.
enum class ProgramFolderKind {
    Named,     // --home DIR or $TAVELIN_HOME
    Portable,  // the executable's own folder (a portable copy, or a build tree)
    PerUser,   // $XDG_DATA_HOME/korvane-map, the folder of an installed copy
};

struct ProgramFolder {
    std::filesystem::path folder;
    ProgramFolderKind kind = ProgramFolderKind::Portable;
    std::string error;                 // why there is none; empty when `folder` can be used
    std::vector<std::string> notices;  // what the user is told once (a changed palette kept)
};

// Where the program keeps its settings, palettes, maps, backgrounds and add-on images:
// 1. an explicit folder (the CLI's --home) or $TAVELIN_HOME;
// 2. the executable's own folder when it holds Palettes/ and can be written (the portable form,
//    and the build tree);
// 3. $XDG_DATA_HOME/korvane-map (~/.local/share/korvane-map): for an installed copy it is seeded
//    from, and its standard palettes kept up to date with, the installed data (userfolder.h); without
//    installed data it is used when it already holds Palettes/.
// When none of them holds a program folder nothing is created, and `error` says where the program
// looked and how to name a folder.
ProgramFolder findProgramFolder(const std::string& explicitFolder);

// The folder of the running executable.
std::filesystem::path executableFolder();

// The data of an installed copy, bin/../share/korvane-map beside the executable, when it holds
// Palettes/; empty for a portable copy and a build tree. An installed copy relies on the package's
// desktop entry, MIME type and icon.
std::filesystem::path installedDataFolder();

} // namespace tavelin
