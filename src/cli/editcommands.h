#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// `edit IN -o OUT --script FILE`: runs an edit script through the edit session.
int runEdit(CliContext& context, const std::vector<std::string>& args);

// `random -o OUT.vrx [--values V0,...,V10 | --lucky] [--seed N]`.
int runRandom(CliContext& context, const std::vector<std::string>& args);
// `transform IN -o OUT --mirror|--flip|--rotate`.
int runTransform(CliContext& context, const std::vector<std::string>& args);
// `stats MAP [--json]`.
int runStats(CliContext& context, const std::vector<std::string>& args);
// `los MAP FROM TO [--json]`.
int runLineOfSight(CliContext& context, const std::vector<std::string>& args);

} // namespace tavelin
