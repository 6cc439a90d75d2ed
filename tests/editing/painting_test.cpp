/*
 * Tests painting with the layer tools through the session fixture, driving presses, drags and
 * modifiers at hex positions and then checking the cells, the per-layer use counts, the map's
 * dirty and undo flags and the calls the view records. A plain left press lays the chosen graphic
 * with the variant, CF and height in force, Shift removes it from the tool's layer only, and Ctrl
 * clears every layer of the hex. The recorded view calls show which hexes are redrawn at once and
 * whether a full redraw is left pending. Release hands a pending redraw to the refresh timer,
 * whose firing performs it.
 */
#include "sessionfixture.h"

namespace tavelin {
namespace {

using test::SessionTest;

class Painting : public SessionTest {
protected:
    Painting()
    {
        test::setStandardCounts(palette, 12, 3, 12, 3);
        // The first test picks variant 2 of this feature graphic and expects that variant stored
        // in the cell.
        palette.PaletteGraphics[Layer::Features][3].AllowedFlips = 3;
    }
};

TEST_F(Painting, PaintingAFeatureStoresGraphicVariantCFAndHeight)
{
    choose(Layer::Features, 3);
    session.cfChosen(25);
    session.heightEntered("2");
    session.variantClick(2);
    view.clear();
    press(4, 6);

    const HexCell& c = cell(4, 6);
    EXPECT_EQ(c.Feature, 3);
    EXPECT_EQ(c.FeatureFlip, 2);
    EXPECT_EQ(c.FeatureCF, 25);
    EXPECT_EQ(c.FeatureHeight, 2);
    EXPECT_EQ(map.UseCount.count(3, Layer::Features), 1);
    EXPECT_TRUE(map.MapDirty);
    EXPECT_TRUE(map.UndoPending);
    EXPECT_FALSE(map.BeyondBasic);
    // The painted hex is updated with its blank flag, then its surroundings are drawn; nothing
    // else is called.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"UpdateHex 4 6 blank", "DrawSurroundHexes 4 6"}));
    EXPECT_FALSE(session.RedrawPending());  // a new feature over nothing needs no full redraw
    EXPECT_EQ(session.LastPaintedHex(), (HexPos{4, 6}));
}

TEST_F(Painting, PaintingTheSameGraphicTwiceChangesNothingButMarksTheMap)
{
    choose(Layer::Terrain, 2);
    press(4, 6);
    const HexCell before = cell(4, 6);
    // Clearing the dirty flag and taking a checkpoint first lets the asserts below show that the
    // repeated press alone raises both flags again.
    map.MapDirty = false;
    undo.checkpoint(map, palette);
    view.clear();

    press(4, 6);  // a new press: LastPaintedHex was reset, the same graphic and variant
    EXPECT_EQ(cell(4, 6), before);
    EXPECT_EQ(map.UseCount.count(2, Layer::Terrain), 1);
    EXPECT_TRUE(map.MapDirty);
    EXPECT_TRUE(map.UndoPending);
    // The cell is unchanged, so no hex is redrawn.
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(Painting, ShiftRemovesAndReplacingMovesTheCounts)
{
    choose(Layer::Features, 3);
    session.cfChosen(25);
    press(4, 6);
    // Painting graphic 5 over graphic 3 moves the count: 3 drops to 0 and 5 rises to 1.
    session.graphicClick(5);
    press(4, 6);
    EXPECT_EQ(map.UseCount.count(3, Layer::Features), 0);
    EXPECT_EQ(map.UseCount.count(5, Layer::Features), 1);

    // Shift removal clears the feature's CF and height along with the graphic and takes its count
    // away.
    press(4, 6, MouseButton::Left, Modifier::Shift);
    EXPECT_EQ(cell(4, 6).Feature, 0);
    EXPECT_EQ(cell(4, 6).FeatureCF, 0);
    EXPECT_EQ(cell(4, 6).FeatureHeight, 0);
    EXPECT_EQ(map.UseCount.count(5, Layer::Features), 0);

    // Removing from an empty hex changes nothing there.
    view.clear();
    press(5, 6, MouseButton::Left, Modifier::Shift);
    EXPECT_EQ(cell(5, 6), HexCell{});
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(Painting, RightAndMiddlePressesPaintNothing)
{
    choose(Layer::Terrain, 2);
    press(4, 6, MouseButton::Right);
    press(4, 6, MouseButton::Middle);
    EXPECT_EQ(cell(4, 6).Terrain, 0);
    EXPECT_FALSE(map.MapDirty);
}

TEST_F(Painting, OtherModifierCombinationsPaintLikeAPlainPress)
{
    choose(Layer::Terrain, 2);
    press(4, 6, MouseButton::Left, Modifier::Shift | Modifier::Ctrl);
    press(5, 6, MouseButton::Left, Modifier::Alt);
    EXPECT_EQ(cell(4, 6).Terrain, 2);
    EXPECT_EQ(cell(5, 6).Terrain, 2);
}

TEST_F(Painting, DraggingPaintsEachHexOnceInARow)
{
    choose(Layer::Terrain, 2);
    // The repeated (3, 3) step is painted once, so three hexes give three updates.
    drag({{2, 3}, {3, 3}, {3, 3}, {4, 3}});
    EXPECT_EQ(cell(2, 3).Terrain, 2);
    EXPECT_EQ(cell(3, 3).Terrain, 2);
    EXPECT_EQ(cell(4, 3).Terrain, 2);
    EXPECT_EQ(view.count("UpdateHex"), 3);

    // Moves without a button only move the pointer.
    move(6, 6);
    EXPECT_EQ(cell(6, 6).Terrain, 0);
}

TEST_F(Painting, CtrlDragClearsEveryLayerOfEveryHexPassed)
{
    choose(Layer::Terrain, 2);
    drag({{2, 3}, {3, 3}, {4, 3}});
    choose(Layer::Water, 1);
    drag({{2, 3}, {3, 3}});
    choose(Layer::Features, 4);
    press(4, 3);
    choose(Layer::Levels, 2);
    press(3, 3);
    choose(Layer::Walls, 1);
    press(5, 5);
    view.clear();

    // Every layer of each hex passed is cleared and the counts drop to zero; each clear is drawn
    // with UpdateClearHex and leaves a full redraw pending.
    drag({{2, 3}, {3, 3}, {4, 3}}, Modifier::Ctrl);
    for (int col = 2; col <= 4; ++col)
        EXPECT_EQ(cell(col, 3).Terrain + cell(col, 3).Water + cell(col, 3).Feature + cell(col, 3).Level, 0) << col;
    EXPECT_EQ(map.UseCount.count(2, Layer::Terrain), 0);
    EXPECT_EQ(map.UseCount.count(1, Layer::Water), 0);
    EXPECT_EQ(map.UseCount.count(4, Layer::Features), 0);
    EXPECT_EQ(map.UseCount.count(2, Layer::Levels), 0);
    EXPECT_EQ(cell(5, 5).Wall, 1);  // not passed
    EXPECT_EQ(view.count("UpdateClearHex"), 3);
    EXPECT_TRUE(session.RedrawPending());
}

TEST_F(Painting, CtrlClickKeepsVariantsAndUpdatesTheNeighboursMasks)
{
    // Terrain graphic 2 is given a flip here so that variant 1 can be chosen and then checked to
    // survive the Ctrl clear.
    palette.PaletteGraphics[Layer::Terrain][2].AllowedFlips = 1;
    choose(Layer::Terrain, 2);
    session.variantClick(1);
    press(4, 6);
    choose(Layer::Water, 1);
    press(4, 6);
    press(4, 7);
    choose(Layer::Walls, 1);
    press(4, 6);
    press(4, 5);
    // With water in (4, 6), the neighbour's bank on that side is off; the clear below must turn it
    // back on.
    ASSERT_EQ(cell(4, 7).WaterSides & 1, 0);

    press(4, 6, MouseButton::Left, Modifier::Ctrl);
    EXPECT_EQ(cell(4, 6).Terrain, 0);
    EXPECT_EQ(cell(4, 6).TerrainFlip, 1);
    EXPECT_EQ(cell(4, 6).WaterSides, 0);
    EXPECT_EQ(cell(4, 7).WaterSides & 1, 1);  // the bank towards the cleared hex is back
    // The wall side of (4, 5) facing the cleared hex is set after the clear.
    EXPECT_EQ(cell(4, 5).WallSides & 8, 8);
}

TEST_F(Painting, CtrlClickOnAnEmptyHexMarksTheMapButDrawsNothing)
{
    choose(Layer::Terrain, 2);
    view.clear();
    press(4, 6, MouseButton::Left, Modifier::Ctrl);
    EXPECT_TRUE(map.MapDirty);
    EXPECT_TRUE(map.UndoPending);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_FALSE(session.RedrawPending());
}

TEST_F(Painting, ClearButtonEmptiesOnlyTheToolsLayer)
{
    choose(Layer::Terrain, 2);
    press(4, 6);
    choose(Layer::Details, 3);
    press(4, 6);
    choose(Layer::Details, 0);
    press(4, 6);
    EXPECT_EQ(cell(4, 6).Detail, 0);
    EXPECT_EQ(cell(4, 6).Terrain, 2);
}

// Which view flags each layer's change raises.
struct FlagCase {
    int tool;
    bool overExisting;
    bool blank;
    bool redrawPending;
};

TEST_F(Painting, RedrawRequestsPerLayer)
{
    const FlagCase cases[] = {
        {Layer::Terrain, false, true, false},  {Layer::Terrain, true, true, true},
        {Layer::Water, false, false, true},    {Layer::Water, true, true, true},
        {Layer::Features, false, true, false}, {Layer::Features, true, true, false},
        {Layer::Details, false, true, false},  {Layer::Details, true, true, true},
        {Layer::Walls, false, false, true},    {Layer::Walls, true, true, true},
        {Layer::Levels, false, true, true},    {Layer::Levels, true, true, true},
    };
    // Each case uses its own hex in row 4, columns 1 to 12, so earlier cases cannot affect later
    // ones.
    int col = 0;
    for (const FlagCase& c : cases) {
        ++col;
        choose(c.tool, 1);
        // Laying graphic 1 and then switching to graphic 2 makes the measured press a replacement.
        if (c.overExisting) {
            press(col, 4);
            session.graphicClick(2);
        }
        // Marking the whole map redrawn clears any pending redraw left from the setup press, so
        // the check sees only the measured press.
        session.wholeMapRedrawn();
        view.clear();
        press(col, 4);
        // For example, water over nothing expects "UpdateHex 3 4" without "blank" and a pending
        // redraw.
        EXPECT_EQ(view.calls.front(), "UpdateHex " + std::to_string(col) + " 4" + (c.blank ? " blank" : ""))
            << "tool " << c.tool << " over existing " << c.overExisting;
        EXPECT_EQ(session.RedrawPending(), c.redrawPending) << "tool " << c.tool << " over existing " << c.overExisting;
        EXPECT_FALSE(session.BlankBeforeRedraw());  // the redraw used it up
    }
}

TEST_F(Painting, LocalRefreshRedrawsTheNeighboursToo)
{
    // With local refresh on, the seven hexes around the painted one are updated between the hex
    // update and the surround drawing.
    session.refresh().LocalRefresh = true;
    choose(Layer::Terrain, 2);
    view.clear();
    press(4, 6);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"UpdateHex 4 6 blank", "Update7hexes 4 6", "DrawSurroundHexes 4 6"}));
}

TEST_F(Painting, AddOnsOnTheMapAskForAFullRedrawUnlessHidden)
{
    // A single add-on on the map is enough to make a feature paint ask for a full redraw.
    map.AddOns.push_back({});
    choose(Layer::Features, 1);
    press(4, 6);
    EXPECT_TRUE(session.RedrawPending());

    session.wholeMapRedrawn();
    session.setHideAddOns(true);
    press(5, 6);
    EXPECT_FALSE(session.RedrawPending());
}

TEST_F(Painting, GraphicsBeyondTheStandardPalettesSetTheFlags)
{
    // With these counts, detail graphic 4 sets neither flag, 5 sets BeyondBasic and 9 sets
    // BeyondIntermediate.
    test::setStandardCounts(palette, 4, 1, 8, 2);
    choose(Layer::Details, 4);
    press(1, 1);
    EXPECT_FALSE(map.BeyondBasic);
    session.graphicClick(5);
    press(2, 1);
    EXPECT_TRUE(map.BeyondBasic);
    EXPECT_FALSE(map.BeyondIntermediate);
    session.graphicClick(9);
    press(3, 1);
    EXPECT_TRUE(map.BeyondIntermediate);
    // Removing never clears them.
    press(3, 1, MouseButton::Left, Modifier::Shift);
    EXPECT_TRUE(map.BeyondIntermediate);
}

TEST_F(Painting, ToolsAboveEightPaintNothing)
{
    // Neither plain nor Ctrl presses with these tools touch the hex or mark the map.
    for (int tool : {Tool::AddOns, Tool::Zoom, Tool::HexInfo}) {
        session.toolClick(tool);
        press(4, 6);
        press(4, 6, MouseButton::Left, Modifier::Ctrl);
    }
    EXPECT_EQ(cell(4, 6), HexCell{});
    EXPECT_FALSE(map.MapDirty);
}

TEST_F(Painting, PressesOutsideTheEditableGridAreIgnored)
{
    choose(Layer::Terrain, 2);
    // Column -3, column 17 and row 18 are outside the editable grid, while (-2, -2) and (16, 17)
    // are border hexes that can still be painted.
    press(-3, 4);
    press(17, 4);
    press(4, 18);
    EXPECT_FALSE(map.MapDirty);
    press(-2, -2);
    press(16, 17);
    EXPECT_EQ(cell(-2, -2).Terrain, 2);
    EXPECT_EQ(cell(16, 17).Terrain, 2);
}

TEST_F(Painting, NothingHappensWhileAMapIsBeingRead)
{
    choose(Layer::Terrain, 2);
    // While a map is loading, both presses and drags are ignored.
    map.LoadingMap = true;
    press(4, 6);
    move(5, 6, MouseButton::Left);
    EXPECT_EQ(cell(4, 6).Terrain, 0);
    EXPECT_EQ(cell(5, 6).Terrain, 0);
}

TEST_F(Painting, ReleaseArmsTheAutoRefreshTimerOnlyWhenARedrawIsPending)
{
    choose(Layer::Features, 1);
    press(4, 6);
    release(4, 6);
    // A feature paint leaves no redraw pending, so release does not arm the timer.
    EXPECT_EQ(view.count("restartRefreshTimer"), 0);

    choose(Layer::Water, 1);
    // The delay of 2.5 reaches the timer as 2500.
    session.refresh().RefreshDelay = 2.5;
    press(4, 6);
    view.clear();
    release(4, 6);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"restartRefreshTimer 2500"}));

    // The timer firing performs the full redraw and clears the pending flag.
    session.refreshTimerFired();
    EXPECT_TRUE(view.has("UpdateMapSeq"));
    EXPECT_FALSE(session.RedrawPending());

    // With auto refresh off, a release with a redraw pending still makes no view call.
    session.refresh().AutoRefresh = false;
    press(5, 6);
    view.clear();
    release(5, 6);
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
}  // namespace tavelin
