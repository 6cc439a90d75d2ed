/*
 * Draws the generator's extra pictures: the background tiles and add-on images of the picture
 * catalogue, the missing-graphic hex, the footer logo, the wall button and two 32 x 32 pointers.
 * Each function paints its own QImage with a QPainter. Pictures bound for GIF files are passed
 * through finishHexPicture or finishKeyedPicture after the painter has ended. The two pointers
 * return their alpha images directly. Random shapes come from an Rng made by Rng::forName from the
 * picture's folder and file name, and drawSupportPicture picks the tile or add-on painter by the
 * recipe string.
 */
#include "extras.h"

#include "canvas.h"
#include "sides.h"

#include "platform/hexpicture.h"
#include "platform/keycolour.h"

#include <QFont>
#include <QPainterPath>

#include <cmath>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Sizes the font in pixels rather than points, rounded and held to at least 1, so a very small
// logo (30 * s with s below 1/60) still gets a valid size.
QFont sansFont(double pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Corner k sits at k * 60 degrees, so corners 0 and 3 lie on the horizontal axis at ±halfWidth and
// the top and bottom are flat edges. Every vertical offset is multiplied by 0.8672, which makes
// the shape flatter than a regular hexagon of the same width.
QPainterPath hexOutline(const QPointF& centre, double halfWidth)
{
    QPainterPath hex;
    for (int k = 0; k < 6; ++k) {
        const double a = Pi / 3 * k;
        const QPointF p = centre + QPointF(std::cos(a) * halfWidth, std::sin(a) * halfWidth * 0.8672);
        // The first corner starts the subpath and each later corner adds an edge; closeSubpath
        // supplies the sixth edge.
        k == 0 ? hex.moveTo(p) : hex.lineTo(p);
    }
    hex.closeSubpath();
    return hex;
}

// A seamless tile: smooth value noise that wraps at the tile's edges, plus sparse marks.
QImage backgroundTile(const SupportPicture& picture)
{
    const int w = picture.width, h = picture.height;
    Rng rng = Rng::forName("Backgrounds/" + picture.file);
    const QColor base = picture.params.colour("base", QColor(179, 255, 179));
    const QColor dark = picture.params.colour("dark", darker(base, 0.15));
    const QColor light = picture.params.colour("light", lighter(base, 0.2));
    // The lattice holds cells x cells random values, with cells defaulting to 8. The marks below
    // draw on the same rng after the grid, so reordering these calls changes which values each
    // step receives.
    const int cells = int(picture.params.number("cells", 8));
    std::vector<double> grid(std::size_t(cells * cells));
    for (double& v : grid)
        v = rng.uniform();
    // Wraps both coordinates into 0..cells-1, negatives included. With cells 8, x = -1 gives (-1 %
    // 8 + 8) % 8 = 7 and x = 8 gives 0, which is what lets the tile's right and bottom edges
    // continue its left and top.
    const auto at = [&](int x, int y) { return grid[std::size_t(((y % cells + cells) % cells) * cells + (x % cells + cells) % cells)]; };
    // Bilinear interpolation of the four surrounding lattice values, weighted by the smoothed
    // fractions.
    const auto noise = [&](double x, double y) {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = x - x0, fy = y - y0;
        // Smoothstep 3t² - 2t³: t = 0.5 stays 0.5 and t = 0.25 becomes 0.15625. The slope is zero
        // at lattice points, so cell seams do not show as creases.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
        const double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two octaves: one at cells per tile weighted 0.7, and one at twice that, shifted half
            // a lattice step, weighted 0.3. Both frequencies place a whole number of cells across
            // the tile, so x = w lands on a wrapped lattice point.
            const double n = noise(double(x) * cells / w, double(y) * cells / h) * 0.7 +
                             noise(double(x) * cells / w * 2 + 0.5, double(y) * cells / h * 2 + 0.5) * 0.3;
            // Below 0.5 the value blends dark toward base, above it base toward light. For
            // example, n = 0.25 passes 0.5 to mix(dark, base) and n = 0.75 passes 0.5 to mix(base,
            // light).
            const QColor c = n < 0.5 ? mix(dark, base, n * 2) : mix(base, light, (n - 0.5) * 2);
            image.setPixel(x, y, c.rgb());
        }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int marks = int(picture.params.number("marks", 0));
    painter.setPen(QPen(picture.params.colour("mark", darker(base, 0.3)), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < marks; ++i) {
        // Starts come from rng.range(4, w - 8) and rng.range(8, h - 4). Each stroke then leans
        // sideways by rng.range(-2, 2) and rises by rng.range(3, 6).
        const QPointF p(rng.range(4, w - 8), rng.range(8, h - 4));
        painter.drawLine(p, p + QPointF(rng.range(-2, 2), -rng.range(3, 6)));
    }
    return image;
}

QImage addOn(const SupportPicture& picture)
{
    // The canvas starts transparent. Each recipe paints only its own shapes on it.
    QImage canvas(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    Rng rng = Rng::forName("Add-Ons/" + picture.file);
    const double w = picture.width, h = picture.height;
    const QPointF c(w / 2, h / 2);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (picture.recipe == "fortress") {
        // Merges a square wall with four corner circles into one outline, so the ink stroke
        // follows only the outer edge.
        const QRectF wall(w * 0.12, h * 0.12, w * 0.68, h * 0.68);
        QPainterPath shape;
        shape.addRect(wall);
        for (const QPointF& p : {wall.topLeft(), wall.topRight(), wall.bottomLeft(), wall.bottomRight()})
            shape.addEllipse(p, w * 0.08, w * 0.08);
        shape = shape.simplified();
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadowColour());
        // Ten copies at shadowOffset(2.2), (4.4) … (22) smear the shape into a cast shadow beneath
        // the fill drawn next.
        for (int i = 1; i <= 10; ++i)
            painter.drawPath(shape.translated(shadowOffset(2.2 * i)));
        painter.setBrush(QColor(156, 150, 136));
        painter.setPen(QPen(inkColour(), 4));
        painter.drawPath(shape);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 150, 96));
        // The courtyard is the wall inset by 6% of the width and height on every side.
        painter.drawRect(wall.adjusted(w * 0.06, h * 0.06, -w * 0.06, -h * 0.06));
        // The keep is 0.2 wide, with its left edge 0.13 before the centre, so its middle sits 0.03
        // up and left of the canvas centre.
        const QRectF keep(c.x() - w * 0.13, c.y() - h * 0.13, w * 0.2, h * 0.2);
        painter.setBrush(shadowColour());
        painter.drawRect(keep.translated(shadowOffset(18)));
        painter.setBrush(QColor(176, 170, 156));
        painter.setPen(QPen(inkColour(), 3));
        painter.drawRect(keep);
    } else if (picture.recipe == "crater") {
        // Rim and bowl radii are 0.46 and 0.34 of the shorter side. Rim takes its random values
        // first.
        const QPainterPath rim = blobPath(rng, c, std::min(w, h) * 0.46, 0.1, 16);
        const QPainterPath bowl = blobPath(rng, c, std::min(w, h) * 0.34, 0.08, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(168, 140, 104));
        painter.drawPath(rim);
        painter.setBrush(QColor(84, 66, 48));
        painter.drawPath(bowl);
        painter.setBrush(QColor(140, 112, 80));
        // Shifts the bowl by a shadow offset and keeps only the overlap with the bowl, giving a
        // lighter band inside one side.
        painter.drawPath(bowl.translated(shadowOffset(std::min(w, h) * 0.08)).intersected(bowl));
        painter.setBrush(QColor(96, 120, 140));
        painter.drawEllipse(c + shadowOffset(10), w * 0.1, h * 0.08);
    } else if (picture.recipe == "runway") {
        const QRectF strip(w * 0.02, h * 0.2, w * 0.96, h * 0.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(96, 98, 100));
        painter.drawRect(strip);
        painter.setBrush(QColor(250, 250, 246));
        // Dashes are 40 long every 70, from 60 past the strip's left end while under 60 before its
        // right. With w = 400, the strip spans 8..392 and dashes start at 68, 138, 208 and 278.
        for (double x = strip.left() + 60; x < strip.right() - 60; x += 70)
            painter.drawRect(QRectF(x, c.y() - 3, 40, 6));
        // Six bars at each end are spaced (height - 20) / 6 apart, starting 10 below the strip's
        // top.
        for (int i = 0; i < 6; ++i) {
            painter.drawRect(QRectF(strip.left() + 12, strip.top() + 10 + i * (strip.height() - 20) / 6, 34, 6));
            painter.drawRect(QRectF(strip.right() - 46, strip.top() + 10 + i * (strip.height() - 20) / 6, 34, 6));
        }
    } else if (picture.recipe == "factory") {
        const std::vector<QRectF> halls = {QRectF(w * 0.05, h * 0.1, w * 0.5, h * 0.55), QRectF(w * 0.5, h * 0.35, w * 0.42, h * 0.55)};
        // All shadows are drawn before any hall, so one hall's shadow never covers the other,
        // overlapping hall.
        for (const QRectF& hall : halls) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadowColour());
            for (int i = 1; i <= 8; ++i)
                painter.drawRect(hall.translated(shadowOffset(2.5 * i)));
        }
        for (const QRectF& hall : halls) {
            painter.setBrush(QColor(150, 152, 158));
            painter.setPen(QPen(inkColour(), 3));
            painter.drawRect(hall);
            painter.setPen(Qt::NoPen);
            // Every 22 pixels: a 7-pixel light strip, then a 12-pixel dark strip, leaving 3 pixels
            // of hall fill between pairs.
            for (double x = hall.left() + 10; x < hall.right() - 10; x += 22) {
                painter.fillRect(QRectF(x, hall.top() + 8, 7, hall.height() - 16), QColor(150, 186, 206));
                painter.fillRect(QRectF(x + 7, hall.top() + 8, 12, hall.height() - 16), QColor(122, 124, 130));
            }
        }
        painter.setBrush(QColor(120, 60, 44));
        painter.setPen(QPen(inkColour(), 2));
        painter.drawEllipse(QPointF(w * 0.82, h * 0.18), 16, 16);
    }
    // Ends painting before finishKeyedPicture reads the canvas.
    painter.end();
    return finishKeyedPicture(canvas);
}

} // namespace

QImage drawMissingGraphic()
{
    QImage canvas = newHexCanvas();
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, 287, 287), QColor(206, 206, 206));
        painter.setPen(QPen(QColor(176, 176, 176), 6));
        // Lines run at 45 degrees every 24 pixels. Starting at -300 lets lines that begin left of
        // the area still cross its lower-left part.
        for (double d = -300; d < 300; d += 24)
            painter.drawLine(QPointF(d, 0), QPointF(d + 287, 287));
        // A question mark drawn as strokes, not as text, so that it never depends on a font.
        QPainterPath mark;
        mark.moveTo(108, 104);
        mark.cubicTo(108, 70, 178, 64, 180, 102);
        mark.cubicTo(182, 130, 144, 132, 144, 162);
        mark.lineTo(144, 176);
        painter.setPen(QPen(QColor(190, 40, 40), 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(190, 40, 40));
        painter.drawEllipse(QPointF(144, 210), 14, 14);
    }
    return finishHexPicture(canvas, PictureKind::Fill);
}

QImage drawLogo(int width, int height)
{
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // All logo coordinates are laid out on a 51-unit height and scaled by s, so a 26-pixel
        // logo uses s of about 0.51.
        const double s = height / 51.0;
        // Three hexes of a map sheet, lit from the north-west.
        const QColor hexColours[] = {QColor(112, 170, 72), QColor(214, 160, 90), QColor(72, 138, 196)};
        const QPointF centres[] = {{18 * s, 17 * s}, {18 * s, 35 * s}, {34 * s, 26 * s}};
        for (int i = 0; i < 3; ++i) {
            const QPainterPath hex = hexOutline(centres[i], 10.5 * s);
            // The hex edge is at least 1 pixel wide at any scale.
            painter.setPen(QPen(QColor(30, 30, 30), std::max(1.0, 1.6 * s)));
            painter.setBrush(hexColours[i]);
            painter.drawPath(hex);
        }
        painter.setPen(QColor(34, 40, 48));
        painter.setFont(sansFont(30 * s, true));
        // Title and subtitle boxes start right of the hexes at 50 * s and 51 * s and span the
        // remaining width.
        painter.drawText(QRectF(50 * s, 0, width - 50 * s, 36 * s), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KORVANE MAP"));
        painter.setPen(QColor(70, 80, 90));
        painter.setFont(sansFont(11 * s, false));
        painter.drawText(QRectF(51 * s, 33 * s, width - 51 * s, 16 * s), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("HEX MAP DESIGN PROGRAM"));
    }
    return finishKeyedPicture(canvas);
}

QImage drawWallButton()
{
    QImage canvas = newHexCanvas();
    {
        QPainter painter(&canvas);
        painter.fillRect(QRectF(0, 0, 287, 287), QColor(236, 232, 220));
        for (int side = 1; side <= 6; ++side) {
            // Each side image goes through keyColourToAlpha and is drawn at the origin, so all six
            // overlay the same filled canvas.
            QImage band = keyColourToAlpha(drawSide(SideFamily::Walls, side));
            painter.drawImage(0, 0, band);
        }
    }
    return finishHexPicture(canvas, PictureKind::Fill);
}

QImage drawCrossHairsCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The white 3-pixel strokes are drawn first and the same lines are then drawn in black at 1
    // pixel, leaving a white edge on either side. Coordinates 12 to 20 stay empty around the black
    // centre point.
    painter.setPen(QPen(QColor(255, 255, 255), 3));
    painter.drawLine(QPointF(16, 2), QPointF(16, 12));
    painter.drawLine(QPointF(16, 20), QPointF(16, 30));
    painter.drawLine(QPointF(2, 16), QPointF(12, 16));
    painter.drawLine(QPointF(20, 16), QPointF(30, 16));
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.drawLine(QPointF(16, 2), QPointF(16, 12));
    painter.drawLine(QPointF(16, 20), QPointF(16, 30));
    painter.drawLine(QPointF(2, 16), QPointF(12, 16));
    painter.drawLine(QPointF(20, 16), QPointF(30, 16));
    painter.drawPoint(16, 16);
    return image;
}

QImage drawHexInfoCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0), 1.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(hexOutline(QPointF(16, 16), 13));
    // With a round cap, the point drawn below becomes a round dot three pixels across above the
    // bar.
    painter.setPen(QPen(QColor(30, 60, 160), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 14), QPointF(16, 22));
    painter.drawPoint(QPointF(16, 9.5));
    return image;
}

QImage drawSupportPicture(const SupportPicture& picture)
{
    if (picture.recipe == "tile")
        return backgroundTile(picture);
    if (picture.recipe == "fortress" || picture.recipe == "crater" || picture.recipe == "runway" ||
        picture.recipe == "factory")
        return addOn(picture);
    // A null image signals an unknown recipe, which the caller reports as an error.
    return {};
}

} // namespace tavelin::palettegen
