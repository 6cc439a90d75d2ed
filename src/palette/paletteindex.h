#pragma once

#include "model/messages.h"
#include "model/palettetables.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tavelin {

struct MapModel;

inline constexpr const char* PaletteIndexFileName = "Palette.pal";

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

enum class PaletteReadStatus { Ok, Missing, WrongType };

// Reads palettesFolder/name/Palette.pal into the tables, reading its base palettes first, and
// re-creates the map's LevelValue and WaterDepth tables from it.
PaletteReadStatus readPalette(const std::filesystem::path& palettesFolder, const std::string& name,
                              PaletteTables& tables, MapModel& map, const PaletteReadOptions& options);

// Writes the loaded tables as palettesFolder/name/Palette.pal (atomically). Returns an empty text on
// success, otherwise the reason.
std::string writePalette(const std::filesystem::path& palettesFolder, const std::string& name,
                         const PaletteTables& tables);

} // namespace tavelin
