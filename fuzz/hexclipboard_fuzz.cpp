// Feeds arbitrary bytes to the reader of copied hexes (what another program may put on the
// clipboard), then pastes what it accepts onto a map at a target the input chooses: the paste must
// stay inside the grid and keep the use counts whole, and the copy must read back as it was written.

#include "editing/hexclipboard.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"

#include <cstdint>

using namespace tavelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CopiedHexes copied;
    if (!decodeCopiedHexes({data, size}, copied).empty())
        return 0;
    CopiedHexes again;
    if (!decodeCopiedHexes(encodeCopiedHexes(copied), again).empty() || !(again == copied))
        __builtin_trap();

    PaletteTables palette;
    for (int g = 0; g < GroupCountMax; ++g)
        palette.GroupCount[std::size_t(g)] = g == 5 ? 0 : (isPathGroup(g) ? 3 : 20);
    palette.computeLayerLimits();
    MapModel map;
    clearAllCells(map, palette);
    const HexPos target{int(data[size - 1] % 24) - 4, int(data[size / 2] % 26) - 4};
    pasteHexes(map, palette, copied, target);
    for (int layer = 0; layer < Layer::Count; ++layer)
        for (int v = 0; v <= map.UseCount.lastValue(); ++v)
            if (map.UseCount.count(v, layer) < 0)
                __builtin_trap();
    return 0;
}
