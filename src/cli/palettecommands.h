#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// The palette tables as the documented JSON of `palette dump`.
std::string paletteToJson(const PaletteTables& palette);

// `palette list` and `palette dump NAME`.
int runPalette(CliContext& context, const std::vector<std::string>& args);

} // namespace tavelin
