#pragma once

// The assembly page printed before the map sheets: the whole map in small with the sheets drawn over
// it, each named by its row and column, and what the sheets make together (their number, the
// overlap and the printed size), so that a player sees where each sheet goes.

#include "output/printlayout.h"

#include <string>
#include <vector>

class QImage;
class QPainter;

namespace tavelin {

// The page's lines of text under its heading, in the layout's unit.
std::vector<std::string> assemblyGuideLines(const PrintLayout& layout);

// Draws the page on a printable area of `area` inches whose painter units are device pixels at
// `dpi`; `wholeMap` is the whole map as printed (any resolution), `title` the map's title.
void drawAssemblyGuide(QPainter& painter, double dpiX, double dpiY, const PageSize& area, const PrintLayout& layout,
                       const QImage& wholeMap, const std::string& title);

}  // namespace tavelin
