// Elevation tints. Levels above the base grow warmer and darker with height, from pale straw to
// deep red-brown; sublevels grow cooler and darker with depth, from pale grey-green to slate blue.
// The tint fills the hex with a fine grain, so that it still reads through the openings of the
// terrain drawn over it and cliffs mark the edges between levels.
#include "recipes.h"

#include <cmath>

namespace tavelin::palettegen {

namespace {

QColor levelColour(double level)
{
    if (level > 0) {
        const QColor low(236, 226, 166), mid(214, 160, 90), high(120, 62, 40);
        const double t = std::min(1.0, (level - 1) / 9.0);
        return t < 0.5 ? mix(low, mid, t * 2) : mix(mid, high, (t - 0.5) * 2);
    }
    const QColor low(196, 220, 206), mid(132, 170, 190), deep(70, 84, 134);
    const double t = std::min(1.0, (-level - 1) / 9.0);
    return t < 0.5 ? mix(low, mid, t * 2) : mix(mid, deep, (t - 0.5) * 2);
}

void level(QPainter& painter, const Params& params, Rng& rng)
{
    const double value = params.number("level", 1);
    const QColor tint = params.colour("base", levelColour(value));
    fillGround(painter, tint);
    if (value > 0) {
        // Uplands: a stipple of darker grains, denser with height.
        speckle(painter, rng, darker(tint, 0.14), int(250 + 30 * std::min(value, 15.0)), 0.7, 1.5);
        speckle(painter, rng, lighter(tint, 0.25), 180, 0.7, 1.3);
    } else {
        // Lowlands: short level dashes, like still ground.
        painter.setPen(QPen(darker(tint, 0.12), 1.4));
        for (int i = 0; i < 220; ++i) {
            const QPointF p(rng.range(8, 279), rng.range(26, 261));
            painter.drawLine(p, p + QPointF(rng.range(4, 8), 0));
        }
        speckle(painter, rng, lighter(tint, 0.25), 140, 0.7, 1.3);
    }
}

} // namespace

void addLevelRecipes(std::vector<Recipe>& recipes)
{
    recipes.push_back({"level", PictureKind::Fill, level});
}

} // namespace tavelin::palettegen
