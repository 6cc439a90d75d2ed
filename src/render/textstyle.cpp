/*
 * Creates the map's drawing surfaces and text tools: 96-dpi canvases, colours from stored BGR
 * values, fonts measured on one shared 1×1 canvas, point sizes from size codes, and three ways to
 * print text. All measuring goes through measuringDevice, so widths and heights match what the
 * canvases draw. fontOnDevice rescales a canvas font for a painter on another device. printText,
 * printStyledText and printStyledTextShape round the baseline the same way, so all three put a
 * text on the same pixels.
 */
#include "render/textstyle.h"

#include "model/numbers.h"
#include "platform/hugepageimage.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tavelin {

namespace {

// Indexed by size code. Hex text clamps the index to 8 (18 points), titles to 10 (30 points).
constexpr std::array<int, 11> SizeCodePoints = {5, 6, 7, 8, 10, 11, 12, 15, 18, 24, 30};

// The surface that fonts are measured on: 96 dpi like every canvas.
const QPaintDevice* measuringDevice()
{
    // Built once, on the first call; only its dpi matters, so one pixel is enough.
    static const QImage device = makeCanvas(QSize(1, 1), Qt::white);
    return &device;
}

}  // namespace

QImage makeCanvas(QSize size, QColor fill)
{
    // expandedTo turns an empty or negative size into at least 1×1, so the image always has pixels
    // to fill.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(CanvasDotsPerMeter);
    image.setDotsPerMeterY(CanvasDotsPerMeter);
    image.fill(fill);
    return image;
}

QImage makeMapCanvas(QSize size, QColor fill)
{
    QImage image = hugePageImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(CanvasDotsPerMeter);
    image.setDotsPerMeterY(CanvasDotsPerMeter);
    image.fill(fill);
    return image;
}

QColor colourOf(Long bgr)
{
    // The low byte is red, the next green, the third blue; for example 0x00FF00 gives green 255.
    // Bits above the third byte are ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont canvasFont(double points, bool bold)
{
    QFont font(MapFontFamily);
    // Keeps the point size positive; anything under 0.5 becomes 0.5.
    font.setPointSizeF(std::max(points, 0.5));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont fontOnDevice(const QFont& canvasFont, const QPaintDevice* device)
{
    // A null device, or one reporting no dpi, keeps the canvas font unchanged.
    const int dpi = device ? device->logicalDpiY() : 0;
    const int canvasDpi = measuringDevice()->logicalDpiY();
    if (dpi <= 0 || dpi == canvasDpi)
        return canvasFont;
    // The same pixel size on the device as on the canvas: the glyphs are those of the canvas,
    // then scaled with everything else the painter draws.
    QFont font = canvasFont;
    // Example: 10 points on a 600-dpi device becomes 10 × 96 / 600 = 1.6 points, which is about
    // 13.3 device pixels, the same as 10 points at 96 dpi.
    font.setPointSizeF(canvasFont.pointSizeF() * canvasDpi / dpi);
    return font;
}

CanvasTextStyle styleOnDevice(CanvasTextStyle style, const QPaintDevice* device)
{
    style.font = fontOnDevice(style.font, device);
    return style;
}

QFontMetricsF canvasMetrics(const QFont& font)
{
    return QFontMetricsF(font, measuringDevice());
}

// The text is not used: every line is one font height tall.
double textHeight(const QFont& font, const QString&)
{
    return canvasMetrics(font).height();
}

double textWidth(const QFont& font, const QString& text)
{
    return canvasMetrics(font).horizontalAdvance(text);
}

void printText(QPainter& painter, QPointF topLeft, const QString& text)
{
    // Text is placed on whole pixels, as a picture surface prints it. Rounding halves up keeps a
    // render window's text exactly where the whole image has it, whatever the window's start.
    const QFontMetricsF metrics(painter.font(), painter.device());
    // floor(v + 0.5) rounds halves up, also below zero: −2.5 becomes −2, where std::round would
    // give −3.
    painter.drawText(QPointF(std::floor(topLeft.x() + 0.5), std::floor(topLeft.y() + metrics.ascent() + 0.5)), text);
}

bool textReaches(QPointF topLeft, QSizeF size, QSizeF window)
{
    constexpr double Slack = 3;  // the widest outline
    // Grows the box by 3 pixels on each side before testing it against the window.
    return QRectF(topLeft, size).adjusted(-Slack, -Slack, Slack, Slack).intersects(QRectF(QPointF(0, 0), window));
}

int hexTextPoints(int sizeCode)
{
    // abs makes a negative code (not bold) give the same size as its positive one.
    return SizeCodePoints[std::size_t(std::clamp(std::abs(sizeCode), 0, 8))];
}

int titlePoints(int sizeCode)
{
    return SizeCodePoints[std::size_t(std::clamp(std::abs(sizeCode), 0, 10))];
}

double canvasPointSize(double points, int reduction)
{
    // Example: 12 points at reduction 2 gives 12 / 2 × 20.25 / 12 + 0.3 = 10.425.
    return points / reduction * 20.25 / 12.0 + 0.3;
}

int outlineOffset(int points, int reduction)
{
    // One step up to 10 points, two for 11 to 18, three above 18. The steps are divided by the
    // reduction and rounded, with a minimum of 1; for example, 18 points at reduction 1 gives 2.
    const int steps = 1 + (points > 10 ? 1 : 0) + (points > 18 ? 1 : 0);
    return std::max(int(nearest(double(steps) / reduction)), 1);
}

CanvasTextStyle hexTextStyle(const TextStyle& style, int reduction, bool forceSolid)
{
    CanvasTextStyle result;
    const int points = hexTextPoints(style.SizeCode);
    // Only a positive size code makes the font bold.
    result.font = canvasFont(canvasPointSize(points, reduction), style.SizeCode > 0);
    result.offset = outlineOffset(points, reduction);
    // forceSolid bypasses types 1 and 2, so the style's colour is used.
    const int type = forceSolid ? 3 : style.TextType;
    if (type == 1) {
        result.outlined = true;
        result.text = Qt::black;
        result.outline = Qt::white;
    } else if (type == 2) {
        result.outlined = true;
        result.text = Qt::white;
        result.outline = Qt::black;
    } else {
        result.text = colourOf(style.Color);
    }
    return result;
}

void printStyledText(QPainter& painter, QPointF topLeft, const QString& text, const CanvasTextStyle& style)
{
    const QPointF at = topLeft - QPointF(0.2, 0.2);
    painter.setFont(style.font);
    if (!style.outlined) {
        painter.setPen(style.text);
        printText(painter, at, text);
        return;
    }
    // Outlined text is drawn nine times: it is laid out once and its glyphs drawn at each place,
    // on the same whole-pixel baselines printText uses, so the pixels are those of nine printTexts.
    QTextLayout layout(text, painter.font(), painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const double ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
    const auto draw = [&](QPointF textTopLeft) {
        const QPointF origin(std::floor(textTopLeft.x() + 0.5),
                             std::floor(textTopLeft.y() + ascent + 0.5) - line.ascent());
        for (const QGlyphRun& run : runs)
            painter.drawGlyphRun(origin, run);
    };
    const double o = style.offset;
    painter.setPen(style.outline);
    // Four diagonal moves, then four straight ones.
    const QPointF moves[8] = {{-o, -o}, {-o, o}, {o, -o}, {o, o}, {0, -o}, {-o, 0}, {o, 0}, {0, o}};
    for (const QPointF& move : moves)
        draw(at + move);
    // The text colour goes last, so it lies over the outline prints.
    painter.setPen(style.text);
    draw(at);
}

void printStyledTextShape(QPainter& painter, QPointF topLeft, const QString& text, const CanvasTextStyle& style)
{
    const QPointF at = topLeft - QPointF(0.2, 0.2);
    painter.setFont(style.font);
    QTextLayout layout(text, painter.font(), painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const double ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
    // On the same whole-pixel baseline printText uses.
    const QPointF origin(std::floor(at.x() + 0.5), std::floor(at.y() + ascent + 0.5) - line.ascent());
    QPainterPath shape;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Stops at the shorter of the two lists.
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            shape.addPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style.outlined) {
        // A stroke spreads half its width to each side, so a width of twice the offset lets the
        // outline reach offset pixels past each glyph edge.
        QPen pen(style.outline, 2.0 * style.offset);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(shape, pen);
    }
    painter.fillPath(shape, style.text);
    // Restores the painter, so the antialiasing hint set above does not carry over to the caller.
    painter.restore();
}

}  // namespace tavelin
