// The hex information tool: inspecting a hex, changing the CF and height of one graphic in one hex,
// and picking a graphic up to paint with it.

#include "editing/editsession.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"

#include <algorithm>

namespace tavelin {

namespace {

// Pointers into one HexCell for the CF and height of a single layer. Both stay null for a layer
// without them, so every writer checks the pointer before storing.
struct LayerData {
    Integer* cf = nullptr;
    Integer* height = nullptr;
};

// The CF and height a hex keeps for a layer's graphic; terrain, water and elevation have none.
LayerData layerData(HexCell& cell, int layer)
{
    switch (layer) {
    case Layer::NaturalPaths:
        return {&cell.NaturalCF, &cell.NaturalHeight};
    case Layer::Features:
        return {&cell.FeatureCF, &cell.FeatureHeight};
    case Layer::LowerPaths:
        return {&cell.LowerCF, &cell.LowerHeight};
    case Layer::UpperPaths:
        return {&cell.UpperCF, &cell.UpperHeight};
    case Layer::Details:
        return {&cell.DetailCF, &cell.DetailHeight};
    case Layer::Walls:
        return {&cell.WallCF, &cell.WallHeight};
    default:
        return {};
    }
}

// NumberOf's result is clamped to -32768..32767 before nearest turns it into a whole number. For
// example, "40000" is stored as 32767 and "-99999" as -32768.
Integer heightOfText(const std::string& text)
{
    return Integer(nearest(std::clamp(NumberOf(text), -32768.0, 32767.0)));
}

}  // namespace

void EditSession::SetupContents(int col, int row)
{
    m_hexInfo.inspectedHex = {col, row};
    m_hexInfo.HexLoc = hexInfoLocation(col, row, m_map.Properties);
    m_hexInfo.HexList = hexContentLines(m_map, m_palette, col, row);
    if (m_hexInfo.HexList.empty())
        m_hexInfo.HexList.push_back("(Clear)");
    m_hexInfo.selectedLine = 0;
    runHexListClick();
}

void EditSession::hexListClick(int line)
{
    // Any index outside the list becomes -1, which runHexListClick treats as no selection and
    // answers by blanking the panel.
    m_hexInfo.selectedLine = line >= 0 && line < int(m_hexInfo.HexList.size()) ? line : -1;
    runHexListClick();
}

// A pass either shows the graphic of the selected line, or erases a line whose graphic is 0 and
// loops with selection -1. That next pass takes the no-selection branch and returns, so there are
// at most two passes.
void EditSession::runHexListClick()
{
    HexInfoPanel& panel = m_hexInfo;
    for (;;) {
        m_currentTool = Tool::HexInfo;
        m_view.setMapCursor(MapCursor::HexInfo);
        if (panel.selectedLine < 0 || panel.selectedLine >= int(panel.HexList.size())) {
            panel.HexHgt.clear();
            panel.HexHgtEnabled = false;
            panel.HexCF = -1;
            panel.HexCFEnabled = false;
            panel.HexLoc.clear();
            panel.picturesShown = false;
            panel.paintButtonEnabled = false;
            // With no line there is no chosen graphic: a later commit of the (empty) height box must
            // not write a height into the inspected hex.
            panel.chosenLayer = -1;
            m_view.toolPanelChanged();
            return;
        }
        // The height box starts disabled. Only the feature, detail, wall and path cases turn it
        // on, and only when the palette gives the graphic a non-zero Height.
        panel.HexHgtEnabled = false;
        const int layer = layerOfHexListLine(panel.HexList[std::size_t(panel.selectedLine)]);
        HexCell& cell = m_map.Grid(panel.inspectedHex);
        int graphic = 0;
        switch (layer) {
        case Layer::Terrain:
        case Layer::Water:
            // Terrain and water keep no CF or height. HexCF -1 later leaves the CF list disabled.
            panel.chosenVariant = layer == Layer::Terrain ? cell.TerrainFlip : cell.WaterFlip;
            panel.HexCF = -1;
            panel.HexHgt.clear();
            graphic = layer == Layer::Terrain ? cell.Terrain : cell.Water;
            break;
        case Layer::Features:
        case Layer::Details:
        case Layer::Walls: {
            if (layer != Layer::Walls)
                panel.chosenVariant = layerFlip(cell, layer);
            graphic = layerValue(cell, layer);
            const LayerData data = layerData(cell, layer);
            panel.HexCF = cfListIndex(*data.cf);
            panel.HexHgt = std::to_string(*data.height);
            panel.HexHgtEnabled = m_palette.graphic(layer, graphic).Height != 0;
            panel.HexHgtLabel = "Change Height:";
            break;
        }
        case Layer::NaturalPaths:
        case Layer::LowerPaths:
        case Layer::UpperPaths: {
            // A path layer stores a slot value, not a graphic number. pathTypeOfSlot turns it into
            // the path type looked up in the layer's palette group.
            graphic = pathTypeOfSlot(layerValue(cell, layer));
            const LayerData data = layerData(cell, layer);
            panel.HexCF = cfListIndex(*data.cf);
            panel.HexHgt = std::to_string(*data.height);
            panel.HexHgtEnabled = m_palette.path(groupOfLayer(layer), graphic).Height != 0;
            // A path without a CF carries water: its height is a depth.
            const bool depth = layer == Layer::NaturalPaths ? *data.cf == 0 : *data.cf == 0 && *data.height >= 1;
            panel.HexHgtLabel = depth ? "Change Depth:" : "Change Height:";
            break;
        }
        case Layer::Levels:
            panel.HexCF = -1;
            panel.HexHgt.clear();
            graphic = cell.Level;
            break;
        default:
            break;
        }
        // A line whose layer matches no case also ends here, because graphic stays 0.
        if (graphic == 0) {
            // Nothing to show for this line: it goes, and the click starts again with no line.
            panel.HexList.erase(panel.HexList.begin() + panel.selectedLine);
            panel.selectedLine = -1;
            continue;
        }
        // The CF and height shown are copied into the session's temporary CF and height as well.
        panel.HexCFEnabled = panel.HexCF >= 0;
        m_cfIndex = panel.HexCF;
        m_heightText = panel.HexHgt;
        panel.PaintLabel = "Selected graphic:";
        panel.paintLabelBold = false;
        panel.paintMode = false;
        panel.chosenLayer = layer;
        panel.chosenGraphic = graphic;
        panel.picturesShown = true;
        panel.paintButtonEnabled = true;
        m_view.toolPanelChanged();
        return;
    }
}

// Accepts list indexes -1..CFListSize-1 and stores index + 1 as the CF: index 0 writes CF 1, and
// -1 writes 0. With chosenLayer -1, or a layer without a CF, only the panel and m_cfIndex change.
void EditSession::hexCFClick(int index)
{
    if (index < -1 || index >= CFListSize)
        return;
    m_currentTool = Tool::HexInfo;
    m_hexInfo.HexCF = index;
    m_cfIndex = index;
    const LayerData data = layerData(m_map.Grid(m_hexInfo.inspectedHex), m_hexInfo.chosenLayer);
    if (data.cf)
        *data.cf = Integer(index + 1);
    m_view.toolPanelChanged();
}

// The text is kept exactly as typed in the panel and the temporary height, even when heightOfText
// has clamped the value written to the hex.
void EditSession::hexHeightCommitted(const std::string& text)
{
    const LayerData data = layerData(m_map.Grid(m_hexInfo.inspectedHex), m_hexInfo.chosenLayer);
    if (data.height)
        *data.height = heightOfText(text);
    m_hexInfo.HexHgt = text;
    m_heightText = text;
}

// Index 0 returns the panel to inspecting and index 2 picks up the chosen graphic to paint with;
// any other index does nothing. The inspect branch runs the list click twice, the second time
// after clearing m_pathToolActive.
void EditSession::hexInfoButtonClick(int index)
{
    HexInfoPanel& panel = m_hexInfo;
    if (index == 0) {
        m_currentTool = Tool::HexInfo;
        runHexListClick();
        m_pathToolActive = false;
        runHexListClick();
        m_view.setMapCursor(MapCursor::HexInfo);
        panel.paintMode = false;
        panel.PaintLabel = "Selected graphic:";
        panel.paintLabelBold = false;
        m_view.toolPanelChanged();
        return;
    }
    if (index != 2 || !panel.paintButtonEnabled || panel.chosenLayer < 0)
        return;
    m_currentTool = Tool::HexInfo;
    const int layer = panel.chosenLayer;
    // Only a graphic number within its palette group's count switches the tool. A larger number
    // still puts the panel into paint mode, but the current tool stays HexInfo.
    if (panel.chosenGraphic <= m_palette.GroupCount[std::size_t(groupOfLayer(layer))]) {
        m_view.DrawHexOutline(0.0, 0.0, false);
        // The painting tool's number is the layer number, which is the range CheckButton accepts.
        m_currentTool = layer;
        m_selectedGraphic = panel.chosenGraphic;
        m_currentVariant = panel.chosenVariant;
        m_lastGraphic[std::size_t(layer)] = panel.chosenGraphic;
        m_pathToolActive = isPathLayer(layer);
        // The data area shows the graphic picked up; the temporary CF and height stay those of
        // the hex, as the list click set them.
        if (std::optional<GraphicData> data =
                ShowHexData(layer, panel.chosenGraphic, m_pathToolActive, m_palette, m_map))
            m_graphicData = std::move(data);
    }
    m_view.setMapCursor(MapCursor::CrossHairs);
    panel.paintMode = true;
    panel.PaintLabel = "Paint with:";
    panel.paintLabelBold = true;
    m_view.toolPanelChanged();
}

// Does nothing without a chosen layer whose pictures are shown. Otherwise the chosen graphic
// becomes the selected and last-used graphic of its layer before that layer's tool is clicked.
void EditSession::printWithMainClick()
{
    const int layer = m_hexInfo.chosenLayer;
    if (layer < 0 || !m_hexInfo.picturesShown)
        return;
    m_selectedGraphic = m_hexInfo.chosenGraphic;
    m_lastGraphic[std::size_t(layer)] = m_hexInfo.chosenGraphic;
    toolClick(layer);
}

void EditSession::printWithSubClick()
{
    // The flag makes a nested call return at once while the toggle below runs. In paint mode the
    // toggle returns to inspecting; otherwise it picks up the graphic if the paint button is
    // enabled.
    if (m_inPrintWithSub)
        return;
    m_inPrintWithSub = true;
    if (m_hexInfo.paintMode)
        hexInfoButtonClick(0);
    else if (m_hexInfo.paintButtonEnabled)
        hexInfoButtonClick(2);
    m_inPrintWithSub = false;
}

// Switches the tool button to HexInfo first if another tool is shown, then empties the list,
// selection, location, CF and height.
void EditSession::resetHexInfoPanel()
{
    if (m_toolButton != Tool::HexInfo)
        toolClick(Tool::HexInfo);
    HexInfoPanel& panel = m_hexInfo;
    panel.paintMode = false;
    panel.paintButtonEnabled = false;
    panel.HexList.clear();
    panel.selectedLine = -1;
    panel.HexLoc.clear();
    panel.HexCF = -1;
    panel.HexHgt.clear();
    panel.picturesShown = false;
    m_view.toolPanelChanged();
}

}  // namespace tavelin
