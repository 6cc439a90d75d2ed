#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

// Error numbers of the palette folder operations (the command runner's "number of the last error").
namespace PaletteFolderError {
inline constexpr int None = 0;
inline constexpr int BadName = 1;        // empty, ".", "..", or holding a path separator
inline constexpr int NotFound = 2;       // no such palette folder (or no palettes folder)
inline constexpr int AlreadyExists = 3;  // a copy onto a palette name that exists, in any case
inline constexpr int OutsideLink = 4;    // the palette folder is a link that leads out of the palettes folder
inline constexpr int Failed = 5;         // a file operation failed; the message says which
inline constexpr int StandardLink = 6;   // the palette folder is a link to a standard palette
}  // namespace PaletteFolderError

struct PaletteFolderResult {
    int error = PaletteFolderError::None;
    std::string message;  // empty on success
    // On success, what the user should still know (files of a deleted palette left for later).
    std::string notice;
    bool ok() const { return error == PaletteFolderError::None; }
};

// Copies the whole palette folder tree palettesFolder/from (all files and sub-folders) to the new
// palette folder palettesFolder/to. Symbolic links inside the tree are copied as links, never
// followed. The copy is made in a hidden work folder beside the palettes and renamed to its name
// once whole, so that a copy that fails or is killed part-way never shows as a palette; what a
// killed copy left is removed by a later copy or delete.
PaletteFolderResult copyPalette(const std::filesystem::path& palettesFolder, std::string_view from,
                                std::string_view to);

// Deletes the palette folder palettesFolder/name and everything in it. The folder is first renamed
// into a hidden work folder (one step: if it fails nothing is touched), then removed; files that
// cannot be removed no longer make a palette and are removed by a later copy or delete. A symbolic
// link is removed, never the folder or file it points to; a link to a standard palette is refused.
PaletteFolderResult deletePalette(const std::filesystem::path& palettesFolder, std::string_view name);

// The folder of the palette `name`, its name found ignoring case. A palette folder that is a link is
// resolved when it leads to another palette folder (a folder directly in the palettes folder), and
// refused otherwise, and when it leads to a standard palette: through another name a prune or a
// save would change a palette the program relies on.
PaletteFolderResult findPaletteFolder(const std::filesystem::path& palettesFolder, std::string_view name,
                                      std::filesystem::path& folder);

// A palette name that a copy or delete can use: a plain name, not "." or "..", without '/' or '\',
// in valid UTF-8 without control characters (a line break would make two entries of a list), and
// not a name of the hidden work folders of copies and deletes.
bool isPaletteFolderName(std::string_view name);

// The name as a message can show it on one line: control characters and bytes that are not UTF-8
// written as \xNN.
std::string printablePaletteName(std::string_view name);

// Removes the work folders that killed copies and deletes left in the palettes folder.
void removeStalePaletteWork(const std::filesystem::path& palettesFolder);

inline constexpr const char* StandardPalettesHeader = "=== Standard palettes ===";
inline constexpr const char* CustomPalettesHeader = "=== Custom palettes ===";

// The "Choose Palette" list: the standard header, "Basic", "Intermediate" and "Advanced" (each when
// its folder holds a "palette.pal" in any case), the custom header and every other sub-folder of the
// palettes folder, sorted by name.
std::vector<std::string> listPalettes(const std::filesystem::path& palettesFolder);

// The list of the delete mode: the custom header and the custom palettes only.
std::vector<std::string> listCustomPalettes(const std::filesystem::path& palettesFolder);

// True for "basic", "intermediate" and "advanced" in any case.
bool isStandardPaletteName(std::string_view name);

}  // namespace tavelin
