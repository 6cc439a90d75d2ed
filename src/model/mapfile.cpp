/*
 * Reads and writes map files: a header whose version decides which later fields exist, then
 * display settings, palette name, titles, thumbnail, line and text styles, the hex grid, level and
 * depth tables, add-ons and the first-hex label. readMapBytes walks these fields in order through
 * one ByteReader, using the helpers below and the cell and record readers, and may restart once
 * after switching palette. encodeMap writes the same order, always in the current layout with
 * every field present. Version tests compare five-character texts such as "V0.71" as strings,
 * which orders them correctly while versions keep the form "V", digit, ".", two digits.
 * readMapHeader repeats the leading reads to show header fields without changing the open map.
 */
#include "mapfile.h"

#include "filesystem.h"
#include "mapmodel.h"
#include "maprecords.h"
#include "numbers.h"
#include "palettetables.h"
#include "programinfo.h"

#include <algorithm>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// A header counts as a map header only when it starts with these characters; encodeMap writes
// "Vamor" followed by VersionTag().
constexpr const char* MapHeaderPrefix = "VamorV";

// Messages are optional: with no sink in the context, reading goes on silently and only the result
// reports what happened.
void show(const MapReadContext& context, MessageIcon icon, const std::string& title, const std::string& text)
{
    if (context.messages)
        context.messages->showMessage(icon, title, text);
}

bool isMapHeader(const std::string& header)
{
    // rfind from position 0 can only match at the very start, so this is a prefix test that does
    // not scan the rest of the header.
    return header.rfind(MapHeaderPrefix, 0) == 0;
}

// Fields 2 to 8: display switches, colour and background. Older files lack some of them.
void readDisplayFields(ByteReader& in, const std::string& version, MapModel& map, const fs::path& appFolder)
{
    MapProperties& p = map.Properties;
    // Files from V0.71 on hold four switches and a spare; older ones get LevelOrder and
    // ShowBldgText set to 0, while ShowElevText and ShowWaterText keep what the map held.
    if (version >= "V0.71") {
        p.LevelOrder = in.readInteger();
        p.ShowBldgText = in.readInteger();
        p.ShowElevText = in.readInteger();
        p.ShowWaterText = in.readInteger();
        in.readInteger();  // spare
    } else {
        p.LevelOrder = 0;
        p.ShowBldgText = 0;
    }
    // Background use is decided afresh on every read: only a stored name matching a file in
    // Backgrounds, ignoring case, turns it on; any other name is cleared, so it is not written
    // back.
    p.UseBackground = false;
    // Before V0.55 no colour is stored, and MapColor is left as it was.
    if (version >= "V0.55")
        p.MapColor = in.readLong();
    if (version >= "V0.62") {
        p.MapBackground = in.readShortText();
        const std::string name = trimmed(p.MapBackground);
        if (findFileNoCase(appFolder / "Backgrounds", name))
            p.UseBackground = true;
        else
            p.MapBackground.clear();
    } else {
        p.MapBackground.clear();
    }
}

void readTextStyles(ByteReader& in, const std::string& version, MapProperties& p)
{
    // Files before V0.98 store four styles; the fifth slot then copies the fourth, so every slot
    // read below is set.
    const int styles = version >= "V0.98" ? 5 : 4;
    for (int i = 0; i < styles; ++i) {
        TextStyle& s = p.TextStyles[std::size_t(i)];
        s.SizeCode = in.readInteger();
        s.TextType = in.readInteger();
        s.Color = in.readLong();
    }
    if (styles == 4)
        p.TextStyles[4] = p.TextStyles[3];
    if (version < "V0.71") {
        // Titles and depths were drawn in fixed styles before the styles were stored.
        p.TextStyles[0] = TextStyle{4, 3, 0};
        p.TextStyles[1] = TextStyle{p.TextStyles[3].SizeCode, 3, 0xFFFFFF};
    }
}

// A side bit is set where the neighbour lacks the thing; neighbours outside the stored grid add none.
Integer sideMaskOf(const MapGrid& grid, int col, int row, Integer HexCell::*field)
{
    Integer mask = 0;
    // Example: a water cell whose stored neighbours on sides 2 and 5 have no water gets sideBit(2)
    // | sideBit(5); a side facing off the stored grid stays clear.
    for (int side = 1; side <= 6; ++side) {
        const HexPos n = neighbour({col, row}, side);
        if (isStoredHex(n.col, n.row) && grid(n).*field == 0)
            mask = Integer(mask | sideBit(side));
    }
    return mask;
}

// Rebuilds every stored cell's masks from its neighbours after the whole grid is in place, since
// each mask depends on adjacent cells.
void recomputeWaterAndWallSides(MapGrid& grid)
{
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row) {
            HexCell& cell = grid(col, row);
            // A cell without water or wall has no sides; the member pointer lets one neighbour
            // walk serve both layers.
            cell.WaterSides = cell.Water != 0 ? sideMaskOf(grid, col, row, &HexCell::Water) : Integer(0);
            cell.WallSides = cell.Wall != 0 ? sideMaskOf(grid, col, row, &HexCell::Wall) : Integer(0);
        }
    }
}

void readAddOns(ByteReader& in, const std::string& version, MapModel& map, const MapReadContext& context,
                MapReadResult& result)
{
    // Existing add-ons go first, so a file before V0.60, which holds none, leaves the map with
    // none.
    map.AddOns.clear();
    if (version < "V0.60")
        return;
    // Records before V0.91 use the short layout, which readAddOnRecord is told about here.
    const bool shortRecords = version < "V0.91";
    const int count = in.readInteger();
    // The count comes from the file; stopping at pastEnd keeps a damaged or overlarge count from
    // looping over bytes that are not there.
    for (int i = 0; i < count && !in.pastEnd(); ++i) {
        AddOnRecord record = readAddOnRecord(in, shortRecords);
        if (in.pastEnd())
            break;  // a record the file does not hold in full is not an add-on
        if (map.addOnCount() >= MaxAddOns)
            continue;  // beyond the list's room: read and dropped
        // Scale and turn fixes are counted before the image is looked up, so an add-on later
        // dropped for a missing image still shows in these counts.
        if (clampAddOnScale(record))
            ++result.clampedAddOns;
        if (checkAddOnTurns(record))
            ++result.unturnedAddOns;
        // The image is looked up in Add-Ons by the trimmed file name, ignoring case; without it
        // the add-on is not kept.
        const auto image = findFileNoCase(context.appFolder / "Add-Ons", trimmed(record.FileName));
        if (!image) {
            ++result.droppedAddOns;
            continue;
        }
        map.AddOns.push_back(AddOn{std::move(record), true});
        // After push_back, addOnCount() is the new add-on's 1-based number, e.g. 3 for the third
        // one kept.
        if (context.addOnImageFound)
            context.addOnImageFound(map.addOnCount(), *image);
    }
    // One summary message per kind of fix, after all records, rather than one per add-on.
    if (result.clampedAddOns > 0) {
        show(context, MessageIcon::Information, "Add-Ons Made Smaller",
             std::to_string(result.clampedAddOns) +
                 " Add-on graphics were larger than the map can show, and have been made smaller.");
    }
    if (result.unturnedAddOns > 0) {
        show(context, MessageIcon::Information, "Add-Ons Shown Unturned",
             std::to_string(result.unturnedAddOns) +
                 " Add-on graphics had an unknown rotation, and are shown unrotated.");
    }
    if (result.droppedAddOns > 0) {
        show(context, MessageIcon::Information, "Graphics Not Available",
             std::to_string(result.droppedAddOns) + " Add-on graphics were not available, and have been removed.");
    }
}

void readTable(ByteReader& in, Table<Integer>& table)
{
    // A count of zero or less reads nothing and leaves the table as it was.
    const int count = in.readInteger();
    for (int n = 1; n <= count && !in.pastEnd(); ++n)
        table.set(n, in.readInteger());  // entries beyond the table's room are dropped
}

void resetWaterDepth(MapModel& map, const PaletteTables& palette)
{
    // Each water group's depth is the height of its palette graphic; this serves files before
    // V0.57, which store no depths.
    for (int n = 1; n <= palette.GroupCount[Layer::Water]; ++n)
        map.WaterDepth.set(n, palette.graphic(Layer::Water, n).Height);
}

} // namespace

std::string damagedMapMessage(const std::string& fileName, std::uintmax_t size)
{
    // Example: ("Forest.vrx", 5000) gives "The map file Forest.vrx is damaged: it ends after 5000
    // bytes."
    return "The map file " + fileName + " is damaged: it ends after " + std::to_string(size) + " bytes.";
}

std::string unreadableFileMessage(const fs::path& file, const FileReadProblem& problem)
{
    return "The file " + file.string() + " " + problem.problem + TwoLineBreaks + "Please check and try again.";
}

std::string mapVersionOf(std::string header)
{
    // A version written with a decimal comma, such as "V1,01", becomes "V1.01", so string
    // comparisons against "V0.71" and the like still hold.
    std::replace(header.begin(), header.end(), ',', '.');
    // Example: "VamorV1.01" gives the five characters from index 5, "V1.01"; a header of five
    // characters or fewer gives an empty version, which compares below every version tested.
    return header.size() > 5 ? header.substr(5, 5) : std::string();
}

std::string paletteNameToWrite(const MapModel& map, const PaletteTables& palette)
{
    // Basic is tested first: with StandardBase 2 and a map using nothing beyond Basic, the name is
    // "Basic", not "Intermediate". A StandardBase of 0 always gives the loaded palette's name.
    if (!map.BeyondBasic && palette.StandardBase >= 1)
        return "Basic";
    if (!map.BeyondIntermediate && palette.StandardBase == 2)
        return "Intermediate";
    return palette.CurrentPalette;
}

MapReadResult readMapBytes(std::span<const std::uint8_t> bytes, const std::string& fileName, MapModel& map,
                           PaletteTables& palette, const MapReadContext& context)
{
    MapReadResult result;
    // A map that names another installed palette is read twice: once up to the palette name, then,
    // with that palette loaded, in full.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass starts a fresh reader at byte 0, so the second pass re-reads everything with
        // the switched palette.
        ByteReader in(bytes);
        map.LoadingMap = true;
        const std::string header = in.readShortText();
        if (!isMapHeader(header)) {
            show(context, MessageIcon::Information, "Wrong File Type",
                 "The file " + fileName + " is not a Korvane Tavelin data file." + TwoLineBreaks +
                     "Please check and try again.");
            map.LoadingMap = false;
            result.status = MapReadStatus::WrongFileType;
            return result;
        }
        const std::string version = mapVersionOf(header);
        result.version = version;

        readDisplayFields(in, version, map, context.appFolder);
        // Cells are cleared and use counts recreated for the current palette before any cell is
        // read; on the second pass this sizes them for the switched palette.
        clearAllCells(map, palette);

        std::string stored = in.readShortText();
        // For files before V0.85 the text read here is replaced: they count as Basic.
        if (version < "V0.85")
            stored = "Basic";
        result.paletteName = stored;
        std::string wanted = stored;
        // A stored Basic or Intermediate is met by the loaded palette when it includes that
        // standard set, so no switch is asked for; e.g. "basic" with StandardBase 1 keeps the
        // loaded palette.
        if (equalsNoCase(wanted, "basic") && palette.StandardBase >= 1) {
            wanted = palette.CurrentPalette;
            map.BeyondBasic = false;
            map.BeyondIntermediate = false;
        } else if (equalsNoCase(wanted, "intermediate") && palette.StandardBase == 2) {
            wanted = palette.CurrentPalette;
            map.BeyondBasic = true;
            map.BeyondIntermediate = false;
        }
        // The switch is tried only on the first pass, only when the palette differs from the
        // loaded one, a callback is given and the palettes folder holds NAME/Palette.pal; a failed
        // switch falls through and reads the whole file with the loaded palette.
        if (pass == 0 && wanted != palette.CurrentPalette && context.switchPalette &&
            findPathNoCase(context.palettesFolder, wanted + "/" + "Palette.pal")) {
            if (context.switchPalette(wanted)) {
                result.paletteSwitched = true;
                continue;
            }
        }

        MapProperties& p = map.Properties;
        if (version >= "V0.54") {
            p.MapTitle = in.readShortText();
            p.MapCredits = in.readShortText();
            p.MapDescription = in.readShortText();
        }
        if (version >= "V0.80")
            result.thumbnail = in.readLongBytes(MaxThumbnailBytes);
        p.HexLineType = in.readInteger();
        p.HexLineWidth = in.readInteger();
        p.HexLineColor = in.readLong();
        readTextStyles(in, version, p);

        // Both flags are recomputed from the cells read below, whatever the palette-name handling
        // set above.
        map.BeyondBasic = false;
        map.BeyondIntermediate = false;
        const HexCellLayout layout = hexCellLayoutOf(version);
        // Files up to V0.98 hold no cells for the first stored column, which stays as
        // clearAllCells left it: "V0.98" starts at StoredFirstColumn + 1, "V0.99" at
        // StoredFirstColumn.
        const int firstColumn = version > "V0.98" ? StoredFirstColumn : StoredFirstColumn + 1;
        for (int col = firstColumn; col <= StoredLastColumn; ++col) {
            for (int row = StoredFirstRow; row <= StoredLastRow; ++row) {
                HexCell& cell = map.Grid(col, row);
                cell = readHexCell(in, layout, palette);
                // Use counts and Beyond flags follow each cell as it is read, so no rebuild is
                // needed afterwards.
                countCell(map.UseCount, cell, +1);
                noteBeyondStandard(map, palette, cell);
            }
        }

        if (version >= "V0.54")
            readTable(in, map.LevelValue);
        else
            resetLevelValue(map, palette);
        if (version >= "V0.57")
            readTable(in, map.WaterDepth);
        else
            resetWaterDepth(map, palette);

        // For files before V0.52 the water and wall sides are rebuilt from neighbours, after the
        // whole grid is read.
        if (version < "V0.52")
            recomputeWaterAndWallSides(map.Grid);

        readAddOns(in, version, map, context, result);

        // Files before V0.61 hold no first-hex label, and the map keeps the one it had.
        if (version >= "V0.61")
            setFirstHex(p, in.readShortText());

        // Running past the end is checked once, at the end: the map keeps what was read and the
        // result is flagged damaged.
        if (in.pastEnd()) {
            result.damaged = true;
            show(context, MessageIcon::Warning, "Damaged Map File", damagedMapMessage(fileName, bytes.size()));
        }
        map.LoadingMap = false;
        return result;
    }
    map.LoadingMap = false;
    return result;
}

MapReadResult readMap(const fs::path& file, MapModel& map, PaletteTables& palette, const MapReadContext& context)
{
    // Only the file name goes into the content messages; the unreadable message uses the full
    // path.
    const std::string name = file.filename().string();
    Bytes bytes;
    const FileReadProblem problem = readWholeFileExplained(file, bytes);
    // On a missing or unreadable file the map and palette are left untouched, and the status tells
    // which case occurred.
    if (!problem.ok()) {
        MapReadResult result;
        result.status = problem.missing ? MapReadStatus::NoSuchFile : MapReadStatus::Unreadable;
        if (problem.missing)
            show(context, MessageIcon::Information, "No Such File",
                 "The file " + name + " does not exist." + TwoLineBreaks + "Please check and try again.");
        else
            show(context, MessageIcon::Information, UnreadableFileTitle, unreadableFileMessage(file, problem));
        return result;
    }
    return readMapBytes(bytes, name, map, palette, context);
}

Bytes encodeMap(const MapModel& map, const PaletteTables& palette, std::span<const std::uint8_t> thumbnail)
{
    const MapProperties& p = map.Properties;
    ByteWriter out;
    // Fields follow the order readMapBytes reads for the newest version, with every optional field
    // present; a change here needs the same change there and in readMapHeader.
    out.writeShortText("Vamor" + VersionTag());
    out.writeInteger(p.LevelOrder);
    out.writeInteger(p.ShowBldgText);
    out.writeInteger(p.ShowElevText);
    out.writeInteger(p.ShowWaterText);
    out.writeInteger(0);  // spare
    out.writeLong(p.MapColor);
    out.writeShortText(p.MapBackground);
    out.writeShortText(paletteNameToWrite(map, palette));
    out.writeShortText(p.MapTitle);
    out.writeShortText(p.MapCredits);
    out.writeShortText(p.MapDescription);
    out.writeLongBytes(thumbnail);
    out.writeInteger(p.HexLineType);
    out.writeInteger(p.HexLineWidth);
    out.writeLong(p.HexLineColor);
    for (const TextStyle& s : p.TextStyles) {
        out.writeInteger(s.SizeCode);
        out.writeInteger(s.TextType);
        out.writeLong(s.Color);
    }
    // All columns from StoredFirstColumn are written, as readers of versions after V0.98 expect.
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
            writeHexCell(out, map.Grid(col, row));
    }
    // Table lengths come from the loaded palette's group counts, and readTable restores entries 1
    // to that count.
    const int levels = palette.GroupCount[Layer::Levels];
    out.writeInteger(Integer(levels));
    for (int n = 1; n <= levels; ++n)
        out.writeInteger(map.LevelValue[n]);
    const int depths = palette.GroupCount[Layer::Water];
    out.writeInteger(Integer(depths));
    for (int n = 1; n <= depths; ++n)
        out.writeInteger(map.WaterDepth[n]);
    out.writeInteger(Integer(map.addOnCount()));
    for (const AddOn& addOn : map.AddOns)
        writeAddOnRecord(out, addOn.record);
    out.writeShortText(p.FirstHex);
    return out.take();
}

std::string writeMap(const fs::path& file, const MapModel& map, const PaletteTables& palette,
                     std::span<const std::uint8_t> thumbnail)
{
    // The whole file is built in memory first and then replaced atomically, so a failure while
    // encoding never touches the file.
    const Bytes bytes = encodeMap(map, palette, thumbnail);
    return writeFileAtomically(file, bytes);
}

MapHeader readMapHeader(const fs::path& file)
{
    MapHeader h;
    Bytes bytes;
    // A file that cannot be read, or is not a map, gives valid false with every other field empty.
    if (!readWholeFile(file, bytes))
        return h;
    ByteReader in(bytes);
    const std::string header = in.readShortText();
    if (!isMapHeader(header))
        return h;
    h.valid = true;
    h.version = mapVersionOf(header);
    // Steps over the fields readMapBytes reads before the palette name (display switches, colour,
    // background name), which the Open dialog does not show.
    if (h.version >= "V0.71")
        in.skip(10);
    if (h.version >= "V0.55")
        in.readLong();
    if (h.version >= "V0.62")
        in.readShortText();
    h.paletteName = in.readShortText();
    if (h.version < "V0.85")
        h.paletteName = "Basic";
    if (h.version >= "V0.54") {
        h.title = in.readShortText();
        h.credits = in.readShortText();
        h.description = in.readShortText();
    }
    if (h.version >= "V0.80")
        h.thumbnail = in.readLongBytes(MaxThumbnailBytes);
    return h;
}

std::string readMapPaletteName(const fs::path& file)
{
    const MapHeader h = readMapHeader(file);
    // An invalid header gives an empty name, never the "Basic" default.
    return h.valid ? h.paletteName : std::string();
}

} // namespace tavelin
