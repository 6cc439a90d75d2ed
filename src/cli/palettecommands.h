#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// The palette tables as the documented JSON of `palette dump`.
std::string paletteToJson(const PaletteTables& palette);

// `palette list`, `palette dump NAME`, `palette check NAME`, `palette sheet NAME -o OUT.png`: the
// arguments after the two words.
int runPaletteList(CliContext& context, const std::vector<std::string>& args);
int runPaletteDump(CliContext& context, const std::vector<std::string>& args);
int runPaletteCheck(CliContext& context, const std::vector<std::string>& args);
int runPaletteSheet(CliContext& context, const std::vector<std::string>& args);

// The folder operations (palettefolderscommands.cpp): exit 0 on success, 1 for a refused name (with
// the reason on stderr), 2 when the palette is missing or a file operation failed.
// `palette copy NAME NEWNAME`, `palette delete NAME`, and `palette prune NAME [--dry-run]`, which
// lists each file removed ("removed Terrain/old.gif"), or to remove with --dry-run.
int runPaletteCopy(CliContext& context, const std::vector<std::string>& args);
int runPaletteDelete(CliContext& context, const std::vector<std::string>& args);
int runPalettePrune(CliContext& context, const std::vector<std::string>& args);

} // namespace tavelin
