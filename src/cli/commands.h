#pragma once

#include <string>

namespace tavelin {

// Runs tavelin-cli with its command line; returns the exit status (0 success, 1 wrong usage,
// 2 a file could not be read or written).
int runCli(int argc, char** argv);

// The usage text of --help; wrong usage prints a one-line reason and then this.
const char* cliUsage();

// Prints the reason and the usage on stderr and returns the wrong-usage status.
int usageError(const std::string& reason);

} // namespace tavelin
