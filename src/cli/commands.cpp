#include "cli/commands.h"

#include "cli/clicontext.h"
#include "cli/editcommands.h"
#include "cli/mapcommands.h"
#include "cli/palettecommands.h"
#ifdef KORVANE_CLI_OUTPUT
#include "cli/datasheetcommand.h"
#include "cli/rendercommands.h"
#endif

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
  convert IN OUT           write IN again in the current map file layout, with a new thumbnail
  palette list             the palettes as the Choose Palette list shows them
  palette dump NAME        the palette tables (bases included) as JSON
  palette check NAME       load every picture of NAME; report missing, undecodable or wrongly
                           drawn pictures (exit 0 only when clean)
  palette sheet NAME -o OUT.png
                           a contact sheet of every graphic of NAME with its data
  palette copy NAME NEWNAME
                           copy the palette folder NAME (every file and sub-folder) to NEWNAME
  palette delete NAME      delete the palette folder NAME (never Basic, Intermediate, Advanced)
  palette prune NAME [--dry-run]
                           Remove Unused Graphics: delete the files of NAME's folders that none
                           of its own graphics names, listing each (--dry-run: only list)
  render MAP -o OUT [--size low|high|WxH] [--quality N] [--no-footer] [--no-title]
                           the map as an image: OUT's extension chooses BMP (low
                           resolution only), JPG or PNG; low 1537x1888 (default), high
                           3073x3775, or the largest size of the map's shape within WxH;
                           --quality is the JPG quality 1..100 (default: the settings')
  multi -o OUT.jpg [--hires] [--quality N] [--renumber original|continuous|all0101]
        [--titles] ul=MAP[:flip][:mirror] ur=... ll=... lr=...
                           up to four maps in a 2 x 2 matrix as one JPG; :flip and :mirror
                           turn a map first; hex numbers continuous by default
  datasheet MAP -o OUT.pdf [--paper letter|legal|tabloid|a4|a3]
                           the map data sheet (the Print dialog's Map Information Sheet)
                           as a PDF of portrait pages; default paper letter
  edit IN -o OUT --script FILE [--palette NAME]
                           run an edit script on IN (or `new`: a new map, with the start-up
                           palette or NAME) and write OUT
  random -o OUT.vrx [--values V0,...,V10 | --lucky] [--seed N]
                           a random map; the same seed gives the same map
  transform IN -o OUT --mirror|--flip|--rotate
                           the Edit menu's map transforms
  stats MAP [--json]       the Map Statistics list and total

Options:
  --home DIR               the program folder (settings, Palettes/, Backgrounds/, Add-Ons/);
                           default: $TAVELIN_HOME, else the folder of this program when it holds
                           Palettes/, else $XDG_DATA_HOME/korvane-map
  --help                   this text

Exit status: 0 success, 1 wrong usage (or a palette name refused), 2 a file could not be
read or written.
)";

} // namespace

const char* cliUsage()
{
    return Usage;
}

int usageError(const std::string& reason)
{
    std::cerr << "tavelin-cli: " << reason << "\n" << Usage;
    return ExitUsage;
}

int runCli(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string home;
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (args[0] == "--help") {
            std::fputs(Usage, stdout);
            return ExitOk;
        }
        if (args[0] == "--home") {
            if (args.size() < 2)
                return usageError("--home needs a folder");
            home = args[1];
            args.erase(args.begin(), args.begin() + 2);
            continue;
        }
        if (args[0].rfind("--home=", 0) == 0) {
            home = args[0].substr(7);
            args.erase(args.begin());
            continue;
        }
        return usageError("unknown option " + args[0]);
    }
    if (args.empty())
        return usageError("no command given");
    if (args[0] == "help" || args[0] == "-h") {
        std::fputs(Usage, stdout);
        return ExitOk;
    }

    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    using Runner = int (*)(CliContext&, const std::vector<std::string>&);
    Runner runner = nullptr;
    if (command == "dump")
        runner = runDump;
    else if (command == "info")
        runner = runInfo;
    else if (command == "convert")
        runner = runConvert;
    else if (command == "palette")
        runner = runPalette;
    else if (command == "edit")
        runner = runEdit;
    else if (command == "random")
        runner = runRandom;
    else if (command == "transform")
        runner = runTransform;
    else if (command == "stats")
        runner = runStats;
#ifdef KORVANE_CLI_OUTPUT
    else if (command == "render")
        runner = runRender;
    else if (command == "multi")
        runner = runMulti;
    else if (command == "datasheet")
        runner = runDatasheet;
#else
    else if (command == "render" || command == "multi" || command == "datasheet") {
        std::cerr << "tavelin-cli: this build has no picture support\n";
        return ExitFile;
    }
#endif
    else
        return usageError("unknown command " + command);

    CliContext context;
    if (!context.start(home))
        return ExitFile;
    return runner(context, rest);
}

} // namespace tavelin
