/*
 * Edits the numbered entries of one group in PaletteTables: it adds a default entry, clones an
 * entry, deletes one and moves the later ones down, swaps two neighbours, switches the palette's
 * kind and pulls inherited records from a base palette's tables. Every operation picks between
 * PathGraphics and PaletteGraphics by isPathGroup. Entry numbers run from 1 to the group's count,
 * so slot 0 of each array is never touched here. Add, clone, delete and takeBaseRecords call
 * computeLayerLimits after the counts change. setPaletteKind only sets BaseCount and leaves the
 * records for takeBaseRecords to fill.
 */
#include "palette/paletteentries.h"

#include <algorithm>
#include <utility>

namespace tavelin {

namespace {

// Refuses negative and too-large groups before any array is indexed with them.
bool validGroup(int group)
{
    return group >= 0 && group < GroupCountMax;
}

// Returns a reference, so callers can increment or decrement the count in place. The group must
// already have passed validGroup.
int& countOf(PaletteTables& tables, int group)
{
    return tables.GroupCount[std::size_t(group)];
}

}  // namespace

int groupEntryLimit(int group)
{
    return isPathGroup(group) ? MaxPathTypes : MaxGraphicsPerGroup;
}

bool addPaletteEntry(PaletteTables& tables, int group)
{
    // The count is checked before it grows. With a limit of 20, a path group at count 20 is
    // refused and one at 19 gets entry 20.
    if (!validGroup(group) || countOf(tables, group) >= groupEntryLimit(group))
        return false;
    // The new entry's number is the new count: count 4 becomes 5, and entry 5 is written.
    const int n = ++countOf(tables, group);
    if (isPathGroup(group)) {
        PathGraphic path;
        path.Description = "New Path";
        // The whole slot is replaced, so data left there by an earlier deleted entry cannot
        // survive.
        tables.PathGraphics[std::size_t(group)][n] = path;
    } else {
        PaletteGraphic graphic;
        graphic.Description = "New Hex";
        graphic.AllowedFlips = 3;
        tables.PaletteGraphics[std::size_t(group)][n] = graphic;
    }
    tables.computeLayerLimits();
    return true;
}

bool clonePaletteEntry(PaletteTables& tables, int group, int n)
{
    // n must name an existing entry, and the group must still have room for the copy.
    if (!validGroup(group) || n < 1 || n > countOf(tables, group) || countOf(tables, group) >= groupEntryLimit(group))
        return false;
    const int copy = ++countOf(tables, group);
    const auto g = std::size_t(group);
    // The copy goes into the new last slot and entry n stays where it is: cloning 2 of 5 gives an
    // entry 6 equal to entry 2.
    if (isPathGroup(group))
        tables.PathGraphics[g][copy] = tables.PathGraphics[g][n];
    else
        tables.PaletteGraphics[g][copy] = tables.PaletteGraphics[g][n];
    tables.computeLayerLimits();
    return true;
}

bool deletePaletteEntry(PaletteTables& tables, int group, int n)
{
    if (!validGroup(group) || n < 1 || n > countOf(tables, group))
        return false;
    const auto g = std::size_t(group);
    const int last = countOf(tables, group);
    // Moves each later entry down by one. Deleting 2 of 4 moves 3 to 2 and 4 to 3, and leaves 4
    // doubled until the reset below.
    for (int i = n; i < last; ++i) {
        if (isPathGroup(group))
            tables.PathGraphics[g][i] = tables.PathGraphics[g][i + 1];
        else
            tables.PaletteGraphics[g][i] = tables.PaletteGraphics[g][i + 1];
    }
    // The old last slot goes back to defaults, so no old record stays past the new count.
    if (isPathGroup(group))
        tables.PathGraphics[g][last] = PathGraphic{};
    else
        tables.PaletteGraphics[g][last] = PaletteGraphic{};
    --countOf(tables, group);
    tables.computeLayerLimits();
    return true;
}

bool swapPaletteEntries(PaletteTables& tables, int group, int n)
{
    // n + 1 must also exist, so n runs from 1 to count - 1. A group with fewer than two entries is
    // always refused.
    if (!validGroup(group) || n < 1 || n + 1 > countOf(tables, group))
        return false;
    const auto g = std::size_t(group);
    if (isPathGroup(group))
        std::swap(tables.PathGraphics[g][n], tables.PathGraphics[g][n + 1]);
    else
        std::swap(tables.PaletteGraphics[g][n], tables.PaletteGraphics[g][n + 1]);
    return true;
}

void setPaletteKind(PaletteTables& tables, int kind)
{
    tables.PaletteType = kind;
    if (kind == PaletteKind::BuildsOnBasic)
        tables.BaseCount = tables.BasicCount;
    else if (kind == PaletteKind::BuildsOnIntermediate)
        tables.BaseCount = tables.IntermediateCount;
    else
        tables.BaseCount = {};
}

void takeBaseRecords(PaletteTables& tables, const PaletteTables& base)
{
    for (int group = 0; group < GroupCountMax; ++group) {
        const auto g = std::size_t(group);
        // A base count is capped at the group's limit. A base that claims more entries than the
        // group can hold fills only up to that limit.
        const int inherited = std::min(tables.BaseCount[g], groupEntryLimit(group));
        for (int n = 1; n <= inherited; ++n) {
            if (isPathGroup(group))
                tables.PathGraphics[g][n] = base.PathGraphics[g][n];
            else
                tables.PaletteGraphics[g][n] = base.PaletteGraphics[g][n];
        }
        // The count only grows. A group already longer than its base keeps its own later entries,
        // and a shorter one is extended to the base's length.
        countOf(tables, group) = std::max(countOf(tables, group), inherited);
    }
    tables.computeLayerLimits();
}

}  // namespace tavelin
