#include "editing/lineofsight.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace tavelin {

namespace {

// Hex centres and corners on whole numbers: three steps a column across, two a hex height down.
// Lines through such points meet corners and sides exactly, so a vertex touch or a run along a
// hexside is found without rounding.
struct Lattice {
    long long u = 0;
    long long v = 0;
    Lattice operator+(Lattice o) const { return {u + o.u, v + o.v}; }
    Lattice operator-(Lattice o) const { return {u - o.u, v - o.v}; }
};

Lattice latticeCentre(HexPos hex)
{
    // Odd columns, negative ones included, sit half a hex lower.
    return {3LL * hex.col, 2LL * hex.row + 1 + (hex.col & 1)};
}

// The six corners around a centre, clockwise from the east corner; the side from corner k to
// corner k + 1 is side (k + 2) % 6 + 1 (SE, S, SW, NW, N, NE).
constexpr std::array<Lattice, 6> Corners{{{2, 0}, {1, 1}, {-1, 1}, {-2, 0}, {-1, -1}, {1, -1}}};

long long cross(Lattice a, Lattice b)
{
    return a.u * b.v - a.v * b.u;
}

long long dot(Lattice a, Lattice b)
{
    return a.u * b.u + a.v * b.v;
}

// The true (map unit) dot product, times 12: a lattice step across is sqrt(3)/6 units, down 1/2.
long long mapDot(Lattice a, Lattice b)
{
    return a.u * b.u + 3 * a.v * b.v;
}

// Offset columns as cube coordinates, in which a hex step changes two of the three by one.
struct Cube {
    long long x, y, z;
};

Cube cubeOf(HexPos hex)
{
    const long long x = hex.col;
    const long long z = hex.row - (hex.col - (hex.col & 1)) / 2;
    return {x, -x - z, z};
}

bool hexBefore(HexPos a, HexPos b)
{
    return a.col != b.col ? a.col < b.col : a.row < b.row;
}

struct Crossing {
    LinePlace place;
    double middle = 0.0;  // where on the segment (0..1) the line is in the hex, for the order
};

}  // namespace

int hexDistance(HexPos a, HexPos b)
{
    const Cube p = cubeOf(a);
    const Cube q = cubeOf(b);
    return int(std::max({std::llabs(p.x - q.x), std::llabs(p.y - q.y), std::llabs(p.z - q.z)}));
}

HexLine hexesOnLine(HexPos from, HexPos to)
{
    HexLine line;
    if (from == to) {
        line.places.push_back({from, std::nullopt, 0});
        return line;
    }
    const Lattice a = latticeCentre(from);
    const Lattice d = latticeCentre(to) - a;
    const double dd = double(dot(d, d));
    line.length = mapDot(d, d);
    auto at = [&](Lattice p) { return double(dot(p - a, d)) / dd; };
    constexpr double Eps = 1e-9;

    std::vector<Crossing> crossings;
    for (int col = std::min(from.col, to.col) - 1; col <= std::max(from.col, to.col) + 1; ++col) {
        for (int row = std::min(from.row, to.row) - 2; row <= std::max(from.row, to.row) + 2; ++row) {
            const HexPos hex{col, row};
            const Lattice c = latticeCentre(hex);
            std::array<Lattice, 6> corner{};
            std::array<long long, 6> side{};
            bool left = false;
            bool right = false;
            for (std::size_t k = 0; k < 6; ++k) {
                corner[k] = c + Corners[k];
                side[k] = cross(d, corner[k] - a);
                left = left || side[k] > 0;
                right = right || side[k] < 0;
            }
            const long long along = mapDot(c - a, d);
            if (left && right) {
                // Through the inside: the chord runs between the two places the boundary is met.
                double lo = std::numeric_limits<double>::infinity();
                double hi = -lo;
                for (std::size_t k = 0; k < 6; ++k) {
                    const std::size_t j = (k + 1) % 6;
                    double t = 0.0;
                    if (side[k] == 0) {
                        t = at(corner[k]);
                    } else if (side[j] != 0 && (side[k] > 0) != (side[j] > 0)) {
                        const double f = double(side[k]) / double(side[k] - side[j]);
                        t = at(corner[k]) + f * (at(corner[j]) - at(corner[k]));
                    } else {
                        continue;
                    }
                    lo = std::min(lo, t);
                    hi = std::max(hi, t);
                }
                lo = std::max(lo, 0.0);
                hi = std::min(hi, 1.0);
                if (hi - lo > Eps)
                    crossings.push_back({{hex, std::nullopt, along}, (lo + hi) / 2});
                continue;
            }
            // From one side the line can only touch: at a corner (not passed), or along a whole side,
            // which it shares with the hex across that side. Each hexside is taken once, from the
            // first of its two hexes.
            for (std::size_t k = 0; k < 6; ++k) {
                const std::size_t j = (k + 1) % 6;
                if (side[k] != 0 || side[j] != 0)
                    continue;
                const double lo = std::max(std::min(at(corner[k]), at(corner[j])), 0.0);
                const double hi = std::min(std::max(at(corner[k]), at(corner[j])), 1.0);
                const HexPos other = neighbour(hex, int((k + 2) % 6 + 1));
                if (hi - lo > Eps && hexBefore(hex, other))
                    crossings.push_back({{hex, other, along}, (lo + hi) / 2});
            }
        }
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& x, const Crossing& y) { return x.middle < y.middle; });
    for (const Crossing& c : crossings)
        line.places.push_back(c.place);
    return line;
}

int firstBlockingPlace(const std::vector<SightPlace>& places, long long length)
{
    if (places.size() < 3 || length <= 0)
        return -1;
    const long long eyeFrom = places.front().hex.ground + 1LL;
    const long long eyeTo = places.back().hex.ground + 1LL;
    // The sight line at `along` is eyeFrom + (eyeTo - eyeFrom) * along / length; both sides of the
    // comparison are taken times the length so that it stays exact.
    auto blocks = [&](const SightHeights& h, long long along) {
        return h.top * length > eyeFrom * length + (eyeTo - eyeFrom) * along;
    };
    for (std::size_t i = 1; i + 1 < places.size(); ++i) {
        const SightPlace& p = places[i];
        if (blocks(p.hex, p.along) && (!p.alongside || blocks(*p.alongside, p.along)))
            return int(i);
    }
    return -1;
}

HexObstacle hexObstacle(const MapModel& map, const PaletteTables& palette, HexPos hex)
{
    const HexCell& cell = map.Grid(hex);
    HexObstacle o;
    auto consider = [&o](int height, std::string_view description) {
        if (height > o.height) {
            o.height = height;
            o.description = trimmedRight(description);
        }
    };
    if (cell.Feature != 0)
        consider(cell.FeatureHeight, palette.graphic(Layer::Features, cell.Feature).Description);
    if (cell.Detail != 0)
        consider(cell.DetailHeight, palette.graphic(Layer::Details, cell.Detail).Description);
    if (cell.Wall != 0)
        consider(cell.WallHeight, palette.graphic(Layer::Walls, cell.Wall).Description);
    // A path without a CF is a watercourse whose height field holds its depth.
    const std::array<std::array<int, 4>, 3> paths{{{cell.NaturalPath, cell.NaturalCF, cell.NaturalHeight, 2},
                                                   {cell.LowerPath, cell.LowerCF, cell.LowerHeight, 4},
                                                   {cell.UpperPath, cell.UpperCF, cell.UpperHeight, 4}}};
    for (const auto& [slot, cf, height, group] : paths)
        if (slot != 0 && cf != 0)
            consider(height, palette.path(group, pathTypeOfSlot(slot)).Description);
    for (const AddOn& addOn : map.AddOns)
        if (addOn.record.AnchorColumn == hex.col && addOn.record.AnchorRow == hex.row)
            consider(addOn.record.Height, addOn.record.Title);
    o.heights.ground = map.LevelValue[cell.Level];
    o.heights.top = o.heights.ground + o.height;
    if (cell.Terrain != 0)
        o.terrain = trimmedRight(palette.graphic(Layer::Terrain, cell.Terrain).Description);
    return o;
}

LineOfSight lineOfSight(const MapModel& map, const PaletteTables& palette, HexPos from, HexPos to)
{
    LineOfSight sight;
    sight.from = from;
    sight.to = to;
    sight.range = hexDistance(from, to);
    const HexLine line = hexesOnLine(from, to);
    std::vector<SightPlace> heights;
    for (const LinePlace& p : line.places) {
        SightLinePlace place{{p.hex, hexObstacle(map, palette, p.hex)}, std::nullopt};
        SightPlace h{place.hex.obstacle.heights, std::nullopt, p.along};
        if (p.alongside) {
            place.alongside = SightHex{*p.alongside, hexObstacle(map, palette, *p.alongside)};
            h.alongside = place.alongside->obstacle.heights;
        }
        sight.places.push_back(std::move(place));
        heights.push_back(h);
    }
    sight.blockingPlace = firstBlockingPlace(heights, line.length);
    if (sight.blockingPlace >= 0) {
        const SightLinePlace& p = sight.places[std::size_t(sight.blockingPlace)];
        const bool otherTaller = p.alongside && p.alongside->obstacle.heights.top > p.hex.obstacle.heights.top;
        sight.blockedBy = otherTaller ? *p.alongside : p.hex;
    }
    return sight;
}

std::string lineOfSightVerdict(const LineOfSight& sight, const MapProperties& properties)
{
    std::string text = "Range " + std::to_string(sight.range) + " -- ";
    if (!sight.blockedBy)
        return text + "clear";
    const SightHex& by = *sight.blockedBy;
    const HexObstacle& o = by.obstacle;
    std::string what;
    if (o.description.empty()) {
        what = "level " + std::to_string(o.heights.ground);
    } else {
        what = o.description + ", height " + std::to_string(o.height);
        if (o.heights.ground != 0)
            what += ", level " + std::to_string(o.heights.ground);
    }
    return text + "blocked at " + hexNumber(by.hex.col, by.hex.row, properties) + " (" + what + ")";
}

std::optional<HexPos> sheetHexNumbered(const std::string& number, const MapProperties& properties)
{
    for (int col = 0; col < SheetColumns; ++col)
        for (int row = 0; row <= 16; ++row)
            if (isSheetHex(col, row) && hexNumber(col, row, properties) == number)
                return HexPos{col, row};
    return std::nullopt;
}

}  // namespace tavelin
