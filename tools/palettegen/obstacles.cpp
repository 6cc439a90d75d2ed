// Rough ground, rubble, craters and field fortifications: objects on the ground, lit from the
// north-west with their shadows to the south-east.
#include "recipes.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Draws one stone as four layers in a fixed order: a shadow copy of the outline, the outlined
// body, a lighter patch pulled up-left toward the light and a darker patch pulled down-right. Each
// rockPath call draws from rng, so adding or removing a call shifts every later random value in
// the picture. For r = 10 the highlight sits at (-2.8, -3) from c with radius 5, and the dark
// patch at (3.2, 3) with radius 3.8.
void litStone(QPainter& painter, Rng& rng, const QPointF& c, double r, const QColor& colour, double shadow)
{
    const QPainterPath stone = rockPath(rng, c, r, 7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColour());
    // The shadow is the outline itself shifted; because it is drawn first, it shows only where it
    // sticks out past the stone.
    painter.drawPath(stone.translated(shadowOffset(shadow)));
    painter.setBrush(colour);
    painter.setPen(QPen(darker(colour, 0.55), 1.2));
    painter.drawPath(stone);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lighter(colour, 0.38));
    painter.drawPath(rockPath(rng, c + QPointF(-r * 0.28, -r * 0.3), r * 0.5, 5));
    painter.setBrush(darker(colour, 0.22));
    painter.drawPath(rockPath(rng, c + QPointF(r * 0.32, r * 0.3), r * 0.38, 5));
}

// Rough: boulders in loose groups.
void rough(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor colour = params.colour("rock", QColor(160, 146, 124));
    const int groups = int(params.number("groups", 7));
    for (const QPointF& g : scatterInHex(rng, groups, 60, 30)) {
        const int n = 2 + rng.below(3);
        for (int i = 0; i < n; ++i) {
            // Boulders spread ±16 across and ±12 up and down around their group centre, so groups
            // read wider than tall.
            const QPointF c = g + QPointF(rng.range(-16, 16), rng.range(-12, 12));
            litStone(painter, rng, c, rng.range(7, 14), colour, 4);
        }
    }
    // A second pass of 26 small stones, radius 2.5 to 4.5 with short shadows, comes after the
    // boulders, so these stones may lie on top of them.
    for (const QPointF& c : scatterInHex(rng, 26, 14, 12))
        litStone(painter, rng, c, rng.range(2.5, 4.5), colour, 1.5);
}

// Rubble: broken masonry, beams and bricks of a collapsed building.
void rubble(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor stone = params.colour("stone", QColor(168, 160, 150));
    const QColor brick = params.colour("brick", QColor(170, 96, 70));
    const int pieces = int(params.number("pieces", 40));
    const double inset = params.number("inset", 22);
    QPainterPath heap;
    for (const QPointF& c : scatterInHex(rng, 6, 50, inset + 18))
        heap.addPath(blobPath(rng, c, rng.range(26, 38), 0.3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColour());
    // simplified() merges the overlapping blobs into one outline; QPainterPath's default odd-even
    // fill would otherwise leave the overlaps empty.
    painter.drawPath(heap.simplified().translated(shadowOffset(4)));
    painter.setBrush(params.colour("dust", QColor(184, 174, 158)));
    painter.drawPath(heap.simplified());
    for (const QPointF& c : scatterInHex(rng, pieces, 10, inset)) {
        const double r = rng.range(4, 10);
        // About 30% of pieces become beams, 2r long and 4 wide, rotated about their own centre;
        // save and restore keep the translation and rotation from reaching later pieces.
        if (rng.uniform() < 0.3) {
            painter.save();
            painter.translate(c);
            painter.rotate(rng.range(0, 180));
            painter.fillRect(QRectF(-r + 1.5, -2 + 1.5, 2 * r, 4), shadowColour());
            painter.fillRect(QRectF(-r, -2, 2 * r, 4), QColor(110, 82, 58));
            painter.restore();
        } else {
            // The other pieces are stones shrunk to 0.8r, which gives 3.2 to 8; 45% of them are
            // brick, so roughly 31% of all pieces.
            litStone(painter, rng, c, r * 0.8, rng.uniform() < 0.45 ? brick : stone, 2.5);
        }
    }
}

// A shell or bomb crater: a bowl whose north-west inner wall lies in shadow and whose south-east
// inner wall catches the light, ringed by thrown-up earth.
void crater(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor earth = params.colour("earth", QColor(150, 120, 86));
    const double r = params.number("radius", 62);
    const QPointF c(143.5, 143.5);
    // The rim of thrown earth reaches 1.28 times the bowl radius, about 79 for the default 62, so
    // it shows as a ring around the bowl drawn later.
    QPainterPath rim = blobPath(rng, c, r * 1.28, 0.12, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColour());
    painter.drawPath(rim.translated(shadowOffset(5)));
    painter.setBrush(lighter(earth, 0.15));
    painter.drawPath(rim);
    for (int i = 0; i < 18; ++i) {
        const double a = rng.range(0, 2 * Pi);
        // Clods land 1.2 to 1.45 radii out, 74 to 90 for r = 62, so they straddle the rim's outer
        // edge.
        const QPointF p = c + QPointF(std::cos(a), std::sin(a)) * r * rng.range(1.2, 1.45);
        litStone(painter, rng, p, rng.range(3, 6), earth, 2);
    }
    const QPainterPath bowl = blobPath(rng, c, r, 0.08, 14);
    painter.setBrush(darker(earth, 0.45));
    painter.drawPath(bowl);
    painter.setBrush(lighter(earth, 0.05));
    // The bowl is shifted toward the shadow side and cut back to the bowl, which leaves the
    // south-east wall lit and a dark crescent on the north-west; for r = 62 the shift is 13.64.
    painter.drawPath(bowl.translated(shadowOffset(r * 0.22)).intersected(bowl));
    painter.setBrush(darker(earth, 0.25));
    // A darker pit of 0.35r by 0.3r, offset the same way by 0.15r, marks the bottom.
    painter.drawEllipse(c + shadowOffset(r * 0.15), r * 0.35, r * 0.3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(darker(earth, 0.6), 2));
    // The outline is drawn last with no brush, so it lies over every fill.
    painter.drawPath(bowl);
}

// The course comes from seven fixed points, so every trench picture follows the same line; the
// trench recipe uses neither params nor rng.
QPainterPath zigzagTrench()
{
    QPainterPath t;
    const QPointF points[] = {{30, 170}, {70, 130}, {110, 160}, {150, 118}, {190, 150}, {232, 110}, {258, 128}};
    t.moveTo(points[0]);
    for (std::size_t i = 1; i < std::size(points); ++i)
        t.lineTo(points[i]);
    return t;
}

// A zig-zag fire trench with sandbagged parapets.
void trench(QPainter& painter, const Params& params, Rng& rng)
{
    const QPainterPath line = zigzagTrench();
    QPen p(QColor(120, 96, 66), 26, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setBrush(Qt::NoBrush);
    // The bands narrow from 26 to 20 to 10, each drawn over the last, leaving a 3-pixel earth edge
    // and then a 5-pixel parapet on each side of the dark cut. Flat caps end the trench square at
    // its first and last points.
    painter.setPen(QPen(shadowColour(), 26, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(line.translated(shadowOffset(4)));
    painter.setPen(p);
    painter.drawPath(line);
    painter.setPen(QPen(QColor(204, 184, 140), 20, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(line);
    painter.setPen(QPen(QColor(58, 44, 32), 10, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(line);
    // Sandbag joints along both parapets.
    painter.setPen(QPen(QColor(150, 128, 92), 1.2));
    // Joints fall every 1.8% of the length, from t = 0.01 to 0.982, which gives 55 on each side.
    for (qreal t = 0.01; t < 1; t += 0.018) {
        const QPointF at = line.pointAtPercent(t);
        const double a = line.angleAtPercent(t) * Pi / 180;
        // angleAtPercent gives degrees counter-clockwise with y upward, so the on-screen direction
        // is (cos a, -sin a) and (sin a, cos a) is square to it; the joints span 5.5 to 10 from
        // the centre line, exactly across the parapet band.
        const QPointF n(std::sin(a), std::cos(a));
        painter.drawLine(at + n * 5.5, at + n * 10);
        painter.drawLine(at - n * 5.5, at - n * 10);
    }
    (void)params;
    (void)rng;
}

// A concrete pillbox: thick walls, a firing slit, a sandbag ring.
void bunker(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor concrete = params.colour("concrete", QColor(150, 150, 142));
    const double r = params.number("radius", 44);
    const QPointF c(143.5, 143.5);
    // Only the exact text yes draws the ring. It sits at r + 20, 64 for the default 44, as 26
    // unrotated bags, each drawn right after its own shadow.
    const bool sandbags = params.text("sandbags", "yes") == "yes";
    if (sandbags) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 26; ++i) {
            const double a = 2 * Pi * i / 26;
            const QPointF p = c + QPointF(std::cos(a), std::sin(a)) * (r + 20);
            painter.setBrush(shadowColour());
            painter.drawEllipse(p + shadowOffset(2), 8, 6);
            painter.setBrush(QColor(196, 176, 128));
            painter.setPen(QPen(QColor(120, 100, 70), 1));
            painter.drawEllipse(p, 8, 6);
            painter.setPen(Qt::NoPen);
        }
    }
    QPainterPath box;
    const int sides = int(params.number("sides", 6));
    for (int i = 0; i < sides; ++i) {
        // Half a step is added to each angle: with six sides the corners fall at 30°, 90° and so
        // on, which puts one corner due south and one due north, since y grows downward.
        const double a = 2 * Pi * i / sides + Pi / sides;
        const QPointF p = c + QPointF(std::cos(a), std::sin(a)) * r;
        i == 0 ? box.moveTo(p) : box.lineTo(p);
    }
    box.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColour());
    painter.drawPath(box.translated(shadowOffset(10)));
    painter.setBrush(concrete);
    painter.setPen(QPen(inkColour(), 2.5));
    painter.drawPath(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lighter(concrete, 0.3));
    // This is a lit band along the north-west walls: the part of the box that remains after
    // shifting it 6 up-left, minus the box shifted 6 down-right.
    painter.drawPath(box.intersected(box.translated(-6, -6)).subtracted(box.translated(6, 6)));
    QTransform inner;
    inner.translate(c.x(), c.y());
    // The roof is scaled by 0.62 about c rather than the origin, giving 27.3 to the corners for r
    // = 44, so the wall thickness shows between the roof and the outline.
    inner.scale(0.62, 0.62);
    inner.translate(-c.x(), -c.y());
    painter.setBrush(darker(concrete, 0.12));
    painter.setPen(QPen(darker(concrete, 0.45), 1.5));
    painter.drawPath(inner.map(box));
    painter.setPen(Qt::NoPen);
    painter.setBrush(inkColour());
    // The firing slit is 0.9r wide and centred on the north corner, running from a pixel above it
    // down 7; for r = 44 it spans x 123.7 to 163.3 and y 98.5 to 105.5.
    painter.drawRect(QRectF(c.x() - r * 0.45, c.y() - r - 1, r * 0.9, 7));
    (void)rng;
}

// A gun emplacement: a sandbag ring around a gun.
void emplacement(QPainter& painter, const Params& params, Rng& rng)
{
    const QPointF c(143.5, 150.5);
    const double r = params.number("radius", 52);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 124, 88));
    painter.drawEllipse(c, r - 6, r - 8);
    for (int i = 0; i < 30; ++i) {
        // Thirty bags spread evenly from -π/2 + 0.55 round to 3π/2 - 0.55, leaving a 1.1-radian
        // gap centred on north (-π/2 with y downward) for the barrel.
        const double a = -Pi / 2 + 0.55 + (2 * Pi - 1.1) * i / 29;
        const QPointF p = c + QPointF(std::cos(a) * r, std::sin(a) * (r - 3));
        painter.setBrush(shadowColour());
        painter.drawEllipse(p + shadowOffset(2.5), 9, 6.5);
        painter.setBrush(QColor(200, 180, 130));
        painter.setPen(QPen(QColor(118, 98, 66), 1));
        painter.drawEllipse(p, 9, 6.5);
        painter.setPen(Qt::NoPen);
    }
    // The gun: a shield and a barrel pointing north through the gap.
    painter.setBrush(shadowColour());
    // The barrel shadow sits at a fixed (4, 4). The barrel runs from 70 to 4 above c, and the
    // shield and crossbar are then drawn over its base.
    painter.drawRect(QRectF(c.x() - 3 + 4, c.y() - 70 + 4, 6, 66));
    painter.setBrush(QColor(70, 78, 62));
    painter.setPen(QPen(inkColour(), 1.5));
    painter.drawRect(QRectF(c.x() - 3, c.y() - 70, 6, 66));
    painter.drawRoundedRect(QRectF(c.x() - 16, c.y() - 12, 32, 26), 5, 5);
    painter.setBrush(QColor(96, 106, 84));
    painter.drawRect(QRectF(c.x() - 22, c.y() - 16, 44, 7));
    (void)rng;
}

// Tank traps: rows of concrete teeth, each a small lit pyramid.
void teeth(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor concrete = params.colour("concrete", QColor(176, 174, 166));
    const double s = params.number("size", 11);
    for (int row = -2; row <= 2; ++row)
        for (int i = -6; i <= 6; ++i) {
            // Rows lie 2.4s apart and columns 2.6s apart, with odd rows shifted by 1.3s; because
            // -1 % 2 is -1 in C++, row -1 shifts left and row 1 shifts right. With s = 11 these
            // are 26.4, 28.6 and 14.3.
            const QPointF c(143.5 + i * 2.6 * s + (row % 2) * 1.3 * s, 143.5 + row * 2.4 * s);
            if (!insideHex(c, s * 1.6))
                continue;
            const QPointF a = c + QPointF(-s, -s), b = c + QPointF(s, -s), d = c + QPointF(s, s), e = c + QPointF(-s, s);
            QPainterPath base;
            base.addPolygon(QPolygonF({a, b, d, e}));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadowColour());
            painter.drawPath(base.translated(shadowOffset(s * 0.8)));
            const auto face = [&](QPointF p, QPointF q, const QColor& colour) {
                painter.setBrush(colour);
                painter.drawPolygon(QPolygonF({p, q, c}));
            };
            // Each face is a triangle from a base edge to the apex at c, shaded for north-west
            // light: north brightest, then west and east, with south darkest.
            face(a, b, lighter(concrete, 0.3));
            face(e, a, lighter(concrete, 0.15));
            face(b, d, darker(concrete, 0.2));
            face(d, e, darker(concrete, 0.32));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(darker(concrete, 0.6), 1));
            painter.drawPath(base);
        }
    (void)rng;
}

} // namespace

void addObstacleRecipes(std::vector<Recipe>& recipes)
{
    // Appends the seven overlay recipes, in this order, after whatever the vector already holds.
    const Recipe own[] = {
        {"rough", PictureKind::Overlay, rough},   {"rubble", PictureKind::Overlay, rubble},
        {"crater", PictureKind::Overlay, crater}, {"trench", PictureKind::Overlay, trench},
        {"bunker", PictureKind::Overlay, bunker}, {"emplacement", PictureKind::Overlay, emplacement},
        {"teeth", PictureKind::Overlay, teeth},
    };
    recipes.insert(recipes.end(), std::begin(own), std::end(own));
}

} // namespace tavelin::palettegen
