#pragma once

#include "model/palettetables.h"

namespace tavelin {

// The palette editor's operations on the entries of one group of the loaded tables. Entries are
// numbered from 1; numbers up to BaseCount are inherited from the base palette. Each keeps
// GroupCount, LayerLimit and UseSpan in step.

// 150 graphics in a graphic group, 20 path types in a path group.
int groupEntryLimit(int group);

// A new last entry with the defaults: "New Hex" (graphic groups) or "New Path" (path groups), no
// file names, zero data, AllowedFlips 3. False when the group is full.
bool addPaletteEntry(PaletteTables& tables, int group);

// A new last entry copied from entry n. False when the group is full or there is no entry n.
bool clonePaletteEntry(PaletteTables& tables, int group, int n);

// Removes entry n; the later entries move up by one.
bool deletePaletteEntry(PaletteTables& tables, int group, int n);

// Exchanges entries n and n + 1. False when either is missing.
bool swapPaletteEntries(PaletteTables& tables, int group, int n);

// The palette's kind: PaletteType becomes `kind` and BaseCount of every group that of the standard
// palette it builds on (none, BasicCount or IntermediateCount).
void setPaletteKind(PaletteTables& tables, int kind);

// After a change of kind: entries 1 to BaseCount become the records of `base` (the tables of the
// standard palette built on), as reading the saved palette will give them, and a group shorter than
// its base grows to it.
void takeBaseRecords(PaletteTables& tables, const PaletteTables& base);

}  // namespace tavelin
