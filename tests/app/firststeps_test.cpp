// What a new user meets first: the graphic chosen after start-up and after a palette change, the
// view switches a map read turns back on, a random map from a fresh install, and a Help menu that
// offers only what works.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/dialogs/choosepalettedialog.h"
#include "app/commands/filecommands.h"
#include "app/view/graphicbox.h"
#include "app/shell/mainmenu.h"
#include "app/view/mapview.h"
#include "app/view/toolpanel.h"
#include "app/view/zoompanel.h"
#include "model/mapfile.h"
#include "model/numbers.h"
#include "render/composer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tavelin::test {

namespace {

std::unique_ptr<Designer> startQuiet(const ProgramFolder& folder)
{
    auto d = startQuietDesigner(folder);
    // QCOMPARE returns from the function it sits in when it fails, which does not compile in a
    // function returning a pointer; the immediately called void lambda gives it a function of its
    // own. A failed check is recorded, and the designer is still returned to the caller.
    [&] { QCOMPARE(d->started, StartUpResult::Running); }();
    return d;
}


}  // namespace

class FirstStepsTest : public QObject {
    Q_OBJECT
private slots:
    void startUpChoosesGraphicOneSoAFirstClickPaints();
    void aPaletteChangeChoosesGraphicOneOfEveryTool_data();
    void aPaletteChangeChoosesGraphicOneOfEveryTool();
    void readingAMapShowsTheElevationGraphicsAgain();
    void randomWithLastSettingsOnAFreshInstallMakesWoods();
    void helpMenuLeavesOutLinksWithoutAnAddress();
    void zoomLabelFollowsTheMapAfterTheLayoutSettles();
    void pickingUpAGraphicShowsItsOwnData();
    void clearButtonShowsTheValueARightClickGaveIt();
    void refreshButtonExplainsItself();
    void paletteHeaderHasRoomForItsName();
    void aSwitchDownToBasicDrawsWhatBasicHas();
};

void FirstStepsTest::startUpChoosesGraphicOneSoAFirstClickPaints()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    // A quiet start-up leaves the features tool current with graphic 1 chosen and its button
    // checked, so nothing has to be picked before painting.
    QCOMPARE(w.session().CurrentTool(), int(Layer::Features));
    QCOMPARE(w.session().SelectedGraphic(), 1);
    QVERIFY(w.toolPanel().graphicButton(1)->isChecked());
    // graphic(3, 1) is features graphic 1, with 3 the same layer number paintHexes takes
    // elsewhere; the box shows the palette's description without its trailing spaces.
    QCOMPARE(w.graphicBox().description(),
             QString::fromStdString(trimmedRight(d->state().palette.graphic(3, 1).Description)));
    // No graphic was clicked first, so feature 1 in hex (4, 4) can only come from the start-up
    // choice.
    clickHex(w, 4, 4);
    QCOMPARE(d->map().Grid(4, 4).Feature, Integer(1));
    // Every painting tool starts on its first graphic.
    for (int tool = Layer::Terrain; tool <= Layer::Levels; ++tool) {
        // The loop walks the Layer values from Terrain through Levels and clicks each tool's
        // button in turn; each one must come up on graphic 1.
        QTest::mouseClick(w.toolPanel().toolButton(tool), Qt::LeftButton);
        QCOMPARE(w.session().SelectedGraphic(), 1);
        QVERIFY(w.toolPanel().graphicButton(1)->isChecked());
    }
}

void FirstStepsTest::aPaletteChangeChoosesGraphicOneOfEveryTool_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Each row names the palette to start on and the palette to change to; the second row starts
    // on Advanced, so its pictures are already in memory when Basic is chosen.
    QTest::newRow("up: Basic to Advanced") << "Basic"
                                           << "Advanced";
    QTest::newRow("down: Advanced to Basic, pictures already loaded") << "Advanced"
                                                                      << "Basic";
}

void FirstStepsTest::aPaletteChangeChoosesGraphicOneOfEveryTool()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    // A quiet designer is already on Basic, so only the other starting palette needs a change
    // first.
    if (from != "Basic")
        changePalette(*d, from);
    QTest::mouseClick(w.toolPanel().toolButton(Layer::Terrain), Qt::LeftButton);
    // Graphic 12 is chosen so that the reset to 1 after the palette change cannot be mistaken for
    // the value held before it.
    QTest::mouseClick(w.toolPanel().graphicButton(12), Qt::LeftButton);
    QCOMPARE(w.session().SelectedGraphic(), 12);
    changePalette(*d, to);
    QCOMPARE(w.session().SelectedGraphic(), 1);
    // Every tool's remembered graphic is reset, not only the selection of the current tool.
    for (int tool = Layer::Terrain; tool <= Layer::Levels; ++tool)
        QCOMPARE(w.session().LastGraphic(tool), 1);
}

void FirstStepsTest::readingAMapShowsTheElevationGraphicsAgain()
{
    ProgramFolder folder;
    // The map file is written before start-up, so it is already on disk when readMapFile is called
    // below.
    writeTestMap(folder.maps() / "hills.vrx", "Hills");
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    // The checkable action toggles: the menu check and the view state must both turn off before
    // the read.
    w.menu().showLevels->trigger();
    QVERIFY(!w.menu().showLevels->isChecked());
    QVERIFY(!d->state().view.showLevels);
    // Reading the map must switch the elevation view back on in the menu and in the state alike.
    QVERIFY(w.fileCommands().readMapFile(folder.maps() / "hills.vrx"));
    QVERIFY(w.menu().showLevels->isChecked());
    QVERIFY(d->state().view.showLevels);
}

void FirstStepsTest::randomWithLastSettingsOnAFreshInstallMakesWoods()
{
    ProgramFolder folder;  // no RandomMap values in the settings
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    // F11 makes a random map from the last settings, which here are the defaults a fresh install
    // starts with.
    pressKey(w, Qt::Key_F11);
    int woods = 0;
    // Columns 0 to 14 and rows 0 to 16 cover the whole 15 by 17 sheet, 255 cells; any cell with a
    // non-zero feature counts as woods.
    for (int col = 0; col <= 14; ++col)
        for (int row = 0; row <= 16; ++row)
            woods += d->map().Grid(col, row).Feature != 0 ? 1 : 0;
    // The failure message prints the count found, so a run that falls short of 30 shows by how
    // much.
    QVERIFY2(woods >= 30, qPrintable(QString::number(woods)));
    // The working values are the ones the designer's sliders show.
    QCOMPARE(d->state().randomWorkingValues, d->state().randomDialogValues);
    QCOMPARE(d->state().randomWorkingValues[RandomValue::WoodsGroups], 1);
}

void FirstStepsTest::helpMenuLeavesOutLinksWithoutAnAddress()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    const MainMenu& m = d->window->menu();
    // The four link actions must be hidden; the action's text in the failure message names the one
    // that was not.
    for (QAction* link : {m.webSite, m.checkUpdates, m.graphicsSite, m.email})
        QVERIFY2(!link->isVisible(), qPrintable(link->text()));
    for (QAction* kept : {m.tipOfDay, m.usersGuide, m.about})
        QVERIFY(kept->isVisible() && kept->isEnabled());
}

void FirstStepsTest::zoomLabelFollowsTheMapAfterTheLayoutSettles()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    // The resize is handled through events, so the labels are compared with QTRY_COMPARE, which
    // retries until the layout has run.
    w.resize(1200, 800);
    QTRY_COMPARE(w.toolPanel().zoomPanel().zoomLabel(), w.mapView().zoomLabel());
    pressKey(w, Qt::Key_F9);
    auto* mapWidth = w.toolPanel().findChild<QAbstractButton*>("ZoomTypeOption1");
    // After F9 the option button named ZoomTypeOption1 must exist and be visible before it can be
    // clicked.
    QVERIFY(mapWidth && mapWidth->isVisible());
    QTest::mouseClick(mapWidth, Qt::LeftButton);
    QCOMPARE(w.mapView().zoomType(), int(ZoomKind::MapWidth));
    // The map view takes the width the whole map left to the graphic box; once that layout has
    // settled the label tells the zoom the map is drawn at.
    QTRY_COMPARE(w.mapView().mapSize().width(), w.mapView().layoutMapSize().width());
    QTRY_COMPARE(w.toolPanel().zoomPanel().zoomLabel(), w.mapView().zoomLabel());
}

void FirstStepsTest::pickingUpAGraphicShowsItsOwnData()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    // Feature graphic 2 in hex (3, 3) is what the info tool picks up below.
    paintHexes(w, Layer::Features, 2, {{3, 3}});
    // Water graphic 1 has no depth to change: its height box is a disabled "Depth:".
    w.session().toolClick(Layer::Water);
    w.session().graphicClick(1);
    auto* height = w.graphicBox().findChild<QLineEdit*>("HgtCombo");
    QVERIFY(!height->isEnabled());
    // The hex-info tool reads hex (3, 3); only then is the button named HexInfoButton2 enabled to
    // pick up its feature.
    QTest::mouseClick(w.toolPanel().toolButton(Tool::HexInfo), Qt::LeftButton);
    clickHex(w, 3, 3);
    auto* paint = w.toolPanel().findChild<QAbstractButton*>("HexInfoButton2");
    QVERIFY(paint && paint->isEnabled());
    QTest::mouseClick(paint, Qt::LeftButton);
    QCOMPARE(w.session().CurrentTool(), int(Layer::Features));
    // Picking up switches both the tool and the graphic to the hex's own: features, graphic 2.
    QCOMPARE(w.session().SelectedGraphic(), 2);
    QCOMPARE(w.graphicBox().description(), QString("Graphic 3.2"));
    QVERIFY(height->isEnabled());
    // The height box, disabled for the water graphic, is enabled again and holds the picked
    // graphic's value 2.
    QCOMPARE(height->text(), QString("2"));
    const QList<QLabel*> labels = w.graphicBox().findChildren<QLabel*>();
    // No label in the graphic box may still read the water graphic's "Depth:" caption.
    QVERIFY(std::none_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Depth:"; }));
}

void FirstStepsTest::clearButtonShowsTheValueARightClickGaveIt()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    struct Case {
        int tool;
        std::string typed;
        QString caption;
    };
    // Each case gives the tool, the text queued as the answer to the input prompt, and the caption
    // the [Clear] button must show afterwards.
    for (const Case& c : {Case{Layer::Levels, "3", "3"}, Case{Layer::Water, "2", "2"}}) {
        QTest::mouseClick(w.toolPanel().toolButton(c.tool), Qt::LeftButton);
        QToolButton* clear = w.toolPanel().graphicButton(0);
        QCOMPARE(clear->text(), QString("[Clear]"));
        // The queued input answers the prompt that the right-click opens, so it has to be in place
        // before the press.
        d->prompts.inputs.push_back(c.typed);
        QTest::mousePress(clear, Qt::RightButton);
        QTest::mouseRelease(clear, Qt::RightButton);
        QCOMPARE(clear->text(), c.caption);
        // Only the levels case also checks the tooltip: a typed 3 becomes "Level 3".
        if (c.tool == Layer::Levels)
            QCOMPARE(clear->toolTip(), QString("Level 3"));
        // Another tool's [Clear] button is a plain [Clear] again.
        QTest::mouseClick(w.toolPanel().toolButton(Layer::Features), Qt::LeftButton);
        // The typed value belongs to one tool only: the features tool's button 0 must read [Clear]
        // again.
        QCOMPARE(w.toolPanel().graphicButton(0)->text(), QString("[Clear]"));
    }
}

void FirstStepsTest::refreshButtonExplainsItself()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    auto* refresh = w.toolPanel().findChild<QPushButton*>("RefreshButton");
    QCOMPARE(refresh->toolTip(), QString("Refresh (Redraw) map for best looks"));
    // Focus changes are only delivered to an active window, so the window is activated and waited
    // for before the button takes focus.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    refresh->setFocus(Qt::TabFocusReason);
    // Taking focus puts the button's explanation, leading space included, into the Info panel of
    // the status bar.
    QCOMPARE(w.statusPanelText("Info"), QString(" Refresh/Redraw screen to update all graphics."));
}

void FirstStepsTest::paletteHeaderHasRoomForItsName()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    changePalette(*d, "Intermediate");
    auto* header = w.toolPanel().findChild<QLabel*>("HeaderBox0");
    auto* refresh = w.toolPanel().findChild<QPushButton*>("RefreshButton");
    // Processing pending events lets the panel lay out again for the longer name before any widths
    // are measured.
    QCoreApplication::processEvents();
    QCOMPARE(header->text(), QString("Intermediate Palette"));
    // The header's inner width must hold the whole caption as the font draws it, and the refresh
    // button must fit its word; the two may not overlap.
    QVERIFY(header->contentsRect().width() >= header->fontMetrics().horizontalAdvance(header->text()));
    QVERIFY(refresh->width() >= refresh->fontMetrics().horizontalAdvance("Refresh"));
    QVERIFY(!header->geometry().intersects(refresh->geometry()));
}

void FirstStepsTest::aSwitchDownToBasicDrawsWhatBasicHas()
{
    ProgramFolder folder;
    // Feature 15 exists only in Intermediate, and has a picture there.
    QImage red(40, 40, QImage::Format_RGB32);
    // The picture's colour is what the checks below look for on screen, to tell whether feature 15
    // is drawn with it.
    red.fill(QColor(200, 30, 30));
    std::filesystem::create_directories(folder.path() / "Palettes/Intermediate/Features");
    QVERIFY(
        red.save(QString::fromStdString((folder.path() / "Palettes/Intermediate/Features/g15.gif").string()), "PNG"));
    // The settings start the designer on Intermediate, the palette that holds the picture.
    folder.writeSettings(std::string(QuietSettings) + "[MapProperties]\nStartupPalette=Intermediate\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 3, 15, {{5, 5}});
    // The colour at the hex's centre on the screen (the zoom may change with the panels).
    auto shown = [&w] { return w.mapView().image().pixelColor(w.mapView().toWidget(hexCentre({5, 5})).toPoint()); };
    QCOMPARE(shown(), QColor(200, 30, 30));

    changePalette(*d, "Basic");
    QCOMPARE(d->map().Grid(5, 5).Feature, Integer(15));  // the map keeps what it holds
    const GraphicsStore& store = d->state().graphics;
    // With Basic the store's last holder for features is 12, and graphic 15 now resolves to the
    // store's shared missing picture.
    QCOMPARE(store.lastHolder(Layer::Features), 12);
    QCOMPARE(graphicPicture(store, Layer::Features, 15), &store.missingPicture());
    QVERIFY(shown() != QColor(200, 30, 30));
    // A refresh redraws from Basic's pictures, so the red picture must not come back.
    QTest::mouseClick(w.toolPanel().findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    QVERIFY(shown() != QColor(200, 30, 30));

    // Back up to Intermediate: its pictures are loaded again.
    changePalette(*d, "Intermediate");
    // Changing back up reloads Intermediate: the last holder is 20 again and the red picture is
    // drawn at (5, 5).
    QCOMPARE(store.lastHolder(Layer::Features), 20);
    QCOMPARE(shown(), QColor(200, 30, 30));
}

// Adds the class to registeredTests(), the list main walks by test name.
KORVANE_APP_TEST(FirstStepsTest);

}  // namespace tavelin::test

#include "firststeps_test.moc"
