/*
 * Serialises a MapModel into the byte layout of an older map format, picking fields by the version
 * written in the header. The version comes from characters 5 to 9 of the header, with commas
 * turned to points. Each optional section is written only when that string compares at or above
 * the release that introduced it. Sections go out in one fixed order: header and settings,
 * hex-line style, text styles, the cell grid, the level and depth tables, add-ons, then the
 * first-hex text.
 */
#pragma once

// Writes map files in the layouts of older program versions, byte by byte, for the reader's tests.

#include "model/binaryio.h"
#include "model/mapmodel.h"
#include "model/maprecords.h"

#include <string>

namespace tavelin::test {

struct OldMapContent {
    std::string header;  // e.g. "VamorV0.90"
    std::string paletteName = "Basic";
    Bytes thumbnail{};
    int levelCount = 0;  // entries of LevelValue/WaterDepth to store
    int depthCount = 0;
};

inline Bytes encodeOldMap(const OldMapContent& c, const MapModel& map)
{
    // "VamorV0.90" and "VamorV0,90" both give "V0.90"; a header shorter than 5 characters makes
    // substr throw. The checks below compare strings character by character, which orders versions
    // of the "V0.nn" shape correctly.
    std::string version = c.header.substr(5, 5);
    for (char& ch : version)
        if (ch == ',')
            ch = '.';
    const MapProperties& p = map.Properties;
    ByteWriter out;
    out.writeShortText(c.header);
    if (version >= "V0.71") {
        out.writeInteger(p.LevelOrder);
        out.writeInteger(p.ShowBldgText);
        out.writeInteger(p.ShowElevText);
        out.writeInteger(p.ShowWaterText);
        out.writeInteger(0);
    }
    if (version >= "V0.55")
        out.writeLong(p.MapColor);
    if (version >= "V0.62")
        out.writeShortText(p.MapBackground);
    out.writeShortText(c.paletteName);
    if (version >= "V0.54") {
        out.writeShortText(p.MapTitle);
        out.writeShortText(p.MapCredits);
        out.writeShortText(p.MapDescription);
    }
    if (version >= "V0.80")
        out.writeLongBytes(c.thumbnail);
    out.writeInteger(p.HexLineType);
    out.writeInteger(p.HexLineWidth);
    out.writeLong(p.HexLineColor);
    // From V0.98 a fifth text style is stored; earlier files hold four.
    const int styles = version >= "V0.98" ? 5 : 4;
    for (int i = 0; i < styles; ++i) {
        out.writeInteger(p.TextStyles[std::size_t(i)].SizeCode);
        out.writeInteger(p.TextStyles[std::size_t(i)].TextType);
        out.writeLong(p.TextStyles[std::size_t(i)].Color);
    }
    const HexCellLayout layout = hexCellLayoutOf(version);
    // Versions after V0.98 store one more column: columns -2 to 16 (19) instead of -1 to 16 (18),
    // each with rows -1 to 17, 19 cells.
    const int firstColumn = version > "V0.98" ? -2 : -1;
    for (int col = firstColumn; col <= 16; ++col)
        for (int row = -1; row <= 17; ++row)
            writeHexCellInLayout(out, map.Grid(col, row), layout);
    if (version >= "V0.54") {
        out.writeInteger(Integer(c.levelCount));
        // The tables are written from index 1: levelCount 3 writes the count 3, then LevelValue[1]
        // to [3]. The count need not match the table's real size, so a test can store fewer
        // entries.
        for (int n = 1; n <= c.levelCount; ++n)
            out.writeInteger(map.LevelValue[n]);
    }
    if (version >= "V0.57") {
        out.writeInteger(Integer(c.depthCount));
        for (int n = 1; n <= c.depthCount; ++n)
            out.writeInteger(map.WaterDepth[n]);
    }
    if (version >= "V0.60") {
        out.writeInteger(Integer(map.addOnCount()));
        for (const AddOn& a : map.AddOns)
            writeAddOnRecord(out, a.record, version < "V0.91");
    }
    if (version >= "V0.61")
        out.writeShortText(p.FirstHex);
    return out.take();
}

} // namespace tavelin::test
