#pragma once

#include "model/binaryio.h"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <future>
#include <memory>

namespace tavelin {

class DesignerShell;
class FileCommands;
class RecoverySlot;

// The recovery copy of the open map: while it has unsaved edits, an ordinary map file of it is
// written into the recovery folder every AutoSaveSeconds and when the designer loses the focus.
// The map is encoded on the spot (the snapshot) and written on a thread of its own, so that
// painting never waits for the disk; nothing the user sees changes (caption, recent files,
// MapDirty). Saving or dropping the map removes the copy, and so does a clean exit.
class RecoveryCopies : public QObject {
    Q_OBJECT
public:
    // `folder` empty: the user's state folder (see defaultRecoveryFolder). `seconds` 0: no copies
    // are written on a timer or on focus loss.
    RecoveryCopies(DesignerShell& shell, FileCommands& files, const std::filesystem::path& folder, int seconds);
    ~RecoveryCopies() override;

    // Writes a copy now when the map has unsaved edits that no copy holds yet; with none, an old
    // copy is removed. Returns at once; waitForWrite waits for the write.
    void writeNow();
    void waitForWrite();
    // The map was saved or its unsaved edits were dropped: its copy goes.
    void discard();
    // The designer is closing: no more copies, and the one there goes.
    void finish();

    // At start-up: the copies that designers no longer running left behind are offered in the
    // "Recover Unsaved Work" dialog; damaged ones are reported and moved aside.
    void offerLeftCopies();

    // Where copies go, empty when the folder cannot be used.
    std::filesystem::path copyPath() const;
    int intervalSeconds() const { return m_seconds; }

private:
    void written(int round, const std::string& error, Bytes bytes);
    void reportOnce(const std::string& problem);
    void applicationStateChanged(Qt::ApplicationState state);

    DesignerShell& m_shell;
    FileCommands& m_files;
    std::unique_ptr<RecoverySlot> m_slot;
    int m_seconds = 0;
    QTimer m_timer;
    std::future<void> m_pending;
    Bytes m_lastWritten;  // the map bytes the copy on disk holds; empty: no copy
    bool m_reported = false;
    bool m_finished = false;
    int m_discards = 0;  // how many times the copy was discarded
};

}  // namespace tavelin
