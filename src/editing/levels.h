#pragma once

#include "editing/editview.h"
#include "model/mapmodel.h"
#include "model/messages.h"

namespace tavelin {

// How a right-click change of an elevation or water button ended.
enum class ButtonValueChange {
    Cancelled,  // an empty answer (or Cancel): nothing said, nothing changed
    Rejected,   // not a number of the accepted form: "Incorrect Input"
    Unchanged,  // the same value: "No Changes Made"
    Refused,    // zero for an elevation button: "Elevation Cannot be Zero"
    Changed,
};

// Asks for the new level of elevation button n ("Change Elevation") and sets LevelValue(n). Hexes
// store button numbers, so every hex painted with the button takes the new level; their count is
// reported. Nothing else changes: the value travels with the map and shows at the next redraw.
ButtonValueChange changeElevationButton(MapModel& map, int n, InputSink& input, MessageSink& messages);

// Asks for the new depth of water button n ("Change Depth") and sets WaterDepth(n). Zero is a
// valid depth.
ButtonValueChange changeWaterButton(MapModel& map, int n, InputSink& input, MessageSink& messages);

}  // namespace tavelin
