#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// `print MAP -o OUT.pdf [layout options]`: the designer's Print command into a PDF file, with the
// Print dialog's choices as options that default to the settings file's Printing section.
int runPrint(CliContext& context, const std::vector<std::string>& args);

}  // namespace tavelin
