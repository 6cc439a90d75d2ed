#include "cli/commands.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace tavelin {

namespace {

constexpr const char* Usage = R"(Usage: tavelin-cli [--home DIR] COMMAND [ARGS]

Korvane Map without a window: reads, converts and inspects hex map sheets (*.vrx)
with the same code as the designer.

Commands:
  dump MAP                 print the map model as JSON
  info MAP                 a short summary of the map
  convert IN OUT           write IN again in the current map file layout
  palette list             the palettes as the Choose Palette list shows them
  palette dump NAME        the palette tables (bases included) as JSON

Options:
  --home DIR               the program folder (settings, Palettes/, Backgrounds/, Add-Ons/);
                           default: $TAVELIN_HOME, else the folder of this program when it holds
                           Palettes/, else $XDG_DATA_HOME/korvane-map
  --help                   this text

Exit status: 0 success, 1 wrong usage, 2 a file could not be read or written.
)";

} // namespace

int runCli(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    std::cerr << "unknown command: " << args[0] << "\n" << Usage;
    return 1;
}

} // namespace tavelin
