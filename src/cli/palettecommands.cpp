/*
 * Implements the palette subcommands list, dump, check and sheet. dump loads the named palette
 * into the context and serialises its tables through paletteToJson, whose small helpers write each
 * count array and each graphic or path record as an object. check and sheet need picture support.
 * In builds with KORVANE_CLI_PICTURES, they create a DrawingApplication for the length of the call
 * and hand over to the picture code; otherwise they say so and return ExitFile.
 */
#include "cli/palettecommands.h"

#include "cli/commands.h"
#include "cli/json.h"
#include "palette/palettefolders.h"

#include <iostream>

#ifdef KORVANE_CLI_PICTURES
#include "cli/drawingapplication.h"
#include "cli/palettepictures.h"
#endif

namespace tavelin {

namespace {

void groupArray(JsonWriter& json, std::string_view name, const PaletteTables::GroupArray& values)
{
    json.key(name);
    json.beginArray();
    // Every slot of the group array is written, including groups that have no graphics.
    for (const int v : values)
        json.value(v);
    json.endArray();
}

void graphicRecord(JsonWriter& json, const PaletteGraphic& g)
{
    json.beginObject();
    json.field("Description", g.Description);
    json.field("FileName", g.FileName);
    json.field("Height", int(g.Height));
    json.field("MoveMod", int(g.MoveMod));
    json.field("ToHitMod", int(g.ToHitMod));
    json.field("AllowedFlips", int(g.AllowedFlips));
    json.field("HexText", g.HexText);
    json.field("GameRules", g.GameRules);
    json.field("CF", int(g.CF));
    json.endObject();
}

void pathRecord(JsonWriter& json, const PathGraphic& p)
{
    json.beginObject();
    json.field("Description", p.Description);
    json.key("SegmentFiles");
    json.beginArray();
    // The segment files are written as stored, one string per configuration.
    for (const std::string& file : p.SegmentFiles)
        json.value(file);
    json.endArray();
    json.field("Height", int(p.Height));
    json.field("MoveMod", int(p.MoveMod));
    json.field("ToHitMod", int(p.ToHitMod));
    json.field("PathSpare", int(p.PathSpare));
    json.field("HexText", p.HexText);
    json.field("GameRules", p.GameRules);
    json.field("CF", int(p.CF));
    json.endObject();
}

} // namespace

std::string paletteToJson(const PaletteTables& palette)
{
    JsonWriter json;
    json.beginObject();
    json.field("CurrentPalette", palette.CurrentPalette);
    json.field("PaletteType", palette.PaletteType);
    json.field("StandardBase", palette.StandardBase);
    groupArray(json, "GroupCount", palette.GroupCount);
    groupArray(json, "BaseCount", palette.BaseCount);
    groupArray(json, "LayerLimit", palette.LayerLimit);
    groupArray(json, "BasicCount", palette.BasicCount);
    groupArray(json, "IntermediateCount", palette.IntermediateCount);
    json.key("Graphics");
    json.beginArray();
    for (int g = 0; g < GroupCountMax; ++g) {
        json.beginArray();
        // Each group gives one inner array of records for numbers 1 to its count, with the count
        // capped at the table size for its kind. Entry 0 is never written, and a group with count
        // 0 gives [].
        const int count = std::min(palette.GroupCount[std::size_t(g)], isPathGroup(g) ? MaxPathTypes : MaxGraphicsPerGroup);
        for (int n = 1; n <= count; ++n) {
            if (isPathGroup(g))
                pathRecord(json, palette.PathGraphics[std::size_t(g)][n]);
            else
                graphicRecord(json, palette.PaletteGraphics[std::size_t(g)][n]);
        }
        json.endArray();
    }
    json.endArray();
    json.endObject();
    return json.text();
}

int runPaletteList(CliContext& context, const std::vector<std::string>& args)
{
    if (!args.empty())
        return usageError("palette list takes no arguments");
    for (const std::string& line : listPalettes(context.palettesFolder))
        std::cout << line << "\n";
    return ExitOk;
}

int runPaletteDump(CliContext& context, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("palette dump needs one palette NAME");
    // The palette is loaded with base 0; a failed load returns ExitFile and prints no JSON.
    if (!context.loadPalette(args[0], 0))
        return ExitFile;
    std::cout << paletteToJson(context.palette);
    return ExitOk;
}

int runPaletteCheck(CliContext& context, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("palette check needs one palette NAME");
#ifdef KORVANE_CLI_PICTURES
    // The application object lives until the check returns, around all of the picture work.
    DrawingApplication application;
    return checkPalettePictures(context, args[0]);
#else
    std::cerr << "tavelin-cli: this build has no picture support\n";
    return ExitFile;
#endif
}

int runPaletteSheet(CliContext& context, const std::vector<std::string>& args)
{
    // Exactly three arguments are accepted, in the order NAME -o OUT; -o in any other place is a
    // usage error.
    if (args.size() != 3 || args[1] != "-o")
        return usageError("palette sheet needs a palette NAME and -o OUT.png");
#ifdef KORVANE_CLI_PICTURES
    DrawingApplication application;
    return writePaletteSheet(context, args[0], args[2]);
#else
    std::cerr << "tavelin-cli: this build has no picture support\n";
    return ExitFile;
#endif
}

} // namespace tavelin
