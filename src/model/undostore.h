#pragma once

#include "binaryio.h"
#include "messages.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavelin {

struct MapModel;
struct PaletteTables;

inline constexpr int UndoDepth = 10;
inline constexpr const char* UndoFilePrefix = "UndoFile";
inline constexpr const char* UndoHeader = "VamorUndoFile";

// Snapshots of the hex grid and use counts in the program folder ("UndoFile0".."UndoFile9"), and
// the stack that moves back and forth among them. A snapshot is taken when a run of edits ends
// (a checkpoint), not after every stroke; map properties, tables and add-ons are not part of it.
class UndoStore {
public:
    UndoStore(std::filesystem::path folder, MessageSink& messages) : m_folder(std::move(folder)), m_messages(messages) {}

    // Forgets every snapshot and stores the current map as the only one.
    void reset(MapModel& map, const PaletteTables& palette);
    // Stores the current map as a new snapshot when it changed since the last one.
    void checkpoint(MapModel& map, const PaletteTables& palette);
    // Return true when a snapshot was restored (the whole map needs a redraw). A restore that
    // fails (missing or damaged snapshot) is reported and leaves the map and the position as they
    // were. Redo with pending edits stores them instead: they have replaced the redo future.
    bool undo(MapModel& map, const PaletteTables& palette);
    bool redo(MapModel& map, const PaletteTables& palette);
    // Removes every "UndoFile*" of the folder (reset and exit).
    void deleteSnapshots() const;

    bool canUndo() const { return m_pos > 0; }
    bool canRedo() const { return m_pos < m_top; }
    // Redo as the user sees it: nothing is redoable once the map has been edited after an undo.
    bool canRedo(const MapModel& map) const;
    int position() const { return m_pos; }
    int top() const { return m_top; }
    int slotAt(int position) const { return m_slots[std::size_t(position)]; }
    // Names the snapshot at the current position for as long as the store lives: a snapshot
    // stored later never gets the same number, even when it reuses a slot or a position.
    std::uint64_t snapshotId() const { return m_ids[std::size_t(m_pos)]; }
    std::filesystem::path snapshotPath(int slot) const;
    // The first error met while storing a snapshot since the last reset, empty when none.
    const std::string& lastWriteError() const { return m_writeError; }

private:
    // The write error, empty when stored; the stack moves only when the snapshot was written.
    std::string push(const MapModel& map, const PaletteTables& palette);
    std::string store(int slot, const MapModel& map, const PaletteTables& palette);
    bool restore(int slot, MapModel& map, const PaletteTables& palette);

    std::filesystem::path m_folder;
    MessageSink& m_messages;
    std::array<int, UndoDepth> m_slots{};
    std::array<std::uint64_t, UndoDepth> m_ids{};
    std::uint64_t m_lastId = 0;
    int m_pos = 0;
    int m_top = 0;
    std::string m_writeError;
};

// The snapshot file's bytes, and reading them back into the map (false when the header is wrong).
// Use counts are read with the palette's current group counts.
Bytes encodeSnapshot(const MapModel& map, const PaletteTables& palette);
bool decodeSnapshot(std::span<const std::uint8_t> bytes, MapModel& map, const PaletteTables& palette);

} // namespace tavelin
