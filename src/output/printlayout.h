#pragma once

// The print layout: how the map is scaled and divided into printer sheets. Plain values and pure
// functions, so that the Print dialog, printing and `tavelin-cli print` lay a map out alike.
// Every length is in inches; centimetres are only a way of showing them.

#include "model/settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

class IniFile;

// The printed map keeps the full-resolution map's shape (3073 / 3775) and its 17 rows of hexes.
inline constexpr double MapAspect = 0.8140397;
inline constexpr int MapSheetHexRows = 17;
inline constexpr double StandardMapHeight = 22.0;  // the standard sheet of the game
inline constexpr double FourInchMapHeight = 68.0;  // 17 rows of 4-inch hexes
inline constexpr double DefaultCustomHeight = 34.0;
inline constexpr double CentimetresPerInch = 2.54;
// What a typed count leaves free around the sheet, and the margins of a single sheet.
inline constexpr double SheetMargin = 0.1;
// The strip of map neighbouring sheets may repeat, for trimming or gluing one over the next.
inline constexpr double MaxOverlap = 1.0;
// The largest printed map: 1000 inches (25.4 m) high, the most the Print dialog takes. A poster
// page is at most 200 inches on a side (what PDF readers show), so its map is at most 199 high.
inline constexpr double MaxPrintedMapHeight = 1000.0;
inline constexpr double PosterMargin = 0.5;
inline constexpr double MaxPosterMapHeight = 199.0;
// The most pages one print job makes.
inline constexpr int MaxJobPages = 2000;

// Numbered as the "MapType" setting stores them.
enum class MapSizeType { Standard = 0, FourInchHexes = 1, Custom = 2, FitToOneSheet = 3 };
enum class LengthUnit { Inches = 0, Centimetres = 1 };
enum class PrintOrientation { Portrait = 1, Landscape = 2 };

struct PrintLayout {
    std::string currentPrinter;  // the device name of the printer chosen in the dialog
    double PW = 0.0;             // printable width and height in the chosen orientation
    double PH = 0.0;
    MapSizeType mapType = MapSizeType::Standard;
    double customHeight = DefaultCustomHeight;
    double MH = StandardMapHeight;  // printed size of the whole map
    double MW = StandardMapHeight * MapAspect;
    double hexFlats = StandardMapHeight / MapSheetHexRows;
    int rows = 0;  // printer sheets down and across
    int columns = 0;
    double SH = 0.0;  // printed area of one sheet
    double SW = 0.0;
    LengthUnit units = LengthUnit::Inches;
    PrintOrientation orientation = PrintOrientation::Portrait;
    bool highResolution = false;
    bool printMapSheets = true;
    bool printInfoSheet = true;
    int pageChoice = 0;        // 0 every sheet, k only sheet k
    bool singleSheet = false;  // only the upper-left full-size sheet
    bool confirmed = false;    // set by OK; the print command prints only then
    // Sheets that tape together: neighbouring sheets repeat `overlap` inches of map; marks in the
    // margin show where each sheet's map begins and its overlap starts, and name its place; an
    // assembly page before the sheets shows the whole map divided into them. A poster is the whole
    // map on one page of its own size with crop marks, for a print shop.
    double overlap = 0.0;
    bool alignmentMarks = false;
    bool assemblyGuide = false;
    bool poster = false;

    int sheets() const { return rows * columns; }
    // The overlap the sheets use: none on a poster or a single sheet.
    double sheetOverlap() const { return poster || singleSheet ? 0.0 : overlap; }
    // The assembly page prints before the map sheets when there are sheets to assemble.
    bool printsAssemblyGuide() const { return assemblyGuide && printMapSheets && !poster && !singleSheet; }
};

// The layout the settings file's Printing section describes (printable area still unknown). A
// stored resolution counts by its absolute value, so 1 means high as -1 does.
PrintLayout printLayoutFromSettings(const PrintingSettings& settings);

// The Printing keys as OK writes them.
std::vector<IniEntry> printingSettingsEntries(const PrintLayout& layout);
std::string writePrintingSettings(const IniFile& ini, const PrintLayout& layout);

// The map height of the layout's size type: 22 inches, 68 inches, the custom height, or for "Fit
// to 1 Sheet" the smaller of (PW - 0.1) / A and PH.
double mapHeightOfType(const PrintLayout& layout);

// A size option or single-sheet click: the map height from the type, width and hex flats following.
void applyMapSize(PrintLayout& layout);

// The layout from the map size: the height of the type (the four-inch and custom types keep the
// height in force), then the fewest rows and columns whose sheets fit the printable area. With an
// overlap o, n sheets of width w cover n * w - (n - 1) * o of the map. A poster is one sheet the
// size of the map (and "Fit to 1 Sheet" does not apply to it: it prints the standard size).
void layoutFromMapSize(PrintLayout& layout);

// A count typed into the Rows or Columns box: it becomes that count, the other one 100, the size
// type custom; the smaller count drives the map size, which is as large as its sheets allow with
// 0.1 inch to spare, and the other count follows. False (the layout untouched) for 0 or less.
enum class SheetCount { Rows, Columns };
bool layoutFromTypedCount(PrintLayout& layout, SheetCount which, int typed);

// A length typed into the height, width or hex flats box, in the selected unit: a non-zero value
// sets the map height (and the custom height); the layout is then recomputed from the map size.
// False, and the map height kept, for a value that would make the map higher than the largest
// printed map.
enum class LengthBox { Height, Width, Flats };
bool layoutFromLength(PrintLayout& layout, LengthBox box, double valueInUnits);

// The overlap typed in the selected unit, kept within 0 .. 1 inch; the layout follows.
void layoutFromOverlap(PrintLayout& layout, double valueInUnits);

// What a length box reads: the number its leading characters form, "," counting as a decimal point.
double lengthEntryValue(std::string_view text);

// True while a sheet's printed area exceeds the printable area (shown white on light red).
bool sheetTooLarge(const PrintLayout& layout);

// Why OK refuses the layout (a count not positive, a sheet larger than the printable area, a page
// that does not exist, a map higher than the largest printed map, a job of more pages than one job
// holds); empty when it is accepted.
std::string layoutRefusal(const PrintLayout& layout);
// The refusals a user cannot see in the dialog's boxes (its size bounds), which OK states in words;
// empty otherwise.
std::string layoutSizeRefusal(const PrintLayout& layout);

// The pages the map sheets of a job take: the chosen sheets, or the poster, and the assembly page.
long long mapPageCount(const PrintLayout& layout);

// A length as the boxes show it: "0.00" in inches, "0.0" in centimetres.
std::string lengthText(double inches, LengthUnit units);
// A length with its unit, as texts state it: 22.00" or 55.9 cm.
std::string lengthWithUnit(double inches, LengthUnit units);
// A height and width as the area labels show them: 8.00" x 10.50" or 20.3 cm x 26.7 cm.
std::string areaText(double heightInches, double widthInches, LengthUnit units);
// "Height, in.:", "Width, cm:", "Hex Flats, in.:" ...
std::string lengthBoxLabel(LengthBox box, LengthUnit units);

// The entries of "Print Pages:": "All" then 1 .. sheets; "1" alone for the single sheet.
std::vector<std::string> printPageEntries(const PrintLayout& layout);

// --- Cutting the map into sheets ---

// Sheets are numbered 1 .. rows x columns row by row from the top left.
struct SheetPosition {
    int row = 1;
    int column = 1;
    bool operator==(const SheetPosition&) const = default;
};
SheetPosition sheetPosition(int sheet, int columns);

// The sheets a job prints: all of them for page choice 0, otherwise the chosen one (none when it
// does not exist).
std::vector<int> selectedSheets(const PrintLayout& layout);

enum class PrintMethod {
    FullResolutionSheets,  // each sheet rendered on its own at full resolution
    FullResolutionSingle,  // the upper-left sheet rendered at full resolution
    HalfResolutionSheets,  // the map rendered once at half resolution and cut into sheets
    HalfResolutionSingle,
    FitToOneSheet,  // the half-resolution map on one page
};
PrintMethod printMethod(const PrintLayout& layout);

// A window of the full 3073 x 3775 map image in pixels.
struct PixelWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelWindow&) const = default;
};
// The full-resolution window of sheet i: its cell of the columns x rows grid, rounded; with an
// overlap the cells are one sheet wide and high and overlap by the overlap.
PixelWindow fullResolutionSheetWindow(const PrintLayout& layout, int sheet);

// The part of the map sheet i holds, as fractions of the map's width and height (0 .. 1).
struct MapFraction {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};
MapFraction sheetMapFraction(const PrintLayout& layout, int sheet);
// The part of the full-resolution map that one sheet holds at the layout's scale, from the origin.
PixelWindow singleSheetWindow(const PrintLayout& layout);

// A rectangle on the printable area, in inches.
struct PageRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};
// A sheet of SW x SH centred on the printable area.
PageRect centredSheetRect(const PrintLayout& layout);
// The single sheet: the printable area less 0.05 inch on every side.
PageRect singleSheetRect(const PrintLayout& layout);
// A poster's page: the map with the poster margin on every side; and the map on it.
struct PageSize {
    double width = 0.0;
    double height = 0.0;
};
PageSize posterPageSize(const PrintLayout& layout);
PageRect posterMapRect(const PrintLayout& layout);

}  // namespace tavelin
