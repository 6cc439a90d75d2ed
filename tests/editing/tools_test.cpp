/*
 * Tests how the edit session handles tool, graphic and variant choices, undo checkpoints, the
 * pointer's status text and the graphic data panel, acting through the SessionTest helpers and
 * checking map cells, the undo position and the recording view. Two tests call placementVariant
 * and advanceVariant directly, with no session. Throughout, allowed-flip code 0 permits variant 0
 * only, code 1 variants 0 and 1, code 2 variants 0 and 2, and code 3 all four, as the random test
 * lists.
 */
#include "sessionfixture.h"

#include "editing/variants.h"

namespace tavelin {
namespace {

using test::SessionTest;

using Tools = SessionTest;

TEST_F(Tools, StartUpSelectsFeaturesWithNoGraphic)
{
    EXPECT_EQ(session.CurrentTool(), Layer::Features);
    EXPECT_EQ(session.SelectedGraphic(), 0);
    EXPECT_EQ(session.VariantPolicy(), VariantPolicyKind::Manual);
    EXPECT_FALSE(session.PathToolActive());
}

TEST_F(Tools, ToolChoiceSetsUpThePanelAndReselectsTheLastGraphic)
{
    choose(Layer::Terrain, 4);
    choose(Layer::LowerPaths, 2);
    EXPECT_TRUE(session.PathToolActive());
    view.clear();
    // Terrain's remembered graphic 4 comes back, and PreviousTool reports the tool just chosen.
    session.toolClick(Layer::Terrain);
    EXPECT_EQ(session.SelectedGraphic(), 4);
    EXPECT_EQ(session.LastGraphic(Layer::LowerPaths), 2);
    EXPECT_FALSE(session.PathToolActive());
    EXPECT_EQ(session.PreviousTool(), Layer::Terrain);
    EXPECT_TRUE(view.has("setupToolPanel 0"));

    session.toolClick(Layer::UpperPaths);  // draws from the Paths group, with its own last graphic
    EXPECT_EQ(session.SelectedGraphic(), 0);
    EXPECT_TRUE(session.PathToolActive());
}

TEST_F(Tools, BackgroundToolReturnsToThePreviousToolUnchanged)
{
    choose(Layer::Walls, 3);
    view.clear();
    // The background tool only runs its dialog: current tool, selected button and graphic stay as
    // they were, and no panel is set up again.
    session.toolClick(Tool::Background);
    EXPECT_EQ(session.CurrentTool(), Layer::Walls);
    EXPECT_EQ(session.selectedToolButton(), Layer::Walls);
    EXPECT_EQ(session.SelectedGraphic(), 3);
    EXPECT_TRUE(view.has("runBackgroundDialog"));
    EXPECT_FALSE(view.has("setupToolPanel 7"));
}

TEST_F(Tools, UndoCheckpointsOnToolAndGraphicChanges)
{
    // The undo position counts snapshots pushed; a checkpoint pushes one only when UndoPending
    // shows an edit since the last.
    ASSERT_EQ(undo.position(), 0);
    choose(Layer::Terrain, 2);
    EXPECT_EQ(undo.position(), 0);  // nothing changed yet: no snapshot
    press(4, 6);
    EXPECT_TRUE(map.UndoPending);
    session.graphicClick(3);  // another graphic ends the run of edits
    EXPECT_EQ(undo.position(), 1);
    EXPECT_FALSE(map.UndoPending);
    press(5, 6);
    session.toolClick(Layer::Water);  // so does another tool
    EXPECT_EQ(undo.position(), 2);

    // Undo goes back one snapshot and redraws the whole map.
    view.clear();
    // Undo moves from snapshot 2 back to snapshot 1, taken before (5, 6) was painted; redo brings
    // its graphic 3 back.
    session.undo();
    EXPECT_EQ(cell(5, 6).Terrain, 0);
    EXPECT_EQ(cell(4, 6).Terrain, 2);
    EXPECT_TRUE(view.has("UpdateMapSeq"));
    session.redo();
    EXPECT_EQ(cell(5, 6).Terrain, 3);

    // Painting, then Undo without a checkpoint: the edit is pushed first and can be redone.
    session.graphicClick(1);
    press(7, 7);
    session.undo();
    EXPECT_EQ(cell(7, 7).Water, 0);
    session.redo();
    EXPECT_EQ(cell(7, 7).Water, 1);
}

TEST_F(Tools, SequentialVariantsCycleThroughWhatTheGraphicAllows)
{
    palette.PaletteGraphics[Layer::Features][1].AllowedFlips = 3;
    palette.PaletteGraphics[Layer::Features][2].AllowedFlips = 2;
    choose(Layer::Features, 1);
    session.policyClick(VariantPolicyKind::Sequential);
    // Each press places the current variant and then advances it: 0, 1, 2, 3 and back to 0,
    // leaving the current variant at 1 after the fifth press.
    for (int col = 0; col < 5; ++col)
        press(col, 2);
    EXPECT_EQ(cell(0, 2).FeatureFlip, 0);
    EXPECT_EQ(cell(1, 2).FeatureFlip, 1);
    EXPECT_EQ(cell(2, 2).FeatureFlip, 2);
    EXPECT_EQ(cell(3, 2).FeatureFlip, 3);
    EXPECT_EQ(cell(4, 2).FeatureFlip, 0);

    // Code 2 does not allow the leftover 1, so the first press places 1 & 2 = 0 and the advance
    // jumps to 2.
    session.graphicClick(2);  // flip only: 0, 2, 0
    for (int col = 0; col < 3; ++col)
        press(col, 4);
    EXPECT_EQ(cell(0, 4).FeatureFlip, 0);  // the current variant 1 is not allowed: 0
    EXPECT_EQ(cell(1, 4).FeatureFlip, 2);
    EXPECT_EQ(cell(2, 4).FeatureFlip, 0);
}

struct VariantCase {
    int allowedFlips;
    int current;
    int placed;  // what PlacementVariant stores
    int manual;  // CurrentVariant after AdvanceVariant, per policy
    int sequential;
};

TEST(Variants, PlacementAndManualAndSequentialAdvance)
{
    // In every row placed equals current & allowedFlips, manual equals placed, and sequential is
    // the next allowed variant after placed, wrapping to 0: code 2 with current 3 places 2 and
    // advances to 0.
    const VariantCase cases[] = {
        {0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 0}, {1, 2, 0, 0, 1},
        {1, 3, 1, 1, 0}, {2, 0, 0, 0, 2}, {2, 1, 0, 0, 2}, {2, 2, 2, 2, 0}, {2, 3, 2, 2, 0},
        {3, 0, 0, 0, 1}, {3, 1, 1, 1, 2}, {3, 2, 2, 2, 3}, {3, 3, 3, 3, 0},
    };
    RandomSource random(1);
    for (const VariantCase& c : cases) {
        int v = c.current;
        EXPECT_EQ(placementVariant(c.allowedFlips, v), c.placed) << c.allowedFlips << "/" << c.current;
        int manual = v, sequential = v;
        advanceVariant(c.allowedFlips, VariantPolicyKind::Manual, manual, random);
        advanceVariant(c.allowedFlips, VariantPolicyKind::Sequential, sequential, random);
        EXPECT_EQ(manual, c.manual) << c.allowedFlips << "/" << c.current;
        EXPECT_EQ(sequential, c.sequential) << c.allowedFlips << "/" << c.current;
    }
}

TEST(Variants, RandomDrawsOnlyWhatTheGraphicAllowsAndRepeatsWithTheSeed)
{
    const std::array<std::vector<int>, 4> allowed = {{{0}, {0, 1}, {0, 2}, {0, 1, 2, 3}}};
    for (int code = 0; code <= 3; ++code) {
        // Two sources with one seed must give the same draws, and each draw must be allowed by the
        // code.
        RandomSource a(7), b(7);
        std::array<int, 4> seen{};
        for (int i = 0; i < 200; ++i) {
            int va = 0, vb = 0;
            advanceVariant(code, VariantPolicyKind::Random, va, a);
            advanceVariant(code, VariantPolicyKind::Random, vb, b);
            ASSERT_EQ(va, vb);
            ASSERT_NE(std::find(allowed[std::size_t(code)].begin(), allowed[std::size_t(code)].end(), va),
                      allowed[std::size_t(code)].end())
                << code << ": " << va;
            ++seen[std::size_t(va)];
        }
        for (int v : allowed[std::size_t(code)])
            EXPECT_GT(seen[std::size_t(v)], 20) << code << ": " << v;
    }
}

TEST_F(Tools, VariantButtonsShownByAllowedFlips)
{
    palette.PaletteGraphics[Layer::Details][1].AllowedFlips = 3;
    palette.PaletteGraphics[Layer::Details][2].AllowedFlips = 2;
    palette.PaletteGraphics[Layer::Details][3].AllowedFlips = 1;
    choose(Layer::Details, 1);
    session.variantClick(3);
    EXPECT_TRUE(session.flipButtonVisible(3));

    session.graphicClick(2);
    // Code 2 shows buttons 0 and 2 only. The selected 3 falls back to 0, although
    // placementVariant(2, 3) would keep 2.
    EXPECT_TRUE(session.flipButtonVisible(0));
    EXPECT_FALSE(session.flipButtonVisible(1));
    EXPECT_TRUE(session.flipButtonVisible(2));
    EXPECT_FALSE(session.flipButtonVisible(3));
    EXPECT_EQ(session.CurrentVariant(), 0);  // the hidden selected button gave way to "None:"

    session.variantClick(2);
    session.graphicClick(3);
    // Code 1 hides button 2, so the selection goes back to 0 again.
    EXPECT_TRUE(session.flipButtonVisible(1));
    EXPECT_FALSE(session.flipButtonVisible(2));
    EXPECT_EQ(session.CurrentVariant(), 0);

    session.variantClick(1);
    session.graphicClick(0);  // [Clear] keeps the buttons as they were
    EXPECT_TRUE(session.flipButtonVisible(1));
    EXPECT_EQ(session.CurrentVariant(), 1);
}

TEST_F(Tools, StatusTextNamesTheHexUnderThePointerWithLevelAndDepth)
{
    map.LevelValue.set(3, -13);
    map.WaterDepth.set(2, 15);
    cell(14, 14).Level = 3;
    cell(14, 14).Water = 2;
    move(14, 14);
    // The number is column + 1 then row + 1, two digits each: (14, 14) reads 1515; level and depth
    // are the table values set above, not the button numbers.
    EXPECT_EQ(view.status, "Hex: 1515  L-13  D15");
    EXPECT_EQ(view.tooltip, " Hex # 1515   Level -13   Depth 15 ");

    struct Border {
        HexPos hex;
        const char* status;
    };
    // Off-sheet positions wrap in these cases: columns -1 and 15 both read 16 and column 16 reads
    // 01, row -1 reads 17 and row 17 reads 01, so (-2, -2) reads 1516.
    const Border borders[] = {
        {{-1, 3}, "Hex: 1604  L0"}, {{15, 3}, "Hex: 1604  L0"}, {{16, 3}, "Hex: 0104  L0"},
        {{4, -1}, "Hex: 0517  L0"}, {{4, 17}, "Hex: 0501  L0"}, {{-2, -2}, "Hex: 1516  L0"},
    };
    for (const Border& b : borders) {
        // Moving to (8, 8) first changes the hex number, so each border move triggers a fresh
        // write.
        move(8, 8);
        move(b.hex.col, b.hex.row);
        EXPECT_EQ(view.status, b.status) << b.hex.col << "," << b.hex.row;
    }
    EXPECT_EQ(view.tooltip, " Hex # 1516   Level 0 ");

    // With FirstHex offsets.
    setFirstHex(map.Properties, "1601");
    // FirstHex 1601 shifts the numbering, so (0, 0) reads 1601 rather than 0101.
    move(0, 0);
    EXPECT_EQ(view.status, "Hex: 1601  L0");
}

TEST_F(Tools, StatusTextIsWrittenOnlyWhenTheHexNumberChanges)
{
    move(4, 4);
    const int writes = view.statusWrites;
    move(4, 4);
    EXPECT_EQ(view.statusWrites, writes);
    move(-1, 4);
    // Columns -1 and 15 number alike, so this second move causes no write and only the move from
    // (4, 4) counts.
    move(15, 4);  // both border columns read 16
    EXPECT_EQ(view.statusWrites, writes + 1);

    // Painting an elevation makes the next move write the texts again, with the new level.
    choose(Layer::Levels, 2);
    press(15, 4);
    move(15, 4);
    EXPECT_EQ(view.status, "Hex: 1605  L2");
}

TEST_F(Tools, PathWaterCountsAsDepthInTheStatusText)
{
    cell(3, 3).Water = 2;  // depth 1 in this palette
    cell(3, 3).NaturalHeight = 3;
    cell(3, 3).LowerHeight = 2;
    cell(3, 3).UpperHeight = 5;
    cell(3, 3).UpperCF = 10;  // a bridge's height is no depth
    move(3, 3);
    EXPECT_EQ(view.status, "Hex: 0404  L0  D3");
}

TEST_F(Tools, GraphicChoiceShowsItsDataAndPresetsCFAndHeight)
{
    palette.PaletteGraphics[Layer::Features][4].HexText = "Woods   ";
    palette.PaletteGraphics[Layer::Features][4].MoveMod = 2;
    palette.PaletteGraphics[Layer::Features][4].ToHitMod = -1;
    choose(Layer::Features, 4);
    ASSERT_TRUE(session.graphicData());
    const GraphicData& d = *session.graphicData();
    EXPECT_EQ(d.description, "Graphic 3.4");
    EXPECT_EQ(d.hexText, "Woods");
    EXPECT_EQ(d.movement, "+2 MP, -1 to-hit");
    // The index is one less than the CF it selects.
    EXPECT_EQ(d.cfIndex, 33);  // CF 34
    EXPECT_TRUE(d.cfEnabled);
    EXPECT_EQ(d.heightText, "4");
    EXPECT_EQ(d.heightCaption, "Height");
    EXPECT_EQ(session.temporaryCF(), 34);
    EXPECT_EQ(session.temporaryHeight(), 4);
}

TEST_F(Tools, AddOnToolOffersPressesToTheAddOnRules)
{
    std::vector<HexPos> offered;
    session.addOnPress = [&offered](HexPos hex, int, bool) {
        offered.push_back(hex);
        return false;
    };
    session.toolClick(Tool::AddOns);
    press(3, 4);
    EXPECT_EQ(offered, (std::vector<HexPos>{{3, 4}}));
    // The cell still equals a default HexCell, so the add-on tool painted nothing itself when the
    // rules answered false.
    EXPECT_EQ(cell(3, 4), HexCell{});
}

}  // namespace
}  // namespace tavelin
