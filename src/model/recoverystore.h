#pragma once

#include "model/binaryio.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavelin {

// Recovery copies: while a map has unsaved edits the designer keeps an ordinary map file of it in
// a private folder of the user's state folder, with a small description beside it (the sidecar)
// naming the map's own file. They are never the user's file: a copy is removed when the map is
// saved or dropped, and one left by a designer that ended without that (a crash, a kill, a power
// cut) is offered at the next start.

inline constexpr const char* RecoveryUntitled = "Untitled";

// What the sidecar says about a copy.
struct RecoveryInfo {
    std::string original;  // the map's own file; empty for an untitled map
    std::string title;     // the map's title when the copy was written
    std::string palette;
    std::int64_t savedAt = 0;  // seconds since 1970-01-01 UTC
};

struct MapModel;
struct PaletteTables;

// What a recovery copy is written from: the map as the bytes of its file (without a thumbnail)
// and the sidecar's facts, taken at once from the live map so that the writing can go on while
// the map is edited.
struct RecoverySnapshot {
    Bytes map;
    RecoveryInfo info;
};
RecoverySnapshot takeRecoverySnapshot(const MapModel& map, const PaletteTables& palette, const std::string& original,
                                      std::int64_t savedAt);

// The sidecar's text, and reading it back (nothing when it is not a sidecar of ours).
std::string encodeRecoveryInfo(const RecoveryInfo& info);
std::optional<RecoveryInfo> decodeRecoveryInfo(std::string_view text);

// One copy found in the recovery folder.
struct RecoveryCopy {
    std::string slot;  // the name its files share
    std::filesystem::path map;
    std::filesystem::path sidecar;
    RecoveryInfo info;
    bool running = false;  // the designer that keeps it is still running
    std::string damage;    // why it cannot be recovered; empty for a sound copy
};

// $XDG_STATE_HOME/korvane-map/recovery, else ~/.local/state/korvane-map/recovery; nothing when
// neither variable gives an absolute folder.
std::optional<std::filesystem::path> defaultRecoveryFolder();

// The copies in `folder`, oldest first. Only files named as this program names them are looked
// at; the work files of writes that a kill interrupted are removed, as are locks of designers that
// ended leaving no copy.
std::vector<RecoveryCopy> listRecoveryCopies(const std::filesystem::path& folder);

// Deletes a copy and its sidecar. An empty text, or the reason.
std::string discardRecoveryCopy(const RecoveryCopy& copy);

// Moves a damaged copy's files into the folder "damaged" beside them (private like the folder);
// `movedTo` names that folder. An empty text, or the reason.
std::string moveRecoveryCopyAside(const RecoveryCopy& copy, std::filesystem::path& movedTo);

// Time "YYYY-MM-DD HH:MM" in local time.
std::string recoveryTimeText(std::int64_t savedAt);

// The slot of one running designer: the names of its copy and sidecar, and a lock held while the
// designer lives, by which the next start tells a copy left behind from one still being kept.
class RecoverySlot {
public:
    // Makes the folder and the one above it private (see makePrivateFolder) and takes a slot of its
    // own in it.
    explicit RecoverySlot(std::filesystem::path folder);
    // Removes the copy, the sidecar and the lock: a designer that ends cleanly leaves nothing.
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;

    // Empty when the slot can be used; otherwise why not (then nothing is ever written).
    const std::string& problem() const { return m_problem; }
    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path mapPath() const;
    std::filesystem::path sidecarPath() const;

    // Writes the copy and then its sidecar, each atomically. It changes nothing in the object, so
    // a thread of its own may run it while the next copy is being prepared. An empty text, or the
    // reason.
    std::string write(std::span<const std::uint8_t> mapBytes, const RecoveryInfo& info) const;
    // Removes the copy and its sidecar (the map was saved or dropped).
    void discard() const;
    // Makes a copy left behind by another designer this slot's own: its map file is moved here and
    // the sidecar written anew, so that it stays safe until this designer saves or drops it.
    std::string adopt(const RecoveryCopy& copy);

private:
    std::filesystem::path m_folder;
    std::string m_slot;
    std::string m_problem;
    int m_lock = -1;
};

}  // namespace tavelin
