#include "paths.h"

#include "recipes.h"

#include "model/pathconfig.h"
#include "platform/hexpicture.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace tavelin::palettegen {

namespace {

// Every arm starts this far outside its side (the picture is cut at the hex edge), so that shadows
// cast across the edge and the caps of bands lie outside; and it runs straight for Stub pixels
// inside the side before it bends, so the crossing is identical for every configuration.
constexpr double Outside = 22;
constexpr double Stub = 16;

struct Arms {
    std::vector<QPainterPath> lines;  // whole centre lines (rails follow them)
    std::vector<QPainterPath> halves; // each starts at a side and runs inwards (dash phases)
};

QPointF cubicPoint(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, double t)
{
    const double u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

Arms armsOf(int mask)
{
    Arms arms;
    std::vector<int> sides;
    for (int s = 1; s <= 6; ++s)
        if (mask & (1 << (s - 1)))
            sides.push_back(s);
    const QPointF centre = hexCentre();
    const auto outer = [](int s) { return hexSideMidpoint(s) - hexSideInward(s) * Outside; };
    const auto stubEnd = [](int s) { return hexSideMidpoint(s) + hexSideInward(s) * Stub; };

    if (sides.size() == 2) {
        const int a = sides[0], b = sides[1];
        const int apart = (b - a + 6) % 6;
        if (apart == 3) {
            QPainterPath line(outer(a));
            line.lineTo(outer(b));
            arms.lines.push_back(line);
            for (const int s : {a, b}) {
                QPainterPath half(outer(s));
                half.lineTo(centre);
                arms.halves.push_back(half);
            }
            return arms;
        }
        // A bend: a cubic whose end tangents point straight in from each side.
        const double pull = (apart == 1 || apart == 5) ? 30 : 56;
        const QPointF p0 = stubEnd(a), p1 = p0 + hexSideInward(a) * pull;
        const QPointF p3 = stubEnd(b), p2 = p3 + hexSideInward(b) * pull;
        QPainterPath line(outer(a));
        line.lineTo(p0);
        line.cubicTo(p1, p2, p3);
        line.lineTo(outer(b));
        arms.lines.push_back(line);
        // The two halves, split at the bend's middle (de Casteljau at t = 1/2).
        const QPointF m = cubicPoint(p0, p1, p2, p3, 0.5);
        const QPointF q1 = (p0 + p1) / 2, q2 = (p0 + 2 * p1 + p2) / 4;
        const QPointF r2 = (p2 + p3) / 2, r1 = (p1 + 2 * p2 + p3) / 4;
        QPainterPath first(outer(a));
        first.lineTo(p0);
        first.cubicTo(q1, q2, m);
        QPainterPath second(outer(b));
        second.lineTo(p3);
        second.cubicTo(r2, r1, m);
        arms.halves.push_back(first);
        arms.halves.push_back(second);
        return arms;
    }
    // An end piece or a junction: straight spokes from each side to the centre.
    for (const int s : sides) {
        QPainterPath spoke(outer(s));
        spoke.lineTo(centre);
        arms.lines.push_back(spoke);
        arms.halves.push_back(spoke);
    }
    return arms;
}

QPen bandPen(const QColor& colour, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawLayer(QPainter& painter, const PathLayer& layer, const Arms& arms, int sideCount)
{
    painter.setBrush(Qt::NoBrush);
    switch (layer.kind) {
    case PathLayer::Kind::Solid:
        painter.setPen(bandPen(layer.colour, layer.width));
        for (const QPainterPath& line : arms.lines)
            painter.drawPath(line);
        break;
    case PathLayer::Kind::Dashed: {
        // The pattern is laid from each side inwards with a dash centred on the side midpoint, so
        // that the neighbouring hex draws the other half of it and the spacing runs on unbroken.
        QPen pen = bandPen(layer.colour, layer.width, Qt::FlatCap);
        pen.setDashPattern({layer.dash / layer.width, layer.gap / layer.width});
        const double offset = layer.dash / 2 - Outside;
        const double period = layer.dash + layer.gap;
        pen.setDashOffset(std::fmod(std::fmod(offset, period) + period, period) / layer.width);
        painter.setPen(pen);
        for (const QPainterPath& half : arms.halves) {
            // In a junction the dashes stop short of the crossing in the middle.
            if (sideCount >= 3) {
                const double length = half.length();
                QPainterPath cut(half.pointAtPercent(0));
                cut.lineTo(half.pointAtPercent(half.percentAtLength(std::max(0.0, length - 26))));
                painter.drawPath(cut);
            } else {
                painter.drawPath(half);
            }
        }
        break;
    }
    case PathLayer::Kind::Rails: {
        QPainterPath centre;
        for (const QPainterPath& line : arms.lines)
            centre.addPath(line);
        QPainterPathStroker stroker;
        stroker.setWidth(layer.railGap);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath outline = stroker.createStroke(centre).simplified();
        painter.setPen(bandPen(layer.colour, layer.width, Qt::FlatCap));
        painter.drawPath(outline);
        break;
    }
    }
}

PathLayer solid(double width, const QColor& colour)
{
    PathLayer l;
    l.width = width;
    l.colour = colour;
    return l;
}

PathLayer dashed(double width, const QColor& colour, double dash, double gap)
{
    PathLayer l = solid(width, colour);
    l.kind = PathLayer::Kind::Dashed;
    l.dash = dash;
    l.gap = gap;
    return l;
}

PathLayer rails(double width, const QColor& colour, double gap)
{
    PathLayer l = solid(width, colour);
    l.kind = PathLayer::Kind::Rails;
    l.railGap = gap;
    return l;
}

void addTrack(PathStyle& style, const Params& params)
{
    const double bed = params.number("bed", 30);
    style.layers.push_back(solid(bed + 4, params.colour("edge", QColor(110, 104, 96))));
    style.layers.push_back(solid(bed, params.colour("ballast", QColor(176, 170, 160))));
    style.layers.push_back(dashed(bed - 4, params.colour("ties", QColor(96, 66, 42)), 5, 9));
    style.layers.push_back(rails(2.6, params.colour("rail", QColor(44, 48, 54)), params.number("gauge", 15)));
}

} // namespace

PathStyle pathStyle(const std::string& recipe, const Params& params)
{
    PathStyle style;
    const double width = params.number("width", 34);
    if (recipe == "road") {
        const QColor surface = params.colour("surface", QColor(196, 190, 178));
        style.layers.push_back(solid(width + 6, params.colour("edge", QColor(70, 66, 60))));
        style.layers.push_back(solid(width, surface));
        if (params.has("ruts")) {
            style.layers.push_back(solid(width * 0.55, darker(surface, 0.2)));
            style.layers.push_back(solid(width * 0.55 - 4, surface));
        }
        if (params.has("lanes")) {
            style.layers.push_back(solid(width - 8, QColor(246, 246, 240)));
            style.layers.push_back(solid(width - 12, surface));
            style.layers.push_back(solid(7, QColor(236, 196, 60)));
            style.layers.push_back(solid(2.4, surface));
        }
        if (params.has("centre"))
            style.layers.push_back(dashed(3, params.colour("centre", QColor(250, 246, 226)), 14, 12));
    } else if (recipe == "elevated") {
        const double height = params.number("height", 1);
        // Raised above the ground: a dark band on both sides of the deck. It is centred on the deck
        // so that the mirrored and flipped segments of a junction still meet their neighbours.
        style.layers.push_back(solid(width + 12 + 4 * height, mix(shadowColour(), QColor(0, 0, 0), 0.2)));
        style.layers.push_back(dashed(width + 14, params.colour("pier", QColor(96, 94, 90)), 10, 46));
        style.layers.push_back(solid(width + 6, inkColour()));
        style.layers.push_back(solid(width, params.colour("surface", QColor(206, 204, 198))));
        if (params.text("track") == "rail") {
            style.layers.push_back(dashed(width - 8, QColor(96, 66, 42), 5, 9));
            style.layers.push_back(rails(2.6, QColor(44, 48, 54), 15));
        } else {
            style.layers.push_back(solid(width - 6, lighter(params.colour("surface", QColor(206, 204, 198)), 0.25)));
            style.layers.push_back(solid(width - 10, params.colour("surface", QColor(206, 204, 198))));
            style.layers.push_back(dashed(3, QColor(250, 246, 226), 14, 12));
        }
    } else if (recipe == "rail") {
        addTrack(style, params);
    } else if (recipe == "trail") {
        style.layers.push_back(dashed(width, params.colour("surface", QColor(120, 86, 52)), 13, 9));
    } else if (recipe == "river") {
        const double depth = params.number("depth", 1);
        const QColor water = params.colour("water", waterColour(depth + 1));
        style.layers.push_back(solid(width + 7, params.colour("bank", QColor(92, 120, 110))));
        style.layers.push_back(solid(width, water));
        style.layers.push_back(dashed(std::max(2.0, width * 0.12), lighter(water, 0.35), 16, 22));
    } else if (recipe == "canal") {
        const QColor water = params.colour("water", waterColour(params.number("depth", 2) + 1));
        style.layers.push_back(solid(width + 14, QColor(92, 88, 82)));
        style.layers.push_back(solid(width + 10, QColor(188, 182, 170)));
        style.layers.push_back(solid(width + 2, QColor(70, 80, 90)));
        style.layers.push_back(solid(width, water));
    } else if (recipe == "gully") {
        const QColor floor = params.colour("floor", QColor(196, 166, 116));
        style.layers.push_back(dashed(width + 18, params.colour("slope", QColor(122, 94, 60)), 3, 5));
        style.layers.push_back(solid(width, floor));
        style.layers.push_back(dashed(3, darker(floor, 0.3), 5, 6));
    } else if (recipe == "crevasse") {
        const QColor rock = params.colour("rock", QColor(150, 140, 130));
        style.layers.push_back(dashed(width + 18, darker(rock, 0.2), 3, 4));
        style.layers.push_back(solid(width, darker(rock, 0.45)));
        style.layers.push_back(solid(width * 0.5, QColor(24, 22, 22)));
    }
    return style;
}

QImage drawPathSegment(const PathStyle& style, int configuration)
{
    const int mask = configuration == 0 ? configurationMask(22) : configurationMask(configuration);
    const Arms arms = armsOf(mask);
    int sideCount = 0;
    for (int s = 0; s < 6; ++s)
        sideCount += (mask >> s) & 1;
    QImage canvas = newHexCanvas();
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const PathLayer& layer : style.layers)
            drawLayer(painter, layer, arms, sideCount);
    }
    return finishHexPicture(canvas, PictureKind::Overlay);
}

} // namespace tavelin::palettegen
