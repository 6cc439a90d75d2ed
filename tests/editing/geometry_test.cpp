#include "editing/geometry.h"

#include <gtest/gtest.h>

namespace tavelin {
namespace {

struct PointCase {
    double x, y;
    HexPos hex;
};

TEST(HexUnderPoint, ColumnsAndRowsWithHalvesGoingToEven)
{
    const double a = ColumnStep;
    const PointCase cases[] = {
        {a * 1, 0.5, {0, 0}},                                                      // centre of the first hex
        {a * 2, 1.0, {1, 0}},                                                      // odd columns sit half a hex lower
        {a * 0, 1.0, {-1, 0}},                                                     // a negative odd column too
        {a * -2, 1.0, {-3, 0}},   {a * -1, 0.5, {-2, 0}}, {a * 3.5, 0.5, {2, 0}},  // column 2.5 goes to 2
        {a * 4.5, 0.5, {4, 0}},                                                    // column 3.5 goes to 4
        {a * -0.5, 0.5, {-2, 0}},                                                  // column -1.5 goes to -2
        {a * -1.5, 0.5, {-2, 0}},                                                  // column -2.5 goes to -2
        {a * 1, 1.0, {0, 0}},      // row 0.5 of an even column goes to 0
        {a * 1, 2.0, {0, 2}},      // row 1.5 goes to 2
        {a * 2, 1.5, {1, 0}},      // odd column: y - 1 = 0.5 goes to 0
        {a * 2, 2.5, {1, 2}},      // 1.5 goes to 2
        {a * 0, 0.5, {-1, 0}},     // odd negative column: -0.5 goes to 0
        {a * 0, -0.5, {-1, -2}},   // -1.5 goes to -2
        {a * 16, 17.0, {15, 16}},  // the half hex cut by the bottom edge
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(hexAtPoint(c.x, c.y), c.hex) << c.x << ", " << c.y;
}

TEST(HexUnderPoint, EveryCentreLiesInItsOwnHex)
{
    for (int col = -3; col <= 17; ++col)
        for (int row = -2; row <= 18; ++row)
            ASSERT_EQ(hexAtPoint(hexCentre(col, row)), (HexPos{col, row})) << col << "," << row;
}

TEST(HexUnderPoint, EditableGridIsColumnsMinus2To16AndRowsMinus2To17)
{
    EXPECT_TRUE(isEditableHex({-2, -2}));
    EXPECT_TRUE(isEditableHex({16, 17}));
    EXPECT_FALSE(isEditableHex({-3, 0}));
    EXPECT_FALSE(isEditableHex({17, 0}));
    EXPECT_FALSE(isEditableHex({0, 18}));
    EXPECT_FALSE(isEditableHex({0, -3}));
}

struct DirectionCase {
    double up, right;
    int side;
};

TEST(HexDirection, NearestSideClockwiseFromNorth)
{
    const double s = 0.8660254;
    const DirectionCase cases[] = {
        {1, 0, 1},      {0.5, s, 2},     {-0.5, s, 3}, {-1, 0, 4},  {-0.5, -s, 5}, {0.5, -s, 6},
        {0, 0, 3},                        // a null vector
        {0, 1, 3},                        // due east lies between NE and SE: the half goes to the even sector (SE)
        {0, -1, 5},                       // due west: SW
        {1, 1e-8, 1},                     // a vertical vector whose right part is noise
        {-2, -1e-8, 4}, {1e-8, 1e-8, 3},  // noise only
        {3, 1, 1},                        // within 30 degrees of north
        {1, 3, 2},      {-1, 3, 3},      {-3, -1, 4},  {-1, -3, 5}, {1, -3, 6},    {3, -1, 1},
    };
    for (const DirectionCase& c : cases)
        EXPECT_EQ(HexDirection(c.up, c.right), c.side) << c.up << ", " << c.right;
}

TEST(HexDirection, StepsAcrossEachSideLandOnTheNeighbour)
{
    for (HexPos from : {HexPos{4, 6}, HexPos{5, 6}, HexPos{-1, 0}}) {
        for (int side = 1; side <= 6; ++side) {
            const MapPoint c = hexCentre(from);
            const MapPoint step = sideStep(side);
            const MapPoint to{c.x + step.x, c.y + step.y};
            EXPECT_EQ(hexAtPoint(to), neighbour(from, side)) << side;
            EXPECT_EQ(HexDirection(c.y - to.y, to.x - c.x), side);
        }
    }
}

TEST(Update7hexes, NeighbourColumnsAndEdges)
{
    // Even column: the side columns' neighbours are rows r-1 and r.
    EXPECT_EQ(update7hexesCells(4, 6), (std::vector<HexPos>{{3, 5}, {3, 6}, {4, 5}, {4, 6}, {4, 7}, {5, 5}, {5, 6}}));
    // Odd column: rows r and r+1.
    EXPECT_EQ(update7hexesCells(5, 6), (std::vector<HexPos>{{4, 6}, {4, 7}, {5, 5}, {5, 6}, {5, 7}, {6, 6}, {6, 7}}));
    // Edges: no column left of -2, nothing right of 16, rows kept within -2..17.
    EXPECT_EQ(update7hexesCells(-2, -2), (std::vector<HexPos>{{-2, -2}, {-2, -1}, {-1, -2}}));
    EXPECT_EQ(update7hexesCells(16, 17), (std::vector<HexPos>{{15, 16}, {15, 17}, {16, 16}, {16, 17}}));
}

}  // namespace
}  // namespace tavelin
