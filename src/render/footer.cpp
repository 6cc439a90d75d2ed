/*
 * Draws the footer in the lower left of the full map image: the logo, an optional title line, the
 * credit line and the base-elevation note. footerLayout works out each position in full-image
 * pixels at the window's reduction, then shifts it into the render window's canvas. drawFooter
 * calls footerLayout and prints each piece, skipping pieces that do not reach the window unless
 * all pieces are asked for. The title is styled before the credit line because the credit line
 * reuses the title's colour and outline. The built-in logos are drawn once and kept in
 * function-local statics.
 */
#include "render/footer.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/programinfo.h"
#include "palette/graphicsstore.h"
#include "render/hextext.h"
#include "platform/scaling.h"
#include "render/textstyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tavelin {

namespace {

QImage drawLogo()
{
    QImage logo = makeCanvas(QSize(353, 51), Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(38, 78, 44));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 352, 50), 9, 9);
    // A small flat-topped hex as the mark.
    QPainterPath hex;
    // 0.866 is close to sqrt(3)/2, so the six corners lie r from (cx, cy), with flat sides at y of
    // about 10.8 and 40.2.
    const double cx = 30, cy = 25.5, r = 17;
    hex.moveTo(cx - r / 2, cy - r * 0.866);
    hex.lineTo(cx + r / 2, cy - r * 0.866);
    hex.lineTo(cx + r, cy);
    hex.lineTo(cx + r / 2, cy + r * 0.866);
    hex.lineTo(cx - r / 2, cy + r * 0.866);
    hex.lineTo(cx - r, cy);
    hex.closeSubpath();
    painter.setBrush(QColor(179, 255, 179));
    painter.drawPath(hex);
    QFont font(MapFontFamily);
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text box starts at x = 58, past the mark's right corner at cx + r = 47.
    painter.drawText(QRectF(58, 0, 290, 51), Qt::AlignVCenter | Qt::AlignLeft, "KORVANE MAP");
    return logo;
}

// The size halves at half resolution: 14.0 at reduction 1, 7.0 at reduction 2.
QFont creditFont(int d)
{
    return canvasFont(14.0 / d, false);
}

QFont titleFont(const MapProperties& p, int d)
{
    // The title takes style 0's size code, which also turns on bold when it is above 0.
    const int code = p.TextStyles[0].SizeCode;
    return canvasFont(canvasPointSize(titlePoints(code), d), code > 0);
}

QFont noteFont(int d)
{
    return canvasFont(22.0 / d, false);
}

// Prints text in `colour` after four prints in `outline` moved diagonally by e pixels.
void printDiagonalOutlined(QPainter& painter, QPointF at, const QString& text, QColor colour, QColor outline, int e)
{
    painter.setPen(outline);
    // With e = 1 the four copies stand one pixel off on each diagonal and form a thin ring around
    // the final print.
    for (const QPointF& move : {QPointF(-e, -e), QPointF(-e, e), QPointF(e, -e), QPointF(e, e)})
        printText(painter, at + move, text);
    painter.setPen(colour);
    printText(painter, at, text);
}

}  // namespace

const QImage& largeLogo()
{
    // Drawn on the first call only; later calls return the same image.
    static const QImage logo = drawLogo();
    return logo;
}

const QImage& smallLogo()
{
    static const QImage logo = scalePicture(largeLogo(), QSize(177, 26));
    return logo;
}

const QImage& footerLogo(const GraphicsStore* store, int reduction)
{
    // Reduction 2 gets the small logo; any other reduction gets the large one. A store logo is
    // used only when it is not null.
    if (reduction == 2) {
        if (store && !store->smallLogo().isNull())
            return store->smallLogo();
        return smallLogo();
    }
    if (store && !store->largeLogo().isNull())
        return store->largeLogo();
    return largeLogo();
}

std::string creditLineText()
{
    return std::string("Map drawn with ") + ProgramTitle + " " + VersionTag();
}

std::string titleLineText(const MapProperties& p)
{
    // Credits typed on several lines are printed as one line.
    std::string credits = p.MapCredits;
    // Each run of CR and LF characters becomes two spaces, so "A\r\nB" gives "A  B". A run at the
    // end is replaced up to the string's end. The replacement holds no CR or LF, so the loop ends.
    for (std::size_t at; (at = credits.find_first_of("\r\n")) != std::string::npos;) {
        const std::size_t end = credits.find_first_not_of("\r\n", at);
        credits.replace(at, (end == std::string::npos ? credits.size() : end) - at, "  ");
    }
    std::string line = p.MapTitle;
    // The separator goes in only when both parts have text once trimmed, but the title itself is
    // kept untrimmed.
    if (!trimmed(p.MapTitle).empty() && !trimmed(credits).empty())
        line += "    \u2014    ";
    return line + credits;
}

std::string baseElevationText(int baseElevation)
{
    // For example, -3 gives "Base Map Elevation = Sublevel 3, unless otherwise noted".
    return std::string("Base Map Elevation = ") + (baseElevation < 0 ? "Sublevel" : "Level") + " " +
           std::to_string(std::abs(baseElevation)) + ", unless otherwise noted";
}

FooterLayout footerLayout(const MapProperties& p, const LargeWindow& window, bool titleFlag, int baseElevation,
                          const GraphicsStore* store)
{
    const int d = window.reduction;
    FooterLayout layout;
    // Positions are worked out in full-image pixels and then moved into the window, so a quarter
    // render shows exactly its part of the footer.
    const int x0 = int(nearest(38.4 / d)), y0 = int(nearest(3691.86 / d));
    layout.logo = &footerLogo(store, d);
    layout.logoAt = window.toCanvas(QPoint(x0, y0));
    // The lines start 5% of the logo's width past its right edge: 38 + 1.05 x 353 = 408.65 at
    // reduction 1.
    const double x1 = x0 + 1.05 * layout.logo->width();
    // y1 is the line the text centres on: 3692 + 26 = 3718 at reduction 1.
    const double y1 = double(nearest(y0 + 26.0 / d));

    layout.printTitle = !titleLineText(p).empty() && titleFlag;
    layout.titleFont = titleFont(p, d);
    const double creditHeight = textHeight(creditFont(d), "X");
    const double numbersEnd = bottomRowNumbersEnd(p, d);
    const double sheetBottom = d == 1 ? FullMapHeight : HalfMapHeight;
    double titleTop = 0.0, creditTop = 0.0;
    // Each pass places both lines afresh from y1, so a downward shift never adds up across passes.
    // A pass that cannot clear the hex numbers shrinks the title by half a point and tries again,
    // until the title reaches its minimum size.
    for (;;) {
        // The title line above the credit line, both centred on y1 as far as they reach.
        double g = creditHeight / 2;
        if (layout.printTitle) {
            const double titleHeight = textHeight(layout.titleFont, "X");
            g += titleHeight / 2;
            titleTop = y1 - g;
            g -= 0.9 * titleHeight;
        }
        creditTop = y1 - g;
        const double top = layout.printTitle ? titleTop : creditTop;
        // A numbersEnd of 0 or below skips the check.
        if (numbersEnd <= 0.0 || top >= numbersEnd)
            break;
        // Down below the hex numbers, as far as the credit line still ends on the sheet.
        const double down = std::min(numbersEnd - top, sheetBottom - (creditTop + creditHeight));
        titleTop += std::max(down, 0.0);
        creditTop += std::max(down, 0.0);
        const double minimumPoints = canvasPointSize(titlePoints(0), d);
        // The loop stops once the full shift fits, when there is no title to shrink, or when the
        // title is already at size code 0's size.
        if (down >= numbersEnd - top || !layout.printTitle || layout.titleFont.pointSizeF() <= minimumPoints)
            break;
        layout.titleFont.setPointSizeF(std::max(layout.titleFont.pointSizeF() - 0.5, minimumPoints));
    }
    if (layout.printTitle)
        layout.titleAt = window.toCanvas(QPointF(x1, titleTop));
    layout.creditAt = window.toCanvas(QPointF(x1, creditTop));
    if (baseElevation != 0) {
        const double width = textWidth(noteFont(d), qtext(baseElevationText(baseElevation)));
        // The note's right end falls at x0 + 3003 / d. Its top, not its centre, is at y1.
        layout.noteAt = window.toCanvas(QPointF(double(nearest(x0 + (3073.0 - 70) / d - width)), y1));
    }
    return layout;
}

namespace {

bool inWindow(const LargeWindow& window, QPointF at, QSizeF size)
{
    return textReaches(at, size, QSizeF(window.width, window.height));
}

bool textInWindow(const LargeWindow& window, QPointF at, const QFont& font, const QString& text)
{
    return inWindow(window, at, QSizeF(textWidth(font, text), textHeight(font, text)));
}

}  // namespace

void drawFooter(QPainter& painter, const MapProperties& p, const LargeWindow& window, bool footerFlag, bool titleFlag,
                int baseElevation, const GraphicsStore* store, std::string_view creditLine, TextPieces pieces)
{
    const int d = window.reduction;
    // The outline offset is 2 pixels at full resolution and 1 at half.
    const int e = 3 - d;
    const FooterLayout layout = footerLayout(p, window, titleFlag, baseElevation, store);
    // With all pieces requested, nothing is tested against the window.
    const bool all = pieces == TextPieces::All;
    if (footerFlag && (all || inWindow(window, layout.logoAt, layout.logo->size())))
        painter.drawImage(layout.logoAt, *layout.logo);

    // The credit line takes the title's look: its colour, and its outline when the title has one,
    // so that white text on a pale map stays readable.
    QColor lastColour = Qt::black;
    std::optional<QColor> outline;
    // On a printer the painter's units are the canvas's pixels scaled onto the page.
    const auto setFont = [&painter](const QFont& font) { painter.setFont(fontOnDevice(font, painter.device())); };
    if (layout.printTitle) {
        const TextStyle& style = p.TextStyles[0];
        const QString text = qtext(titleLineText(p));
        setFont(layout.titleFont);
        // Text type 1 is black on a white outline, type 2 is white on a black outline, and any
        // other type uses the style's colour with no outline.
        if (style.TextType == 1) {
            lastColour = Qt::black;
            outline = Qt::white;
        } else if (style.TextType == 2) {
            lastColour = Qt::white;
            outline = Qt::black;
        } else {
            lastColour = colourOf(style.Color);
        }
        if (!all && !textInWindow(window, layout.titleAt, layout.titleFont, text)) {
            // Not on this sheet; its look still sets the credit line's.
        } else if (outline) {
            printDiagonalOutlined(painter, layout.titleAt, text, lastColour, *outline, e);
        } else {
            painter.setPen(lastColour);
            printText(painter, layout.titleAt, text);
        }
    }
    // An empty credit line falls back to the program's credit text.
    const QString credit = qtext(creditLine.empty() ? creditLineText() : std::string(creditLine));
    if (footerFlag && (all || textInWindow(window, layout.creditAt, creditFont(d), credit))) {
        setFont(creditFont(d));
        if (outline) {
            // The credit line's outline is always 1 pixel, whatever the reduction.
            printDiagonalOutlined(painter, layout.creditAt, credit, lastColour, *outline, 1);
        } else {
            painter.setPen(lastColour);
            printText(painter, layout.creditAt, credit);
        }
    }
    const QString note = qtext(baseElevationText(baseElevation));
    // The note depends only on the elevation, not on the footer flag, and is always black outlined
    // in white.
    if (baseElevation != 0 && (all || textInWindow(window, layout.noteAt, noteFont(d), note))) {
        setFont(noteFont(d));
        printDiagonalOutlined(painter, layout.noteAt, note, Qt::black, Qt::white, e);
    }
}

}  // namespace tavelin
