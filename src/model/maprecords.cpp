/*
 * Reads and writes the map file's binary hex cell and add-on records, and checks add-on values
 * read from a file. hexCellLayoutOf picks a cell layout from the file's version text. The 108-byte
 * layout goes through the HexCellFields and HexCellReservedFields tables. Every older layout goes
 * through a slot list that gives, in file order, the HexCell field each Integer fills, an Integer
 * to pass over, or the note. After an older record is read, the feature, detail and wall CF and
 * heights are filled from the palette. Add-on records use one routine in each direction, with a
 * flag that stops after Reserved2 for the short record.
 */
#include "maprecords.h"

#include "palettetables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tavelin {

namespace {

using Field = Integer HexCell::*;

// One entry of an old record's field list: a field, an ignored Integer, or the 20-byte note.
struct Slot {
    // A null field with note false stands for an Integer that is read and dropped, or written as
    // 0.
    Field field = nullptr;
    bool note = false;
};

// skip, note and f build the three kinds of slot, and the macros below expand one path layer into
// its four fields in file order.
constexpr Slot skip{};
constexpr Slot note{nullptr, true};
constexpr Slot f(Field field) { return Slot{field, false}; }

#define NATURAL f(&HexCell::NaturalPath), f(&HexCell::NaturalFlip), f(&HexCell::NaturalSides), f(&HexCell::NaturalType)
#define LOWER f(&HexCell::LowerPath), f(&HexCell::LowerFlip), f(&HexCell::LowerSides), f(&HexCell::LowerType)
#define UPPER f(&HexCell::UpperPath), f(&HexCell::UpperFlip), f(&HexCell::UpperSides), f(&HexCell::UpperType)

// 22 Integers of 2 bytes plus the 20-byte note make 64 bytes. Layout76 has 28 Integers (76 bytes)
// and Layout78 has 29 (78 bytes).
const std::vector<Slot> Layout64 = {
    f(&HexCell::Terrain), f(&HexCell::TerrainFlip), f(&HexCell::Water), f(&HexCell::WaterFlip),
    f(&HexCell::Feature), f(&HexCell::FeatureFlip), NATURAL, LOWER, UPPER,
    f(&HexCell::Detail), f(&HexCell::DetailFlip), f(&HexCell::Wall), f(&HexCell::WallFlip), note,
};

const std::vector<Slot> Layout76 = {
    f(&HexCell::Terrain), f(&HexCell::TerrainFlip), f(&HexCell::Water), f(&HexCell::WaterFlip), skip, skip,
    f(&HexCell::Feature), f(&HexCell::FeatureFlip), NATURAL, LOWER, UPPER,
    f(&HexCell::Detail), f(&HexCell::DetailFlip), f(&HexCell::Wall), f(&HexCell::WallFlip),
    skip, f(&HexCell::LevelAux), skip, skip, note,
};

const std::vector<Slot> Layout78 = {
    f(&HexCell::Terrain), f(&HexCell::TerrainFlip), f(&HexCell::Water), f(&HexCell::WaterFlip),
    f(&HexCell::WaterAux), f(&HexCell::WaterSides), f(&HexCell::Feature), f(&HexCell::FeatureFlip),
    NATURAL, LOWER, UPPER, f(&HexCell::Detail), f(&HexCell::DetailFlip), f(&HexCell::Wall),
    f(&HexCell::WallFlip), f(&HexCell::WallSides), f(&HexCell::Level), f(&HexCell::LevelFlip),
    f(&HexCell::LevelAux), f(&HexCell::CliffSides), note,
};

// The 78-byte list followed by three Integers that are passed over: 32 Integers plus the note make
// 84 bytes.
std::vector<Slot> layout84()
{
    std::vector<Slot> slots = Layout78;
    slots.insert(slots.end(), {skip, skip, skip});
    return slots;
}

// The note is not last here; three Integers follow it. There are 42 Integers plus the note (104
// bytes), and extraNaturalSkip adds one after the Natural fields, giving 106 bytes.
std::vector<Slot> layout104(bool extraNaturalSkip)
{
    std::vector<Slot> slots = {
        f(&HexCell::Terrain), f(&HexCell::TerrainFlip), f(&HexCell::Water), f(&HexCell::WaterFlip),
        f(&HexCell::WaterAux), f(&HexCell::WaterSides), f(&HexCell::Feature), f(&HexCell::FeatureFlip),
        skip, skip, NATURAL,
    };
    if (extraNaturalSkip)
        slots.push_back(skip);
    slots.insert(slots.end(), {
        LOWER, skip, skip, UPPER, skip, skip,
        f(&HexCell::Detail), f(&HexCell::DetailFlip), skip, skip,
        f(&HexCell::Wall), f(&HexCell::WallFlip), f(&HexCell::WallSides), skip, skip,
        f(&HexCell::Level), f(&HexCell::LevelFlip), f(&HexCell::LevelAux), f(&HexCell::CliffSides),
        note, skip, skip, skip,
    });
    return slots;
}

#undef NATURAL
#undef LOWER
#undef UPPER

// The lists built by functions are made once, on the first call. Bytes108 gets an empty list, so
// both callers in this file handle that layout before asking for its slots.
const std::vector<Slot>& slotsOf(HexCellLayout layout)
{
    static const std::vector<Slot> l84 = layout84();
    static const std::vector<Slot> l104 = layout104(false);
    static const std::vector<Slot> l106 = layout104(true);
    switch (layout) {
    case HexCellLayout::Bytes64: return Layout64;
    case HexCellLayout::Bytes76: return Layout76;
    case HexCellLayout::Bytes78: return Layout78;
    case HexCellLayout::Bytes84: return l84;
    case HexCellLayout::Bytes104: return l104;
    case HexCellLayout::Bytes106: return l106;
    case HexCellLayout::Bytes108: break;
    }
    static const std::vector<Slot> none;
    return none;
}

} // namespace

// The comparison is by text, character by character. For example, "V0.52" is not below "V0.51" but
// is below "V0.53", so it gives Bytes76.
HexCellLayout hexCellLayoutOf(std::string_view version)
{
    if (version < "V0.51")
        return HexCellLayout::Bytes64;
    if (version < "V0.53")
        return HexCellLayout::Bytes76;
    if (version < "V0.61")
        return HexCellLayout::Bytes78;
    if (version < "V0.65")
        return HexCellLayout::Bytes84;
    if (version < "V0.93")
        return HexCellLayout::Bytes104;
    if (version < "V0.95")
        return HexCellLayout::Bytes106;
    return HexCellLayout::Bytes108;
}

int hexCellRecordSize(HexCellLayout layout)
{
    switch (layout) {
    case HexCellLayout::Bytes64: return 64;
    case HexCellLayout::Bytes76: return 76;
    case HexCellLayout::Bytes78: return 78;
    case HexCellLayout::Bytes84: return 84;
    case HexCellLayout::Bytes104: return 104;
    case HexCellLayout::Bytes106: return 106;
    case HexCellLayout::Bytes108: return 108;
    }
    // Reached only for a value outside the enumerators; it gets the current size.
    return 108;
}

// The order is fields, then note, then reserved fields. writeHexCell keeps the same order, so a
// written record reads back unchanged.
HexCell readHexCell(ByteReader& in)
{
    HexCell cell;
    for (const HexCellField& field : HexCellFields)
        cell.*field.member = in.readInteger();
    cell.HexNote = in.readFixedText(HexNoteWidth);
    for (const HexCellField& field : HexCellReservedFields)
        cell.*field.member = in.readInteger();
    return cell;
}

HexCell readHexCell(ByteReader& in, HexCellLayout layout, const PaletteTables& palette)
{
    if (layout == HexCellLayout::Bytes108)
        return readHexCell(in);
    HexCell cell;
    // Each slot takes one Integer or the note, so a record uses exactly hexCellRecordSize bytes of
    // the stream.
    for (const Slot& slot : slotsOf(layout)) {
        if (slot.note)
            cell.HexNote = in.readFixedText(HexNoteWidth);
        else if (slot.field)
            cell.*slot.field = in.readInteger();
        else
            in.readInteger();
    }
    // These records kept no CF or height per hex: the graphic's own values apply.
    const PaletteGraphic& feature = palette.graphic(Layer::Features, cell.Feature);
    cell.FeatureCF = feature.CF;
    cell.FeatureHeight = feature.Height;
    const PaletteGraphic& detail = palette.graphic(Layer::Details, cell.Detail);
    cell.DetailCF = detail.CF;
    cell.DetailHeight = detail.Height;
    const PaletteGraphic& wall = palette.graphic(Layer::Walls, cell.Wall);
    cell.WallCF = wall.CF;
    cell.WallHeight = wall.Height;
    return cell;
}

void writeHexCell(ByteWriter& out, const HexCell& cell)
{
    for (const HexCellField& field : HexCellFields)
        out.writeInteger(cell.*field.member);
    out.writeFixedText(cell.HexNote, HexNoteWidth);
    for (const HexCellField& field : HexCellReservedFields)
        out.writeInteger(cell.*field.member);
}

void writeHexCellInLayout(ByteWriter& out, const HexCell& cell, HexCellLayout layout)
{
    if (layout == HexCellLayout::Bytes108) {
        writeHexCell(out, cell);
        return;
    }
    // Cell fields the layout lacks are not written, and skip slots are written as 0.
    for (const Slot& slot : slotsOf(layout)) {
        if (slot.note)
            out.writeFixedText(cell.HexNote, HexNoteWidth);
        else
            out.writeInteger(slot.field ? cell.*slot.field : Integer(0));
    }
}

// The short record is 50 + 50 text bytes, 7 Integers of 2 bytes and 4 Singles of 4 bytes, which is
// 130. The game data adds 4 Integers and 100 text bytes, giving 238.
AddOnRecord readAddOnRecord(ByteReader& in, bool shortRecord)
{
    AddOnRecord r;
    r.Title = in.readFixedText(AddOnTitleWidth);
    r.FileName = in.readFixedText(AddOnFileNameWidth);
    r.ImageWidth = in.readInteger();
    r.ImageHeight = in.readInteger();
    r.ScaleX = in.readSingle();
    r.ScaleY = in.readSingle();
    r.OffsetHoriz = in.readSingle();
    r.OffsetVert = in.readSingle();
    r.LockAspect = in.readInteger();
    r.AnchorColumn = in.readInteger();
    r.AnchorRow = in.readInteger();
    // The value is stored as read; checkAddOnTurns is what brings a bad value into 0..3.
    r.QuarterTurns = in.readInteger();
    r.Reserved2 = in.readInteger();
    // CF, Height, the mod classes and GameRules keep their defaults of 0 and empty.
    if (shortRecord)
        return r;  // older records end here: no game data
    r.CF = in.readInteger();
    r.Height = in.readInteger();
    r.MoveModClass = in.readInteger();
    r.ToHitModClass = in.readInteger();
    r.GameRules = in.readFixedText(AddOnGameRulesWidth);
    return r;
}

// The field order must match readAddOnRecord exactly, or records written here read back shifted.
void writeAddOnRecord(ByteWriter& out, const AddOnRecord& r, bool shortRecord)
{
    out.writeFixedText(r.Title, AddOnTitleWidth);
    out.writeFixedText(r.FileName, AddOnFileNameWidth);
    out.writeInteger(r.ImageWidth);
    out.writeInteger(r.ImageHeight);
    out.writeSingle(r.ScaleX);
    out.writeSingle(r.ScaleY);
    out.writeSingle(r.OffsetHoriz);
    out.writeSingle(r.OffsetVert);
    out.writeInteger(r.LockAspect);
    out.writeInteger(r.AnchorColumn);
    out.writeInteger(r.AnchorRow);
    out.writeInteger(r.QuarterTurns);
    out.writeInteger(r.Reserved2);
    if (shortRecord)
        return;
    out.writeInteger(r.CF);
    out.writeInteger(r.Height);
    out.writeInteger(r.MoveModClass);
    out.writeInteger(r.ToHitModClass);
    out.writeFixedText(r.GameRules, AddOnGameRulesWidth);
}

// With ImageWidth 1000 and ScaleX -10, largest is 8192 / 1000 = 8.192 and ScaleX becomes -8.192,
// returning true. An ImageWidth of 0 divides by 1, and a negative width counts by its size. An
// infinite scale is brought down to the limit with its sign.
bool clampAddOnScale(AddOnRecord& record)
{
    const auto clamp = [](float& scale, int imageSize) {
        if (std::isnan(scale)) {
            scale = 1.0f;
            return true;
        }
        const double largest = MaxAddOnPixels / std::max(1, std::abs(imageSize));
        if (std::fabs(double(scale)) <= largest)
            return false;
        scale = float(std::copysign(largest, double(scale)));
        return true;
    };
    // Both sides share one limit, so the turned add-on (its sides exchanged) is kept within it too.
    const bool across = clamp(record.ScaleX, record.ImageWidth);
    const bool down = clamp(record.ScaleY, record.ImageHeight);
    // Both clamps run before the ||, so a changed ScaleX does not skip the ScaleY check.
    return across || down;
}

// For example, -1 or 4 becomes 0 and the function returns true.
bool checkAddOnTurns(AddOnRecord& record)
{
    if (record.QuarterTurns >= 0 && record.QuarterTurns <= 3)
        return false;
    record.QuarterTurns = 0;
    return true;
}

} // namespace tavelin
