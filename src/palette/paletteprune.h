#pragma once

#include "model/palettetables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin {

// What "Remove Unused Graphics" did (or, on a dry run, would do) to a palette's folders.
struct UnusedGraphicsReport {
    int error = 0;        // a PaletteFolderError number; 0 when every removal succeeded
    std::string message;  // why the palette was refused, or which removals failed
    // The files removed (or to remove), relative to the palette folder with '/' ("Terrain/old.gif"),
    // in the order of the folders and then by name.
    std::vector<std::string> removed;
    bool ok() const { return error == 0; }
};

// Removes from the palette's group folders every file that no own graphic of the group names (the
// Natural and Paths folders keep the segment files of their own path types), and from the three side
// folders every file but 1.gif to 6.gif. Names are compared ignoring case. Files the base palette
// names are not kept: its pictures come from its own folder.
//
// The names kept are those of the palette's index file as saved and, when `unsaved` is given (the
// editor's tables of this palette), those of the unsaved tables too, so that nothing the palette may
// still name is lost. Palettes that build on this one use its records as saved, so their inherited
// graphics are kept with it. Sub-folders and files outside the group and side folders stay; links
// are removed as links and never followed; a group folder that is a link is left alone. The Basic
// palette is refused, as is a palette whose index file cannot be read.
UnusedGraphicsReport removeUnusedGraphics(const std::filesystem::path& palettesFolder, const std::string& name,
                                          const PaletteTables* unsaved, bool dryRun);

}  // namespace tavelin
