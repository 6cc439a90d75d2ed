#pragma once

#include "model/hexgrid.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

struct AddOnRecord;
struct MapModel;

// Add-ons are numbered from 1 as in the add-on list; 0 means none.

// Only add-ons numbered below this can be cloned with a Ctrl-click.
inline constexpr int CloneLimit = 100;

// What the add-on dialog hands over when OK is pressed: the picture's pixel size, the scale
// magnitudes with the mirror and flip boxes, the offsets and the game data.
struct AddOnValues {
    std::string Title = "New Add-On Name";
    std::string FileName;  // editing: the add-on's file, or the one chosen when its own was missing
    int ImageWidth = 0;
    int ImageHeight = 0;
    double ScaleX = 1.0;  // magnitudes, 0 < scale
    double ScaleY = 1.0;
    bool Mirror = false;
    bool Flip = false;
    int QuarterTurns = 0;  // clockwise, 0..3, before the mirror and flip
    double OffsetHoriz = 0.0;  // column steps to the right of the anchor hex centre
    double OffsetVert = 0.0;   // hex heights upwards
    bool LockAspect = true;
    int MoveModClass = 0;  // 0..6
    int ToHitModClass = 0;
    int Height = 0;
    int CF = 0;
    std::string GameRules;
};

// The values the dialog starts from when a picture file is chosen: the file name without its last
// extension as the title, full size, no offset.
AddOnValues addOnValuesForFile(std::string_view fileName, int imageWidth, int imageHeight);

// The dialog's values written into a record (the OK step): the title loses its trailing blanks,
// a mirrored (flipped) picture gets a negative ScaleX (ScaleY), the turn is kept within 0..3.
// Anchor and file name stay.
void applyAddOnValues(AddOnRecord& record, const AddOnValues& values);

// "Add": a new add-on at the end of the list, ticked, anchored at `anchor` (the designer anchors
// a new add-on at hex 0101, column 0 row 0, and arms the relocation). Returns its number, or 0 when
// the list already holds 500 add-ons or no picture file was chosen. Sets MapDirty.
int addAddOn(MapModel& map, const AddOnValues& values, HexPos anchor = {0, 0});

// "Edit": the dialog's values replace the add-on's. False when there is no such add-on. Sets MapDirty.
bool editAddOn(MapModel& map, int number, const AddOnValues& values);

// "Delete": the later add-ons move down by one. False when there is no such add-on. Sets MapDirty.
bool deleteAddOn(MapModel& map, int number);

// Shift-click, "Relocate" then a click, or a hex number typed in: the add-on is tied to another
// hex. False when there is no such add-on. Sets MapDirty: the anchor is saved with the map.
bool relocateAddOn(MapModel& map, int number, HexPos hex);

// Ctrl-click: a copy of the add-on (its tick included) appended and anchored at `hex`. Returns the
// new add-on's number, or 0 (a beep) when the add-on's number is not below 100, there is no such
// add-on, or the list is full. Sets MapDirty: the copy is saved with the map.
int cloneAddOn(MapModel& map, int number, HexPos hex);

// The tick of the add-on's list line: whether it is drawn on the screen map. Not saved with the
// map, so the map is not marked changed.
void setAddOnEnabled(MapModel& map, int number, bool enabled);

// The lowest-numbered add-on anchored in the hex, 0 when none: a plain click on the map with the
// add-on tool selects it.
int addOnAnchoredAt(const MapModel& map, HexPos hex);

// The lines of the add-on list: title, two spaces and "(CCRR)"; the single line "(None)" when the
// map has no add-ons.
std::vector<std::string> addOnListLines(const MapModel& map);

// The anchor hex as the add-on panel's hex box shows it: (AnchorColumn + 1) and (AnchorRow + 1) as
// two digits each, without the map's first-hex offsets.
std::string addOnHexText(const AddOnRecord& record);

// A hex typed into that box: exactly four digits, "CCRR". False for anything else.
bool parseAddOnHexText(std::string_view text, HexPos& hex);

// What a press on the map does with the add-on tool (or while a relocation is armed).
enum class AddOnPressAction { None, Relocated, Cloned, Selected, Refused };

struct AddOnPressResult {
    AddOnPressAction action = AddOnPressAction::None;
    int selected = 0;  // the add-on selected after the press
};

// A map press at `hex`: an armed relocation, or Shift alone, relocates the selected add-on; Ctrl
// alone clones it there; any other press selects the first add-on anchored in the hex.
AddOnPressResult addOnMapPress(MapModel& map, int selectedAddOn, HexPos hex, bool relocateArmed, bool shiftOnly,
                               bool ctrlOnly);

}  // namespace tavelin
