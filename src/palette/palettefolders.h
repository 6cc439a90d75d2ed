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
}  // namespace PaletteFolderError

struct PaletteFolderResult {
    int error = PaletteFolderError::None;
    std::string message;  // empty on success
    bool ok() const { return error == PaletteFolderError::None; }
};

// Copies the whole palette folder tree palettesFolder/from (all files and sub-folders) to the new
// palette folder palettesFolder/to. Symbolic links inside the tree are copied as links, never
// followed. A copy that fails part-way removes what it made.
PaletteFolderResult copyPalette(const std::filesystem::path& palettesFolder, std::string_view from,
                                std::string_view to);

// Deletes the palette folder palettesFolder/name and everything in it. A symbolic link is removed,
// never the folder or file it points to.
PaletteFolderResult deletePalette(const std::filesystem::path& palettesFolder, std::string_view name);

// The folder of the palette `name`, its name found ignoring case. A palette folder that is a link is
// resolved when it stays inside the palettes folder and refused otherwise.
PaletteFolderResult findPaletteFolder(const std::filesystem::path& palettesFolder, std::string_view name,
                                      std::filesystem::path& folder);

// A palette name that a copy or delete can use: a plain name, not "." or "..", without '/' or '\'.
bool isPaletteFolderName(std::string_view name);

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
