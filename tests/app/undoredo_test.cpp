// Undo and Redo as the Edit menu and its keys offer them: an edit after an undo replaces what could
// be redone, every restore shows on the screen, and a restore that fails leaves the map, the undo
// position and the screen in step.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/shell/mainmenu.h"
#include "app/view/mapview.h"
#include "app/view/toolpanel.h"

#include <QAction>
#include <QPushButton>

namespace tavelin::test {

namespace {

// Shows the window and waits until the map is drawn at the size its layout gives it, so that
// pictures of the map taken later can be compared.
void settle(MainWindow& w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(w.mapView().mapSize(), w.mapView().layoutMapSize());
    QTRY_COMPARE(w.mapView().image().size(), w.mapView().layoutMapSize());
}

}  // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT
private slots:
    void anEditAfterUndoEndsRedoAndIsKept();
    void everyRestoreShowsOnTheScreen();
    void aFailedRestoreIsReportedAndMovesNothing();
};

void UndoRedoTest::anEditAfterUndoEndsRedoAndIsKept()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    const MainMenu& m = w.menu();

    paintHexes(w, 0, 2, {{4, 4}});
    paintHexes(w, 3, 1, {{6, 6}});  // another tool: the terrain run becomes a snapshot
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(6, 6).Feature, Integer(0));
    QVERIFY(m.redo->isEnabled());

    // A new edit: what was undone can no longer come back over it.
    clickHex(w, 8, 8);
    QCOMPARE(d->map().Grid(8, 8).Feature, Integer(1));
    QVERIFY(!m.redo->isEnabled());
    QVERIFY(m.undo->isEnabled());
    pressKey(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(8, 8).Feature, Integer(1));
    QCOMPARE(d->map().Grid(6, 6).Feature, Integer(0));
    QVERIFY(d->map().MapDirty);

    // Undo takes the new edit back, Redo brings it again; the old future is gone.
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(8, 8).Feature, Integer(0));
    QCOMPARE(d->map().Grid(4, 4).Terrain, Integer(2));
    QVERIFY(m.redo->isEnabled());
    pressKey(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(8, 8).Feature, Integer(1));
    QCOMPARE(d->map().Grid(6, 6).Feature, Integer(0));
    QVERIFY(!m.redo->isEnabled());
}

void UndoRedoTest::everyRestoreShowsOnTheScreen()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    settle(w);
    const QImage empty = w.mapView().image();

    paintHexes(w, 0, 3, {{5, 5}, {5, 6}, {6, 5}});
    QTest::mouseClick(w.toolPanel().findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    const QImage painted = w.mapView().image();
    QVERIFY(painted != empty);

    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.mapView().image() == empty);
    pressKey(w, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(w.mapView().image() == painted);
    w.menu().undo->trigger();
    QVERIFY(w.mapView().image() == empty);
    w.menu().redo->trigger();
    QVERIFY(w.mapView().image() == painted);
}

void UndoRedoTest::aFailedRestoreIsReportedAndMovesNothing()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    const UndoStore& undo = d->state().undo;

    paintHexes(w, 0, 2, {{4, 4}});
    paintHexes(w, 3, 1, {{6, 6}});  // pending: Undo stores it first, then restores the terrain run
    // The whole map drawn anew, as a refresh draws it (a hex drawn on its own may differ from it
    // by a pixel where its outline meets the grid).
    settle(w);
    QTest::mouseClick(w.toolPanel().findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    std::filesystem::remove(undo.snapshotPath(undo.slotAt(undo.position())));
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(d->prompts.shown("No Such File"));
    // The features stay on the map, stored as the newest snapshot, and the position matches them.
    QCOMPARE(d->map().Grid(6, 6).Feature, Integer(1));
    QCOMPARE(d->map().Grid(4, 4).Terrain, Integer(2));
    QCOMPARE(undo.position(), 2);
    QVERIFY(!d->map().UndoPending);
    QVERIFY(w.menu().undo->isEnabled());
    QVERIFY(!w.menu().redo->isEnabled());

    // What the screen shows is that map: a refresh changes nothing.
    settle(w);
    const QImage shown = w.mapView().image();
    QTest::mouseClick(w.toolPanel().findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    QVERIFY(w.mapView().image() == shown);
}

KORVANE_APP_TEST(UndoRedoTest);

}  // namespace tavelin::test

#include "undoredo_test.moc"
