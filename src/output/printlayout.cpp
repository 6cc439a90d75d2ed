/*
 * Builds a PrintLayout (map size, sheet counts and sheet sizes) from the stored Printing settings,
 * the printable area and values typed into the dialog. It then turns that layout back into
 * settings entries, refusal messages, page lists and the pixel and page rectangles that each sheet
 * prints from. The entry points layoutFromMapSize, layoutFromTypedCount, layoutFromLength and
 * layoutFromOverlap each settle MH first. MW and hexFlats then follow the height, and SH and SW
 * follow the counts. PW and PH must be set before these run, since printLayoutFromSettings leaves
 * them at zero; layoutRefusal then decides whether the result may print.
 */
#include "output/printlayout.h"

#include "model/inifile.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavelin {

namespace {

// The full-resolution map image the sheets are cut from.
constexpr int ImageWidth = 3073;
constexpr int ImageHeight = 3775;

// What a typed count takes from the printable area for the count that follows it.
constexpr double FollowingSheetMargin = 0.08;

// A count typed into one box sets the other to this, so that the typed one drives.
constexpr int UndrivenCount = 100;

// The bounds of stored sizes: a map 1000 inches (25 m) high, 1000 sheets down or across. Beyond
// them a settings file would only ask for print runs no printer finishes and counts that overflow.
constexpr double MaxStoredMapHeight = MaxPrintedMapHeight;
constexpr int MaxStoredSheetCount = 1000;
// Counts the layout computes stay below this, so that rows x columns is always a whole number.
constexpr double MaxCountedSheets = 40000;

// MH is the one size the others derive from, so any code that changes MH must call this or MW and
// hexFlats keep the old size; MH 22 gives MW about 17.91 and hexFlats about 1.29.
void sizeFollowsHeight(PrintLayout& layout)
{
    layout.MW = layout.MH * MapAspect;
    layout.hexFlats = layout.MH / MapSheetHexRows;
}

// n sheets of length s with an overlap o cover n * s - (n - 1) * o.
double sheetLength(double mapLength, int count, double overlap)
{
    // Solving n * s - (n - 1) * o = L for s: a 22-inch map in 3 rows with 0.5 overlap gets sheets
    // of (22 + 1) / 3, about 7.67 inches. A count of 0 gives 0 rather than dividing by zero.
    return count > 0 ? (mapLength + (count - 1) * overlap) / count : 0.0;
}

// Reads rows and columns as already set, so callers settle the counts first; the overlap is zero
// for posters and single sheets.
void sheetSizeFollowsCounts(PrintLayout& layout)
{
    const double o = layout.sheetOverlap();
    layout.SH = sheetLength(layout.MH, layout.rows, o);
    layout.SW = sheetLength(layout.MW, layout.columns, o);
}

int boundedCount(double count)
{
    // NaN or infinity, as from dividing by a zero page, becomes 0 sheets; clamping before the int
    // conversion keeps the cast in range.
    return std::isfinite(count) ? int(std::clamp(count, 0.0, MaxCountedSheets)) : 0;
}

// The fewest sheets of `page` inches that cover `length` inches of map, each after the first
// moving on by `page - overlap`.
int sheetsToCover(double length, double page, double overlap)
{
    // With no overlap every sheet advances a full page; subtracting 0.001 keeps an exact multiple
    // from needing an extra sheet: 22 inches on 11-inch pages gives floor(21.999 / 11) + 1 = 2.
    if (overlap <= 0)
        return boundedCount(std::floor((length - 0.001) / page) + 1);
    // A page no longer than the overlap never advances, so no count covers the map; the 0 returned
    // is what layoutRefusal reports as an overlap too large.
    if (page <= overlap)
        return 0;
    if (length <= page)
        return 1;
    // A 22-inch map on 10-inch pages with 0.5 overlap: floor(21.499 / 9.5) + 1 = 3 sheets,
    // covering 3 * 10 - 2 * 0.5 = 29 inches, where 2 sheets cover only 19.5.
    return boundedCount(std::floor((length - overlap - 0.001) / (page - overlap)) + 1);
}

std::string formatted(const char* format, double value)
{
    char text[64];
    // snprintf writes at most 63 characters and always ends the text, so a very long number is cut
    // short.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

PrintLayout printLayoutFromSettings(const PrintingSettings& s)
{
    PrintLayout layout;
    layout.currentPrinter = s.CurrentPrinter;
    // MapType values outside 0..3 read as Standard, so mapHeightOfType's switch only ever sees a
    // declared type.
    layout.mapType = s.MapType >= 0 && s.MapType <= 3 ? MapSizeType(s.MapType) : MapSizeType::Standard;
    // A custom height that cannot print (zero, negative, not a number) falls back to the default;
    // one beyond any print run (infinity too) is cut to the largest.
    layout.customHeight =
        s.CustomHeight > 0 ? std::min(double(s.CustomHeight), MaxStoredMapHeight) : DefaultCustomHeight;
    // Any Units value other than 1 reads as inches and any orientation other than 2 as portrait.
    layout.units = s.Units == 1 ? LengthUnit::Centimetres : LengthUnit::Inches;
    layout.orientation = s.PrintOrient == 2 ? PrintOrientation::Landscape : PrintOrientation::Portrait;
    layout.highResolution = s.PrintRes != 0;
    layout.printMapSheets = s.PrintMap != 0;
    layout.printInfoSheet = s.PrintInfo != 0;
    // Negative stored counts become 0, and counts above MaxStoredSheetCount are cut to it.
    layout.rows = std::clamp<int>(s.PrintRows, 0, MaxStoredSheetCount);
    layout.columns = std::clamp<int>(s.PrintCols, 0, MaxStoredSheetCount);
    layout.overlap = s.Overlap > 0 ? std::min(double(s.Overlap), MaxOverlap) : 0.0;  // NaN too reads as none
    layout.alignmentMarks = s.AlignMarks != 0;
    layout.assemblyGuide = s.AssemblyGuide != 0;
    layout.poster = s.Poster != 0;
    // Only the custom type takes a stored height. FitToOneSheet gets the standard height here
    // because its own height depends on the printable area, which is still zero.
    layout.MH = layout.mapType == MapSizeType::Custom          ? layout.customHeight
                : layout.mapType == MapSizeType::FourInchHexes ? FourInchMapHeight
                                                               : StandardMapHeight;
    sizeFollowsHeight(layout);
    return layout;
}

std::vector<IniEntry> printingSettingsEntries(const PrintLayout& layout)
{
    // Enums are written as their integer values, the numbering the header gives them for the
    // settings.
    const auto number = [](long long v) { return std::to_string(v); };
    return {
        {"Printing", "CurrentPrinter", layout.currentPrinter},
        {"Printing", "CustomHeight", settingsNumber(float(layout.customHeight))},
        {"Printing", "Units", number(int(layout.units))},
        {"Printing", "MapType", number(int(layout.mapType))},
        {"Printing", "PrintOrient", number(int(layout.orientation))},
        {"Printing", "PrintRes", number(layout.highResolution ? -1 : 0)},
        {"Printing", "PrintMap", number(layout.printMapSheets ? 1 : 0)},
        {"Printing", "PrintInfo", number(layout.printInfoSheet ? 1 : 0)},
        {"Printing", "PrintRows", number(layout.rows)},
        {"Printing", "PrintCols", number(layout.columns)},
        {"Printing", "Overlap", settingsNumber(float(layout.overlap))},
        {"Printing", "AlignMarks", number(layout.alignmentMarks ? 1 : 0)},
        {"Printing", "AssemblyGuide", number(layout.assemblyGuide ? 1 : 0)},
        {"Printing", "Poster", number(layout.poster ? 1 : 0)},
    };
}

std::string writePrintingSettings(const IniFile& ini, const PrintLayout& layout)
{
    return ini.writeTexts(printingSettingsEntries(layout));
}

double mapHeightOfType(const PrintLayout& layout)
{
    switch (layout.mapType) {
    case MapSizeType::Standard:
        return StandardMapHeight;
    case MapSizeType::FourInchHexes:
        return FourInchMapHeight;
    case MapSizeType::Custom:
        return layout.customHeight;
    case MapSizeType::FitToOneSheet:
        // A poster's page takes the map's own size, so there is no sheet to fit and the standard
        // height is used.
        if (layout.poster)
            return StandardMapHeight;
        break;
    }
    // The largest map whose width fits the printable width less SheetMargin, but no taller than
    // PH: with PW 8 and PH 10.5, 7.9 / 0.814 is about 9.70, under 10.5.
    return std::min((layout.PW - SheetMargin) / MapAspect, layout.PH);
}

void applyMapSize(PrintLayout& layout)
{
    // Leaves rows, columns, SH and SW as they were; layoutFromMapSize recomputes those.
    layout.MH = mapHeightOfType(layout);
    sizeFollowsHeight(layout);
}

void layoutFromMapSize(PrintLayout& layout)
{
    // Only these two types reread their height; the four-inch and custom types keep the MH in
    // force, so a height just typed through layoutFromLength survives.
    if (layout.mapType == MapSizeType::FitToOneSheet || layout.mapType == MapSizeType::Standard)
        layout.MH = mapHeightOfType(layout);
    sizeFollowsHeight(layout);
    if (layout.poster) {
        // A poster's overlap is zero, so its one sheet comes out exactly MH by MW.
        layout.rows = layout.columns = 1;
        sheetSizeFollowsCounts(layout);
        return;
    }
    // A printable area of nothing (no printer) leaves no way to lay the map out.
    if (layout.PW <= 0 || layout.PH <= 0) {
        layout.rows = layout.columns = 0;
        layout.SH = layout.SW = 0.0;
        return;
    }
    // Counting rows against PH and columns against PW, then spreading the map evenly over them,
    // keeps each sheet within the printable area.
    layout.rows = sheetsToCover(layout.MH, layout.PH, layout.sheetOverlap());
    layout.columns = sheetsToCover(layout.MW, layout.PW, layout.sheetOverlap());
    sheetSizeFollowsCounts(layout);
}

bool layoutFromTypedCount(PrintLayout& layout, SheetCount which, int typed)
{
    // The false return tells the caller nothing changed.
    if (typed <= 0)
        return false;
    // The other count is set to UndrivenCount so the typed one is the smaller and drives. Once the
    // typed count exceeds 100, the other box's 100 drives instead.
    layout.rows = which == SheetCount::Rows ? typed : UndrivenCount;
    layout.columns = which == SheetCount::Columns ? typed : UndrivenCount;
    layout.mapType = MapSizeType::Custom;
    // Every sheet after the first moves on by its length less the overlap.
    const double o = layout.sheetOverlap();
    // Counts the first sheet plus one for each step of page - o the rest of the length needs; 0
    // when the page cannot exceed the overlap.
    const auto following = [o](double length, double page) {
        return page - o > 0 ? boundedCount(std::floor((length - o) / (page - o)) + 1) : 0;
    };
    if (layout.rows < layout.columns) {
        // With rows driving, each row gives its page height less SheetMargin, less each overlap
        // repeated between rows: PH 10, 2 rows, o 0.5 gives 9.9 * 2 - 0.5 = 19.3 inches.
        layout.MH = (layout.PH - SheetMargin) * layout.rows - (layout.rows - 1) * o;
        layout.MW = layout.MH * MapAspect;
        layout.columns = following(layout.MW, layout.PW - FollowingSheetMargin);
    } else {
        layout.MW = (layout.PW - SheetMargin) * layout.columns - (layout.columns - 1) * o;
        layout.MH = layout.MW / MapAspect;
        layout.rows = following(layout.MH, layout.PH - FollowingSheetMargin);
    }
    layout.hexFlats = layout.MH / MapSheetHexRows;
    // The new height becomes the custom height, so the Custom type keeps it when saved or laid out
    // again.
    layout.customHeight = layout.MH;
    sheetSizeFollowsCounts(layout);
    return true;
}

bool layoutFromLength(PrintLayout& layout, LengthBox box, double valueInUnits)
{
    // NaN and infinite entries are refused without touching the layout.
    if (!std::isfinite(valueInUnits))
        return false;
    // A zero entry changes no size but still recomputes the layout from the current height.
    if (valueInUnits != 0.0) {
        const double inches =
            layout.units == LengthUnit::Centimetres ? valueInUnits / CentimetresPerInch : valueInUnits;
        double height = inches;
        // Width and hex flats become the height they imply: a width of 17.91 gives about 22, and a
        // hex flat of 2 gives 34.
        if (box == LengthBox::Width)
            height = inches / MapAspect;
        else if (box == LengthBox::Flats)
            height = inches * MapSheetHexRows;
        // The bound is checked on the height, whichever box was typed into; on refusal the layout
        // is unchanged.
        if (height > MaxPrintedMapHeight)
            return false;
        layout.MH = height;
        sizeFollowsHeight(layout);
        layout.customHeight = layout.MH;
    }
    layoutFromMapSize(layout);
    return true;
}

void layoutFromOverlap(PrintLayout& layout, double valueInUnits)
{
    const double inches =
        layout.units == LengthUnit::Centimetres ? valueInUnits / CentimetresPerInch : valueInUnits;
    // Zero, negative and NaN all read as no overlap, and anything above MaxOverlap is cut to it: 5
    // cm is about 1.97 inches, cut to 1.0.
    layout.overlap = inches > 0 ? std::min(inches, MaxOverlap) : 0.0;
    layoutFromMapSize(layout);
}

double lengthEntryValue(std::string_view text)
{
    // Copied because the view cannot be changed in place; "12,5" then reads as 12.5.
    std::string decimalPoint(text);
    std::replace(decimalPoint.begin(), decimalPoint.end(), ',', '.');
    return NumberOf(decimalPoint);
}

bool sheetTooLarge(const PrintLayout& layout)
{
    // A poster is never too large, since its page takes the map's size.
    return !layout.poster && (layout.SW > layout.PW || layout.SH > layout.PH);
}

long long mapPageCount(const PrintLayout& layout)
{
    if (!layout.printMapSheets)
        return 0;
    if (layout.poster)
        return 1;
    // The product is taken in long long after negative counts become zero; a single sheet counts
    // as one.
    const long long sheets = layout.singleSheet ? 1 : (long long)std::max(layout.rows, 0) * std::max(layout.columns, 0);
    // A chosen page prints one sheet if it exists and none otherwise: in a 3 x 4 layout, page 5
    // gives 1 and page 13 gives 0.
    const long long chosen = layout.pageChoice == 0 ? sheets : layout.pageChoice <= sheets ? 1 : 0;
    return chosen + (layout.printsAssemblyGuide() ? 1 : 0);
}

std::string layoutSizeRefusal(const PrintLayout& layout)
{
    // Tested before the general height bound, so a poster over 199 inches gets the poster message;
    // its page would be 199 + 2 * 0.5 = 200.
    if (layout.poster && layout.MH > MaxPosterMapHeight)
        return "a poster's map can be at most " + lengthWithUnit(MaxPosterMapHeight, layout.units) +
               " high (a page of " + lengthWithUnit(MaxPosterMapHeight + 2 * PosterMargin, layout.units) +
               "), not " + lengthWithUnit(layout.MH, layout.units);
    // Negated so that a NaN height is refused too.
    if (!(layout.MH <= MaxPrintedMapHeight))
        return "the printed map can be at most " + lengthWithUnit(MaxPrintedMapHeight, layout.units) +
               " high, not " + lengthWithUnit(layout.MH, layout.units);
    if (const long long pages = mapPageCount(layout); pages > MaxJobPages)
        return "the map would print on " + std::to_string(pages) + " pages; one print job holds at most " +
               std::to_string(MaxJobPages);
    return {};
}

std::string layoutRefusal(const PrintLayout& layout)
{
    // A poster skips this test because it prints on a page of its own size.
    if (!layout.poster && (layout.PW <= 0 || layout.PH <= 0))
        return "the printer has no printable area";
    if (std::string size = layoutSizeRefusal(layout); !size.empty())
        return size;
    if (layout.rows <= 0 || layout.columns <= 0) {
        // sheetsToCover returns 0 counts when the overlap is not smaller than the page, so that
        // cause is named before the general one.
        if (layout.sheetOverlap() >= std::min(layout.PW, layout.PH))
            return "the overlap (" + lengthWithUnit(layout.sheetOverlap(), layout.units) +
                   ") must be smaller than the printable area";
        return "the map needs at least one row and one column of sheets";
    }
    if (layout.MH <= 0)
        return "the map height must be more than 0";
    if (sheetTooLarge(layout))
        return "a sheet's printed area (" + areaText(layout.SH, layout.SW, layout.units) +
               ") is larger than the printable area (" + areaText(layout.PH, layout.PW, layout.units) + ")";
    const int pages = layout.singleSheet || layout.poster ? 1 : layout.sheets();
    // Page choice 0 means every sheet, so a 2 x 3 layout accepts 0 through 6.
    if (layout.pageChoice < 0 || layout.pageChoice > pages)
        return "page " + std::to_string(layout.pageChoice) + " does not exist: the map prints on " +
               std::to_string(pages) + (pages == 1 ? " sheet" : " sheets");
    return {};
}

std::string lengthText(double inches, LengthUnit units)
{
    return units == LengthUnit::Centimetres ? formatted("%.1f", inches * CentimetresPerInch)
                                            : formatted("%.2f", inches);
}

std::string lengthWithUnit(double inches, LengthUnit units)
{
    return lengthText(inches, units) + (units == LengthUnit::Centimetres ? " cm" : "\"");
}

std::string areaText(double heightInches, double widthInches, LengthUnit units)
{
    return lengthWithUnit(heightInches, units) + " x " + lengthWithUnit(widthInches, units);
}

std::string lengthBoxLabel(LengthBox box, LengthUnit units)
{
    // Any box other than Height and Width is labelled as hex flats.
    const char* name = box == LengthBox::Height ? "Height" : box == LengthBox::Width ? "Width" : "Hex Flats";
    return std::string(name) + (units == LengthUnit::Centimetres ? ", cm:" : ", in.:");
}

std::vector<std::string> printPageEntries(const PrintLayout& layout)
{
    if (layout.singleSheet || layout.poster)
        return {"1"};
    std::vector<std::string> entries{"All"};
    // A list no one scrolls through; a layout this large is refused anyway.
    const int listed = std::min(layout.sheets(), 20000);
    for (int i = 1; i <= listed; ++i)
        entries.push_back(std::to_string(i));
    return entries;
}

SheetPosition sheetPosition(int sheet, int columns)
{
    // Columns below 1 count as 1 so the division is defined; sheet 7 of 3 columns is row 6 / 3 + 1
    // = 3, column 7 - 6 = 1.
    columns = std::max(columns, 1);
    const int row = (sheet - 1) / columns + 1;
    return {row, sheet - (row - 1) * columns};
}

std::vector<int> selectedSheets(const PrintLayout& layout)
{
    const int sheets = layout.singleSheet || layout.poster ? 1 : layout.sheets();
    std::vector<int> selected;
    // A page choice out of range yields an empty list, so nothing prints.
    if (layout.pageChoice == 0) {
        for (int i = 1; i <= sheets; ++i)
            selected.push_back(i);
    } else if (layout.pageChoice >= 1 && layout.pageChoice <= sheets) {
        selected.push_back(layout.pageChoice);
    }
    return selected;
}

PrintMethod printMethod(const PrintLayout& layout)
{
    // FitToOneSheet wins over the resolution and single-sheet flags.
    if (layout.mapType == MapSizeType::FitToOneSheet)
        return PrintMethod::FitToOneSheet;
    if (layout.highResolution)
        return layout.singleSheet ? PrintMethod::FullResolutionSingle : PrintMethod::FullResolutionSheets;
    return layout.singleSheet ? PrintMethod::HalfResolutionSingle : PrintMethod::HalfResolutionSheets;
}

MapFraction sheetMapFraction(const PrintLayout& layout, int sheet)
{
    const SheetPosition at = sheetPosition(sheet, layout.columns);
    const double o = layout.sheetOverlap();
    // Without an overlap the map splits into equal cells: 3 columns start at 0, 1/3 and 2/3, each
    // 1/3 wide. With one, each sheet starts SW - o further on. With MW 17.91, 2 columns and o 0.5,
    // SW is 9.205, so the second sheet starts near 0.486, is about 0.514 wide, and ends at 1.
    if (o <= 0 || layout.MW <= 0 || layout.MH <= 0) {
        const double columns = std::max(layout.columns, 1), rows = std::max(layout.rows, 1);
        return {(at.column - 1) / columns, (at.row - 1) / rows, 1 / columns, 1 / rows};
    }
    return {(at.column - 1) * (layout.SW - o) / layout.MW, (at.row - 1) * (layout.SH - o) / layout.MH,
            layout.SW / layout.MW, layout.SH / layout.MH};
}

PixelWindow fullResolutionSheetWindow(const PrintLayout& layout, int sheet)
{
    if (layout.sheetOverlap() > 0) {
        // Both edges rounded, so that neighbours repeat the same pixels.
        const MapFraction f = sheetMapFraction(layout, sheet);
        const int left = int(nearest(f.x * ImageWidth)), top = int(nearest(f.y * ImageHeight));
        const int right = int(nearest((f.x + f.width) * ImageWidth));
        const int bottom = int(nearest((f.y + f.height) * ImageHeight));
        // Right and bottom are capped at the image size so rounding cannot reach past its edge.
        return {left, top, std::min(right, ImageWidth) - left, std::min(bottom, ImageHeight) - top};
    }
    const SheetPosition at = sheetPosition(sheet, layout.columns);
    // Without an overlap each window's start and size are rounded on their own from the even cell
    // size.
    const double cellWidth = double(ImageWidth) / std::max(layout.columns, 1);
    const double cellHeight = double(ImageHeight) / std::max(layout.rows, 1);
    return {int(nearest((at.column - 1) * cellWidth)), int(nearest((at.row - 1) * cellHeight)), int(nearest(cellWidth)),
            int(nearest(cellHeight))};
}

PixelWindow singleSheetWindow(const PrintLayout& layout)
{
    // A map of no size gets an empty window rather than a division by zero.
    if (layout.MW <= 0 || layout.MH <= 0)
        return {};
    // The share of the map the single sheet's area holds, in pixels: MH 22 and PH 11 give 3775 *
    // 10.9 / 22, about 1870 pixels high.
    return {0, 0, int(nearest(ImageWidth * (layout.PW - SheetMargin) / layout.MW)),
            int(nearest(ImageHeight * (layout.PH - SheetMargin) / layout.MH))};
}

PageRect centredSheetRect(const PrintLayout& layout)
{
    return {(layout.PW - layout.SW) / 2, (layout.PH - layout.SH) / 2, layout.SW, layout.SH};
}

PageRect singleSheetRect(const PrintLayout& layout)
{
    return {SheetMargin / 2, SheetMargin / 2, layout.PW - SheetMargin, layout.PH - SheetMargin};
}

PageSize posterPageSize(const PrintLayout& layout)
{
    // The poster margin on both sides: a 199-inch map needs a 200-inch page.
    return {layout.MW + 2 * PosterMargin, layout.MH + 2 * PosterMargin};
}

PageRect posterMapRect(const PrintLayout& layout)
{
    return {PosterMargin, PosterMargin, layout.MW, layout.MH};
}

}  // namespace tavelin
