// `render` and `multi`: the designer's image export and multi-map image, without a window.

#include "cli/rendercommands.h"

#include "cli/commands.h"
#include "cli/mapcommands.h"
#include "cli/mappictures.h"
#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/scratchfolder.h"
#include "model/settings.h"
#include "output/imageexport.h"
#include "output/multimap.h"
#include "palette/graphicsstore.h"
#include "palette/paletteindex.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The same whole-text rule: "7x" or "" fail.
bool parseWhole(std::string_view text, int& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "--quality N": 1..100.
bool parseQuality(const std::string& text, int& quality, std::string& reason)
{
    // Texts that are not one whole number and values outside 1..100 both get the same message.
    if (parseWhole(text, quality) && quality >= 1 && quality <= 100)
        return true;
    reason = "--quality needs a whole number from 1 to 100, not " + text;
    return false;
}

// The JPG quality the dialogs start with: the last one saved, as the dialogs bound it.
int settingsQuality(const CliContext& context)
{
    const AppSettings settings = readAppSettings(settingsFile(context.appFolder), ScreenInfo{}, context.appFolder, "");
    // The saved value is clamped into 1..100: a saved 0 gives 1, and 250 gives 100.
    return std::clamp(int(settings.ImageSave.JPGQuality), 1, 100);
}

// "low", "high" or "WxH": a smaller size in the map's shape, fitted into W x H.
bool parseSize(const std::string& text, ImageExportOptions& options, std::string& reason)
{
    if (text == "low") {
        options.size = ImageSizeChoice::Low;
        return true;
    }
    if (text == "high") {
        options.size = ImageSizeChoice::High;
        return true;
    }
    // The text is split at the first 'x': "800x600" gives 800 and 600, while "x600", "800X600" and
    // "800x600x2" fail to parse.
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseWhole(std::string_view(text).substr(0, x), w) ||
        !parseWhole(std::string_view(text).substr(x + 1), h)) {
        reason = "--size is low, high or WIDTHxHEIGHT, not " + text;
        return false;
    }
    // Each side is bounded on its own: 2000x100 fails on the width alone.
    if (w < 10 || h < 10 || w > HalfMapWidth || h > HalfMapHeight) {
        reason = "--size WIDTHxHEIGHT must lie within 10x10 and 1537x1888 (--size high gives 3073x3775)";
        return false;
    }
    options.size = ImageSizeChoice::Custom;
    options.customSize = QSize(w, h);
    return true;
}

// Copies the markers and base elevation from the large-map render settings; runMulti copies the
// same two fields for the multi-map image.
void applyRenderSettings(const CliContext& context, ImageExportOptions& options)
{
    LargeMapOptions render;
    applyRenderSettings(context, render);
    options.markers = render.markers;
    options.BaseElevNum = render.BaseElevNum;
}

// "ul=MAP[:flip][:mirror]": the slot and its marks; the marks are read from the end of the path.
bool parseSlot(const std::string& arg, MultiMapSlots& matrix, std::string& reason)
{
    // The prefix's position is the slot index in the matrix: ul 0, ur 1, ll 2, lr 3.
    static const char* const names[] = {"ul=", "ur=", "ll=", "lr="};
    for (int k = 0; k < 4; ++k) {
        if (arg.rfind(names[k], 0) != 0)
            continue;
        MultiMapSlot& slot = matrix[std::size_t(k)];
        // A slot given twice is refused rather than replaced.
        if (slot.filled()) {
            reason = std::string("slot ") + std::string(names[k], 2) + " is given twice";
            return false;
        }
        std::string path = arg.substr(3);
        // Marks are peeled from the end until a pass removes none, so they may come in any order
        // or repeat: "a.map:mirror:flip" loses :flip, then :mirror, leaving a.map.
        for (bool more = true; more;) {
            more = false;
            for (const std::string mark : {":flip", ":mirror"}) {
                // A mark is stripped only when something precedes it, so a path that is exactly
                // ":flip" stays a path.
                if (path.size() > mark.size() && path.compare(path.size() - mark.size(), mark.size(), mark) == 0) {
                    (mark == ":flip" ? slot.flip : slot.mirror) = true;
                    path.resize(path.size() - mark.size());
                    more = true;
                }
            }
        }
        if (path.empty()) {
            reason = std::string("slot ") + std::string(names[k], 2) + " needs a map file";
            return false;
        }
        slot.path = path;
        return true;
    }
    // No slot prefix matched.
    reason = "unexpected " + arg;
    return false;
}

// The designer's messages for a map that cannot be opened, before anything is drawn.
bool checkMapFile(CliContext& context, const fs::path& file)
{
    // Checks run from the cheapest: existence, readability, then the file's header.
    const FileReadProblem problem = fileReadProblem(file);
    if (problem.missing) {
        context.messages.showMessage(MessageIcon::Information, "No Such File",
                                     "The file " + file.filename().string() + " does not exist." + TwoLineBreaks +
                                         "Please check and try again.");
        return false;
    }
    if (!problem.ok()) {
        context.messages.showMessage(MessageIcon::Information, UnreadableFileTitle,
                                     unreadableFileMessage(file, problem));
        return false;
    }
    if (!readMapHeader(file).valid) {
        context.messages.showMessage(MessageIcon::Information, "Wrong File Type",
                                     "The file " + file.filename().string() + " is not a Korvane Tavelin data file." +
                                         TwoLineBreaks + "Please check and try again.");
        return false;
    }
    // A damaged map is found before anything is drawn; the real read reports the rest.
    MapModel probe;
    // The probe reads into a copy of the palette and a fresh map, so probing leaves the context's
    // map and palette as they were.
    PaletteTables tables = context.palette;
    MapReadContext quiet;
    quiet.appFolder = context.appFolder;
    quiet.palettesFolder = context.palettesFolder;
    // --force skips the probe entirely and leaves damage to the real read.
    if (!context.force && readMap(file, probe, tables, quiet).damaged) {
        std::error_code ec;
        context.messages.showMessage(MessageIcon::Warning, "Damaged Map File",
                                     damagedMapMessage(file.filename().string(), fs::file_size(file, ec)));
        std::cerr << "tavelin-cli: nothing was done; --force goes on with what could be read\n";
        return false;
    }
    return true;
}

}  // namespace

int runRender(CliContext& context, const std::vector<std::string>& args)
{
    std::string mapFile, out;
    // Kept as text until the output format is known, because the BMP check depends on it.
    std::optional<std::string> size;
    std::optional<int> quality;
    ImageExportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        std::string reason;
        if (a == "-o" && hasNext) {
            out = args[++i];
        } else if (a == "--size" && hasNext) {
            size = args[++i];
        } else if (a == "--quality" && hasNext) {
            int q = 0;
            if (!parseQuality(args[++i], q, reason))
                return usageError(reason);
            quality = q;
        } else if (a == "--no-footer") {
            options.footer = false;
        } else if (a == "--no-title") {
            options.title = false;
        } else if (a.rfind("-", 0) != 0 && mapFile.empty()) {
            mapFile = a;
        } else {
            return usageError("unexpected " + a);
        }
    }
    if (mapFile.empty() || out.empty())
        return usageError("render needs MAP and -o OUT");
    const std::optional<ImageFileFormat> format = imageFormatOfPath(out);
    if (!format)
        return usageError("OUT must end in .bmp, .jpg or .png: " + out);
    options.format = *format;
    if (size) {
        std::string reason;
        if (!parseSize(*size, options, reason))
            return usageError(reason);
        // --size low is the only size a .bmp accepts.
        if (options.format == ImageFileFormat::Bmp && options.size != ImageSizeChoice::Low)
            return usageError("a BMP image is always low resolution (1537x1888); use .jpg or .png for other sizes");
    }
    // An explicit --quality wins; otherwise the saved setting is used, clamped.
    options.quality = quality ? *quality : settingsQuality(context);

    MapReadResult read;
    // The map is opened only after every argument check, so a usage error reads no file.
    if (const int status = openMapForCli(context, mapFile, read); status != ExitOk)
        return status;
    DrawingApplication application;
    GraphicsStore store(context.appFolder);
    loadMapPictures(context, store);
    applyRenderSettings(context, options);
    if (const std::string error = saveMapImage(context.map, context.palette, store, out, options); !error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

int runMulti(CliContext& context, const std::vector<std::string>& args)
{
    std::string out;
    std::optional<int> quality;
    MultiMapOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        std::string reason;
        if (a == "-o" && hasNext) {
            out = args[++i];
        } else if (a == "--hires") {
            options.highResolution = true;
        } else if (a == "--quality" && hasNext) {
            int q = 0;
            if (!parseQuality(args[++i], q, reason))
                return usageError(reason);
            quality = q;
        } else if (a == "--renumber" && hasNext) {
            const std::string& mode = args[++i];
            if (mode == "original")
                options.renumbering = RenumberMode::Original;
            else if (mode == "continuous")
                options.renumbering = RenumberMode::Continuous;
            else if (mode == "all0101")
                options.renumbering = RenumberMode::All0101;
            else
                return usageError("--renumber is original, continuous or all0101, not " + mode);
        } else if (a == "--titles") {
            options.titles = true;
        } else if (!parseSlot(a, options.matrix, reason)) {
            return usageError(reason);
        }
    }
    if (out.empty())
        return usageError("multi needs -o OUT.jpg");
    // Only .jpg is accepted, read from the extension the same way render reads it.
    if (imageFormatOfPath(out) != ImageFileFormat::Jpg)
        return usageError("the multi-map image is a JPG: OUT must end in .jpg");
    if (matrixExtent(options.matrix).maps() == 0)
        return usageError("multi needs at least one map: ul=MAP, ur=MAP, ll=MAP or lr=MAP");
    options.quality = quality ? *quality : settingsQuality(context);

    const MultiMapSlot* first = nullptr;
    // Every filled slot is checked before any work, in ul, ur, ll, lr order; the first filled one
    // decides the starting palette.
    for (const MultiMapSlot& slot : options.matrix) {
        if (!slot.filled())
            continue;
        if (!checkMapFile(context, slot.path))
            return ExitFile;
        if (!first)
            first = &slot;
    }
    // The multi-map image keeps its "open map" here, never in the program folder, where a running
    // designer keeps its own.
    ScratchFolder work("korvane-multi-");
    // An empty path means the scratch folder could not be made.
    if (work.path().empty()) {
        std::cerr << "tavelin-cli: no temporary folder to keep the open map in\n";
        return ExitFile;
    }

    // The "open map" is a new map with the palette the first map needs, loaded with its pictures
    // as the designer's start-up loads them; the maps read afterwards switch palettes as needed.
    DrawingApplication application;
    GraphicsStore store(context.appFolder);
    store.setLazy(true);  // each map decodes only the pictures it uses, when it is drawn
    usePictureCache(context, store);
    PaletteReadOptions startup;
    startup.messages = &context.messages;
    // The first map's palette is read into the context with an empty progress text. clearAllCells
    // then empties the cells of context.map.
    if (readPaletteWithGraphics(context.paletteForMap(first->path), context.palette, context.map, store, startup, "") !=
        PaletteReadStatus::Ok)
        return ExitFile;
    clearAllCells(context.map, context.palette);

    // Built on the context's map and palette, the store and the scratch folder. The reader fields
    // set below make each map read in use the program's folders and message sink.
    MultiMapWorkspace workspace{context.map, context.palette, store, {}, work.path()};
    workspace.reader.appFolder = context.appFolder;
    workspace.reader.palettesFolder = context.palettesFolder;
    workspace.reader.messages = &context.messages;
    // Captures the context and store by reference. PreviousBase is read at each switch, so it is
    // the base of whichever palette is loaded at that moment.
    workspace.reader.switchPalette = [&context, &store](const std::string& name) {
        PaletteReadOptions switched;
        switched.PreviousBase = context.palette.StandardBase;
        switched.messages = &context.messages;
        return readPaletteWithGraphics(name, context.palette, context.map, store, switched,
                                       "Loading " + name + " Graphics...") == PaletteReadStatus::Ok;
    };
    // The same copy of markers and base elevation that the render command makes.
    LargeMapOptions render;
    applyRenderSettings(context, render);
    options.markers = render.markers;
    options.BaseElevNum = render.BaseElevNum;

    if (const std::string error = saveMultiMapImage(workspace, options, out); !error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

}  // namespace tavelin
