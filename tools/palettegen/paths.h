#pragma once

#include "canvas.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <string>
#include <vector>

namespace tavelin::palettegen {

// One band of a path's cross-section, drawn along every arm of a segment before the next band.
struct PathLayer {
    enum class Kind {
        Solid,   // a band of the given width
        Dashed,  // dashes (or, with a wide pen, ties) placed from each side midpoint inwards
        Rails,   // two lines `gap` apart, following the centre line
    };
    Kind kind = Kind::Solid;
    double width = 10;
    QColor colour;
    double dash = 0, gap = 0;  // Dashed: lengths in pixels
    double railGap = 0;        // Rails: distance between the two lines
};

// How a path type looks: its cross-section from the bottom band up.
struct PathStyle {
    std::vector<PathLayer> layers;
    // Laid as track: the lines of a junction are turnouts, curves and crossings as rails are laid,
    // not spokes meeting in the middle as roads and rivers do.
    bool track = false;
};

// The style of a path recipe ("road", "rail", "river", ...) with its parameters; an empty style
// for an unknown recipe.
PathStyle pathStyle(const std::string& recipe, const Params& params);

// The segment picture of configuration 0..23 (0, the button picture, shows the sides of "2-5").
// Every arm crosses its side at the midpoint, at right angles, with the same cross-section, so a
// path continues into the neighbouring hex whatever the neighbour's configuration and variant.
QImage drawPathSegment(const PathStyle& style, int configuration);

// The centre lines that segment's bands follow, each from the side it starts at (22 pixels outside
// the hex, where the picture is cut) to where it ends: outside another side, in the middle of the
// hex, or on another line.
std::vector<QPainterPath> segmentCentreLines(const PathStyle& style, int configuration);

}  // namespace tavelin::palettegen
