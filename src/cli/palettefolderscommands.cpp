// `palette copy`, `palette delete` and `palette prune`: the palette editor's folder operations for
// batch use. Nothing outside the palettes folder is ever touched: the names are checked by the
// same safe folder functions the editor uses.

#include "cli/palettecommands.h"

#include "cli/commands.h"
#include "palette/palettefolders.h"
#include "palette/paletteindex.h"
#include "palette/paletteprune.h"

#include <iostream>

namespace tavelin {

namespace {

// A refused name is the user's mistake (exit 1); a palette that is not there or a file operation
// that failed is a file error (exit 2).
int exitStatusOf(int error)
{
    switch (error) {
    case PaletteFolderError::None:
        return ExitOk;
    case PaletteFolderError::BadName:
    case PaletteFolderError::AlreadyExists:
    case PaletteFolderError::OutsideLink:
    case PaletteFolderError::StandardLink:
        return ExitUsage;
    default:
        return ExitFile;
    }
}

int report(const PaletteFolderResult& result)
{
    if (!result.ok())
        std::cerr << "tavelin-cli: " << result.message << "\n";
    else if (!result.notice.empty())
        std::cerr << "tavelin-cli: " << result.notice << "\n";
    return exitStatusOf(result.error);
}

// A name no palette can have (a path, control characters, not UTF-8) is refused before anything is
// looked up, with the message the palette reader gives.
bool refusedName(const std::string& name)
{
    if (isPaletteFolderName(name))
        return false;
    std::cerr << "Palette Name Refused: " << refusedPaletteNameMessage(name) << "\n";
    return true;
}

int refuseStandard(const std::string& name, const char* what)
{
    std::cerr << "tavelin-cli: " << name << " is a standard palette (Basic, Intermediate and Advanced " << what
              << ").\n";
    return ExitUsage;
}

}  // namespace

int runPaletteCopy(CliContext& context, const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return usageError("palette copy needs NAME and NEWNAME");
    const std::string& from = args[0];
    const std::string& to = args[1];
    if (refusedName(from) || refusedName(to))
        return ExitUsage;
    // A copy named like a standard palette would stand in for it.
    if (isStandardPaletteName(to))
        return refuseStandard(to, "cannot be replaced");
    return report(copyPalette(context.palettesFolder, from, to));
}

int runPaletteDelete(CliContext& context, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("palette delete needs one palette NAME");
    const std::string& name = args[0];
    if (refusedName(name))
        return ExitUsage;
    if (isStandardPaletteName(name))
        return refuseStandard(name, "cannot be deleted");
    return report(deletePalette(context.palettesFolder, name));
}

int runPalettePrune(CliContext& context, const std::vector<std::string>& args)
{
    const bool dryRun = args.size() == 2 && args[1] == "--dry-run";
    if (args.size() != 1 && !dryRun)
        return usageError("palette prune needs one palette NAME, and --dry-run or nothing after it");
    const std::string& name = args[0];
    if (refusedName(name))
        return ExitUsage;
    const UnusedGraphicsReport result = removeUnusedGraphics(context.palettesFolder, name, nullptr, dryRun);
    for (const std::string& file : result.removed)
        std::cout << (dryRun ? "would remove " : "removed ") << file << "\n";
    return report({result.error, result.message, {}});
}

}  // namespace tavelin
