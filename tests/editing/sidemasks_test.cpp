#include "sessionfixture.h"

#include "editing/sidemasks.h"

namespace tavelin {
namespace {

using test::SessionTest;

using SideMasks = SessionTest;

TEST_F(SideMasks, WallsEncloseAGroupOfWalledHexes)
{
    choose(Layer::Walls, 1);
    press(4, 6);
    EXPECT_EQ(cell(4, 6).WallSides, 63);
    press(4, 5);  // the north neighbour
    EXPECT_EQ(cell(4, 6).WallSides, 62);
    EXPECT_EQ(cell(4, 5).WallSides, 55);

    // The north-east neighbour of (4, 6) is (5, 5), an odd column half a hex lower: (4, 5) is its
    // north-west neighbour and (4, 6) its south-west one.
    press(5, 5);
    EXPECT_EQ(cell(4, 6).WallSides, 62 & ~2);
    EXPECT_EQ(cell(5, 5).WallSides, 63 & ~16 & ~32);
    EXPECT_EQ(cell(4, 5).WallSides, 55 & ~4);

    // Taking the wall out again restores the neighbours' walls towards it.
    press(4, 6, MouseButton::Left, Modifier::Shift);
    EXPECT_EQ(cell(4, 6).WallSides, 0);
    EXPECT_EQ(cell(4, 5).WallSides, 63 & ~4);
    EXPECT_EQ(cell(5, 5).WallSides, 63 & ~32);
}

TEST_F(SideMasks, RemovingWaterInALakeLeavesBanksAroundTheHole)
{
    choose(Layer::Water, 2);
    for (int col = 3; col <= 5; ++col)
        drag({{col, 4}, {col, 5}, {col, 6}, {col, 7}});
    ASSERT_EQ(cell(4, 5).WaterSides, 0);
    for (int side = 1; side <= 6; ++side)
        ASSERT_EQ(map.Grid(neighbour({4, 5}, side)).WaterSides & facingBit(side), 0) << side;

    press(4, 5, MouseButton::Left, Modifier::Shift);
    EXPECT_EQ(cell(4, 5).Water, 0);
    EXPECT_EQ(cell(4, 5).WaterSides, 0);
    for (int side = 1; side <= 6; ++side) {
        const HexCell& n = map.Grid(neighbour({4, 5}, side));
        EXPECT_EQ(n.WaterSides & facingBit(side), facingBit(side)) << "neighbour on side " << side;
    }
    EXPECT_EQ(cell(4, 4).WaterSides, 1 | 2 | 32 | 8);  // its banks to the open north, and the hole's

    // Filling the hole removes those banks again.
    press(4, 5);
    for (int side = 1; side <= 6; ++side)
        EXPECT_EQ(map.Grid(neighbour({4, 5}, side)).WaterSides & facingBit(side), 0) << side;
}

TEST_F(SideMasks, CliffsCompareButtonNumbersNotLevels)
{
    // Button 11 is a sublevel in this palette (-5), button 5 is level 5.
    ASSERT_LT(map.LevelValue[11], 0);
    ASSERT_GT(map.LevelValue[5], 0);
    choose(Layer::Levels, 5);
    press(4, 6);
    session.graphicClick(11);
    press(4, 5);
    EXPECT_EQ(cell(4, 5).CliffSides & 8, 8);  // the higher button shows the cliff...
    EXPECT_EQ(cell(4, 6).CliffSides & 1, 0);  // ...the lower one does not

    // A hex at button 2 next to button 1: only the button-2 hex has a cliff on the shared side.
    session.graphicClick(1);
    press(8, 8);
    session.graphicClick(2);
    press(8, 7);
    EXPECT_EQ(cell(8, 7).CliffSides, 63);  // every neighbour is lower (base level 0 or button 1)
    EXPECT_EQ(cell(8, 8).CliffSides, 63 & ~1);

    // Lowering the button-2 hex to the base level turns the cliff round.
    session.graphicClick(0);
    press(8, 7);
    EXPECT_EQ(cell(8, 7).CliffSides, 0);
    EXPECT_EQ(cell(8, 8).CliffSides, 63);
    EXPECT_EQ(map.UseCount.count(2, Layer::Levels), 0);
}

TEST_F(SideMasks, NeighboursOutsideTheGridAddNoBit)
{
    choose(Layer::Water, 1);
    press(-2, -2);  // corner of the editable grid: its N, NE and NW neighbours lie in row -3
    EXPECT_EQ(cell(-2, -2).WaterSides, 4 | 8 | 16);
    choose(Layer::Levels, 3);
    press(16, 17);
    // Row 18 and column 17 still belong to the grid.
    EXPECT_EQ(cell(16, 17).CliffSides, 63);
}

TEST(SideMaskFunctions, WithoutNeighboursOnlyTheHexChanges)
{
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    map.Grid(4, 6).Wall = 1;
    map.Grid(4, 5).Wall = 1;
    map.Grid(4, 5).WallSides = 63;
    UpdateWallSides(map, 4, 6, false);
    EXPECT_EQ(map.Grid(4, 6).WallSides, 62);
    EXPECT_EQ(map.Grid(4, 5).WallSides, 63);
    UpdateWallSides(map, 4, 6);
    EXPECT_EQ(map.Grid(4, 5).WallSides, 55);
    // Cells outside the grid are left alone.
    UpdateWaterSides(map, 30, 30);
    UpdateCliffSides(map, -4, 0);
}

}  // namespace
}  // namespace tavelin
