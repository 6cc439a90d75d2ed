#include "cli/commands.h"
#include "cli/editcommands.h"

namespace tavelin {

int runEdit(CliContext&, const std::vector<std::string>&)
{
    return usageError("edit is not available yet");
}

} // namespace tavelin
