#pragma once

#include "render/geometry.h"
#include "render/textstyle.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>

#include <string>
#include <string_view>

class QPainter;

namespace tavelin {

struct MapProperties;

class GraphicsStore;

// Built-in logos for a program folder without its own: 353 x 51 and 177 x 26, transparent around
// the badge.
const QImage& largeLogo();
const QImage& smallLogo();

// The logo a render at reduction D shows: the small one at half resolution, the large one
// otherwise; the program folder's (held by the store) when it has them.
const QImage& footerLogo(const GraphicsStore* store, int reduction);

// The maker's notice printed beside the logo.
std::string creditLineText();

// The title line: the title, the credits after "    —    " when both are there, or either alone.
std::string titleLineText(const MapProperties& properties);

// "Base Map Elevation = Level 2, unless otherwise noted" (or "Sublevel" below 0).
std::string baseElevationText(int baseElevation);

// Where the footer's pieces stand on the canvas of a render window. The title and credit lines
// never reach up into the hex numbers of the sheet's bottom row: they move down as far as the
// sheet allows, and a title still too tall is printed smaller.
struct FooterLayout {
    QPoint logoAt;  // top-left of the logo
    const QImage* logo = nullptr;
    QPointF titleAt;   // top-left of the title line
    QPointF creditAt;  // top-left of the credit line
    QPointF noteAt;    // top-left of the base-elevation note
    bool printTitle = false;
    QFont titleFont;  // the title style's font, smaller when it would not fit below the hex numbers
};
FooterLayout footerLayout(const MapProperties& properties, const LargeWindow& window, bool titleFlag, int baseElevation,
                          const GraphicsStore* store = nullptr);

// The footer in the lower left corner of the full image: the logo and the credit line (footer
// flag), the title line (title flag) and the base-elevation note (whenever it is not 0). Printed sheets
// carry a credit line of their own; an empty one is the renders' usual creditLineText(). The
// painter's units are the window's canvas pixels, on a canvas or scaled onto a printed page.
void drawFooter(QPainter& painter, const MapProperties& properties, const LargeWindow& window, bool footerFlag,
                bool titleFlag, int baseElevation, const GraphicsStore* store = nullptr,
                std::string_view creditLine = {}, TextPieces pieces = TextPieces::All);

}  // namespace tavelin
