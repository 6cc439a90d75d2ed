/*
 * Supplies the shared pieces that recipes draw with: a seeded random source, parsed key=value
 * parameters, the hex canvas and its finishing step, colour helpers and random shapes. A recipe
 * makes a canvas with newHexCanvas, paints on it using Params values and shapes driven by an Rng,
 * then passes it to finishHexPicture (or finishKeyedPicture for other sizes). The finishing step
 * turns soft anti-aliased pixels into either opaque colours or the key colour. The shape helpers
 * that take an Rng advance it, so the order of calls fixes every later random value.
 */
#include "canvas.h"

#include "platform/hexpicture.h"
#include "platform/keycolour.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tavelin::palettegen {

namespace {

constexpr double Pi = 3.14159265358979323846;

QRgb notKey(QRgb rgb)
{
    // Forces full alpha on every kept colour and swaps any pixel that isKeyColour would match for
    // a fixed substitute, so drawn content is never mistaken for the key colour.
    return isKeyColour(rgb) ? qRgb(254, 0, 255) : (0xFF000000u | rgb);
}

} // namespace

Rng Rng::forName(std::string_view name)
{
    // Folds each byte of the name into a 64-bit hash by xor then multiply, so the same name always
    // yields the same seed; the constructor then mixes this value once more.
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : name) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ull;
    }
    return Rng(h);
}

std::uint64_t Rng::next()
{
    // SplitMix64.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    // The state moves by a fixed step on every call, and the two xor-shift-multiply rounds
    // scramble that counter, so the output depends only on the seed and on how many values were
    // taken before.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // Keeps the top 53 bits and scales them by 2^-53, giving a double in [0, 1) that never reaches
    // 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double low, double high)
{
    // Example: range(-3, 3) with uniform() = 0.25 gives -3 + 6 * 0.25 = -1.5.
    return low + (high - low) * uniform();
}

int Rng::below(int n)
{
    // A non-positive n gives 0 instead of dividing by zero; otherwise the value is a plain modulo
    // of the 64-bit output.
    return n <= 0 ? 0 : int(next() % std::uint64_t(n));
}

Params Params::parse(std::string_view text, std::string& error)
{
    Params params;
    std::istringstream words{std::string(text)};
    std::string word;
    // Splits on whitespace, so a value can never contain a space; a later duplicate key overwrites
    // the earlier one.
    while (words >> word) {
        const auto eq = word.find('=');
        // A word without '=', or one starting with it, stops parsing; the params read before it
        // are returned along with the error text. A word like "k=" is accepted with an empty
        // value.
        if (eq == std::string::npos || eq == 0) {
            error = "parameter \"" + word + "\" is not key=value";
            return params;
        }
        params.m_values[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return params;
}

std::string Params::text(const std::string& key, const std::string& fallback) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

double Params::number(const std::string& key, double fallback) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    try {
        // std::stod reads the longest leading number, so "12px" gives 12; text with no leading
        // number throws and falls back.
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

QColor Params::colour(const std::string& key, const QColor& fallback) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    // Accepts whatever QColor understands from text, such as #rrggbb or a named colour; invalid
    // text falls back.
    const QColor c(QString::fromStdString(it->second));
    return c.isValid() ? c : fallback;
}

QImage newHexCanvas()
{
    QImage canvas(HexPictureSize, HexPictureSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage finishHexPicture(const QImage& canvas, PictureKind kind)
{
    // Converting to straight ARGB32 first means the channel values read below are unpremultiplied,
    // which both the white blend and the alpha threshold need.
    const QImage drawn = canvas.convertToFormat(QImage::Format_ARGB32);
    QImage out(HexPictureSize, HexPictureSize, QImage::Format_ARGB32);
    for (int y = 0; y < HexPictureSize; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < HexPictureSize; ++x) {
            // Pixels outside the hex become exactly the key colour whatever was drawn there, so
            // shapes may overrun the edge.
            if (!isInsideHexPicture(x, y)) {
                line[x] = KeyColour;
                continue;
            }
            const QRgb p = in[x];
            if (kind == PictureKind::Fill) {
                // A hex fill must cover the hex; anything left thin is shown on white.
                const int a = qAlpha(p);
                // Composites over white using the pixel's alpha: red 0 at alpha 128 gives (0 + 255
                // * 127) / 255 = 127, and a fully transparent pixel becomes pure white, never the
                // key.
                line[x] = notKey(qRgb((qRed(p) * a + 255 * (255 - a)) / 255, (qGreen(p) * a + 255 * (255 - a)) / 255,
                                      (qBlue(p) * a + 255 * (255 - a)) / 255));
            } else {
                // Overlays snap at half coverage: alpha 128 and up keeps its colour at full
                // opacity, and anything below becomes the key colour.
                line[x] = qAlpha(p) >= 128 ? notKey(p) : KeyColour;
            }
        }
    }
    return out;
}

QImage finishKeyedPicture(const QImage& canvas)
{
    const QImage drawn = canvas.convertToFormat(QImage::Format_ARGB32);
    // Keeps the input's size; there is no hex mask, so every pixel goes through the alpha
    // threshold.
    QImage out(drawn.size(), QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            line[x] = qAlpha(in[x]) >= 128 ? notKey(in[x]) : KeyColour;
    }
    return out;
}

QPointF shadowOffset(double length)
{
    // Both light components are negative, so the offset points down and right: shadowOffset(9) is
    // about (6.36, 6.36).
    return {-LightX * length, -LightY * length};
}

QColor inkColour()
{
    return QColor(40, 38, 34);
}

QColor shadowColour()
{
    return QColor(72, 78, 66);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // t is clamped to 0..1, so no channel leaves 0..255; the result is always opaque, and the
    // alpha of a and b is ignored.
    t = std::clamp(t, 0.0, 1.0);
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                  int(std::lround(a.green() + (b.green() - a.green()) * t)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

QColor lighter(const QColor& c, double amount)
{
    // Example: lightening a red channel of 176 by 0.3 gives 176 + 79 * 0.3 = 199.7, rounded to
    // 200.
    return mix(c, QColor(255, 255, 255), amount);
}

QColor darker(const QColor& c, double amount)
{
    return mix(c, QColor(0, 0, 0), amount);
}

bool insideHex(const QPointF& p, double inset)
{
    // Distances are measured from the centre of the middle pixel, hence the half pixel added to
    // the centre index.
    const double dx = std::abs(p.x() - (HexPictureCentre + 0.5));
    const double dy = std::abs(p.y() - (HexPictureCentre + 0.5));
    // The inset shrinks the half height and, below, the half width in proportion, so the smaller
    // hex keeps the same shape; an inset of the whole half height or more leaves no point inside.
    const double h = HexHalfHeight - inset;
    if (h <= 0 || dy > h)
        return false;
    // Distance to the slanted side, whose normal is (sin 60, cos 60) scaled to this hex.
    const double w = HexHalfWidth * h / HexHalfHeight;
    return 111.0 * dx + 64.0 * dy <= 111.0 * w;
}

std::vector<QPointF> scatterInHex(Rng& rng, int wanted, double minDistance, double inset)
{
    std::vector<QPointF> points;
    // Rejection sampling with at most 60 tries per wanted point, so a tight minDistance or a large
    // inset returns fewer points than asked; a wanted of zero or less returns none.
    for (int attempt = 0; attempt < wanted * 60 && int(points.size()) < wanted; ++attempt) {
        const QPointF p(rng.range(15, 272), rng.range(32, 255));
        if (!insideHex(p, inset))
            continue;
        bool clear = true;
        // Each candidate is checked against every point already accepted, and the first one closer
        // than minDistance rejects it.
        for (const QPointF& q : points)
            if (std::hypot(p.x() - q.x(), p.y() - q.y()) < minDistance) {
                clear = false;
                break;
            }
        if (clear)
            points.push_back(p);
    }
    return points;
}

QPainterPath blobPath(Rng& rng, const QPointF& centre, double radius, double roughness, int corners)
{
    std::vector<QPointF> pts;
    // A random starting angle keeps blobs with the same corner count from all pointing the same
    // way.
    const double start = rng.range(0, 2 * Pi);
    for (int i = 0; i < corners; ++i) {
        const double a = start + 2 * Pi * i / corners;
        // Each corner's radius is jittered by up to roughness as a fraction: roughness 0.25 gives
        // 0.75 to 1.25 times the radius.
        const double r = radius * (1.0 + rng.range(-roughness, roughness));
        pts.emplace_back(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    // A smooth closed curve through the midpoints, with the corners as control points.
    QPainterPath path;
    // corners must be positive, since mid wraps its indices modulo corners, joining the last
    // corner back to the first.
    const auto mid = [&](int i) { return (pts[std::size_t(i % corners)] + pts[std::size_t((i + 1) % corners)]) / 2; };
    path.moveTo(mid(0));
    // Each quadratic runs from one midpoint to the next with the corner between them as its
    // control point, so the outline is smooth at every midpoint and never passes through a corner.
    for (int i = 1; i <= corners; ++i)
        path.quadTo(pts[std::size_t(i % corners)], mid(i));
    path.closeSubpath();
    return path;
}

QPainterPath rockPath(Rng& rng, const QPointF& centre, double radius, int corners)
{
    QPolygonF polygon;
    const double start = rng.range(0, 2 * Pi);
    for (int i = 0; i < corners; ++i) {
        // Each angle wanders by at most a quarter step either way, so corners stay in order around
        // the centre and the outline never crosses itself.
        const double a = start + 2 * Pi * (i + rng.range(-0.25, 0.25)) / corners;
        const double r = radius * rng.range(0.75, 1.1);
        // The vertical radius is scaled by 0.85, which flattens each rock into an outline wider
        // than it is tall.
        polygon << QPointF(centre.x() + r * std::cos(a), centre.y() + r * 0.85 * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace tavelin::palettegen
