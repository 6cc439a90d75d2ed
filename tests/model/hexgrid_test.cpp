/*
 * Tests the hex grid helpers: hexNumber labels derived from the map's first hex, the neighbour and
 * side helpers, MapGrid's bounds, and isSheetHex. The parametrised cases trace how border columns
 * and rows take the labels of the adjacent sheet, and how copy columns repeat the sheet's far
 * columns. PrintTo gives each case a readable name when a check fails.
 */
#include "model/hexgrid.h"
#include "model/mapmodel.h"

#include <gtest/gtest.h>

namespace tavelin {
namespace {

struct HexNumberCase {
    int col, row;
    const char* firstHex;
    const char* expected;
};

void PrintTo(const HexNumberCase& c, std::ostream* os)
{
    *os << "(" << c.col << "," << c.row << ") from " << c.firstHex;
}

class HexNumberTest : public ::testing::TestWithParam<HexNumberCase> {};

TEST_P(HexNumberTest, FollowsTheSheetAndItsNeighbours)
{
    const HexNumberCase c = GetParam();
    MapProperties properties;
    setFirstHex(properties, c.firstHex);
    EXPECT_EQ(hexNumber(c.col, c.row, properties), c.expected) << c.col << "," << c.row;
}

// From 0101, (14, 16) reads 1517 by adding one to column and row. From 1601 the same cell reads
// 3017, and (-1, -1) reads 3117, column 31 and row 17 of the sheet before. From 0120, (2, 3) reads
// 0323.
INSTANTIATE_TEST_SUITE_P(Borders, HexNumberTest,
                         ::testing::Values(HexNumberCase{0, 0, "0101", "0101"},
                                           HexNumberCase{14, 16, "0101", "1517"},
                                           HexNumberCase{-1, 5, "0101", "1606"},   // left border: neighbour sheet
                                           HexNumberCase{15, 5, "0101", "1606"},   // right border
                                           HexNumberCase{16, 3, "0101", "0104"},   // copy of column 0
                                           HexNumberCase{-2, 3, "0101", "1504"},   // copy of column 14
                                           HexNumberCase{4, -1, "0101", "0517"},   // top border row
                                           HexNumberCase{4, 17, "0101", "0501"},   // bottom border row
                                           HexNumberCase{0, 0, "1601", "1601"},
                                           HexNumberCase{14, 16, "1601", "3017"},
                                           HexNumberCase{-1, -1, "1601", "3117"},
                                           HexNumberCase{2, 3, "0120", "0323"}));

TEST(Neighbours, OddColumnsSitHalfAHexLower)
{
    // Even column: NE of (2,5) is (3,4); odd column: NE of (3,5) is (4,5).
    EXPECT_EQ(neighbour({2, 5}, 2), (HexPos{3, 4}));
    EXPECT_EQ(neighbour({3, 5}, 2), (HexPos{4, 5}));
    EXPECT_EQ(neighbour({3, 5}, 3), (HexPos{4, 6}));
    EXPECT_EQ(neighbour({2, 5}, 5), (HexPos{1, 5}));
    EXPECT_EQ(neighbour({-1, 5}, 6), (HexPos{-2, 5}));  // column -1 is odd
    // Every side of every column from -1 to 15, odd and even, must lead back by the opposite side,
    // and the bit facing a side must equal the opposite side's own bit.
    for (int col = -1; col <= 15; ++col) {
        for (int side = 1; side <= 6; ++side) {
            const HexPos there = neighbour({col, 7}, side);
            EXPECT_EQ(neighbour(there, oppositeSide(side)), (HexPos{col, 7})) << col << " side " << side;
            EXPECT_EQ(facingBit(side), sideBit(oppositeSide(side)));
        }
    }
}

TEST(MapGrid, OutsideTheGridReadsEmptyAndIgnoresWrites)
{
    MapGrid grid;
    // Columns -3 and 17 and rows -2 and 18 are inside the grid, while column 18 and row -3 are
    // not, so those two writes are dropped and read back as an empty cell.
    grid(17, 18).Terrain = 5;
    grid(-3, -2).Water = 2;
    grid(18, 0).Terrain = 9;   // outside: dropped
    grid(0, -3).Feature = 4;   // outside: dropped
    EXPECT_EQ(grid(17, 18).Terrain, 5);
    EXPECT_EQ(grid(-3, -2).Water, 2);
    EXPECT_EQ(grid(18, 0).Terrain, 0);
    EXPECT_EQ(grid(0, -3).Feature, 0);
    const MapGrid& constGrid = grid;
    // The const accessor also answers far outside the grid with an empty cell.
    EXPECT_EQ(constGrid(100, 100).Terrain, 0);
}

TEST(SheetHexes, RowSixteenOfOddColumnsIsBorder)
{
    EXPECT_TRUE(isSheetHex(0, 16));
    EXPECT_FALSE(isSheetHex(1, 16));
    EXPECT_FALSE(isSheetHex(-1, 3));
    EXPECT_FALSE(isSheetHex(15, 3));
    EXPECT_FALSE(isSheetHex(4, -1));
    int count = 0;
    for (int c = -3; c <= 17; ++c)
        for (int r = -2; r <= 18; ++r)
            count += isSheetHex(c, r) ? 1 : 0;
    // Columns 0 to 14 by rows 0 to 16 give 255 cells; removing row 16 of the seven odd columns 1
    // to 13 leaves 248.
    EXPECT_EQ(count, 248);
}

} // namespace
} // namespace tavelin
