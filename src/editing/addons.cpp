/*
 * Carries out the add-on list operations on a MapModel: adding, editing, deleting, relocating and
 * cloning add-ons, and the text of the list and the hex box. Add-ons are addressed by 1-based
 * number; exists() guards each operation before addOnOf turns the number into a vector index.
 * applyAddOnValues is the shared path from dialog values into the record, used by both add and
 * edit, and each change to a saved record sets MapDirty while the enabled tick does not.
 * addOnMapPress turns a map click into a relocation, a clone or a selection.
 */
#include "editing/addons.h"

#include "model/mapmodel.h"
#include "model/maprecords.h"
#include "model/numbers.h"

#include <algorithm>
#include <cstdio>

namespace tavelin {

namespace {

bool exists(const MapModel& map, int number)
{
    // Valid numbers run 1..addOnCount(); 0 (none) and negatives fail.
    return number >= 1 && number <= map.addOnCount();
}

AddOn& addOnOf(MapModel& map, int number)
{
    // Precondition: exists(map, number); there is no bounds check here.
    return map.AddOns[std::size_t(number - 1)];
}

// Pixel sizes, CF and height are 16-bit fields of the record; larger values are held at its limit.
Integer toField(int v)
{
    // E.g. 40000 is stored as 32767 and -40000 as -32768.
    return Integer(std::clamp(v, -32768, 32767));
}

std::string twoDigits(int v)
{
    char text[16];
    // The sign is written before the zero-padded magnitude, so -5 gives "-05" rather than "0-5";
    // values of 100 or more give three digits.
    std::snprintf(text, sizeof text, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

AddOnValues addOnValuesForFile(std::string_view fileName, int imageWidth, int imageHeight)
{
    AddOnValues values;
    values.FileName = std::string(fileName);
    const std::size_t dot = fileName.rfind('.');
    // Only the last extension is cut: "tree.big.png" gives "tree.big"; a name with no dot is kept
    // whole.
    values.Title = std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
    values.ImageWidth = imageWidth;
    values.ImageHeight = imageHeight;
    return values;
}

void applyAddOnValues(AddOnRecord& record, const AddOnValues& values)
{
    record.Title = trimmedRight(values.Title);
    record.ImageWidth = toField(values.ImageWidth);
    record.ImageHeight = toField(values.ImageHeight);
    // The sign of the stored scale carries the mirror and flip boxes, so the magnitudes in values
    // are expected positive.
    record.ScaleX = float(values.Mirror ? -values.ScaleX : values.ScaleX);
    record.ScaleY = float(values.Flip ? -values.ScaleY : values.ScaleY);
    // The mask keeps 0..3 for any input, e.g. 5 gives 1 and -1 gives 3.
    record.QuarterTurns = Integer(values.QuarterTurns & 3);
    // Applied after the signs are set and before the offsets are copied.
    clampAddOnScale(record);  // no larger than the map can show
    record.OffsetHoriz = float(values.OffsetHoriz);
    record.OffsetVert = float(values.OffsetVert);
    record.LockAspect = values.LockAspect ? 1 : 0;
    record.MoveModClass = toField(values.MoveModClass);
    record.ToHitModClass = toField(values.ToHitModClass);
    record.Height = toField(values.Height);
    record.CF = toField(values.CF);
    record.GameRules = values.GameRules;
}

int addAddOn(MapModel& map, const AddOnValues& values, HexPos anchor)
{
    // A full list or a blank file name leaves the map unchanged and returns 0.
    if (map.addOnCount() >= MaxAddOns || trimmed(values.FileName).empty())
        return 0;
    AddOn addOn;
    addOn.record.FileName = values.FileName;
    applyAddOnValues(addOn.record, values);
    addOn.record.AnchorColumn = toField(anchor.col);
    addOn.record.AnchorRow = toField(anchor.row);
    addOn.AddOnEnabled = true;
    map.AddOns.push_back(addOn);
    map.MapDirty = true;
    // After push_back the count equals the new add-on's number.
    return map.addOnCount();
}

bool editAddOn(MapModel& map, int number, const AddOnValues& values)
{
    if (!exists(map, number))
        return false;
    AddOnRecord& record = addOnOf(map, number).record;
    // A picture chosen anew (the add-on's own file was missing) replaces the old name.
    if (!trimmed(values.FileName).empty())
        record.FileName = values.FileName;
    applyAddOnValues(record, values);
    map.MapDirty = true;
    return true;
}

bool deleteAddOn(MapModel& map, int number)
{
    if (!exists(map, number))
        return false;
    // Erasing shifts every later add-on down one number, so numbers held elsewhere for those
    // add-ons now point one further along.
    map.AddOns.erase(map.AddOns.begin() + (number - 1));
    map.MapDirty = true;
    return true;
}

bool relocateAddOn(MapModel& map, int number, HexPos hex)
{
    if (!exists(map, number))
        return false;
    AddOnRecord& record = addOnOf(map, number).record;
    record.AnchorColumn = toField(hex.col);
    record.AnchorRow = toField(hex.row);
    map.MapDirty = true;
    return true;
}

int cloneAddOn(MapModel& map, int number, HexPos hex)
{
    // Only add-ons numbered 1..99 can be cloned, and only while the list has room.
    if (!exists(map, number) || number >= CloneLimit || map.addOnCount() >= MaxAddOns)
        return 0;
    // The whole AddOn is copied, enabled tick included; only the anchor changes.
    AddOn copy = addOnOf(map, number);
    copy.record.AnchorColumn = toField(hex.col);
    copy.record.AnchorRow = toField(hex.row);
    map.AddOns.push_back(copy);
    map.MapDirty = true;
    return map.addOnCount();
}

void setAddOnEnabled(MapModel& map, int number, bool enabled)
{
    // The tick is not saved, so MapDirty is left alone; an unknown number is ignored.
    if (exists(map, number))
        addOnOf(map, number).AddOnEnabled = enabled;
}

int addOnAnchoredAt(const MapModel& map, HexPos hex)
{
    for (int n = 1; n <= map.addOnCount(); ++n) {
        const AddOnRecord& r = map.AddOns[std::size_t(n - 1)].record;
        // Compares the stored anchor with the hex directly, so the first match is the
        // lowest-numbered add-on there.
        if (r.AnchorColumn == hex.col && r.AnchorRow == hex.row)
            return n;
    }
    return 0;
}

std::vector<std::string> addOnListLines(const MapModel& map)
{
    if (map.AddOns.empty())
        return {"(None)"};
    std::vector<std::string> lines;
    lines.reserve(map.AddOns.size());
    for (const AddOn& addOn : map.AddOns)
        lines.push_back(addOnListLine(addOn.record));
    return lines;
}

std::string addOnHexText(const AddOnRecord& record)
{
    // The +1 makes column 0 row 0 read "0101".
    return twoDigits(record.AnchorColumn + 1) + twoDigits(record.AnchorRow + 1);
}

bool parseAddOnHexText(std::string_view text, HexPos& hex)
{
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), isDigit))
        return false;
    // The inverse of addOnHexText: "0312" gives column 2, row 11; "0000" gives column -1, row -1
    // and still returns true.
    hex.col = (text[0] - '0') * 10 + (text[1] - '0') - 1;
    hex.row = (text[2] - '0') * 10 + (text[3] - '0') - 1;
    return true;
}

AddOnPressResult addOnMapPress(MapModel& map, int selectedAddOn, HexPos hex, bool relocateArmed, bool shiftOnly,
                               bool ctrlOnly)
{
    const bool selected = exists(map, selectedAddOn);
    // Precedence: relocation first, then clone, then selection; with no valid selection a press
    // can only select.
    if (selected && (relocateArmed || shiftOnly)) {
        relocateAddOn(map, selectedAddOn, hex);
        return {AddOnPressAction::Relocated, selectedAddOn};
    }
    if (selected && ctrlOnly) {
        const int clone = cloneAddOn(map, selectedAddOn, hex);
        // A refused clone keeps the current selection.
        if (clone == 0)
            return {AddOnPressAction::Refused, selectedAddOn};
        return {AddOnPressAction::Cloned, clone};
    }
    if (const int found = addOnAnchoredAt(map, hex); found != 0)
        return {AddOnPressAction::Selected, found};
    // A press on a hex with no anchored add-on keeps the previous selection.
    return {AddOnPressAction::None, selectedAddOn};
}

}  // namespace tavelin
