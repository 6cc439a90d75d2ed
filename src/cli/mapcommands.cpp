/*
 * Implements the map commands dump, info and convert on top of one shared opener. Each command
 * checks its argument count. Then openMapForCli loads the map's palette, clears the context's map
 * and reads the file into it, stopping on a read failure or, unless --force is set, on a damaged
 * map. dump serialises the map through mapToJson, whose helpers each write one key and its array.
 * info prints a text summary, and convert writes the map read from one file to another with a
 * newly drawn thumbnail.
 */
#include "cli/mapcommands.h"

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/mapthumbnail.h"
#include "editing/statistics.h"
#include "model/palettetables.h"
#include "palette/paletteindex.h"

#include <iostream>

namespace tavelin {

namespace fs = std::filesystem;

int openMapForCli(CliContext& context, const fs::path& file, MapReadResult& result)
{
    // The palette is loaded before the cells are cleared and before the read, since both take the
    // context's palette; a failed load ends the command with ExitFile before the map is touched.
    if (!context.loadPalette(context.paletteForMap(file), 0))
        return ExitFile;
    clearAllCells(context.map, context.palette);
    MapReadContext read;
    read.appFolder = context.appFolder;
    read.palettesFolder = context.palettesFolder;
    read.messages = &context.messages;
    // The reader may ask for another palette while it reads. This loads that palette into the
    // context with the current StandardBase, so the palette the map ends up with can differ from
    // the one loaded above.
    read.switchPalette = [&context](const std::string& name) {
        return context.loadPalette(name, context.palette.StandardBase);
    };
    result = readMap(file, context.map, context.palette, read);
    if (result.status != MapReadStatus::Ok)
        return ExitFile;
    // A map whose palette is missing is drawn with another one: said, but no failure.
    if (!result.paletteName.empty() && !isPaletteInstalled(context.palettesFolder, result.paletteName))
        std::cerr << "tavelin-cli: " << missingPaletteNotice(result.paletteName, context.palette.CurrentPalette)
                  << "\n";
    // A damaged map has already been read into the context, but without --force the command stops
    // here and nothing is written or printed on stdout.
    if (result.damaged && !context.force) {
        std::cerr << "tavelin-cli: nothing was done; --force goes on with what could be read\n";
        return ExitFile;
    }
    return ExitOk;
}

namespace {

void writeTextStyles(JsonWriter& json, const MapProperties& p)
{
    json.key("TextStyles");
    json.beginArray();
    for (const TextStyle& s : p.TextStyles) {
        json.beginArray();
        // Each style is a three-number array [SizeCode, TextType, Color], so two styles give [[a,
        // b, c], [d, e, f]].
        json.value(int(s.SizeCode));
        json.value(int(s.TextType));
        json.value(int(s.Color));
        json.endArray();
    }
    json.endArray();
}

void writeTable(JsonWriter& json, std::string_view name, const Table<Integer>& table, int last)
{
    json.key(name);
    json.beginArray();
    // The bound is inclusive: with last = 3, entries 0 to 3 are written, four numbers.
    for (int n = 0; n <= last; ++n)
        json.value(int(table[n]));
    json.endArray();
}

void writeCells(JsonWriter& json, const MapGrid& grid)
{
    json.key("Cells");
    json.beginArray();
    // Columns are the outer loop, so cells are listed column by column. A cell equal to a default
    // HexCell is left out entirely. In a kept cell, only non-zero fields and a non-empty HexNote
    // appear, after col and row.
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row) {
            const HexCell& cell = grid(col, row);
            if (cell == HexCell{})
                continue;
            json.beginObject();
            json.field("col", col);
            json.field("row", row);
            for (const HexCellField& f : HexCellFields)
                if (cell.*f.member != 0)
                    json.field(f.name, int(cell.*f.member));
            if (!cell.HexNote.empty())
                json.field("HexNote", cell.HexNote);
            for (const HexCellField& f : HexCellReservedFields)
                if (cell.*f.member != 0)
                    json.field(f.name, int(cell.*f.member));
            json.endObject();
        }
    }
    json.endArray();
}

void writeUseCount(JsonWriter& json, const UseCountTable& useCount)
{
    json.key("UseCount");
    json.beginArray();
    // Only non-zero counts are written, as [layer, value, count] triples ordered by layer and then
    // by value; value 0 is included here, unlike in usedGraphics.
    for (int layer = 0; layer < Layer::Count; ++layer) {
        for (int value = 0; value <= useCount.lastValue(); ++value) {
            const int count = useCount.count(value, layer);
            if (count == 0)
                continue;
            json.beginArray();
            json.value(layer);
            json.value(value);
            json.value(count);
            json.endArray();
        }
    }
    json.endArray();
}

void writeAddOns(JsonWriter& json, const std::vector<AddOn>& addOns)
{
    json.key("AddOns");
    json.beginArray();
    for (const AddOn& a : addOns) {
        const AddOnRecord& r = a.record;
        json.beginObject();
        json.field("Title", r.Title);
        json.field("FileName", r.FileName);
        json.field("ImageWidth", int(r.ImageWidth));
        json.field("ImageHeight", int(r.ImageHeight));
        json.field("ScaleX", r.ScaleX);
        json.field("ScaleY", r.ScaleY);
        json.field("OffsetHoriz", r.OffsetHoriz);
        json.field("OffsetVert", r.OffsetVert);
        json.field("LockAspect", int(r.LockAspect));
        json.field("AnchorColumn", int(r.AnchorColumn));
        json.field("AnchorRow", int(r.AnchorRow));
        // Only a turned add-on has the field, so the dump of every other map stays as it was.
        if (r.QuarterTurns != 0)
            json.field("QuarterTurns", int(r.QuarterTurns));
        json.field("CF", int(r.CF));
        json.field("Height", int(r.Height));
        json.field("MoveModClass", int(r.MoveModClass));
        json.field("ToHitModClass", int(r.ToHitModClass));
        json.field("GameRules", r.GameRules);
        json.field("AddOnEnabled", a.AddOnEnabled);
        json.endObject();
    }
    json.endArray();
}

} // namespace

std::string mapToJson(const MapModel& map, const PaletteTables& palette, const MapReadResult& read)
{
    const MapProperties& p = map.Properties;
    JsonWriter json;
    json.beginObject();
    json.field("version", read.version);
    json.field("PaletteName", read.paletteName);
    json.field("CurrentPalette", palette.CurrentPalette);
    json.field("LevelOrder", int(p.LevelOrder));
    json.field("ShowBldgText", int(p.ShowBldgText));
    json.field("ShowElevText", int(p.ShowElevText));
    json.field("ShowWaterText", int(p.ShowWaterText));
    json.field("MapColor", int(p.MapColor));
    json.field("MapBackground", p.MapBackground);
    json.field("UseBackground", p.UseBackground);
    json.field("MapTitle", p.MapTitle);
    json.field("MapCredits", p.MapCredits);
    json.field("MapDescription", p.MapDescription);
    // Only the thumbnail's byte count goes into the JSON, not its contents.
    json.field("ThumbnailBytes", static_cast<long long>(read.thumbnail.size()));
    json.field("HexLineType", int(p.HexLineType));
    json.field("HexLineWidth", int(p.HexLineWidth));
    json.field("HexLineColor", int(p.HexLineColor));
    writeTextStyles(json, p);
    json.field("FirstHex", p.FirstHex);
    // Because writeTable's bound is inclusive, each table has one more entry than the group count
    // of its layer.
    writeTable(json, "LevelValue", map.LevelValue, palette.GroupCount[Layer::Levels]);
    writeTable(json, "WaterDepth", map.WaterDepth, palette.GroupCount[Layer::Water]);
    json.field("BeyondBasic", map.BeyondBasic);
    json.field("BeyondIntermediate", map.BeyondIntermediate);
    writeCells(json, map.Grid);
    writeUseCount(json, map.UseCount);
    writeAddOns(json, map.AddOns);
    json.endObject();
    return json.text();
}

namespace {

// The number of file names a command takes, or the reason on stderr and false.
bool expectFiles(const std::vector<std::string>& args, std::size_t count, const char* reason)
{
    if (args.size() == count)
        return true;
    // The result of usageError is dropped here; callers turn false into ExitWrongArguments.
    usageError(reason);
    return false;
}

int usedGraphics(const UseCountTable& useCount)
{
    int used = 0;
    // Counts the distinct (layer, value) pairs in use, starting at value 1: if layer 0 uses values
    // 1 and 3 and another layer uses value 1, the result is 3.
    for (int layer = 0; layer < Layer::Count; ++layer)
        for (int value = 1; value <= useCount.lastValue(); ++value)
            used += useCount.count(value, layer) > 0 ? 1 : 0;
    return used;
}

} // namespace

int runDump(CliContext& context, const std::vector<std::string>& args)
{
    if (!expectFiles(args, 1, "dump needs one MAP"))
        return ExitWrongArguments;
    MapReadResult read;
    // Any status other than ExitOk from the opener is passed straight back as the exit code.
    if (const int status = openMapForCli(context, args[0], read); status != ExitOk)
        return status;
    // The JSON ends with a newline, which is added when the outermost object closes.
    std::cout << mapToJson(context.map, context.palette, read);
    return ExitOk;
}

int runInfo(CliContext& context, const std::vector<std::string>& args)
{
    if (!expectFiles(args, 1, "info needs one MAP"))
        return ExitWrongArguments;
    MapReadResult read;
    if (const int status = openMapForCli(context, args[0], read); status != ExitOk)
        return status;
    const MapProperties& p = context.map.Properties;
    // Two different figures are printed: distinct graphics from usedGraphics, and total uses from
    // mapStatistics.
    std::cout << "Version:        " << read.version << "\n"
              << "Palette needed: " << read.paletteName << "\n"
              << "Palette loaded: " << context.palette.CurrentPalette << "\n"
              << "Title:          " << p.MapTitle << "\n"
              << "Credits:        " << p.MapCredits << "\n"
              << "Description:    " << p.MapDescription << "\n"
              << "First hex:      " << p.FirstHex << "\n"
              << "Thumbnail:      " << read.thumbnail.size() << " bytes\n"
              << "Graphics:       " << usedGraphics(context.map.UseCount) << " distinct, "
              << mapStatistics(context.map, context.palette).total << " uses on the sheet (Map Statistics total)\n"
              << "Add-ons:        " << context.map.addOnCount() << "\n";
    return ExitOk;
}

int runConvert(CliContext& context, const std::vector<std::string>& args)
{
    if (!expectFiles(args, 2, "convert needs IN and OUT"))
        return ExitWrongArguments;
    MapReadResult read;
    if (const int status = openMapForCli(context, args[0], read); status != ExitOk)
        return status;
    // A new thumbnail, drawn from the map as read, as the designer's Save writes it.
    const std::string error = writeMap(args[1], context.map, context.palette, mapThumbnailForCli(context));
    if (!error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

} // namespace tavelin
