/*
 * Keeps crash-recovery copies of open maps in a private folder. Each running designer owns a
 * RecoverySlot named map-<pid>-<milliseconds>-<random>, with a .lock file it keeps locked with
 * flock for its lifetime, a .vrx map and a .recovery sidecar text describing it.
 * listRecoveryCopies groups the folder's files by slot, treats a slot whose lock is held as
 * running, removes leftover locks and temporaries, and judges only the other slots for damage;
 * discarding, moving aside and adopting then act on the copies it returned.
 */
#include "model/recoverystore.h"

#include "model/binaryio.h"
#include "model/mapfile.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "model/privatefiles.h"
#include "model/privatefolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Must be the sidecar's first line exactly, or decodeRecoveryInfo refuses it.
constexpr const char* SidecarHeader = "korvane-map recovery 1";
constexpr const char* SlotPrefix = "map-";
constexpr const char* MapSuffix = ".vrx";
constexpr const char* SidecarSuffix = ".recovery";
constexpr const char* LockSuffix = ".lock";
constexpr const char* DamagedFolder = "damaged";
// Both the read limit for a sidecar file and the largest text decodeRecoveryInfo accepts.
constexpr std::uintmax_t MaxSidecarBytes = 64 * 1024;

// Values are kept on one line: a backslash and a line break are written as escapes.
std::string escaped(std::string_view value)
{
    // A title of a, line break, b is written as the four characters a\nb, so each value stays on
    // its own sidecar line.
    std::string out;
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// The exact inverse of escaped: a backslash at the end, or before anything other than n, r or a
// second backslash, makes the whole value invalid.
std::optional<std::string> unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        if (value[i] == '\\')
            out += '\\';
        else if (value[i] == 'n')
            out += '\n';
        else if (value[i] == 'r')
            out += '\r';
        else
            return std::nullopt;
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The slot a file of ours belongs to: "map-" and letters, digits and dashes, then one of our
// suffixes. Empty for any other name.
std::string slotOf(const std::string& name, const char*& suffix)
{
    // For "map-12-34.lock" the slot is "map-12-34"; "map-.vrx" (nothing after the prefix), a slot
    // over 64 characters or an upper-case letter gives empty, and suffix is then left untouched.
    for (const char* s : {MapSuffix, SidecarSuffix, LockSuffix}) {
        if (!endsWith(name, s) || name.rfind(SlotPrefix, 0) != 0)
            continue;
        const std::string slot = name.substr(0, name.size() - std::string_view(s).size());
        if (slot.size() <= std::string_view(SlotPrefix).size() || slot.size() > 64)
            return {};
        const bool plain = std::all_of(slot.begin(), slot.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-';
        });
        if (!plain)
            return {};
        suffix = s;
        return slot;
    }
    return {};
}

// Opens the slot's lock file without following a link. -1 when it cannot be opened.
int openLock(const fs::path& file, bool create)
{
    // O_NONBLOCK keeps the open from waiting when a FIFO has the lock's name.
    return ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
}

// Whether a designer holds the lock (a lock file that cannot be opened counts as held: nothing of
// a slot that might be in use is touched).
bool lockHeld(const fs::path& file)
{
    // A missing, linked or foreign lock file counts as not held; the ENOENT test below covers a
    // file removed between this check and the open.
    if (!isPrivateFile(file))
        return false;
    const int fd = openLock(file, false);
    if (fd < 0)
        return errno != ENOENT;
    // flock locks belong to the open file description, so a lock held through any other
    // descriptor, this process's own slot included, makes this fail; when it succeeds, closing the
    // descriptor releases it again.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Checks in order and returns the first reason found; the sidecar is decoded and the map fully
// read with readMapBytes, so an empty result means both parse.
std::string damageOf(const RecoveryCopy& copy, bool hasMap, bool hasSidecar)
{
    if (!hasMap)
        return "the map file of the copy is missing";
    if (!hasSidecar)
        return "the description of the copy is missing";
    Bytes bytes;
    if (!readPrivateFile(copy.sidecar, MaxSidecarBytes, bytes))
        return "the description of the copy cannot be read";
    if (!decodeRecoveryInfo(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return "the description of the copy is damaged";
    if (!readPrivateFile(copy.map, MaxWholeFileBytes, bytes))
        return "the map file of the copy cannot be read";
    MapModel map;
    PaletteTables palette;
    const MapReadResult result = readMapBytes(bytes, copy.map.filename().string(), map, palette, MapReadContext{});
    if (result.status != MapReadStatus::Ok)
        return "the copy is not a map file";
    if (result.damaged)
        return "the map file of the copy ends early";
    return {};
}

void removeFile(const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
}

}  // namespace

RecoverySnapshot takeRecoverySnapshot(const MapModel& map, const PaletteTables& palette, const std::string& original,
                                      std::int64_t savedAt)
{
    RecoverySnapshot snapshot;
    // savedAt is taken as given; the palette name is the one paletteNameToWrite picks for this
    // map.
    snapshot.map = encodeMap(map, palette, {});
    snapshot.info.original = original;
    snapshot.info.title = map.Properties.MapTitle;
    snapshot.info.palette = paletteNameToWrite(map, palette);
    snapshot.info.savedAt = savedAt;
    return snapshot;
}

std::string encodeRecoveryInfo(const RecoveryInfo& info)
{
    // The result is the header line, then original=, title=, palette= and saved= lines; every
    // line, the last too, ends with a newline, which decodeRecoveryInfo requires.
    std::string text = std::string(SidecarHeader) + "\n";
    text += "original=" + escaped(info.original) + "\n";
    text += "title=" + escaped(info.title) + "\n";
    text += "palette=" + escaped(info.palette) + "\n";
    text += "saved=" + std::to_string(info.savedAt) + "\n";
    return text;
}

std::optional<RecoveryInfo> decodeRecoveryInfo(std::string_view text)
{
    if (text.size() > MaxSidecarBytes)
        return std::nullopt;
    RecoveryInfo info;
    bool headerSeen = false;
    bool savedSeen = false;
    // Keys split at the first '=', so values may hold '='; a key seen twice keeps its last value,
    // and empty text fails because no header was seen.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;  // a sidecar cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!headerSeen) {
            if (line != SidecarHeader)
                return std::nullopt;
            headerSeen = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, equals);
        const std::optional<std::string> value = unescaped(line.substr(equals + 1));
        if (!value)
            return std::nullopt;
        if (key == "original") {
            info.original = *value;
        } else if (key == "title") {
            info.title = *value;
        } else if (key == "palette") {
            info.palette = *value;
        } else if (key == "saved") {
            // At most 18 digits keeps the value below the 19-digit int64 limit, so stoll cannot
            // throw; signs, spaces and an empty value are refused.
            if (value->empty() || value->size() > 18 ||
                !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            info.savedAt = std::stoll(*value);
            savedSeen = true;
        }
        // Other keys are left for later versions.
    }
    if (!headerSeen || !savedSeen)
        return std::nullopt;
    return info;
}

std::optional<fs::path> defaultRecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return fs::path(state) / "korvane-map" / "recovery";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return fs::path(home) / ".local" / "state" / "korvane-map" / "recovery";
    return std::nullopt;
}

std::vector<RecoveryCopy> listRecoveryCopies(const fs::path& folder)
{
    struct Files {
        bool map = false, sidecar = false, lock = false;
    };
    // Ordered by slot name, which is the tie order the final stable sort keeps.
    std::map<std::string, Files> slots;
    std::vector<fs::path> temporaries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const char* suffix = nullptr;
        const std::string slot = slotOf(name, suffix);
        if (!slot.empty()) {
            // A file of ours by name that is a link or belongs to someone else is ignored, as if
            // absent.
            if (!isPrivateFile(it->path()))
                continue;
            // The pointer comparison works because slotOf sets suffix to one of these same
            // constants.
            Files& files = slots[slot];
            (suffix == MapSuffix ? files.map : suffix == SidecarSuffix ? files.sidecar : files.lock) = true;
        } else if (name.rfind(std::string(".") + SlotPrefix, 0) == 0 && name.find(".tmp") != std::string::npos) {
            temporaries.push_back(it->path());
        }
    }
    std::vector<RecoveryCopy> copies;
    std::vector<std::string> runningSlots;
    for (const auto& [slot, files] : slots) {
        const bool running = lockHeld(folder / (slot + LockSuffix));
        if (running)
            runningSlots.push_back(slot);
        // A slot with only a lock left is no copy; its lock is removed unless a designer still
        // holds it.
        if (!files.map && !files.sidecar) {
            if (!running)
                removeFile(folder / (slot + LockSuffix));
            continue;
        }
        RecoveryCopy copy;
        copy.slot = slot;
        copy.map = folder / (slot + MapSuffix);
        copy.sidecar = folder / (slot + SidecarSuffix);
        copy.running = running;
        Bytes bytes;
        // An unreadable or undecodable sidecar leaves copy.info default-constructed; damageOf then
        // reports why.
        if (files.sidecar && readPrivateFile(copy.sidecar, MaxSidecarBytes, bytes))
            if (auto info = decodeRecoveryInfo(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
                copy.info = *info;
        // A running designer may be between writing its copy and its sidecar: only copies left
        // behind are judged.
        if (!running)
            copy.damage = damageOf(copy, files.map, files.sidecar);
        copies.push_back(std::move(copy));
    }
    // What a killed write left is no copy (only renamed files are); a running designer's write in
    // progress is left alone.
    for (const fs::path& temporary : temporaries) {
        const std::string name = temporary.filename().string();
        // The trailing dot keeps slot map-1-2-3 from claiming files named .map-1-2-34 and so on.
        const bool inProgress = std::any_of(runningSlots.begin(), runningSlots.end(), [&name](const std::string& slot) {
            return name.rfind("." + slot + ".", 0) == 0;
        });
        if (!inProgress)
            removeFile(temporary);
    }
    // Oldest saved first; equal times keep slot-name order.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.info.savedAt < b.info.savedAt; });
    return copies;
}

// Stops at the first file that cannot be deleted and reports it; fs::remove treats a missing file
// as no error.
std::string discardRecoveryCopy(const RecoveryCopy& copy)
{
    std::error_code ec;
    // The sidecar goes first: a map without one is never taken for a copy being kept.
    for (const fs::path& file : {copy.sidecar, copy.map}) {
        fs::remove(file, ec);
        if (ec)
            return file.string() + " cannot be deleted: " + ec.message();
    }
    if (!copy.running)
        removeFile(copy.map.parent_path() / (copy.slot + LockSuffix));
    return {};
}

std::string moveRecoveryCopyAside(const RecoveryCopy& copy, fs::path& movedTo)
{
    // movedTo is set before anything is tried, so a caller sees the intended folder even on
    // failure.
    movedTo = copy.map.parent_path() / DamagedFolder;
    if (std::string problem = makePrivateFolder(movedTo); !problem.empty())
        return movedTo.string() + " " + problem;
    std::error_code ec;
    for (const fs::path& file : {copy.map, copy.sidecar}) {
        // symlink_status checks the name itself, so a link is moved rather than its target, and a
        // missing file is skipped.
        if (!fs::exists(fs::symlink_status(file, ec)))
            continue;
        fs::rename(file, movedTo / file.filename(), ec);
        if (ec)
            return file.string() + " cannot be moved: " + ec.message();
    }
    // The lock file goes whether or not the slot is running.
    removeFile(copy.map.parent_path() / (copy.slot + LockSuffix));
    return {};
}

std::string recoveryTimeText(std::int64_t savedAt)
{
    const std::time_t time = std::time_t(savedAt);
    std::tm local{};
    // Shown in local time as YYYY-MM-DD HH:MM; a value localtime_r cannot convert gives "?".
    if (!::localtime_r(&time, &local))
        return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Both the recovery folder and its parent are made private before use. The slot name joins the
// process id, the milliseconds since the epoch and a random number below 100000, e.g.
// map-4211-123456-372. On any failure m_problem is set and m_lock stays -1, and every later call
// returns it or does nothing.
RecoverySlot::RecoverySlot(fs::path folder) : m_folder(std::move(folder))
{
    if (m_folder.empty() || !m_folder.is_absolute()) {
        m_problem = "no absolute folder was given";
        return;
    }
    // The program's own folder in the state folder is private too.
    for (const fs::path& made : {m_folder.parent_path(), m_folder}) {
        if (std::string problem = makePrivateFolder(made); !problem.empty()) {
            m_problem = made.string() + " " + problem;
            return;
        }
    }
    std::random_device seed;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    m_slot = std::string(SlotPrefix) + std::to_string(::getpid()) + "-" + std::to_string(now) + "-" +
             std::to_string(seed() % 100000);
    const fs::path lock = m_folder / (m_slot + LockSuffix);
    // O_EXCL refuses a lock file that already exists under this name, so two slots never share
    // one; the flock is held until the destructor closes the descriptor.
    m_lock = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        m_problem = lock.string() + " cannot be locked";
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
    }
}

RecoverySlot::~RecoverySlot()
{
    if (m_lock < 0)
        return;
    // Map and sidecar go first, then the lock file, and the lock itself is released last by close.
    discard();
    removeFile(m_folder / (m_slot + LockSuffix));
    ::close(m_lock);
}

fs::path RecoverySlot::mapPath() const
{
    return m_folder / (m_slot + MapSuffix);
}

fs::path RecoverySlot::sidecarPath() const
{
    return m_folder / (m_slot + SidecarSuffix);
}

std::string RecoverySlot::write(std::span<const std::uint8_t> mapBytes, const RecoveryInfo& info) const
{
    if (!m_problem.empty())
        return m_problem;
    // The map is replaced before the sidecar, so for a moment the new map may sit beside the old
    // sidecar; listRecoveryCopies does not judge running slots, which covers this.
    if (std::string error = writePrivateFile(mapPath(), mapBytes); !error.empty())
        return error;
    const std::string text = encodeRecoveryInfo(info);
    return writePrivateFile(sidecarPath(),
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void RecoverySlot::discard() const
{
    if (!m_problem.empty())
        return;
    removeFile(sidecarPath());
    removeFile(mapPath());
}

std::string RecoverySlot::adopt(const RecoveryCopy& copy)
{
    if (!m_problem.empty())
        return m_problem;
    std::error_code ec;
    // The copy's map is renamed into this slot first; the copy's own sidecar and lock are removed
    // only after a new sidecar with the same info is written under this slot's name.
    fs::rename(copy.map, mapPath(), ec);
    if (ec)
        return copy.map.string() + " cannot be moved: " + ec.message();
    const std::string text = encodeRecoveryInfo(copy.info);
    if (std::string error =
            writePrivateFile(sidecarPath(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        !error.empty())
        return error;
    removeFile(copy.sidecar);
    removeFile(copy.map.parent_path() / (copy.slot + LockSuffix));
    return {};
}

}  // namespace tavelin
