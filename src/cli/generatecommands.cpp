// `random`, `transform` and `stats`: the random map designer, the Edit menu's map transforms and
// the Map Statistics window, without a window.

#include "cli/commands.h"
#include "cli/editcommands.h"
#include "cli/json.h"
#include "cli/mapcommands.h"
#include "cli/mapthumbnail.h"
#include "editing/randommap.h"
#include "editing/randomsource.h"
#include "editing/statistics.h"
#include "editing/transforms.h"
#include "model/clearing.h"
#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/settings.h"
#include "palette/paletteindex.h"

#include <charconv>
#include <iostream>
#include <optional>

namespace tavelin {

namespace {

// Succeeds only when the whole text parses. An empty text, "12x" or " 12" fails, and for the
// unsigned seed so does "-1".
template <typename T> bool parseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "V0,...,V10": eleven whole numbers, each within its slider's range.
bool parseRandomValues(const std::string& text, RandomValues& values, std::string& reason)
{
    std::size_t index = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // The last item runs to the end of the text. "1,,2" yields an empty item, which fails as
        // not a whole number.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The count is checked before parsing, so a twelfth item reports the count, not its
        // content.
        if (index >= values.size()) {
            reason = "--values needs exactly 11 numbers";
            return false;
        }
        int v = 0;
        if (!parseNumber(item, v)) {
            reason = "--values: \"" + item + "\" is not a whole number";
            return false;
        }
        // Each position has its own range, checked as it is read.
        const RandomValueRange range = randomValueRange(int(index));
        if (v < range.min || v > range.max) {
            reason = "--values: V" + std::to_string(index) + " must lie within " + std::to_string(range.min) + ".." +
                     std::to_string(range.max);
            return false;
        }
        values[index++] = v;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Fewer than 11 items, for example "1,2,3", fail here after all of them parsed.
    if (index != values.size()) {
        reason = "--values needs exactly 11 numbers";
        return false;
    }
    return true;
}

// Writes the map with a newly drawn picture. A write error becomes ExitFile (2).
int writeResult(const std::filesystem::path& file, CliContext& context)
{
    // The map picture a file carries shows the map as written.
    const std::string error = writeMap(file, context.map, context.palette, mapThumbnailForCli(context));
    if (!error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

}  // namespace

int runRandom(CliContext& context, const std::vector<std::string>& args)
{
    std::string out;
    std::optional<std::string> valuesText;
    bool lucky = false;
    std::optional<std::uint64_t> seed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        if (a == "-o" && hasNext) {
            out = args[++i];
        } else if (a == "--values" && hasNext) {
            valuesText = args[++i];
        } else if (a == "--lucky") {
            lucky = true;
        } else if (a == "--seed" && hasNext) {
            std::uint64_t n = 0;
            if (!parseNumber(args[++i], n))
                return usageError("--seed needs a whole number, not " + args[i]);
            seed = n;
        } else {
            return usageError("unexpected " + a);
        }
    }
    // Only -o is required. Without --values or --lucky, the designer's working values from the
    // settings file are used.
    if (out.empty())
        return usageError("random needs -o OUT.vrx");
    if (valuesText && lucky)
        return usageError("--values and --lucky exclude each other");

    // The working values the designer starts with, unless given.
    const IniFile settings = settingsFile(context.appFolder);
    const AppSettings app = readAppSettings(settings, ScreenInfo{}, context.appFolder, "");
    RandomValues values = randomValuesFromSettings(app.RandomValues);
    if (valuesText) {
        std::string reason;
        if (!parseRandomValues(*valuesText, values, reason))
            return usageError(reason);
    }

    // A new map as start-up makes it, with the start-up palette.
    std::string paletteName = context.startupPalette();
    if (!findPathNoCase(context.palettesFolder, paletteName + "/" + PaletteIndexFileName))
        paletteName = "Basic";
    if (!context.loadPalette(paletteName, 0))
        return ExitFile;
    clearMap(ClearKind::StartUp, context.map, context.palette, readNewMapSettings(settings), context.appFolder);

    RandomSource random = seed ? RandomSource(*seed) : RandomSource();
    // Lucky values are drawn from the same source as the map, so one --seed fixes both.
    if (lucky)
        drawLuckyValues(values, random);
    // No undo store is passed, since the result is written straight to a file.
    createRandomMap(context.map, context.palette, values, random, nullptr);
    return writeResult(out, context);
}

int runTransform(CliContext& context, const std::vector<std::string>& args)
{
    std::string in, out;
    // Points at the one transform chosen; any second transform flag, even a repeat of the same
    // one, is a usage error.
    void (*transform)(MapModel&) = nullptr;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        void (*chosen)(MapModel&) = nullptr;
        // An -o with nothing after it is not taken here. It then starts with "-" and is reported
        // as unexpected.
        if (a == "-o" && i + 1 < args.size()) {
            out = args[++i];
            continue;
        }
        if (a == "--mirror")
            chosen = mirrorMap;
        else if (a == "--flip")
            chosen = flipMap;
        else if (a == "--rotate")
            chosen = rotateMap;
        if (chosen) {
            if (transform)
                return usageError("give one of --mirror, --flip and --rotate");
            transform = chosen;
            continue;
        }
        // Any other argument starting with "-", or a second bare argument, is refused. The first
        // bare one is IN.
        if (a.rfind("-", 0) == 0 || !in.empty())
            return usageError("unexpected " + a);
        in = a;
    }
    if (in.empty() || out.empty() || !transform)
        return usageError("transform needs IN, -o OUT and one of --mirror, --flip and --rotate");

    MapReadResult read;
    if (const int status = openMapForCli(context, in, read); status != ExitOk)
        return status;
    transform(context.map);
    return writeResult(out, context);
}

int runStats(CliContext& context, const std::vector<std::string>& args)
{
    std::string file;
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json")
            json = true;
        else if (a.rfind("-", 0) != 0 && file.empty())
            file = a;
        else
            return usageError("unexpected " + a);
    }
    if (file.empty())
        return usageError("stats needs a MAP");

    MapReadResult read;
    if (const int status = openMapForCli(context, file, read); status != ExitOk)
        return status;
    const MapStatistics stats = mapStatistics(context.map, context.palette);

    if (json) {
        JsonWriter w;
        w.beginObject();
        w.key("items");
        w.beginArray();
        // Header rows are left out of the JSON, while the text output below keeps them.
        for (const StatisticsItem& item : stats.items) {
            if (item.header)
                continue;
            w.beginObject();
            w.field("description", item.description);
            w.field("group", item.group);
            w.field("count", item.count);
            w.field("percent", item.percent);
            w.endObject();
        }
        w.endArray();
        w.field("total", stats.total);
        w.endObject();
        std::cout << w.text();
        return ExitOk;
    }
    // The list's four columns, tab-separated as the list control takes them, then the total.
    for (const StatisticsItem& item : stats.items)
        std::cout << item.description << '\t' << item.group << '\t' << item.countText << '\t' << item.percent << '\n';
    std::cout << statisticsTotalText(stats.total) << '\n';
    return ExitOk;
}

}  // namespace tavelin
