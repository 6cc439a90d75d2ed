// Region editing in the designer: the Select tool's drags and keys, Copy, Cut and Paste through the
// Edit menu and the system clipboard, stamping with the mouse, Fill, and the selection outline that
// shows on the screen only.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/commands/filecommands.h"
#include "app/commands/regioncommands.h"
#include "app/dialogs/previewwindow.h"
#include "app/shell/mainmenu.h"
#include "app/view/graphicbox.h"
#include "app/view/toolpanel.h"
#include "editing/hexclipboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace tavelin::test {

namespace {

QPoint hexPoint(MainWindow& w, HexPos hex)
{
    return w.mapView().toWidget(hexCentre(hex)).toPoint();
}

// A drag on the map as the mouse makes it: press, a move with the button down, release.
void dragOnMap(MainWindow& w, HexPos from, HexPos to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    MapView& view = w.mapView();
    QTest::mousePress(&view, Qt::LeftButton, modifiers, hexPoint(w, from));
    const QPoint at = hexPoint(w, to);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, modifiers, at);
}

void moveOnMap(MainWindow& w, HexPos hex)
{
    MapView& view = w.mapView();
    const QPoint at = hexPoint(w, hex);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

std::vector<HexPos> rectangle(HexPos from, HexPos to)
{
    std::vector<HexPos> hexes;
    for (int col = from.col; col <= to.col; ++col)
        for (int row = from.row; row <= to.row; ++row)
            hexes.push_back({col, row});
    return hexes;
}

// A small village at columns 2..4, rows 3..5: terrain 2 everywhere, feature 1 in the middle and a
// lower path from the south-west corner to the north-east one.
void paintVillage(MainWindow& w)
{
    paintHexes(w, Layer::Terrain, 2, rectangle({2, 3}, {4, 5}));
    paintHexes(w, Layer::Features, 1, {{3, 4}});
    w.session().toolClick(Layer::LowerPaths);
    w.session().graphicClick(1);
    clickHex(w, 2, 5);
    clickHex(w, 4, 4);
    clickHex(w, 4, 4, Qt::NoModifier, Qt::RightButton);
}

QByteArray clipboardBytes(const CopiedHexes& copied)
{
    const Bytes bytes = encodeCopiedHexes(copied);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

}  // namespace

class RegionEditingTest : public QObject {
    Q_OBJECT
private slots:
    void dragsSelectWithShiftAddingAndCtrlRemoving();
    void rightClickOffersSelectSame();
    void copyChangesNothingAndOffersBothFormats();
    void pasteStampsAtEachClickOnAnotherMapAndUndoTakesTheLast();
    void clipboardFromElsewhereIsDecodedOrRefused();
    void otherPaletteWarnsOncePerCopiedSet();
    void fillFromTheDesignerIsOneUndoStep();
    void outlineAndGhostStayOffTheMapPicture();
};

void RegionEditingTest::dragsSelectWithShiftAddingAndCtrlRemoving()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    QCOMPARE(d->started, StartUpResult::Running);
    MainWindow& w = **d;
    const MapGrid before = d->map().Grid;
    QVERIFY(!w.menu().copy->isEnabled());

    pressKey(w, Qt::Key_S);
    QVERIFY(w.session().selecting());
    QVERIFY(w.toolPanel().toolButton(Tool::Select)->isChecked());

    struct Drag {
        HexPos from, to;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Drag drags[] = {
        {{5, 6}, {2, 3}, Qt::NoModifier, 16},
        {{8, 8}, {9, 9}, Qt::ShiftModifier, 20},
        {{3, 0}, {4, 16}, Qt::ControlModifier, 12},
        {{10, 10}, {10, 12}, Qt::NoModifier, 3},
    };
    for (const Drag& drag : drags) {
        dragOnMap(w, drag.from, drag.to, drag.modifiers);
        QCOMPARE(w.session().selection().size(), drag.expected);
        QCOMPARE(w.mapView().selectionShown(), w.session().selection().hexes());
    }
    QVERIFY(w.session().selection().contains({10, 11}));
    QVERIFY(w.menu().copy->isEnabled());
    QCOMPARE(d->map().Grid, before);

    pressKey(w, Qt::Key_Escape);
    QVERIFY(w.session().selection().empty());
    QVERIFY(w.mapView().selectionShown().empty());
    QVERIFY(!w.menu().copy->isEnabled());

    // Ctrl+Shift+A selects the whole map; Ctrl+A is still Save As (it asks for a name).
    pressKey(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.session().selection().size(), RegionHexCount);
    QVERIFY(d->prompts.saveDialogProposals.empty());
    pressKey(w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(d->prompts.saveDialogProposals.size(), std::size_t(1));

    // While a preview shows, Esc closes it and leaves the selection; while measuring, Esc ends
    // the measuring.
    pressKey(w, Qt::Key_F4);
    QVERIFY(w.previewWindow().isVisible());
    QTest::keyClick(&w.previewWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!w.previewWindow().isVisible());
    pressKey(w, Qt::Key_M);
    pressKey(w, Qt::Key_Escape);
    QVERIFY(!w.session().measuring());
    QCOMPARE(w.session().selection().size(), RegionHexCount);

    // Another tool ends the Select tool; the selection stays for Copy.
    QTest::mouseClick(w.toolPanel().toolButton(Layer::Terrain), Qt::LeftButton);
    QVERIFY(!w.session().selecting());
    QCOMPARE(w.session().selection().size(), RegionHexCount);
}

void RegionEditingTest::rightClickOffersSelectSame()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, Layer::Terrain, 3, {{1, 1}, {6, 9}, {12, 2}});
    pressKey(w, Qt::Key_S);
    bool offered = false;
    QTimer::singleShot(0, &w, [&offered] {
        // The menu opens once the press has been handled; choose its item as the user does.
        QTimer::singleShot(50, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            offered = menu->actions().size() == 1 && menu->actions()[0]->text() == "Select Same";
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(menu->actions()[0]).center());
        });
    });
    clickHex(w, 6, 9, Qt::NoModifier, Qt::RightButton);
    QTRY_VERIFY(offered);
    QCOMPARE(w.session().selection().hexes(), (std::vector<HexPos>{{1, 1}, {6, 9}, {12, 2}}));
}

void RegionEditingTest::copyChangesNothingAndOffersBothFormats()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintVillage(w);
    w.session().checkpoint();
    d->map().MapDirty = false;
    const MapGrid before = d->map().Grid;
    const bool undoPending = d->map().UndoPending;
    pressKey(w, Qt::Key_S);
    dragOnMap(w, {2, 3}, {4, 5});

    pressKey(w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(d->map().Grid, before);
    QVERIFY(!d->map().MapDirty);
    QCOMPARE(d->map().UndoPending, undoPending);
    QVERIFY(w.regionCommands().copied());
    QCOMPARE(w.regionCommands().copied()->hexes.size(), std::size_t(9));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasFormat(CopiedHexesMimeType));
    QVERIFY(data->hasFormat("image/png"));
    CopiedHexes offered;
    const QByteArray bytes = data->data(CopiedHexesMimeType);
    QCOMPARE(decodeCopiedHexes({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
                               offered),
             std::string());
    QCOMPARE(offered, *w.regionCommands().copied());
    QImage png;
    QVERIFY(png.loadFromData(data->data("image/png"), "PNG"));
    QCOMPARE(png.size(), w.regionCommands().picture().size());
    QVERIFY(qAlpha(png.pixel(png.width() / 2, png.height() / 2)) == 255);  // a hex's middle
    QCOMPARE(qAlpha(png.pixel(0, 0)), 0);                                   // beside the hexes

    // Cut copies and clears as one undo step.
    pressKey(w, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(3, 4).Feature, 0);
    QCOMPARE(d->map().Grid(2, 3).Terrain, 0);
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->map().Grid, before);
}

void RegionEditingTest::pasteStampsAtEachClickOnAnotherMapAndUndoTakesTheLast()
{
    ProgramFolder folder;
    writeTestMap(folder.maps() / "other.vrx", "Other");
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintVillage(w);
    const HexCell middle = d->map().Grid(3, 4);
    const HexCell pathStart = d->map().Grid(2, 5);
    pressKey(w, Qt::Key_S);
    dragOnMap(w, {2, 3}, {4, 5});
    pressKey(w, Qt::Key_C, Qt::ControlModifier);

    QVERIFY(w.fileCommands().readMapFile(folder.maps() / "other.vrx"));
    QCOMPARE(d->map().Grid(3, 4).Feature, 0);
    QVERIFY(w.session().selection().empty());

    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(w.session().pasting());
    QCOMPARE(w.menu().selectNone->text(), QString("End &Pasting"));
    moveOnMap(w, {8, 8});
    QVERIFY(w.mapView().pasteGhostShown());
    QCOMPARE(w.mapView().ghostLanding().size(), std::size_t(9));
    QEvent leave(QEvent::Leave);  // the pointer leaves the map: no stamp shown, still pasting
    QApplication::sendEvent(&w.mapView(), &leave);
    QVERIFY(!w.mapView().pasteGhostShown());
    QVERIFY(w.session().pasting());
    moveOnMap(w, {8, 8});
    QVERIFY(w.mapView().pasteGhostShown());
    clickHex(w, 8, 8);   // an even move: rows kept
    clickHex(w, 11, 2);  // an odd one
    QCOMPARE(d->map().Grid(9, 9), middle);
    QCOMPARE(d->map().Grid(8, 10).LowerSides, pathStart.LowerSides);
    // Column 3 moved to column 12 changes parity: the half hex odd columns sit lower is taken off.
    QCOMPARE(d->map().Grid(12, 4).Feature, middle.Feature);
    QVERIFY(w.session().pasting());

    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(12, 4).Feature, 0);
    QCOMPARE(d->map().Grid(9, 9), middle);

    pressKey(w, Qt::Key_Escape);
    QVERIFY(!w.session().pasting());
    QVERIFY(!w.mapView().pasteGhostShown());
    clickHex(w, 13, 12);
    QCOMPARE(d->map().Grid(14, 13).Feature, 0);  // a click no longer stamps
}

void RegionEditingTest::clipboardFromElsewhereIsDecodedOrRefused()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;

    // Nothing copied yet and nothing of ours on the clipboard: nothing to paste.
    QGuiApplication::clipboard()->setText("some text");
    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!w.session().pasting());
    QVERIFY(w.statusPanelText("Info").contains("Nothing to paste"));

    // Hexes another designer put there (no picture): they are stamped, shown by their outline.
    CopiedHexes copied;
    copied.palette = "Basic";
    copied.anchor = {0, 0};
    HexCell forest;
    forest.Feature = 2;
    copied.hexes = {{{0, 0}, forest}, {{1, 0}, forest}};
    QGuiApplication::clipboard()->setMimeData(RegionCommands::clipboardData(clipboardBytes(copied), {}));
    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(w.session().pasting());
    clickHex(w, 6, 6);
    QCOMPARE(d->map().Grid(6, 6).Feature, 2);
    QCOMPARE(d->map().Grid(7, 6).Feature, 2);
    QCOMPARE(d->map().UseCount.count(2, Layer::Features), 2);
    pressKey(w, Qt::Key_Escape);

    // Bytes that are not copied hexes are refused with the reason; the map is left alone.
    const MapGrid before = d->map().Grid;
    auto* garbage = new QMimeData;
    garbage->setData(CopiedHexesMimeType, "KorvaneHexes but not really");
    QGuiApplication::clipboard()->setMimeData(garbage);
    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!w.session().pasting());
    QVERIFY(d->prompts.shown("Cannot Paste"));
    QCOMPARE(d->map().Grid, before);
}

void RegionEditingTest::otherPaletteWarnsOncePerCopiedSet()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    auto warnings = [&d] {
        return std::count_if(d->prompts.messages.begin(), d->prompts.messages.end(),
                             [](const Shown& m) { return m.title == "Different Palette"; });
    };
    CopiedHexes copied;
    copied.palette = "Advanced";
    copied.anchor = {4, 4};
    HexCell hill;
    hill.Feature = 25;  // an Advanced graphic number, kept as it is
    copied.hexes = {{{0, 0}, hill}};
    QGuiApplication::clipboard()->setMimeData(RegionCommands::clipboardData(clipboardBytes(copied), {}));
    for (int paste = 0; paste < 2; ++paste) {
        pressKey(w, Qt::Key_V, Qt::ControlModifier);
        clickHex(w, 2 + paste, 2);
        pressKey(w, Qt::Key_Escape);
    }
    QCOMPARE(warnings(), 1);
    QCOMPARE(d->map().Grid(2, 2).Feature, 25);
    QCOMPARE(d->map().Grid(3, 2).Feature, 25);
    QVERIFY(d->prompts.messages.back().text.find("Advanced") != std::string::npos);

    // A new copied set warns again; hexes of the map's own palette never do.
    copied.hexes[0].offset = {0, 1};
    QGuiApplication::clipboard()->setMimeData(RegionCommands::clipboardData(clipboardBytes(copied), {}));
    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    pressKey(w, Qt::Key_Escape);
    QCOMPARE(warnings(), 2);
    copied.palette = d->state().palette.CurrentPalette;
    QGuiApplication::clipboard()->setMimeData(RegionCommands::clipboardData(clipboardBytes(copied), {}));
    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    pressKey(w, Qt::Key_Escape);
    QCOMPARE(warnings(), 2);
}

void RegionEditingTest::fillFromTheDesignerIsOneUndoStep()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, Layer::Terrain, 2, rectangle({8, 0}, {8, 16}));  // a barrier down column 8
    w.session().graphicClick(1);
    QCheckBox* fill = w.graphicBox().fillOption();
    QVERIFY(fill->isEnabled());
    const QPoint box(8, fill->height() / 2);  // on the box, where the user clicks
    QTest::mouseClick(fill, Qt::LeftButton, Qt::NoModifier, box);
    QVERIFY(w.session().fillMode());
    clickHex(w, 3, 3);
    QCOMPARE(d->map().UseCount.count(1, Layer::Terrain), 136);
    QCOMPARE(d->map().Grid(9, 3).Terrain, 0);
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->map().UseCount.count(1, Layer::Terrain), 0);
    QCOMPARE(d->map().UseCount.count(2, Layer::Terrain), 17);

    // Shift+F fills from the hex under the pointer, with fill mode off.
    QTest::mouseClick(fill, Qt::LeftButton, Qt::NoModifier, box);
    QVERIFY(!w.session().fillMode());
    QCursor::setPos(w.mapView().mapToGlobal(hexPoint(w, {12, 5})));
    pressKey(w, Qt::Key_F, Qt::ShiftModifier);
    QCOMPARE(d->map().UseCount.count(1, Layer::Terrain), 7 * 17);  // columns 9..15
    QCOMPARE(d->map().Grid(12, 5).Terrain, 1);
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->map().UseCount.count(1, Layer::Terrain), 0);

    // Walls cannot be filled: the box is disabled for them.
    w.session().toolClick(Layer::Walls);
    QVERIFY(!fill->isEnabled());
}

void RegionEditingTest::outlineAndGhostStayOffTheMapPicture()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintVillage(w);
    const QImage picture = w.mapPicture();
    const QImage screenBefore = w.mapView().grab().toImage();

    pressKey(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    pressKey(w, Qt::Key_C, Qt::ControlModifier);
    pressKey(w, Qt::Key_V, Qt::ControlModifier);
    moveOnMap(w, {9, 9});
    QVERIFY(w.mapView().pasteGhostShown());
    // The screen shows the outline and the ghost; the map picture, which thumbnails, images and
    // prints are made from, does not.
    QVERIFY(w.mapView().grab().toImage() != screenBefore);
    QCOMPARE(w.mapPicture(), picture);

    // The outline runs along the selection's edge: the map's last column's outer sides are drawn
    // in the outline's blue at every zoom.
    pressKey(w, Qt::Key_Escape);
    for (int zoom : {ZoomMin, ZoomMax}) {
        w.mapView().setZoom(ZoomKind::Manual, zoom);
        const QImage shown = w.mapView().grab().toImage();
        const MapPoint c = hexCentre({0, 5});
        const QPoint edge = w.mapView().toWidget({c.x - 0.57735026, c.y}).toPoint();  // the left corner
        bool blue = false;
        for (int dx = -2; dx <= 2 && !blue; ++dx)
            for (int dy = -2; dy <= 2 && !blue; ++dy) {
                const QColor colour = shown.pixelColor(edge + QPoint(dx, dy));
                blue = colour.blue() > 150 && colour.red() < 60;
            }
        QVERIFY2(blue, qPrintable(QString("zoom %1").arg(zoom)));
        QCOMPARE(w.mapPicture().pixelColor(edge).blue() > 150 && w.mapPicture().pixelColor(edge).red() < 60, false);
    }
}

KORVANE_APP_TEST(RegionEditingTest);

}  // namespace tavelin::test

#include "regionediting_test.moc"
