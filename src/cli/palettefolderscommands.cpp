// `palette copy`, `palette delete` and `palette prune`: the palette editor's folder operations for
// batch use. Nothing outside the palettes folder is ever touched: the names are checked by the
// same safe folder functions the editor uses.

#include "cli/palettecommands.h"

#include "cli/commands.h"
#include "palette/palettefolders.h"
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
        return ExitUsage;
    default:
        return ExitFile;
    }
}

int report(int error, const std::string& message)
{
    if (error != PaletteFolderError::None)
        std::cerr << "tavelin-cli: " << message << "\n";
    return exitStatusOf(error);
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
    // A copy named like a standard palette would stand in for it.
    if (isStandardPaletteName(to))
        return refuseStandard(to, "cannot be replaced");
    const PaletteFolderResult result = copyPalette(context.palettesFolder, from, to);
    return report(result.error, result.message);
}

int runPaletteDelete(CliContext& context, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("palette delete needs one palette NAME");
    const std::string& name = args[0];
    if (isStandardPaletteName(name))
        return refuseStandard(name, "cannot be deleted");
    const PaletteFolderResult result = deletePalette(context.palettesFolder, name);
    return report(result.error, result.message);
}

int runPalettePrune(CliContext& context, const std::vector<std::string>& args)
{
    const bool dryRun = args.size() == 2 && args[1] == "--dry-run";
    if (args.size() != 1 && !dryRun)
        return usageError("palette prune needs one palette NAME, and --dry-run or nothing after it");
    const std::string& name = args[0];
    const UnusedGraphicsReport result = removeUnusedGraphics(context.palettesFolder, name, nullptr, dryRun);
    for (const std::string& file : result.removed)
        std::cout << (dryRun ? "would remove " : "removed ") << file << "\n";
    return report(result.error, result.message);
}

}  // namespace tavelin
