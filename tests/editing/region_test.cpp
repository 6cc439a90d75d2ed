#include "sessionfixture.h"

#include "editing/region.h"
#include "editing/sidemasks.h"

namespace tavelin {
namespace {

using test::SessionTest;

// What the map must hold after any region edit: use counts as a recount gives them, and the masks
// of banks, walls and cliffs as the painting rule works them out from the neighbours.
void expectConsistent(const MapModel& map, const PaletteTables& palette)
{
    MapModel recounted = map;
    rebuildUseCount(recounted, palette);
    EXPECT_EQ(map.UseCount, recounted.UseCount) << "use counts";
    MapModel remasked = map;
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col)
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row) {
            UpdateWaterSides(remasked, col, row, false);
            UpdateWallSides(remasked, col, row, false);
            UpdateCliffSides(remasked, col, row);
        }
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col)
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row) {
            const HexCell& a = map.Grid(col, row);
            const HexCell& b = remasked.Grid(col, row);
            EXPECT_EQ(a.WaterSides, b.WaterSides) << col << " " << row;
            EXPECT_EQ(a.WallSides, b.WallSides) << col << " " << row;
            EXPECT_EQ(a.CliffSides, b.CliffSides) << col << " " << row;
        }
}

TEST(HexSelection, RectanglesAddAndRemoveWithinTheRegion)
{
    HexSelection s;
    s.setRectangle({5, 6}, {2, 3}, SelectMode::Replace);  // corners in any order
    EXPECT_EQ(s.size(), 16);
    EXPECT_TRUE(s.contains({2, 3}));
    EXPECT_TRUE(s.contains({5, 6}));
    EXPECT_FALSE(s.contains({6, 6}));

    s.setRectangle({5, 6}, {6, 7}, SelectMode::Add);  // overlaps one selected hex
    EXPECT_EQ(s.size(), 16 + 3);
    s.setRectangle({3, 3}, {4, 9}, SelectMode::Remove);
    EXPECT_EQ(s.size(), 19 - 8);
    EXPECT_FALSE(s.contains({3, 4}));
    s.setRectangle({0, 0}, {0, 0}, SelectMode::Replace);
    EXPECT_EQ(s.hexes(), (std::vector<HexPos>{{0, 0}}));

    // Only the region's hexes are taken: the border column -1 and row -1 are not.
    s.setRectangle({-3, -2}, {1, 1}, SelectMode::Replace);
    EXPECT_EQ(s.size(), 4);
    s.setRectangle({14, 15}, {40, 40}, SelectMode::Replace);
    EXPECT_EQ(s.hexes(), (std::vector<HexPos>{{14, 15}, {14, 16}, {15, 15}, {15, 16}}));
    s.selectAll();
    EXPECT_EQ(s.size(), RegionHexCount);
    EXPECT_EQ(RegionHexCount, 272);
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.hexes().empty());
}

TEST(PastePosition, EvenColumnMovesKeepRowsOddOnesFollowTheColumnParity)
{
    struct Case {
        HexPos anchor, offset, target, expected;
    };
    const Case cases[] = {
        {{2, 3}, {0, 0}, {8, 11}, {8, 11}},   // the anchor lands on the target
        {{2, 3}, {1, 0}, {8, 11}, {9, 11}},   // even move: rows kept
        {{2, 3}, {1, 0}, {9, 11}, {10, 12}},  // odd move: the anchor's south-east neighbour stays so
        {{2, 3}, {2, 1}, {9, 11}, {11, 12}},  // a column of the anchor's parity keeps its row offset
        {{3, 3}, {1, 0}, {4, 3}, {5, 2}},     // an odd anchor's north-east neighbour on an even column
        {{3, 3}, {1, 2}, {0, 0}, {1, 1}},
        {{1, 0}, {1, 0}, {-2, -1}, {-1, -2}},  // negative columns have their parity too
    };
    for (const Case& c : cases)
        EXPECT_EQ(pastePosition(c.anchor, c.offset, c.target), c.expected)
            << c.anchor.col << "," << c.anchor.row << " +" << c.offset.col << "," << c.offset.row << " -> "
            << c.target.col << "," << c.target.row;
}

TEST(PastePosition, EveryMoveKeepsNeighboursNeighboursOnTheSameSide)
{
    const HexPos anchor{3, 4};
    for (int targetCol = 0; targetCol <= 5; ++targetCol)
        for (int targetRow = 2; targetRow <= 5; ++targetRow)
            for (int col = 0; col <= 3; ++col)
                for (int row = 0; row <= 3; ++row) {
                    const HexPos offset{col, row};
                    const HexPos from{anchor.col + col, anchor.row + row};
                    const HexPos to = pastePosition(anchor, offset, {targetCol, targetRow});
                    for (int side = 1; side <= 6; ++side) {
                        const HexPos n = neighbour(from, side);
                        const HexPos nOffset{n.col - anchor.col, n.row - anchor.row};
                        EXPECT_EQ(pastePosition(anchor, nOffset, {targetCol, targetRow}), neighbour(to, side))
                            << "hex " << from.col << "," << from.row << " side " << side << " to " << targetCol << ","
                            << targetRow;
                    }
                }
}

class RegionEditing : public SessionTest {
protected:
    RegionEditing()
    {
        test::setStandardCounts(palette, 6, 3, 9, 3);
        palette.PaletteGraphics[Layer::Terrain][2].AllowedFlips = 3;
        // A small village at columns 2..4, rows 3..5: fields, a house with its CF, a walled yard, a
        // pond, a hill, a road from the south-west to the north-east and a note.
        choose(Layer::Terrain, 1);
        drag({{2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}});
        choose(Layer::Features, 7);  // beyond Basic's six
        session.cfChosen(33);
        session.heightEntered("2");
        press(3, 4);
        choose(Layer::Walls, 1);
        press(2, 3);
        press(2, 4);
        choose(Layer::Water, 2);
        press(4, 5);
        choose(Layer::Levels, 3);
        press(3, 3);
        press(4, 3);
        choose(Layer::LowerPaths, 1);
        pathStep({2, 5}, {4, 4});
        press(4, 4, MouseButton::Right);
        cell(3, 4).HexNote = "Mill";
        cell(3, 4).Reserved2 = 9;
        session.checkpoint();
        expectConsistent(map, palette);
        map.BeyondBasic = false;
    }

    std::vector<HexPos> village() const
    {
        std::vector<HexPos> hexes;
        for (int col = 2; col <= 4; ++col)
            for (int row = 3; row <= 5; ++row)
                hexes.push_back({col, row});
        return hexes;
    }
};

TEST_F(RegionEditing, CopyingChangesNothing)
{
    const MapGrid grid = map.Grid;
    map.MapDirty = false;
    map.UndoPending = false;
    session.selectRectangle({2, 3}, {4, 5}, SelectMode::Replace);
    const CopiedHexes copied = session.copySelection(AllLayers);
    EXPECT_EQ(copied.hexes.size(), 9u);
    EXPECT_EQ(copied.anchor, (HexPos{2, 3}));
    EXPECT_EQ(copied.palette, "Basic");
    EXPECT_TRUE(map.Grid == grid);
    EXPECT_FALSE(map.MapDirty);
    EXPECT_FALSE(map.UndoPending);
    EXPECT_EQ(session.selection().size(), 9);  // the selection stays for the next command

    session.selectNone();
    EXPECT_TRUE(session.copySelection(AllLayers).hexes.empty());
}

// Moving the village by an even and by an odd number of columns: inside the region every field
// arrives as it left, so paths and walls stay continuous; the banks, walls and cliffs on its edges
// follow the new surroundings.
TEST_F(RegionEditing, PasteMovesEveryLayerAsOneUndoStep)
{
    session.selectRectangle({2, 3}, {4, 5}, SelectMode::Replace);
    const CopiedHexes copied = session.copySelection(AllLayers);
    for (const HexPos target : {HexPos{8, 9}, HexPos{9, 9}}) {
        SCOPED_TRACE(target.col);
        const MapGrid before = map.Grid;
        const UseCountTable countsBefore = map.UseCount;
        view.clear();
        ASSERT_EQ(session.paste(copied, target), 9);
        EXPECT_EQ(view.count("UpdateMapSeq"), 1);
        expectConsistent(map, palette);
        EXPECT_TRUE(map.BeyondBasic);
        for (const HexPos from : village()) {
            const HexPos to = pastePosition({2, 3}, {from.col - 2, from.row - 3}, target);
            HexCell expected = before(from);
            HexCell got = map.Grid(to);
            // Sides towards hexes of the region are kept; the others may differ.
            int inside = 0;
            for (int side = 1; side <= 6; ++side) {
                const HexPos n = neighbour(from, side);
                if (n.col >= 2 && n.col <= 4 && n.row >= 3 && n.row <= 5)
                    inside |= sideBit(side);
            }
            for (Integer HexCell::*mask : {&HexCell::WaterSides, &HexCell::WallSides, &HexCell::CliffSides}) {
                expected.*mask = Integer(expected.*mask & inside);
                got.*mask = Integer(got.*mask & inside);
            }
            EXPECT_EQ(got, expected) << from.col << " " << from.row;
        }
        EXPECT_EQ(map.Grid(pastePosition({2, 3}, {1, 1}, target)).HexNote, "Mill");
        EXPECT_EQ(map.Grid(pastePosition({2, 3}, {1, 1}, target)).Reserved2, 9);

        session.undo();
        EXPECT_TRUE(map.Grid == before);
        EXPECT_EQ(map.UseCount, countsBefore);
        session.redo();
        session.undo();
    }
}

TEST_F(RegionEditing, OneLayerPasteLeavesTheOtherLayersOfTheTarget)
{
    session.selectRectangle({2, 3}, {4, 5}, SelectMode::Replace);
    const CopiedHexes walls = session.copySelection(Layer::Walls);
    EXPECT_EQ(walls.hexes[0].cell.Terrain, 0);  // only the layer's fields are taken
    EXPECT_EQ(walls.hexes[0].cell.Wall, 1);

    choose(Layer::Terrain, 4);
    drag({{9, 3}, {9, 4}});
    choose(Layer::Walls, 2);
    press(10, 4);
    ASSERT_EQ(session.paste(walls, {8, 3}), 9);
    EXPECT_EQ(cell(8, 3).Wall, 1);
    EXPECT_EQ(cell(8, 4).Wall, 1);
    EXPECT_EQ(cell(9, 3).Terrain, 4);  // terrain of the target kept
    EXPECT_EQ(cell(10, 4).Wall, 0);    // the copied hexes had no wall there
    EXPECT_EQ(cell(8, 3).HexNote, "");
    expectConsistent(map, palette);
}

TEST_F(RegionEditing, HexesLandingOffTheMapAreDropped)
{
    session.selectRectangle({2, 3}, {4, 5}, SelectMode::Replace);
    const CopiedHexes copied = session.copySelection(AllLayers);
    const MapGrid before = map.Grid;
    EXPECT_EQ(session.paste(copied, {14, 15}), 4);  // columns 14..15, rows 15..16 only
    EXPECT_EQ(cell(15, 16).Terrain, 1);
    EXPECT_EQ(map.Grid(16, 15), before(16, 15));
    EXPECT_EQ(map.Grid(14, 17), before(14, 17));
    expectConsistent(map, palette);

    map.UndoPending = false;
    EXPECT_EQ(session.paste(copied, {-5, -5}), 0);
    EXPECT_FALSE(map.UndoPending);  // nothing placed: no undo step
}

TEST_F(RegionEditing, CutClearsWhatWasCopiedAsOneUndoStep)
{
    const MapGrid before = map.Grid;
    session.selectRectangle({2, 3}, {4, 5}, SelectMode::Replace);
    session.selectRectangle({3, 4}, {3, 4}, SelectMode::Remove);  // the mill stays

    const CopiedHexes terrain = session.cutSelection(Layer::Terrain);
    EXPECT_EQ(terrain.hexes.size(), 8u);
    EXPECT_EQ(cell(2, 3).Terrain, 0);
    EXPECT_EQ(cell(2, 3).Wall, 1);
    EXPECT_EQ(cell(3, 4).Terrain, 1);
    expectConsistent(map, palette);

    const CopiedHexes all = session.cutSelection(AllLayers);
    EXPECT_EQ(all.hexes.size(), 8u);
    for (const HexPos hex : village()) {
        if (hex != HexPos{3, 4}) {
            EXPECT_EQ(map.Grid(hex), HexCell{}) << hex.col << " " << hex.row;
        }
    }
    EXPECT_EQ(cell(3, 4).Feature, 7);
    expectConsistent(map, palette);
    EXPECT_EQ(all.hexes[0].cell.Wall, 1);  // the copy was taken before the clearing

    session.undo();
    EXPECT_EQ(cell(2, 3).Wall, 1);
    EXPECT_EQ(cell(2, 3).Terrain, 0);
    session.undo();
    EXPECT_TRUE(map.Grid == before);
}

TEST_F(RegionEditing, SelectSameComparesTheCurrentLayersGraphic)
{
    struct Case {
        int tool;
        HexPos hex;
        int expected;
    };
    const Case cases[] = {
        {Layer::Terrain, {2, 3}, 9},
        {Layer::Walls, {2, 3}, 2},
        {Layer::Levels, {4, 3}, 2},
        {Layer::LowerPaths, {3, 4}, 3},  // three hexes of the road, each its own segment graphic
        {Layer::Water, {4, 5}, 1},
        {Layer::Water, {0, 0}, RegionHexCount - 1},  // the hexes without water
    };
    for (const Case& c : cases) {
        session.toolClick(c.tool);
        EXPECT_TRUE(session.selectSame(c.hex));
        EXPECT_EQ(session.selection().size(), c.expected) << c.tool;
        EXPECT_TRUE(session.selection().contains(c.hex));
    }
    session.toolClick(Tool::AddOns);
    EXPECT_FALSE(session.selectSame({2, 3}));
    EXPECT_EQ(session.selection().size(), RegionHexCount - 1);  // left as it was
}

using Fill = SessionTest;

TEST_F(Fill, FillsTheConnectedHexesUpToABarrier)
{
    choose(Layer::Terrain, 1);
    EXPECT_EQ(session.fill({5, 5}), RegionHexCount);
    EXPECT_EQ(map.UseCount.count(1, Layer::Terrain), RegionHexCount);
    EXPECT_EQ(cell(-1, 5).Terrain, 0);  // beyond the region
    session.undo();
    EXPECT_EQ(map.UseCount.count(1, Layer::Terrain), 0);

    // A column of another graphic splits the map: odd columns' hexes touch two rows of the next
    // column, so a gap-free column is a wall the fill cannot cross.
    choose(Layer::Terrain, 2);
    for (int row = RegionFirstRow; row <= RegionLastRow; ++row)
        press(8, row);
    choose(Layer::Terrain, 1);
    EXPECT_EQ(session.fill({5, 5}), 136);
    EXPECT_EQ(cell(7, 16).Terrain, 1);
    EXPECT_EQ(cell(9, 0).Terrain, 0);

    // A second fill of the same hexes with the same graphic changes nothing and adds no step.
    const int position = undo.position();
    EXPECT_EQ(session.fill({5, 5}), 0);
    EXPECT_EQ(undo.position(), position);
}

TEST_F(Fill, WaterGetsBanksOnlyAtTheEdgeAndLevelsGetCliffs)
{
    choose(Layer::Water, 2);
    EXPECT_EQ(session.fill({4, 4}), RegionHexCount);
    EXPECT_EQ(cell(4, 4).WaterSides, 0);
    EXPECT_EQ(cell(4, 0).WaterSides, sideBit(1) | sideBit(2) | sideBit(6));  // row -1 has no water
    expectConsistent(map, palette);

    choose(Layer::Levels, 2);
    press(4, 4);
    choose(Layer::Levels, 1);
    EXPECT_EQ(session.fill({0, 0}), RegionHexCount - 1);
    EXPECT_EQ(cell(4, 4).Level, 2);
    EXPECT_EQ(cell(4, 4).CliffSides, 63);
    expectConsistent(map, palette);
}

TEST_F(Fill, EachHexTakesItsVariantByThePolicyAndTheToolsCF)
{
    palette.PaletteGraphics[Layer::Features][4].AllowedFlips = 3;
    choose(Layer::Features, 4);
    session.cfChosen(40);
    session.policyClick(VariantPolicyKind::Sequential);
    ASSERT_EQ(session.fill({3, 4}), RegionHexCount);
    std::vector<int> variants;
    for (int row = 0; row <= 4; ++row)
        variants.push_back(cell(0, row).FeatureFlip);
    EXPECT_EQ(variants, (std::vector<int>{0, 1, 2, 3, 0}));  // column by column, from the top down
    EXPECT_EQ(cell(3, 4).FeatureCF, 40);

    session.toolClick(Layer::Walls);
    EXPECT_EQ(session.fill({3, 4}), -1);  // walls are no fill layer
    session.toolClick(Layer::Terrain);
    EXPECT_EQ(session.fill({-1, 4}), -1);  // outside the region
    EXPECT_EQ(cell(-1, 4).Feature, 0);
}

// The Select tool works over the tool chosen before: drags show what they would select and
// select it on release, Shift adds, Ctrl removes; the map never changes.
TEST_F(RegionEditing, SelectToolDragsSelectRectanglesOverTheCurrentTool)
{
    const MapGrid grid = map.Grid;
    session.toolClick(Layer::Features);
    session.toolClick(Tool::Select);
    EXPECT_TRUE(session.selecting());
    EXPECT_EQ(session.selectedToolButton(), Tool::Select);
    EXPECT_EQ(session.CurrentTool(), Layer::Features);

    struct Step {
        HexPos from, to;
        int shift;
        int expected;
    };
    const Step steps[] = {
        {{4, 5}, {2, 3}, 0, 9},                 // replaces, corners in any order
        {{6, 6}, {6, 7}, Modifier::Shift, 11},  // adds
        {{3, 0}, {3, 16}, Modifier::Ctrl, 8},   // removes column 3
        {{0, 0}, {1, 0}, 0, 2},                 // a plain drag starts again
    };
    for (const Step& step : steps) {
        press(step.from.col, step.from.row, MouseButton::Left, step.shift);
        move(step.to.col, step.to.row, MouseButton::Left, step.shift);
        EXPECT_EQ(int(view.selectionShown.size()), step.expected) << "shown while dragging";
        release(step.to.col, step.to.row);
        EXPECT_EQ(session.selection().size(), step.expected);
        EXPECT_EQ(view.selectionShown, session.selection().hexes());
    }
    EXPECT_TRUE(map.Grid == grid);

    // A drag the map loses the focus in selects nothing; another tool ends the Select tool and
    // keeps the selection for Copy and Fill.
    press(5, 5);
    move(9, 9, MouseButton::Left);
    session.mapFocusLost();
    release(9, 9);
    EXPECT_EQ(session.selection().size(), 2);
    EXPECT_EQ(int(view.selectionShown.size()), 2);
    session.toolClick(Layer::Terrain);
    EXPECT_FALSE(session.selecting());
    EXPECT_EQ(session.selectedToolButton(), Layer::Terrain);
    EXPECT_EQ(session.selection().size(), 2);
    EXPECT_TRUE(map.Grid == grid);
}

TEST_F(RegionEditing, SelectToolRightPressOffersSelectSameOnlyForAPaintingTool)
{
    session.toolClick(Layer::Terrain);
    session.toolClick(Tool::Select);
    press(3, 4, MouseButton::Right);
    EXPECT_TRUE(view.has("offerSelectSame 3 4"));
    view.clear();
    press(-1, 4, MouseButton::Right);  // the border column is outside the region
    session.toolClick(Tool::AddOns);
    session.toolClick(Tool::Select);
    press(3, 4, MouseButton::Right);
    EXPECT_EQ(view.count("offerSelectSame"), 0);
}

// Stamping: the ghost follows the pointer, every left click pastes, each paste its own undo step;
// Escape (endPasting) or a right press ends it.
TEST_F(RegionEditing, StampPastesAtEachClickAndEachIsOneUndoStep)
{
    session.selectRectangle({2, 3}, {4, 5}, SelectMode::Replace);
    session.startPasting(session.copySelection(AllLayers));
    EXPECT_TRUE(session.pasting());
    move(10, 8);
    EXPECT_TRUE(view.has("showPasteGhost 10 8"));
    EXPECT_EQ(view.ghost.size(), 9u);
    move(15, 15);
    EXPECT_EQ(view.ghost.size(), 2u);  // the rest would fall off the map

    press(10, 8);
    press(6, 10);
    EXPECT_EQ(cell(11, 9).Feature, 7);
    EXPECT_EQ(cell(7, 11).Feature, 7);
    EXPECT_TRUE(session.pasting());
    session.undo();
    EXPECT_EQ(cell(7, 11).Feature, 0);
    EXPECT_EQ(cell(11, 9).Feature, 7);
    expectConsistent(map, palette);

    session.endPasting();
    EXPECT_TRUE(view.has("hidePasteGhost"));
    press(12, 2);
    EXPECT_EQ(cell(13, 3).Feature, 0);  // a click now paints with the tool again, not the stamp

    session.startPasting(session.copySelection(AllLayers));
    press(12, 2, MouseButton::Right);
    EXPECT_FALSE(session.pasting());
    session.startPasting(session.copySelection(AllLayers));
    session.toolClick(Layer::Terrain);
    EXPECT_FALSE(session.pasting());
}

TEST_F(Fill, FillModeClicksFillAsOneStepAndShowThePanelOnce)
{
    choose(Layer::Terrain, 1);
    session.policyClick(VariantPolicyKind::Random);
    session.setFillMode(true);
    view.panelChanges = 0;
    const int position = undo.position();
    press(5, 5);
    EXPECT_EQ(map.UseCount.count(1, Layer::Terrain), RegionHexCount);
    EXPECT_EQ(undo.position(), position + 1);
    EXPECT_LE(view.panelChanges, 2);
    move(6, 6, MouseButton::Left);  // a drag with fill mode on paints nothing more
    release(6, 6);
    session.undo();
    EXPECT_EQ(map.UseCount.count(1, Layer::Terrain), 0);

    // Walls are no fill layer: a click paints one hex as before; Shift still removes.
    choose(Layer::Walls, 1);
    press(5, 5);
    EXPECT_EQ(cell(5, 5).Wall, 1);
    EXPECT_EQ(cell(5, 6).Wall, 0);
    session.setFillMode(false);
    choose(Layer::Terrain, 1);
    press(5, 5);
    EXPECT_EQ(map.UseCount.count(1, Layer::Terrain), 1);
}

}  // namespace
}  // namespace tavelin
