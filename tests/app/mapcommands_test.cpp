// Undo and redo through the menu, the Clear Map questions, random maps through F11 and F12, the
// transforms, Map Statistics and Change Map Palette.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/dialogs/choosepalettedialog.h"
#include "app/shell/mainmenu.h"
#include "app/dialogs/randommapdialog.h"
#include "app/dialogs/statisticsdialog.h"
#include "editing/randommap.h"
#include "editing/randomsource.h"
#include "model/mapfile.h"
#include "model/settings.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

namespace tavelin::test {

namespace {

// Cells of the sheet that hold anything.
int paintedCells(const MapModel& map)
{
    // A cell counts when it differs in any field from a value-initialised HexCell; the loops cover
    // all 15 by 17 cells of the sheet, so the result runs from 0 to 255.
    int n = 0;
    for (int col = 0; col <= 14; ++col)
        for (int row = 0; row <= 16; ++row)
            n += map.Grid(col, row) == HexCell{} ? 0 : 1;
    return n;
}

}  // namespace

class MapCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoThroughTheEditMenu();
    void clearMapAsksAboutUnsavedWorkAndThePalette_data();
    void clearMapAsksAboutUnsavedWorkAndThePalette();
    void clearingASavedMapAsksAndCanBeUndone_data();
    void clearingASavedMapAsksAndCanBeUndone();
    void undoingAClearOfUnsavedWorkKeepsItUnsaved();
    void copyShortcutNeverClearsTheMap();
    void aRandomMapIsUnsavedWork();
    void randomWithLastSettingsIsTheSeededGenerator();
    void randomCommandsAskBeforeReplacingUnsavedWork_data();
    void randomCommandsAskBeforeReplacingUnsavedWork();
    void randomDesignerCreateStoresItsValues();
    void transformsRedrawAndCanBeUndone();
    void statisticsWindowListsTheMap();
    void changeMapPaletteLoadsAndCanBecomeTheStartUpPalette();
    void changeMapPaletteAsksOnlyWhenGraphicsMayBeLost_data();
    void changeMapPaletteAsksOnlyWhenGraphicsMayBeLost();
};

void MapCommandsTest::undoAndRedoThroughTheEditMenu()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    const MainMenu& m = w.menu();
    // A freshly started designer has nothing to undo.
    QVERIFY(!m.undo->isEnabled());

    // Feature graphic 1 goes into two hexes as one run; Undo is enabled without waiting for a
    // later checkpoint.
    paintHexes(w, 3, 1, {{4, 4}, {4, 5}});
    QVERIFY(m.undo->isEnabled());  // an edit makes Undo available at once
    QVERIFY(!m.redo->isEnabled());
    paintHexes(w, 0, 2, {{6, 6}});  // another tool: a checkpoint of the features

    pressKey(w, Qt::Key_Z, Qt::ControlModifier);  // the terrain run is stored, then undone
    QCOMPARE(d->map().Grid(6, 6).Terrain, Integer(0));
    QCOMPARE(d->map().Grid(4, 4).Feature, Integer(1));
    QVERIFY(m.redo->isEnabled());
    // The second undo takes out both feature cells together, because they were painted as a single
    // run.
    m.undo->trigger();
    QCOMPARE(d->map().Grid(4, 4).Feature, Integer(0));
    QCOMPARE(d->map().Grid(4, 5).Feature, Integer(0));
    QVERIFY(!m.undo->isEnabled());  // back at the first snapshot

    // Redo steps forward in the same order: first the feature run, then Ctrl+Y for the terrain
    // run, after which nothing is left to redo.
    m.redo->trigger();
    QCOMPARE(d->map().Grid(4, 4).Feature, Integer(1));
    pressKey(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(d->map().Grid(6, 6).Terrain, Integer(2));
    QVERIFY(!m.redo->isEnabled());
    QVERIFY(m.undo->isEnabled());
}

void MapCommandsTest::clearMapAsksAboutUnsavedWorkAndThePalette_data()
{
    // kind indexes the menu's clear items (0 new map, 1 same settings, 2 keep borders); answers
    // are consumed in order by the questions, whose titles must match the list; palette is the
    // expected one afterwards.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("palette");
    QTest::newRow("new map, Cancel about the work")
        << 0 << QList<Answer>{Answer::Cancel} << QStringList{"Save Map First?"} << false << "Intermediate";
    // No to saving, then Cancel to the palette question: nothing is cleared and the palette stays.
    QTest::newRow("new map, Cancel about the palette")
        << 0 << QList<Answer>{Answer::No, Answer::Cancel} << QStringList{"Save Map First?", "Use Which Palette?"}
        << false << "Intermediate";
    QTest::newRow("new map, keep the palette")
        << 0 << QList<Answer>{Answer::No, Answer::No} << QStringList{"Save Map First?", "Use Which Palette?"} << true
        << "Intermediate";
    // Yes to the palette question clears the map and loads the start-up palette, Basic.
    QTest::newRow("new map, the start-up palette")
        << 0 << QList<Answer>{Answer::No, Answer::Yes} << QStringList{"Save Map First?", "Use Which Palette?"} << true
        << "Basic";
    // Kinds other than 0 keep the map's settings and never ask about the palette.
    QTest::newRow("same settings: no palette question")
        << 1 << QList<Answer>{Answer::No} << QStringList{"Save Map First?"} << true << "Intermediate";
    QTest::newRow("keep borders") << 2 << QList<Answer>{Answer::No} << QStringList{"Save Map First?"} << true
                                  << "Intermediate";
}

void MapCommandsTest::clearMapAsksAboutUnsavedWorkAndThePalette()
{
    QFETCH(int, kind);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, cleared);
    QFETCH(QString, palette);
    ProgramFolder folder;
    // The start-up palette is Basic, while the map on disk is written with Intermediate tables, so
    // opening it leaves the two palettes different.
    folder.writeSettings(std::string(QuietSettings) + "[MapProperties]\nStartupPalette=Basic\n");
    PaletteTables tables = makePalette("Intermediate", 20, 5);
    MapModel onDisk = makeMap(tables);
    onDisk.Properties.MapTitle = "Ridge";
    // writeMap reports success with an empty message.
    QCOMPARE(writeMap(folder.maps() / "ridge.vrx", onDisk, tables, {}), std::string());
    // The map's path is passed as a command-line argument, so the designer opens it at start-up.
    auto d = startDesigner(folder, {QString::fromStdString((folder.maps() / "ridge.vrx").string())});
    MainWindow& w = **d;
    QCOMPARE(d->state().palette.CurrentPalette, std::string("Intermediate"));
    // The painted hex is the unsaved work behind the "Save Map First?" question.
    paintHexes(w, 3, 1, {{3, 3}});
    for (Answer a : answers)
        d->prompts.answers.push_back(a);
    w.menu().clearItems[std::size_t(kind)]->trigger();

    // The titles of every question shown are gathered in order and compared as one list, so an
    // extra or missing question fails the check.
    QStringList asked;
    for (const Shown& q : d->prompts.questions)
        asked << QString::fromStdString(q.title);
    QCOMPARE(asked, titles);
    QCOMPARE(d->prompts.questions[0].text,
             std::string("The current map has not been saved.\n\nSave it before clearing this map?"));
    // The second question names both the current and the start-up palette.
    if (titles.size() > 1)
        QCOMPARE(d->prompts.questions[1].text,
                 std::string("The current palette (Intermediate) is not the same as your Startup palette (Basic).\n\n"
                             "Load default Startup palette? (No keeps current palette)"));
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(cleared ? 0 : 1));
    // A cleared map is untitled; a map that was kept still shows its file name.
    QCOMPARE(w.windowTitle(), cleared ? QString("Korvane Map") : QString("Korvane Map - ridge.vrx"));
    QCOMPARE(QString::fromStdString(d->state().palette.CurrentPalette), palette);
    // A clear leaves a clean map; a cancelled clear keeps the edit unsaved.
    QCOMPARE(d->map().MapDirty, !cleared);
    if (cleared) {
        // A clear can be undone, except one that loaded another palette: it starts over.
        QCOMPARE(w.menu().undo->isEnabled(), palette == "Intermediate");
        // Only the new-map clear wipes the title; the other kinds keep "Ridge".
        QCOMPARE(d->map().Properties.MapTitle, std::string(kind == 0 ? "" : "Ridge"));
    }
}

void MapCommandsTest::clearingASavedMapAsksAndCanBeUndone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("asks");
    // Kinds 1 to 3 ask "Clear Map?" even though nothing is unsaved; kind 0 clears without asking.
    QTest::newRow("same settings") << 1 << true;
    QTest::newRow("keep borders") << 2 << true;
    QTest::newRow("invert borders") << 3 << true;
    QTest::newRow("new map: the usual New, no question") << 0 << false;
}

void MapCommandsTest::clearingASavedMapAsksAndCanBeUndone()
{
    QFETCH(int, kind);
    QFETCH(bool, asks);
    ProgramFolder folder;
    // A one-colour picture is written as the add-on's file, so a picture can be loaded for it
    // below.
    writeSolidPicture(folder.path() / "Add-Ons" / "tower.bmp", Qt::darkRed);
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 3, 1, {{3, 3}, {0, 8}});
    d->map().Properties.MapTitle = "Ridge";
    AddOn tower;
    tower.record.Title = "Tower";
    tower.record.FileName = "tower.bmp";
    d->map().AddOns.push_back(tower);
    // The add-on's picture is loaded under number 1, the same number checked after the undo.
    d->state().graphics.loadAddOnPicture(1, folder.path() / "Add-Ons" / "tower.bmp");
    // The queued file name answers the Save As dialog, so the map is saved to ridge.vrx and
    // becomes clean.
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "ridge.vrx").string())};
    w.menu().saveAs->trigger();
    QVERIFY(!d->map().MapDirty);
    const MapModel saved = d->map();

    // A saved map has nothing unsaved, but clearing it still takes the work off the screen: No
    // keeps it.
    if (asks) {
        d->prompts.answers = {Answer::No};
        w.menu().clearItems[std::size_t(kind)]->trigger();
        QCOMPARE(d->prompts.questions.size(), std::size_t(1));
        QCOMPARE(d->prompts.questions[0].title, std::string("Clear Map?"));
        QCOMPARE(d->prompts.questions[0].text, std::string("Clear the whole map?"));
        QVERIFY(d->map().Grid == saved.Grid);
        // The second run of the same command is answered Yes and goes ahead.
        d->prompts.answers = {Answer::Yes};
    }
    w.menu().clearItems[std::size_t(kind)]->trigger();
    // No question may appear for which no answer was queued; for kind 0 this proves the clear
    // asked nothing.
    QCOMPARE(d->prompts.unplannedQuestions, 0);
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(0));
    QVERIFY(d->map().AddOns.empty());
    QCOMPARE(w.windowTitle(), QString("Korvane Map"));
    QVERIFY(!d->map().MapDirty);

    // Undo brings the whole map back: cells, counts, title, add-ons and the file it belongs to.
    QVERIFY(w.menu().undo->isEnabled());
    pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(d->map().Grid == saved.Grid);
    // Use counts are compared layer by layer for graphic values 1 to 12.
    for (int layer = 0; layer < Layer::Count; ++layer)
        for (int value = 1; value <= 12; ++value)
            QCOMPARE(d->map().UseCount.count(value, layer), saved.UseCount.count(value, layer));
    QCOMPARE(d->map().Properties, saved.Properties);
    QCOMPARE(d->map().addOnCount(), 1);
    QVERIFY(d->state().graphics.addOnPicture(1) && !d->state().graphics.addOnPicture(1)->isNull());
    // The undo also restores the path of the file the map belongs to, and with it the window
    // title.
    QCOMPARE(d->state().CurrentMapPath, (folder.maps() / "ridge.vrx").string());
    QCOMPARE(w.windowTitle(), QString("Korvane Map - ridge.vrx"));
    QVERIFY(!d->map().MapDirty);

    // Redo clears it again, untitled.
    QVERIFY(w.menu().redo->isEnabled());
    w.menu().redo->trigger();
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(0));
    QVERIFY(d->map().AddOns.empty());
    QCOMPARE(w.windowTitle(), QString("Korvane Map"));
}

void MapCommandsTest::undoingAClearOfUnsavedWorkKeepsItUnsaved()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    // Saving first gives the map a file name, so the title can show when the clear is undone.
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "ridge.vrx").string())};
    w.menu().saveAs->trigger();
    paintHexes(w, 3, 1, {{3, 3}});
    paintHexes(w, 0, 2, {{5, 5}});  // two runs: the second is still pending when the clear comes
    d->prompts.answers = {Answer::No};  // do not save: only the "Save Map First?" question
    // clearItems[1] is the same-settings clear; with the map saved, only the unsaved edits cause
    // the question.
    w.menu().clearItems[1]->trigger();
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    // The terrain run that was still pending when the clear came is wiped as well.
    QCOMPARE(d->map().Grid(5, 5).Terrain, Integer(0));

    // Edits on the cleared map are undone first, then the clear itself.
    paintHexes(w, 3, 2, {{7, 7}});
    // The first undo takes away only the feature painted after the clear; the map stays untitled.
    w.menu().undo->trigger();
    QCOMPARE(d->map().Grid(7, 7).Feature, Integer(0));
    QCOMPARE(w.windowTitle(), QString("Korvane Map"));
    // The second undo brings back both runs and the file name.
    w.menu().undo->trigger();
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(1));
    QCOMPARE(d->map().Grid(5, 5).Terrain, Integer(2));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - ridge.vrx"));
    // The edits were never saved: closing must still ask about them.
    QVERIFY(d->map().MapDirty);
    // The third undo takes out the terrain run alone; the feature run before it stays.
    w.menu().undo->trigger();
    QCOMPARE(d->map().Grid(5, 5).Terrain, Integer(0));
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(1));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - ridge.vrx"));
}

void MapCommandsTest::copyShortcutNeverClearsTheMap()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 3, 1, {{3, 3}});
    // The queued answers would let a clear run through without blocking; the empty question list
    // shows that Ctrl+C asked nothing.
    d->prompts.answers = {Answer::No, Answer::No};
    pressKey(w, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(d->prompts.questions.empty());
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(1));
    // The same-settings clear must not be bound to the platform's Copy key sequence.
    QVERIFY(w.menu().clearItems[1]->shortcut() != QKeySequence(QKeySequence::Copy));
    // Ctrl+Shift+N does clear: one question is asked and the painted hex is emptied.
    pressKey(w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->map().Grid(3, 3).Feature, Integer(0));
}

void MapCommandsTest::randomWithLastSettingsIsTheSeededGenerator()
{
    ProgramFolder folder;
    // Eleven stored values, keys 0Value to 10Value, in the order of the RandomValues below.
    folder.writeSettings(std::string(QuietSettings) +
                         "[RandomMap]\n0Value=20\n1Value=10\n2Value=5\n3Value=10\n4Value=15\n5Value=3\n6Value=10\n"
                         "7Value=3\n8Value=2\n9Value=2\n10Value=2\n");
    // The third argument, 4242, is the seed that the RandomSource below is built with.
    auto d = startDesigner(folder, {}, 4242);
    MainWindow& w = **d;
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "named.vrx").string())};
    // Saving first leaves nothing unsaved, so F11 must not ask before replacing the map.
    w.menu().saveAs->trigger();
    QCOMPARE(w.windowTitle(), QString("Korvane Map - named.vrx"));

    pressKey(w, Qt::Key_F11);
    QVERIFY(d->prompts.questions.empty());  // nothing unsaved

    // The same seed and values on a map of its own give the same cells.
    const RandomValues values{20, 10, 5, 10, 15, 3, 10, 3, 2, 2, 2};
    PaletteTables palette = d->state().palette;
    MapModel expected = makeMap(palette);
    RandomSource random(4242);
    // The expected map is built from a fresh map with the same palette, values and seed; the grids
    // can only match if F11 draws from a generator seeded with 4242 and used by nothing before it.
    createRandomMap(expected, palette, values, random, nullptr);
    // More than 20 painted cells rules out two empty grids matching trivially.
    QVERIFY(paintedCells(d->map()) > 20);
    QVERIFY(d->map().Grid == expected.Grid);

    QCOMPARE(w.windowTitle(), QString("Korvane Map"));  // an untitled map
    QVERIFY(d->state().CurrentMapPath.empty());
    QVERIFY(d->map().MapDirty);  // unsaved work
    QVERIFY(w.menu().undo->isEnabled());  // the random map is a snapshot of its own
    // After a random map the current tool is hex info.
    QCOMPARE(w.session().CurrentTool(), int(Tool::HexInfo));
}

void MapCommandsTest::randomCommandsAskBeforeReplacingUnsavedWork_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("replaced");
    // The key's answer to the "Clear Map?" question decides whether the painted terrain is
    // replaced; No and Cancel both keep it.
    QTest::newRow("F11, Yes") << int(Qt::Key_F11) << Answer::Yes << true;
    QTest::newRow("F11, No") << int(Qt::Key_F11) << Answer::No << false;
    QTest::newRow("F12, Cancel") << int(Qt::Key_F12) << Answer::Cancel << false;
    QTest::newRow("F12, Yes") << int(Qt::Key_F12) << Answer::Yes << true;
}

void MapCommandsTest::randomCommandsAskBeforeReplacingUnsavedWork()
{
    QFETCH(int, key);
    QFETCH(Answer, answer);
    QFETCH(bool, replaced);
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    auto d = startDesigner(folder, {}, 7);
    MainWindow& w = **d;
    // Terrain 5 in hex (0, 0) is unsaved work, so both keys must ask before replacing it.
    paintHexes(w, 0, 5, {{0, 0}});
    d->prompts.answers = {answer};
    // The working values are copied before the key press, to see whether the command changed them.
    const RandomValues before = d->state().randomWorkingValues;
    pressKey(w, Qt::Key(key));
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].title, std::string("Clear Map?"));
    QCOMPARE(d->prompts.questions[0].text,
             std::string("The current map has not been saved.\n\nClear map and create random map?"));
    QCOMPARE(d->map().Grid(0, 0).Terrain, Integer(replaced ? 0 : 5));
    QVERIFY(d->map().MapDirty);  // the painted map, or the random one: both unsaved
    // F12 draws lucky values for itself and then once more for the next F11; the designer's own
    // values stay.
    const bool lucky = key == Qt::Key_F12 && replaced;
    // Only an F12 that went ahead changes the working values; F11, or any refusal, leaves them as
    // they were.
    QCOMPARE(d->state().randomWorkingValues != before, lucky);
    // The designer's values never change here, whatever the key or answer.
    QCOMPARE(d->state().randomDialogValues, before);
}

void MapCommandsTest::aRandomMapIsUnsavedWork()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    auto d = startDesigner(folder, {}, 11);
    MainWindow& w = **d;
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "kept.vrx").string())};
    w.menu().saveAs->trigger();
    // With the map just saved, F12 replaces it without asking.
    pressKey(w, Qt::Key_F12);
    QVERIFY(d->prompts.questions.empty());
    const MapGrid random = d->map().Grid;

    // Opening the recent file must not drop the random map unasked; Cancel keeps it.
    d->prompts.answers = {Answer::Cancel};
    // recent[0] is the first entry of the recent files menu; opening it asks about the unsaved
    // random map.
    w.menu().recent[0]->trigger();
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].title, std::string("Save Map First?"));
    QVERIFY(d->map().Grid == random);
    d->prompts.answers = {Answer::Cancel};
    // close() returns false when the close is refused; Cancel to the question keeps the window
    // open.
    QVERIFY(!w.close());
}

void MapCommandsTest::randomDesignerCreateStoresItsValues()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    auto d = startDesigner(folder, {}, 99);
    MainWindow& w = **d;
    // With no settings the designer starts from 10 % light and 5 % heavy woods, and the group
    // counts from 1, the lowest value their sliders show.
    QCOMPARE(d->state().randomDialogValues, (RandomValues{10, 5, 0, 0, 0, 0, 0, 1, 0, 1, 1}));
    // Each queued callback handles the next dialog shown and returns its result; the dialog's
    // title is recorded in dialogTitles.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        auto& designer = dynamic_cast<RandomMapDialog&>(dialog);
        designer.moveSlider(RandomValue::Rough, 7);
        // A typed -12 is stored as 12.
        designer.typeValue(RandomValue::LakeArea, "-12");  // the number's size counts
        designer.pressCreate();
        return dialog.result();
    });
    w.menu().createRandom->trigger();
    QCOMPARE(d->prompts.dialogTitles.back(), QString("Random Map Designer"));
    // The slider's 7 lands at index 2 and the typed 12 at index 3; both the designer's and the
    // working values take them.
    const RandomValues expected{10, 5, 7, 12, 0, 0, 0, 1, 0, 1, 1};
    QCOMPARE(d->state().randomDialogValues, expected);
    QCOMPARE(d->state().randomWorkingValues, expected);
    const IniFile ini(folder.settings());
    // The values are written to the settings file under keys 2Value and 3Value, matching their
    // indexes.
    QCOMPARE(ini.readInt("RandomMap", "2Value", -1), 7);
    QCOMPARE(ini.readInt("RandomMap", "3Value", -1), 12);
    QVERIFY(paintedCells(d->map()) > 0);

    // Cancel creates nothing.
    const MapGrid before = d->map().Grid;
    // No dialog callback is queued for this second run; the grid must stay as it was.
    w.menu().createRandom->trigger();
    QVERIFY(d->map().Grid == before);
}

void MapCommandsTest::transformsRedrawAndCanBeUndone()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 3, 1, {{0, 0}});
    // The checkpoint closes the paint run, so the undo below returns to the painted map and not to
    // an empty one.
    w.session().checkpoint();
    // Clearing the flag by hand shows that the mirror itself marks the map unsaved.
    d->map().MapDirty = false;
    w.menu().transforms[0]->trigger();  // mirror: column 0 goes to column 14
    QCOMPARE(d->map().Grid(0, 0).Feature, Integer(0));
    QCOMPARE(d->map().Grid(14, 0).Feature, Integer(1));
    QVERIFY(d->map().MapDirty);
    QVERIFY(w.menu().undo->isEnabled());
    w.menu().undo->trigger();
    QCOMPARE(d->map().Grid(0, 0).Feature, Integer(1));
    QCOMPARE(d->map().Grid(14, 0).Feature, Integer(0));
}

void MapCommandsTest::statisticsWindowListsTheMap()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    QList<QStringList> rows;
    QString total;
    // The callback copies the dialog's table and total before rejecting it, so they can be checked
    // after it closes.
    auto read = [&rows, &total](QDialog& dialog) {
        auto& stats = dynamic_cast<StatisticsDialog&>(dialog);
        rows = stats.rows();
        total = stats.totalText();
        return int(QDialog::Rejected);
    };
    d->prompts.dialogs.push_back(read);
    // Ctrl+T opens the statistics window.
    pressKey(w, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!d->prompts.dialogTitles.empty());
    QCOMPARE(d->prompts.dialogTitles.back(), QString("Map Statistics"));
    // An empty map lists only the header row, and the total is 0.
    QCOMPARE(rows, (QList<QStringList>{{"Description", "Group", "#", "%  "}}));
    QCOMPARE(total, QString("Total Map Graphics Used:  0"));

    // Three features of graphic 2 and one terrain of graphic 4 give two rows besides the header.
    paintHexes(w, 3, 2, {{1, 1}, {1, 2}, {2, 2}});
    paintHexes(w, 0, 4, {{5, 5}});
    d->prompts.dialogs.push_back(read);
    w.menu().statistics->trigger();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1], (QStringList{"Graphic 0.4", "Terrain", "1", "0.4 %"}));
    // Rows show description, layer group, count and a share of the map to one decimal place
    // followed by " %"; terrain is listed before features.
    QCOMPARE(rows[2], (QStringList{"Graphic 3.2", "Features", "3", "1.2 %"}));
    QCOMPARE(total, QString("Total Map Graphics Used:  4"));
}

void MapCommandsTest::changeMapPaletteLoadsAndCanBecomeTheStartUpPalette()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    // An empty folder under Palettes shows up as a custom palette with no index file.
    std::filesystem::create_directories(folder.path() / "Palettes" / "Homemade");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    QStringList listed;
    d->prompts.dialogs.push_back([&listed](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        listed = choose.entries();
        choose.selectEntry("=== Custom palettes ===");
        // Selecting the header line and pressing the button beeps and leaves the dialog open, so
        // the script can go on to select Advanced.
        choose.pressButton();  // a header line is no palette: a beep, the dialog stays
        choose.selectEntry("Advanced");
        choose.setUseAsStartup(true);
        choose.pressButton();
        return dialog.result();
    });
    // The pictures load under the centred "Loading Palette..." frame, its bar naming the palette.
    QFrame* frame = w.paletteProgressFrame();
    auto* bar = frame->findChild<QProgressBar*>("Progress");
    QStringList captions;
    bool shownCentred = true;
    // The frame is the connection's context, so the lambda is disconnected when the frame is
    // destroyed; each progress step records the bar's caption and whether the frame was shown
    // centred.
    QObject::connect(bar, &QProgressBar::valueChanged, frame, [&](int) {
        captions << bar->format();
        // The check stays true only if every step had the frame visible with its centre within 2
        // pixels, counted as x plus y distance, of the window's centre.
        shownCentred = shownCentred && frame->isVisible() &&
                       (frame->geometry().center() - w.rect().center()).manhattanLength() <= 2;
    });
    w.menu().changePalette->trigger();
    QVERIFY(captions.contains("Loading Advanced Graphics..."));
    QVERIFY(shownCentred);
    // After loading, the frame is hidden again.
    QVERIFY(!frame->isVisible());
    QCOMPARE(frame->findChild<QLabel*>()->text(), QString("Loading Palette..."));
    QCOMPARE(d->prompts.dialogTitles.back(), QString("Choose Palette (now 'Basic')"));
    QCOMPARE(listed, (QStringList{"=== Standard palettes ===", "Basic", "Intermediate", "Advanced",
                                  "=== Custom palettes ===", "Homemade"}));
    // Exactly one beep, from pressing on the header line.
    QCOMPARE(d->prompts.beeps, 1);
    QCOMPARE(d->state().palette.CurrentPalette, std::string("Advanced"));
    // Advanced has 30 feature graphics, read from GroupCount[3].
    QCOMPARE(d->state().palette.GroupCount[3], 30);
    QCOMPARE(w.statusPanelText("Info"), QString(" Select Palette for use on this map."));
    // Ticking use-as-startup writes the chosen palette to the settings file.
    QCOMPARE(IniFile(folder.settings()).readText("MapProperties", "StartupPalette", ""), std::string("Advanced"));

    // A custom folder without an index file: the reader's message, and the palette stays.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        choose.selectEntry("Homemade");
        choose.pressButton();
        return dialog.result();
    });
    w.menu().changePalette->trigger();
    // Choosing Homemade shows the reader's "No Such File" message, and Advanced stays current.
    QVERIFY(d->prompts.shown("No Such File"));
    QCOMPARE(d->state().palette.CurrentPalette, std::string("Advanced"));
}

void MapCommandsTest::changeMapPaletteAsksOnlyWhenGraphicsMayBeLost_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("asks");
    // Moving to a larger palette never asks; moving down to Basic asks "Are You Sure?".
    QTest::newRow("Basic to Intermediate") << "Basic"
                                           << "Intermediate" << false;
    QTest::newRow("Intermediate to Advanced") << "Intermediate"
                                              << "Advanced" << false;
    QTest::newRow("Advanced to Basic") << "Advanced"
                                       << "Basic" << true;
    QTest::newRow("Intermediate to Basic") << "Intermediate"
                                           << "Basic" << true;
}

void MapCommandsTest::changeMapPaletteAsksOnlyWhenGraphicsMayBeLost()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, asks);
    ProgramFolder folder;
    folder.writeSettings(std::string(QuietSettings) + "[MapProperties]\nStartupPalette=" + from.toStdString() + "\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    QCOMPARE(QString::fromStdString(d->state().palette.CurrentPalette), from);
    paintHexes(w, 3, 1, {{2, 2}});
    // The queued No answers the question, when there is one; without a question it is never used.
    d->prompts.answers = {Answer::No};
    d->prompts.dialogs.push_back([to](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        choose.selectEntry(to);
        choose.pressButton();
        return dialog.result();
    });
    // The change runs through the menu, with the queued callback choosing the target palette in
    // the dialog.
    w.menu().changePalette->trigger();
    QCOMPARE(d->prompts.questions.size(), std::size_t(asks ? 1 : 0));
    if (asks)
        QCOMPARE(d->prompts.questions[0].title, std::string("Are You Sure?"));
    // Answering No keeps the palette; no question lets it change.
    QCOMPARE(QString::fromStdString(d->state().palette.CurrentPalette), asks ? from : to);
    QVERIFY(d->map().MapDirty);  // a palette change does not touch the map's state
    // The painted feature stays in the grid whichever way the change went.
    QCOMPARE(d->map().Grid(2, 2).Feature, Integer(1));
}

// Adds the class to registeredTests(), the list main walks by test name.
KORVANE_APP_TEST(MapCommandsTest);

}  // namespace tavelin::test

#include "mapcommands_test.moc"
