// Water bodies: the hex filled with the colour of its depth and a few wave marks; deeper water is
// darker and calmer. Variants add ice, rapids, murk, reefs or reeds.
#include "recipes.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

// Round caps round off the ends of waves, streaks and reed blades.
QPen pen(const QColor& c, double width)
{
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// Each wave is an arch of two quadratic curves with control points length/5 above the ends. For
// length 22 the ends are 11 to either side and the controls 4.4 above. A darker copy, shifted by
// shadowOffset(1.5), is drawn first, and the light stroke goes on top.
void waves(QPainter& painter, Rng& rng, const QColor& water, int count, double length)
{
    painter.setBrush(Qt::NoBrush);
    // The spacing is 1.1 times the wave length, so neighbouring waves keep apart.
    for (const QPointF& c : scatterInHex(rng, count, length * 1.1, 10)) {
        QPainterPath wave;
        wave.moveTo(c + QPointF(-length / 2, 0));
        wave.quadTo(c + QPointF(-length / 4, -length / 5), c);
        wave.quadTo(c + QPointF(length / 4, -length / 5), c + QPointF(length / 2, 0));
        painter.setPen(pen(darker(water, 0.18), 2));
        painter.drawPath(wave.translated(shadowOffset(1.5)));
        painter.setPen(pen(lighter(water, 0.45), 2));
        painter.drawPath(wave);
    }
}

void water(QPainter& painter, const Params& params, Rng& rng)
{
    const double depth = params.number("depth", 1);
    const std::string style = params.text("style", "plain");
    // A given base colour takes the place of the depth colour. murky then mixes 40% of a muddy
    // brown into it.
    QColor colour = params.colour("base", waterColour(depth));
    if (style == "murky")
        colour = mix(colour, QColor(120, 110, 70), 0.4);
    fillGround(painter, colour);
    // The shallows show their bottom: a fine sandy speckle that fades with depth.
    if (depth < 2)
        speckle(painter, rng, mix(colour, QColor(220, 210, 160), 0.35), int(260 * (2 - depth)), 0.6, 1.6);
    // A faint lighter speckle breaks up the flat fill at every depth.
    speckle(painter, rng, lighter(colour, 0.08), 160, 1, 2.5);
    // Frozen water shows 16 floes, each with its shadow, and returns before any waves are drawn.
    if (style == "frozen") {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 16; ++i) {
            const QPointF c(rng.range(10, 277), rng.range(28, 259));
            const QPainterPath floe = rockPath(rng, c, rng.range(14, 26), 6);
            painter.setBrush(darker(colour, 0.2));
            painter.drawPath(floe.translated(shadowOffset(2)));
            painter.setBrush(QColor(232, 244, 250));
            painter.setPen(QPen(QColor(170, 196, 214), 1.2));
            painter.drawPath(floe);
            painter.setPen(Qt::NoPen);
        }
        return;
    }
    // Rapids draw 26 white S-shaped streaks and 10 grey rocks, and also return without waves.
    if (style == "rapids") {
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < 26; ++i) {
            const QPointF a(rng.range(0, 287), rng.range(20, 267));
            const double len = rng.range(20, 44);
            painter.setPen(pen(QColor(246, 250, 252), rng.range(2, 3.5)));
            QPainterPath streak;
            streak.moveTo(a);
            streak.cubicTo(a + QPointF(len / 3, -4), a + QPointF(2 * len / 3, 4), a + QPointF(len, 0));
            painter.drawPath(streak);
        }
        for (int i = 0; i < 10; ++i) {
            const QPointF c(rng.range(20, 267), rng.range(36, 251));
            const QPainterPath rock = rockPath(rng, c, rng.range(5, 9), 6);
            painter.setPen(QPen(QColor(60, 60, 60), 1));
            painter.setBrush(QColor(128, 122, 112));
            painter.drawPath(rock);
        }
        return;
    }
    // Reef and marsh do not return, so their waves are drawn over them.
    if (style == "reef") {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const QPointF c(rng.range(20, 267), rng.range(36, 251));
            painter.setBrush(QColor(232, 196, 168));
            painter.drawPath(blobPath(rng, c, rng.range(10, 20), 0.45));
            painter.setBrush(QColor(246, 222, 196));
            painter.drawPath(blobPath(rng, c + QPointF(-2, -2), rng.range(4, 9), 0.45));
        }
    }
    if (style == "marsh") {
        for (const QPointF& c : scatterInHex(rng, 16, 28, 12)) {
            painter.setPen(pen(QColor(58, 96, 52), 2));
            // Five blades fan out 3 apart. The middle one is 10 tall and the outer ones 6.
            for (int b = -2; b <= 2; ++b)
                painter.drawLine(c, c + QPointF(b * 3, -10 + std::abs(b) * 2));
        }
    }
    // By default the count falls with depth and never goes below 3. Depth 1 gives 12.8, which int
    // cuts to 12; depth 9 gives 3.2, which becomes 3.
    const int count = int(params.number("waves", std::max(3.0, 14 - depth * 1.2)));
    waves(painter, rng, colour, count, 22);
}

} // namespace

QColor waterColour(double depth)
{
    // Depth 0 is the pale turquoise of a flooded field, depth 9 the navy of deep open water.
    const QColor shallow(150, 206, 222), middle(72, 138, 196), deep(26, 54, 116);
    // The colour runs linearly from shallow to middle over depths 0–3, then from middle to deep
    // over 3–10, and stays at deep beyond 10. Depth 1.5, for example, is halfway from shallow to
    // middle.
    if (depth <= 3)
        return mix(shallow, middle, depth / 3.0);
    return mix(middle, deep, std::min(1.0, (depth - 3) / 7.0));
}

void addWaterRecipes(std::vector<Recipe>& recipes)
{
    // Registered as a Fill, so it paints the whole hex rather than overlaying one.
    recipes.push_back({"water", PictureKind::Fill, water});
}

} // namespace tavelin::palettegen
