// Wall graphics. The walls themselves are drawn on the outside edges of a walled group of hexes
// (the side graphics, the same for every kind of wall of a palette); the graphic inside each walled
// hex is the enclosure's floor, and tells the kind of wall: flagstones inside a stone wall, cobbles
// in a fortress yard, a concrete pad, a mown lawn inside a hedge, beaten earth behind sandbags, a
// berm or a palisade, gravel inside a fence. A floor lies flat and runs to the hex's edge, so the
// hexes of an enclosure join into one yard and nothing in a hex reads as a wall across it; it is
// open between its stones, tufts and joints, so that the terrain under it still shows.
#include "recipes.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

QPen thinPen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A stone's colour: the material's, a little lighter or darker stone by stone.
QColor weathered(Rng& rng, const QColor& material, double spread)
{
    const QColor towards = rng.uniform() < 0.5 ? lighter(material, 0.3) : darker(material, 0.2);
    return mix(material, towards, rng.range(0, spread));
}

// A flat stone lit from the north-west: lighter north and west edges, shaded south and east ones.
// The corners run clockwise from the north-west.
void flatStone(QPainter& painter, const QPolygonF& corners, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(corners);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(thinPen(lighter(colour, 0.35), 1.6));
    painter.drawPolyline(QPolygonF({corners[3], corners[0], corners[1]}));
    painter.setPen(thinPen(darker(colour, 0.3), 1.6));
    painter.drawPolyline(QPolygonF({corners[1], corners[2], corners[3]}));
}

// Flagstones of many widths laid in rows, with wide joints of bare ground and here and there a
// stone missing.
void flagstones(QPainter& painter, Rng& rng, const QColor& stone)
{
    constexpr double Row = 36, Joint = 12, Jitter = 2.5;
    for (double y = 20; y < 270; y += Row) {
        double x = -rng.range(0, 40);
        while (x < 287) {
            const double width = rng.range(34, 58);
            const QRectF r(x + Joint / 2, y + Joint / 2, width - Joint, Row - Joint);
            x += width;
            if (rng.uniform() < 0.12)
                continue;
            QPolygonF corners;
            for (const QPointF& p : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
                corners << p + QPointF(rng.range(-Jitter, Jitter), rng.range(-Jitter, Jitter));
            flatStone(painter, corners, weathered(rng, stone, 0.4));
        }
    }
}

// A fortress yard: square-cut cobbles in staggered rows.
void cobbles(QPainter& painter, Rng& rng, const QColor& stone)
{
    constexpr double Pitch = 15, Size = 10;
    for (int row = 0; row * Pitch < 300; ++row)
        for (double x = (row % 2) * Pitch / 2 - Pitch; x < 300; x += Pitch) {
            const QPointF c(x + rng.range(-1, 1), row * Pitch + rng.range(-1, 1));
            const QColor colour = weathered(rng, stone, 0.5);
            painter.setBrush(colour);
            painter.setPen(QPen(darker(colour, 0.35), 1));
            painter.drawRoundedRect(QRectF(c.x() - Size / 2, c.y() - Size / 2, Size, Size), 3, 3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lighter(colour, 0.4));
            painter.drawEllipse(c + QPointF(-1.8, -1.8), 2, 1.6);
        }
}

// A concrete pad: square panels between open expansion joints, each panel hatched, as maps show
// a paved area.
void concretePad(QPainter& painter, const QColor& concrete)
{
    constexpr double Panel = 58, Joint = 8, Spacing = 7;
    for (double y = 14; y < 287; y += Panel)
        for (double x = 14; x < 287; x += Panel) {
            const QRectF panel(x + Joint / 2, y + Joint / 2, Panel - Joint, Panel - Joint);
            painter.save();
            painter.setClipRect(panel);
            painter.setPen(QPen(concrete, 3));
            for (double d = -Panel; d < Panel; d += Spacing)
                painter.drawLine(QPointF(panel.left() + d, panel.bottom()),
                                 QPointF(panel.left() + d + Panel, panel.top()));
            painter.restore();
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(darker(concrete, 0.3), 1.6));
            painter.drawRect(panel);
        }
}

// A mown lawn: diagonal stripes, mown one way and the other, each a run of fine mower lines that
// catch the light or lie in shade.
void lawn(QPainter& painter, const QColor& green)
{
    constexpr double Stripe = 24, Line = 1.6, Spacing = 3.6;
    const QColor lit = lighter(green, 0.4), shaded = darker(green, 0.1);
    painter.setBrush(Qt::NoBrush);
    // Lines run from south-west to north-east; d is the distance across them.
    for (double d = -300; d < 300; d += Spacing) {
        const bool litStripe = int(std::floor(d / Stripe)) % 2 == 0;
        painter.setPen(QPen(litStripe ? lit : shaded, Line));
        const QPointF base(143.5 + d / std::sqrt(2.0), 143.5 + d / std::sqrt(2.0));
        painter.drawLine(base + QPointF(-300, 300), base + QPointF(300, -300));
    }
}

// Beaten earth: grains and clods of the ground, with wood chips where a stockade was cut.
void beatenEarth(QPainter& painter, Rng& rng, const QColor& earth, const QColor& chips, bool withChips)
{
    speckle(painter, rng, earth, 1500, 1.4, 3.6);
    speckle(painter, rng, darker(earth, 0.25), 500, 0.8, 2.4);
    speckle(painter, rng, lighter(earth, 0.3), 300, 0.6, 1.6);
    if (!withChips)
        return;
    for (int i = 0; i < 70; ++i) {
        const QPointF p(rng.range(12, 275), rng.range(30, 257));
        const double angle = rng.range(0, 3.14159265358979), length = rng.range(4, 9);
        const QPointF d(std::cos(angle) * length / 2, std::sin(angle) * length / 2);
        painter.setPen(thinPen(darker(chips, 0.3), 3));
        painter.drawLine(p - d + QPointF(0.6, 0.6), p + d + QPointF(0.6, 0.6));
        painter.setPen(thinPen(lighter(chips, 0.25), 2));
        painter.drawLine(p - d, p + d);
    }
}

// Gravel: small grey stones, each with a lit top.
void gravel(QPainter& painter, Rng& rng, const QColor& stone)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2200; ++i) {
        const QPointF p(rng.range(10, 277), rng.range(28, 259));
        const double r = rng.range(1.5, 3.0);
        const QColor colour = weathered(rng, stone, 0.6);
        painter.setBrush(darker(colour, 0.3));
        painter.drawEllipse(p, r, r * 0.8);
        painter.setBrush(colour);
        painter.drawEllipse(p + QPointF(-0.4, -0.4), r * 0.75, r * 0.6);
    }
}

void wallFloor(QPainter& painter, const Params& params, Rng& rng)
{
    const std::string kind = params.text("kind", "stone");
    const QColor colour = params.colour("colour", QColor(160, 156, 148));
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind == "hedge")
        lawn(painter, colour);
    else if (kind == "fortress")
        cobbles(painter, rng, colour);
    else if (kind == "concrete")
        concretePad(painter, colour);
    else if (kind == "sandbag" || kind == "earth")
        beatenEarth(painter, rng, colour, colour, false);
    else if (kind == "palisade")
        beatenEarth(painter, rng, params.colour("ground", QColor(140, 112, 78)), colour, true);
    else if (kind == "fence")
        gravel(painter, rng, mix(colour, QColor(200, 198, 192), 0.55));
    else
        flagstones(painter, rng, colour);
}

}  // namespace

void addWallRecipes(std::vector<Recipe>& recipes)
{
    recipes.push_back({"wall", PictureKind::Overlay, wallFloor});
}

}  // namespace tavelin::palettegen
