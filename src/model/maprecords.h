#pragma once

#include "binaryio.h"
#include "hexgrid.h"
#include "mapmodel.h"

#include <string_view>

namespace tavelin {

struct PaletteTables;

// The hex cell record sizes the map file has had over its versions.
enum class HexCellLayout { Bytes64, Bytes76, Bytes78, Bytes84, Bytes104, Bytes106, Bytes108 };

// The layout of the hex cell records of a file of this version (compared as text).
HexCellLayout hexCellLayoutOf(std::string_view version);
int hexCellRecordSize(HexCellLayout layout);

// Reads one hex cell record. Fields a layout lacks are 0; for the records before the 108-byte one
// the feature, detail and wall CF and heights come from the palette, and path CF and heights stay 0.
HexCell readHexCell(ByteReader& in, HexCellLayout layout, const PaletteTables& palette);
// Reads one record of the current, 108-byte layout.
HexCell readHexCell(ByteReader& in);
void writeHexCell(ByteWriter& out, const HexCell& cell);

// An older record for the tests' writers of old files: the fields of the layout in file order.
void writeHexCellInLayout(ByteWriter& out, const HexCell& cell, HexCellLayout layout);

// Add-on records: 238 bytes, or 130 bytes (ending after Reserved2) before V0.91.
AddOnRecord readAddOnRecord(ByteReader& in, bool shortRecord);

// The largest side of an add-on at full resolution, in pixels: twice the full map's height, so that
// an add-on anchored anywhere on the sheet's border still covers the whole sheet.
inline constexpr double MaxAddOnPixels = 8192.0;

// Keeps an add-on's drawn size (image size times scale) within MaxAddOnPixels a side by making
// its scales smaller, keeping their signs; a scale that is not a number becomes 1. True when a
// scale was changed. The other fields are kept as they are.
bool clampAddOnScale(AddOnRecord& record);
// An add-on's quarter turns outside 0..3 (a file this program did not write) become 0: the add-on is
// drawn unturned. True when the value was changed.
bool checkAddOnTurns(AddOnRecord& record);
void writeAddOnRecord(ByteWriter& out, const AddOnRecord& record, bool shortRecord = false);

} // namespace tavelin
