// Path segments and side graphics as drawn: a path leaves a hex exactly at the midpoints of the
// sides its configuration names, with the same cross-section on every side, also in the mirrored
// and flipped forms the variants draw; side graphics lie on their own side.
#include "paths.h"
#include "sides.h"

#include "catalogueentries.h"
#include "model/pathconfig.h"
#include "platform/hexpicture.h"
#include "platform/keycolour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavelin::palettegen {
namespace {

// What a picture shows where it crosses side `side`: the width of the drawn run along the side,
// just inside it, and the colour at the midpoint.
struct Crossing {
    int width = 0;
    QRgb centre = 0;
    bool drawn = false;
};

Crossing crossingOf(const QImage& image, int side)
{
    const QPointF m = hexSideMidpoint(side) + hexSideInward(side) * 3.0;
    const QPointF along(-hexSideInward(side).y(), hexSideInward(side).x());
    Crossing c;
    const auto at = [&](double t) {
        const QPointF p = m + along * t;
        return image.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    c.centre = at(0);
    c.drawn = !isKeyColour(c.centre);
    for (int t = -60; t <= 60; ++t)
        c.width += !isKeyColour(at(t));
    return c;
}

QImage inVariant(const QImage& picture, int variant)
{
    return picture.mirrored(variant & 1, variant & 2);
}

bool similar(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
           std::abs(qBlue(a) - qBlue(b)) <= 24;
}

// The path types of the natural and the man-made path groups.
std::vector<CatalogueEntry> pathTypes()
{
    return catalogueEntries({2, 4});
}

TEST(PathSegments, CrossExactlyTheirSidesWithOneCrossSection)
{
    const std::vector<CatalogueEntry> types = pathTypes();
    ASSERT_GE(types.size(), 10u);
    for (const CatalogueEntry& type : types) {
        const PathStyle style = pathStyle(type.recipe, type.params);
        ASSERT_FALSE(style.layers.empty()) << type.description;
        std::array<QImage, 24> pictures;
        for (int k = 0; k < 24; ++k)
            pictures[std::size_t(k)] = drawPathSegment(style, k);
        // The reference crossing of each side: the straight piece through it.
        std::array<Crossing, 7> reference;
        for (int side = 1; side <= 6; ++side) {
            const int k = (side == 1 || side == 4) ? 14 : 22;
            const int variant = (side == 3 || side == 6) ? 1 : 0;
            reference[std::size_t(side)] = crossingOf(inVariant(pictures[std::size_t(k)], variant), side);
            ASSERT_TRUE(reference[std::size_t(side)].drawn) << type.description << " side " << side;
        }
        for (int k = 1; k < 24; ++k)
            for (int variant = 0; variant < 4; ++variant) {
                const QImage picture = inVariant(pictures[std::size_t(k)], variant);
                const int mask = maskInVariant(configurationMask(k), variant);
                for (int side = 1; side <= 6; ++side) {
                    const Crossing c = crossingOf(picture, side);
                    const bool expected = (mask >> (side - 1)) & 1;
                    ASSERT_EQ(c.drawn, expected)
                        << type.description << " configuration " << k << " variant " << variant << " side " << side;
                    if (!expected)
                        continue;
                    const Crossing& r = reference[std::size_t(side)];
                    EXPECT_NEAR(c.width, r.width, 1) << type.description << " configuration " << k << " side " << side;
                    EXPECT_TRUE(similar(c.centre, r.centre))
                        << type.description << " configuration " << k << " side " << side;
                }
            }
    }
}

// Every stored mask is drawn by a configuration and variant whose picture crosses exactly the
// mask's sides, so a road or river runs on whatever the neighbour holds.
TEST(PathSegments, EveryMaskDrawsItsOwnSides)
{
    const PathStyle style = pathStyle("road", Params());
    for (int mask = 1; mask < 64; ++mask) {
        const PathConfiguration config = PathSideConfig(mask);
        const QImage picture = inVariant(drawPathSegment(style, config.configuration), config.variant);
        for (int side = 1; side <= 6; ++side)
            EXPECT_EQ(crossingOf(picture, side).drawn, bool((mask >> (side - 1)) & 1))
                << "mask " << mask << " side " << side;
    }
}

// Distance of a pixel centre from side n's line, measured into the hex.
double depthBelowSide(int side, int x, int y)
{
    const QPointF d = QPointF(x + 0.5, y + 0.5) - hexSideMidpoint(side);
    const QPointF in = hexSideInward(side);
    return d.x() * in.x() + d.y() * in.y();
}

TEST(SideGraphics, LieOnTheirOwnSide)
{
    for (const SideFamily family : {SideFamily::Cliffs, SideFamily::Banks, SideFamily::Walls}) {
        for (int side = 1; side <= 6; ++side) {
            const QImage picture = drawSide(family, side);
            ASSERT_EQ(picture.size(), QSize(287, 287));
            int drawn = 0;
            for (int y = 0; y < 287; ++y)
                for (int x = 0; x < 287; ++x) {
                    if (isKeyColour(picture.pixel(x, y)))
                        continue;
                    ++drawn;
                    ASSERT_TRUE(isInsideHexPicture(x, y));
                    ASSERT_LE(depthBelowSide(side, x, y), sideDepth(family) + 10) << int(family) << " side " << side;
                }
            EXPECT_GT(drawn, 600) << int(family) << " side " << side;
            // The band starts right at the edge, along the whole side.
            const QPointF a = hexVertex(side - 1), b = hexVertex(side % 6);
            for (double t = 0.1; t <= 0.9; t += 0.1) {
                const QPointF p = a + (b - a) * t + hexSideInward(side) * 1.5;
                EXPECT_FALSE(isKeyColour(picture.pixel(int(p.x()), int(p.y()))))
                    << int(family) << " side " << side << " at " << t;
            }
        }
    }
}

// A cliff must read on a printed sheet, where a hex is about 1.3 inches across: its band reaches
// about a tenth of the way to the centre, and its brink is a heavy dark line.
TEST(SideGraphics, ACliffReadsAtPrintSize)
{
    for (int side = 1; side <= 6; ++side) {
        const QImage picture = drawSide(SideFamily::Cliffs, side);
        int band = 0, brink = 0;
        for (double depth = 1; depth < 60; depth += 1) {
            const QPointF p = hexSideMidpoint(side) + hexSideInward(side) * depth;
            const QRgb colour = picture.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
            if (isKeyColour(colour))
                break;
            ++band;
            brink += qGray(colour) < 80;
        }
        EXPECT_GE(band, 22) << "side " << side;
        EXPECT_GE(brink, 4) << "side " << side;
    }
}

}  // namespace
}  // namespace tavelin::palettegen
