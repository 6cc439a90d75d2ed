#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// `recovery list`: one line a copy, oldest first: the time it was written, the map's own file
// ("Untitled" for none) and the copy's path, separated by tabs.
int runRecoveryList(CliContext& context, const std::vector<std::string>& args);
// `recovery discard all|PATH`: deletes every copy left behind, or the one at PATH (as listed);
// copies of a designer still running are kept.
int runRecoveryDiscard(CliContext& context, const std::vector<std::string>& args);

}  // namespace tavelin
