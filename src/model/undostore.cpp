#include "undostore.h"

#include "mapmodel.h"
#include "maprecords.h"
#include "palettetables.h"

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Use counts stored per layer: entries 1..N, N the layer's largest value (path layers count slots,
// layer 5 the Paths group's).
int snapshotCountsOf(const PaletteTables& palette, int layer)
{
    const int group = groupOfLayer(layer);
    return palette.GroupCount[std::size_t(group)] * (isPathLayer(layer) ? PathConfigurations : 1);
}

} // namespace

Bytes encodeSnapshot(const MapModel& map, const PaletteTables& palette)
{
    ByteWriter out;
    out.writeShortText(UndoHeader);
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
            writeHexCell(out, map.Grid(col, row));
    }
    for (int layer = 0; layer < Layer::Count; ++layer) {
        const int n = snapshotCountsOf(palette, layer);
        for (int v = 1; v <= n; ++v)
            out.writeInteger(Integer(map.UseCount.count(v, layer)));
    }
    return out.take();
}

bool decodeSnapshot(std::span<const std::uint8_t> bytes, MapModel& map, const PaletteTables& palette)
{
    ByteReader in(bytes);
    if (in.readShortText() != UndoHeader)
        return false;
    // The cells are read aside first: a snapshot cut short leaves the map as it was.
    MapGrid grid = map.Grid;
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col) {
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
            grid(col, row) = readHexCell(in, HexCellLayout::Bytes108, palette);
    }
    if (in.pastEnd())
        return false;
    map.LoadingMap = true;
    map.Grid = grid;
    // A palette with more graphics than when the snapshot was stored reads its extra counts as 0.
    map.UseCount.recreate(std::max(map.UseCount.lastValue(), palette.UseSpan + 20));
    for (int layer = 0; layer < Layer::Count; ++layer) {
        const int n = snapshotCountsOf(palette, layer);
        for (int v = 1; v <= n; ++v)
            map.UseCount.add(v, layer, in.readInteger());
    }
    map.LoadingMap = false;
    return true;
}

fs::path UndoStore::snapshotPath(int slot) const
{
    return m_folder / (UndoFilePrefix + std::to_string(slot));
}

std::string UndoStore::store(int slot, const MapModel& map, const PaletteTables& palette)
{
    std::string error = writeFileAtomically(snapshotPath(slot), encodeSnapshot(map, palette));
    if (!error.empty() && m_writeError.empty())
        m_writeError = error;
    return error;
}

bool UndoStore::restore(int slot, MapModel& map, const PaletteTables& palette)
{
    const fs::path file = snapshotPath(slot);
    Bytes bytes;
    if (!readWholeFile(file, bytes)) {
        m_messages.showMessage(MessageIcon::Information, "No Such File",
                               "The file " + file.string() + " does not exist." + TwoLineBreaks +
                                   "Please check and try again.");
        return false;
    }
    if (!decodeSnapshot(bytes, map, palette)) {
        m_messages.beep();
        m_messages.showMessage(MessageIcon::Warning, "Damaged Undo File",
                               "The file " + file.string() + " is not a complete undo snapshot." + TwoLineBreaks +
                                   "The map is left as it is.");
        return false;
    }
    return true;
}

void UndoStore::deleteSnapshots() const
{
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(UndoFilePrefix, 0) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

void UndoStore::reset(MapModel& map, const PaletteTables& palette)
{
    deleteSnapshots();
    m_pos = 0;
    m_top = 0;
    m_slots.fill(0);
    m_ids.fill(0);
    m_ids[0] = ++m_lastId;
    m_writeError.clear();
    map.UndoPending = false;
    store(0, map, palette);
}

std::string UndoStore::push(const MapModel& map, const PaletteTables& palette)
{
    // The snapshot is written before the stack moves, so that the stack never names a slot whose
    // file holds something else (an older round's snapshot) after a failed write.
    const int slot = (m_slots[std::size_t(m_pos)] + 1) % UndoDepth;
    std::string error = store(slot, map, palette);
    if (!error.empty())
        return error;
    if (m_pos == UndoDepth - 1) {
        // The oldest snapshot is forgotten; its slot number comes round again.
        for (int p = 1; p < UndoDepth; ++p) {
            m_slots[std::size_t(p - 1)] = m_slots[std::size_t(p)];
            m_ids[std::size_t(p - 1)] = m_ids[std::size_t(p)];
        }
    } else {
        ++m_pos;
    }
    m_top = m_pos;
    m_slots[std::size_t(m_pos)] = slot;
    m_ids[std::size_t(m_pos)] = ++m_lastId;
    return {};
}

void UndoStore::checkpoint(MapModel& map, const PaletteTables& palette)
{
    // A failed write keeps the edits pending: the next checkpoint tries again.
    if (map.UndoPending && push(map, palette).empty())
        map.UndoPending = false;
}

bool UndoStore::undo(MapModel& map, const PaletteTables& palette)
{
    if (map.UndoPending) {
        // The current state becomes redoable; if it cannot be stored, undoing would lose it.
        const std::string error = push(map, palette);
        if (!error.empty()) {
            m_messages.showMessage(MessageIcon::Warning, "Undo",
                                   std::string("The map's latest changes could not be stored for Redo:") +
                                       TwoLineBreaks + error + TwoLineBreaks + "Nothing was undone.");
            return false;
        }
        map.UndoPending = false;
    }
    if (m_pos == 0) {
        m_messages.beep();
        return false;
    }
    // The position moves only once its snapshot is back in the map.
    if (!restore(m_slots[std::size_t(m_pos - 1)], map, palette))
        return false;
    --m_pos;
    return true;
}

bool UndoStore::canRedo(const MapModel& map) const
{
    return !map.UndoPending && canRedo();
}

bool UndoStore::redo(MapModel& map, const PaletteTables& palette)
{
    // Edits since the last undo start a new future: what was undone before them cannot come back
    // over them. They are stored as the newest snapshot instead.
    if (map.UndoPending)
        checkpoint(map, palette);
    if (!canRedo(map)) {
        m_messages.beep();
        return false;
    }
    if (!restore(m_slots[std::size_t(m_pos + 1)], map, palette))
        return false;
    ++m_pos;
    return true;
}

} // namespace tavelin
