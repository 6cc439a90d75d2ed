#pragma once

// Program folders with small standard palettes written by the palette writer, for tests that
// start the way the designer and the CLI do.

#include "palette/paletteindex.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

namespace tavelin::test {

// Writes Palettes/NAME/Palette.pal: `graphics` graphics a group and `paths` path types, the first
// `baseGraphics`/`basePaths` belonging to the base palette named by the kind.
inline void writeTestPalette(const std::filesystem::path& palettesFolder, const std::string& name, int kind,
                             int graphics, int paths, int baseGraphics = 0, int basePaths = 0)
{
    PaletteTables t = makePalette(name, graphics, paths);
    t.PaletteType = kind;
    for (int g = 0; g < GroupCountMax; ++g)
        if (g != 5)
            t.BaseCount[std::size_t(g)] = isPathGroup(g) ? basePaths : baseGraphics;
    ASSERT_EQ(writePalette(palettesFolder, name, t), "");
}

// Basic (12 graphics, 3 path types), Intermediate on Basic (20, 5), Advanced on Intermediate (30, 7).
inline void writeStandardPalettes(const std::filesystem::path& palettesFolder)
{
    writeTestPalette(palettesFolder, "Basic", PaletteKind::Standalone, 12, 3);
    writeTestPalette(palettesFolder, "Intermediate", PaletteKind::BuildsOnBasic, 20, 5, 12, 3);
    writeTestPalette(palettesFolder, "Advanced", PaletteKind::BuildsOnIntermediate, 30, 7, 20, 5);
}

} // namespace tavelin::test
