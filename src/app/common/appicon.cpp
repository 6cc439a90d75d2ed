/*
 * Paints the program icon with QPainter: a pale rounded sheet under seven flat-topped hexes, one
 * in the centre ringed by six neighbours. Each hex is a closed six-corner path. appIcon renders
 * the picture at six fixed sizes into one QIcon.
 */
#include "app/common/appicon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavelin {

namespace {

QPainterPath hexPath(QPointF centre, double radius)
{
    // Flat-topped: corners at 0, 60, ... degrees.
    QPainterPath path;
    for (int k = 0; k < 6; ++k) {
        // Corner k lies at k times 60 degrees; since y grows downward in the image, k = 1 and 2
        // sit below the centre.
        const double a = k * M_PI / 3.0;
        const QPointF corner(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
        if (k == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

QImage drawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The sheet: a pale map with a dark edge.
    const double margin = size * 0.06;
    const QRectF sheet(margin, margin, size - 2 * margin, size - 2 * margin);
    painter.setPen(QPen(QColor(40, 48, 40), size / 64.0));
    painter.setBrush(QColor(179, 255, 179));  // the default map colour
    painter.drawRoundedRect(sheet, size * 0.05, size * 0.05);

    // A hex and its six neighbours, flat-topped: odd columns sit half a hex lower.
    const double radius = size * 0.155;
    // Flat-topped hexes that touch sit 1.5 radii apart across and sqrt(3) radii (one hex height)
    // apart up and down, so an offset column shifts by dy = ±0.5 height.
    const double step = radius * 1.5;
    const double hexHeight = radius * std::sqrt(3.0);
    const QPointF centre(size / 2.0, size / 2.0);
    struct Hex {
        double dx, dy;
        QColor colour;
    };
    const Hex hexes[] = {{0, 0, QColor(70, 130, 210)},    {0, -1, QColor(120, 190, 90)}, {1, -0.5, QColor(40, 120, 50)},
                         {1, 0.5, QColor(200, 185, 120)}, {0, 1, QColor(120, 190, 90)},  {-1, 0.5, QColor(40, 120, 50)},
                         {-1, -0.5, QColor(160, 120, 80)}};
    // The outline width never drops below one pixel, so even the 16-pixel icon keeps its edges.
    painter.setPen(QPen(QColor(30, 30, 30), std::max(1.0, size / 80.0)));
    for (const Hex& hex : hexes) {
        painter.setBrush(hex.colour);
        painter.drawPath(hexPath(QPointF(centre.x() + hex.dx * step, centre.y() + hex.dy * hexHeight), radius));
    }
    return image;
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(drawAppIcon(size)));
    return icon;
}

}  // namespace tavelin
