/*
 * Keeps a recovery copy of the open map through a RecoverySlot. The timer and the loss of
 * application focus call writeNow, which takes a snapshot on the GUI thread and writes it with
 * std::async. The result comes back to the GUI thread through a queued call to written. m_discards
 * counts discards so that a write finishing after one is not taken as the copy on disk, and
 * m_lastWritten skips snapshots equal to the last one written. At start-up, offerLeftCopies lists
 * the copies other designers left and hands a chosen one to FileCommands.
 */
#include "app/commands/recoverycopies.h"

#include "app/commands/filecommands.h"
#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/dialogs/recoverdialog.h"
#include "model/recoverystore.h"

#include <QGuiApplication>

#include <chrono>

namespace tavelin {

namespace fs = std::filesystem;

RecoveryCopies::RecoveryCopies(DesignerShell& shell, FileCommands& files, const fs::path& folder, int seconds)
    : m_shell(shell), m_files(files), m_seconds(seconds)
{
    fs::path where = folder;
    // The slot is built even from an empty path; its problem() is checked before each use.
    if (where.empty())
        where = defaultRecoveryFolder().value_or(fs::path());
    m_slot = std::make_unique<RecoverySlot>(where);
    // With 0 seconds neither the timer nor the focus signal is connected, and writeNow also
    // returns at once for 0.
    if (m_seconds > 0) {
        // Seconds to milliseconds: 120 gives 120000.
        m_timer.setInterval(m_seconds * 1000);
        connect(&m_timer, &QTimer::timeout, this, &RecoveryCopies::writeNow);
        m_timer.start();
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &RecoveryCopies::applicationStateChanged);
    }
}

RecoveryCopies::~RecoveryCopies()
{
    // The slot removes its files once the last write is done.
    waitForWrite();
}

fs::path RecoveryCopies::copyPath() const
{
    return m_slot->problem().empty() ? m_slot->mapPath() : fs::path();
}

void RecoveryCopies::applicationStateChanged(Qt::ApplicationState state)
{
    // Any state but active (inactive, hidden, suspended) triggers a write.
    if (state != Qt::ApplicationActive)
        writeNow();
}

void RecoveryCopies::reportOnce(const std::string& problem)
{
    // m_reported is never reset, so only the first problem is shown.
    if (m_reported)
        return;
    m_reported = true;
    // Said once, in the status bar: the designer works on without copies.
    m_shell.setInfoText(qs(" No recovery copies: " + problem));
}

void RecoveryCopies::finish()
{
    // Set first, so that a later tick or a queued focus change writes nothing.
    m_finished = true;
    m_timer.stop();
    discard();
}

void RecoveryCopies::writeNow()
{
    DesignerState& state = m_shell.state();
    if (m_finished || m_seconds == 0)
        return;
    if (!m_slot->problem().empty()) {
        reportOnce(m_slot->problem());
        return;
    }
    // A clean map needs no copy, so any old one goes.
    if (!state.map.MapDirty) {
        discard();
        return;
    }
    // One write at a time; the next tick or focus loss takes what changed meanwhile.
    if (m_pending.valid() && m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The snapshot, made here so that the writer never reads the live model.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    RecoverySnapshot snapshot = takeRecoverySnapshot(state.map, state.palette, state.CurrentMapPath, now);
    // Unchanged since the last successful write: no new write.
    if (snapshot.map == m_lastWritten)
        return;
    const RecoverySlot* slot = m_slot.get();
    // The discard count when the write starts; written() compares it to tell whether a discard
    // came in between.
    const int round = m_discards;
    // std::launch::async runs the write on a new thread, and m_pending keeps the future for
    // waitForWrite.
    m_pending = std::async(std::launch::async, [this, slot, round, bytes = std::move(snapshot.map),
                                                 info = std::move(snapshot.info)]() mutable {
        std::string error = slot->write(bytes, info);
        // A queued call on this runs written() on this object's thread, not the writer's.
        QMetaObject::invokeMethod(
            this, [this, round, error, bytes = std::move(bytes)]() mutable { written(round, error, std::move(bytes)); },
            Qt::QueuedConnection);
    });
}

void RecoveryCopies::written(int round, const std::string& error, Bytes bytes)
{
    // A failed write records no bytes, so the next tick tries again.
    if (!error.empty()) {
        reportOnce(error);
        return;
    }
    // A copy discarded since it was written (the map was saved or dropped) is not on disk any more.
    if (round == m_discards)
        m_lastWritten = std::move(bytes);
}

void RecoveryCopies::waitForWrite()
{
    // Invalid before the first write; waiting on a finished future returns at once.
    if (m_pending.valid())
        m_pending.wait();
}

void RecoveryCopies::discard()
{
    // The slot's files are removed only after any running write has ended.
    waitForWrite();
    m_slot->discard();
    m_lastWritten.clear();
    // Any written() still queued from before now carries an old round and is ignored.
    ++m_discards;
}

void RecoveryCopies::offerLeftCopies()
{
    if (!m_slot->problem().empty())
        return;
    Prompts& prompts = m_shell.prompts();
    std::vector<RecoveryCopy> offered;
    for (RecoveryCopy& copy : listRecoveryCopies(m_slot->folder())) {
        // Copies whose designer still runs are left alone.
        if (copy.running)
            continue;
        if (copy.damage.empty()) {
            offered.push_back(std::move(copy));
            continue;
        }
        // Never deleted unasked: what is damaged may still hold work someone can rescue.
        fs::path movedTo;
        const std::string error = moveRecoveryCopyAside(copy, movedTo);
        const std::string where = error.empty() ? "It was moved to " + movedTo.string() + "."
                                                : "It could not be moved aside: " + error;
        const std::string of = copy.info.original.empty() ? "" : "of " + copy.info.original + " ";
        prompts.showMessage(MessageIcon::Warning, "Damaged Recovery Copy",
                            "The recovery copy " + of + "(" + copy.map.string() + ") cannot be recovered: " +
                                copy.damage + "." + TwoLineBreaks + where);
    }
    if (offered.empty())
        return;

    std::vector<RecoverDialog::Entry> entries;
    for (const RecoveryCopy& copy : offered) {
        const std::string& original = copy.info.original;
        std::string title = copy.info.title;
        if (title.empty())
            title = original.empty() ? RecoveryUntitled : fs::path(original).filename().string();
        entries.push_back({qs(title), qs(original.empty() ? RecoveryUntitled : original),
                           qs(recoveryTimeText(copy.info.savedAt))});
    }
    RecoverDialog dialog(
        std::move(entries),
        [&](int index) {
            // The index matches the order of entries, which were built from offered; true only
            // when the copy was deleted.
            const std::string error = discardRecoveryCopy(offered[std::size_t(index)]);
            if (!error.empty())
                prompts.showMessage(MessageIcon::Warning, "Recovery Copy Not Deleted", error);
            return error.empty();
        },
        m_shell.dialogParent());
    prompts.exec(dialog);
    // A negative choice means no copy was picked.
    if (dialog.chosen() < 0)
        return;
    const RecoveryCopy& copy = offered[std::size_t(dialog.chosen())];
    // When the map cannot be recovered, the copy is not adopted.
    if (!m_files.recoverMapFile(copy.map, copy.info.original))
        return;
    // The copy stays safe under this designer's slot until the map is saved or dropped.
    if (const std::string error = m_slot->adopt(copy); !error.empty())
        reportOnce(error);
}

}  // namespace tavelin
