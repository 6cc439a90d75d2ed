#pragma once

#include <string>

namespace tavelin {

// Runs tavelin-cli with its command line; returns the exit status (0 success, 1 wrong usage,
// 2 a file could not be read or written).
int runCli(int argc, char** argv);

// For a command that finds its arguments wrong: prints the reason on stderr and returns
// ExitWrongArguments, on which runCli adds the command's usage line and exits with ExitUsage.
// `return usageError("--seed needs a whole number");`
int usageError(const std::string& reason);

} // namespace tavelin
