#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// `datasheet MAP -o OUT.pdf [--paper letter|legal|tabloid|a4|a3]`: the map data sheet of the Print
// dialog as a PDF of portrait pages, the printable area 0.25 inch inside every edge.
int runDatasheet(CliContext& context, const std::vector<std::string>& args);

}  // namespace tavelin
