#pragma once

#include "cli/clicontext.h"
#include "model/mapfile.h"

#include <string>
#include <vector>

namespace tavelin {

// Reads a map as the designer opens one: the palette its header names (when installed) is read
// first, and the reader may still switch palettes. Returns ExitOk or ExitFile.
int openMapForCli(CliContext& context, const std::filesystem::path& file, MapReadResult& result);

// The map model as the documented JSON of `dump`.
std::string mapToJson(const MapModel& map, const PaletteTables& palette, const MapReadResult& read);

int runDump(CliContext& context, const std::vector<std::string>& args);
int runInfo(CliContext& context, const std::vector<std::string>& args);
int runConvert(CliContext& context, const std::vector<std::string>& args);

} // namespace tavelin
