#include "cli/commands.h"
#include "cli/editcommands.h"

namespace tavelin {

int runRandom(CliContext&, const std::vector<std::string>&)
{
    return usageError("random is not available yet");
}

int runTransform(CliContext&, const std::vector<std::string>&)
{
    return usageError("transform is not available yet");
}

int runStats(CliContext&, const std::vector<std::string>&)
{
    return usageError("stats is not available yet");
}

} // namespace tavelin
