#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin::palettegen {

// A small deterministic random source: every picture seeds its own from its name, so a picture
// never depends on the order in which the others were drawn, and every build draws the same bytes.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed ^ 0x9E3779B97F4A7C15ull) {}
    static Rng forName(std::string_view name);

    std::uint64_t next();
    double uniform();                          // [0, 1)
    double range(double low, double high);     // [low, high)
    int below(int n);                          // 0..n-1

private:
    std::uint64_t m_state;
};

// The drawing parameters of a catalogue line: "key=value" words.
class Params {
public:
    Params() = default;
    static Params parse(std::string_view text, std::string& error);

    bool has(const std::string& key) const { return m_values.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    double number(const std::string& key, double fallback) const;
    QColor colour(const std::string& key, const QColor& fallback) const;
    void set(const std::string& key, const std::string& value) { m_values[key] = value; }

private:
    std::map<std::string, std::string> m_values;
};

// Hex-filling pictures (terrain ground, water, elevation tints) cover every pixel of the hex;
// overlays (symbols, paths, sides) leave the key colour wherever they draw nothing.
enum class PictureKind { Fill, Overlay };

// A transparent 287 x 287 canvas to draw a hex picture on, anti-aliased.
QImage newHexCanvas();

// Turns a drawn canvas into the stored picture: every pixel outside the hex becomes exactly the key
// colour (a hard edge: no anti-aliased magenta fringe), every pixel inside is either exactly the
// key colour (where an overlay drew nothing, or too little to count) or an opaque colour that is
// not the key colour. Edge pixels of overlay shapes keep their own colour rather than a blend.
QImage finishHexPicture(const QImage& canvas, PictureKind kind);

// The same for pictures of any size whose whole area may be drawn (logos, add-ons): pixels drawn
// with at least half coverage become opaque, the rest the key colour.
QImage finishKeyedPicture(const QImage& canvas);

// Light falls from the north-west: every shadow is cast towards the south-east.
inline constexpr double LightX = -0.70710678, LightY = -0.70710678;
QPointF shadowOffset(double length);

// Colours shared by many pictures.
QColor inkColour();    // outlines
QColor shadowColour(); // cast shadows on the ground
QColor mix(const QColor& a, const QColor& b, double t);
QColor lighter(const QColor& c, double amount); // amount 0..1 towards white
QColor darker(const QColor& c, double amount);  // amount 0..1 towards black

// Points spread over the hex (at least minDistance apart, at least inset from the hex's edge).
std::vector<QPointF> scatterInHex(Rng& rng, int wanted, double minDistance, double inset);

// Whether a point lies inside the hex shrunk by inset pixels.
bool insideHex(const QPointF& p, double inset);

// An irregular closed blob around a centre (rocks, bushes, puddles).
QPainterPath blobPath(Rng& rng, const QPointF& centre, double radius, double roughness, int corners = 9);

// Straight-edged polygon with jitter (boulders, rubble).
QPainterPath rockPath(Rng& rng, const QPointF& centre, double radius, int corners = 7);

} // namespace tavelin::palettegen
