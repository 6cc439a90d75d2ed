// The Measure tool: a drag from hex to hex shows the range and line of sight, changes nothing in
// the map, and ends with Escape or another tool.

#include "editing/lineofsight.h"
#include "sessionfixture.h"

namespace tavelin {
namespace {

class MeasureTest : public test::SessionTest {
protected:
    // Graphic 3 of the test palette's features has height 3.
    void woodsIn(int col, int row)
    {
        choose(Layer::Features, 3);
        press(col, row);
        release(col, row);
    }
    std::vector<bool> blockedFlags() const { return view.overlay.blocked; }
};

TEST_F(MeasureTest, DragShowsTheVerdictAndChangesNothing)
{
    woodsIn(0, 4);
    const MapGrid before = map.Grid;
    const bool dirty = map.MapDirty;
    session.toolClick(Tool::Measure);
    EXPECT_TRUE(session.measuring());
    EXPECT_EQ(session.selectedToolButton(), Tool::Measure);
    EXPECT_EQ(session.CurrentTool(), Layer::Features);  // its panel stays
    view.clear();

    press(0, 0);
    EXPECT_EQ(view.overlay.label, "Range 0 -- clear");
    move(0, 3, MouseButton::Left);
    EXPECT_EQ(view.overlay.label, "Range 3 -- clear");
    EXPECT_EQ(blockedFlags(), std::vector<bool>(4, false));
    move(0, 9, MouseButton::Left);
    release(0, 9);

    // The same verdict as the line of sight of the map gives, with the hexes from the woods on red.
    const LineOfSight expected = lineOfSight(map, palette, {0, 0}, {0, 9});
    EXPECT_EQ(view.overlay.label, lineOfSightVerdict(expected, map.Properties));
    EXPECT_EQ(view.overlay.label, "Range 9 -- blocked at 0105 (Graphic 3.3, height 3)");
    EXPECT_EQ(session.measureLabel(), view.overlay.label);
    ASSERT_EQ(view.overlay.hexes.size(), 10u);
    EXPECT_EQ(view.overlay.hexes[4], (HexPos{0, 4}));
    EXPECT_EQ(blockedFlags(), (std::vector<bool>{false, false, false, false, true, true, true, true, true, true}));
    EXPECT_EQ(view.overlay.from, hexCentre(0, 0));
    EXPECT_EQ(view.overlay.to, hexCentre(0, 9));
    EXPECT_EQ(view.overlay.pointer, hexCentre(0, 9));

    EXPECT_EQ(map.Grid, before);
    EXPECT_EQ(map.MapDirty, dirty);
    EXPECT_EQ(view.count("Update"), 0) << "no hex redrawn";
}

TEST_F(MeasureTest, HexsidePairsAreOutlinedTogether)
{
    session.toolClick(Tool::Measure);
    drag({{0, 1}, {2, 1}});
    ASSERT_EQ(view.overlay.hexes.size(), 4u);
    EXPECT_EQ(view.overlay.hexes[1], (HexPos{1, 0}));
    EXPECT_EQ(view.overlay.hexes[2], (HexPos{1, 1}));
    EXPECT_EQ(view.overlay.label, "Range 2 -- clear");
}

TEST_F(MeasureTest, OnlyLeftPressesOnTheSheetStartALine)
{
    session.toolClick(Tool::Measure);
    press(-1, 3);  // a border hex
    press(3, 3, MouseButton::Right);
    move(4, 4, MouseButton::Left);
    EXPECT_EQ(view.count("showMeasure"), 0);
    EXPECT_FALSE(session.measurement());

    press(3, 3);
    move(15, 3, MouseButton::Left);  // off the sheet: the line stays on the last sheet hex
    EXPECT_EQ(session.measurement()->to, (HexPos{3, 3}));
    EXPECT_EQ(view.overlay.pointer, hexCentre(15, 3));
    move(5, 3, MouseButton::Left);
    release(5, 3);
    EXPECT_EQ(view.overlay.label, "Range 2 -- clear");

    // Moves without the button keep the line; the next press starts another.
    view.clear();
    move(8, 8);
    EXPECT_EQ(view.count("showMeasure"), 0);
    press(8, 8);
    EXPECT_EQ(session.measurement()->from, (HexPos{8, 8}));
}

TEST_F(MeasureTest, EscapeOrAnotherToolEndsIt)
{
    session.toolClick(Tool::HexInfo);
    EXPECT_EQ(view.cursor, MapCursor::HexInfo);
    session.toolClick(Tool::Measure);
    EXPECT_EQ(view.cursor, MapCursor::CrossHairs);
    drag({{2, 2}, {2, 5}});
    view.clear();
    session.endMeasure();
    EXPECT_TRUE(view.has("hideMeasure"));
    EXPECT_FALSE(session.measuring());
    EXPECT_EQ(session.selectedToolButton(), Tool::HexInfo);
    EXPECT_EQ(view.cursor, MapCursor::HexInfo);
    press(2, 2);  // the hex info tool has the map again
    EXPECT_EQ(session.hexInfo().inspectedHex, (HexPos{2, 2}));

    session.toolClick(Tool::Measure);
    drag({{2, 2}, {2, 5}});
    view.clear();
    session.toolClick(Layer::Terrain);
    EXPECT_TRUE(view.has("hideMeasure"));
    EXPECT_FALSE(session.measuring());
    EXPECT_EQ(session.selectedToolButton(), Layer::Terrain);
    session.graphicClick(2);
    press(6, 6);  // paints again
    EXPECT_EQ(cell(6, 6).Terrain, 2);

    // Ended before anything was measured: nothing to take away.
    session.toolClick(Tool::Measure);
    view.clear();
    session.endMeasure();
    EXPECT_FALSE(view.has("hideMeasure"));
    EXPECT_EQ(session.selectedToolButton(), Layer::Terrain);
}

TEST_F(MeasureTest, UndoWhileMeasuringShowsTheVerdictOfTheMapAsItIsThen)
{
    woodsIn(0, 4);
    session.toolClick(Tool::Measure);
    drag({{0, 0}, {0, 9}});
    EXPECT_EQ(view.overlay.label, "Range 9 -- blocked at 0105 (Graphic 3.3, height 3)");
    session.undo();
    EXPECT_EQ(cell(0, 4).Feature, 0);
    EXPECT_EQ(view.overlay.label, "Range 9 -- clear");
    EXPECT_TRUE(session.measuring());
}

}  // namespace
}  // namespace tavelin
