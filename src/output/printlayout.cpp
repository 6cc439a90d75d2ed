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
constexpr double MaxStoredMapHeight = 1000.0;
constexpr int MaxStoredSheetCount = 1000;

void sizeFollowsHeight(PrintLayout& layout)
{
    layout.MW = layout.MH * MapAspect;
    layout.hexFlats = layout.MH / MapSheetHexRows;
}

void sheetSizeFollowsCounts(PrintLayout& layout)
{
    layout.SH = layout.rows > 0 ? layout.MH / layout.rows : 0.0;
    layout.SW = layout.columns > 0 ? layout.MW / layout.columns : 0.0;
}

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

PrintLayout printLayoutFromSettings(const PrintingSettings& s)
{
    PrintLayout layout;
    layout.currentPrinter = s.CurrentPrinter;
    layout.mapType = s.MapType >= 0 && s.MapType <= 3 ? MapSizeType(s.MapType) : MapSizeType::Standard;
    // A custom height that cannot print (zero, negative, not a number) falls back to the default;
    // one beyond any print run (infinity too) is cut to the largest.
    layout.customHeight =
        s.CustomHeight > 0 ? std::min(double(s.CustomHeight), MaxStoredMapHeight) : DefaultCustomHeight;
    layout.units = s.Units == 1 ? LengthUnit::Centimetres : LengthUnit::Inches;
    layout.orientation = s.PrintOrient == 2 ? PrintOrientation::Landscape : PrintOrientation::Portrait;
    layout.highResolution = s.PrintRes != 0;
    layout.printMapSheets = s.PrintMap != 0;
    layout.printInfoSheet = s.PrintInfo != 0;
    layout.rows = std::clamp<int>(s.PrintRows, 0, MaxStoredSheetCount);
    layout.columns = std::clamp<int>(s.PrintCols, 0, MaxStoredSheetCount);
    layout.MH = layout.mapType == MapSizeType::Custom          ? layout.customHeight
                : layout.mapType == MapSizeType::FourInchHexes ? FourInchMapHeight
                                                               : StandardMapHeight;
    sizeFollowsHeight(layout);
    return layout;
}

std::vector<IniEntry> printingSettingsEntries(const PrintLayout& layout)
{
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
        break;
    }
    return std::min((layout.PW - SheetMargin) / MapAspect, layout.PH);
}

void applyMapSize(PrintLayout& layout)
{
    layout.MH = mapHeightOfType(layout);
    sizeFollowsHeight(layout);
}

void layoutFromMapSize(PrintLayout& layout)
{
    if (layout.mapType == MapSizeType::FitToOneSheet || layout.mapType == MapSizeType::Standard)
        layout.MH = mapHeightOfType(layout);
    sizeFollowsHeight(layout);
    // A printable area of nothing (no printer) leaves no way to lay the map out.
    if (layout.PW <= 0 || layout.PH <= 0) {
        layout.rows = layout.columns = 0;
        layout.SH = layout.SW = 0.0;
        return;
    }
    layout.rows = int(std::floor((layout.MH - 0.001) / layout.PH)) + 1;
    layout.columns = int(std::floor((layout.MW - 0.001) / layout.PW)) + 1;
    sheetSizeFollowsCounts(layout);
}

bool layoutFromTypedCount(PrintLayout& layout, SheetCount which, int typed)
{
    if (typed <= 0)
        return false;
    layout.rows = which == SheetCount::Rows ? typed : UndrivenCount;
    layout.columns = which == SheetCount::Columns ? typed : UndrivenCount;
    layout.mapType = MapSizeType::Custom;
    if (layout.rows < layout.columns) {
        layout.MH = (layout.PH - SheetMargin) * layout.rows;
        layout.MW = layout.MH * MapAspect;
        layout.columns = int(std::floor(layout.MW / (layout.PW - FollowingSheetMargin))) + 1;
    } else {
        layout.MW = (layout.PW - SheetMargin) * layout.columns;
        layout.MH = layout.MW / MapAspect;
        layout.rows = int(std::floor(layout.MH / (layout.PH - FollowingSheetMargin))) + 1;
    }
    layout.hexFlats = layout.MH / MapSheetHexRows;
    layout.customHeight = layout.MH;
    sheetSizeFollowsCounts(layout);
    return true;
}

void layoutFromLength(PrintLayout& layout, LengthBox box, double valueInUnits)
{
    if (valueInUnits != 0.0 && std::isfinite(valueInUnits)) {
        const double inches =
            layout.units == LengthUnit::Centimetres ? valueInUnits / CentimetresPerInch : valueInUnits;
        switch (box) {
        case LengthBox::Height:
            layout.MH = inches;
            break;
        case LengthBox::Width:
            layout.MH = inches / MapAspect;
            break;
        case LengthBox::Flats:
            layout.MH = inches * MapSheetHexRows;
            break;
        }
        sizeFollowsHeight(layout);
        layout.customHeight = layout.MH;
    }
    layoutFromMapSize(layout);
}

double lengthEntryValue(std::string_view text)
{
    std::string decimalPoint(text);
    std::replace(decimalPoint.begin(), decimalPoint.end(), ',', '.');
    return NumberOf(decimalPoint);
}

bool sheetTooLarge(const PrintLayout& layout)
{
    return layout.SW > layout.PW || layout.SH > layout.PH;
}

std::string layoutRefusal(const PrintLayout& layout)
{
    if (layout.PW <= 0 || layout.PH <= 0)
        return "the printer has no printable area";
    if (layout.rows <= 0 || layout.columns <= 0)
        return "the map needs at least one row and one column of sheets";
    if (layout.MH <= 0)
        return "the map height must be more than 0";
    if (sheetTooLarge(layout))
        return "a sheet's printed area (" + areaText(layout.SH, layout.SW, layout.units) +
               ") is larger than the printable area (" + areaText(layout.PH, layout.PW, layout.units) + ")";
    const int pages = layout.singleSheet ? 1 : layout.sheets();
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

std::string areaText(double heightInches, double widthInches, LengthUnit units)
{
    const auto length = [units](double inches) {
        return units == LengthUnit::Centimetres ? lengthText(inches, units) + " cm" : lengthText(inches, units) + "\"";
    };
    return length(heightInches) + " x " + length(widthInches);
}

std::string lengthBoxLabel(LengthBox box, LengthUnit units)
{
    const char* name = box == LengthBox::Height ? "Height" : box == LengthBox::Width ? "Width" : "Hex Flats";
    return std::string(name) + (units == LengthUnit::Centimetres ? ", cm:" : ", in.:");
}

std::vector<std::string> printPageEntries(const PrintLayout& layout)
{
    if (layout.singleSheet)
        return {"1"};
    std::vector<std::string> entries{"All"};
    for (int i = 1; i <= layout.sheets(); ++i)
        entries.push_back(std::to_string(i));
    return entries;
}

SheetPosition sheetPosition(int sheet, int columns)
{
    columns = std::max(columns, 1);
    const int row = (sheet - 1) / columns + 1;
    return {row, sheet - (row - 1) * columns};
}

std::vector<int> selectedSheets(const PrintLayout& layout)
{
    const int sheets = layout.singleSheet ? 1 : layout.sheets();
    std::vector<int> selected;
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
    if (layout.mapType == MapSizeType::FitToOneSheet)
        return PrintMethod::FitToOneSheet;
    if (layout.highResolution)
        return layout.singleSheet ? PrintMethod::FullResolutionSingle : PrintMethod::FullResolutionSheets;
    return layout.singleSheet ? PrintMethod::HalfResolutionSingle : PrintMethod::HalfResolutionSheets;
}

PixelWindow fullResolutionSheetWindow(const PrintLayout& layout, int sheet)
{
    const SheetPosition at = sheetPosition(sheet, layout.columns);
    const double cellWidth = double(ImageWidth) / std::max(layout.columns, 1);
    const double cellHeight = double(ImageHeight) / std::max(layout.rows, 1);
    return {int(nearest((at.column - 1) * cellWidth)), int(nearest((at.row - 1) * cellHeight)), int(nearest(cellWidth)),
            int(nearest(cellHeight))};
}

PixelWindow singleSheetWindow(const PrintLayout& layout)
{
    if (layout.MW <= 0 || layout.MH <= 0)
        return {};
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

}  // namespace tavelin
