#pragma once

#include "cli/clicontext.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin {

// One picture a loaded palette draws: a graphic of a graphic group, a segment of a path type, or a
// side graphic, found in the folder of the palette that provides it (a base palette's numbers come
// from the base palette's folder).
struct PalettePicture {
    int group = 0;         // 0..8; -1 for side graphics and the missing-graphic picture
    int number = 0;        // graphic number or path type; side number for side graphics
    int configuration = -1; // path segments: 0..23
    std::string label;     // how a report names it: "Basic/Terrain/Sand.gif"
    std::filesystem::path file; // empty when the name is blank or no such file exists
    std::string fileName;  // as the index names it
};

// Every picture of the loaded palette (context.palette, read with its bases), the side graphics of
// each palette in its chain that has them, and the program's missing-graphic picture.
std::vector<PalettePicture> palettePictures(const CliContext& context);

// What is wrong with a picture, or an empty text: missing, undecodable, not 287 x 287, or with a
// pixel outside the hex that is not exactly the key colour. `image` receives the decoded picture.
std::string checkPalettePicture(const PalettePicture& picture, QImage& image);

// `palette check NAME` and `palette sheet NAME -o OUT.png`, with a GUI application running.
int checkPalettePictures(CliContext& context, const std::string& name);
int writePaletteSheet(CliContext& context, const std::string& name, const std::string& output);

} // namespace tavelin
