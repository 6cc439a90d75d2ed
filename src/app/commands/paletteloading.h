#pragma once

#include "palette/paletteindex.h"

#include <string>

namespace tavelin {

class DesignerShell;

// Reads a palette's index file (its base palettes first) and loads its pictures into the graphics
// store, showing the progress caption "Loading NAME Graphics...". With `loadPictures` false only
// the tables are read (the pictures are those of a palette already loaded). The map's use counts
// grow with the palette when it has more graphics.
PaletteReadStatus loadPalette(DesignerShell& shell, const std::string& name, int previousBase,
                              bool loadPictures = true);

}  // namespace tavelin
