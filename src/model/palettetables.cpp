/*
 * Names each group's folder and resolves a group and index into the palette's graphic or path
 * records. A group outside 0..8 gets a shared empty record. Also derives the value limit of each
 * layer and the use-count span from the group counts.
 */
#include "palettetables.h"

#include <algorithm>

namespace tavelin {

const std::array<const char*, GroupCountMax> GroupFolders = {
    "Terrain", "Water", "Natural", "Features", "Paths", "", "Details", "Walls", "Levels",
};

const PaletteGraphic& PaletteTables::graphic(int group, int n) const
{
    static const PaletteGraphic empty;
    if (group < 0 || group >= GroupCountMax)
        return empty;
    // An index outside 0..150 gets the table's empty record.
    return PaletteGraphics[std::size_t(group)][n];
}

const PathGraphic& PaletteTables::path(int group, int type) const
{
    static const PathGraphic empty;
    // The layer is mapped first, so layer 5 passes the check and reads group 4's path types.
    group = groupOfLayer(group);
    if (group < 0 || group >= GroupCountMax)
        return empty;
    return PathGraphics[std::size_t(group)][type];
}

void PaletteTables::computeLayerLimits()
{
    int largest = 0;
    for (int g = 0; g < GroupCountMax; ++g) {
        // For example, a path group of 10 types with 24 configurations gets a limit of 240. If
        // that is the largest limit, UseSpan becomes 250.
        LayerLimit[std::size_t(g)] = GroupCount[std::size_t(g)] * (isPathGroup(g) ? PathConfigurations : 1);
        largest = std::max(largest, LayerLimit[std::size_t(g)]);
    }
    UseSpan = largest + 10;
}

} // namespace tavelin
