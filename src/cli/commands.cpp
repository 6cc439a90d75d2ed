/*
 * Parses tavelin-cli's command line and runs one command from the Commands table, whose rows also
 * supply all help and usage text. runCli consumes the leading global options, handles --help and
 * --version, then finds the command by its first one or two words, resolving a bare group word
 * such as "palette" into a help list or a usage error. Only then is a CliContext built, and
 * started unless the command is marked as needing no program folder. A runner that returns
 * ExitWrongArguments (through usageError) gets the command's usage line printed and exit status
 * ExitUsage; other statuses pass through unchanged.
 */
#include "cli/commands.h"

#include "cli/clicontext.h"
#include "cli/editcommands.h"
#include "cli/mapcommands.h"
#include "cli/palettecommands.h"
#include "cli/recoverycommands.h"
#include "model/programinfo.h"
#ifdef KORVANE_CLI_OUTPUT
#include "cli/datasheetcommand.h"
#include "cli/printcommand.h"
#include "cli/rendercommands.h"
#endif

#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

namespace {

using CommandRunner = int (*)(CliContext&, const std::vector<std::string>&);

// One command of tavelin-cli. `name` is one word, or two for the commands of a group ("palette
// dump"); `arguments` is what follows the name on its usage line; `help` says what it does, in lines
// of at most 66 columns, and shows under the usage line in --help and in `COMMAND --help`.
struct CliCommand {
    // Matched whole against the command line's first word, or its first two joined by one space.
    std::string_view name;
    std::string_view arguments;
    std::string_view help;
    // Receives the context and the arguments after the name's words; its return value becomes the
    // exit status.
    CommandRunner run;
    // Only the recovery commands set this false, so they run even when no program folder can be
    // found.
    bool usesProgramFolder = true;  // false: runs without looking for the program folder
};

#ifndef KORVANE_CLI_OUTPUT
// Without KORVANE_CLI_OUTPUT the picture commands keep their table rows and help, but each prints
// this and exits with ExitFile.
int runWithoutPictures(CliContext&, const std::vector<std::string>&)
{
    std::cerr << "tavelin-cli: this build has no picture support\n";
    return ExitFile;
}
constexpr CommandRunner runRender = runWithoutPictures;
constexpr CommandRunner runMulti = runWithoutPictures;
constexpr CommandRunner runDatasheet = runWithoutPictures;
constexpr CommandRunner runPrint = runWithoutPictures;
#endif

// Every command, in the order --help lists them. A new command is one row here.
constexpr CliCommand Commands[] = {
    {"dump", "MAP", "print the map model as JSON", runDump},
    {"info", "MAP",
     "a short summary of the map: version, palette, title, credits, description,\n"
     "thumbnail, the distinct graphics used and their uses on the sheet, add-ons",
     runInfo},
    {"convert", "IN OUT", "write IN again in the current map file layout, with a new thumbnail", runConvert},
    {"palette list", "", "the palettes as the Choose Palette list shows them", runPaletteList},
    {"palette dump", "NAME", "the palette tables (bases included) as JSON", runPaletteDump},
    {"palette check", "NAME",
     "load every picture of NAME; report missing, undecodable or wrongly drawn\n"
     "pictures (exit 0 only when clean)",
     runPaletteCheck},
    {"palette sheet", "NAME -o OUT.png", "a contact sheet of every graphic of NAME with its data", runPaletteSheet},
    {"palette copy", "NAME NEWNAME", "copy the palette folder NAME (every file and sub-folder) to NEWNAME",
     runPaletteCopy},
    {"palette delete", "NAME", "delete the palette folder NAME (never Basic, Intermediate, Advanced)",
     runPaletteDelete},
    {"palette prune", "NAME [--dry-run]",
     "Remove Unused Graphics: delete the files of NAME's folders that none\n"
     "of its own graphics names, listing each (--dry-run: only list)",
     runPalettePrune},
    {"render", "MAP -o OUT [--size low|high|WxH] [--quality N] [--no-footer] [--no-title]",
     "the map as an image: OUT's extension chooses BMP (low resolution only),\n"
     "JPG or PNG; low 1537x1888 (default), high 3073x3775, or the largest size\n"
     "of the map's shape within WxH; --quality is the JPG quality 1..100\n"
     "(default: the settings')",
     runRender},
    {"multi",
     "-o OUT.jpg [--hires] [--quality N] [--renumber original|continuous|all0101] [--titles] "
     "ul=MAP[:flip][:mirror] ur=... ll=... lr=...",
     "up to four maps in a 2 x 2 matrix as one JPG; :flip and :mirror turn a\n"
     "map first; hex numbers continuous by default",
     runMulti},
    {"datasheet", "MAP -o OUT.pdf [--paper letter|legal|tabloid|a4|a3]",
     "the map data sheet (the Print dialog's Map Information Sheet) as a PDF\n"
     "of portrait pages; default paper letter",
     runDatasheet},
    {"print",
     "MAP -o OUT.pdf [--paper letter|legal|tabloid|a4|a3] [--landscape|--portrait] "
     "[--size standard|4in|fit|INCHES] [--rows N|--cols N] [--medium|--high] [--single-sheet] [--page K] "
     "[--map|--no-map] [--info|--no-info] [--overlap INCHES] [--marks|--no-marks] [--guide|--no-guide] "
     "[--poster|--no-poster]",
     "the map printed to scale across sheets of paper (File, Print) into\n"
     "a PDF whose printable area is the paper less 1/4 inch on every side;\n"
     "--size is the printed map's height (standard 22 inches, 4in hexes,\n"
     "fit to one sheet, or INCHES up to 1000); --rows/--cols as typed into\n"
     "the Print dialog; --single-sheet only the upper-left sheet; --page K\n"
     "only sheet K; --info adds the map information sheet (the data sheet)\n"
     "after the map sheets, --no-map prints it alone. Hex lines, hex\n"
     "numbers and texts are drawn at the printer's resolution, sharp at\n"
     "any size; --high prints the map's pictures from the full-resolution\n"
     "map, --medium from the half-resolution one.\n"
     "Sheets that tape together: --overlap INCHES (0 to 1) repeats that\n"
     "strip of map on neighbouring sheets; --marks adds corner marks,\n"
     "overlap ticks and a label (\"Row 2, Column 1\", \"Sheet 3 of 6\", the\n"
     "title) in each sheet's margin; --guide adds an assembly page before\n"
     "the sheets; --poster prints the whole map on one page of its own\n"
     "size (the map plus 0.5 inch on every side, crop marks) instead.\n"
     "A job of more than 2000 pages is refused. Choices left out come\n"
     "from the settings' Printing section (paper: letter; marks on)",
     runPrint},
    {"edit", "IN -o OUT --script FILE [--palette NAME]",
     "run an edit script on IN (or `new`: a new map, with the start-up palette\n"
     "or NAME) and write OUT",
     runEdit},
    {"random", "-o OUT.vrx [--values V0,...,V10 | --lucky] [--seed N]",
     "a random map; the same seed gives the same map", runRandom},
    {"transform", "IN -o OUT --mirror|--flip|--rotate", "the Edit menu's map transforms", runTransform},
    {"stats", "MAP [--json]",
     "the Map Statistics list: each graphic with the hexes of the sheet it\n"
     "is used in, and the total of those uses (not of distinct graphics)",
     runStats},
    {"los", "MAP FROM TO [--json]",
     "range and line of sight from hex FROM to hex TO, numbered as the\n"
     "map prints them (e.g. 0101): the hexes the line passes with their\n"
     "ground level and obstacle top, and whether it is clear or where it\n"
     "is blocked (exit 0 either way; 1 for a hex not on the map)",
     runLineOfSight},
    {"recovery list", "",
     "the designer's recovery copies of unsaved work, oldest first: the\n"
     "time, the map's own file (Untitled for none) and the copy, by tabs",
     runRecoveryList, false},
    {"recovery discard", "all|PATH",
     "delete every recovery copy left behind, or the one at PATH; copies\n"
     "of a designer still running are kept",
     runRecoveryDiscard, false},
};

constexpr std::string_view Program = "tavelin-cli";
constexpr std::string_view Synopsis = "tavelin-cli [--home DIR] [--force] COMMAND [ARGS]";
// Its length is the column where help texts begin, both in --help and in printEntry's padding.
constexpr std::string_view HelpColumn = "                           ";  // where the help texts start
// Usage words are wrapped so a usage line stays within this many columns, unless one word is
// longer.
constexpr std::size_t LineWidth = 94;

constexpr std::string_view Introduction =
    "Korvane Map without a window: reads, converts, renders and edits hex map sheets\n"
    "(*.vrx) with the same code as the designer.\n";

constexpr std::string_view Options =
    "Options:\n"
    "  --home DIR               the program folder (settings, Palettes/, Backgrounds/, Add-Ons/);\n"
    "                           default: $TAVELIN_HOME, else the folder of this program when it holds\n"
    "                           Palettes/, else $XDG_DATA_HOME/korvane-map\n"
    "  --force                  go on with what could be read from a damaged map file (without\n"
    "                           it a damaged map stops the command: exit 2)\n"
    "  --no-cache               decode every picture from its file, not from the decoded-picture\n"
    "                           cache ($XDG_CACHE_HOME/korvane-map)\n"
    "  --help                   this text; COMMAND --help shows that command's usage\n"
    "  --version                the program version\n"
    "\n"
    "Exit status: 0 success, 1 wrong usage (or a palette name refused), 2 a file could not be\n"
    "read or written.\n";

// For example "tavelin-cli [--home DIR] palette dump NAME"; a command without arguments, such as
// "palette list", gets no trailing space.
std::string usageLine(const CliCommand& command)
{
    std::string line = std::string(Program) + " [--home DIR] " + std::string(command.name);
    if (!command.arguments.empty())
        line += " " + std::string(command.arguments);
    return line;
}

// "  render MAP -o OUT [...]" broken between words at the line width, then the help text in its
// column: on the same line when the usage is short enough, else below it.
void printEntry(std::ostream& out, const CliCommand& command)
{
    // Arguments are added word by word, each split at single spaces.
    std::string line = "  " + std::string(command.name);
    std::string_view rest = command.arguments;
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        const std::string_view word = rest.substr(0, end);
        // A word that would pass LineWidth ends the line, and the rest continues on a new line
        // indented by eight spaces.
        if (line.size() + 1 + word.size() > LineWidth) {
            out << line << "\n";
            line = "        ";
        } else if (line.find_first_not_of(' ') != std::string::npos) {
            line += ' ';
        }
        line += word;
        // npos marks the last word; substr past it would be wrong, so the rest is emptied.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::string_view help = command.help;
    // A usage that ends at least two columns before the help column is padded so the help starts
    // on the same line, e.g. "  dump MAP"; a longer usage is printed alone and the help starts on
    // the next line.
    if (line.size() < HelpColumn.size() - 1) {
        line.resize(HelpColumn.size(), ' ');
    } else {
        out << line << "\n";
        line = HelpColumn;
    }
    // Each "\n" in the help text starts a new line at the help column.
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        out << line << help.substr(0, end) << "\n";
        line = HelpColumn;
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
}

void printHelp(std::ostream& out)
{
    out << "Usage: " << Synopsis << "\n"
        << "       " << Program << " COMMAND --help\n\n"
        << Introduction << "\nCommands:\n";
    for (const CliCommand& command : Commands)
        printEntry(out, command);
    out << "\n" << Options;
}

std::string_view groupOf(const CliCommand& command)
{
    // A one-word name has no space, so find gives npos and the whole name is its own group.
    return command.name.substr(0, command.name.find(' '));
}

// The command the first one or two words name ("dump", "palette dump"), or null.
const CliCommand* findCommand(const std::vector<std::string>& args)
{
    // args must not be empty; runCli checks this. With one argument twoWords stays empty, and
    // since no name is empty it matches nothing.
    const std::string twoWords = args.size() > 1 ? args[0] + " " + args[1] : "";
    // The first row that matches wins, so "palette dump" is found through twoWords because no
    // one-word command is named "palette".
    for (const CliCommand& command : Commands)
        if (command.name == args[0] || command.name == twoWords)
            return &command;
    return nullptr;
}

// The commands of a group ("palette"); empty when `group` is none.
std::vector<const CliCommand*> groupCommands(std::string_view group)
{
    std::vector<const CliCommand*> found;
    for (const CliCommand& command : Commands)
        if (command.name.size() > group.size() && groupOf(command) == group)
            found.push_back(&command);
    return found;
}

// One command: its usage line and what it does; a group: each command's usage line, then the list.
void printCommandHelp(std::span<const CliCommand* const> commands)
{
    // The first usage line gets "Usage: ", the others seven spaces so they line up under it.
    const char* lead = "Usage: ";
    for (const CliCommand* command : commands) {
        std::cout << lead << usageLine(*command) << "\n";
        lead = "       ";
    }
    std::cout << "\n";
    // A single command shows its raw help text; a group shows each member as --help lists it.
    if (commands.size() == 1) {
        std::cout << commands.front()->help << "\n";
        return;
    }
    for (const CliCommand* command : commands)
        printEntry(std::cout, *command);
}

// A wrong command line: the reason, one usage line and where to read more.
int wrongUsage(const std::string& reason, const std::string& usage, const std::string& helpCommand)
{
    // runCli passes an empty reason after usageError, which has already printed the reason.
    if (!reason.empty())
        std::cerr << Program << ": " << reason << "\n";
    std::cerr << "Usage: " << usage << "\n"
              << "Try '" << Program << " " << helpCommand << "' for more information.\n";
    return ExitUsage;
}

bool asksForHelp(const std::vector<std::string>& args)
{
    // The flag counts wherever it stands among the arguments.
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace

// Prints the reason at once; runCli then adds the command's usage line because of the return
// value.
int usageError(const std::string& reason)
{
    std::cerr << Program << ": " << reason << "\n";
    return ExitWrongArguments;
}

int runCli(int argc, char** argv)
{
    // The program's own name is left out.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string home;
    bool force = false;
    bool pictureCache = true;
    // Global options are taken only before the command; the first word not starting with "-" ends
    // the loop.
    while (!args.empty() && args[0].rfind("-", 0) == 0) {
        if (args[0] == "--help" || args[0] == "-h") {
            printHelp(std::cout);
            return ExitOk;
        }
        if (args[0] == "--version") {
            std::cout << Program << " (" << ProgramTitle << ") " << VersionText() << "\n";
            return ExitOk;
        }
        if (args[0] == "--home") {
            // "--home" as the last word has no folder after it.
            if (args.size() < 2)
                return wrongUsage("--home needs a folder", std::string(Synopsis), "--help");
            home = args[1];
            args.erase(args.begin(), args.begin() + 2);
            continue;
        }
        if (args[0] == "--force") {
            force = true;
            args.erase(args.begin());
            continue;
        }
        if (args[0] == "--no-cache") {
            pictureCache = false;
            args.erase(args.begin());
            continue;
        }
        if (args[0].rfind("--home=", 0) == 0) {
            // Seven characters is the length of "--home=", so the rest is the folder.
            home = args[0].substr(7);
            args.erase(args.begin());
            continue;
        }
        return wrongUsage("unknown option " + args[0], std::string(Synopsis), "--help");
    }
    if (args.empty())
        return wrongUsage("no command given", std::string(Synopsis), "--help");
    // "help palette dump" is rewritten as "palette dump --help", so it goes through the same path
    // as the command's own help.
    if (args[0] == "help") {
        if (args.size() == 1) {
            printHelp(std::cout);
            return ExitOk;
        }
        // Removes "help"; a lone "help" has already printed the full help.
        args = {args.begin() + 1, args.end()};
        args.push_back("--help");
    }

    const CliCommand* command = findCommand(args);
    if (!command) {
        // No command matched, but args[0] may still be a group word such as "palette" typed
        // without a valid second word.
        const std::vector<const CliCommand*> group = groupCommands(args[0]);
        if (group.empty())
            return wrongUsage("unknown command " + args[0], std::string(Synopsis), "--help");
        // A group without one of its commands: `palette`, `palette --help`, `palette frob`.
        if (asksForHelp(args)) {
            printCommandHelp(group);
            return ExitOk;
        }
        std::string choices;
        // For "palette" this gives "list|dump|check|sheet|copy|delete|prune": each member's name
        // without the group word and its space.
        for (const CliCommand* member : group)
            choices += (choices.empty() ? "" : "|") + std::string(member->name.substr(args[0].size() + 1));
        // "palette frob" gives "palette has no command frob"; a bare "palette" gives "palette
        // needs a command".
        const std::string reason =
            args.size() > 1 ? args[0] + " has no command " + args[1] : args[0] + " needs a command";
        return wrongUsage(reason, std::string(Program) + " [--home DIR] " + args[0] + " " + choices + " ...",
                          args[0] + " --help");
    }

    // A one-word command matched args[0] itself; otherwise both words named it and both are
    // dropped before the arguments.
    const std::size_t words = command->name == args[0] ? 1 : 2;
    const std::vector<std::string> rest(args.begin() + std::ptrdiff_t(words), args.end());
    // --help anywhere after the command name shows that command's help instead of running it.
    if (asksForHelp(rest)) {
        printCommandHelp(std::span(&command, 1));
        return ExitOk;
    }

    CliContext context;
    context.force = force;
    context.pictureCache = pictureCache;
    // A failed start has already printed why; the command does not run and the exit status is
    // ExitFile.
    if (command->usesProgramFolder && !context.start(home))
        return ExitFile;
    const int status = command->run(context, rest);
    // The runner has printed the reason with usageError; here only the usage line and the help
    // hint follow.
    if (status == ExitWrongArguments)
        return wrongUsage("", usageLine(*command), std::string(command->name) + " --help");
    return status;
}

}  // namespace tavelin
