// Overlays drawn over everything else in a hex: bridges, fords, crossings, fire, smoke, wrecks and
// obstacles on the road. Bridges and fords run from side midpoint to side midpoint, so they meet the
// roads and rivers of the neighbouring hexes; "ns" joins sides 1 and 4, "ne" sides 2 and 5, "nw"
// sides 6 and 3. Each direction is its own graphic rather than a mirrored one, so that every
// shadow still falls to the south-east.
#include "recipes.h"

#include "platform/hexpicture.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Turns the painter so that the axis runs along y, from -111 (first side) to +111 (second side).
void alongAxis(QPainter& painter, const std::string& axis)
{
    // Any axis text other than "ne" or "nw" falls back to "ns", which starts at side 1.
    const int first = axis == "ne" ? 2 : axis == "nw" ? 6 : 1;
    const QPointF from = hexSideMidpoint(first);
    // Maps a side to the one opposite it: 1 to 4, 2 to 5, and 6 to (8 % 6) + 1 = 3.
    const QPointF to = hexSideMidpoint((first + 2) % 6 + 1);
    // atan2 gives the direction from the first midpoint to the second, and subtracting 90 degrees
    // turns the painter so that its +y axis points that way.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / Pi - 90;
    // Translating before rotating makes the rotation pivot on the hex centre; both apply on top of
    // any transform the painter already has.
    painter.translate(hexCentre());
    painter.rotate(angle);
}

struct BridgeClass {
    double width;
    QColor deck;
    QColor rail;
    double railWidth;
    bool planks;
};

BridgeClass bridgeClass(const std::string& name)
{
    if (name == "light")
        return {36, QColor(176, 132, 84), QColor(110, 76, 44), 4, true};
    if (name == "medium")
        return {44, QColor(150, 150, 146), QColor(80, 96, 120), 5, false};
    if (name == "heavy")
        return {52, QColor(186, 182, 172), QColor(110, 108, 102), 7, false};
    // Any class name not matched above, including empty text, gets this widest, darkest bridge.
    return {60, QColor(118, 120, 124), QColor(60, 62, 66), 9, false};
}

void bridge(QPainter& painter, const Params& params, Rng& rng)
{
    const BridgeClass cls = bridgeClass(params.text("class", "medium"));
    const double half = cls.width / 2;
    const double reach = 122; // past the side: the picture is cut at the hex edge
    alongAxis(painter, params.text("axis", "ns"));
    painter.setPen(Qt::NoPen);
    // Piers standing in the water, then the deck's shadow on the water below it.
    for (const double y : {-62.0, 0.0, 62.0}) {
        // Piers reach 7 pixels beyond the deck on each side and sit at the middle and 62 pixels
        // either way along the axis; each shadow is drawn first, so the pier covers part of it.
        const QRectF pier(-half - 7, y - 6, cls.width + 14, 12);
        painter.setBrush(shadowColour());
        painter.drawRect(pier.translated(7, 7));
        painter.setBrush(QColor(120, 112, 100));
        painter.drawRect(pier);
    }
    painter.save();
    // The deck's shadow has to fall south-east in picture coordinates whatever the axis, so the
    // transform is cleared, shifted by the shadow offset, then rotated again; restore brings back
    // the plain rotated transform for the deck.
    painter.resetTransform();
    painter.translate(shadowOffset(9));
    alongAxis(painter, params.text("axis", "ns"));
    painter.setBrush(shadowColour());
    painter.drawRect(QRectF(-half, -reach, cls.width, 2 * reach));
    painter.restore();

    painter.setBrush(cls.deck);
    // The deck is drawn over its shadow and runs past both hex sides, and finishHexPicture cuts
    // whatever lies outside the hex.
    painter.drawRect(QRectF(-half, -reach, cls.width, 2 * reach));
    if (cls.planks) {
        painter.setPen(QPen(darker(cls.deck, 0.3), 1.2));
        // Plank lines are drawn every 6 pixels and stop short of the railings on both sides.
        for (double y = -reach; y < reach; y += 6)
            painter.drawLine(QPointF(-half + cls.railWidth, y), QPointF(half - cls.railWidth, y));
    } else {
        painter.setPen(QPen(lighter(cls.deck, 0.3), 1.5));
        // Bridges without planks get a light centre line and a joint every 30 pixels instead.
        painter.drawLine(QPointF(0, -reach), QPointF(0, reach));
        painter.setPen(QPen(darker(cls.deck, 0.2), 1));
        for (double y = -reach; y < reach; y += 30)
            painter.drawLine(QPointF(-half + cls.railWidth, y), QPointF(half - cls.railWidth, y));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(lighter(cls.rail, 0.2));
    // The two railings are shaded differently, the left lighter and the right darker.
    painter.drawRect(QRectF(-half, -reach, cls.railWidth, 2 * reach));
    painter.setBrush(darker(cls.rail, 0.1));
    painter.drawRect(QRectF(half - cls.railWidth, -reach, cls.railWidth, 2 * reach));
    painter.setPen(QPen(inkColour(), 1.4));
    // Ink lines mark the deck's two outer edges.
    painter.drawLine(QPointF(-half, -reach), QPointF(-half, reach));
    painter.drawLine(QPointF(half, -reach), QPointF(half, reach));
    if (params.text("class") == "medium") {
        // Steel truss diagonals along the railings.
        painter.setPen(QPen(cls.rail, 2));
        // Short strokes alternate between the two railings every 12 pixels: the left one covers
        // y..y+12 and the right one y+12..y+24.
        for (double y = -reach; y < reach; y += 24) {
            painter.drawLine(QPointF(-half - 3, y), QPointF(-half - 3, y + 12));
            painter.drawLine(QPointF(half + 3, y + 12), QPointF(half + 3, y + 24));
        }
    }
    (void)rng;
}

// Boats moored side by side carrying a plank roadway.
void pontoon(QPainter& painter, const Params& params, Rng& rng)
{
    alongAxis(painter, params.text("axis", "ns"));
    painter.setPen(Qt::NoPen);
    // Seven boats at 32-pixel steps from -96 to 96; each shadow, offset by 4 in the rotated frame,
    // is drawn before its hull.
    for (double y = -96; y <= 96; y += 32) {
        painter.setBrush(shadowColour());
        painter.drawRoundedRect(QRectF(-34 + 4, y - 11 + 4, 68, 22), 10, 10);
        painter.setBrush(QColor(92, 104, 84));
        painter.setPen(QPen(inkColour(), 1.5));
        painter.drawRoundedRect(QRectF(-34, y - 11, 68, 22), 10, 10);
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(QColor(170, 134, 88));
    // The roadway runs 122 pixels each way, past the side midpoints, and is cut at the hex edge.
    painter.drawRect(QRectF(-17, -122, 34, 244));
    painter.setPen(QPen(QColor(110, 80, 50), 1.1));
    for (double y = -122; y < 122; y += 6)
        painter.drawLine(QPointF(-17, y), QPointF(17, y));
    (void)rng;
}

// A ford: a pale band of gravel and stones across the water, with ripples where it runs over.
void ford(QPainter& painter, const Params& params, Rng& rng)
{
    alongAxis(painter, params.text("axis", "ns"));
    const QColor gravel = params.colour("gravel", QColor(206, 192, 150));
    QPainterPath band;
    band.moveTo(-26, -122);
    // The left edge goes down in 12-pixel steps and the right edge comes back up, each point
    // jittered by up to 3, giving a ragged band about 48 wide.
    for (double y = -122; y <= 122; y += 12)
        band.lineTo(-24 + rng.range(-3, 3), y);
    for (double y = 122; y >= -122; y -= 12)
        band.lineTo(24 + rng.range(-3, 3), y);
    band.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gravel);
    painter.drawPath(band);
    // Seventy stones, each randomly darker or lighter than the gravel; every value comes from rng
    // in a fixed order, so the same picture name always gives the same ford.
    for (int i = 0; i < 70; ++i) {
        const QPointF c(rng.range(-22, 22), rng.range(-120, 120));
        painter.setBrush(rng.uniform() < 0.5 ? darker(gravel, 0.25) : lighter(gravel, 0.3));
        painter.drawEllipse(c, rng.range(1.5, 3.5), rng.range(1.2, 2.8));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(240, 248, 252), 1.8, Qt::SolidLine, Qt::RoundCap));
    for (double y = -100; y <= 100; y += 25) {
        // Angles are in sixteenths of a degree, so 180 * 16 draws the upper half of each ellipse;
        // the left ripples sit just outside the band's left edge, and the right ones outside its
        // right edge, 12 pixels lower.
        painter.drawArc(QRectF(-40, y - 4, 14, 8), 0, 180 * 16);
        painter.drawArc(QRectF(26, y + 8, 14, 8), 0, 180 * 16);
    }
}

QPainterPath flame(const QPointF& base, double width, double height, double lean)
{
    QPainterPath f;
    // Runs from the left end of the base up to the tip, which lean shifts sideways, then down to
    // the right end, and closes with a curve bulging below the base.
    f.moveTo(base + QPointF(-width / 2, 0));
    f.cubicTo(base + QPointF(-width / 2, -height * 0.5), base + QPointF(lean - width * 0.1, -height * 0.6),
              base + QPointF(lean, -height));
    f.cubicTo(base + QPointF(lean + width * 0.2, -height * 0.55), base + QPointF(width / 2, -height * 0.45),
              base + QPointF(width / 2, 0));
    f.quadTo(base + QPointF(0, height * 0.18), base + QPointF(-width / 2, 0));
    return f;
}

// Fire: tongues of flame over scorched ground, yellow at the heart.
void fire(QPainter& painter, const Params& params, Rng& rng)
{
    // The count is truncated to an integer; it defaults to 6 flames, and the size to 40.
    const int count = int(params.number("flames", 6));
    const double size = params.number("size", 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(62, 48, 40));
    // Scorched ground sized from the flame size, drawn first so the flames sit on top of it.
    painter.drawPath(blobPath(rng, QPointF(143.5, 158), size * 1.9, 0.25, 12));
    // Bases are scattered over the whole hex and pulled inwards below, so spacing and inset are
    // given at full scale; fewer bases than count may come back.
    std::vector<QPointF> bases = scatterInHex(rng, count, size * 0.8, size * 0.9);
    // Sorted north to south, so flames lower in the picture are drawn over the ones above them.
    std::sort(bases.begin(), bases.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    for (const QPointF& b0 : bases) {
        // Shrinks each base towards the centre by 0.6 and moves it down by 0.45 times size: with
        // size 40, a base at (200, 143.5) lands at (177.4, 168).
        const QPointF b = QPointF(143.5, 150) + (b0 - QPointF(143.5, 143.5)) * 0.6 + QPointF(0, size * 0.45);
        const double h = size * rng.range(1.0, 1.5), w = size * rng.range(0.55, 0.75), lean = rng.range(-8, 8);
        // Three nested flames share one base: an outlined red outer tongue, then orange and yellow
        // ones at smaller widths, heights and leans.
        painter.setBrush(QColor(196, 46, 24));
        painter.setPen(QPen(QColor(110, 24, 12), 1.6));
        painter.drawPath(flame(b, w, h, lean));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(246, 136, 36));
        painter.drawPath(flame(b, w * 0.68, h * 0.72, lean * 0.7));
        painter.setBrush(QColor(255, 224, 96));
        painter.drawPath(flame(b, w * 0.34, h * 0.4, lean * 0.4));
    }
}

// Smoke: billowing puffs drifting away to the south-east, lit on their north-west side.
void smoke(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor colour = params.colour("colour", QColor(176, 176, 178));
    const int puffs = int(params.number("puffs", 12));
    for (int i = 0; i < puffs; ++i) {
        // t runs from 0 for the first puff to 1 for the last; max(1, ...) stops a single puff from
        // dividing by zero.
        const double t = double(i) / std::max(1, puffs - 1);
        // Centres drift along the diagonal from (90, 92) to (200, 192), each jittered by up to 26
        // in both directions.
        const QPointF c = QPointF(90, 92) + QPointF(110, 100) * t + QPointF(rng.range(-26, 26), rng.range(-26, 26));
        // Later puffs are larger: the random radius is scaled from 0.8 at the first puff to 1.2 at
        // the last.
        const double r = rng.range(18, 28) * (0.8 + 0.4 * t);
        // A puff whose centre is not inside the hex shrunk by 0.6 of its radius is skipped, so
        // fewer puffs than asked may appear.
        if (!insideHex(c, r * 0.6))
            continue;
        const QPainterPath puff = blobPath(rng, c, r, 0.15, 9);
        painter.setPen(QPen(darker(colour, 0.4), 1.4));
        painter.setBrush(darker(colour, 0.12));
        painter.drawPath(puff);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lighter(colour, 0.35));
        // The highlight is smaller and shifted a quarter radius up and to the left, towards the
        // light.
        painter.drawPath(blobPath(rng, c + QPointF(-r * 0.25, -r * 0.25), r * 0.62, 0.15, 8));
    }
}

// A level crossing: timber planking between the rails with a crossbuck sign at two corners.
void crossing(QPainter& painter, const Params& params, Rng& rng)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 128, 80));
    // A 60 by 44 planked patch centred on the hex; it is not rotated, because crossing reads no
    // axis.
    const QRectF planks(143.5 - 30, 143.5 - 22, 60, 44);
    painter.drawRect(planks);
    painter.setPen(QPen(QColor(100, 70, 40), 1.2));
    for (double x = planks.left() + 6; x < planks.right(); x += 6)
        painter.drawLine(QPointF(x, planks.top()), QPointF(x, planks.bottom()));
    // Two crossbucks on opposite corners, each drawn as a shadow offset by 3, then a white cross,
    // then a thinner red cross inside it.
    for (const QPointF& c : {QPointF(94, 104), QPointF(193, 183)}) {
        painter.setPen(QPen(shadowColour(), 6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c + QPointF(-12 + 3, -12 + 3), c + QPointF(12 + 3, 12 + 3));
        painter.drawLine(c + QPointF(-12 + 3, 12 + 3), c + QPointF(12 + 3, -12 + 3));
        painter.setPen(QPen(QColor(250, 250, 250), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c + QPointF(-12, -12), c + QPointF(12, 12));
        painter.drawLine(c + QPointF(-12, 12), c + QPointF(12, -12));
        painter.setPen(QPen(QColor(200, 30, 30), 1.6));
        painter.drawLine(c + QPointF(-10, -10), c + QPointF(10, 10));
        painter.drawLine(c + QPointF(-10, 10), c + QPointF(10, -10));
    }
    (void)params;
    (void)rng;
}

// A road block: concrete blocks and a striped barrier across the road.
void roadblock(QPainter& painter, const Params& params, Rng& rng)
{
    alongAxis(painter, params.text("axis", "ns"));
    painter.setPen(Qt::NoPen);
    // After alongAxis the road runs along y, so blocks at x -40, 0 and 40 stand across it.
    for (const double x : {-40.0, 0.0, 40.0}) {
        painter.setBrush(shadowColour());
        painter.drawRect(QRectF(x - 14 + 5, -10 + 5, 28, 20));
        painter.setBrush(QColor(190, 188, 180));
        painter.setPen(QPen(inkColour(), 1.5));
        painter.drawRect(QRectF(x - 14, -10, 28, 20));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 218, 210));
        // A pale 5-pixel strip lights the top edge of each block.
        painter.drawRect(QRectF(x - 14, -10, 28, 5));
    }
    // Eight 16-pixel stripes from -64 to 64, alternating red and white and starting with red.
    for (int i = 0; i < 8; ++i) {
        painter.setBrush(i % 2 ? QColor(250, 250, 250) : QColor(210, 40, 30));
        painter.drawRect(QRectF(-64 + i * 16, -32, 16, 8));
    }
    (void)rng;
}

// A burnt-out vehicle on scorched ground.
void wreck(QPainter& painter, const Params& params, Rng& rng)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 60, 52));
    // The scorched patch is drawn before the translation, in picture coordinates.
    painter.drawPath(blobPath(rng, QPointF(143.5, 143.5), 62, 0.3, 11));
    painter.translate(143.5, 143.5);
    // Rotates in degrees about the hex centre, using -20 unless the params give an angle.
    painter.rotate(params.number("angle", -20));
    painter.setBrush(shadowColour());
    // The shadow is offset by (7, 7) in the rotated frame and drawn before the hull.
    painter.drawRoundedRect(QRectF(-40 + 7, -24 + 7, 80, 48), 6, 6);
    painter.setBrush(QColor(84, 80, 72));
    painter.setPen(QPen(inkColour(), 2));
    painter.drawRoundedRect(QRectF(-40, -24, 80, 48), 6, 6);
    painter.setBrush(QColor(60, 58, 54));
    // Dark strips run along both long sides and reach 4 pixels beyond the hull at each end.
    painter.drawRect(QRectF(-44, -28, 88, 9));
    painter.drawRect(QRectF(-44, 19, 88, 9));
    painter.setBrush(QColor(110, 100, 88));
    painter.drawEllipse(QPointF(-4, 0), 15, 14);
    painter.setPen(QPen(inkColour(), 4));
    painter.drawLine(QPointF(8, -3), QPointF(58, -18));
}

// A minefield: small mines scattered over the hex, with warning signs.
void minefield(QPainter& painter, const Params& params, Rng& rng)
{
    // Mines keep 26 pixels apart and 16 pixels inside the hex edge; the count defaults to 18, and
    // fewer may fit.
    for (const QPointF& c : scatterInHex(rng, int(params.number("mines", 18)), 26, 16)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadowColour());
        painter.drawEllipse(c + shadowOffset(2), 6, 6);
        painter.setBrush(QColor(78, 84, 60));
        painter.setPen(QPen(inkColour(), 1.2));
        painter.drawEllipse(c, 6, 6);
        painter.setBrush(QColor(150, 156, 120));
        painter.drawEllipse(c, 2, 2);
    }
    // Two diamond signs west and east of the centre, each carrying a white M-shaped stroke.
    for (const QPointF& c : {QPointF(70, 143.5), QPointF(217, 143.5)}) {
        QPolygonF sign({c + QPointF(0, -14), c + QPointF(14, 0), c + QPointF(0, 14), c + QPointF(-14, 0)});
        painter.setPen(QPen(inkColour(), 1.5));
        painter.setBrush(QColor(235, 60, 40));
        painter.drawPolygon(sign);
        painter.setPen(QPen(QColor(255, 255, 255), 2.2));
        painter.drawLine(c + QPointF(-5, 4), c + QPointF(-5, -4));
        painter.drawLine(c + QPointF(-5, -4), c + QPointF(0, 1));
        painter.drawLine(c + QPointF(0, 1), c + QPointF(5, -4));
        painter.drawLine(c + QPointF(5, -4), c + QPointF(5, 4));
    }
}

} // namespace

void addDetailRecipes(std::vector<Recipe>& recipes)
{
    // All nine detail recipes are overlays, so the hex shows the key colour wherever they draw
    // nothing; they are appended after any recipes the vector already holds.
    const Recipe own[] = {
        {"bridge", PictureKind::Overlay, bridge},       {"pontoon", PictureKind::Overlay, pontoon},
        {"ford", PictureKind::Overlay, ford},           {"fire", PictureKind::Overlay, fire},
        {"smoke", PictureKind::Overlay, smoke},         {"crossing", PictureKind::Overlay, crossing},
        {"roadblock", PictureKind::Overlay, roadblock}, {"wreck", PictureKind::Overlay, wreck},
        {"minefield", PictureKind::Overlay, minefield},
    };
    recipes.insert(recipes.end(), std::begin(own), std::end(own));
}

} // namespace tavelin::palettegen
