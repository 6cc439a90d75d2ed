#pragma once

#include "catalogue.h"

#include <filesystem>
#include <string>

namespace tavelin::palettegen {

// Lays out the program folder: Palettes/Basic, Intermediate and Advanced (index files written with
// the palette writer, group folders, side folders), "na.gif", the logos, the wall button picture,
// the map pointers, Backgrounds/, Add-Ons/ and "TIPOFDAY.TXT", all drawn from the catalogue in
// dataFolder. The three standard palette folders are replaced; nothing else in the program folder
// is touched. Returns an empty text on success, otherwise the first problem.
std::string generateProgramFolder(const std::filesystem::path& dataFolder, const std::filesystem::path& programFolder);

} // namespace tavelin::palettegen
