// Railroad junctions are laid as track is laid: a train can run from an arm into another arm along
// an even curve (no corner where two lines meet in a point), and every line crosses its sides at
// the midpoint, at right angles, so that it runs on into the neighbouring hex.
#include "paths.h"

#include "model/pathconfig.h"
#include "platform/hexpicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavelin::palettegen {
namespace {

constexpr double Outside = 22;  // where the lines start and end, outside the side they cross

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF direction(const QPainterPath& line, double at)
{
    const double length = line.length();
    const QPointF a = line.pointAtPercent(line.percentAtLength(std::max(0.0, at - 1)));
    const QPointF b = line.pointAtPercent(line.percentAtLength(std::min(length, at + 1)));
    return (b - a) / distance(a, b);
}

double degreesBetween(const QPointF& u, const QPointF& v)
{
    return std::acos(std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0)) * 180 / 3.14159265358979;
}

// The side whose crossing point (Outside pixels beyond the midpoint) lies at p, or 0.
int sideOutsideAt(const QPointF& p)
{
    for (int side = 1; side <= 6; ++side)
        if (distance(p, hexSideMidpoint(side) - hexSideInward(side) * Outside) < 0.5)
            return side;
    return 0;
}

// The nearest point of any other line to p: how far it is and the other line's heading there.
struct Nearest {
    double distance = 1e9;
    QPointF heading;
};

Nearest nearestOtherLine(const std::vector<QPainterPath>& lines, std::size_t self, const QPointF& p)
{
    Nearest nearest;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != self)
            for (double s = 0; s <= lines[i].length(); s += 0.25) {
                const double d = distance(p, lines[i].pointAtPercent(lines[i].percentAtLength(s)));
                if (d < nearest.distance)
                    nearest = {d, direction(lines[i], s)};
            }
    return nearest;
}

int sidesApart(int a, int b)
{
    const int apart = (b - a + 6) % 6;
    return std::min(apart, 6 - apart);
}

TEST(TrackJunctions, ArmsRunOnAlongEvenCurvesFromTheSideMidpoints)
{
    const PathStyle rail = pathStyle("rail", Params());
    ASSERT_TRUE(rail.track);
    for (int k = 3; k < 24; ++k) {  // 1 and 2 are end pieces
        const int mask = configurationMask(k);
        const std::vector<QPainterPath> lines = segmentCentreLines(rail, k);
        SCOPED_TRACE(std::string("configuration ") + configurationSides(k));
        ASSERT_FALSE(lines.empty());
        std::vector<bool> reached(7, false), runsOn(7, false);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QPainterPath& line = lines[i];
            // It starts outside a side of the configuration, heading straight in.
            const int from = sideOutsideAt(line.pointAtPercent(0));
            ASSERT_NE(from, 0);
            EXPECT_TRUE((mask >> (from - 1)) & 1) << "side " << from;
            EXPECT_LT(degreesBetween(direction(line, 0), hexSideInward(from)), 1) << "side " << from;
            reached[std::size_t(from)] = true;

            // No corner anywhere: the heading turns by only a few degrees over any 4 pixels.
            for (double s = 0; s + 4 <= line.length(); s += 1)
                ASSERT_LT(degreesBetween(direction(line, s), direction(line, s + 4)), 7)
                    << "corner " << s << " pixels from side " << from;

            const QPointF end = line.pointAtPercent(1);
            const int to = sideOutsideAt(end);
            if (to != 0) {
                // Out through another side of the configuration, heading straight out.
                EXPECT_TRUE((mask >> (to - 1)) & 1) << "side " << to;
                EXPECT_LT(degreesBetween(direction(line, line.length()), -hexSideInward(to)), 1) << "side " << to;
                reached[std::size_t(to)] = runsOn[std::size_t(from)] = runsOn[std::size_t(to)] = true;
                continue;
            }
            // A spur: it ends on another line, meeting it square.
            const Nearest met = nearestOtherLine(lines, i, end);
            EXPECT_LT(met.distance, 0.75) << "spur from side " << from;
            EXPECT_NEAR(degreesBetween(direction(line, line.length()), met.heading), 90, 3)
                << "spur from side " << from;
        }
        for (int side = 1; side <= 6; ++side) {
            if (((mask >> (side - 1)) & 1) == 0)
                continue;
            EXPECT_TRUE(reached[std::size_t(side)]) << "side " << side;
            // An arm with another arm two or three sides away runs on into one: only an arm whose
            // only partners are its neighbours (a turn too tight for a train) may end as a spur.
            bool hasPartner = false;
            for (int other = 1; other <= 6; ++other)
                hasPartner |= ((mask >> (other - 1)) & 1) && sidesApart(side, other) >= 2;
            if (hasPartner) {
                EXPECT_TRUE(runsOn[std::size_t(side)]) << "side " << side << " ends without running on";
            }
        }
    }
}

}  // namespace
}  // namespace tavelin::palettegen
