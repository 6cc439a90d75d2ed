// The Measure tool in the designer: the M key, a drag on the map, the overlay and the status bar,
// Escape and the tool button.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/common/qtconvert.h"
#include "app/shell/mainmenu.h"
#include "app/view/toolpanel.h"
#include "editing/lineofsight.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace tavelin::test {

namespace {

QPoint hexPoint(MainWindow& w, int col, int row)
{
    return w.mapView().toWidget(hexCentre({col, row})).toPoint();
}

void dragOnMap(MainWindow& w, HexPos from, HexPos to)
{
    MapView& view = w.mapView();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, hexPoint(w, from.col, from.row));
    const QPoint at = hexPoint(w, to.col, to.row);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

class MeasureToolTest : public QObject {
    Q_OBJECT
private slots:
    void keyDragAndEscape();
};

void MeasureToolTest::keyDragAndEscape()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    QCOMPARE(d->started, StartUpResult::Running);
    MainWindow& w = **d;
    paintHexes(w, Layer::Features, 3, {{0, 4}});  // height 3 in the test palette
    const MapGrid before = d->map().Grid;
    QVERIFY(!w.menu().endMeasure->isEnabled());

    pressKey(w, Qt::Key_M);
    QVERIFY(w.session().measuring());
    QVERIFY(w.toolPanel().toolButton(Tool::Measure)->isChecked());
    QVERIFY(w.menu().endMeasure->isEnabled());

    dragOnMap(w, {0, 0}, {0, 9});
    const std::string expected =
        lineOfSightVerdict(lineOfSight(d->map(), d->state().palette, {0, 0}, {0, 9}), d->map().Properties);
    QCOMPARE(expected, std::string("Range 9 -- blocked at 0105 (Graphic 3.3, height 3)"));
    QCOMPARE(w.statusPanelText("Info"), qs(expected));
    QVERIFY(w.mapView().measureOverlay());
    QCOMPARE(w.mapView().measureOverlay()->label, expected);
    QCOMPARE(d->map().Grid, before);

    // The overlay is drawn over the map: the line's midpoint is dark, the map picture is not.
    const QImage shown = w.mapView().grab().toImage();
    const QPoint middle = w.mapView().toWidget(hexCentre({0, 2})).toPoint();
    int darkest = 255;
    for (int dx = -1; dx <= 1; ++dx)
        darkest = std::min(darkest, qGray(shown.pixel(middle + QPoint(dx, 0))));
    QVERIFY(darkest < 60);
    QVERIFY(qGray(w.mapView().image().pixel(middle)) >= 60);

    pressKey(w, Qt::Key_Escape);
    QVERIFY(!w.session().measuring());
    QVERIFY(!w.mapView().measureOverlay());
    QCOMPARE(w.statusPanelText("Info"), QString());
    QVERIFY(w.toolPanel().toolButton(Layer::Features)->isChecked());

    // The tool button measures too; a click on another tool ends it.
    QTest::mouseClick(w.toolPanel().toolButton(Tool::Measure), Qt::LeftButton);
    QVERIFY(w.session().measuring());
    dragOnMap(w, {0, 0}, {0, 3});
    QCOMPARE(w.statusPanelText("Info"), QString("Range 3 -- clear"));
    QTest::mouseClick(w.toolPanel().toolButton(Layer::Terrain), Qt::LeftButton);
    QVERIFY(!w.session().measuring());
    QVERIFY(!w.mapView().measureOverlay());
}

KORVANE_APP_TEST(MeasureToolTest);

}  // namespace tavelin::test

#include "measure_test.moc"
