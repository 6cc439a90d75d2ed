// Ground terrain: a flat colour with a light texture, cut by a fine pattern of openings (joints,
// ripples, cracks, furrows) through which the elevation tint drawn below shows.
#include "recipes.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Round caps and joins soften the ends and bends of crests, cracks and seams, both where they are
// painted and where they are cut open with the same pen.
QPen pen(const QColor& c, double width)
{
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// In clear mode only the shape of a blob matters, not its black brush. Whatever a recipe paints
// after this call covers the holes again.
void scatteredHoles(QPainter& painter, Rng& rng, int count, double minRadius, double maxRadius)
{
    cutWindows(painter, [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (int i = 0; i < count; ++i) {
            const QPointF c(rng.range(10, 277), rng.range(28, 259));
            painter.drawPath(blobPath(rng, c, rng.range(minRadius, maxRadius), 0.35, 7));
        }
    });
}

// Slabs in running bond, each lit on its north-west edges and shaded on its south-east edges; the
// joints are open.
void paved(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(170, 166, 157));
    const double w = params.number("slab", 44), h = params.number("row", 24);
    const double joint = params.number("joint", 3);
    fillGround(painter, base);
    // In running bond, odd rows shift by half a slab, and each row starts one slab left of the
    // edge so that the shift leaves no gap. With the default 44 by 24 slabs, 13 rows cover the
    // canvas.
    for (int row = 0; row * h < 290; ++row) {
        const double offset = (row % 2) * w / 2;
        for (double x = -w + offset; x < 290; x += w) {
            // Inset by half a joint on every side, so two neighbouring slabs leave a gap exactly
            // one joint wide between them.
            const QRectF slab(x + joint / 2, row * h + joint / 2, w - joint, h - joint);
            // Each slab drifts from the base toward a lighter or a darker tone, by up to 35%,
            // chosen at random.
            const QColor c = mix(base, rng.uniform() < 0.5 ? lighter(base, 0.3) : darker(base, 0.2), rng.range(0, 0.35));
            painter.fillRect(slab, c);
            // Two-pixel rims: lit on the top and left, shaded on the bottom and right.
            painter.fillRect(QRectF(slab.left(), slab.top(), slab.width(), 2), lighter(c, 0.35));
            painter.fillRect(QRectF(slab.left(), slab.top(), 2, slab.height()), lighter(c, 0.25));
            painter.fillRect(QRectF(slab.left(), slab.bottom() - 2, slab.width(), 2), darker(c, 0.18));
            painter.fillRect(QRectF(slab.right() - 2, slab.top(), 2, slab.height()), darker(c, 0.12));
        }
    }
    // Speckled before the joints are cut, so no speckle stays inside a joint.
    speckle(painter, rng, darker(base, 0.25), 120, 0.6, 1.3);
    // The cuts are centred on the row lines y = row*h and on the slab edges of the same grid, so
    // they open exactly the gaps left between the slabs.
    cutWindows(painter, [&] {
        for (int row = 0; row * h < 290; ++row) {
            painter.fillRect(QRectF(0, row * h - joint / 2, 287, joint), Qt::black);
            const double offset = (row % 2) * w / 2;
            for (double x = -w + offset; x < 290; x += w)
                painter.fillRect(QRectF(x - joint / 2, row * h, joint, h), Qt::black);
        }
    });
}

// Wind ripples: a shaded groove under each crest, open along the crest line.
void sand(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(228, 208, 150));
    const double spacing = params.number("spacing", 22);
    const double amplitude = params.number("amplitude", 5);
    fillGround(painter, base);
    speckle(painter, rng, darker(base, 0.18), 700, 0.5, 1.2);
    speckle(painter, rng, lighter(base, 0.45), 300, 0.5, 1.1);
    std::vector<QPainterPath> crests;
    // The first crest lies a random fraction of a spacing below y = 20, and the others follow
    // every `spacing` pixels down to 280. Each crest has its own phase and a wavelength of 55 to
    // 80 pixels.
    for (double y0 = 20 + rng.range(0, spacing); y0 < 280; y0 += spacing) {
        QPainterPath crest;
        const double phase = rng.range(0, 2 * Pi);
        const double wave = rng.range(55, 80);
        for (double x = 0; x <= 288; x += 4) {
            const QPointF p(x, y0 + amplitude * std::sin(phase + x * 2 * Pi / wave));
            x == 0 ? crest.moveTo(p) : crest.lineTo(p);
        }
        crests.push_back(crest);
    }
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& crest : crests) {
        painter.setPen(pen(darker(base, 0.22), 3));
        // The groove is the crest shifted along the shadow direction and drawn wider. The cut
        // below opens the crest line itself, so the groove stays as a dark rim on one side.
        painter.drawPath(crest.translated(shadowOffset(2.5)));
    }
    cutWindows(painter, [&] {
        painter.setPen(pen(Qt::black, 2.2));
        for (const QPainterPath& crest : crests)
            painter.drawPath(crest);
    });
}

// Snow: drifts with blue-grey lee shadows to the south-east, thin patches open.
void snow(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(244, 247, 251));
    const QColor shade = params.colour("shade", QColor(200, 214, 232));
    const int drifts = int(params.number("drifts", 10));
    fillGround(painter, base);
    painter.setPen(Qt::NoPen);
    // The shade blob is offset along the shadow direction by about a third of the radius and drawn
    // first. A lighter blob at the true centre covers most of it, so only a lee crescent of shade
    // shows.
    for (int i = 0; i < drifts; ++i) {
        const QPointF c(rng.range(20, 267), rng.range(36, 251));
        const double r = rng.range(14, 30);
        painter.setBrush(shade);
        painter.drawPath(blobPath(rng, c + shadowOffset(r * 0.35), r, 0.3));
        painter.setBrush(lighter(base, 0.6));
        painter.drawPath(blobPath(rng, c, r * 0.95, 0.3));
    }
    speckle(painter, rng, shade, 160, 0.6, 1.4);
    // The holes are cut last, so they go through drifts and speckles alike.
    scatteredHoles(painter, rng, int(params.number("holes", 34)), 2.5, 5.5);
}

// Ice: pale plates with white streaks and dark cracks; the widest cracks are open.
void ice(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(214, 236, 245));
    fillGround(painter, base);
    painter.setPen(pen(lighter(base, 0.7), 5));
    // Nine wide pale streaks, 40 to 90 pixels long, each rising or falling by at most 12 pixels.
    for (int i = 0; i < 9; ++i) {
        const QPointF a(rng.range(0, 287), rng.range(20, 267));
        painter.drawLine(a, a + QPointF(rng.range(40, 90), rng.range(-12, 12)));
    }
    std::vector<QPainterPath> cracks;
    // Each crack is a random walk of five steps, each 12 to 26 pixels long, turning by up to 0.7
    // radians at every step.
    for (int i = 0; i < int(params.number("cracks", 11)); ++i) {
        QPainterPath crack;
        QPointF p(rng.range(10, 277), rng.range(30, 257));
        crack.moveTo(p);
        double angle = rng.range(0, 2 * Pi);
        for (int s = 0; s < 5; ++s) {
            angle += rng.range(-0.7, 0.7);
            p += QPointF(std::cos(angle), std::sin(angle)) * rng.range(12, 26);
            crack.lineTo(p);
        }
        cracks.push_back(crack);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(darker(base, 0.35), 1.6));
    for (const QPainterPath& crack : cracks)
        painter.drawPath(crack);
    // Only every second crack is opened, with a wider pen shifted 2 pixels up and left, so each
    // opening runs alongside its dark crack line and does not erase it.
    cutWindows(painter, [&] {
        painter.setPen(pen(Qt::black, 2.4));
        for (std::size_t i = 0; i < cracks.size(); i += 2)
            painter.drawPath(cracks[i].translated(-2, -2));
    });
}

// Marsh: olive ground with pools of standing water and tufts of reeds, the classic marsh sign.
void swamp(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(156, 168, 112));
    const QColor water = params.colour("water", QColor(118, 160, 166));
    const QColor reed = params.colour("reed", QColor(52, 92, 48));
    fillGround(painter, base);
    speckle(painter, rng, darker(base, 0.15), 200, 0.6, 1.5);
    // The holes are cut before the pools and reeds, so any pool or reed painted over a hole fills
    // it again.
    scatteredHoles(painter, rng, 16, 6, 12);
    for (const QPointF& c : scatterInHex(rng, 9, 38, 14)) {
        QPainterPath pool;
        // Radii of 16 to 24 across and 5 to 8 high make the pools read as lying flat.
        pool.addEllipse(c, rng.range(16, 24), rng.range(5, 8));
        painter.setPen(pen(darker(water, 0.35), 1.5));
        painter.setBrush(water);
        painter.drawPath(pool);
        painter.setPen(pen(lighter(water, 0.5), 1.2));
        painter.drawLine(c + QPointF(-8, -1), c + QPointF(4, -1));
    }
    for (const QPointF& c : scatterInHex(rng, 14, 30, 12)) {
        painter.setPen(pen(reed, 2));
        painter.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
        // Five blades fan out from the base line: blade b starts at x = 3.6b and ends at x = 4.8b.
        // The middle blade rises 14 pixels and the two outer ones 9.
        for (int b = -2; b <= 2; ++b)
            painter.drawLine(c + QPointF(b * 3.6, 0), c + QPointF(b * 3.6 + b * 1.2, -9 - (2 - std::abs(b)) * 2.5));
    }
}

// Mud: dark wet earth with lighter ridges and shallow puddles.
void mud(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(138, 106, 69));
    fillGround(painter, base);
    painter.setPen(Qt::NoPen);
    // Sixteen blobs, each 8 to 20% darker than the base, give the wet patches.
    for (int i = 0; i < 16; ++i) {
        painter.setBrush(darker(base, rng.range(0.08, 0.2)));
        painter.drawPath(blobPath(rng, QPointF(rng.range(10, 277), rng.range(28, 259)), rng.range(10, 24), 0.4));
    }
    painter.setPen(pen(lighter(base, 0.25), 2));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 22; ++i) {
        const QPointF a(rng.range(10, 277), rng.range(28, 259));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
        // 180 degrees draws the upper half of each ellipse as a ridge.
        painter.drawArc(QRectF(a, QSizeF(rng.range(14, 26), rng.range(6, 10))), 0, 180 * 16);
    }
    const QColor puddle = params.colour("puddle", QColor(112, 112, 98));
    for (const QPointF& c : scatterInHex(rng, 6, 45, 16)) {
        QPainterPath p = blobPath(rng, c, rng.range(8, 13), 0.3);
        painter.setPen(pen(darker(base, 0.35), 1.5));
        painter.setBrush(puddle);
        painter.drawPath(p);
        painter.setPen(pen(lighter(puddle, 0.45), 1.2));
        painter.drawLine(c + QPointF(-5, -3), c + QPointF(2, -3));
    }
    // The holes are cut last, so they can also open puddles and ridges.
    scatteredHoles(painter, rng, 26, 2.5, 5);
}

// Open grassland: a meadow tint with tufts of long grass.
void grass(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(166, 196, 112));
    const QColor tuft = params.colour("tuft", QColor(78, 120, 52));
    fillGround(painter, base);
    speckle(painter, rng, lighter(base, 0.3), 250, 0.6, 1.4);
    // The holes are cut before the tufts, so a tuft drawn over a hole covers it.
    scatteredHoles(painter, rng, 30, 4, 9);
    painter.setBrush(Qt::NoBrush);
    for (const QPointF& c : scatterInHex(rng, 34, 20, 8)) {
        painter.setPen(pen(tuft, 1.6));
        // Five blades grow from one point: b = 0 rises 7 pixels straight up, and b = ±2 leans 5.6
        // pixels out and rises 4.2.
        for (int b = -2; b <= 2; ++b)
            painter.drawLine(c, c + QPointF(b * 2.8, -7 + std::abs(b) * 1.4));
    }
}

// Bare earth, gravel, ash and the like: a speckled ground with small stones.
void dirt(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(176, 141, 92));
    fillGround(painter, base);
    speckle(painter, rng, darker(base, 0.2), int(params.number("dark", 500)), 0.6, 1.6);
    speckle(painter, rng, lighter(base, 0.3), int(params.number("light", 300)), 0.6, 1.4);
    const int stones = int(params.number("stones", 30));
    const double size = params.number("stone", 3.5);
    const QColor stone = params.colour("stonecolour", lighter(base, 0.2));
    for (int i = 0; i < stones; ++i) {
        const QPointF c(rng.range(10, 277), rng.range(28, 259));
        // With the default stone of 3.5, the radii run from 2.1 to 4.55, and each ellipse is 0.8
        // times as high as it is wide.
        const double r = rng.range(size * 0.6, size * 1.3);
        // Each stone is drawn as an offset shadow, then a body with an outline, then a small
        // highlight shifted up and left by 0.3 r.
        painter.setPen(Qt::NoPen);
        painter.setBrush(darker(base, 0.45));
        painter.drawEllipse(c + shadowOffset(1.2), r, r * 0.8);
        painter.setBrush(stone);
        painter.setPen(QPen(darker(stone, 0.4), 0.8));
        painter.drawEllipse(c, r, r * 0.8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lighter(stone, 0.45));
        painter.drawEllipse(c + QPointF(-r * 0.3, -r * 0.3), r * 0.35, r * 0.3);
    }
    // The holes are cut last and can open stones as well.
    scatteredHoles(painter, rng, int(params.number("holes", 28)), 2.5, 5);
}

// Ploughed land and crop fields: parallel rows, open between the rows.
void field(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(155, 116, 72));
    const QColor row = params.colour("row", darker(base, 0.25));
    const double spacing = params.number("spacing", 14);
    // Plants are drawn only when the parameter reads exactly "yes".
    const bool plants = params.text("plants") == "yes";
    fillGround(painter, base);
    speckle(painter, rng, lighter(base, 0.2), 200, 0.6, 1.2);
    // Worked for the default spacing 14 at y = 4: the dark furrow spans 11.7 to 14.7, the light
    // strip above it 9.7 to 11.7, and the plants are centred at 8.2.
    for (double y = 4; y < 290; y += spacing) {
        painter.fillRect(QRectF(0, y + spacing * 0.55, 287, 3), row);
        painter.fillRect(QRectF(0, y + spacing * 0.55 - 2, 287, 2), lighter(base, 0.25));
        if (plants) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(params.colour("plant", QColor(120, 150, 60)));
            for (double x = rng.range(0, 8); x < 290; x += rng.range(6, 9))
                painter.drawEllipse(QPointF(x, y + spacing * 0.3), 2.6, 2.2);
        }
    }
    // The openings lie just below each furrow, `gap` pixels high; in the example above they run
    // from 14.7 to 16.7.
    cutWindows(painter, [&] {
        for (double y = 4; y < 290; y += spacing)
            painter.fillRect(QRectF(0, y + spacing * 0.55 + 3, 287, params.number("gap", 2)), Qt::black);
    });
}

// Rocky ground: stones of many sizes, each lit from the north-west, on a stony ground.
void rocky(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(186, 170, 138));
    const QColor rock = params.colour("rock", QColor(150, 142, 130));
    fillGround(painter, base);
    speckle(painter, rng, darker(base, 0.2), 300, 0.6, 1.4);
    // The holes are cut before the rocks, so a rock drawn over a hole covers it.
    scatteredHoles(painter, rng, 22, 4, 8);
    for (const QPointF& c : scatterInHex(rng, int(params.number("rocks", 34)), 17, 8)) {
        const double r = rng.range(4, 8);
        const QPainterPath stone = rockPath(rng, c, r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadowColour());
        painter.drawPath(stone.translated(shadowOffset(2.2)));
        painter.setBrush(rock);
        painter.setPen(QPen(darker(rock, 0.5), 1));
        painter.drawPath(stone);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lighter(rock, 0.4));
        // The highlight is a smaller random rock shape, shifted up and left, so it does not simply
        // repeat the outline.
        painter.drawPath(rockPath(rng, c + QPointF(-r * 0.3, -r * 0.3), r * 0.45, 5));
    }
}

// Tundra: pale olive ground with lichen and dwarf shrubs.
void tundra(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(170, 172, 134));
    fillGround(painter, base);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // Forty lichen patches, pale or dark at even odds.
        painter.setBrush(rng.uniform() < 0.5 ? QColor(206, 208, 176) : QColor(142, 150, 104));
        painter.drawPath(blobPath(rng, QPointF(rng.range(10, 277), rng.range(28, 259)), rng.range(4, 9), 0.4, 6));
    }
    for (const QPointF& c : scatterInHex(rng, 18, 24, 10)) {
        painter.setBrush(QColor(92, 104, 70));
        // Each dwarf shrub is four dots jittered within ±4 by ±3 pixels.
        for (int k = 0; k < 4; ++k)
            painter.drawEllipse(c + QPointF(rng.range(-4, 4), rng.range(-3, 3)), 2.4, 2.2);
    }
    // The holes are cut last, through lichen and shrubs alike.
    scatteredHoles(painter, rng, 30, 3, 6);
}

// Lava: cooled black crust split by glowing cracks. Nothing shows through molten rock.
void lava(QPainter& painter, const Params& params, Rng& rng)
{
    // This recipe cuts no openings and is registered as Fill, so the crust covers whatever lies
    // below it.
    const QColor crust = params.colour("base", QColor(58, 44, 40));
    fillGround(painter, crust);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 24; ++i) {
        painter.setBrush(lighter(crust, rng.range(0.03, 0.12)));
        painter.drawPath(blobPath(rng, QPointF(rng.range(10, 277), rng.range(28, 259)), rng.range(12, 26), 0.35));
    }
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 13; ++i) {
        QPainterPath crack;
        QPointF p(rng.range(10, 277), rng.range(28, 259));
        crack.moveTo(p);
        double angle = rng.range(0, 2 * Pi);
        for (int s = 0; s < 6; ++s) {
            angle += rng.range(-0.8, 0.8);
            p += QPointF(std::cos(angle), std::sin(angle)) * rng.range(10, 22);
            crack.lineTo(p);
        }
        // Each crack is stroked three times with narrowing pens (dark red 6 wide, orange 3, pale
        // yellow 1.2), which gives a hot core inside a glowing rim.
        painter.setPen(pen(QColor(196, 58, 20), 6));
        painter.drawPath(crack);
        painter.setPen(pen(QColor(250, 150, 40), 3));
        painter.drawPath(crack);
        painter.setPen(pen(QColor(255, 226, 120), 1.2));
        painter.drawPath(crack);
    }
}

// Banded ground (badlands, dunes of ash): wavy strata of alternating tones with open seams.
void strata(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(196, 138, 92));
    const QColor band = params.colour("band", darker(base, 0.18));
    fillGround(painter, base);
    std::vector<QPainterPath> seams;
    // The first seam starts at a random height of 0 to 16, and the others follow at random
    // spacings of 14 to 24 until 300, past the canvas.
    for (double y0 = rng.range(0, 16); y0 < 300; y0 += rng.range(14, 24)) {
        QPainterPath s;
        const double phase = rng.range(0, 2 * Pi);
        // Sampling from x = -4 to 292 carries each seam past both edges, and x < 0 is true only
        // for the first point. Two sine terms, 7 and 3 pixels high with periods of about 232 and
        // 82 pixels, make the wave uneven.
        for (double x = -4; x <= 292; x += 4) {
            const QPointF p(x, y0 + 7 * std::sin(phase + x / 37.0) + 3 * std::sin(phase * 2 + x / 13.0));
            x < 0 ? s.moveTo(p) : s.lineTo(p);
        }
        seams.push_back(s);
    }
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < seams.size(); ++i) {
        // The bands are 7 wide, drawn 5 pixels below each seam, and alternate between the darker
        // band colour and a lighter tone.
        painter.setPen(pen(i % 2 ? band : lighter(base, 0.15), 7));
        painter.drawPath(seams[i].translated(0, 5));
    }
    speckle(painter, rng, darker(base, 0.3), 250, 0.6, 1.3);
    // Only the even-numbered seams are opened, on the seam line itself.
    cutWindows(painter, [&] {
        painter.setPen(pen(Qt::black, 1.8));
        for (std::size_t i = 0; i < seams.size(); i += 2)
            painter.drawPath(seams[i]);
    });
}

// Salt flats and dried lake beds: pale crust broken into polygons by open cracks.
void crust(QPainter& painter, const Params& params, Rng& rng)
{
    const QColor base = params.colour("base", QColor(238, 234, 222));
    fillGround(painter, base);
    speckle(painter, rng, darker(base, 0.08), 250, 0.8, 2);
    const double cell = params.number("cell", 34);
    std::vector<QPointF> points;
    // The points lie on a staggered grid: rows cell*0.87 apart, odd rows shifted by half a cell,
    // each point jittered by up to 7 pixels. The grid starts one row and one column before the
    // canvas.
    for (int r = -1; r * cell * 0.87 < 300; ++r)
        for (int c = -1; c * cell < 300; ++c)
            points.emplace_back(c * cell + (r % 2) * cell / 2 + rng.range(-7, 7), r * cell * 0.87 + rng.range(-7, 7));
    QPainterPath cracks;
    // With the default cell of 34, the columns c = -1..8 give 10 points per row, and int(300/34)+2
    // is also 10.
    const int perRow = int(300 / cell) + 2;
    // Each point is joined to the next one in its row, except at a row end where right % perRow is
    // 0, and to the point perRow further on, one row down. With 10 per row, point 9 has no right
    // link and point 3 links to 4 and 13.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t right = i + 1, below = i + std::size_t(perRow);
        if (right < points.size() && right % std::size_t(perRow) != 0) {
            cracks.moveTo(points[i]);
            cracks.lineTo(points[right]);
        }
        if (below < points.size()) {
            cracks.moveTo(points[i]);
            cracks.lineTo(points[below]);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(darker(base, 0.28), 2.6));
    // A wider dark copy, shifted along the shadow direction, is drawn first. The narrower cut on
    // the true line then leaves a dark rim on the shadow side of each crack.
    painter.drawPath(cracks.translated(shadowOffset(1)));
    cutWindows(painter, [&] {
        painter.setPen(pen(Qt::black, 1.4));
        painter.drawPath(cracks);
    });
}

} // namespace

// Every terrain recipe is an overlay except lava, which is a Fill. They are appended after any
// recipes already in the list.
void addTerrainRecipes(std::vector<Recipe>& recipes)
{
    const Recipe own[] = {
        {"paved", PictureKind::Overlay, paved},   {"sand", PictureKind::Overlay, sand},
        {"snow", PictureKind::Overlay, snow},     {"ice", PictureKind::Overlay, ice},
        {"swamp", PictureKind::Overlay, swamp},   {"mud", PictureKind::Overlay, mud},
        {"grass", PictureKind::Overlay, grass},   {"dirt", PictureKind::Overlay, dirt},
        {"field", PictureKind::Overlay, field},   {"rocky", PictureKind::Overlay, rocky},
        {"tundra", PictureKind::Overlay, tundra}, {"lava", PictureKind::Fill, lava},
        {"strata", PictureKind::Overlay, strata}, {"crust", PictureKind::Overlay, crust},
    };
    recipes.insert(recipes.end(), std::begin(own), std::end(own));
}

} // namespace tavelin::palettegen
