#pragma once

#include "render/geometry.h"
#include "render/textstyle.h"

#include <QPointF>

#include <string>
#include <vector>

class QPainter;

namespace tavelin {

struct MapModel;
struct MapProperties;
struct PaletteTables;
struct HexCell;

// How the multi-map image numbers the hexes of its sheets. Normal: columns 1..15. Continuous: the
// half hexes shared by neighbouring sheets carry the same number on both (column 0 is numbered
// when the column offset is not 0, column 16 when it is).
enum class HexRenumbering { Normal, Continuous };

// One line of hex text and where its top-left corner stands on the canvas (before the -0.2 pixel
// shift every print gets).
struct TextLine {
    std::string text;
    QPointF topLeft;
    bool operator==(const TextLine&) const = default;
};

// A hex centre the text loops visit: its column and row numbers (grid column + 1 and row + 1) and
// its centre in full-image pixels at the loop's reduction.
struct TextHex {
    int columnNumber = 0;
    int rowNumber = 0;
    QPointF centre;
};
std::vector<TextHex> textHexes(int reduction);

// The XXYY hex number of column and row numbers with the map's FirstHex offsets.
std::string hexNumberText(int columnNumber, int rowNumber, int columnOffset, int rowOffset);

// The building class of a CF: "LT ", "MED ", "HVY ", "HD ".
std::string buildingClass(int cf);
// A building line from a CF and a height for the ShowBldgText choice (0 "Class & Height",
// 1 "CF, Class & Height", 2 "Height only", 3 "Nothing"); empty when the CF is not above 0.
std::string buildingLine(int cf, int height, int showBldgText);

// The building information lines of a sheet hex (grid column and row), at most ten.
std::vector<std::string> buildingLines(const MapModel& map, const PaletteTables& palette, int col, int row);
// "DEPTH 1", "Depth 1" or "WL 1" for the ShowWaterText choice; empty without depth or text.
std::string waterDepthText(const MapModel& map, int col, int row);
// "LEVEL 2", "SUBLEVEL 1", ... for the ShowElevText choice; empty without an elevation graphic.
std::string levelText(const MapModel& map, int col, int row);

// Where the text of a render window stands. Each list is in canvas coordinates of the window.
std::vector<TextLine> hexNumberLayout(const MapModel& map, const LargeWindow& window,
                                      HexRenumbering renumbering = HexRenumbering::Normal);
std::vector<TextLine> buildingLayout(const MapModel& map, const PaletteTables& palette, const LargeWindow& window);
// Where the hex numbers of the sheet's bottom row (the half hexes of the odd columns) end, outline
// included, in full-image pixels at reduction D; 0 when hex numbers are not printed.
double bottomRowNumbersEnd(const MapProperties& properties, int reduction);
std::vector<TextLine> waterDepthLayout(const MapModel& map, const LargeWindow& window);
std::vector<TextLine> levelLayout(const MapModel& map, const LargeWindow& window);

// All hex text of a render window: hex numbers, building information, water depths, levels. The
// painter's units are the window's canvas pixels, on a canvas or scaled onto a printed page.
void DrawHexInfo(QPainter& painter, const MapModel& map, const PaletteTables& palette, const LargeWindow& window,
                 HexRenumbering renumbering = HexRenumbering::Normal, TextPieces pieces = TextPieces::All);

}  // namespace tavelin
