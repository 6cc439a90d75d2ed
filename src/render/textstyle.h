#pragma once

#include "model/mapmodel.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>
#include <QString>

#include <string>

class QPainter;
class QPaintDevice;

namespace tavelin {

// The map's text font. The map texts were designed for Arial; Liberation Sans has the same metrics.
inline constexpr const char* MapFontFamily = "Liberation Sans";

// Every drawing surface of the renderers has 96 dots per inch, so that point sizes mean the same
// pixels everywhere. Image exports set their own density stamp afterwards.
inline constexpr int CanvasDotsPerMeter = 3780;

// An image to draw on: premultiplied alpha, 96 dpi, filled with `fill`.
QImage makeCanvas(QSize size, QColor fill);
// The same for the map-sized canvases of full-resolution renders and image surfaces, in memory the
// system is asked to back with huge pages (hugePageImage).
QImage makeMapCanvas(QSize size, QColor fill);

// A stored colour (&H00BBGGRR&) as a colour.
QColor colourOf(Long bgr);

// A font of the map's family at a point size on the 96-dpi surfaces, and its metrics there.
QFont canvasFont(double points, bool bold);
QFontMetricsF canvasMetrics(const QFont& font);

// Height of a text line and width of a text in a font, as the surfaces measure them.
double textHeight(const QFont& font, const QString& text);
double textWidth(const QFont& font, const QString& text);

// Prints text with its top-left corner at `topLeft`, the way a picture surface prints at its
// current position.
void printText(QPainter& painter, QPointF topLeft, const QString& text);

// Point sizes of the size codes 0..10 of a text style: 5, 6, 7, 8, 10, 11, 12, 15, 18, 24, 30. Hex
// text stops at 18 points (codes 8 and up); the title goes on to 30.
int hexTextPoints(int sizeCode);
int titlePoints(int sizeCode);

// Font size on a render canvas at reduction D for a text of `points`.
double canvasPointSize(double points, int reduction);

// Offset of the outline prints of outlined text: larger for large text, at least 1 pixel.
int outlineOffset(int points, int reduction);

// Which texts of a render window are drawn: all of them (a canvas clips what lies outside it), or
// only those that reach into the window (a printed sheet, whose page would otherwise hold the
// hidden texts of its neighbours, found by anyone who searches or copies the page's text).
enum class TextPieces { All, InWindow };

// True when a text box (top-left and size in canvas pixels) reaches into a window of that size,
// outlines and glyphs that reach past their advance counted.
bool textReaches(QPointF topLeft, QSizeF size, QSizeF window);

// How one kind of map text is printed at a reduction.
struct CanvasTextStyle {
    QFont font;
    QColor text;
    QColor outline;
    bool outlined = false;
    int offset = 1;  // outline offset in pixels
};

// The font that prints a canvas font at the same size in the units of a painter on another
// device: a print draws the map's text in the canvas's pixels scaled onto the page, and a point
// size would otherwise mean the printer's dots. The font itself on a 96-dpi surface.
QFont fontOnDevice(const QFont& canvasFont, const QPaintDevice* device);
CanvasTextStyle styleOnDevice(CanvasTextStyle style, const QPaintDevice* device);

// A hex text style (water depths, hex numbers, building data, levels) at reduction D. Text types:
// 1 black with white outline, 2 white with black outline, 3 (and anything else) solid in the style's
// colour. `forceSolid` is for the water depths, always solid.
CanvasTextStyle hexTextStyle(const TextStyle& style, int reduction, bool forceSolid = false);

// Prints text in a style: outlined text eight times in the outline colour moved by the offset in
// every direction, then once in the text colour. Every printed position is shifted by -0.2 pixel in
// both directions.
void printStyledText(QPainter& painter, QPointF topLeft, const QString& text, const CanvasTextStyle& style);

// The same text as filled shapes of its glyphs rather than as text, outlined text with its outline
// stroked around them: a printed sheet draws a text cut by its edge so, and so keeps only the texts
// it shows whole in the page's text (which readers search, copy, and lay out in lines).
void printStyledTextShape(QPainter& painter, QPointF topLeft, const QString& text, const CanvasTextStyle& style);

// The text as the surfaces print it: the program's texts are UTF-8.
inline QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace tavelin
