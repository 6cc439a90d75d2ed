/*
 * Handles the right-click change of an elevation or water button's value: it asks for a new number
 * through InputSink, checks it, stores it in the map's per-button table and reports through
 * MessageSink how many hexes use that button. Hexes store button numbers, not values, so changing
 * the table entry is all it takes for those hexes to take the new value. Each change function ends
 * in one ButtonValueChange outcome. Every outcome shows a message except Cancelled, and Changed on
 * a button no hex uses.
 */
#include "editing/levels.h"

#include <cstdlib>
#include <string>

namespace tavelin {

namespace {

// One to three digits, optionally after a minus sign: nothing else, not even a blank.
bool isShortNumber(const std::string& text, bool minusAllowed)
{
    // A minus sign is skipped only when allowed, and a lone "-" leaves 0 digits and fails. "-12"
    // passes, while "1234", " 12" and "+5" fail, so accepted values lie in -999..999.
    std::size_t at = 0;
    if (minusAllowed && !text.empty() && text[0] == '-')
        at = 1;
    const std::size_t digits = text.size() - at;
    if (digits < 1 || digits > 3)
        return false;
    for (std::size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Hexes of the stored grid (columns -2..16, rows -2..17) painted with button n of a layer.
int hexesWith(const MapModel& map, Integer HexCell::*field, int n)
{
    // Scans the fixed 19 by 20 rectangle of 380 cells, comparing the member chosen by the
    // pointer-to-member with n.
    int count = 0;
    for (int col = -2; col <= 16; ++col)
        for (int row = -2; row <= 17; ++row)
            if (map.Grid(col, row).*field == n)
                ++count;
    return count;
}

void inform(MessageSink& messages, std::string_view title, const std::string& text)
{
    messages.showMessage(MessageIcon::Information, title, text);
}

}  // namespace

ButtonValueChange changeElevationButton(MapModel& map, int n, InputSink& input, MessageSink& messages)
{
    // An empty answer counts as Cancelled before any check. The same-value check comes before the
    // zero check, so with an old value of 0, entering "0" (or "-0") reports "No Changes Made"
    // rather than the zero refusal.
    const int old = map.LevelValue[n];
    const std::string answer = input.InputBox(
        "Enter new Elevation Level for this button, plus or minus:", "Change Elevation", std::to_string(old));
    if (answer.empty())
        return ButtonValueChange::Cancelled;
    if (!isShortNumber(answer, true)) {
        inform(messages, "Incorrect Input", "You must enter an integer number for a valid Elevation value");
        return ButtonValueChange::Rejected;
    }
    const int value = std::atoi(answer.c_str());
    if (value == old) {
        inform(messages, "No Changes Made", "You entered the same Elevation value, so no changes have been made.");
        return ButtonValueChange::Unchanged;
    }
    if (value == 0) {
        inform(messages, "Elevation Cannot be Zero",
               "Elevation values for Level buttons must be non-zero. To enter zero elevation, click the Clear button.");
        return ButtonValueChange::Refused;
    }
    // The count is of hexes storing button n, so it is the same before or after the set. The
    // message quotes the old and new values.
    map.LevelValue.set(n, Integer(value));
    if (const int count = hexesWith(map, &HexCell::Level, n); count > 0)
        inform(messages, "Elevation Changed",
               std::to_string(count) + " hexes with " + std::to_string(old) + " elevation have been changed to " +
                   std::to_string(value) + " elevation.");
    return ButtonValueChange::Changed;
}

// The minus sign is not accepted here, so the parsed depth lies in 0..999, and 0 passes as a valid
// depth.
ButtonValueChange changeWaterButton(MapModel& map, int n, InputSink& input, MessageSink& messages)
{
    const int old = map.WaterDepth[n];
    const std::string answer =
        input.InputBox("Enter new Water Depth for this button:", "Change Depth", std::to_string(old));
    if (answer.empty())
        return ButtonValueChange::Cancelled;
    if (!isShortNumber(answer, false)) {
        inform(messages, "Incorrect Input", "You must enter an integer positive number for a valid Depth value");
        return ButtonValueChange::Rejected;
    }
    const int value = std::abs(std::atoi(answer.c_str()));
    if (value == old) {
        inform(messages, "No Changes Made", "You entered the same Depth value, so no changes have been made.");
        return ButtonValueChange::Unchanged;
    }
    map.WaterDepth.set(n, Integer(value));
    // Water hexes are matched on their Water field, which holds the button number.
    if (const int count = hexesWith(map, &HexCell::Water, n); count > 0)
        inform(messages, "Depths Changed",
               std::to_string(count) + " hexes with " + std::to_string(old) + " Depth have been changed to " +
                   std::to_string(value) + " depth.");
    return ButtonValueChange::Changed;
}

}  // namespace tavelin
