#pragma once

// The marks in the margin of a printed sheet that let a player put the sheets together: thin corner
// marks where the sheet's map begins, short ticks where the part its neighbour repeats begins, and
// a label naming the sheet's place ("Row 2, Column 1", "Sheet 3 of 6") and the map. Marks stay in
// the margin between the map and the edge of the printable area: they never cover the map.

#include "output/printlayout.h"

#include <string>

class QPainter;

namespace tavelin {

// One sheet as printed: where its map stands on the printable area (inches), and its place.
struct SheetMarks {
    PageRect map;
    PageSize printable;
    SheetPosition at;
    int rows = 1;
    int columns = 1;
    int sheet = 1;
    int sheets = 1;
    double overlap = 0.0;  // inches the sheet shares with each neighbour
    std::string title;     // the map's title; empty: none
};

// The sheet's label: "Row 2, Column 1 · Sheet 3 of 6 · Title".
std::string sheetLabel(const SheetMarks& marks);

// Draws the marks on a page whose painter units are device pixels at `dpi` (x and y).
void drawSheetMarks(QPainter& painter, double dpiX, double dpiY, const SheetMarks& marks);

// Crop marks only, at the corners of `map` on an area of `area` (a poster's page).
void drawCropMarks(QPainter& painter, double dpiX, double dpiY, const PageRect& map, const PageSize& area);

}  // namespace tavelin
