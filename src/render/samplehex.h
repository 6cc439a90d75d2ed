#pragma once

#include "render/hexlines.h"

#include <QImage>

namespace tavelin {

struct MapProperties;

// Side of the Map Properties dialog's sample hex, the hex picture of a full-resolution map.
inline constexpr int SampleHexSide = 287;

// The Map Properties dialog's full-size sample hex: the map colour (with the background picture
// tiled from the top-left when one is given), the hex outline and the stubs of its six neighbours
// in the line type, the sample texts of the four hex text styles ("1214", a building, a water depth
// and a sublevel) as the properties choose them, and the line-of-sight marker. Drawn with the
// full-resolution renderer's own lines, text styles and markers, so that it shows what a render
// will show.
QImage ShowImage(const MapProperties& properties, const LineOfSightMarkers& markers, const QImage* background);

// The sample texts of the three text choices ("HVY  H 3", "DEPTH 1", "SUBLEVEL 2", ...); empty
// for "Nothing" and the "No ... text" choices.
QString sampleBuildingText(int showBldgText);
QString sampleWaterText(int showWaterText);
QString sampleLevelText(int showElevText);

}  // namespace tavelin
