// What a new user meets first: the graphic chosen after start-up and after a palette change, the
// view switches a map read turns back on, a random map from a fresh install, and a Help menu that
// offers only what works.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/choosepalettedialog.h"
#include "app/filecommands.h"
#include "app/graphicbox.h"
#include "app/mainmenu.h"
#include "app/toolpanel.h"
#include "model/mapfile.h"
#include "model/numbers.h"

#include <QAction>
#include <QToolButton>

namespace tavelin::test {

namespace {

std::unique_ptr<Designer> startQuiet(const ProgramFolder& folder)
{
    folder.writeSettings(QuietSettings);
    auto d = startDesigner(folder);
    [&] { QCOMPARE(d->started, StartUpResult::Running); }();
    return d;
}

// "Change Map Palette..." with `name` chosen in its dialog.
void changePalette(Designer& d, const QString& name)
{
    d.prompts.answers.push_back(Answer::Yes);  // in case unsaved work makes it ask
    d.prompts.dialogs.push_back([name](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        choose.selectEntry(name);
        choose.pressButton();
        return dialog.result();
    });
    d->menu().changePalette->trigger();
    QCOMPARE(QString::fromStdString(d.state().palette.CurrentPalette), name);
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
};

void FirstStepsTest::startUpChoosesGraphicOneSoAFirstClickPaints()
{
    ProgramFolder folder;
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    QCOMPARE(w.session().CurrentTool(), int(Layer::Features));
    QCOMPARE(w.session().SelectedGraphic(), 1);
    QVERIFY(w.toolPanel().graphicButton(1)->isChecked());
    QCOMPARE(w.graphicBox().description(),
             QString::fromStdString(trimmedRight(d->state().palette.graphic(3, 1).Description)));
    clickHex(w, 4, 4);
    QCOMPARE(d->map().Grid(4, 4).Feature, Integer(1));
    // Every painting tool starts on its first graphic.
    for (int tool = Layer::Terrain; tool <= Layer::Levels; ++tool) {
        QTest::mouseClick(w.toolPanel().toolButton(tool), Qt::LeftButton);
        QCOMPARE(w.session().SelectedGraphic(), 1);
        QVERIFY(w.toolPanel().graphicButton(1)->isChecked());
    }
}

void FirstStepsTest::aPaletteChangeChoosesGraphicOneOfEveryTool_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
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
    if (from != "Basic")
        changePalette(*d, from);
    QTest::mouseClick(w.toolPanel().toolButton(Layer::Terrain), Qt::LeftButton);
    QTest::mouseClick(w.toolPanel().graphicButton(12), Qt::LeftButton);
    QCOMPARE(w.session().SelectedGraphic(), 12);
    changePalette(*d, to);
    QCOMPARE(w.session().SelectedGraphic(), 1);
    for (int tool = Layer::Terrain; tool <= Layer::Levels; ++tool)
        QCOMPARE(w.session().LastGraphic(tool), 1);
}

void FirstStepsTest::readingAMapShowsTheElevationGraphicsAgain()
{
    ProgramFolder folder;
    writeTestMap(folder.maps() / "hills.vrx", "Hills");
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    w.menu().showLevels->trigger();
    QVERIFY(!w.menu().showLevels->isChecked());
    QVERIFY(!d->state().view.showLevels);
    QVERIFY(w.fileCommands().readMapFile(folder.maps() / "hills.vrx"));
    QVERIFY(w.menu().showLevels->isChecked());
    QVERIFY(d->state().view.showLevels);
}

void FirstStepsTest::randomWithLastSettingsOnAFreshInstallMakesWoods()
{
    ProgramFolder folder;  // no RandomMap values in the settings
    auto d = startQuiet(folder);
    MainWindow& w = **d;
    pressKey(w, Qt::Key_F11);
    int woods = 0;
    for (int col = 0; col <= 14; ++col)
        for (int row = 0; row <= 16; ++row)
            woods += d->map().Grid(col, row).Feature != 0 ? 1 : 0;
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
    for (QAction* link : {m.webSite, m.checkUpdates, m.graphicsSite, m.email})
        QVERIFY2(!link->isVisible(), qPrintable(link->text()));
    for (QAction* kept : {m.tipOfDay, m.usersGuide, m.about})
        QVERIFY(kept->isVisible() && kept->isEnabled());
}

KORVANE_APP_TEST(FirstStepsTest);

}  // namespace tavelin::test

#include "firststeps_test.moc"
