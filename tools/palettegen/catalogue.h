#pragma once

#include "canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin::palettegen {

// One graphic (or, in the path groups, one path type) of a standard palette as the catalogue in
// data/palettes lists it: its game data and the recipe that draws it.
struct CatalogueEntry {
    int group = 0;
    int number = 0;
    std::string description;
    std::string file;     // graphic groups: the picture's file name; path groups: the segment files' stem
    int height = 0;
    int moveMod = 0;
    int toHitMod = 0;
    int allowedFlips = 0;
    std::string hexText;
    int cf = 0;
    std::string rules;
    std::string recipe;
    Params params;
};

// The standard palettes, each building on the one before.
struct CataloguePalette {
    std::string name;
    int kind = 0; // PaletteKind
    std::vector<CatalogueEntry> entries;
};

// A support picture of the program folder drawn from data/pictures.tsv (backgrounds, add-ons).
struct SupportPicture {
    std::string folder;
    std::string file;
    std::string recipe;
    int width = 0;
    int height = 0;
    Params params;
};

struct Catalogue {
    std::vector<CataloguePalette> palettes; // Basic, Intermediate, Advanced
    std::vector<SupportPicture> pictures;
};

// The file name of configuration k (0..23) of a path type whose stem is `stem`: "PavedRoad07.gif".
std::string segmentFileName(const std::string& stem, int configuration);

// Reads data/palettes/{Basic,Intermediate,Advanced}.tsv and data/pictures.tsv. Checks the numbering
// (each group numbered 1, 2, ... after the base palette's graphics), the field widths of the index
// file, unique file names and known group names. Returns an empty text on success, otherwise the
// first problem with its file and line.
std::string readCatalogue(const std::filesystem::path& dataFolder, Catalogue& catalogue);

} // namespace tavelin::palettegen
