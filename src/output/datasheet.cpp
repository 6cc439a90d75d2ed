/*
 * Builds the rows of the map data sheet from the model. For each section in turn it reads every
 * listed hex and uses cellValues to turn the cell's graphic, path, water or wall into raw values.
 * Hexes whose GroupKey matches are collected into one row. printedRow then applies the CF class,
 * default MP and TH, capacity and PS-roll rules, turns the numbers into text and picks a hex-list
 * font size with hexListPointSize. Add-ons are grouped separately by comparing their records and
 * come last, and takeWrappedLine is the word-wrap step the page layout calls with its own width
 * measure.
 */
#include "output/datasheet.h"

#include "model/mapmodel.h"
#include "model/palettetables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace tavelin {

namespace {

// The cells the sheet lists: the sheet with its right border column and the half-hexes of the
// bottom edge, scanned column by column.
constexpr int FirstListedColumn = 0, LastListedColumn = 15;
// Both ranges are inclusive, so addSectionRows sizes its marks as 16 columns by 17 rows.
constexpr int FirstListedRow = 0, LastListedRow = 16;

// What water of a depth means at the table; paths of CF 0 with a height are water of that depth.
struct DepthRule {
    int mp = 0;
    int th = 0;
    const char* rules = "";
};

// Depth 0 or less gives the empty rule, so water without depth carries no data and hasData drops
// its row; every depth from 3 up shares the depth-3 rule.
DepthRule depthRule(int depth)
{
    if (depth <= 0)
        return {};
    if (depth == 1)
        return {1, 1, "Partial cover +1 to-hit, -1 PS Roll req'd to prevent fall at half damage"};
    if (depth == 2)
        return {3, 0, "Cannot be hit from above water, PS Roll req'd to prevent fall at half damage"};
    return {3, 0, "Cannot be hit from above water, +1 PS Roll req'd to prevent fall at half damage"};
}

// A group: the graphic (path type; 0 for walls, which group by CF and height alone), CF and height.
struct GroupKey {
    // Key equality decides which hexes share a row: Terrain keys carry only the graphic, Water
    // keys only the water number, and Walls zero the graphic so walls of equal CF and height group
    // together.
    int graphic = 0;
    int cf = 0;
    int height = 0;
    bool operator==(const GroupKey&) const = default;
};

// The values of a row as a cell gives them, before the printing rules fill in class, MP and TH.
struct CellValues {
    GroupKey key;
    int pictureKind = 0;
    int pictureNumber = 0;
    std::string description;
    int cf = 0, height = 0, mp = 0, th = 0;
    std::string rules;

    // Absolute values are summed so that opposite signs cannot cancel, e.g. MP +1 with TH -1 gives
    // 2 and still counts as data.
    bool hasData() const
    {
        return std::abs(cf) + std::abs(height) + std::abs(mp) + std::abs(th) + int(rules.size()) != 0;
    }
};

// Both strings are lowered byte by byte through unsigned char, which tolower needs for bytes above
// 127, before the search; an empty word is always found.
bool containsNoCase(std::string_view text, std::string_view word)
{
    const auto lower = [](unsigned char c) { return char(std::tolower(c)); };
    std::string t(text), w(word);
    std::transform(t.begin(), t.end(), t.begin(), lower);
    std::transform(w.begin(), w.end(), w.begin(), lower);
    return t.find(w) != std::string::npos;
}

// With cellHeight false (Terrain) the key ignores height and the printed height comes from the
// palette record; otherwise the cell's height is used for both. MP, TH and rules always come from
// the record.
CellValues graphicValues(const PaletteGraphic& record, int layer, int graphic, int cf, int height, bool cellHeight)
{
    CellValues v;
    v.key = {graphic, cf, cellHeight ? height : 0};
    v.pictureKind = layer;
    v.pictureNumber = graphic;
    v.description = record.Description;
    v.cf = cf;
    v.height = cellHeight ? height : record.Height;
    v.mp = record.MoveMod;
    v.th = record.ToHitMod;
    v.rules = record.GameRules;
    return v;
}

// A path of CF 0 with a height is read as water of that depth; a crevasse only says how deep it is.
CellValues pathValues(const PathGraphic& record, int layer, int slot, int cf, int height)
{
    // The slot stored in the cell is turned into a path type, so slots that map to the same type
    // share a key and a picture.
    const int type = pathTypeOfSlot(slot);
    CellValues v;
    v.key = {type, cf, height};
    v.pictureKind = layer;
    v.pictureNumber = (type - 1) * PathConfigurations + 15;
    v.description = record.Description;
    v.cf = cf;
    v.height = height;
    v.mp = record.MoveMod;
    v.th = record.ToHitMod;
    v.rules = record.GameRules;
    // Example: a lower path with CF 0 and height 2 takes MP +3, TH 0 and the depth-2 rule in place
    // of the record's values and its description gains " Depth 2"; a natural crevasse keeps its
    // record values and only gains the depth text.
    if (cf == 0 && height > 0) {
        if (!(layer == Layer::NaturalPaths && containsNoCase(record.Description, "crevasse"))) {
            const DepthRule rule = depthRule(height);
            v.mp = rule.mp;
            v.th = rule.th;
            v.rules = rule.rules;
        }
        v.description += " Depth " + std::to_string(height);
    }
    return v;
}

// The row values of a cell in a section; nothing when the cell holds nothing of that section.
std::optional<CellValues> cellValues(DataSheetSection section, const HexCell& cell, const MapModel& map,
                                     const PaletteTables& palette)
{
    // Each case returns nothing when the layer value is below 1, which is how an empty layer
    // reads; AddOns also gives nothing because add-ons are listed by addAddOnRows.
    switch (section) {
    case DataSheetSection::Terrain:
        if (cell.Terrain < 1)
            return std::nullopt;
        return graphicValues(palette.graphic(Layer::Terrain, cell.Terrain), Layer::Terrain, cell.Terrain, 0, 0, false);
    case DataSheetSection::Features:
        if (cell.Feature < 1)
            return std::nullopt;
        return graphicValues(palette.graphic(Layer::Features, cell.Feature), Layer::Features, cell.Feature,
                             cell.FeatureCF, cell.FeatureHeight, true);
    case DataSheetSection::Water: {
        if (cell.Water < 1)
            return std::nullopt;
        // The cell's water value indexes the map's depth table, so every hex of one water value
        // shares one depth and one row.
        const int depth = map.WaterDepth[cell.Water];
        const DepthRule rule = depthRule(depth);
        CellValues v;
        v.key = {cell.Water, 0, 0};
        v.pictureKind = Layer::Water;
        v.pictureNumber = cell.Water;
        v.description = "Water Depth " + std::to_string(depth);
        v.mp = rule.mp;
        v.th = rule.th;
        v.rules = rule.rules;
        return v;
    }
    case DataSheetSection::NaturalPaths:
        if (cell.NaturalPath < 1)
            return std::nullopt;
        return pathValues(palette.path(Layer::NaturalPaths, pathTypeOfSlot(cell.NaturalPath)), Layer::NaturalPaths,
                          cell.NaturalPath, cell.NaturalCF, cell.NaturalHeight);
    case DataSheetSection::LowerPaths:
        if (cell.LowerPath < 1)
            return std::nullopt;
        return pathValues(palette.path(Layer::LowerPaths, pathTypeOfSlot(cell.LowerPath)), Layer::LowerPaths,
                          cell.LowerPath, cell.LowerCF, cell.LowerHeight);
    case DataSheetSection::UpperPaths:
        if (cell.UpperPath < 1)
            return std::nullopt;
        // The path table is looked up through groupOfLayer, while the picture kind and the key
        // still use the upper-path layer.
        return pathValues(palette.path(groupOfLayer(Layer::UpperPaths), pathTypeOfSlot(cell.UpperPath)),
                          Layer::UpperPaths, cell.UpperPath, cell.UpperCF, cell.UpperHeight);
    case DataSheetSection::Details:
        if (cell.Detail < 1)
            return std::nullopt;
        return graphicValues(palette.graphic(Layer::Details, cell.Detail), Layer::Details, cell.Detail, cell.DetailCF,
                             cell.DetailHeight, true);
    case DataSheetSection::Walls: {
        // Walls stand on the outside edges of a walled area: a hex with no edge of its own has none.
        if (cell.WallSides < 1)
            return std::nullopt;
        CellValues v = graphicValues(palette.graphic(Layer::Walls, cell.Wall), Layer::Walls, cell.Wall, cell.WallCF,
                                     cell.WallHeight, true);
        // Zeroing the graphic after the values are read makes walls group by CF and height alone,
        // and the row shows the wall button instead of a graphic.
        v.key.graphic = 0;
        v.description = "Wall";
        v.pictureKind = DataSheetWallButton;
        v.pictureNumber = 0;
        return v;
    }
    case DataSheetSection::AddOns:
        break;
    }
    return std::nullopt;
}

// Zero prints blank; positives get a sign, e.g. 2 gives "+2" and -4 gives "-4".
std::string signedText(int v)
{
    if (v == 0)
        return {};
    return v > 0 ? "+" + std::to_string(v) : std::to_string(v);
}

std::string plainText(int v)
{
    return v == 0 ? std::string() : std::to_string(v);
}

// The printed row: the class of a CF, the movement and to-hit defaults it brings, its capacity when
// it has no height, and the PS roll of entering or leaving a tall, strong structure.
DataSheetRow printedRow(DataSheetSection section, CellValues v, std::vector<std::string> hexes)
{
    // Index 0 is never printed: cls is 1 to 4 whenever a CF is set, negative CFs included.
    static constexpr std::array<const char*, 5> ClassNames{"", "Light", "Medium", "Heavy", "Hardened"};
    DataSheetRow row;
    row.section = section;
    row.pictureKind = v.pictureKind;
    row.pictureNumber = v.pictureNumber;
    row.description = v.description;
    if (v.cf != 0) {
        // Below 40 is Light, below 90 Medium, below 120 Heavy, otherwise Hardened; e.g. CF 100
        // with height 3 and no MP or TH of its own gives Heavy, MP +3 and TH -4.
        const int cls = v.cf < 40 ? 1 : v.cf < 90 ? 2 : v.cf < 120 ? 3 : 4;
        row.classLine = std::string("Class:  ") + ClassNames[std::size_t(cls)];
        if (v.mp == 0 && v.height > 0)
            v.mp = cls;
        if (v.th == 0)
            v.th = -4;
        // Capacity is printed only for a CF without height, e.g. CF 45 with height 0 gives
        // "Capacity:  45 tons".
        if (v.height == 0)
            row.capacityLine = "Capacity:  " + std::to_string(v.cf) + " tons";
    }
    row.cf = plainText(v.cf);
    row.height = plainText(v.height);
    row.mp = signedText(v.mp);
    row.th = signedText(v.th);
    row.rules = v.rules;
    // The PS rule is added only when the record gave no rules and the structure has both CF and
    // height; a CF below 40 adds none.
    if (row.rules.empty() && v.cf != 0 && v.height != 0) {
        if (v.cf >= 120)
            row.rules = "+5 PS on enter/leave to avoid damage";
        else if (v.cf >= 90)
            row.rules = "+2 PS on enter/leave to avoid damage";
        else if (v.cf >= 40)
            row.rules = "+1 PS on enter/leave to avoid damage";
    }
    // The size is chosen from the count before the list is moved into the row.
    row.hexPointSize = hexListPointSize(int(hexes.size()));
    row.hexes = std::move(hexes);
    return row;
}

bool isPathSection(DataSheetSection section)
{
    return section == DataSheetSection::NaturalPaths || section == DataSheetSection::LowerPaths ||
           section == DataSheetSection::UpperPaths;
}

void addSectionRows(DataSheetSection section, const MapModel& map, const PaletteTables& palette,
                    std::vector<DataSheetRow>& rows)
{
    constexpr int Columns = LastListedColumn - FirstListedColumn + 1;
    constexpr int Rows = LastListedRow - FirstListedRow + 1;
    // Marks hexes already put in a row, so each hex appears in at most one row of the section and
    // a group starts at its first hex in scan order.
    std::array<std::array<bool, Rows>, Columns> listed{};
    const auto values = [&](int col, int row) { return cellValues(section, map.Grid(col, row), map, palette); };

    for (int col = FirstListedColumn; col <= LastListedColumn; ++col) {
        for (int row = FirstListedRow; row <= LastListedRow; ++row) {
            if (listed[std::size_t(col)][std::size_t(row)])
                continue;
            std::optional<CellValues> first = values(col, row);
            // A graphic without game data is left out; its hexes stay unlisted.
            if (!first || !first->hasData())
                continue;
            std::vector<std::string> hexes;
            // The scan continues from the group's first hex in the same column-major order, so the
            // hex list comes out in scan order.
            for (int c = col; c <= LastListedColumn; ++c) {
                for (int r = c == col ? row : FirstListedRow; r <= LastListedRow; ++r) {
                    bool& mark = listed[std::size_t(c)][std::size_t(r)];
                    if (mark)
                        continue;
                    const std::optional<CellValues> other = values(c, r);
                    if (other && other->key == first->key) {
                        mark = true;
                        hexes.push_back(hexNumber(c, r, map.Properties));
                    }
                }
            }
            // A path's depth has been told in its description; its height column stays blank.
            if (isPathSection(section) && first->cf == 0)
                first->height = 0;
            rows.push_back(printedRow(section, *first, std::move(hexes)));
        }
    }
}

// Every add-on is listed; add-ons alike in title, CF, height, modifiers and rules share a row.
void addAddOnRows(const MapModel& map, std::vector<DataSheetRow>& rows)
{
    // The record pointer refers into map.AddOns, which is only read while the groups are built and
    // turned into rows.
    struct AddOnGroup {
        const AddOnRecord* record;
        int number;
        std::vector<std::string> hexes;
    };
    std::vector<AddOnGroup> groups;
    for (int i = 0; i < map.addOnCount(); ++i) {
        const AddOnRecord& a = map.AddOns[std::size_t(i)].record;
        const auto same = [&a](const AddOnGroup& g) {
            const AddOnRecord& b = *g.record;
            return a.Title == b.Title && a.CF == b.CF && a.Height == b.Height && a.MoveModClass == b.MoveModClass &&
                   a.ToHitModClass == b.ToHitModClass && a.GameRules == b.GameRules;
        };
        // Linear search over the groups found so far, so groups keep the order of their first
        // add-on.
        auto group = std::find_if(groups.begin(), groups.end(), same);
        if (group == groups.end())
            group = groups.insert(groups.end(), AddOnGroup{&a, i + 1, {}});
        // Every add-on contributes its anchor hex, so two equal add-ons anchored on the same hex
        // list that hex twice.
        group->hexes.push_back(hexNumber(a.AnchorColumn, a.AnchorRow, map.Properties));
    }
    for (AddOnGroup& g : groups) {
        CellValues v;
        v.pictureKind = DataSheetAddOn;
        v.pictureNumber = g.number;
        v.description = g.record->Title;
        v.cf = g.record->CF;
        v.height = g.record->Height;
        v.mp = g.record->MoveModClass;
        v.th = g.record->ToHitModClass;
        v.rules = g.record->GameRules;
        rows.push_back(printedRow(DataSheetSection::AddOns, std::move(v), std::move(g.hexes)));
    }
}

}  // namespace

// An empty list gives an empty string; no separator follows the last hex.
std::string DataSheetRow::hexList() const
{
    std::string list;
    for (const std::string& hex : hexes) {
        if (!list.empty())
            list += ", ";
        list += hex;
    }
    return list;
}

// Steps are checked in order and the first bound at or above n wins: 30 hexes give 8.5 points, 187
// give 4, and more than 187 give 3.
double hexListPointSize(int n)
{
    struct Step {
        int upTo;
        double points;
    };
    static constexpr std::array<Step, 9> Steps{
        {{28, 10}, {40, 8.5}, {45, 7.8}, {59, 7}, {66, 6.25}, {96, 5.5}, {104, 5}, {126, 4.75}, {187, 4}}};
    for (const Step& step : Steps)
        if (n <= step.upTo)
            return step.points;
    return 3;
}

std::vector<DataSheetRow> mapDataSheetRows(const MapModel& map, const PaletteTables& palette)
{
    std::vector<DataSheetRow> rows;
    // The order of this list is the printed section order; add-ons follow after it.
    for (DataSheetSection section : {DataSheetSection::Terrain, DataSheetSection::Features, DataSheetSection::Water,
                                     DataSheetSection::NaturalPaths, DataSheetSection::LowerPaths,
                                     DataSheetSection::UpperPaths, DataSheetSection::Details, DataSheetSection::Walls})
        addSectionRows(section, map, palette, rows);
    addAddOnRows(map, rows);
    return rows;
}

// Example with a measure where "ab cd" fits and "ab cd ef" does not: the loop stops at the space
// after "cd", returns "ab cd" and leaves "ef" in text.
std::string takeWrappedLine(std::string& text, double width, const TextWidth& measure)
{
    const auto trimmedWidth = [&](std::size_t end) {
        std::string_view part(text.data(), end);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        return measure(part);
    };
    std::size_t cut = std::string::npos;  // the longest part that fits ends here
    // A text without a space, or one that fits whole once trailing blanks are trimmed, is taken
    // whole.
    if (text.find(' ') == std::string::npos || trimmedWidth(text.size()) <= width) {
        cut = text.size();
    } else {
        for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1)) {
            if (trimmedWidth(space) > width)
                break;
            cut = space;
        }
        // Even the first word is too wide, so it is taken alone; each call still removes at least
        // one word.
        if (cut == std::string::npos)
            cut = text.find(' ');
    }
    std::string line = text.substr(0, cut);
    // Removes the line and the space it was cut at; when the cut is the end of the text, min keeps
    // the erase within the string.
    text.erase(0, std::min(text.size(), cut + 1));
    return line;
}

}  // namespace tavelin
