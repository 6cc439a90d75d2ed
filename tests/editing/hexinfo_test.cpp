/*
 * Drives the hex-info tool through the session fixture. Pressing a hex fills the panel's list with
 * one line per layer that the hex holds. Clicking a list line loads that layer's graphic, CF and
 * height into the panel's controls. Edits made there go to the examined hex only, and its graphic
 * can then be painted elsewhere or handed to the graphics tool. Free helpers for the location
 * text, the CF list entries and ShowHexData are checked directly.
 */
#include "sessionfixture.h"

namespace tavelin {
namespace {

using test::SessionTest;

// Cell (6, 8) gets a terrain, a river without a CF, a flipped feature with CF 25, a road with CF
// 30 and a level. The tests below click its list lines by index: 1 is the river, 2 the feature and
// 3 the road.
class HexInfo : public SessionTest {
protected:
    HexInfo()
    {
        // A hex with terrain, a river of type 2 without CF at depth 2, a feature and level -2.
        HexCell& c = cell(6, 8);
        c.Terrain = 3;
        c.TerrainFlip = 1;
        c.NaturalPath = Integer(pathSlot(2, 14));
        c.NaturalType = 2;
        c.NaturalSides = 9;
        c.NaturalHeight = 2;
        c.Feature = 4;
        c.FeatureFlip = 2;
        c.FeatureCF = 25;
        c.FeatureHeight = 1;
        c.LowerPath = Integer(pathSlot(1, 14));
        c.LowerType = 1;
        c.LowerCF = 30;
        c.LowerHeight = 1;
        c.Level = 8;  // level -2 in this palette
        // Giving river graphic 2 a height in the palette is what enables the height box for the
        // river line. The road type has no such height, so its box stays disabled.
        palette.PathGraphics[Layer::NaturalPaths][2].Height = 1;
        // The cells above were written directly rather than through the session, so the use counts
        // are rebuilt from the map.
        rebuildUseCount(map, palette);
    }
};

TEST_F(HexInfo, ListingAHexNamesEveryLayerItHolds)
{
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    const HexInfoPanel& p = session.hexInfo();
    // The location is column+1 and row+1, each as two digits: column 6 gives "07" and row 8 gives
    // "09".
    EXPECT_EQ(p.HexLoc, "0709");
    EXPECT_EQ(p.HexList, (std::vector<std::string>{"Terrain:  Graphic 0.3", "Natural Path:  Path 2.2",
                                                   "Feature:  Graphic 3.4", "Lower Path:  Path 4.1", "SubLevel -2"}));
    EXPECT_EQ(p.selectedLine, 0);
    EXPECT_EQ(p.chosenLayer, Layer::Terrain);
    EXPECT_EQ(p.chosenGraphic, 3);
    // The variant follows the hex's TerrainFlip of 1.
    EXPECT_EQ(p.chosenVariant, 1);
    EXPECT_TRUE(p.paintButtonEnabled);
    EXPECT_TRUE(view.has("DrawHexOutline 6 8"));
    EXPECT_EQ(session.CurrentTool(), Tool::HexInfo);
}

TEST_F(HexInfo, AnEmptyHexLeavesAnEmptyListAndNoPaintButton)
{
    session.toolClick(Tool::HexInfo);
    press(2, 2);
    const HexInfoPanel& p = session.hexInfo();
    EXPECT_TRUE(p.HexList.empty());
    EXPECT_EQ(p.HexLoc, "");
    EXPECT_FALSE(p.paintButtonEnabled);
    EXPECT_FALSE(p.HexCFEnabled);
}

TEST_F(HexInfo, PathLinesShowDepthOrHeight)
{
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    session.hexListClick(1);  // the river: no CF, height 2
    const HexInfoPanel& p = session.hexInfo();
    EXPECT_EQ(p.HexHgtLabel, "Change Depth:");
    EXPECT_EQ(p.HexHgt, "2");
    EXPECT_TRUE(p.HexHgtEnabled);
    // With no CF on the path, the CF index is -1 and its control is disabled.
    EXPECT_EQ(p.HexCF, -1);
    EXPECT_FALSE(p.HexCFEnabled);
    EXPECT_EQ(p.chosenGraphic, 2);

    session.hexListClick(3);  // the road with CF 30
    EXPECT_EQ(p.HexHgtLabel, "Change Height:");
    // The CF control holds an index one below the CF, so CF 30 shows as 29; this matches
    // cfListEntry(29) being the entry for 30.
    EXPECT_EQ(p.HexCF, 29);
    EXPECT_TRUE(p.HexCFEnabled);
    EXPECT_FALSE(p.HexHgtEnabled);  // the road type has no height in the palette
    EXPECT_EQ(session.temporaryCF(), 30);
}

TEST_F(HexInfo, ChangingCFAndHeightTouchesThatHexOnly)
{
    cell(7, 8) = cell(6, 8);
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    session.hexListClick(2);  // the feature
    EXPECT_EQ(session.hexInfo().HexCF, 24);
    EXPECT_EQ(session.hexInfo().HexHgt, "1");
    // Index 59 stores CF 60 in (6, 8) only; the copied cell at (7, 8) keeps its 25.
    session.hexCFClick(59);
    EXPECT_EQ(cell(6, 8).FeatureCF, 60);
    EXPECT_EQ(cell(7, 8).FeatureCF, 25);
    EXPECT_EQ(session.temporaryCF(), 60);  // also the CF for further painting

    // The typed "3.6" is stored as height 4, while the text kept for further painting stays as
    // typed.
    session.hexHeightCommitted("3.6");
    EXPECT_EQ(cell(6, 8).FeatureHeight, 4);
    EXPECT_EQ(session.temporaryHeightText(), "3.6");

    // A press elsewhere commits the height box first, to the hex it belongs to.
    session.hexListClick(2);
    session.hexHeightCommitted("5");
    // The pending "5" is written to (6, 8), where the box was filled, before the press moves the
    // panel to (7, 8).
    press(7, 8);
    EXPECT_EQ(cell(6, 8).FeatureHeight, 5);
    EXPECT_EQ(cell(7, 8).FeatureHeight, 1);
    EXPECT_FALSE(map.MapDirty);
}

TEST_F(HexInfo, PaintingWithAPickedUpGraphic)
{
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    session.hexListClick(2);  // the feature, flipped
    palette.PaletteGraphics[Layer::Features][4].AllowedFlips = 3;
    session.printWithSubClick();  // paint mode
    EXPECT_TRUE(session.hexInfo().paintMode);
    EXPECT_EQ(session.hexInfo().PaintLabel, "Paint with:");
    // In paint mode the current tool becomes the feature layer, yet the highlighted button stays
    // on HexInfo.
    EXPECT_EQ(session.CurrentTool(), Layer::Features);
    EXPECT_EQ(session.selectedToolButton(), Tool::HexInfo);
    press(2, 2);
    EXPECT_EQ(cell(2, 2).Feature, 4);
    EXPECT_EQ(cell(2, 2).FeatureFlip, 2);
    EXPECT_EQ(cell(2, 2).FeatureCF, 25);
    EXPECT_EQ(cell(2, 2).FeatureHeight, 1);

    session.printWithSubClick();  // back to examining
    EXPECT_FALSE(session.hexInfo().paintMode);
    EXPECT_EQ(session.CurrentTool(), Tool::HexInfo);
}

TEST_F(HexInfo, PaintingWithAPickedUpRoadDrawsPaths)
{
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    session.hexListClick(3);
    session.hexInfoButtonClick(2);
    EXPECT_TRUE(session.PathToolActive());
    // The step from (2, 2) to (2, 4) crosses (2, 3), which receives the road's type, sides and CF.
    pathStep({2, 2}, {2, 4});
    EXPECT_EQ(cell(2, 3).LowerType, 1);
    EXPECT_EQ(cell(2, 3).LowerSides, 9);
    EXPECT_EQ(cell(2, 3).LowerCF, 30);
}

TEST_F(HexInfo, GoingToTheGraphicsTool)
{
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    session.hexListClick(2);
    session.printWithMainClick();
    EXPECT_EQ(session.CurrentTool(), Layer::Features);
    EXPECT_EQ(session.selectedToolButton(), Layer::Features);
    EXPECT_EQ(session.SelectedGraphic(), 4);
    EXPECT_EQ(session.LastGraphic(Layer::Features), 4);
}

TEST_F(HexInfo, HexLocationDoesNotWrapAtTheEdges)
{
    // Neither the column nor the row wraps at the sheet's edges: column -1 prints as "00", and row
    // -1 as "00" after a minus sign.
    EXPECT_EQ(hexInfoLocation(15, 0, map.Properties), "1601");
    EXPECT_EQ(hexInfoLocation(-1, 0, map.Properties), "0001");
    EXPECT_EQ(hexInfoLocation(-2, -1, map.Properties), "-0100");
}

TEST_F(HexInfo, ResetSelectsTheToolAndEmptiesThePanel)
{
    session.toolClick(Tool::HexInfo);
    press(6, 8);
    session.toolClick(Layer::Terrain);
    session.resetHexInfoPanel();
    EXPECT_EQ(session.CurrentTool(), Tool::HexInfo);
    EXPECT_TRUE(session.hexInfo().HexList.empty());
    EXPECT_FALSE(session.hexInfo().paintButtonEnabled);
}

TEST(CFList, EntriesCarryTheClass)
{
    // Entry i shows CF i+1, padded to a fixed width, with its class. In these entries 15 is Light,
    // 16 Medium, 41 Heavy, and both 91 and 150 Hardened.
    EXPECT_EQ(cfListEntry(0), "     1 - Light");
    EXPECT_EQ(cfListEntry(14), "   15 - Light");
    EXPECT_EQ(cfListEntry(15), "   16 - Medium");
    EXPECT_EQ(cfListEntry(40), "   41 - Heavy");
    EXPECT_EQ(cfListEntry(90), "   91 - Hardened");
    EXPECT_EQ(cfListEntry(149), " 150 - Hardened");
}

TEST(ShowHexDataValues, PathTypesLevelsAndWater)
{
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    PathGraphic& river = palette.PathGraphics[Layer::NaturalPaths][1];
    river.Description = "River";
    river.MoveMod = 3;
    river.Height = 2;
    const auto path = ShowHexData(Layer::NaturalPaths, 1, true, palette, map);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->description, "River");
    // The movement text is built from the path's MoveMod of 3 and its Height of 2.
    EXPECT_EQ(path->movement, "+3 MP, +0 to-hit, 2 Levels");
    EXPECT_FALSE(path->cfEnabled);
    EXPECT_EQ(path->heightText, "2");
    EXPECT_EQ(path->heightCaption, "Depth:");

    palette.PathGraphics[Layer::LowerPaths][1].CF = 40;
    const auto road = ShowHexData(Layer::UpperPaths, 1, true, palette, map);  // group 5 reads group 4
    EXPECT_EQ(road->cfIndex, 39);
    EXPECT_EQ(road->heightCaption, "Height:");

    // Level button 9 reports the value stored for it, not the button number.
    map.LevelValue.set(9, -3);
    const auto level = ShowHexData(Layer::Levels, 9, false, palette, map);
    EXPECT_EQ(level->description, "Level -3");
    EXPECT_EQ(level->movement, "+0 MP, +0 to-hit, -3 Levels");
    EXPECT_FALSE(level->heightEnabled);
    EXPECT_EQ(level->heightCaption, "Height");

    const auto water = ShowHexData(Layer::Water, 4, false, palette, map);
    EXPECT_EQ(water->description, "Level 3");
    EXPECT_EQ(water->heightText, "3");
    EXPECT_EQ(water->heightCaption, "Depth:");

    // The add-on tool has no hex data, so the result is empty.
    EXPECT_FALSE(ShowHexData(Tool::AddOns, 1, false, palette, map));
}

}  // namespace
}  // namespace tavelin
