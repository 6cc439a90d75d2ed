// `print`: the map printed to scale across printer sheets, into a PDF file.

#include "cli/printcommand.h"

#include "cli/commands.h"
#include "cli/mapcommands.h"
#include "cli/mappictures.h"
#include "model/mapfile.h"
#include "model/numbers.h"
#include "model/settings.h"
#include "output/printing.h"
#include "palette/graphicsstore.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>

namespace tavelin {

namespace {

int usage(const std::string& reason)
{
    return usageError(reason);
}

// The whole text must be one number: "12abc" stops early and fails on ptr != end, and an empty
// text fails as well.
template <typename T> bool parseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// What the command line chose; everything left unset comes from the Printing settings.
struct PrintChoices {
    std::string map, out;
    std::string paper = "letter";
    // Each optional left empty keeps the settings file's value in layoutOf; singleSheet and page
    // are always taken from here.
    std::optional<PrintOrientation> orientation;
    std::optional<MapSizeType> type;
    // Read only when type is Custom.
    double customHeight = 0.0;
    // Which of --rows or --cols was typed; its count is in typedCount.
    std::optional<SheetCount> typedBox;
    int typedCount = 0;
    std::optional<bool> high;
    bool singleSheet = false;
    int page = 0;
    std::optional<bool> printMap;
    std::optional<bool> printInfo;
    std::optional<double> overlap;
    std::optional<bool> marks;
    std::optional<bool> guide;
    std::optional<bool> poster;
    std::string sheetOption;  // the first sheet option given (--rows, --single-sheet, ...), which a poster refuses
};

// "standard", "4in", "fit" or a map height in inches.
bool parseSize(const std::string& text, PrintChoices& choices)
{
    // The keywords are tried first. Any other text must be a number above 0 and at most
    // MaxPrintedMapHeight, so "0", "-3" and "nan" are refused.
    if (text == "standard")
        choices.type = MapSizeType::Standard;
    else if (text == "4in")
        choices.type = MapSizeType::FourInchHexes;
    else if (text == "fit")
        choices.type = MapSizeType::FitToOneSheet;
    else if (double inches = 0; parseNumber(text, inches) && inches > 0 && inches <= MaxPrintedMapHeight) {
        choices.type = MapSizeType::Custom;
        choices.customHeight = inches;
    } else
        return false;
    return true;
}

// Parses the arguments; an empty text on success, otherwise the reason.
std::string parseChoices(const std::vector<std::string>& args, PrintChoices& c)
{
    // Later flags override earlier ones: --landscape then --portrait gives portrait. An option
    // missing its value, such as a trailing -o, matches no value branch and is reported as
    // unexpected.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        if (a == "-o" && hasNext) {
            c.out = args[++i];
        } else if (a == "--paper" && hasNext) {
            c.paper = args[++i];
            if (!paperNamed(c.paper).isValid())
                return std::string("--paper is ") + PaperNames + ", not " + c.paper;
        } else if (a == "--landscape" || a == "--portrait") {
            c.orientation = a == "--landscape" ? PrintOrientation::Landscape : PrintOrientation::Portrait;
        } else if (a == "--size" && hasNext) {
            const std::string& size = args[++i];
            if (!parseSize(size, c))
                return "--size is standard, 4in, fit or the map height in inches (at most 1000), not " + size;
        } else if ((a == "--rows" || a == "--cols") && hasNext) {
            // Any second count is refused, even --rows given twice.
            if (c.typedBox)
                return "--rows and --cols cannot be given together: the one given drives the other";
            c.typedBox = a == "--rows" ? SheetCount::Rows : SheetCount::Columns;
            // Only the first sheet option is kept, for the poster's refusal message below.
            c.sheetOption = c.sheetOption.empty() ? a : c.sheetOption;
            if (!parseNumber(args[++i], c.typedCount) || c.typedCount < 1 || c.typedCount > 1000)
                return a + " needs a whole number from 1 to 1000, not " + args[i];
        } else if (a == "--medium" || a == "--high") {
            c.high = a == "--high";
        } else if (a == "--single-sheet") {
            c.singleSheet = true;
            c.sheetOption = c.sheetOption.empty() ? a : c.sheetOption;
        } else if (a == "--page" && hasNext) {
            if (!parseNumber(args[++i], c.page) || c.page < 1)
                return "--page needs a sheet number from 1, not " + args[i];
            c.sheetOption = c.sheetOption.empty() ? a : c.sheetOption;
        } else if (a == "--overlap" && hasNext) {
            double inches = 0;
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (!parseNumber(args[++i], inches) || !(inches >= 0 && inches <= MaxOverlap))
                return "--overlap needs inches from 0 to 1, not " + args[i];
            c.overlap = inches;
        } else if (a == "--marks" || a == "--no-marks") {
            c.marks = a == "--marks";
        } else if (a == "--guide" || a == "--no-guide") {
            c.guide = a == "--guide";
        } else if (a == "--poster" || a == "--no-poster") {
            c.poster = a == "--poster";
        } else if (a == "--map" || a == "--no-map") {
            c.printMap = a == "--map";
        } else if (a == "--info" || a == "--no-info") {
            c.printInfo = a == "--info";
        } else if (a.rfind("-", 0) != 0 && c.map.empty()) {
            c.map = a;
        } else {
            return "unexpected " + a;
        }
    }
    if (c.map.empty() || c.out.empty())
        return "print needs MAP and -o OUT.pdf";
    // Only an explicit --poster is checked here.
    if (c.poster.value_or(false)) {
        if (c.type == MapSizeType::FitToOneSheet)
            return "--poster prints the map at its true size: --size fit does not apply";
        if (!c.sheetOption.empty())
            return "--poster prints the whole map on one page: " + c.sheetOption + " does not apply";
    }
    // The extension is lowered first, so OUT.PDF passes.
    const std::string extension = lowerAscii(std::filesystem::path(c.out).extension().string());
    if (extension != ".pdf")
        return "OUT must end in .pdf: " + c.out;
    return {};
}

// The map's full path, as the data sheet's "Filename:" shows it.
std::string absoluteMapPath(const std::string& mapFile)
{
    // With an error code the call does not throw, and on failure the path is shown as typed.
    // Otherwise "maps/../a.map" run from /work becomes "/work/a.map".
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(mapFile, ec);
    return ec ? mapFile : path.lexically_normal().string();
}

// The layout the Print dialog would show with these choices, on the PDF's printable area.
PrintLayout layoutOf(const PrintChoices& c, const PrintingSettings& settings)
{
    // Settings come first, then each choice given on the command line overrides its field.
    PrintLayout layout = printLayoutFromSettings(settings);
    if (c.orientation)
        layout.orientation = *c.orientation;
    if (c.type) {
        layout.mapType = *c.type;
        if (*c.type == MapSizeType::Custom)
            layout.customHeight = c.customHeight;
    }
    if (c.high)
        layout.highResolution = *c.high;
    // This runs before the --map and --info choices, so with both off in the settings, --no-map
    // still leaves the information sheet on.
    if (!layout.printMapSheets && !layout.printInfoSheet)
        layout.printMapSheets = layout.printInfoSheet = true;  // both off reads as both on, as the dialog shows them
    if (c.printMap)
        layout.printMapSheets = *c.printMap;
    if (c.printInfo)
        layout.printInfoSheet = *c.printInfo;
    if (c.overlap)
        layout.overlap = *c.overlap;
    if (c.marks)
        layout.alignmentMarks = *c.marks;
    if (c.guide)
        layout.assemblyGuide = *c.guide;
    if (c.poster)
        layout.poster = *c.poster;
    layout.singleSheet = c.singleSheet;
    layout.pageChoice = c.page;
    // The printable area comes from the chosen paper and orientation and is set before the map
    // size and sheet layout are worked out. A typed row or column count is applied last, and never
    // to a poster.
    setPrintableArea(layout, pdfPageLayout(paperNamed(c.paper), layout.orientation));
    applyMapSize(layout);
    layoutFromMapSize(layout);
    if (c.typedBox && !layout.poster)
        layoutFromTypedCount(layout, *c.typedBox, c.typedCount);
    return layout;
}

}  // namespace

int runPrint(CliContext& context, const std::vector<std::string>& args)
{
    PrintChoices choices;
    if (const std::string reason = parseChoices(args, choices); !reason.empty())
        return usage(reason);
    const IniFile ini = settingsFile(context.appFolder);
    const AppSettings settings = readAppSettings(ini, ScreenInfo{}, context.appFolder, "");
    PrintJob job;
    job.layout = layoutOf(choices, settings.Printing);
    // Checked on the merged layout, since the settings and flags together decide both sheets.
    if (!job.layout.printMapSheets && !job.layout.printInfoSheet)
        return usage("nothing to print: --no-map and --no-info");
    // A layout refusal matters only for map sheets, so a print of the information sheet alone goes
    // ahead.
    if (const std::string refusal = layoutRefusal(job.layout); job.layout.printMapSheets && !refusal.empty())
        return usage("the layout cannot be printed: " + refusal);

    MapReadResult read;
    // The map is opened only after every choice passes, so a usage error never reads it.
    if (const int status = openMapForCli(context, choices.map, read); status != ExitOk)
        return status;
    // The drawing application is created before the store and pictures are loaded, and lives until
    // the PDF is written.
    DrawingApplication application;
    GraphicsStore store(context.appFolder);
    loadMapPictures(context, store);
    applyRenderSettings(context, job.render);
    // The credit line takes the Help section's WebSite entry, with an empty default.
    job.render.creditLine = printedCreditLine(ini.readText("Help", "WebSite", ""));
    job.infoSheet = mapInformationSheet(context.map, context.palette, store, absoluteMapPath(choices.map));
    job.mapTitle = trimmed(context.map.Properties.MapTitle);

    LargeRenderer renderer(context.map, context.palette, store);
    // An empty or blank map title falls back to the map's file name.
    const std::string title = trimmed(context.map.Properties.MapTitle).empty()
                                  ? std::filesystem::path(choices.map).filename().string()
                                  : trimmed(context.map.Properties.MapTitle);
    // This is rebuilt from the same paper and orientation that layoutOf used for the printable
    // area.
    const QPageLayout page = pdfPageLayout(paperNamed(choices.paper), job.layout.orientation);
    if (const std::string error = printMapToPdf(choices.out, page, renderer, job, title); !error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

}  // namespace tavelin
