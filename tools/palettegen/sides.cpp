#include "sides.h"

#include "canvas.h"

#include "platform/hexpicture.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

// The band along side n at depths from..to (0 is the side itself), as a trapezoid.
QPolygonF band(int side, double from, double to)
{
    const QPointF a = hexVertex(side - 1), b = hexVertex(side % 6), c = hexCentre();
    const auto towardCentre = [&](const QPointF& v, double depth) {
        const QPointF d = c - v;
        const double length = std::hypot(d.x(), d.y());
        // The corner line meets the side at 60 degrees: a depth d lies d / sin 60 along it.
        return v + d / length * (depth / 0.8660254);
    };
    return QPolygonF({towardCentre(a, from), towardCentre(b, from), towardCentre(b, to), towardCentre(a, to)});
}

QPointF along(int side, double t, double depth)
{
    const QPointF a = hexVertex(side - 1), b = hexVertex(side % 6);
    return a + (b - a) * t + hexSideInward(side) * depth;
}

// How much a face on this side, seen from outside, is turned towards the light (-1..1).
double lightOn(int side)
{
    const QPointF outward = -hexSideInward(side);
    return outward.x() * LightX + outward.y() * LightY;
}

void cliff(QPainter& painter, int side)
{
    const double depth = sideDepth(SideFamily::Cliffs);
    const double light = lightOn(side);
    const QColor lit(214, 178, 120), dark(118, 84, 56);
    const QColor face = mix(dark, lit, (light + 1) / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawPolygon(band(side, -3, depth));
    // Hachures: wedges hanging from the brink down to the foot of the cliff at the side.
    painter.setBrush(darker(face, 0.35));
    const int count = 14;
    for (int i = 0; i < count; ++i) {
        const double t0 = (i + 0.2) / count, t1 = (i + 0.8) / count, tm = (i + 0.5) / count;
        if (t0 < 0.06 || t1 > 0.94)
            continue;
        painter.drawPolygon(QPolygonF({along(side, t0, depth - 2), along(side, t1, depth - 2), along(side, tm, 0)}));
    }
    // The brink: a heavy dark line along the top of the cliff, so that a cliff reads at print size.
    painter.setBrush(QColor(70, 44, 28));
    painter.drawPolygon(band(side, depth - 5, depth));
}

void bank(QPainter& painter, int side)
{
    const double depth = sideDepth(SideFamily::Banks);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 196, 146));
    painter.drawPolygon(band(side, -3, depth));
    painter.setBrush(QColor(176, 154, 104));
    painter.drawPolygon(band(side, depth * 0.55, depth - 2));
    // The waterline, and a line of surf just off it.
    painter.setBrush(QColor(82, 104, 96));
    painter.drawPolygon(band(side, depth - 2, depth));
    painter.setBrush(QColor(236, 244, 246));
    for (int i = 1; i < 9; ++i) {
        const double t = i / 9.0;
        QPolygonF dash({along(side, t - 0.03, depth + 2), along(side, t + 0.03, depth + 2),
                        along(side, t + 0.03, depth + 4), along(side, t - 0.03, depth + 4)});
        painter.drawPolygon(dash);
    }
    // Grass tufts along the land edge.
    painter.setPen(QPen(QColor(96, 130, 70), 1.4));
    for (int i = 1; i < 12; ++i) {
        const QPointF p = along(side, i / 12.0, 2.5);
        painter.drawLine(p, p + hexSideInward(side) * 3.5);
    }
}

void wall(QPainter& painter, int side)
{
    const double depth = sideDepth(SideFamily::Walls);
    const QColor stone(168, 162, 150);
    // The wall's own shadow falls into the hex only on the sides whose inside lies to the
    // south-east of the wall.
    const double cast = -lightOn(side);
    if (cast < 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadowColour());
        painter.drawPolygon(band(side, depth - 1, depth + 8 * -cast));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(stone);
    painter.drawPolygon(band(side, -3, depth));
    painter.setBrush(lighter(stone, 0.35));
    painter.drawPolygon(band(side, 1, 3.5));
    painter.setBrush(inkColour());
    painter.drawPolygon(band(side, depth - 2, depth));
    painter.drawPolygon(band(side, -3, 1));
    painter.setPen(QPen(darker(stone, 0.4), 1.2));
    const int blocks = 11;
    for (int i = 1; i < blocks; ++i)
        painter.drawLine(along(side, double(i) / blocks, 1), along(side, double(i) / blocks, depth - 2));
}

}  // namespace

double sideDepth(SideFamily family)
{
    switch (family) {
    case SideFamily::Cliffs:
        return 24;
    case SideFamily::Banks:
        return 11;
    case SideFamily::Walls:
        return 11;
    }
    return 10;
}

QImage drawSide(SideFamily family, int side)
{
    QImage canvas = newHexCanvas();
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        switch (family) {
        case SideFamily::Cliffs:
            cliff(painter, side);
            break;
        case SideFamily::Banks:
            bank(painter, side);
            break;
        case SideFamily::Walls:
            wall(painter, side);
            break;
        }
    }
    return finishHexPicture(canvas, PictureKind::Overlay);
}

}  // namespace tavelin::palettegen
