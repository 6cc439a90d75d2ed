// The map view, the tool panel, the graphic box and the preview driven with the mouse and keys:
// painting by press and drag, a road of two chained steps ended by a right click, Ctrl-click
// clearing, the zoom modes' map sizes, the graphic buttons of each tool, the variant buttons, the
// hex info panel and the preview window.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/view/graphicbox.h"
#include "app/view/hexinfobox.h"
#include "app/shell/mainmenu.h"
#include "app/dialogs/previewwindow.h"
#include "app/common/qtconvert.h"
#include "app/view/toolpanel.h"
#include "app/view/zoompanel.h"
#include "model/numbers.h"
#include "render/geometry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

namespace tavelin::test {

namespace {

QPoint hexPoint(MainWindow& w, int col, int row)
{
    return w.mapView().toWidget(hexCentre({col, row})).toPoint();
}

// A pointer move over the map with the buttons held, as the window system reports a drag.
void moveTo(MainWindow& w, int col, int row, Qt::MouseButtons held = Qt::NoButton)
{
    MapView& view = w.mapView();
    const QPoint at = hexPoint(w, col, row);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

void press(MainWindow& w, int col, int row, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(&w.mapView(), button, modifiers, hexPoint(w, col, row));
}

void release(MainWindow& w, int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(&w.mapView(), button, Qt::NoModifier, hexPoint(w, col, row));
}

// Chooses a tool and a graphic with the mouse on the tool panel.
void chooseWithMouse(MainWindow& w, int tool, int graphic)
{
    QAbstractButton* toolButton = w.toolPanel().toolButton(tool);
    QVERIFY(toolButton);
    QTest::mouseClick(toolButton, Qt::LeftButton);
    QToolButton* graphicButton = w.toolPanel().graphicButton(graphic);
    QVERIFY(graphicButton && graphicButton->isVisibleTo(&w));
    QTest::mouseClick(graphicButton, Qt::LeftButton);
    QCOMPARE(w.session().CurrentTool(), tool);
    QCOMPARE(w.session().SelectedGraphic(), graphic);
}

std::unique_ptr<Designer> startQuiet(const ProgramFolder& folder)
{
    auto d = startQuietDesigner(folder);
    [&] { QCOMPARE(d->started, StartUpResult::Running); }();
    return d;
}

}  // namespace

class MapViewTest : public QObject {
    Q_OBJECT
private slots:
    void pressAndDragPaintFeatures();
    void roadOfTwoChainedStepsEndsWithARightClick();
    void ctrlClickClearsTheHexAndHexInfoListsIt();
    void zoomModesGiveTheDocumentedMapSizes_data();
    void zoomModesGiveTheDocumentedMapSizes();
    void graphicButtonsShowTheToolsPalette_data();
    void graphicButtonsShowTheToolsPalette();
    void variantButtonsFollowAllowedFlips_data();
    void variantButtonsFollowAllowedFlips();
    void previewOpensFromTheMenuAndEscClosesIt();
    void rightClickOnAnElevationButtonGivesItANewLevel();
    void ctrlWheelZoomsByHandAndResizingRedrawsOnceItPauses();
};

void MapViewTest::pressAndDragPaintFeatures()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    chooseWithMouse(w, Layer::Features, 2);
    QCOMPARE(w.statusPanelText("Info"), ToolPanel::toolHint(Layer::Features));

    press(w, 3, 3);
    moveTo(w, 3, 4, Qt::LeftButton);
    moveTo(w, 4, 4, Qt::LeftButton);
    release(w, 4, 4);
    for (const HexPos hex : {HexPos{3, 3}, HexPos{3, 4}, HexPos{4, 4}})
        QCOMPARE(d->map().Grid(hex.col, hex.row).Feature, Integer(2));
    QCOMPARE(d->map().Grid(3, 5).Feature, Integer(0));

    // A move without a button paints nothing but names the hex under the pointer.
    moveTo(w, 7, 8);
    QCOMPARE(d->map().Grid(7, 8).Feature, Integer(0));
    QVERIFY2(w.statusPanelText("Hex").startsWith("Hex: 0809  L0"), qPrintable(w.statusPanelText("Hex")));
    QVERIFY(w.mapView().toolTip().startsWith(" Hex # 0809"));
    QVERIFY(w.menu().undo->isEnabled());
}

void MapViewTest::roadOfTwoChainedStepsEndsWithARightClick()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    chooseWithMouse(w, Layer::LowerPaths, 1);

    press(w, 5, 5);
    release(w, 5, 5);
    moveTo(w, 5, 3);
    QVERIFY(w.mapView().guideLineShown());  // the rubber band aims the step
    press(w, 5, 3);
    release(w, 5, 3);
    QVERIFY(!w.mapView().guideLineShown());
    moveTo(w, 7, 2);  // two hexes north-east
    QVERIFY(w.mapView().guideLineShown());
    press(w, 7, 2);
    release(w, 7, 2);
    press(w, 7, 2, Qt::RightButton);
    release(w, 7, 2, Qt::RightButton);

    for (const HexPos hex : {HexPos{5, 5}, HexPos{5, 4}, HexPos{5, 3}, HexPos{6, 3}, HexPos{7, 2}})
        QVERIFY2(d->map().Grid(hex.col, hex.row).LowerPath != 0,
                 qPrintable(QString("no road in %1,%2").arg(hex.col).arg(hex.row)));
    QCOMPARE(d->map().Grid(6, 2).LowerPath, Integer(0));
    QVERIFY(!w.session().PathStart().set);  // the right click ended the road
    QVERIFY(!w.mapView().guideLineShown());
}

void MapViewTest::ctrlClickClearsTheHexAndHexInfoListsIt()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    paintHexes(w, Layer::Terrain, 2, {{4, 6}, {5, 6}});
    paintHexes(w, Layer::Features, 1, {{4, 6}, {5, 6}});

    // The hex info tool lists what a hex holds.
    QTest::mouseClick(w.toolPanel().toolButton(Tool::HexInfo), Qt::LeftButton);
    QCOMPARE(w.mapView().mapCursor(), MapCursor::HexInfo);
    clickHex(w, 5, 6);
    HexInfoBox& info = w.toolPanel().hexInfoBox();
    QCOMPARE(info.location(), QString("0607"));
    QCOMPARE(info.list()->count(), 2);
    QVERIFY(info.list()->item(0)->text().startsWith("Terrain:  "));
    QVERIFY(info.list()->item(1)->text().startsWith("Feature:  "));
    QCOMPARE(w.toolPanel().title(), ToolPanel::panelTitle(Tool::HexInfo));

    chooseWithMouse(w, Layer::Features, 1);
    QCOMPARE(w.mapView().mapCursor(), MapCursor::CrossHairs);
    clickHex(w, 4, 6, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(4, 6), HexCell{});
    QCOMPARE(d->map().Grid(5, 6).Terrain, Integer(2));  // the neighbour keeps its layers
    QCOMPARE(d->map().Grid(5, 6).Feature, Integer(1));
}

void MapViewTest::zoomModesGiveTheDocumentedMapSizes_data()
{
    QTest::addColumn<int>("zoomType");
    QTest::addColumn<int>("zoomNumber");
    QTest::addColumn<QSize>("expected");  // an empty size: checked by shape
    QTest::addColumn<QString>("label");
    QTest::newRow("manual 3") << ZoomKind::Manual << 3 << QSize(370, 427) << "( 30% )";
    QTest::newRow("manual 10") << ZoomKind::Manual << 10 << QSize(1230, 1420) << "( 100% )";
    QTest::newRow("whole map") << ZoomKind::WholeMap << 3 << QSize() << QString();
    QTest::newRow("map width") << ZoomKind::MapWidth << 3 << QSize() << QString();
}

void MapViewTest::zoomModesGiveTheDocumentedMapSizes()
{
    QFETCH(int, zoomType);
    QFETCH(int, zoomNumber);
    QFETCH(QSize, expected);
    QFETCH(QString, label);
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    pressKey(w, Qt::Key_F9);  // "Zoom..." shows the zoom panel
    QCOMPARE(w.session().CurrentTool(), Tool::Zoom);
    QCOMPARE(w.toolPanel().title(), QString("Zoom Settings"));
    ZoomPanel& panel = w.toolPanel().zoomPanel();
    QVERIFY(panel.isVisibleTo(&w));

    if (zoomType == ZoomKind::Manual && zoomNumber != panel.slider()->value())
        panel.slider()->setValue(zoomNumber);  // the slider selects "Manual Zoom:" itself
    else
        QTest::mouseClick(panel.findChild<QRadioButton*>(QString("ZoomTypeOption%1").arg(zoomType)), Qt::LeftButton, {},
                          QPoint(5, 5));
    MapView& view = w.mapView();
    QCOMPARE(view.zoomType(), zoomType);
    QCOMPARE(d->state().settings.Zoom.ZoomType, Integer(zoomType));
    const QSize size = view.mapSize();
    if (expected.isValid()) {
        QVERIFY2(std::abs(size.width() - expected.width()) <= 1 && std::abs(size.height() - expected.height()) <= 1,
                 qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
        QCOMPARE(panel.zoomLabel(), label);
    } else if (zoomType == ZoomKind::WholeMap) {
        QVERIFY(std::abs(size.width() - size.height() * 0.866025404) <= 1.0);
        QVERIFY(size.width() <= view.width() && size.height() <= view.height());
    } else {
        QVERIFY(std::abs(size.height() - size.width() / 0.866025404) <= 1.0);
        QVERIFY(size.width() < view.width());  // the vertical bar keeps its room
    }
    // Every layout shows the map from its top-left corner; a bar shows only where the map overflows.
    QCOMPARE(view.scrollPosition(), QPoint(0, 0));
    QCOMPARE(view.verticalBar()->isVisible(),
             size.height() > view.height() - (view.horizontalBar()->isVisible() ? view.horizontalBar()->height() : 0));
    // The corner square between two bars shows no map.
    if (view.verticalBar()->isVisible() && view.horizontalBar()->isVisible()) {
        const QImage shown = view.grab().toImage();
        const QPoint corner(view.verticalBar()->geometry().center().x(), view.horizontalBar()->geometry().center().y());
        QCOMPARE(shown.pixelColor(corner), view.palette().window().color());
    }
    // The clicks still land on the hex under the pointer at this size.
    paintHexes(w, Layer::Terrain, 1, {{2, 3}});
    QCOMPARE(d->map().Grid(2, 3).Terrain, Integer(1));

    // "Save as Default" stores the zoom for the next start.
    panel.findChild<QPushButton*>("SaveZoomDefaults")->click();
    const std::string ini = folder.readSettings();
    QVERIFY(ini.find("[ZoomSettings]") != std::string::npos);
    QVERIFY(ini.find("ZoomType=" + std::to_string(zoomType)) != std::string::npos);
}

void MapViewTest::graphicButtonsShowTheToolsPalette_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clearTip");
    QTest::newRow("terrain") << 0 << "Available Terrains"
                             << "Clears only Terrains";
    QTest::newRow("lower paths") << 4 << "Available Lower Paths"
                                 << "Clears only Lower Paths";
    QTest::newRow("upper paths use group 4") << 5 << "Available Upper Paths"
                                             << "Clears only Upper Paths";
    QTest::newRow("elevations") << 8 << "Available Elevations"
                                << "Clears only Elevation Levels to base level";
}

void MapViewTest::graphicButtonsShowTheToolsPalette()
{
    QFETCH(int, tool);
    QFETCH(QString, title);
    QFETCH(QString, clearTip);
    ProgramFolder folder;  // Basic: 12 graphics a group, 3 path types
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    QTest::mouseClick(w.toolPanel().toolButton(tool), Qt::LeftButton);
    ToolPanel& panel = w.toolPanel();
    const int group = groupOfLayer(tool);
    const int count = d->state().palette.GroupCount[std::size_t(group)];
    QVERIFY(count > 0);
    QCOMPARE(panel.title(), title);
    QCOMPARE(panel.graphicButtonCount(), count + 1);
    QCOMPARE(panel.graphicButton(0)->text(), QString("[Clear]"));
    QCOMPARE(panel.graphicButton(0)->toolTip(), clearTip);
    for (int n = 1; n <= count; ++n) {
        QToolButton* button = panel.graphicButton(n);
        QVERIFY(!button->icon().isNull());
        QString expected;
        if (tool == Layer::Levels)
            expected = "Level " + QString::number(d->map().LevelValue[n]);
        else if (isPathGroup(group))
            expected = qs(trimmedRight(d->state().palette.path(group, n).Description));
        else
            expected = qs(trimmedRight(d->state().palette.graphic(group, n).Description));
        QCOMPARE(button->toolTip(), expected);
    }
    // Four buttons a row; rows that do not fit scroll a button height at a time.
    const int rows = count / 4 + 1;
    QScrollArea* area = panel.graphicArea();
    QCOMPARE(area->widget()->height(), rows * 47 + 2);
    QCOMPARE(area->verticalScrollBar()->singleStep(), 47);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
}

void MapViewTest::variantButtonsFollowAllowedFlips_data()
{
    QTest::addColumn<int>("allowedFlips");
    QTest::addColumn<QList<bool>>("visible");
    QTest::newRow("as drawn only") << 0 << QList<bool>{true, false, false, false};
    QTest::newRow("mirrored") << 1 << QList<bool>{true, true, false, false};
    QTest::newRow("flipped") << 2 << QList<bool>{true, false, true, false};
    QTest::newRow("all four") << 3 << QList<bool>{true, true, true, true};
}

void MapViewTest::variantButtonsFollowAllowedFlips()
{
    QFETCH(int, allowedFlips);
    QFETCH(QList<bool>, visible);
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    d->state().palette.PaletteGraphics[Layer::Features][3].AllowedFlips = allowedFlips;
    chooseWithMouse(w, Layer::Features, 3);
    GraphicBox& box = w.graphicBox();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(box.variantButton(i)->isVisibleTo(&w), visible[i]);
    QVERIFY(box.variantButton(0)->isChecked());
    QCOMPARE(box.preview().size(), QSize(287, 287));
    QCOMPARE(box.description(), qs(trimmedRight(d->state().palette.graphic(Layer::Features, 3).Description)));

    if (allowedFlips == 3) {
        // A variant button chooses what the next placement stores.
        QTest::mouseClick(box.variantButton(3), Qt::LeftButton);
        QCOMPARE(w.session().CurrentVariant(), 3);
        clickHex(w, 6, 6);
        QCOMPARE(d->map().Grid(6, 6).FeatureFlip, Integer(3));
    }
    // The preview square is drawn over the map colour only while "Background" is checked.
    const QRgb corner = box.preview().pixel(1, 1);
    QTest::mouseClick(box.option(0), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!box.option(0)->isChecked());
    QCOMPARE(box.preview().pixel(1, 1), qRgb(255, 255, 255));
    QVERIFY(corner != qRgb(255, 255, 255));
}

void MapViewTest::previewOpensFromTheMenuAndEscClosesIt()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    paintHexes(w, Layer::Terrain, 1, {{0, 0}});
    const QString caption = w.windowTitle();
    const MainMenu& m = w.menu();
    QVERIFY(m.previews[0]->isEnabled());

    pressKey(w, Qt::Key_F4);
    PreviewWindow& preview = w.previewWindow();
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.view(), 4);
    QCOMPARE(preview.picture().size(), QSize(HalfMapWidth, HalfMapHeight));
    QCOMPARE(w.windowTitle(), caption.section(" - ", 0, 0) + " - Full Map Preview");
    QVERIFY(!m.file->isEnabled());
    QVERIFY(!m.openTop->isEnabled());
    QCOMPARE(w.statusPanelText("Info"), QString(" Move preview using scrollbars or left mouse button."));

    // Dragging with the left button moves the map under the pointer.
    QScrollArea* area = preview.scrollArea();
    QTest::mousePress(preview.canvas(), Qt::LeftButton, {}, QPoint(300, 300));
    QMouseEvent drag(QEvent::MouseMove, QPointF(200, 250), QPointF(preview.canvas()->mapToGlobal(QPoint(200, 250))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview.canvas(), &drag);
    QTest::mouseRelease(preview.canvas(), Qt::LeftButton, {}, QPoint(200, 250));
    QCOMPARE(area->horizontalScrollBar()->value(), 100);
    QCOMPARE(area->verticalScrollBar()->value(), 50);
    // Page Down moves a frame, Down half a hex, Left half a column (not below 0).
    QScrollBar* v = area->verticalScrollBar();
    QTest::keyClick(preview.canvas(), Qt::Key_PageDown);
    QCOMPARE(v->value(), std::min(50 + v->pageStep(), v->maximum()));
    const int paged = v->value();
    QTest::keyClick(preview.closeButton(), Qt::Key_Up);
    QCOMPARE(v->value(), paged - 111);
    QTest::keyClick(preview.canvas(), Qt::Key_Left);
    QCOMPARE(area->horizontalScrollBar()->value(), 4);

    QTest::keyClick(preview.canvas(), Qt::Key_Escape);
    QVERIFY(!preview.isVisible());
    QVERIFY(preview.picture().isNull());  // the large picture is let go
    QVERIFY(m.file->isEnabled());
    QCOMPARE(w.windowTitle(), caption);

    // A quarter at full resolution; a close request closes the preview, not the designer.
    m.previews[1]->trigger();
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.view(), 0);
    QCOMPARE(preview.picture().size(), QSize(HalfMapWidth, HalfMapHeight));
    QVERIFY(!w.close());
    QVERIFY(!preview.isVisible());
    QVERIFY(w.isVisible());
}

void MapViewTest::rightClickOnAnElevationButtonGivesItANewLevel()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    QTest::mouseClick(w.toolPanel().toolButton(Layer::Levels), Qt::LeftButton);
    d->prompts.inputs.push_back("-2");
    QToolButton* button = w.toolPanel().graphicButton(2);
    QTest::mouseClick(button, Qt::RightButton);
    QCOMPARE(d->map().LevelValue[2], Integer(-2));
    QCOMPARE(button->toolTip(), QString("Level -2"));
    QCOMPARE(w.session().SelectedGraphic(), 2);
    QVERIFY(button->isChecked());
}

void MapViewTest::ctrlWheelZoomsByHandAndResizingRedrawsOnceItPauses()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    MapView& view = w.mapView();
    QCOMPARE(view.zoomType(), ZoomKind::WholeMap);
    const QPoint at = view.rect().center();
    auto wheel = [&](int steps, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    wheel(1, Qt::ControlModifier);
    QCOMPARE(view.zoomType(), ZoomKind::Manual);
    const int zoom = view.zoomNumber();
    QCOMPARE(view.mapSize(), manualZoomMapSize(zoom));
    QCOMPARE(d->state().settings.Zoom.ZoomNumber, Integer(zoom));
    QCOMPARE(w.toolPanel().zoomPanel().zoomNumber(), zoom);
    wheel(20, Qt::ControlModifier);
    QCOMPARE(view.zoomNumber(), ZoomMax);
    // The plain wheel scrolls the map a hex at a time.
    wheel(-1, Qt::NoModifier);
    QCOMPARE(view.scrollPosition().y(), view.verticalBar()->singleStep());

    // Back to the whole map: a resize lays the map out anew only once the resizing pauses.
    w.toolPanel().zoomPanel().findChild<QRadioButton*>("ZoomTypeOption0")->click();
    QCOMPARE(view.zoomType(), ZoomKind::WholeMap);
    const QSize before = view.mapSize();
    QElapsedTimer clock;
    clock.start();
    w.resize(w.width() + 200, w.height() - 150);
    QApplication::processEvents();
    // The pause is half a second: a machine too busy to lay the window out within it may already
    // have redrawn, which is right too; only a quick resize can show that nothing is drawn early.
    if (clock.elapsed() < 400)
        QCOMPARE(view.mapSize(), before);
    QTRY_VERIFY(view.mapSize() != before);
    QCOMPARE(view.mapSize(), view.layoutMapSize());
}

KORVANE_APP_TEST(MapViewTest);

}  // namespace tavelin::test

#include "mapview_test.moc"
