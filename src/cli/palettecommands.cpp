#include "cli/palettecommands.h"

#include "cli/commands.h"
#include "cli/json.h"
#include "palette/palettefolders.h"

#include <iostream>

#ifdef KORVANE_CLI_PICTURES
#include "cli/palettepictures.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#endif

namespace tavelin {

namespace {

void groupArray(JsonWriter& json, std::string_view name, const PaletteTables::GroupArray& values)
{
    json.key(name);
    json.beginArray();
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

int runPalette(CliContext& context, const std::vector<std::string>& args)
{
    if (args.size() == 1 && args[0] == "list") {
        for (const std::string& line : listPalettes(context.palettesFolder))
            std::cout << line << "\n";
        return ExitOk;
    }
    if (args.size() == 2 && args[0] == "dump") {
        if (!context.loadPalette(args[1], 0))
            return ExitFile;
        std::cout << paletteToJson(context.palette);
        return ExitOk;
    }
    if (args.size() == 3 && args[0] == "copy")
        return runPaletteCopy(context, args[1], args[2]);
    if (args.size() == 2 && args[0] == "delete")
        return runPaletteDelete(context, args[1]);
    if ((args.size() == 2 || (args.size() == 3 && args[2] == "--dry-run")) && args[0] == "prune")
        return runPalettePrune(context, args[1], args.size() == 3);
    const bool check = args.size() == 2 && args[0] == "check";
    const bool sheet = args.size() == 4 && args[0] == "sheet" && args[2] == "-o";
    if (check || sheet) {
#ifdef KORVANE_CLI_PICTURES
        // Pictures and text need a GUI application; without a display it runs offscreen.
        int argc = 1;
        char program[] = "tavelin-cli";
        char* argv[] = {program, nullptr};
        std::unique_ptr<QGuiApplication> application;
        if (!QCoreApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            application = std::make_unique<QGuiApplication>(argc, argv);
        }
        return check ? runPaletteCheck(context, args[1]) : runPaletteSheet(context, args[1], args[3]);
#else
        std::cerr << "tavelin-cli: this build has no picture support\n";
        return ExitFile;
#endif
    }
    return usageError("usage: palette list | palette dump NAME | palette check NAME | palette sheet NAME -o OUT.png | "
                      "palette copy NAME NEWNAME | palette delete NAME | palette prune NAME [--dry-run]");
}

} // namespace tavelin
