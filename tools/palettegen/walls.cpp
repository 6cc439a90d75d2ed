// Wall graphics. The walls themselves are drawn on the outside edges of a walled group of hexes
// (the side graphics); the graphic inside each walled hex is the wall's sign: a short length of
// that wall across the middle, so that the kind of wall reads on its button and in the hex.
#include "recipes.h"

#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Half = 96; // half the length of the sign

void wallSign(QPainter& painter, const Params& params, Rng& rng)
{
    const std::string kind = params.text("kind", "stone");
    const QColor colour = params.colour("colour", QColor(160, 156, 148));
    const double thick = params.number("thick", 24);
    const QPointF c(143.5, 143.5);
    const QRectF body(c.x() - Half, c.y() - thick / 2, 2 * Half, thick);
    painter.setPen(Qt::NoPen);

    if (kind == "hedge") {
        std::vector<QPointF> bushes;
        for (double x = -Half; x <= Half; x += 14)
            bushes.emplace_back(c.x() + x, c.y() + rng.range(-2, 2));
        painter.setBrush(mix(shadowColour(), darker(colour, 0.5), 0.5));
        for (const QPointF& b : bushes)
            painter.drawEllipse(b + shadowOffset(6), 15, 15);
        for (const QPointF& b : bushes) {
            painter.setBrush(colour);
            painter.setPen(QPen(darker(colour, 0.45), 1.2));
            painter.drawPath(blobPath(rng, b, 15, 0.2, 8));
            painter.setPen(Qt::NoPen);
            painter.setBrush(lighter(colour, 0.3));
            painter.drawEllipse(b + QPointF(-3.5, -3.5), 4, 3.5);
        }
        return;
    }
    if (kind == "sandbag") {
        for (int row = 0; row < 2; ++row)
            for (double x = -Half + (row ? 9 : 0); x <= Half; x += 18) {
                const QPointF p(c.x() + x, c.y() + (row ? 7 : -7));
                painter.setBrush(shadowColour());
                painter.drawEllipse(p + shadowOffset(3), 12, 8);
                painter.setBrush(colour);
                painter.setPen(QPen(darker(colour, 0.45), 1));
                painter.drawEllipse(p, 12, 8);
                painter.setPen(Qt::NoPen);
            }
        return;
    }
    if (kind == "palisade") {
        for (double x = -Half; x <= Half; x += 13) {
            const QPointF p(c.x() + x, c.y());
            painter.setBrush(shadowColour());
            painter.drawEllipse(p + shadowOffset(7), 7, 7);
            painter.setBrush(colour);
            painter.setPen(QPen(darker(colour, 0.5), 1.2));
            painter.drawEllipse(p, 7, 7);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lighter(colour, 0.35));
            painter.drawEllipse(p + QPointF(-1.5, -1.5), 2, 2);
        }
        return;
    }
    if (kind == "fence") {
        painter.setPen(QPen(shadowColour(), 2));
        painter.drawLine(body.topLeft() + QPointF(0, thick / 2) + shadowOffset(3), body.topRight() + QPointF(0, thick / 2) + shadowOffset(3));
        painter.setPen(QPen(colour, 1.2, Qt::DashLine));
        for (int k = -1; k <= 1; ++k)
            painter.drawLine(QPointF(body.left(), c.y() + k * 3), QPointF(body.right(), c.y() + k * 3));
        painter.setPen(Qt::NoPen);
        for (double x = -Half; x <= Half; x += 24) {
            painter.setBrush(inkColour());
            painter.drawEllipse(QPointF(c.x() + x, c.y()), 4, 4);
        }
        return;
    }

    // Masonry: stone, concrete or a fortress wall with battlements and a tower.
    painter.setBrush(shadowColour());
    painter.drawRect(body.translated(shadowOffset(thick * 0.5)));
    painter.setBrush(colour);
    painter.drawRect(body);
    painter.fillRect(QRectF(body.left(), body.top(), body.width(), 3), lighter(colour, 0.35));
    painter.fillRect(QRectF(body.left(), body.bottom() - 3, body.width(), 3), darker(colour, 0.25));
    painter.setPen(QPen(darker(colour, 0.4), 1));
    const double block = kind == "concrete" ? 28 : 12;
    for (double x = body.left() + block; x < body.right(); x += block)
        painter.drawLine(QPointF(x, body.top() + 2), QPointF(x, body.bottom() - 2));
    if (kind == "stone")
        painter.drawLine(QPointF(body.left(), c.y()), QPointF(body.right(), c.y()));
    if (kind == "fortress") {
        painter.setPen(Qt::NoPen);
        for (double x = body.left(); x < body.right() - 4; x += 14)
            painter.fillRect(QRectF(x, body.top() - 5, 8, 5), darker(colour, 0.1));
        const QPointF tower = c + QPointF(0, 0);
        painter.setBrush(shadowColour());
        painter.drawEllipse(tower + shadowOffset(10), 32, 32);
        painter.setBrush(colour);
        painter.setPen(QPen(inkColour(), 2.5));
        painter.drawEllipse(tower, 32, 32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(darker(colour, 0.25));
        painter.drawEllipse(tower, 20, 20);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inkColour(), 2));
    painter.drawRect(body);
}

} // namespace

void addWallRecipes(std::vector<Recipe>& recipes)
{
    recipes.push_back({"wall", PictureKind::Overlay, wallSign});
}

} // namespace tavelin::palettegen
