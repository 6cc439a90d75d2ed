// Feeds arbitrary bytes to the undo snapshot reader, with palettes of different sizes so that the
// use counts are read with other group counts than they were written with.

#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "model/undostore.h"

#include <cstdint>

using namespace tavelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PaletteTables palette;
    const int graphics = size > 0 ? data[0] % 151 : 10;
    for (int g = 0; g < GroupCountMax; ++g)
        palette.GroupCount[std::size_t(g)] = g == 5 ? 0 : (isPathGroup(g) ? graphics % 21 : graphics);
    palette.computeLayerLimits();
    MapModel map;
    clearAllCells(map, palette);
    if (decodeSnapshot({data, size}, map, palette)) {
        for (int layer = 0; layer < Layer::Count; ++layer)
            for (int v = 0; v <= map.UseCount.lastValue(); ++v)
                if (map.UseCount.count(v, layer) < 0)
                    __builtin_trap();
    }
    return 0;
}
