#pragma once

#include "model/binaryio.h"
#include "model/messages.h"
#include "model/palettetables.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavelin {

struct MapModel;

inline constexpr const char* PaletteIndexFileName = "Palette.pal";

// Header texts of the index file, each followed by VersionTag.
inline constexpr const char* PaletteHeaderStandalone = "VamorPalette";
inline constexpr const char* PaletteHeaderOnBasic = "VamorPaletteADDON";
inline constexpr const char* PaletteHeaderOnIntermediate = "VamorPaletteADDONIntermed";

// The standard palettes' folder names.
inline constexpr const char* BasicPaletteName = "Basic";
inline constexpr const char* IntermediatePaletteName = "Intermediate";
inline constexpr const char* AdvancedPaletteName = "Advanced";

// Byte sizes of the records of the index file.
inline constexpr std::size_t PaletteGraphicRecordBytes = 190;
inline constexpr std::size_t PathGraphicRecordBytes = 910;

struct PaletteReadOptions {
    // Base palettes are read without loading their pictures (the palette editor and chooser).
    bool IndexOnly = false;
    // StandardBase of what is already loaded, or -1 to read the base palettes again.
    int PreviousBase = 0;
    MessageSink* messages = nullptr;
    // Loads the pictures of the palette whose tables were just read (base palettes, unless
    // IndexOnly), with the progress caption "Loading Basic Graphics..." and the like. The tables'
    // CurrentPalette names the palette being loaded during the call.
    std::function<void(const std::string& caption)> loadGraphics;
};

// Damaged: the index file ends before its last record; the tables are left as they were (unless
// its base palette changed while it was read).
enum class PaletteReadStatus { Ok, Missing, WrongType, Damaged };

// Reads palettesFolder/name/Palette.pal into the tables, reading its base palettes first, and
// re-creates the map's LevelValue and WaterDepth tables from it. The folder and the index file are
// found ignoring case; a name that is not a plain name counts as missing. On success CurrentPalette
// is the name; a missing file empties it.
PaletteReadStatus readPalette(const std::filesystem::path& palettesFolder, const std::string& name,
                              PaletteTables& tables, MapModel& map, const PaletteReadOptions& options);

// Writes the loaded tables as palettesFolder/name/Palette.pal (atomically), creating the palette
// folder when there is none. Returns an empty text on success, otherwise the reason.
std::string writePalette(const std::filesystem::path& palettesFolder, const std::string& name,
                         const PaletteTables& tables);

// The index file's bytes for the loaded tables, as writePalette writes them.
Bytes encodePaletteIndex(const PaletteTables& tables);

// Whether the palette `name` is installed: a palette name whose folder holds an index file.
bool isPaletteInstalled(const std::filesystem::path& palettesFolder, const std::string& name);

// What is said when a map names a palette that is not installed and is drawn with another:
// "palette NAME is not installed; drawn with OTHER".
std::string missingPaletteNotice(const std::string& name, const std::string& drawnWith);

// The message of a palette index file that ends early ("Damaged Palette File").
std::string damagedPaletteMessage(const std::string& pathText, std::size_t size);

// Why a palette name that would lead out of the palettes folder is not looked up ("Palette Name Refused").
std::string refusedPaletteNameMessage(std::string_view name);

// palettesFolder + name + "/Palette.pal" in the form messages show it (the Linux form of the
// program's backslash path).
std::string paletteIndexPathText(const std::filesystem::path& palettesFolder, std::string_view name);

// The palettes folder as messages show it, ending in "/".
std::string palettesFolderText(const std::filesystem::path& palettesFolder);

struct StandardCountsResult {
    bool BasicMissing = false;
    bool IntermediateMissing = false;
    bool ok() const { return !BasicMissing && !IntermediateMissing; }
};

// Start-up: reads the index files of "Basic" and then "Intermediate" without loading pictures, so
// that BasicCount and IntermediateCount are known. A missing index file shows "Palette ... not
// found" (titled "Missing Basic Palette" or "Missing Intermediate Palette"). Afterwards PaletteType
// and StandardBase are 0. The caller shows the "not installed properly" message when one is missing.
StandardCountsResult readStandardPaletteCounts(const std::filesystem::path& palettesFolder, PaletteTables& tables,
                                               MapModel& map, MessageSink& messages);

}  // namespace tavelin
