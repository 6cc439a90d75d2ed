// `datasheet`: the printed map data sheet, without a printer.

#include "cli/datasheetcommand.h"

#include "cli/commands.h"
#include "cli/mapcommands.h"
#include "cli/mappictures.h"
#include "model/mapfile.h"
#include "output/datasheetprinter.h"
#include "output/printing.h"
#include "palette/graphicsstore.h"

#include <QPageSize>

#include <filesystem>
#include <iostream>

namespace tavelin {

namespace {

// Compares the last four characters without regard to case, so "Sheet.PDF" passes. A path shorter
// than four characters never passes.
bool endsWithPdf(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".pdf";
}

}  // namespace

int runDatasheet(CliContext& context, const std::vector<std::string>& args)
{
    std::string mapFile, out;
    // Letter is used unless --paper names another size. A name that paperNamed does not know gives
    // an invalid size and a usage error.
    QPageSize paper(QPageSize::Letter);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        if (a == "-o" && hasNext) {
            out = args[++i];
        } else if (a == "--paper" && hasNext) {
            const QPageSize named = paperNamed(args[++i]);
            if (!named.isValid())
                return usageError(std::string("--paper is ") + PaperNames + ", not " + args[i]);
            paper = named;
        } else if (a.rfind("-", 0) != 0 && mapFile.empty()) {
            mapFile = a;
        } else {
            return usageError("unexpected " + a);
        }
    }
    if (mapFile.empty() || out.empty())
        return usageError("datasheet needs MAP and -o OUT.pdf");
    if (!endsWithPdf(out))
        return usageError("OUT must end in .pdf: " + out);

    MapReadResult read;
    if (const int status = openMapForCli(context, mapFile, read); status != ExitOk)
        return status;
    // The application object must stay alive until the sheet is saved, because it gives the
    // drawing its fonts and pictures.
    DrawingApplication application;
    GraphicsStore store(context.appFolder);
    loadMapPictures(context, store);
    std::error_code ec;
    // The map's path is made absolute and normalised. If absolute() fails, the name as given on
    // the command line is passed instead.
    const std::filesystem::path mapPath = std::filesystem::absolute(mapFile, ec);
    const std::string error = saveMapDataSheetPdf(context.map, context.palette, store,
                                                  ec ? mapFile : mapPath.lexically_normal().string(), paper, out);
    // saveMapDataSheetPdf reports failure as a non-empty text, which becomes ExitFile (2).
    if (!error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

}  // namespace tavelin
