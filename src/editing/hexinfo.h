#pragma once

#include "model/hexgrid.h"

#include <optional>
#include <string>
#include <vector>

namespace tavelin {

struct MapModel;
struct MapProperties;
struct PaletteTables;

// The CF list of CFcombo and HexCF: entry i stands for CF i + 1, e.g. "    25 - Medium".
inline constexpr int CFListSize = 150;
std::string cfListEntry(int index);
// The list index of a stored CF (1..150), -1 for none or a value off the list.
int cfListIndex(int cf);

// What the graphic data area shows for a painting tool's graphic, and the temporary CF and height it
// presets for the next placements.
struct GraphicData {
    std::string description;  // lblHexDescript
    std::string hexText;      // lblHexText
    std::string movement;     // lblMovement: "+1 MP, -1 to-hit" (and levels)
    std::string gameRules;    // lblGameRules
    int cfIndex = -1;         // CFcombo's selection, -1 none
    bool cfEnabled = false;
    std::string heightText;  // HgtCombo
    bool heightEnabled = false;
    std::string heightCaption;  // HgtCombo's tag: "Depth:", "Height:" or "Height"
    bool operator==(const GraphicData&) const = default;
};

// The data of graphic (or path type, for a path tool) `graphic` of a painting tool's group; nothing
// for the add-on group 10.
std::optional<GraphicData> ShowHexData(int group, int graphic, bool pathTool, const PaletteTables& palette,
                                       const MapModel& map);

// The hex info panel of the hex information tool.
struct HexInfoPanel {
    HexPos inspectedHex{};
    std::string HexLoc;                // "Hex Number:"
    std::vector<std::string> HexList;  // "Graphics in hex:"
    int selectedLine = -1;
    int HexCF = -1;  // CF list index, -1 no selection
    bool HexCFEnabled = false;
    std::string HexHgt;
    bool HexHgtEnabled = false;
    std::string HexHgtLabel = "Change Height:";
    std::string PaintLabel = "Selected graphic:";
    bool paintLabelBold = false;
    bool paintMode = false;           // HexInfoButton 2 (paint) selected, else 0 (examine)
    bool paintButtonEnabled = false;  // HexInfoButton 2
    bool picturesShown = false;       // PrintWithMain / PrintWithSub show the chosen graphic
    int chosenLayer = -1;             // the chosen entry: layer (-1 none), graphic or path type, variant
    int chosenGraphic = 0;
    int chosenVariant = 0;
};

// The lines HexList gets for a hex: one per layer present, in layer order.
std::vector<std::string> hexContentLines(const MapModel& map, const PaletteTables& palette, int col, int row);

// The layer a HexList line stands for, read from its first six characters; -1 for none.
int layerOfHexListLine(const std::string& line);

// HexLoc's number: column and row plus the FirstHex offsets, without the sheet-edge wrapping of
// hex numbers (column 15 reads "16", column -1 "00").
std::string hexInfoLocation(int col, int row, const MapProperties& properties);

}  // namespace tavelin
