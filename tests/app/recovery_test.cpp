// The recovery copies of unsaved work: written while the map has unsaved edits, gone when it is
// saved or dropped, and offered in "Recover Unsaved Work" when a designer ended without that.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/commands/filecommands.h"
#include "app/commands/recoverycopies.h"
#include "app/dialogs/recoverdialog.h"
#include "app/shell/mainmenu.h"
#include "model/privatefiles.h"
#include "model/privatefolder.h"
#include "model/recoverystore.h"

#include <QAction>

namespace tavelin::test {

namespace {

namespace fs = std::filesystem;

// The copy the designer keeps now, written to the end.
std::vector<RecoveryCopy> copiesAfterWrite(Designer& d)
{
    // writeNow forces a write instead of waiting for the timer, and waitForWrite waits until it
    // has finished. Pending events are then run before the folder is listed, so the listing sees
    // the finished files.
    d->recoveryCopies()->writeNow();
    d->recoveryCopies()->waitForWrite();
    QCoreApplication::processEvents();
    // Lists the recovery folder under the window's own state folder, so the helper finds the
    // copies of whichever folder the designer was started on.
    return listRecoveryCopies(d.window->state().folders.app / "state" / "recovery");
}

// A copy of a map painted with terrain 3 at (4, 5), as a designer that was killed leaves it.
fs::path leaveCopy(const ProgramFolder& folder, const std::string& slot, const std::string& original,
                   const std::string& title = "")
{
    PaletteTables palette = makePalette("Basic");
    MapModel map = makeMap(palette);
    // The painted hex is what the recover test later looks for in the map it gets back.
    map.Grid(4, 5).Terrain = 3;
    // The grid was changed directly rather than through an editing command, so the use counts are
    // rebuilt to match it before the map is encoded.
    rebuildUseCount(map, palette);
    map.Properties.MapTitle = title;
    // A non-empty result from makePrivateFolder is an error text. The helper then returns an empty
    // path, which callers check with QVERIFY(!copy.empty()).
    if (makePrivateFolder(folder.recovery()) != "")
        return {};
    const Bytes bytes = encodeMap(map, palette, {});
    // The sidecar records the original path, the title, the palette name and a fixed time. The
    // recover test compares the dialog's time column with recoveryTimeText of that same number.
    const std::string sidecar = encodeRecoveryInfo({original, title, "Basic", 1765630000});
    // The map and its sidecar share the slot name and differ only in extension (.vrx and
    // .recovery). The helper returns the map's path.
    writePrivateFile(folder.recovery() / (slot + ".vrx"), bytes);
    writePrivateFile(folder.recovery() / (slot + ".recovery"), Bytes(sidecar.begin(), sidecar.end()));
    return folder.recovery() / (slot + ".vrx");
}

// The "Recover Unsaved Work" dialog, as the test sees it: its lines, then what `act` does.
std::function<int(QDialog&)> inRecoverDialog(QList<QStringList>* shown, std::function<void(RecoverDialog&)> act)
{
    // `shown` and `act` are captured by value. The handler runs when the designer shows the dialog
    // it was queued for.
    return [shown, act](QDialog& dialog) {
        // A reference dynamic_cast throws std::bad_cast if some other dialog comes first, so the
        // test fails instead of driving the wrong dialog.
        auto& recover = dynamic_cast<RecoverDialog&>(dialog);
        // The rows are taken before `act` runs, so they show what was offered before any Discard
        // removed a line.
        if (shown)
            *shown = recover.rows();
        act(recover);
        // The result reflects the button `act` pressed.
        return dialog.result();
    };
}

// A designer started on `folder` with the recovery dialog handled by `handle`.
std::unique_ptr<Designer> startWithRecoverDialog(const ProgramFolder& folder, std::function<int(QDialog&)> handle)
{
    auto d = std::make_unique<Designer>();
    // The handler is queued before the window exists because the recover dialog is shown during
    // startUp.
    d->prompts.dialogs.push_back(std::move(handle));
    DesignerOptions options;
    options.programFolder = folder.path();
    options.prompts = &d->prompts;
    // Single-instance is turned off so that two designers can run on one folder in the same test.
    options.singleInstance = false;
    options.registerFileType = false;
    // Points recovery at the program folder's recovery folder, where leaveCopy wrote its files.
    options.recoveryFolder = folder.recovery();
    d->window = std::make_unique<MainWindow>(options);
    // The start-up result is kept so tests can check that the designer is Running.
    d->started = d->window->startUp({});
    return d;
}

}  // namespace

// A QtTest object: each private slot is run as a test case, and a slot ending in _data supplies
// the rows of the slot of the same name.
class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void unsavedEditsAreCopiedWithoutTouchingTheMap();
    void savingOrDroppingTheWorkRemovesTheCopy_data();
    void savingOrDroppingTheWorkRemovesTheCopy();
    void aCleanExitLeavesNothing();
    void recoverOpensTheCopyUnsavedUnderItsOwnName();
    void discardAndDecideLater();
    void aDamagedCopyIsReportedAndMovedAside();
    void copiesOfARunningDesignerAreNotOffered();
    void autoSaveSecondsZeroWritesNothing();
};

void RecoveryTest::unsavedEditsAreCopiedWithoutTouchingTheMap()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    // Even a forced write produces no copy while nothing is unsaved.
    QVERIFY(copiesAfterWrite(*d).empty());  // nothing unsaved, nothing copied

    // Save As with a scripted name first gives the map a file, so the copy has an original path to
    // record.
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "ridge.vrx").string())};
    w.menu().saveAs->trigger();
    paintHexes(w, 0, 2, {{3, 3}, {4, 4}});
    const std::vector<RecoveryCopy> copies = copiesAfterWrite(*d);
    QCOMPARE(copies.size(), std::size_t(1));
    // `running` marks a copy that a live designer is keeping.
    QVERIFY(copies[0].running);
    QCOMPARE(copies[0].info.original, (folder.maps() / "ridge.vrx").string());
    // The copy is a separate file in the recovery folder, never the user's map.
    QVERIFY(copies[0].map != folder.maps() / "ridge.vrx");

    // An ordinary map file holding the edits; the user's file, the caption, the recent files and
    // the unsaved state are as they were.
    MapModel copy;
    PaletteTables palette = d->state().palette;
    QCOMPARE(readMap(copies[0].map, copy, palette, {}).status, MapReadStatus::Ok);
    QVERIFY(copy.Grid == d->map().Grid);
    MapModel onDisk;
    QCOMPARE(readMap(folder.maps() / "ridge.vrx", onDisk, palette, {}).status, MapReadStatus::Ok);
    // The user's file still has terrain 0 at (3, 3), because the painting came after the save.
    QCOMPARE(onDisk.Grid(3, 3).Terrain, Integer(0));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - ridge.vrx"));
    // The single recent entry comes from Save As; writing a copy adds none.
    QCOMPARE(d->state().recent.count(), 1);
    QVERIFY(d->map().MapDirty);

    // The next edit replaces the copy in the same slot.
    paintHexes(w, 0, 2, {{6, 6}});
    // A second write reuses the same path, so a designer keeps one copy per slot and it is
    // replaced each time.
    const std::vector<RecoveryCopy> again = copiesAfterWrite(*d);
    QCOMPARE(again.size(), std::size_t(1));
    QCOMPARE(again[0].map, copies[0].map);
    QCOMPARE(readMap(again[0].map, copy, palette, {}).status, MapReadStatus::Ok);
    // Reading into the same `copy` object shows the latest edit: graphic 2 on layer 0 at (6, 6).
    QCOMPARE(copy.Grid(6, 6).Terrain, Integer(2));
}

void RecoveryTest::savingOrDroppingTheWorkRemovesTheCopy_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Save") << "save";
    QTest::newRow("Save As") << "save as";
    QTest::newRow("No to Save Map First? before a new map") << "new map";
    QTest::newRow("Yes to replacing it with a random map") << "random";
}

void RecoveryTest::savingOrDroppingTheWorkRemovesTheCopy()
{
    QFETCH(QString, how);
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "ridge.vrx").string())};
    w.menu().saveAs->trigger();
    paintHexes(w, 0, 2, {{3, 3}});
    QCOMPARE(copiesAfterWrite(*d).size(), std::size_t(1));

    // Each row ends the unsaved work differently: saved in place, saved elsewhere, dropped for a
    // new map, or replaced.
    if (how == "save") {
        w.menu().save->trigger();
    } else if (how == "save as") {
        d->prompts.saveNames = {QString::fromStdString((folder.maps() / "other.vrx").string())};
        w.menu().saveAs->trigger();
    } else if (how == "new map") {
        // No answers "Save Map First?", so the edits are dropped without saving.
        d->prompts.answers = {Answer::No};
        w.menu().clearItems[0]->trigger();
    } else {
        d->prompts.answers = {Answer::Yes};
        w.menu().randomLast->trigger();
    }
    (*d)->recoveryCopies()->waitForWrite();
    const std::vector<RecoveryCopy> left = listRecoveryCopies(folder.recovery());
    // In both branches the old copy is gone. Only a random map is new unsaved work that earns a
    // fresh copy.
    if (how == "random") {
        // The random map is new unsaved work: it gets a copy of its own at the next write, not
        // the dropped map's.
        QVERIFY(left.empty());
        QCOMPARE(copiesAfterWrite(*d).size(), std::size_t(1));
    } else {
        QVERIFY(left.empty());
        QVERIFY(copiesAfterWrite(*d).empty());
    }
}

void RecoveryTest::aCleanExitLeavesNothing()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    paintHexes(**d, 0, 2, {{3, 3}});
    QCOMPARE(copiesAfterWrite(*d).size(), std::size_t(1));
    // No answers the save question on close, so the edits are dropped.
    d->prompts.answers = {Answer::No};
    QVERIFY((*d)->close());
    QVERIFY(listRecoveryCopies(folder.recovery()).empty());
    // Destroying the designer must leave the recovery folder fully empty, including the sidecar
    // files.
    d.reset();
    QVERIFY(fs::is_empty(folder.recovery()));
}

void RecoveryTest::recoverOpensTheCopyUnsavedUnderItsOwnName()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    const fs::path original = folder.maps() / "ridge.vrx";
    writeTestMap(original, "Ridge");
    // The copy claims ridge.vrx as its original, and the test checks that file is left untouched.
    const fs::path copy = leaveCopy(folder, "map-77-1", original.string(), "Ridge");
    QVERIFY(!copy.empty());

    QList<QStringList> shown;
    auto designer = startWithRecoverDialog(
        folder, inRecoverDialog(&shown, [](RecoverDialog& dialog) { dialog.pressRecover(); }));
    Designer& d = *designer;
    QCOMPARE(d.started, StartUpResult::Running);
    MainWindow& w = *d.window;

    // Exactly one dialog was shown at start-up, and it was the recover dialog.
    QCOMPARE(d.prompts.dialogTitles.size(), std::size_t(1));
    QCOMPARE(d.prompts.dialogTitles[0], QString("Recover Unsaved Work"));
    QCOMPARE(shown.size(), 1);
    // The columns are the title, the original path and the time text made from the sidecar's time.
    QCOMPARE(shown[0][0], QString("Ridge"));
    QCOMPARE(shown[0][1], QString::fromStdString(original.string()));
    QCOMPARE(shown[0][2], QString::fromStdString(recoveryTimeText(1765630000)));

    // The recovered work is shown, unsaved, and belongs to its own file again, which is left
    // alone until the user saves.
    QCOMPARE(d.map().Grid(4, 5).Terrain, Integer(3));
    QVERIFY(d.map().MapDirty);
    // The current path is the original file, not the copy, so a plain Save writes to ridge.vrx
    // without asking for a name.
    QCOMPARE(d.state().CurrentMapPath, original.string());
    QCOMPARE(w.windowTitle(), QString("Korvane Map - ridge.vrx"));
    // Recovering adds nothing to the recent files.
    QCOMPARE(d.state().recent.count(), 0);
    MapModel onDisk;
    PaletteTables palette = d.state().palette;
    QCOMPARE(readMap(original, onDisk, palette, {}).status, MapReadStatus::Ok);
    QCOMPARE(onDisk.Grid(4, 5).Terrain, Integer(0));

    // Until then the copy stays, now kept by this designer.
    QVERIFY(!fs::exists(copy));
    std::vector<RecoveryCopy> copies = listRecoveryCopies(folder.recovery());
    QCOMPARE(copies.size(), std::size_t(1));
    QVERIFY(copies[0].running);

    w.menu().save->trigger();
    // No save dialog was proposed because the map already has its path.
    QVERIFY(d.prompts.saveDialogProposals.empty());
    QCOMPARE(readMap(original, onDisk, palette, {}).status, MapReadStatus::Ok);
    QCOMPARE(onDisk.Grid(4, 5).Terrain, Integer(3));
    QVERIFY(listRecoveryCopies(folder.recovery()).empty());
}

void RecoveryTest::discardAndDecideLater()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    // An empty original path shows as "Untitled" in both the title and path columns.
    const fs::path first = leaveCopy(folder, "map-1-1", "");
    const fs::path second = leaveCopy(folder, "map-2-1", "/maps/b.vrx");
    {
        QList<QStringList> shown;
        // Discard the first, then decide later about the second.
        auto designer = startWithRecoverDialog(folder, inRecoverDialog(&shown, [](RecoverDialog& dialog) {
                                                   // Row 0 is discarded first; the rows left are
                                                   // checked before Later is pressed.
                                                   dialog.selectRow(0);
                                                   dialog.pressDiscard();
                                                   QCOMPARE(dialog.rows().size(), 1);
                                                   dialog.pressLater();
                                               }));
        Designer& d = *designer;
        QCOMPARE(d.started, StartUpResult::Running);
        // Two rows are recorded because `shown` is filled before any discard.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0][0], QString("Untitled"));
        QCOMPARE(shown[0][1], QString("Untitled"));
        QCOMPARE(shown[1][0], QString("b.vrx"));
        QVERIFY(!fs::exists(first));
        QVERIFY(fs::exists(second));
        // Neither copy was recovered, so the designer holds a fresh, unedited map.
        QCOMPARE(d.map().Grid(4, 5).Terrain, Integer(0));
        QVERIFY(!d.map().MapDirty);
    }
    // Decided later: offered again at the next start.
    auto again = startDesigner(folder);
    QCOMPARE(again->prompts.dialogTitles.size(), std::size_t(1));
    QCOMPARE(again->prompts.dialogTitles[0], QString("Recover Unsaved Work"));
    QVERIFY(fs::exists(second));
}

void RecoveryTest::aDamagedCopyIsReportedAndMovedAside()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    const fs::path copy = leaveCopy(folder, "map-5-1", "/maps/c.vrx");
    const Bytes whole = bytesOf(copy);
    // Cuts the map file to a third of its bytes and leaves the sidecar whole, so only the map
    // fails to read.
    writePrivateFile(copy, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 3)));

    auto d = startDesigner(folder);
    // No recover dialog is shown, because the only copy cannot be read.
    QVERIFY(d->prompts.dialogTitles.empty());  // nothing sound to offer
    QVERIFY(d->prompts.shown("Damaged Recovery Copy"));
    const std::string text = d->prompts.messages.back().text;
    // The message names the original path with the copy's path in brackets, and the folder the
    // copy was moved to.
    QVERIFY2(text.find("of /maps/c.vrx (" + copy.string() + ")") != std::string::npos, text.c_str());
    QVERIFY2(text.find((folder.recovery() / "damaged").string()) != std::string::npos, text.c_str());
    QVERIFY(!fs::exists(copy));
    // The moved file keeps its truncated size: it is moved as it stands, not repaired.
    QCOMPARE(bytesOf(folder.recovery() / "damaged" / "map-5-1.vrx").size(), whole.size() / 3);
    QVERIFY(fs::exists(folder.recovery() / "damaged" / "map-5-1.recovery"));
}

void RecoveryTest::copiesOfARunningDesignerAreNotOffered()
{
    ProgramFolder folder;
    auto first = startQuietDesigner(folder);
    paintHexes(**first, 0, 2, {{3, 3}});
    QCOMPARE(copiesAfterWrite(*first).size(), std::size_t(1));
    // Another designer on the same state folder (another program folder) starts meanwhile.
    auto second = startDesigner(folder);
    // The only copy belongs to a running designer, so it is not offered.
    QVERIFY(second->prompts.dialogTitles.empty());
    // Nor is it removed or moved aside.
    QCOMPARE(listRecoveryCopies(folder.recovery()).size(), std::size_t(1));
}

void RecoveryTest::autoSaveSecondsZeroWritesNothing()
{
    ProgramFolder folder;
    // Appends the setting to the quiet settings, one key per line.
    folder.writeSettings(std::string(QuietSettings) + "AutoSaveSeconds=0\n");
    auto d = startDesigner(folder);
    // The setting reaches the recovery copies as an interval of zero seconds.
    QCOMPARE(d->window->recoveryCopies()->intervalSeconds(), 0);
    paintHexes(**d, 0, 2, {{3, 3}});
    // With an interval of zero, even a forced writeNow writes no copy.
    QVERIFY(copiesAfterWrite(*d).empty());
}

KORVANE_APP_TEST(RecoveryTest);

}  // namespace tavelin::test

#include "recovery_test.moc"
