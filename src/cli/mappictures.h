#pragma once

// Drawing in tavelin-cli: the commands that render or write a map's thumbnail need a GUI
// application and the pictures of the map's palette; the other commands load no pictures.

#include "cli/clicontext.h"
#include "cli/drawingapplication.h"

namespace tavelin {

class GraphicsStore;
struct LargeMapOptions;

// Lets the store use the decoded-picture cache unless --no-cache or the setting turns it off.
void usePictureCache(CliContext& context, GraphicsStore& store);

// Loads into the store every picture the context's map draws: the pictures of its palette and the
// palettes it builds on, the map's add-on pictures and its background. The map and the palette
// tables are left exactly as they are.
void loadMapPictures(CliContext& context, GraphicsStore& store);

// The line-of-sight markers and the base elevation of the settings file, as the designer's renders
// use them.
void applyRenderSettings(const CliContext& context, LargeMapOptions& options);

}  // namespace tavelin
