#include "paths.h"

#include "recipes.h"

#include "model/pathconfig.h"
#include "platform/hexpicture.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace tavelin::palettegen {

namespace {

// Every arm starts this far outside its side (the picture is cut at the hex edge), so that shadows
// cast across the edge and the caps of bands lie outside; and it runs straight for Stub pixels
// inside the side before it bends, so the crossing is identical for every configuration.
constexpr double Outside = 22;
constexpr double Stub = 16;
// In a junction of spokes, dashes stop this far short of the middle where the spokes cross.
constexpr double SpokeDashGap = 26;

// A centre line through the hex: bands are drawn along it and rails follow it.
struct Line {
    enum class End {
        Outside,  // runs out through a second side
        Buffer,   // a dead end in the middle of the hex (an end piece): track ends at a buffer stop
        Centre,   // a spoke of a junction, ending where the other spokes end
        OnLine,   // a spur ending on another line of the hex
    };
    QPainterPath path;
    End end = End::Outside;
};

// A stretch of a line laid from a side inwards: dashes and ties are placed along it from the side's
// midpoint, so that they run on unbroken into the neighbouring hex.
struct Half {
    QPainterPath path;
    std::size_t line = 0;
    bool meetsPartner = false;  // ends where its line's other half ends
    double stopShort = 0;       // the dashes end this far before the half's end
};

struct Arms {
    std::vector<Line> lines;
    std::vector<Half> halves;
};

QPointF outer(int side)
{
    return hexSideMidpoint(side) - hexSideInward(side) * Outside;
}

QPointF stubEnd(int side)
{
    return hexSideMidpoint(side) + hexSideInward(side) * Stub;
}

int sideAt(int side)
{
    return (side - 1 + 12) % 6 + 1;
}

int sidesApart(int a, int b)
{
    const int apart = (b - a + 6) % 6;
    return std::min(apart, 6 - apart);
}

QPointF cubicPoint(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, double t)
{
    const double u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

void addStraight(Arms& arms, int a, int b)
{
    QPainterPath line(outer(a));
    line.lineTo(outer(b));
    arms.lines.push_back({line, Line::End::Outside});
    for (const int s : {a, b}) {
        QPainterPath half(outer(s));
        half.lineTo(hexCentre());
        arms.halves.push_back({half, arms.lines.size() - 1, true, 0});
    }
}

// A bend from side a to side b: a cubic whose end tangents point straight in from each side. Its
// control points lie where a circular arc's would, so the bend is an even curve: a wide one to a
// side two away, a tight one to the next side.
void addBend(Arms& arms, int a, int b)
{
    const double pull = sidesApart(a, b) == 1 ? 42 : 56;
    const QPointF p0 = stubEnd(a), p1 = p0 + hexSideInward(a) * pull;
    const QPointF p3 = stubEnd(b), p2 = p3 + hexSideInward(b) * pull;
    QPainterPath line(outer(a));
    line.lineTo(p0);
    line.cubicTo(p1, p2, p3);
    line.lineTo(outer(b));
    arms.lines.push_back({line, Line::End::Outside});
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
    arms.halves.push_back({first, arms.lines.size() - 1, true, 0});
    arms.halves.push_back({second, arms.lines.size() - 1, true, 0});
}

void addSpoke(Arms& arms, int side, const QPointF& end, Line::End kind, double stopShort)
{
    QPainterPath spoke(outer(side));
    spoke.lineTo(end);
    arms.lines.push_back({spoke, kind});
    arms.halves.push_back({spoke, arms.lines.size() - 1, false, stopShort});
}

void addConnection(Arms& arms, int a, int b)
{
    if (sidesApart(a, b) == 3)
        addStraight(arms, a, b);
    else
        addBend(arms, a, b);
}

// Where a spur running straight in from a side first meets one of the lines laid so far.
QPointF spurEnd(const Arms& arms, int side)
{
    const QPointF from = hexSideMidpoint(side), in = hexSideInward(side);
    double nearest = HexHalfHeight;  // the centre, when no line lies across the way
    for (const Line& line : arms.lines)
        for (const QPolygonF& polygon : line.path.toSubpathPolygons())
            for (int i = 0; i + 1 < polygon.size(); ++i) {
                // from + t in = p + u (q - p), solved for t and u.
                const QPointF p = polygon[i], d = polygon[i + 1] - p, w = p - from;
                const double det = d.x() * in.y() - d.y() * in.x();
                if (std::abs(det) < 1e-9)
                    continue;
                const double t = (d.x() * w.y() - d.y() * w.x()) / det;
                const double u = (in.x() * w.y() - in.y() * w.x()) / det;
                if (u >= 0 && u <= 1 && t > Stub && t < nearest)
                    nearest = t;
            }
    return from + in * nearest;
}

// A junction laid as track is laid: a straight line between opposite sides; from an arm with no
// opposite, a wide curve to each arm two sides away (to those already on a line, if there are
// any), so sides 1-3-5 make a wye; an arm that can have neither runs straight in as a spur to the
// nearest line.
void routeTrack(Arms& arms, const std::vector<int>& sides, int mask)
{
    const auto present = [mask](int side) { return (mask >> (sideAt(side) - 1)) & 1; };
    bool onLine[7] = {};
    for (const int s : sides)
        if (s <= 3 && present(s + 3)) {
            addStraight(arms, s, s + 3);
            onLine[s] = onLine[s + 3] = true;
        }
    bool straightOnly[7];
    std::copy(std::begin(onLine), std::end(onLine), std::begin(straightOnly));
    bool joined[7][7] = {};
    for (const int s : sides) {
        if (straightOnly[s])
            continue;
        std::vector<int> partners, onLines;
        for (const int t : {sideAt(s + 2), sideAt(s - 2)})
            if (present(t)) {
                partners.push_back(t);
                if (straightOnly[t])
                    onLines.push_back(t);
            }
        for (const int t : onLines.empty() ? partners : onLines) {
            if (joined[s][t])
                continue;
            joined[s][t] = joined[t][s] = true;
            addBend(arms, s, t);
            onLine[s] = onLine[t] = true;
        }
    }
    for (const int s : sides)
        if (!onLine[s])
            addSpoke(arms, s, spurEnd(arms, s), Line::End::OnLine, 0);
}

Arms armsOf(int mask, bool track)
{
    Arms arms;
    std::vector<int> sides;
    for (int s = 1; s <= 6; ++s)
        if (mask & (1 << (s - 1)))
            sides.push_back(s);
    if (sides.size() == 1)
        addSpoke(arms, sides[0], hexCentre(), Line::End::Buffer, 0);
    else if (sides.size() == 2)
        addConnection(arms, sides[0], sides[1]);
    else if (track)
        routeTrack(arms, sides, mask);
    else
        // Roads and rivers meet in the middle: straight spokes from each side to the centre.
        for (const int s : sides)
            addSpoke(arms, s, hexCentre(), Line::End::Centre, SpokeDashGap);
    return arms;
}

// The sides a configuration's picture shows; configuration 0, the button picture, shows "2-5".
int segmentMask(int configuration)
{
    return configuration == 0 ? configurationMask(22) : configurationMask(configuration);
}

QPen bandPen(const QColor& colour, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The dash period along a half that meets its partner: evened out so that the line's middle falls
// halfway between two dashes, and the two halves meet without cutting a dash or a tie.
double evenPeriod(double length, double period)
{
    double best = period, bestDifference = 1e9;
    for (int n = 0; n < 100; ++n) {
        const double candidate = length / (n + 0.5);
        if (std::abs(candidate - period) < bestDifference) {
            best = candidate;
            bestDifference = std::abs(candidate - period);
        }
    }
    return best;
}

// A dash pattern with a dash centred on the side midpoint, Outside pixels along the half.
QPen dashPen(const PathLayer& layer, double period)
{
    QPen pen = bandPen(layer.colour, layer.width, Qt::FlatCap);
    pen.setDashPattern({layer.dash / layer.width, (period - layer.dash) / layer.width});
    const double offset = layer.dash / 2 - Outside;
    pen.setDashOffset(std::fmod(std::fmod(offset, period) + period, period) / layer.width);
    return pen;
}

QPainterPath shortened(const QPainterPath& path, double by)
{
    if (by <= 0)
        return path;
    const double length = path.length();
    QPainterPath cut(path.pointAtPercent(0));
    const int steps = 48;
    for (int i = 1; i <= steps; ++i)
        cut.lineTo(path.pointAtPercent(path.percentAtLength(std::max(0.0, length - by) * i / steps)));
    return cut;
}

// One rail: the line moved sideways by `offset`, from its start to `length` along it.
QPolygonF railAlong(const QPainterPath& line, double offset, double length)
{
    QPolygonF rail;
    const double step = 2;
    for (double s = 0;; s += step) {
        const double at = std::min(s, length);
        const double t = line.percentAtLength(at);
        const QPointF p = line.pointAtPercent(t);
        const QPointF a = line.pointAtPercent(line.percentAtLength(std::max(0.0, at - 1)));
        const QPointF b = line.pointAtPercent(line.percentAtLength(std::min(line.length(), at + 1)));
        const QPointF d = b - a;
        const double l = std::hypot(d.x(), d.y());
        rail << p + QPointF(-d.y(), d.x()) / l * offset;
        if (at >= length)
            break;
    }
    return rail;
}

void drawRails(QPainter& painter, const PathLayer& layer, const Line& line)
{
    const double half = layer.railGap / 2;
    double length = line.path.length();
    if (line.end == Line::End::OnLine)
        length -= half;  // the spur's rails end on the near rail of the line they meet
    painter.setPen(bandPen(layer.colour, layer.width, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    for (const double side : {-half, half})
        painter.drawPolyline(railAlong(line.path, side, length));
    if (line.end == Line::End::Buffer) {
        const QPointF end = line.path.pointAtPercent(1),
                      before = line.path.pointAtPercent(line.path.percentAtLength(length - 1));
        const QPointF d = end - before;
        const QPointF across = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y()) * (half + 3);
        painter.setPen(bandPen(layer.colour, layer.width * 1.5, Qt::FlatCap));
        painter.drawLine(end - across, end + across);
    }
}

void drawLayer(QPainter& painter, const PathLayer& layer, const Arms& arms, bool track)
{
    painter.setBrush(Qt::NoBrush);
    switch (layer.kind) {
    case PathLayer::Kind::Solid:
        painter.setPen(bandPen(layer.colour, layer.width));
        for (const Line& line : arms.lines)
            painter.drawPath(line.path);
        break;
    case PathLayer::Kind::Dashed: {
        // Where lines of a track share a stretch or cross, the ties of the line laid first run
        // through and the others' give way to them.
        QPainterPathStroker stroker;
        stroker.setWidth(layer.width);
        stroker.setCapStyle(Qt::FlatCap);
        QPainterPath laid;
        std::size_t laidUpTo = 0;
        const double period = layer.dash + layer.gap;
        for (const Half& half : arms.halves) {
            for (; track && laidUpTo < half.line; ++laidUpTo)
                laid = laid.united(stroker.createStroke(arms.lines[laidUpTo].path));
            const double length = half.path.length() - Outside;
            painter.save();
            if (!laid.isEmpty()) {
                QPainterPath open;
                open.addRect(QRectF(0, 0, HexPictureSize, HexPictureSize));
                painter.setClipPath(open.subtracted(laid));
            }
            painter.setPen(dashPen(layer, half.meetsPartner ? evenPeriod(length, period) : period));
            painter.drawPath(shortened(half.path, half.stopShort));
            painter.restore();
        }
        break;
    }
    case PathLayer::Kind::Rails:
        for (const Line& line : arms.lines)
            drawRails(painter, layer, line);
        break;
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
    style.track = true;
    const double bed = params.number("bed", 30);
    style.layers.push_back(solid(bed + 4, params.colour("edge", QColor(110, 104, 96))));
    style.layers.push_back(solid(bed, params.colour("ballast", QColor(176, 170, 160))));
    style.layers.push_back(dashed(bed - 4, params.colour("ties", QColor(96, 66, 42)), 5, 9));
    style.layers.push_back(rails(2.6, params.colour("rail", QColor(44, 48, 54)), params.number("gauge", 15)));
}

}  // namespace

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
            style.track = true;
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

std::vector<QPainterPath> segmentCentreLines(const PathStyle& style, int configuration)
{
    std::vector<QPainterPath> lines;
    for (const Line& line : armsOf(segmentMask(configuration), style.track).lines)
        lines.push_back(line.path);
    return lines;
}

QImage drawPathSegment(const PathStyle& style, int configuration)
{
    const Arms arms = armsOf(segmentMask(configuration), style.track);
    QImage canvas = newHexCanvas();
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const PathLayer& layer : style.layers)
            drawLayer(painter, layer, arms, style.track);
    }
    return finishHexPicture(canvas, PictureKind::Overlay);
}

}  // namespace tavelin::palettegen
