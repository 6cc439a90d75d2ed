#pragma once

namespace tavelin {

// Runs tavelin-cli with its command line; returns the exit status (0 success, 1 wrong usage,
// 2 a file could not be read or written).
int runCli(int argc, char** argv);

} // namespace tavelin
