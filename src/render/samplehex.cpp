/*
 * Paints the Map Properties sample hex on a square canvas in three stages: the map colour and
 * tiled background, then the texts through one painter, and, after that painter is ended, the hex
 * outline and neighbour stubs drawn through drawHexLinePath on the canvas itself, then the
 * line-of-sight marker through a second painter. The three sample functions turn a show-text
 * choice into its sample string, and ShowImage prints each one centred on the same vertical line,
 * with tops worked out from the chosen fonts' measured heights.
 */
#include "render/samplehex.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "render/textstyle.h"

#include <QPainter>

#include <array>

namespace tavelin {

namespace {

// Used both as the horizontal line texts are centred on and as the marker's x and y; the outline's
// top at 33 and bottom at 255 average to it.
constexpr int Centre = 144;

// The text centred on the sample hex's centre line with its top at `top`.
void printCentred(QPainter& painter, const QString& text, double top, const CanvasTextStyle& style)
{
    if (text.isEmpty())
        return;
    // Rounds half the measured width, so a text 60 pixels wide starts at 114.
    const double left = Centre - nearest(textWidth(style.font, text) / 2);
    printStyledText(painter, {left, top}, text, style);
}

QString choice(const std::array<const char*, 3>& texts, int index)
{
    // An index outside 0..2 gives an empty string, which printCentred then skips without drawing.
    return index >= 0 && index < int(texts.size()) ? QString::fromLatin1(texts[std::size_t(index)]) : QString();
}

}  // namespace

QString sampleBuildingText(int showBldgText)
{
    return choice({"HVY  H 3", "HVY CF 90  H 3", "H 3"}, showBldgText);
}

QString sampleWaterText(int showWaterText)
{
    return choice({"DEPTH 1", "Depth 1", "WL 1"}, showWaterText);
}

QString sampleLevelText(int showElevText)
{
    return choice({"SUBLEVEL 2", "Sublevel 2", "SL 2"}, showElevText);
}

QImage ShowImage(const MapProperties& p, const LineOfSightMarkers& markers, const QImage* background)
{
    QImage canvas = makeCanvas({SampleHexSide, SampleHexSide}, colourOf(p.MapColor));
    QPainter painter(&canvas);
    // A null background would give a zero step, so the tiling loops would never end; tiles start
    // at (0, 0) and the last ones are clipped at the canvas edge.
    if (background && !background->isNull())
        for (int y = 0; y < SampleHexSide; y += background->height())
            for (int x = 0; x < SampleHexSide; x += background->width())
                painter.drawImage(x, y, *background);

    // The texts, each in its style at full resolution.
    const auto& styles = p.TextStyles;
    // The hex number depends on this style's TextType; the other texts are skipped only when their
    // choice gives an empty string.
    if (styles[2].TextType != 0) {
        const CanvasTextStyle number = hexTextStyle(styles[2], 1);
        const QString text = "1214";
        // Starts at 38 and is raised by 15% of its height, so it sits just inside the outline's
        // top at 33.
        printCentred(painter, text, 38 - nearest(0.15 * textHeight(number.font, text)), number);
    }
    const CanvasTextStyle building = hexTextStyle(styles[3], 1);
    const QString buildingText = sampleBuildingText(p.ShowBldgText);
    // A 22-pixel-high text gets top 144 - nearest(10) = 134, just above the centre.
    printCentred(painter, buildingText, Centre - nearest(textHeight(building.font, buildingText) / 2.2), building);
    // The water depth stands near the bottom of the hex and the level one line above it.
    const CanvasTextStyle water = hexTextStyle(styles[1], 1, true);
    const QString waterText = sampleWaterText(p.ShowWaterText);
    // An empty water text is measured as "0", so the level line keeps its place as if the water
    // line were there.
    const double waterHeight = textHeight(water.font, waterText.isEmpty() ? "0" : waterText);
    double e = nearest(0.8 * waterHeight);
    printCentred(painter, waterText, 250 - e, water);
    // Traced with waterHeight 20 and a level text 20 high: e = 16 puts water at top 234, e becomes
    // 13, then 33, so the level prints at top 217.
    e = nearest(e - 0.15 * waterHeight);
    const CanvasTextStyle level = hexTextStyle(styles[4], 1);
    const QString levelText = sampleLevelText(p.ShowElevText);
    e = nearest(e + textHeight(level.font, levelText.isEmpty() ? "0" : levelText));
    printCentred(painter, levelText, 250 - e, level);
    painter.end();

    // The hex and the stubs of its neighbours' sides.
    const QColor colour = colourOf(p.HexLineColor);
    // A width of 0 in the properties is still drawn 1 pixel wide.
    const int width = std::max<int>(p.HexLineWidth, 1);
    drawHexLinePath(canvas, {{82, 33}, {209, 33}, {273, 144}, {209, 255}, {82, 255}, {17, 144}, {82, 33}},
                    p.HexLineType, width, colour);
    // Each stub runs outward from a corner; several end off the canvas (-78, 366, 287) and are
    // clipped there.
    for (const auto& [from, to] : std::array<std::pair<QPoint, QPoint>, 6>{{{{82, 33}, {17, -78}},
                                                                            {{209, 33}, {273, -78}},
                                                                            {{82, 255}, {17, 366}},
                                                                            {{209, 255}, {273, 366}},
                                                                            {{17, 144}, {0, 144}},
                                                                            {{273, 144}, {287, 144}}}})
        drawHexLinePath(canvas, {from, to}, p.HexLineType, width, colour);

    // Like the render, no markers without hex lines.
    if (p.HexLineType != 0) {
        QPainter markerPainter(&canvas);
        drawLineOfSightMarkers(markerPainter, Centre, Centre, 1, markers);
    }
    return canvas;
}

}  // namespace tavelin
