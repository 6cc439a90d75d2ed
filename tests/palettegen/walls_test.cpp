// The graphic inside a walled hex is the enclosure's floor: it must not read as a wall running
// through the hex, it must let the terrain under it show, and it must reach the hex's sides so
// that the hexes of one enclosure join into one yard.
#include "catalogueentries.h"
#include "recipes.h"

#include "platform/hexpicture.h"
#include "platform/keycolour.h"

#include <gtest/gtest.h>

namespace tavelin::palettegen {
namespace {

constexpr int WallsGroup = 7;

// The longest run of drawn pixels along one row.
int longestRun(const QImage& picture, int y)
{
    int longest = 0, run = 0;
    for (int x = 0; x < picture.width(); ++x) {
        run = isKeyColour(picture.pixel(x, y)) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(WallFloors, NoBarAcrossTheHexAndTheGroundShowsThrough)
{
    const std::vector<CatalogueEntry> walls = catalogueEntries({WallsGroup});
    ASSERT_EQ(walls.size(), 8u);
    for (const CatalogueEntry& wall : walls) {
        const QImage picture = drawGraphic(wall, wall.file);
        ASSERT_FALSE(picture.isNull()) << wall.description;

        // A wall across the middle shows as a long unbroken run in the middle rows; floors are
        // broken up by their joints, tufts and grains.
        for (int y = HexPictureCentre - 20; y <= HexPictureCentre + 20; ++y)
            EXPECT_LT(longestRun(picture, y), 2 * HexHalfWidth / 3) << wall.description << " row " << y;

        int inside = 0, drawn = 0;
        for (int y = 0; y < HexPictureSize; ++y)
            for (int x = 0; x < HexPictureSize; ++x)
                if (isInsideHexPicture(x, y)) {
                    ++inside;
                    drawn += !isKeyColour(picture.pixel(x, y));
                }
        const double covered = double(drawn) / inside;
        EXPECT_GT(covered, 0.25) << wall.description << ": too little floor to tell the kind of wall";
        EXPECT_LT(covered, 0.7) << wall.description << ": the floor hides the terrain";

        // The floor reaches every side: a strip along each side, a few pixels deep, is partly drawn.
        for (int side = 1; side <= 6; ++side) {
            const QPointF a = hexVertex(side - 1), b = hexVertex(side % 6);
            int near = 0, hits = 0;
            for (double t = 0.1; t <= 0.9; t += 0.01)
                for (double depth = 1.5; depth <= 8; depth += 1) {
                    const QPointF p = a + (b - a) * t + hexSideInward(side) * depth;
                    ++near;
                    hits += !isKeyColour(picture.pixel(int(p.x()), int(p.y())));
                }
            EXPECT_GT(hits, near / 6) << wall.description << " side " << side;
        }
    }
}

}  // namespace
}  // namespace tavelin::palettegen
