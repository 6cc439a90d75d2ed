#pragma once

#include "model/mapmodel.h"
#include "model/palettetables.h"

#include <string>

namespace tavelin::test {

// An in-memory palette with `graphics` graphics in every graphic group and `paths` path types in
// the path groups. Graphic n of group g has CF 10*g + n and height n; Levels graphic n has level n
// for the first half and -(n - half) after; Water graphic n has depth n - 1.
inline PaletteTables makePalette(const std::string& name, int graphics = 12, int paths = 3)
{
    PaletteTables t;
    t.CurrentPalette = name;
    for (int g = 0; g < GroupCountMax; ++g) {
        if (g == 5)
            continue;
        if (isPathGroup(g)) {
            t.GroupCount[std::size_t(g)] = paths;
            for (int p = 1; p <= paths; ++p) {
                PathGraphic& path = t.PathGraphics[std::size_t(g)][p];
                path.Description = "Path " + std::to_string(g) + "." + std::to_string(p);
                for (int k = 0; k < PathConfigurations; ++k)
                    path.SegmentFiles[std::size_t(k)] = "p" + std::to_string(p) + "_" + std::to_string(k) + ".gif";
            }
            continue;
        }
        t.GroupCount[std::size_t(g)] = graphics;
        for (int n = 1; n <= graphics; ++n) {
            PaletteGraphic& gr = t.PaletteGraphics[std::size_t(g)][n];
            gr.Description = "Graphic " + std::to_string(g) + "." + std::to_string(n);
            gr.FileName = "g" + std::to_string(n) + ".gif";
            gr.CF = Integer(10 * g + n);
            gr.Height = Integer(n);
            if (g == Layer::Levels)
                gr.Height = Integer(n <= graphics / 2 ? n : -(n - graphics / 2));
            if (g == Layer::Water)
                gr.Height = Integer(n - 1);
        }
    }
    t.computeLayerLimits();
    return t;
}

// A standard-palette setting: Basic with `basic` graphics and paths, Intermediate with more.
inline void setStandardCounts(PaletteTables& t, int basic, int basicPaths, int intermediate, int intermediatePaths)
{
    for (int g = 0; g < GroupCountMax; ++g) {
        const bool path = isPathGroup(g);
        t.BasicCount[std::size_t(g)] = path ? basicPaths : basic;
        t.IntermediateCount[std::size_t(g)] = path ? intermediatePaths : intermediate;
    }
}

// A new map for the palette: cleared cells, use counts and tables sized for it.
inline MapModel makeMap(const PaletteTables& palette)
{
    MapModel map;
    clearAllCells(map, palette);
    recreateLevelAndDepthTables(map, palette);
    return map;
}

} // namespace tavelin::test
