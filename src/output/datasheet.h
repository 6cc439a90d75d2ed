#pragma once

// The map data sheet's table: every graphic on the map that carries game data, grouped as the
// players look it up at the table, with every printed value already as text. Plain C++: the page
// layout (datasheetprinter.h) only places these texts.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

struct MapModel;
struct PaletteTables;

// The sections of the table, in their printed order. Elevation levels are not listed.
enum class DataSheetSection { Terrain, Features, Water, NaturalPaths, LowerPaths, UpperPaths, Details, Walls, AddOns };

// The hex composition's kind of a row picture besides the layer numbers 0..6.
inline constexpr int DataSheetWallButton = 99;
inline constexpr int DataSheetAddOn = 13;

// One row of the table: a graphic of a layer (for layers with per-hex values one combination of
// graphic, CF and height), the walls of one CF and height, or a set of equal add-ons.
struct DataSheetRow {
    DataSheetSection section = DataSheetSection::Terrain;
    // What the picture shows: kind = the layer number (path layers with the path value
    // (type - 1) x 24 + 15), DataSheetWallButton, or DataSheetAddOn with the add-on's number (1..).
    int pictureKind = 0;
    int pictureNumber = 0;

    std::string description;
    std::string classLine;           // "Class:  Heavy"; empty when the CF is 0
    std::string capacityLine;        // "Capacity:  45 tons"; only for a CF without a height
    std::string cf, height, mp, th;  // as printed; empty when blank
    std::string rules;
    std::vector<std::string> hexes;  // hex numbers in scan order
    double hexPointSize = 10.0;      // the hex list gets smaller as it gets longer

    std::string hexList() const;  // the hex numbers joined by ", "
};

// The rows of every section, in section order; within a section in the order in which each group's
// first hex is met scanning columns 0..15, rows 0..16 (add-ons in list order).
std::vector<DataSheetRow> mapDataSheetRows(const MapModel& map, const PaletteTables& palette);

// The font size of a hex list of n hexes, in points.
double hexListPointSize(int n);

// Word wrapping: the longest leading part of `text`, cut at a space, whose width (trailing blanks
// removed) is at most `width`; that part and the one space after it leave `text`. When even the
// first word is wider, the whole first word is returned; a text without spaces is returned whole.
using TextWidth = std::function<double(std::string_view)>;
std::string takeWrappedLine(std::string& text, double width, const TextWidth& measure);

}  // namespace tavelin
