/*
 * Builds the texts of the graphic data area and of the hex information panel: CF list entries, a
 * graphic's or path type's description, modifiers, CF and height, one line per layer for a hex's
 * contents, and the hex number. ShowHexData and hexContentLines read PaletteTables and MapModel.
 * layerOfHexListLine parses the lines that hexContentLines writes by their first six characters,
 * so the two must change together.
 */
#include "editing/hexinfo.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"

#include <cstdio>
#include <cstdlib>

namespace tavelin {

namespace {

// CF 1..15 is Light, 16..40 Medium, 41..90 Heavy and above 90 Hardened; e.g. CF 25 reads Medium.
const char* cfClass(int cf)
{
    if (cf <= 15)
        return "Light";
    if (cf <= 40)
        return "Medium";
    if (cf <= 90)
        return "Heavy";
    return "Hardened";
}

// A modifier always shows its sign: "+0 MP", "+2 MP", "-1 MP".
std::string signedNumber(int v)
{
    // Zero takes the plus sign: 0 gives "+0", -1 gives "-1".
    return (v < 0 ? "-" : "+") + std::to_string(std::abs(v));
}

std::string twoDigitNumber(int v)
{
    char text[16];
    // The minus sign goes before the zero-padded magnitude: -1 gives "-01", 7 gives "07", 123
    // stays "123".
    std::snprintf(text, sizeof text, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return text;
}

int listIndexOrNone(int index)
{
    return index >= 0 && index < CFListSize ? index : -1;
}

}  // namespace

std::string cfListEntry(int index)
{
    const int cf = index + 1;
    // CF 1..9 is led by five spaces, 10..99 by three, 100 and up by one; e.g. index 24 gives "
    // 25 - Medium".
    const char* lead = cf < 10 ? "     " : cf < 100 ? "   " : " ";
    return lead + std::to_string(cf) + " - " + cfClass(cf);
}

int cfListIndex(int cf)
{
    // A stored CF of 1 is index 0. A CF of 0, or anything above CFListSize, gives -1.
    return listIndexOrNone(cf - 1);
}

std::optional<GraphicData> ShowHexData(int group, int graphic, bool pathTool, const PaletteTables& palette,
                                       const MapModel& map)
{
    if (group == 10)
        return std::nullopt;
    GraphicData d;
    // A path tool's graphic is a path type, looked up under groupOfLayer(group) and not under the
    // group itself.
    if (pathTool) {
        const PathGraphic& r = palette.path(groupOfLayer(group), graphic);
        d.description = r.Description;
        d.hexText = r.HexText;
        d.movement = signedNumber(r.MoveMod) + " MP, " + signedNumber(r.ToHitMod) + " to-hit, " +
                     std::to_string(r.Height) + " Levels";
        d.gameRules = r.GameRules;
        // CF and height are preset only when nonzero. Otherwise cfIndex stays -1 and both stay
        // disabled.
        if (r.CF != 0) {
            d.cfIndex = listIndexOrNone(r.CF - 1);
            d.cfEnabled = true;
        }
        if (r.Height != 0) {
            d.heightText = std::to_string(r.Height);
            d.heightEnabled = true;
        }
    } else {
        const PaletteGraphic& r = palette.graphic(group, graphic);
        // For Levels and Water, the description comes from the map's level value or water depth
        // for that graphic number, not from the palette text.
        if (group == Layer::Levels)
            d.description = "Level " + std::to_string(map.LevelValue[graphic]);
        else if (group == Layer::Water)
            d.description = "Level " + std::to_string(map.WaterDepth[graphic]);
        else
            d.description = trimmedRight(r.Description);
        d.hexText = trimmed(r.HexText);
        d.movement = signedNumber(r.MoveMod) + " MP, " + signedNumber(r.ToHitMod) + " to-hit";
        if (group == Layer::Levels)
            d.movement += ", " + std::to_string(map.LevelValue[graphic]) + " Levels";
        d.gameRules = trimmed(r.GameRules);
        if (r.CF != 0) {
            d.cfIndex = listIndexOrNone(std::abs(r.CF - 1));
            d.cfEnabled = true;
        }
        // Levels get no height preset, because their level already goes into the movement text.
        // The height is shown without its sign.
        if (group != Layer::Levels && r.Height != 0) {
            d.heightText = std::to_string(std::abs(int(r.Height)));
            d.heightEnabled = true;
        }
    }
    // The caption is "Depth:" for water and for a path type whose CF is below 1, "Height:" for
    // other path types, and "Height" without a colon for every other group.
    if (group == Layer::Water)
        d.heightCaption = "Depth:";
    else if (isPathGroup(group))
        d.heightCaption = palette.path(groupOfLayer(group), graphic).CF >= 1 ? "Height:" : "Depth:";
    else
        d.heightCaption = "Height";
    return d;
}

std::vector<std::string> hexContentLines(const MapModel& map, const PaletteTables& palette, int col, int row)
{
    const HexCell& cell = map.Grid(col, row);
    std::vector<std::string> lines;
    // A cell's path value is a slot, which pathTypeOfSlot turns into the path type whose
    // description is shown.
    auto pathType = [&palette](int group, int slot) { return palette.path(group, pathTypeOfSlot(slot)).Description; };
    if (cell.Terrain != 0)
        lines.push_back("Terrain:  " + palette.graphic(Layer::Terrain, cell.Terrain).Description);
    if (cell.Water != 0)
        lines.push_back("Water Depth " + std::to_string(map.WaterDepth[cell.Water]));
    if (cell.NaturalPath != 0)
        lines.push_back("Natural Path:  " + pathType(Layer::NaturalPaths, cell.NaturalPath));
    if (cell.Feature != 0)
        lines.push_back("Feature:  " + palette.graphic(Layer::Features, cell.Feature).Description);
    if (cell.LowerPath != 0)
        lines.push_back("Lower Path:  " + pathType(Layer::LowerPaths, cell.LowerPath));
    if (cell.UpperPath != 0)
        lines.push_back("Upper Path:  " + pathType(Layer::LowerPaths, cell.UpperPath));
    if (cell.Detail != 0)
        lines.push_back("Details:  " + palette.graphic(Layer::Details, cell.Detail).Description);
    if (cell.Wall != 0)
        lines.push_back("Walls:  " + palette.graphic(Layer::Walls, cell.Wall).Description);
    // A level graphic whose value is 0 adds no line; a negative value is listed as a SubLevel.
    if (cell.Level != 0) {
        const int level = map.LevelValue[cell.Level];
        if (level >= 1)
            lines.push_back("Level " + std::to_string(level));
        else if (level < 0)
            lines.push_back("SubLevel " + std::to_string(level));
    }
    return lines;
}

int layerOfHexListLine(const std::string& line)
{
    // A line shorter than six characters gives a shorter head, and an empty line gives an empty
    // head; both fall through to -1.
    const std::string head = line.substr(0, 6);
    if (head == "Terrai")
        return Layer::Terrain;
    if (head == "Water ")
        return Layer::Water;
    if (head == "Natura")
        return Layer::NaturalPaths;
    if (head == "Featur")
        return Layer::Features;
    if (head == "Lower ")
        return Layer::LowerPaths;
    if (head == "Upper ")
        return Layer::UpperPaths;
    if (head == "Detail")
        return Layer::Details;
    if (head == "Walls:")
        return Layer::Walls;
    if (head == "Level " || head == "SubLev")
        return Layer::Levels;
    return -1;  // "(Clear)" and anything else
}

std::string hexInfoLocation(int col, int row, const MapProperties& properties)
{
    // The offsets are added after the 1-based shift; e.g. column 0, row 4 with zero offsets gives
    // "0105".
    return twoDigitNumber(col + 1 + properties.FirstColumnOffset) + twoDigitNumber(row + 1 + properties.FirstRowOffset);
}

}  // namespace tavelin
