// Buildings seen from above. The class shows in the roof: Light buildings have tan pitched roofs,
// Medium ones red tiled pitched roofs, Heavy ones flat grey roofs with a parapet, Hardened ones
// dark armoured concrete with a heavy outline. Height shows in the length of the shadow, cast to
// the south-east like every shadow, and tall buildings step back in tiers.
#include "recipes.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// outline is the ink pen width. pitched picks ridged roofs over flat ones. hatched marks the
// hardened style: diagonal hatching, corner radius 7 and no roof plant.
struct BuildingClass {
    QColor roof;
    double outline;
    bool pitched;
    bool hatched;
};

// Any name other than light, medium or heavy, misspellings included, gets the hardened style.
BuildingClass classOf(const std::string& name)
{
    if (name == "light")
        return {QColor(222, 190, 140), 2.0, true, false};
    if (name == "medium")
        return {QColor(184, 88, 62), 2.4, true, false};
    if (name == "heavy")
        return {QColor(150, 152, 158), 3.2, false, false};
    return {QColor(96, 100, 106), 4.2, false, true};
}

// The footprint as rectangles (each with its own roof) around the hex centre.
std::vector<QRectF> footprint(const std::string& shape, double w, double h)
{
    // Every footprint is placed around 143.5, 143.5, the centre used by the shapes in this file.
    const double cx = 143.5, cy = 143.5;
    // Turns an offset from the centre and a size into a rectangle: dx 0 and rw 130 give a left
    // edge at 78.5.
    const auto centred = [&](double dx, double dy, double rw, double rh) {
        return QRectF(cx + dx - rw / 2, cy + dy - rh / 2, rw, rh);
    };
    // Pieces overlap so that unionOf joins them into one outline. An L with w 130 and h 96 is a 65
    // x 96 upright left of centre plus a 130 x 43.2 bar below it. Unknown shapes, including
    // factory and hangar, fall to the single rectangle at the end.
    if (shape == "L")
        return {centred(-w * 0.25, -h * 0.3, w * 0.5, h * 1.0), centred(w * 0.1, h * 0.2, w * 1.0, h * 0.45)};
    if (shape == "T")
        return {centred(0, -h * 0.3, w, h * 0.42), centred(0, h * 0.2, w * 0.4, h * 0.9)};
    if (shape == "U")
        return {centred(-w * 0.36, 0, w * 0.28, h), centred(w * 0.36, 0, w * 0.28, h), centred(0, h * 0.32, w, h * 0.36)};
    if (shape == "pair")
        return {centred(-w * 0.28, -h * 0.25, w * 0.5, h * 0.5), centred(w * 0.3, h * 0.28, w * 0.46, h * 0.46)};
    return {centred(0, 0, w, h)};
}

QPainterPath unionOf(const std::vector<QRectF>& rects, double radius)
{
    QPainterPath path;
    for (const QRectF& r : rects) {
        QPainterPath p;
        // Each piece is rounded with radius before uniting; simplified then merges the overlaps so
        // the final outline stroke has no inner seams.
        p.addRoundedRect(r, radius, radius);
        path = path.united(p);
    }
    return path.simplified();
}

void castShadow(QPainter& painter, const QPainterPath& shape, double length)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColour());
    // The shadow is a run of shifted copies of the shape, about one per 2 units of length and at
    // least 2. Length 19 gives 9 copies, 19/9 apart, which blend into a solid band joined to the
    // building.
    const int steps = std::max(2, int(length / 2));
    for (int i = 1; i <= steps; ++i)
        painter.drawPath(shape.translated(shadowOffset(length * i / steps)));
}

// A pitched roof over one rectangle: the ridge runs along the long side; the half facing north or
// west is lit, the other half shaded.
void pitchedRoof(QPainter& painter, const QRectF& r, const QColor& roof, Rng& rng, bool tiles)
{
    // A square rectangle counts as wide, so its ridge runs across.
    const bool ridgeAcross = r.width() >= r.height();
    const QColor lit = lighter(roof, 0.22), shaded = darker(roof, 0.16);
    if (ridgeAcross) {
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), lit);
        painter.fillRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2), shaded);
    } else {
        painter.fillRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()), lit);
        painter.fillRect(QRectF(r.center().x(), r.top(), r.width() / 2, r.height()), shaded);
    }
    painter.setPen(QPen(darker(roof, 0.3), 1));
    // Tiled roofs get courses every 6 units, others every 9; lines stop short of the far edge so
    // none lands on it.
    const double step = tiles ? 6 : 9;
    if (ridgeAcross) {
        for (double y = r.top() + step; y < r.bottom() - 1; y += step)
            painter.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    } else {
        for (double x = r.left() + step; x < r.right() - 1; x += step)
            painter.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
    }
    painter.setPen(QPen(darker(roof, 0.45), 2.2));
    // The ridge is inset by 0.3 of the short side at each end: on a 130 x 96 rectangle it runs
    // from left + 28.8 to right - 28.8.
    if (ridgeAcross)
        painter.drawLine(QPointF(r.left() + r.height() * 0.3, r.center().y()), QPointF(r.right() - r.height() * 0.3, r.center().y()));
    else
        painter.drawLine(QPointF(r.center().x(), r.top() + r.width() * 0.3), QPointF(r.center().x(), r.bottom() - r.width() * 0.3));
    (void)rng;
}

void flatRoof(QPainter& painter, const QPainterPath& shape, const QColor& roof, bool hatched, Rng& rng)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(roof);
    painter.drawPath(shape);
    // The parapet: lit along its north-west inner edge, shaded along the south-east one.
    painter.setBrush(lighter(roof, 0.25));
    // Subtracting a copy shifted 5 up-left leaves a 5-unit strip inside the south and east edges;
    // the next step's down-right shift leaves the strip inside the north and west edges.
    painter.drawPath(shape.subtracted(shape.translated(-5, -5)).intersected(shape));
    painter.setBrush(darker(roof, 0.22));
    painter.drawPath(shape.subtracted(shape.translated(5, 5)).intersected(shape));
    if (hatched) {
        painter.save();
        painter.setClipPath(shape);
        painter.setPen(QPen(lighter(roof, 0.18), 2));
        for (double d = -300; d < 300; d += 11)
            painter.drawLine(QPointF(d, 0), QPointF(d + 287, 287));
        painter.restore();
    }
    (void)rng;
}

void building(QPainter& painter, const Params& params, Rng& rng)
{
    const BuildingClass cls = classOf(params.text("class", "light"));
    const QColor roof = params.colour("roof", cls.roof);
    const double levels = params.number("levels", 1);
    const std::string shape = params.text("shape", "rect");
    const double w = params.number("w", 130), h = params.number("h", 96);
    // One level gives a shadow of 12 and three give 26.
    const double shadow = 5 + 7 * levels;
    const double corner = cls.hatched ? 7 : 1;

    // Round shapes skip the rectangle footprint and return early, so the tiers, roof plant and
    // factory or hangar details never apply to them.
    if (shape == "round" || shape == "dome" || shape == "tanks") {
        std::vector<std::pair<QPointF, double>> circles;
        if (shape == "tanks")
            circles = {{{105, 110}, 34}, {{182, 112}, 34}, {{143, 178}, 34}};
        else
            circles = {{{143.5, 143.5}, w / 2}};
        QPainterPath all;
        for (const auto& [c, r] : circles)
            all.addEllipse(c, r, r);
        // All shadows are drawn before any circle, so no shadow falls across another tank.
        castShadow(painter, all.simplified(), shadow);
        for (const auto& [c, r] : circles) {
            // The gradient's focus sits up-left of the centre, lighting the dome from the
            // north-west like the pitched roofs.
            QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
            g.setColorAt(0, lighter(roof, 0.45));
            g.setColorAt(1, darker(roof, 0.2));
            painter.setBrush(shape == "dome" || shape == "tanks" ? QBrush(g) : QBrush(roof));
            painter.setPen(QPen(inkColour(), cls.outline));
            painter.drawEllipse(c, r, r);
            if (shape == "round") {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(darker(roof, 0.3), 1.5));
                // k takes 0.75, 0.5 and 0.25, drawing three rings inside the rim.
                for (double k = 0.75; k > 0.2; k -= 0.25)
                    painter.drawEllipse(c, r * k, r * k);
            } else if (shape == "tanks") {
                painter.setPen(QPen(darker(roof, 0.35), 1.2));
                painter.drawEllipse(c, r * 0.25, r * 0.25);
            }
        }
        return;
    }

    const std::vector<QRectF> rects = footprint(shape, w, h);
    const QPainterPath outline = unionOf(rects, corner);
    castShadow(painter, outline, shadow);
    if (cls.pitched) {
        painter.save();
        // The clip keeps each rectangle's roof halves inside the rounded union; overlapping
        // rectangles paint in order, later over earlier.
        painter.setClipPath(outline);
        for (const QRectF& r : rects)
            pitchedRoof(painter, r, roof, rng, params.text("class") == "medium");
        painter.restore();
    } else {
        flatRoof(painter, outline, roof, cls.hatched, rng);
        // Tall buildings step back: an upper tier over the middle of the roof, with its own shadow.
        for (int tier = 1; tier < int(levels / 2 + 0.5) && tier < 3; ++tier) {
            QTransform t;
            t.translate(143.5, 143.5);
            // Scaled about the centre: tier 1 to 78 percent of the roof, tier 2 to 56 percent.
            t.scale(1 - 0.22 * tier, 1 - 0.22 * tier);
            t.translate(-143.5, -143.5);
            const QPainterPath upper = t.map(outline);
            painter.setPen(Qt::NoPen);
            painter.setBrush(darker(roof, 0.3));
            // The tier's shadow is cut to the lower outline so it never spills off the roof.
            painter.drawPath(upper.translated(shadowOffset(6)).intersected(outline));
            flatRoof(painter, upper, lighter(roof, 0.04 * tier), cls.hatched, rng);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(darker(roof, 0.5), 1.5));
            painter.drawPath(upper);
        }
        if (!cls.hatched) {
            // Roof plant: small boxes, each with its own little shadow.
            const QRectF box = rects.front();
            for (int i = 0; i < 3; ++i) {
                const QRectF unit(box.left() + box.width() * (0.2 + 0.25 * i), box.top() + box.height() * 0.22, 11, 9);
                painter.fillRect(unit.translated(shadowOffset(3)), darker(roof, 0.35));
                painter.fillRect(unit, lighter(roof, 0.3));
            }
        }
    }
    // Factory is not a footprint shape, so it is one rectangle. Its stripes are painted over
    // whatever roof the class gave.
    if (shape == "factory") {
        // Saw-tooth north lights across the roof.
        painter.save();
        painter.setClipPath(outline);
        const QRectF r = rects.front();
        // Each 18-unit step is 6 units of glazing, 10 of shaded slope and a 2-unit gap.
        for (double x = r.left() + 10; x < r.right() - 8; x += 18) {
            painter.fillRect(QRectF(x, r.top() + 6, 6, r.height() - 12), QColor(150, 186, 206));
            painter.fillRect(QRectF(x + 6, r.top() + 6, 10, r.height() - 12), darker(roof, 0.2));
        }
        painter.restore();
    }
    if (shape == "hangar") {
        painter.save();
        painter.setClipPath(outline);
        const QRectF r = rects.front();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, lighter(roof, 0.4));
        g.setColorAt(0.5, roof);
        g.setColorAt(1, darker(roof, 0.3));
        painter.fillRect(r, g);
        painter.setPen(QPen(darker(roof, 0.35), 1.2));
        for (double x = r.left() + 12; x < r.right(); x += 12)
            painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        painter.restore();
    }
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn last so it covers every roof edge; the miter join keeps its corners
    // sharp.
    painter.setPen(QPen(inkColour(), cls.outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(outline);
}

// A walled keep: a hardened square with round corner towers.
void castle(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor stone = params.colour("roof", QColor(150, 144, 132));
    const double s = params.number("w", 120);
    const QRectF keep(143.5 - s / 2, 143.5 - s / 2, s, s);
    QPainterPath shape;
    shape.addRect(keep);
    // A tower of radius 22 sits on each corner of the keep, and the union makes them one shape.
    for (const QPointF& c : {keep.topLeft(), keep.topRight(), keep.bottomLeft(), keep.bottomRight()})
        shape.addEllipse(c, 22, 22);
    shape = shape.simplified();
    // The default of 3 levels gives a shadow of 26.
    castShadow(painter, shape, 5 + 7 * params.number("levels", 3));
    flatRoof(painter, shape, stone, false, rng);
    painter.setBrush(darker(stone, 0.25));
    painter.setPen(QPen(darker(stone, 0.55), 1.5));
    // The inner court is inset 26 on each side: a keep of 120 leaves a 68 square.
    painter.drawRect(keep.adjusted(26, 26, -26, -26));
    painter.setPen(QPen(inkColour(), 2));
    // 6 x 6 merlons every 12 units straddle the north and south walls.
    for (double x = keep.left() + 8; x < keep.right() - 4; x += 12) {
        painter.fillRect(QRectF(x, keep.top() - 3, 6, 6), darker(stone, 0.4));
        painter.fillRect(QRectF(x, keep.bottom() - 3, 6, 6), darker(stone, 0.4));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inkColour(), 3.5));
    painter.drawPath(shape);
}

} // namespace

void addBuildingRecipes(std::vector<Recipe>& recipes)
{
    // Both pictures are registered as overlays, each drawn by its function here.
    recipes.push_back({"building", PictureKind::Overlay, building});
    recipes.push_back({"castle", PictureKind::Overlay, castle});
}

} // namespace tavelin::palettegen
