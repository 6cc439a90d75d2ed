// Woods, orchards and brush: tree crowns seen from above, each with its shadow cast to the
// south-east and its light side to the north-west. Denser woods stand on a darker undergrowth.
#include "recipes.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A crown to draw: its centre and radius. The shrubs in brush use it too.
struct Tree {
    QPointF at;
    double radius;
};

// Builds a closed star of 22 points, starting at a random angle and alternating between the full
// radius and 0.62 of it, each point scaled by a random 0.92–1.05. For r = 20 the tips lie near 20
// and the notches near 12.4. Each call takes 23 draws from rng.
QPainterPath conifer(Rng& rng, const QPointF& c, double r)
{
    QPainterPath star;
    const int spikes = 11;
    const double start = rng.range(0, 2 * Pi);
    for (int i = 0; i < 2 * spikes; ++i) {
        // Steps of Pi/11 bring 22 points round exactly one full turn.
        const double a = start + Pi * i / spikes;
        const double rr = (i % 2 ? 0.62 : 1.0) * r * rng.range(0.92, 1.05);
        const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.closeSubpath();
    return star;
}

void woods(QPainter& painter, const Params& params, Rng& rng)
{
    const int count = int(params.number("trees", 10));
    const double size = params.number("size", 20);
    // With the default size of 20, the spacing defaults to 42.
    const double spacing = params.number("spacing", size * 2.1);
    const QColor crown = params.colour("crown", QColor(112, 170, 72));
    const std::string kind = params.text("kind", "broadleaf");
    const bool undergrowth = params.text("undergrowth") == "yes";

    std::vector<Tree> trees;
    if (kind == "orchard") {
        const double step = params.number("step", 44);
        // Orchard rows lie step·0.866 apart, which is √3/2, so the rows pack like hexes. They
        // start two rows above the centre line y = 143.5, so step 44 gives rows 38.1 apart. row is
        // each row's index from the centre row, so the first row is −2.
        for (double y = 143.5 - 2 * step * 0.866; y < 260; y += step * 0.866) {
            const int row = int(std::lround((y - 143.5) / (step * 0.866)));
            // Rows with an odd index are shifted half a step. This includes −1, since −1 % 2 is −1
            // and so counts as true. A point is planted only if insideHex accepts it with size +
            // 4, and each planted tree gets a ±2 jitter.
            for (double x = 143.5 - 3 * step + (row % 2 ? step / 2 : 0); x < 280; x += step)
                if (insideHex(QPointF(x, y), size + 4))
                    trees.push_back({QPointF(x + rng.range(-2, 2), y + rng.range(-2, 2)), size * rng.range(0.9, 1.05)});
        }
    } else {
        // Kinds other than orchard scatter count trees with scatterInHex, each with a radius of
        // 0.8–1.15 times size.
        for (const QPointF& p : scatterInHex(rng, count, spacing, size * 0.75))
            trees.push_back({p, size * rng.range(0.8, 1.15)});
    }
    // Sorts north to south, then west to east, so that crowns further south, drawn later, overlap
    // those north of them.
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });

    painter.setPen(Qt::NoPen);
    // simplified() merges the overlapping ellipses into their union. Without it, the path's
    // default odd-even fill would leave holes where two ellipses overlap.
    if (undergrowth) {
        QPainterPath ground;
        for (const Tree& t : trees)
            ground.addEllipse(t.at, t.radius * 1.45, t.radius * 1.45);
        painter.setBrush(params.colour("ground", darker(crown, 0.35)));
        painter.drawPath(ground.simplified());
    }
    // Every shadow is drawn before any crown, so a shadow never falls across a neighbouring crown.
    painter.setBrush(mix(shadowColour(), darker(crown, 0.5), 0.5));
    for (const Tree& t : trees)
        painter.drawEllipse(t.at + shadowOffset(t.radius * 0.45), t.radius, t.radius);

    for (const Tree& t : trees) {
        // Each crown gets its own shade, mixed up to 60% towards a darker crown colour.
        const QColor c = mix(crown, darker(crown, 0.2), rng.uniform() * 0.6);
        // A conifer is an outlined star, with a smaller, lighter star moved a little to the
        // north-west and a dark dot of 1.8 for the trunk. It then skips the broadleaf drawing.
        if (kind == "conifer") {
            const QPainterPath star = conifer(rng, t.at, t.radius);
            painter.setBrush(c);
            painter.setPen(QPen(darker(c, 0.45), 1.2));
            painter.drawPath(star);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lighter(c, 0.25));
            painter.drawPath(conifer(rng, t.at + QPointF(-t.radius * 0.18, -t.radius * 0.18), t.radius * 0.55));
            painter.setBrush(darker(c, 0.5));
            painter.drawEllipse(t.at, 1.8, 1.8);
            continue;
        }
        // Other kinds are drawn as a blob outline, then a lighter inner blob moved 0.25·r to the
        // north-west, then a bright spot further that way.
        const QPainterPath outline = blobPath(rng, t.at, t.radius, 0.14, 11);
        painter.setBrush(c);
        painter.setPen(QPen(darker(c, 0.42), 1.3));
        painter.drawPath(outline);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lighter(c, 0.22));
        painter.drawPath(blobPath(rng, t.at + QPointF(-t.radius * 0.25, -t.radius * 0.25), t.radius * 0.55, 0.2, 8));
        painter.setBrush(lighter(c, 0.4));
        painter.drawEllipse(t.at + QPointF(-t.radius * 0.38, -t.radius * 0.4), t.radius * 0.18, t.radius * 0.15);
        if (kind == "jungle") {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(lighter(c, 0.35), 1.1));
            for (int v = 0; v < 3; ++v) {
                const double a = rng.range(0, 2 * Pi);
                // drawArc takes its angles in sixteenths of a degree, so each arc is 70° long and
                // starts at a random angle. For example, a = Pi gives 2880.
                painter.drawArc(QRectF(t.at - QPointF(t.radius * 0.6, t.radius * 0.6), QSizeF(t.radius * 1.2, t.radius * 1.2)),
                                int(a * 180 / Pi * 16), 70 * 16);
            }
            painter.setPen(Qt::NoPen);
        }
    }
}

// Low brush: clusters of small shrubs.
void brush(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor colour = params.colour("crown", QColor(128, 150, 80));
    const int clusters = int(params.number("clusters", 14));
    painter.setPen(Qt::NoPen);
    std::vector<Tree> shrubs;
    // Each cluster centre gets four shrubs within ±9 across and ±7 down, each with a radius of
    // 5–8.
    for (const QPointF& c : scatterInHex(rng, clusters, 36, 16))
        for (int k = 0; k < 4; ++k)
            shrubs.push_back({c + QPointF(rng.range(-9, 9), rng.range(-7, 7)), rng.range(5, 8)});
    // Sorts by y alone, so shrubs with the same y may come in any order.
    std::sort(shrubs.begin(), shrubs.end(), [](const Tree& a, const Tree& b) { return a.at.y() < b.at.y(); });
    painter.setBrush(mix(shadowColour(), darker(colour, 0.5), 0.5));
    // Shadows again come first, here at a fixed offset of 2.5.
    for (const Tree& s : shrubs)
        painter.drawEllipse(s.at + shadowOffset(2.5), s.radius, s.radius);
    for (const Tree& s : shrubs) {
        painter.setBrush(colour);
        painter.setPen(QPen(darker(colour, 0.45), 1));
        painter.drawPath(blobPath(rng, s.at, s.radius, 0.25, 7));
        painter.setPen(Qt::NoPen);
        painter.setBrush(lighter(colour, 0.3));
        painter.drawEllipse(s.at + QPointF(-s.radius * 0.3, -s.radius * 0.3), s.radius * 0.35, s.radius * 0.3);
    }
}

} // namespace

void addVegetationRecipes(std::vector<Recipe>& recipes)
{
    recipes.push_back({"woods", PictureKind::Overlay, woods});
    recipes.push_back({"brush", PictureKind::Overlay, brush});
}

} // namespace tavelin::palettegen
