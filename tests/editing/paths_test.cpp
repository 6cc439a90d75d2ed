#include "sessionfixture.h"

#include "model/pathconfig.h"

namespace tavelin {
namespace {

using test::SessionTest;

class Paths : public SessionTest {
protected:
    Paths() { test::setStandardCounts(palette, 12, 3, 12, 3); }

    struct Expect {
        HexPos hex;
        int mask;
        int configuration;
        int variant;
    };
    void expectPath(int layer, int type, std::initializer_list<Expect> cells)
    {
        for (const Expect& e : cells) {
            HexCell& c = cell(e.hex.col, e.hex.row);
            const Integer sides = layer == Layer::NaturalPaths ? c.NaturalSides
                                  : layer == Layer::LowerPaths ? c.LowerSides
                                                               : c.UpperSides;
            const Integer flip = layer == Layer::NaturalPaths ? c.NaturalFlip
                                 : layer == Layer::LowerPaths ? c.LowerFlip
                                                              : c.UpperFlip;
            EXPECT_EQ(sides, e.mask) << e.hex.col << "," << e.hex.row;
            EXPECT_EQ(layerValue(c, layer), pathSlot(type, e.configuration)) << e.hex.col << "," << e.hex.row;
            EXPECT_EQ(flip, e.variant) << e.hex.col << "," << e.hex.row;
        }
    }
};

TEST_F(Paths, StraightStepThenChainedBend)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({5, 5}, {5, 3});
    expectPath(Layer::NaturalPaths, 1,
               {{{5, 5}, 1, 1, 0},    // "0-1": the path ends here and leaves north
                {{5, 4}, 9, 14, 0},   // "1-4" straight through
                {{5, 3}, 8, 1, 2}});  // "0-1" flipped: it arrives from the south
    EXPECT_EQ(cell(5, 4).NaturalType, 1);

    // The end hex is the next start; a step north-east turns it into a bend.
    move(6, 3);
    press(6, 3);
    expectPath(Layer::NaturalPaths, 1, {{{5, 3}, 10, 11, 2}, {{6, 3}, 16, 2, 3}});
    EXPECT_EQ(map.UseCount.count(pathSlot(1, 1), Layer::NaturalPaths), 1);  // (5, 5)'s; (5, 3)'s end piece is gone
    EXPECT_EQ(map.UseCount.count(pathSlot(1, 11), Layer::NaturalPaths), 1);
    EXPECT_TRUE(session.PathStart().set);
    EXPECT_EQ(session.PathStart().hex, (HexPos{6, 3}));
}

TEST_F(Paths, GuideLineFollowsThePointerAlongTheNearestSide)
{
    choose(Layer::LowerPaths, 2);
    press(4, 6);
    EXPECT_TRUE(session.PathStart().set);
    view.clear();

    move(4, 6);  // still over the start hex: no line
    EXPECT_FALSE(session.GuideLine().shown);
    move(4, 3);
    EXPECT_TRUE(session.GuideLine().shown);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"showGuideLine 4 6 4 3"}));

    // A pointer off the six directions aims at the hex along the nearest one, as far away.
    view.clear();
    const MapPoint start = hexCentre(4, 6);
    session.mouseMove(0, 0, start.x + 0.3, start.y - 2.0);
    EXPECT_EQ(*session.GuideLine().endHex, (HexPos{4, 4}));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"eraseGuideLine 4 6 4 3", "showGuideLine 4 6 4 4"}));

    // The step laid is the guide line's, wherever in the end hex the press lands.
    session.mousePress(MouseButton::Left, 0, start.x + 0.3, start.y - 2.0);
    EXPECT_EQ(cell(4, 4).LowerSides, 8);
    EXPECT_EQ(cell(4, 5).LowerSides, 9);
    EXPECT_EQ(cell(4, 6).LowerSides, 1);
    EXPECT_EQ(cell(4, 3).LowerSides, 0);
}

TEST_F(Paths, RightPressEndsThePathAndRedrawsAtOnce)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({5, 5}, {5, 3});
    move(5, 1);
    view.clear();
    press(5, 1, MouseButton::Right);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"stopRefreshTimer", "eraseGuideLine 5 3 5 1", "UpdateMapSeq background"}));
    EXPECT_FALSE(session.PathStart().set);
    EXPECT_FALSE(session.RedrawPending());
    EXPECT_EQ(cell(5, 2).NaturalPath, 0);  // nothing laid
    EXPECT_EQ(cell(5, 1).NaturalPath, 0);
}

TEST_F(Paths, APressWithoutAGuideLineRestartsThePath)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({5, 5}, {5, 3});
    view.clear();
    press(5, 3);  // the pointer never left the start hex
    EXPECT_EQ(view.calls, (std::vector<std::string>{"stopRefreshTimer", "restartRefreshTimer 3000"}));
    EXPECT_FALSE(session.RedrawPending());
    EXPECT_TRUE(session.PathStart().set);
    EXPECT_EQ(cell(5, 3).NaturalSides, 8);  // unchanged

    press(8, 8);  // elsewhere: the path starts again there
    EXPECT_EQ(session.PathStart().hex, (HexPos{8, 8}));
    EXPECT_EQ(cell(8, 8).NaturalPath, 0);
}

TEST_F(Paths, FocusLossEndsThePath)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({5, 5}, {5, 3});
    move(5, 1);
    view.clear();
    session.mapFocusLost();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"eraseGuideLine 5 3 5 1", "UpdateMapSeq background"}));
    EXPECT_FALSE(session.PathStart().set);
    EXPECT_FALSE(session.GuideLine().shown);
}

TEST_F(Paths, StepsEndingInHexesCutByTheSheetEdgesRunOff)
{
    choose(Layer::NaturalPaths, 1);
    // South down odd column 3 into its half hex at row 16.
    pathStep({3, 13}, {3, 16});
    EXPECT_EQ(cell(3, 16).NaturalSides, 9);
    EXPECT_EQ(cell(3, 13).NaturalSides, 8);
    session.mapFocusLost();

    // North from that half hex: it also runs off at the bottom.
    choose(Layer::LowerPaths, 1);
    pathStep({5, 16}, {5, 14});
    EXPECT_EQ(cell(5, 16).LowerSides, 9);
    EXPECT_EQ(cell(5, 14).LowerSides, 8);
    session.mapFocusLost();

    // North into the top border of an odd column (cut by the top edge): runs off northwards.
    choose(Layer::UpperPaths, 1);
    pathStep({7, 1}, {7, -1});
    EXPECT_EQ(cell(7, -1).UpperSides, 9);
    session.mapFocusLost();

    // An even column's top border row is off the sheet: the step just ends there.
    pathStep({6, 1}, {6, -1});
    EXPECT_EQ(cell(6, -1).UpperSides, 8);
    // And an even column's row 16 is a sheet hex.
    session.mapFocusLost();
    pathStep({8, 14}, {8, 16});
    EXPECT_EQ(cell(8, 16).UpperSides, 1);
}

TEST_F(Paths, AnotherTypeReplacesThePathInTheCrossedHex)
{
    choose(Layer::LowerPaths, 1);
    pathStep({4, 3}, {4, 7});  // type 1 from row 3 to row 7
    session.mapFocusLost();
    session.graphicClick(2);
    // Type 2 from the north-west to the south-east through (4, 5).
    pathStep({3, 4}, {5, 5});
    session.mapFocusLost();

    EXPECT_EQ(cell(4, 5).LowerType, 2);
    EXPECT_EQ(cell(4, 5).LowerSides, 32 | 4);
    EXPECT_EQ(cell(4, 4).LowerSides, 9);  // the type-1 neighbours keep their segments towards it
    EXPECT_EQ(cell(4, 6).LowerSides, 9);
    EXPECT_EQ(cell(4, 4).LowerType, 1);
    EXPECT_EQ(map.UseCount.count(pathSlot(1, 14), Layer::LowerPaths), 2);  // (4, 5)'s straight piece is gone
    EXPECT_EQ(map.UseCount.count(pathSlot(2, PathSideConfig(36).configuration), Layer::LowerPaths), 1);
}

TEST_F(Paths, SameTypeCrossingMakesAJunction)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({4, 3}, {4, 7});
    session.mapFocusLost();
    pathStep({3, 4}, {5, 5});
    EXPECT_EQ(cell(4, 5).NaturalSides, 1 | 8 | 32 | 4);
    const PathConfiguration c = PathSideConfig(45);
    EXPECT_EQ(cell(4, 5).NaturalPath, pathSlot(1, c.configuration));
    EXPECT_EQ(cell(4, 5).NaturalFlip, c.variant);
}

TEST_F(Paths, EveryHexOfAStepStoresTheCFAndHeightInForce)
{
    choose(Layer::NaturalPaths, 1);
    session.cfChosen(0);
    session.heightEntered("2");
    pathStep({5, 5}, {5, 3});
    session.cfChosen(30);
    session.heightEntered("1");
    move(5, 1);
    press(5, 1);
    EXPECT_EQ(cell(5, 5).NaturalCF, 0);
    EXPECT_EQ(cell(5, 5).NaturalHeight, 2);
    EXPECT_EQ(cell(5, 3).NaturalCF, 30);  // the start hex of the second step too
    EXPECT_EQ(cell(5, 3).NaturalHeight, 1);
    EXPECT_EQ(cell(5, 1).NaturalCF, 30);
}

TEST_F(Paths, ShiftPressRemovesThePathOfTheHexOnly)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({5, 5}, {5, 3});
    session.mapFocusLost();
    view.clear();
    press(5, 4, MouseButton::Left, Modifier::Shift);
    EXPECT_EQ(cell(5, 4).NaturalPath, 0);
    EXPECT_EQ(cell(5, 4).NaturalSides, 0);
    EXPECT_EQ(cell(5, 4).NaturalType, 0);
    EXPECT_EQ(cell(5, 5).NaturalSides, 1);  // still runs towards it
    EXPECT_EQ(cell(5, 3).NaturalSides, 8);
    EXPECT_FALSE(session.PathStart().set);
    EXPECT_EQ(view.calls.back(), "DrawSurroundHexes 5 4");

    // A Shift-drag removes along the way.
    drag({{5, 5}, {5, 3}}, Modifier::Shift);
    EXPECT_EQ(cell(5, 5).NaturalPath, 0);
    EXPECT_EQ(cell(5, 3).NaturalPath, 0);
    EXPECT_EQ(map.UseCount.count(pathSlot(1, 1), Layer::NaturalPaths), 0);
}

TEST_F(Paths, APlainPressWithClearSelectedRemovesInsteadOfStartingAPath)
{
    choose(Layer::NaturalPaths, 1);
    pathStep({5, 5}, {5, 3});
    session.graphicClick(0);  // choosing a graphic ends the path in progress
    EXPECT_FALSE(session.PathStart().set);
    press(5, 4);
    EXPECT_FALSE(session.PathStart().set);
    EXPECT_EQ(cell(5, 4).NaturalPath, 0);
}

TEST_F(Paths, SlotsBeyondTheStandardPalettesSetTheFlags)
{
    test::setStandardCounts(palette, 12, 1, 12, 2);
    choose(Layer::UpperPaths, 1);
    pathStep({2, 2}, {2, 4});
    EXPECT_FALSE(map.BeyondBasic);
    session.mapFocusLost();
    session.graphicClick(2);
    pathStep({6, 2}, {6, 4});
    EXPECT_TRUE(map.BeyondBasic);
    EXPECT_FALSE(map.BeyondIntermediate);
}

}  // namespace
}  // namespace tavelin
