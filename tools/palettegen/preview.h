#pragma once

#include <QImage>

#include <filesystem>

namespace tavelin::palettegen {

// A small sample map composed from the drawn palettes the way the designer stacks the layers:
// elevation, terrain, cliffs, water with banks, rivers, walls, features, roads and railroads in
// every kind of bend and junction, wall sides and bridges. It shows at a glance whether paths run
// on across hex sides, sides sit on their edges and the levels read under the terrain.
QImage drawSampleMap(const std::filesystem::path& palettesFolder);

} // namespace tavelin::palettegen
