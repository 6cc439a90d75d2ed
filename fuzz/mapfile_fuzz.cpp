// Feeds arbitrary bytes to the map reader and the Open dialog's header reader. A small palette is
// loaded so that old layouts take their CF and heights from it; an installed second palette makes
// the palette switch and the second pass reachable.

#include "model/mapfile.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "model/scratchfolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace tavelin;

namespace {

PaletteTables smallPalette(const std::string& name, int graphics)
{
    PaletteTables t;
    t.CurrentPalette = name;
    for (int g = 0; g < GroupCountMax; ++g) {
        t.GroupCount[std::size_t(g)] = g == 5 ? 0 : (isPathGroup(g) ? 2 : graphics);
        for (int n = 1; n <= graphics; ++n) {
            t.PaletteGraphics[std::size_t(g)][n].CF = Integer(n);
            t.PaletteGraphics[std::size_t(g)][n].Height = Integer(n);
        }
    }
    t.BasicCount = t.GroupCount;
    t.IntermediateCount = t.GroupCount;
    t.StandardBase = 1;
    t.computeLayerLimits();
    return t;
}

// The program folder of the run: a scratch folder, removed at the end and, should the run be
// killed, by the next run.
struct Setup {
    ScratchFolder scratch{"korvane-mapfuzz-"};
    std::filesystem::path folder = scratch.path();
    Setup()
    {
        std::filesystem::create_directories(folder / "Add-Ons");
        std::filesystem::create_directories(folder / "Backgrounds");
        std::filesystem::create_directories(folder / "Palettes/Other");
        std::ofstream(folder / "Add-Ons/a.gif") << "x";
        std::ofstream(folder / "Backgrounds/b.jpg") << "x";
        std::ofstream(folder / "Palettes/Other/Palette.pal") << "x";
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    SilentMessages silent;
    PaletteTables palette = smallPalette("Basic", 8);
    MapModel map;
    clearAllCells(map, palette);
    recreateLevelAndDepthTables(map, palette);

    MapReadContext context;
    context.appFolder = setup.folder;
    context.palettesFolder = setup.folder / "Palettes";
    context.messages = &silent;
    context.switchPalette = [&palette](const std::string& name) {
        palette = smallPalette(name, 3);
        return true;
    };
    const MapReadResult result = readMapBytes({data, size}, "fuzz.vrx", map, palette, context);
    if (result.status == MapReadStatus::Ok) {
        // What was read must write back and read again to the same cells.
        const Bytes again = encodeMap(map, palette, result.thumbnail);
        MapModel second;
        clearAllCells(second, palette);
        recreateLevelAndDepthTables(second, palette);
        context.switchPalette = nullptr;
        readMapBytes(again, "again.vrx", second, palette, context);
        for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col)
            for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
                if (!(second.Grid(col, row) == map.Grid(col, row)))
                    __builtin_trap();
    }
    return 0;
}
