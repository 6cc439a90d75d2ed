// The print layout: map size by type, sheets from the map size and from typed counts, typed
// lengths, the texts the dialog shows, OK's refusals, and how sheets are cut from the map.

#include "output/printlayout.h"

#include "model/inifile.h"
#include "model/settings.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavelin {
namespace {

// A printer whose printable area in landscape is 10.5 x 8 inches (letter less a quarter inch).
PrintLayout landscapeLetter(MapSizeType type = MapSizeType::Standard)
{
    // The printable area is set by hand instead of from a printer, then applyMapSize and
    // layoutFromMapSize run in that order, the same order every hand-built case below keeps.
    PrintLayout layout;
    layout.PW = 10.5;
    layout.PH = 8.0;
    layout.orientation = PrintOrientation::Landscape;
    layout.mapType = type;
    applyMapSize(layout);
    layoutFromMapSize(layout);
    return layout;
}

TEST(PrintLayoutTest, LayoutFromTheMapSize)
{
    // MH and MW are the map's printed height and width in inches; rows and columns are the sheet
    // counts layoutFromMapSize must reach for that printable area.
    struct Case {
        const char* name;
        MapSizeType type;
        double PW, PH, customHeight;
        double MH, MW;
        int rows, columns;
        const char* sheetArea;  // SH x SW as the dialog shows it
    };
    // Standard landscape traced: MH is 22 and MW = 22 x MapAspect = 17.91; rows are floor((22 -
    // 0.001) / 8) + 1 = 3 and columns floor(17.909 / 10.5) + 1 = 2, so a sheet is 22 / 3 = 7.33 by
    // 17.91 / 2 = 8.95 inches. The last case shows the 0.001 at work: 8 inches on an 8-inch page
    // is one row, not two.
    const Case cases[] = {
        {"standard landscape", MapSizeType::Standard, 10.5, 8.0, 34, 22.0, 17.91, 3, 2, "7.33\" x 8.95\""},
        {"standard portrait", MapSizeType::Standard, 8.0, 10.5, 34, 22.0, 17.91, 3, 3, "7.33\" x 5.97\""},
        {"four-inch hexes", MapSizeType::FourInchHexes, 10.5, 8.0, 34, 68.0, 55.35, 9, 6, "7.56\" x 9.23\""},
        {"custom", MapSizeType::Custom, 10.5, 8.0, 34, 34.0, 27.68, 5, 3, "6.80\" x 9.23\""},
        {"fit, landscape: the height limits", MapSizeType::FitToOneSheet, 10.5, 8.0, 34, 8.0, 6.51, 1, 1,
         "8.00\" x 6.51\""},
        {"fit, portrait: the width limits", MapSizeType::FitToOneSheet, 8.0, 10.5, 34, 9.70, 7.90, 1, 1,
         "9.70\" x 7.90\""},
        {"fit, a tiny page", MapSizeType::FitToOneSheet, 2.0, 1.0, 34, 1.0, 0.81, 1, 1, "1.00\" x 0.81\""},
        {"exactly one page high", MapSizeType::Custom, 10.5, 8.0, 8.0, 8.0, 6.51, 1, 1, "8.00\" x 6.51\""},
    };
    // The two fit cases differ: in landscape the map takes the full 8-inch height, while in
    // portrait its width is the page less 0.1, 7.90, and its height 7.90 / MapAspect = 9.70.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayout layout;
        layout.PW = c.PW;
        layout.PH = c.PH;
        layout.mapType = c.type;
        layout.customHeight = c.customHeight;
        // For Custom the height reaches MH through applyMapSize; the test below shows
        // layoutFromMapSize alone keeping whatever MH already holds for that type.
        applyMapSize(layout);
        layoutFromMapSize(layout);
        EXPECT_NEAR(layout.MH, c.MH, 0.005);
        EXPECT_NEAR(layout.MW, c.MW, 0.005);
        // In every case here the map is 17 hex flats high, so hexFlats is MH / 17.
        EXPECT_NEAR(layout.hexFlats, layout.MH / 17, 1e-9);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        // areaText writes height before width, so the text reads SH x SW.
        EXPECT_EQ(areaText(layout.SH, layout.SW, LengthUnit::Inches), c.sheetArea);
        EXPECT_FALSE(sheetTooLarge(layout));
        EXPECT_EQ(layoutRefusal(layout), "");
    }
}

TEST(PrintLayoutTest, TheFourInchAndCustomTypesKeepTheHeightInForce)
{
    // For Custom a height typed into MH survives layoutFromMapSize; once the type is Standard the
    // same call puts MH back to the standard 22 inches.
    PrintLayout layout = landscapeLetter(MapSizeType::Custom);
    layout.MH = 40;  // typed into the height box
    layoutFromMapSize(layout);
    EXPECT_DOUBLE_EQ(layout.MH, 40);
    layout.mapType = MapSizeType::Standard;
    layoutFromMapSize(layout);
    EXPECT_DOUBLE_EQ(layout.MH, 22);
}

TEST(PrintLayoutTest, TypedRowsOrColumns)
{
    struct Case {
        const char* name;
        SheetCount box;
        int typed;
        double MH;
        int rows, columns;
    };
    // Each typed count switches the layout to Custom and sizes the map from that many full sheets,
    // the page less 0.1 inch each; the other count then follows from MH x MapAspect. In these
    // cases neither count ends above 100.
    const Case cases[] = {
        // (8 - 0.1) x 2 = 15.8 high; 12.86 wide needs floor(12.86 / 10.42) + 1 = 2 columns.
        {"2 rows", SheetCount::Rows, 2, 15.8, 2, 2},
        {"1 row", SheetCount::Rows, 1, 7.9, 1, 1},
        // 100 rows is not fewer than the 100 columns: the columns drive, 10.4 x 100 wide.
        {"100 rows", SheetCount::Rows, 100, 10.4 * 100 / MapAspect, 162, 100},
        {"150 rows", SheetCount::Rows, 150, 10.4 * 100 / MapAspect, 162, 100},
        // (10.5 - 0.1) x 2 = 20.8 wide, 25.55 high needs floor(25.55 / 7.92) + 1 = 4 rows.
        {"2 columns", SheetCount::Columns, 2, 20.8 / MapAspect, 4, 2},
        // More than 100 columns: the 100 rows drive.
        {"150 columns", SheetCount::Columns, 150, 7.9 * 100, 100, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayout layout = landscapeLetter();
        // layoutFromTypedCount returns true when it takes the count; the sheet sizes are then
        // exact divisions of MH and MW by the counts, with no overlap here.
        ASSERT_TRUE(layoutFromTypedCount(layout, c.box, c.typed));
        EXPECT_EQ(layout.mapType, MapSizeType::Custom);
        EXPECT_NEAR(layout.MH, c.MH, 1e-6);
        EXPECT_NEAR(layout.customHeight, layout.MH, 1e-9);
        EXPECT_NEAR(layout.MW, layout.MH * MapAspect, 1e-6);
        EXPECT_NEAR(layout.hexFlats, layout.MH / 17, 1e-9);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_NEAR(layout.SH, layout.MH / layout.rows, 1e-9);
        EXPECT_NEAR(layout.SW, layout.MW / layout.columns, 1e-9);
    }
}

TEST(PrintLayoutTest, ATypedZeroIsIgnored)
{
    // A count below one is refused with false and changes nothing: counts, type and MH keep the
    // values they had before the call.
    PrintLayout layout = landscapeLetter();
    const PrintLayout before = layout;
    EXPECT_FALSE(layoutFromTypedCount(layout, SheetCount::Rows, 0));
    EXPECT_FALSE(layoutFromTypedCount(layout, SheetCount::Columns, -3));
    EXPECT_EQ(layout.rows, before.rows);
    EXPECT_EQ(layout.columns, before.columns);
    EXPECT_EQ(layout.mapType, MapSizeType::Standard);
    EXPECT_DOUBLE_EQ(layout.MH, before.MH);
}

TEST(PrintLayoutTest, TypedLengths)
{
    struct Case {
        const char* name;
        LengthUnit units;
        LengthBox box;
        double value;
        double MH;
    };
    // Each entry is converted to inches first: width 20 gives MH = 20 / MapAspect, 2 inches of
    // flats gives 2 x 17 = 34, 50.8 cm is 20 inches and 2.54 cm of flats is 17. A zero value
    // leaves the 34-inch custom height and only lays the sheets out again.
    const Case cases[] = {
        {"height in inches", LengthUnit::Inches, LengthBox::Height, 30, 30},
        {"width in inches", LengthUnit::Inches, LengthBox::Width, 20, 20 / MapAspect},
        {"flats in inches", LengthUnit::Inches, LengthBox::Flats, 2, 34},
        {"height in centimetres", LengthUnit::Centimetres, LengthBox::Height, 50.8, 20},
        {"flats in centimetres", LengthUnit::Centimetres, LengthBox::Flats, 2.54, 17},
        {"zero only recomputes", LengthUnit::Inches, LengthBox::Height, 0, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayout layout = landscapeLetter(MapSizeType::Custom);
        layout.units = c.units;
        layoutFromLength(layout, c.box, c.value);
        EXPECT_NEAR(layout.MH, c.MH, 1e-6);
        EXPECT_NEAR(layout.customHeight, c.MH, 1e-6);
        EXPECT_NEAR(layout.MW, c.MH * MapAspect, 1e-6);
        // Rows follow the map height on 8-inch pages: for 30 inches, floor(29.999 / 8) + 1 = 4.
        EXPECT_EQ(layout.rows, int(std::floor((c.MH - 0.001) / 8)) + 1);
    }
}

TEST(PrintLayoutTest, LengthEntriesReadACommaAsADecimalPoint)
{
    // Entry text is read with a comma as the decimal point and leading blanks skipped; empty text
    // reads as 0.
    EXPECT_DOUBLE_EQ(lengthEntryValue("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(lengthEntryValue("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(lengthEntryValue(""), 0);
    EXPECT_DOUBLE_EQ(lengthEntryValue(" 7"), 7);
}

TEST(PrintLayoutTest, CentimetresChangeTheTextsButNoLength)
{
    // Switching units and laying out again keeps every length in inches; only the texts change.
    // Inches show two decimals, centimetres one: 8 inches is 20.32 cm, shown 20.3, and 22 inches
    // is 55.88 cm, shown 55.9.
    PrintLayout layout = landscapeLetter();
    const PrintLayout inches = layout;
    layout.units = LengthUnit::Centimetres;
    layoutFromMapSize(layout);
    EXPECT_DOUBLE_EQ(layout.MH, inches.MH);
    EXPECT_DOUBLE_EQ(layout.SW, inches.SW);
    EXPECT_EQ(layout.rows, inches.rows);
    EXPECT_EQ(areaText(layout.PH, layout.PW, LengthUnit::Inches), "8.00\" x 10.50\"");
    EXPECT_EQ(areaText(layout.PH, layout.PW, LengthUnit::Centimetres), "20.3 cm x 26.7 cm");
    EXPECT_EQ(lengthText(layout.MH, LengthUnit::Inches), "22.00");
    EXPECT_EQ(lengthText(layout.MH, LengthUnit::Centimetres), "55.9");
    EXPECT_EQ(lengthBoxLabel(LengthBox::Height, LengthUnit::Inches), "Height, in.:");
    EXPECT_EQ(lengthBoxLabel(LengthBox::Width, LengthUnit::Centimetres), "Width, cm:");
    EXPECT_EQ(lengthBoxLabel(LengthBox::Flats, LengthUnit::Inches), "Hex Flats, in.:");
}

TEST(PrintLayoutTest, OkRefusesWhatCannotPrint)
{
    // layoutRefusal returns empty text for a layout OK may accept and a sentence saying why
    // otherwise.
    PrintLayout layout = landscapeLetter();
    EXPECT_EQ(layoutRefusal(layout), "");

    PrintLayout noRows = layout;
    noRows.rows = 0;
    EXPECT_NE(layoutRefusal(noRows), "");

    // 10.6 inches is wider than the 10.5-inch printable width; the refusal names both areas, each
    // as height x width.
    PrintLayout tooWide = layout;
    tooWide.SW = 10.6;
    EXPECT_TRUE(sheetTooLarge(tooWide));
    EXPECT_EQ(layoutRefusal(tooWide),
              "a sheet's printed area (7.33\" x 10.60\") is larger than the printable area (8.00\" x 10.50\")");

    // Page choices run from 1 to rows x columns, here 3 x 2 = 6, so 7 is refused and 6 accepted.
    PrintLayout noPage = layout;
    noPage.pageChoice = 7;
    EXPECT_EQ(layoutRefusal(noPage), "page 7 does not exist: the map prints on 6 sheets");
    noPage.pageChoice = 6;
    EXPECT_EQ(layoutRefusal(noPage), "");

    // A layout never given a printable area gets no rows, and that is refused.
    PrintLayout noPrinter;
    layoutFromMapSize(noPrinter);
    EXPECT_EQ(noPrinter.rows, 0);
    EXPECT_NE(layoutRefusal(noPrinter), "");
}

TEST(PrintLayoutTest, PrintPagesEntries)
{
    // The page list starts with All, page choice 0, then lists each sheet; a single-sheet layout
    // offers only its one page.
    PrintLayout layout = landscapeLetter();
    EXPECT_EQ(printPageEntries(layout), (std::vector<std::string>{"All", "1", "2", "3", "4", "5", "6"}));
    layout.singleSheet = true;
    EXPECT_EQ(printPageEntries(layout), (std::vector<std::string>{"1"}));
    layout.singleSheet = false;
    EXPECT_EQ(printPageEntries(layout).front(), "All");
}

TEST(PrintLayoutTest, SheetsAreNumberedRowByRow)
{
    // sheetPosition takes a sheet number and the column count and returns row then column,
    // counting along each row: sheet 5 of 2 columns is row (5 - 1) / 2 + 1 = 3, column (5 - 1) % 2
    // + 1 = 1.
    EXPECT_EQ(sheetPosition(1, 2), (SheetPosition{1, 1}));
    EXPECT_EQ(sheetPosition(2, 2), (SheetPosition{1, 2}));
    EXPECT_EQ(sheetPosition(4, 2), (SheetPosition{2, 2}));
    EXPECT_EQ(sheetPosition(5, 2), (SheetPosition{3, 1}));
    EXPECT_EQ(sheetPosition(7, 3), (SheetPosition{3, 1}));

    PrintLayout layout = landscapeLetter();
    // Page choice 0 selects every sheet, a number in range that one sheet, a number past the last
    // none at all, and a single-sheet layout sheet 1 only.
    EXPECT_EQ(selectedSheets(layout), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    layout.pageChoice = 4;
    EXPECT_EQ(selectedSheets(layout), (std::vector<int>{4}));
    layout.pageChoice = 9;
    EXPECT_TRUE(selectedSheets(layout).empty());
    layout.pageChoice = 0;
    layout.singleSheet = true;
    EXPECT_EQ(selectedSheets(layout), (std::vector<int>{1}));
}

TEST(PrintLayoutTest, FullResolutionSheetWindows)
{
    // Six renders of 1536 x 1258 pixels (the nearest integers to 3073 / 2 and 3775 / 3).
    const PrintLayout layout = landscapeLetter();
    // The full map render here is 3073 x 3775 pixels. Row 3 begins at 2517, the rounding of 2 x
    // 3775 / 3 = 2516.67 rather than 2 x 1258, so with its 1258 rows it ends exactly at the map's
    // bottom, 3775.
    EXPECT_EQ(fullResolutionSheetWindow(layout, 1), (PixelWindow{0, 0, 1536, 1258}));
    EXPECT_EQ(fullResolutionSheetWindow(layout, 2), (PixelWindow{1536, 0, 1536, 1258}));
    EXPECT_EQ(fullResolutionSheetWindow(layout, 4), (PixelWindow{1536, 1258, 1536, 1258}));
    EXPECT_EQ(fullResolutionSheetWindow(layout, 6), (PixelWindow{1536, 2517, 1536, 1258}));

    // The rect's offsets are measured from the printable area's corner, with the sheet centred on
    // it: (10.5 - 8.9544) / 2 on the left and (8 - 7.3333) / 2 at the top.
    const PageRect page = centredSheetRect(layout);
    EXPECT_NEAR(page.left, (10.5 - 8.9544) / 2, 1e-3);
    EXPECT_NEAR(page.top, (8 - 7.3333) / 2, 1e-3);
    EXPECT_NEAR(page.width, 8.9544, 1e-3);
    EXPECT_NEAR(page.height, 7.3333, 1e-3);
}

TEST(PrintLayoutTest, TheSingleSheetWindowHoldsWhatFitsOnOnePage)
{
    const PrintLayout layout = landscapeLetter();
    // 10.4 of 17.91 inches across, 7.9 of 22 inches down.
    EXPECT_EQ(singleSheetWindow(layout), (PixelWindow{0, 0, 1785, 1356}));
    // The single sheet sits 0.05 inch inside the printable area on each side, so it is 10.5 - 0.1
    // wide and 8 - 0.1 high; its window is that share of the render, 10.4 / 17.91 x 3073 = 1784.6
    // rounding to 1785 and 7.9 / 22 x 3775 = 1355.6 rounding to 1356.
    const PageRect page = singleSheetRect(layout);
    EXPECT_DOUBLE_EQ(page.left, 0.05);
    EXPECT_DOUBLE_EQ(page.top, 0.05);
    EXPECT_DOUBLE_EQ(page.width, 10.4);
    EXPECT_DOUBLE_EQ(page.height, 7.9);
}

TEST(PrintLayoutTest, PrintMethods)
{
    // With neither flag set the method is half-resolution sheets; the single-sheet and
    // high-resolution flags each change it on their own, in all four combinations below.
    PrintLayout layout = landscapeLetter();
    EXPECT_EQ(printMethod(layout), PrintMethod::HalfResolutionSheets);
    layout.singleSheet = true;
    EXPECT_EQ(printMethod(layout), PrintMethod::HalfResolutionSingle);
    layout.highResolution = true;
    EXPECT_EQ(printMethod(layout), PrintMethod::FullResolutionSingle);
    layout.singleSheet = false;
    EXPECT_EQ(printMethod(layout), PrintMethod::FullResolutionSheets);
    // Fit to 1 Sheet prints from the half-resolution render whatever the resolution.
    layout.mapType = MapSizeType::FitToOneSheet;
    EXPECT_EQ(printMethod(layout), PrintMethod::FitToOneSheet);
}

TEST(PrintLayoutTest, SettingsRoundTrip)
{
    PrintingSettings stored;
    stored.CurrentPrinter = "Office";
    // The stored integers map onto the layout's choices: MapType 2 is Custom, Units 1 centimetres,
    // PrintOrient 2 landscape.
    stored.MapType = 2;
    stored.CustomHeight = 40.5f;
    stored.Units = 1;
    stored.PrintOrient = 2;
    stored.PrintRes = 1;  // read back as its absolute value: high
    // PrintMap is stored as a number; 44 reads as on and is written back as 1.
    stored.PrintMap = 44;
    stored.PrintInfo = 0;
    stored.PrintRows = 3;
    stored.PrintCols = 2;
    PrintLayout layout = printLayoutFromSettings(stored);
    EXPECT_EQ(layout.currentPrinter, "Office");
    EXPECT_EQ(layout.mapType, MapSizeType::Custom);
    // For Custom the stored height is in MH straight after reading, with no applyMapSize call.
    EXPECT_DOUBLE_EQ(layout.MH, 40.5);
    EXPECT_EQ(layout.units, LengthUnit::Centimetres);
    EXPECT_EQ(layout.orientation, PrintOrientation::Landscape);
    EXPECT_TRUE(layout.highResolution);
    EXPECT_TRUE(layout.printMapSheets);
    EXPECT_FALSE(layout.printInfoSheet);

    test::TempFolder folder;
    const IniFile ini(folder.path() / "tavelin.ini");
    // writePrintingSettings returns empty text on success; the file is then loaded again to check
    // each key in the Printing section.
    ASSERT_EQ(writePrintingSettings(ini, layout), "");
    const IniText text = ini.load();
    EXPECT_EQ(text.readText("Printing", "CurrentPrinter", ""), "Office");
    EXPECT_EQ(text.readText("Printing", "CustomHeight", ""), "40.5");
    EXPECT_EQ(text.readInt("Printing", "Units", -9), 1);
    EXPECT_EQ(text.readInt("Printing", "MapType", -9), 2);
    EXPECT_EQ(text.readInt("Printing", "PrintOrient", -9), 2);
    // High resolution is written as -1, not as the 1 that was read.
    EXPECT_EQ(text.readInt("Printing", "PrintRes", -9), -1);
    EXPECT_EQ(text.readInt("Printing", "PrintMap", -9), 1);
    EXPECT_EQ(text.readInt("Printing", "PrintInfo", -9), 0);
    EXPECT_EQ(text.readInt("Printing", "PrintRows", -9), 3);
    EXPECT_EQ(text.readInt("Printing", "PrintCols", -9), 2);

    // Types outside the table and heights that cannot print take the defaults.
    stored.MapType = 7;
    stored.CustomHeight = -1;
    // PrintOrient 0 reads as portrait, and a height of -1 falls back to the 34-inch default custom
    // height.
    stored.PrintOrient = 0;
    layout = printLayoutFromSettings(stored);
    EXPECT_EQ(layout.mapType, MapSizeType::Standard);
    EXPECT_DOUBLE_EQ(layout.customHeight, 34);
    EXPECT_EQ(layout.orientation, PrintOrientation::Portrait);
}

// A settings file can hold any height and count: they are bounded before the layout uses them, so
// that the sheet counts stay whole numbers of a print run (no overflow, no endless job).
TEST(PrintLayoutTest, StoredSizesAreBoundedBeforeUse)
{
    struct Case {
        float customHeight;
        Integer rows;
        double expectedHeight;
        int expectedRows;
    };
    // In these cases heights above 1000 inches, infinity and the largest float among them, become
    // 1000 and NaN becomes the default 34; row and column counts are held to 0 .. 1000, the stored
    // columns taking the same value as the rows.
    const float huge = std::numeric_limits<float>::max();
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), 32767, 1000.0, 1000},
        {huge, -32768, 1000.0, 0},
        {1e9f, 5, 1000.0, 5},
        {std::numeric_limits<float>::quiet_NaN(), 0, 34.0, 0},
        {999.5f, 1000, 999.5, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customHeight);
        PrintingSettings stored;
        stored.MapType = 2;
        stored.CustomHeight = c.customHeight;
        stored.PrintRows = c.rows;
        stored.PrintCols = c.rows;
        PrintLayout layout = printLayoutFromSettings(stored);
        EXPECT_DOUBLE_EQ(layout.customHeight, c.expectedHeight);
        EXPECT_EQ(layout.rows, c.expectedRows);
        EXPECT_EQ(layout.columns, c.expectedRows);

        // Laying out from a printable area replaces the stored counts with ones derived from the
        // bounded height: 1000 inches on 8-inch pages is floor(999.999 / 8) + 1 = 125 rows.
        layout.PW = 10.5;
        layout.PH = 8.0;
        applyMapSize(layout);
        layoutFromMapSize(layout);
        EXPECT_EQ(layout.rows, int(std::floor((c.expectedHeight - 0.001) / 8.0)) + 1);
        EXPECT_GT(layout.sheets(), 0);
        EXPECT_LE(layout.sheets(), 126 * 102);
    }
}

// Neighbouring sheets that repeat a strip of the map: n sheets of width w cover n * w - (n - 1) * o.
TEST(PrintLayoutTest, OverlapLayout)
{
    struct Case {
        const char* name;
        MapSizeType type;
        double PW, PH, overlap, customHeight;
        int rows, columns;
        const char* sheetArea;
    };
    // Letter landscape at 0.5: 3 rows give SH = (22 + 2 x 0.5) / 3 = 7.67 and 2 columns give SW =
    // (17.91 + 0.5) / 2 = 9.20. Four-inch hexes at 1 need 10 rows, since 9 full pages reach only 9
    // x 8 - 8 = 64 of the 68 inches. Just over one page: 2 x 4.75 - 1 = 8.5.
    const Case cases[] = {
        {"letter landscape, 0.5", MapSizeType::Standard, 10.5, 8.0, 0.5, 34, 3, 2, "7.67\" x 9.20\""},
        {"letter landscape, none", MapSizeType::Standard, 10.5, 8.0, 0.0, 34, 3, 2, "7.33\" x 8.95\""},
        {"letter portrait, 0.5", MapSizeType::Standard, 8.0, 10.5, 0.5, 34, 3, 3, "7.67\" x 6.30\""},
        {"four-inch hexes, 1", MapSizeType::FourInchHexes, 10.5, 8.0, 1.0, 34, 10, 6, "7.70\" x 10.06\""},
        // A map one page high needs no second row, whatever the overlap.
        {"one page high", MapSizeType::Custom, 10.5, 8.0, 1.0, 8.0, 1, 1, "8.00\" x 6.51\""},
        // 8.5 inches: two rows of 4.75 inches sharing 1 inch.
        {"just over one page", MapSizeType::Custom, 10.5, 8.0, 1.0, 8.5, 2, 1, "4.75\" x 6.92\""},
        {"fit to one sheet ignores it", MapSizeType::FitToOneSheet, 10.5, 8.0, 0.5, 34, 1, 1, "8.00\" x 6.51\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayout layout;
        layout.PW = c.PW;
        layout.PH = c.PH;
        layout.mapType = c.type;
        layout.customHeight = c.customHeight;
        layout.overlap = c.overlap;
        applyMapSize(layout);
        layoutFromMapSize(layout);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(areaText(layout.SH, layout.SW, LengthUnit::Inches), c.sheetArea);
        // The overlap counts only when the map has more than one sheet in some direction; a
        // one-by-one layout covers the map with no shared strip.
        const double o = c.rows > 1 || c.columns > 1 ? c.overlap : 0.0;
        EXPECT_NEAR(layout.rows * layout.SH - (layout.rows - 1) * o, layout.MH, 1e-9);
        EXPECT_NEAR(layout.columns * layout.SW - (layout.columns - 1) * o, layout.MW, 1e-9);
        EXPECT_EQ(layoutRefusal(layout), "");
        // One sheet fewer would not reach.
        if (layout.rows > 1) {
            // One row fewer of full-page sheets, overlapping, must fall short of MH, so the row
            // count is the fewest that reach.
            EXPECT_GT(layout.MH, (layout.rows - 1) * layout.PH - (layout.rows - 2) * o);
        }
    }

    // A typed count with an overlap: 2 rows of 7.9 inches less the 0.5 they share.
    PrintLayout typed = landscapeLetter();
    // Two typed rows take the page height less 0.1, 7.9 each, and the map becomes 2 x 7.9 - 0.5 =
    // 15.3 inches.
    typed.overlap = 0.5;
    ASSERT_TRUE(layoutFromTypedCount(typed, SheetCount::Rows, 2));
    EXPECT_NEAR(typed.MH, 15.3, 1e-9);
    EXPECT_EQ(typed.columns, 2);
    EXPECT_NEAR(typed.SH, 7.9, 1e-9);
    EXPECT_FALSE(sheetTooLarge(typed));

    // An overlap typed in centimetres is kept within 0 .. 1 inch.
    PrintLayout typedOverlap = landscapeLetter();
    // 1.27 cm converts to 0.5 inch; the value is then held to 0 .. 1 inch, so 9 cm becomes 1 and a
    // negative or NaN entry becomes 0.
    typedOverlap.units = LengthUnit::Centimetres;
    layoutFromOverlap(typedOverlap, 1.27);
    EXPECT_NEAR(typedOverlap.overlap, 0.5, 1e-9);
    EXPECT_EQ(areaText(typedOverlap.SH, typedOverlap.SW, LengthUnit::Inches), "7.67\" x 9.20\"");
    layoutFromOverlap(typedOverlap, 9);
    EXPECT_DOUBLE_EQ(typedOverlap.overlap, 1.0);
    layoutFromOverlap(typedOverlap, -1);
    EXPECT_DOUBLE_EQ(typedOverlap.overlap, 0.0);
    layoutFromOverlap(typedOverlap, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(typedOverlap.overlap, 0.0);
}

TEST(PrintLayoutTest, OverlappingSheetWindowsShareTheStripAndReachTheEdges)
{
    // The shared strip is converted at the render's scale, 3775 / 22 pixels to the inch down and
    // 3073 / 17.91 across, both about 171.6, so 0.5 inch is 85.8 pixels each way.
    PrintLayout layout = landscapeLetter();
    layout.overlap = 0.5;
    layoutFromMapSize(layout);
    // 0.5 inch of a 22-inch map is 85.8 pixels of 3775 down and of 3073 across (17.91 inches).
    for (int sheet = 1; sheet <= layout.sheets(); ++sheet) {
        SCOPED_TRACE(sheet);
        const PixelWindow w = fullResolutionSheetWindow(layout, sheet);
        const SheetPosition at = sheetPosition(sheet, layout.columns);
        // Sheets on the map's borders must start or end exactly at the render's edges, so rounding
        // loses none of the map.
        if (at.column == 1) {
            EXPECT_EQ(w.x, 0);
        }
        if (at.column == layout.columns) {
            EXPECT_EQ(w.x + w.width, 3073);
        }
        if (at.row == 1) {
            EXPECT_EQ(w.y, 0);
        }
        if (at.row == layout.rows) {
            EXPECT_EQ(w.y + w.height, 3775);
        }
        // The neighbour to the left is the previous sheet number; the one above is a whole row
        // back, sheet minus columns.
        if (at.column > 1) {
            const PixelWindow left = fullResolutionSheetWindow(layout, sheet - 1);
            EXPECT_NEAR(left.x + left.width - w.x, 85.8, 1);
        }
        if (at.row > 1) {
            const PixelWindow above = fullResolutionSheetWindow(layout, sheet - layout.columns);
            EXPECT_NEAR(above.y + above.height - w.y, 85.8, 1);
        }
        EXPECT_NEAR(w.width, 3073 * layout.SW / layout.MW, 1);
        EXPECT_NEAR(w.height, 3775 * layout.SH / layout.MH, 1);
    }
    // Without overlap the windows are today's cells.
    layout.overlap = 0;
    layoutFromMapSize(layout);
    EXPECT_EQ(fullResolutionSheetWindow(layout, 4), (PixelWindow{1536, 1258, 1536, 1258}));
}

TEST(PrintLayoutTest, APosterIsOnePageTheSizeOfTheMap)
{
    // A poster makes the whole map one page: one row and column, the sheet the size of the map,
    // the overlap ignored. Its page adds 0.5 inch round the map, 17.91 + 1 by 22 + 1, and the map
    // starts 0.5 inch in.
    PrintLayout layout = landscapeLetter();
    layout.poster = true;
    layout.overlap = 0.5;
    layoutFromMapSize(layout);
    EXPECT_EQ(layout.rows, 1);
    EXPECT_EQ(layout.columns, 1);
    EXPECT_DOUBLE_EQ(layout.SW, layout.MW);
    EXPECT_DOUBLE_EQ(layout.SH, 22.0);
    EXPECT_FALSE(sheetTooLarge(layout));
    EXPECT_EQ(layoutRefusal(layout), "");
    EXPECT_EQ(mapPageCount(layout), 1);
    const PageSize page = posterPageSize(layout);
    EXPECT_NEAR(page.width, 18.91, 0.005);
    EXPECT_DOUBLE_EQ(page.height, 23.0);
    EXPECT_DOUBLE_EQ(posterMapRect(layout).left, 0.5);
    EXPECT_EQ(printPageEntries(layout), (std::vector<std::string>{"1"}));

    // Fit to one sheet does not apply: the poster is the standard size.
    layout.mapType = MapSizeType::FitToOneSheet;
    applyMapSize(layout);
    layoutFromMapSize(layout);
    EXPECT_DOUBLE_EQ(layout.MH, 22.0);
    // Without a printer the poster still has its page.
    layout.PW = layout.PH = 0;
    EXPECT_EQ(layoutRefusal(layout), "");
}

// Runaway sizes are refused in words before anything renders: the map's height, and the pages of
// one job.
TEST(PrintLayoutTest, SizeBounds)
{
    struct Case {
        const char* name;
        double height;
        bool poster;
        int pageChoice;
        const char* refusal;  // the start of it; empty: accepted
    };
    // 1000 inches makes 125 rows by 78 columns, 9750 pages, over the 2000-page limit of one job,
    // though choosing a single sheet of them prints one page and passes. Heights over 1000 are
    // refused outright, and a poster's map above 199 inches.
    const Case cases[] = {
        {"1000 inches, one sheet of them", 1000, false, 5, ""},
        {"1000 inches, every sheet", 1000, false, 0, "the map would print on 9750 pages; one print job holds at most 2000"},
        {"just over the largest map", 1000.5, false, 1, "the printed map can be at most 1000.00\" high, not 1000.50\""},
        {"a poster of 199 inches", 199, true, 0, ""},
        {"a poster of 200 inches", 200, true, 0, "a poster's map can be at most 199.00\" high"},
        {"200 inches on sheets", 200, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLayout layout = landscapeLetter(MapSizeType::Custom);
        layout.customHeight = c.height;
        layout.poster = c.poster;
        layout.pageChoice = c.pageChoice;
        applyMapSize(layout);
        layoutFromMapSize(layout);
        // Only the start of each refusal is compared; layoutSizeRefusal gives text in just the
        // cases that hit one of these size limits.
        EXPECT_EQ(layoutRefusal(layout).rfind(c.refusal, 0), 0u) << layoutRefusal(layout);
        EXPECT_EQ(layoutSizeRefusal(layout).empty(), std::string(c.refusal).empty());
    }

    // The assembly page counts as a page of the job.
    PrintLayout guide = landscapeLetter();
    // The assembly guide adds one page to the six sheets; a single sheet prints alone, without it.
    guide.assemblyGuide = true;
    EXPECT_EQ(mapPageCount(guide), 7);
    guide.singleSheet = true;
    EXPECT_EQ(mapPageCount(guide), 1);

    // A typed height beyond the largest map is not taken; the height in force stays.
    PrintLayout typed = landscapeLetter(MapSizeType::Custom);
    // A typed height over 1000 is refused with false, and so are 100 inches of flats, which would
    // be 1700 inches of map; MH stays at the 34 in force until 1000 is typed.
    EXPECT_FALSE(layoutFromLength(typed, LengthBox::Height, 1001));
    EXPECT_FALSE(layoutFromLength(typed, LengthBox::Flats, 100));
    EXPECT_DOUBLE_EQ(typed.MH, 34);
    EXPECT_TRUE(layoutFromLength(typed, LengthBox::Height, 1000));
    EXPECT_DOUBLE_EQ(typed.MH, 1000);

    // An overlap as large as the page leaves no sheet to move on to.
    PrintLayout tiny = landscapeLetter(MapSizeType::Custom);
    // Each row after the first covers PH - overlap new inches; at 1 - 1 = 0 the layout gets no
    // rows and OK refuses with the overlap's own message.
    tiny.PH = 1.0;
    tiny.overlap = 1.0;
    layoutFromMapSize(tiny);
    EXPECT_EQ(tiny.rows, 0);
    EXPECT_EQ(layoutRefusal(tiny), "the overlap (1.00\") must be smaller than the printable area");
}

TEST(PrintLayoutTest, TheTapingChoicesAreKeptInThePrintingSection)
{
    // New settings: marks on, the rest off.
    const AppSettings fresh = readAppSettings(IniText(), ScreenInfo{}, "/program", "");
    // Empty settings text gives the defaults: no overlap, alignment marks on, no assembly guide,
    // no poster.
    const PrintLayout defaults = printLayoutFromSettings(fresh.Printing);
    EXPECT_DOUBLE_EQ(defaults.overlap, 0.0);
    EXPECT_TRUE(defaults.alignmentMarks);
    EXPECT_FALSE(defaults.assemblyGuide);
    EXPECT_FALSE(defaults.poster);

    const AppSettings stored = readAppSettings(
        IniText("[Printing]\nOverlap=0.75\nAlignMarks=0\nAssemblyGuide=1\nPoster=1\n"), ScreenInfo{}, "/program", "");
    PrintLayout layout = printLayoutFromSettings(stored.Printing);
    EXPECT_DOUBLE_EQ(layout.overlap, 0.75);
    EXPECT_FALSE(layout.alignmentMarks);
    EXPECT_TRUE(layout.assemblyGuide);
    EXPECT_TRUE(layout.poster);
    // An overlap beyond an inch is cut to one; a negative one is none.
    for (const auto& [text, overlap] : {std::pair{"9", 1.0}, std::pair{"-2", 0.0}}) {
        // An overlap read from the file is held to 0 .. 1 inch, as a typed one is.
        const AppSettings odd = readAppSettings(IniText(std::string("[Printing]\nOverlap=") + text + "\n"),
                                                ScreenInfo{}, "/program", "");
        EXPECT_DOUBLE_EQ(printLayoutFromSettings(odd.Printing).overlap, overlap) << text;
    }

    test::TempFolder folder;
    const IniFile ini(folder.path() / "tavelin.ini");
    // The overlap is written as text in inches and the three taping flags as 0 or 1.
    layout.overlap = 0.5;
    layout.poster = false;
    ASSERT_EQ(writePrintingSettings(ini, layout), "");
    const IniText text = ini.load();
    EXPECT_EQ(text.readText("Printing", "Overlap", ""), "0.5");
    EXPECT_EQ(text.readInt("Printing", "AlignMarks", -9), 0);
    EXPECT_EQ(text.readInt("Printing", "AssemblyGuide", -9), 1);
    EXPECT_EQ(text.readInt("Printing", "Poster", -9), 0);
}

}  // namespace
}  // namespace tavelin
