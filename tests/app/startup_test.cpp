// Start-up in its order, the window placement, the command-line map, and what closing writes.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/commands/helpcommands.h"
#include "app/shell/mainmenu.h"
#include "app/dialogs/tipofdaydialog.h"
#include "model/mapfile.h"
#include "model/settings.h"
#include "palette/graphicsstore.h"
#include "palette/palettefolders.h"

#include <QAction>
#include <QSignalSpy>

#include <chrono>
#include <thread>

namespace tavelin::test {

// Each slot starts a designer in a fresh ProgramFolder through startDesigner or
// startQuietDesigner, then checks the main window, its menu, the prompts the fixture recorded and
// the files left in the folder; each _data slot feeds rows to the slot of the same name without
// the suffix.
class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void withoutSettingsFileEveryDefaultHolds();
    void closingWritesTheExitSettingsAndRemovesTheWorkFiles();
    void closingWithUnsavedWorkAsks_data();
    void closingWithUnsavedWorkAsks();
    void closeRequestClosesThePreviewInstead();
    void closingANamedMapWithYesSavesItUnderItsName();
    void settingsThatCannotBeWrittenAreReported();
    void windowRectangleComesFromTheSettingsInTwips();
    void missingStandardPalettesEndStartUp_data();
    void missingStandardPalettesEndStartUp();
    void commandLineMapChoosesThePalette_data();
    void commandLineMapChoosesThePalette();
    void theMapIsDrawnAtItsSizeBeforeThePicturesOffScreenAreDecoded();
};

// No settings file is written, so every value checked here is the one start-up falls back to; the
// empty message list shows that a missing settings file is not reported, unlike a settings path
// that is a folder in settingsThatCannotBeWrittenAreReported.
void StartUpTest::withoutSettingsFileEveryDefaultHolds()
{
    ProgramFolder folder;
    auto d = startDesigner(folder);
    QCOMPARE(d->started, StartUpResult::Running);
    MainWindow& w = **d;
    QVERIFY(d->prompts.messages.empty());
    QCOMPARE(w.windowTitle(), QString("Korvane Map"));
    QVERIFY(w.windowState() & Qt::WindowMaximized);  // WindowState defaults to 2
    QCOMPARE(d->state().palette.CurrentPalette, std::string("Basic"));
    QCOMPARE(d->state().StartupPalette, std::string("Basic"));
    QCOMPARE(w.session().CurrentTool(), 3);
    QCOMPARE(d->map().Properties.MapColor, Long(11796403));
    QVERIFY(!d->map().MapDirty);
    // StartingUp must already be false when startDesigner returns, so start-up has finished before
    // any of these checks run.
    QVERIFY(!d->state().StartingUp);

    const MainMenu& m = w.menu();
    QVERIFY(!m.undo->isEnabled());
    QVERIFY(!m.redo->isEnabled());
    QVERIFY(m.autoRefresh->isChecked());
    QVERIFY(!m.localRefresh->isChecked());
    QVERIFY(m.tipOfDay->isChecked());  // TipOfDay defaults to 1, and the tips window shows
    QVERIFY(w.helpCommands().tipsWindow() && w.helpCommands().tipsWindow()->isVisible());
    QVERIFY(!m.recentSeparator->isVisible());
    QVERIFY(m.showBackground->isChecked() && m.showHexes->isChecked() && m.showLevels->isChecked());
    // A close writes this default delay of 3.0 back as the text "3", which
    // closingWithUnsavedWorkAsks reads to tell whether settings were written.
    QCOMPARE(w.session().refresh().RefreshDelay, 3.0);
    // No maker's address is configured: its links are off.
    for (QAction* link : {m.webSite, m.checkUpdates, m.graphicsSite, m.email})
        QVERIFY(!link->isEnabled());
    QVERIFY(m.print->isEnabled());
    QVERIFY(m.saveImage->isEnabled() && m.saveMultiImage->isEnabled());
    QVERIFY(m.paletteManagement->isEnabled());
    QVERIFY(m.mapProperties->isEnabled());
    // Undo starts with one snapshot of the new map.
    QVERIFY(std::filesystem::exists(folder.path() / "UndoFile0"));
    // On close this folder is written as MapOpenPath with a trailing slash, as
    // closingWritesTheExitSettingsAndRemovesTheWorkFiles checks.
    QCOMPARE(d->state().lastOpenFolder, folder.maps());
}

// The stored settings set both refresh toggles opposite to the defaults seen in the first test and
// place the window normally, so each value read back after the close can only have come from what
// the close wrote.
void StartUpTest::closingWritesTheExitSettingsAndRemovesTheWorkFiles()
{
    ProgramFolder folder;
    folder.writeSettings("[Main]\nTipOfDay=0\nWindowState=0\nScreenLeft=300\nScreenTop=150\nScreenWidth=12000\n"
                         "ScreenHeight=9000\n[Auto-Refresh]\nDelay=2.5\nAutoRefresh=0\nLocalRefresh=1\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    QVERIFY(!w.menu().autoRefresh->isChecked());
    QVERIFY(w.menu().localRefresh->isChecked());
    // The picture file is created after start-up, so its removal shows that the close deletes it,
    // not the start.
    folder.write("TempPic.jpg", "jpg");
    // Pixels are stored as twips at 15 per pixel, so 900 x 700 at (40, 20) is written as 13500 x
    // 10500 at (600, 300), different from the 12000 x 9000 at (300, 150) read at start.
    w.move(40, 20);
    w.resize(900, 700);
    QVERIFY(w.close());
    QVERIFY(!std::filesystem::exists(folder.path() / "UndoFile0"));
    QVERIFY(!std::filesystem::exists(folder.path() / "TempPic.jpg"));

    const IniFile ini(folder.settings());
    QCOMPARE(ini.readInt("Main", "WindowState", -1), 0);
    QCOMPARE(ini.readLong("Main", "ScreenLeft", -1), 40 * 15);
    QCOMPARE(ini.readLong("Main", "ScreenTop", -1), 20 * 15);
    QCOMPARE(ini.readLong("Main", "ScreenWidth", -1), 900 * 15);
    QCOMPARE(ini.readLong("Main", "ScreenHeight", -1), 700 * 15);
    // Delay is compared as text: the 2.5 read at start comes back in the same form.
    QCOMPARE(ini.readText("Auto-Refresh", "Delay", ""), std::string("2.5"));
    QCOMPARE(ini.readInt("Auto-Refresh", "AutoRefresh", 5), 0);
    QCOMPARE(ini.readInt("Auto-Refresh", "LocalRefresh", 5), 1);
    QCOMPARE(ini.readText("Main", "MapOpenPath", ""), (folder.path() / "Maps/").generic_string());

    // A maximized window writes its state and keeps the rectangle it had.
    auto again = startDesigner(folder);
    (*again)->showMaximized();
    QVERIFY((*again)->close());
    // The same ini object is read after the second close, so these reads rely on seeing the file
    // as rewritten; the width stays 900 * 15 = 13500 from the first run's rectangle.
    QCOMPARE(ini.readInt("Main", "WindowState", -1), 2);
    QCOMPARE(ini.readLong("Main", "ScreenWidth", -1), 900 * 15);
}

// Each row gives the answer to the single Save Map First? question, the name the save dialog
// returns if any, whether close() returns true, and whether a save dialog was proposed.
void StartUpTest::closingWithUnsavedWorkAsks_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("savedAs");  // the name typed into the save dialog; empty: Cancel
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saveDialogShown");
    // An untitled map has no name to save under, so Yes opens the save dialog; the queued name
    // lets the save and the close go on.
    QTest::newRow("Yes, untitled: Save As, then the program ends") << Answer::Yes << "saved.vrx" << true << true;
    // An empty savedAs queues no name, which the fixture treats as Cancel in the save dialog, so
    // the close stops.
    QTest::newRow("Yes, Save As cancelled: the program stays") << Answer::Yes << "" << false << true;
    QTest::newRow("No: the work is dropped") << Answer::No << "" << true << false;
    QTest::newRow("Cancel: the program stays") << Answer::Cancel << "" << false << false;
}

void StartUpTest::closingWithUnsavedWorkAsks()
{
    QFETCH(Answer, answer);
    QFETCH(QString, savedAs);
    QFETCH(bool, closes);
    QFETCH(bool, saveDialogShown);
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    // One painted hex makes the map dirty, and a dirty map is what makes the close ask.
    paintHexes(**d, 3, 1, {{4, 4}});
    QVERIFY(d->map().MapDirty);
    // Only one answer is queued; the later check that exactly one question was asked holds for
    // every row.
    d->prompts.answers = {answer};
    if (!savedAs.isEmpty())
        d->prompts.saveNames = {QString::fromStdString((folder.maps() / savedAs.toStdString()).string())};
    QCOMPARE((*d)->close(), closes);
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].title, std::string("Save Map First?"));
    QCOMPARE(d->prompts.questions[0].text,
             std::string("The current map has not been saved.\n\nSave it before exiting the program?"));
    QCOMPARE(d->prompts.questions[0].icon, MessageIcon::Question);
    QCOMPARE(d->prompts.saveDialogProposals.size(), std::size_t(saveDialogShown ? 1 : 0));
    // Settings are written only by a close that goes on.
    QCOMPARE(IniFile(folder.settings()).readText("Auto-Refresh", "Delay", "none"), std::string(closes ? "3" : "none"));
    // A close that stops keeps the undo snapshot file, so the session goes on with its undo
    // history.
    QCOMPARE(std::filesystem::exists(folder.path() / "UndoFile0"), !closes);
    if (!savedAs.isEmpty())
        QVERIFY(std::filesystem::exists(folder.maps() / savedAs.toStdString()));
}

// After Save As the map has a name, so Yes on close saves straight to that file and proposes no
// save dialog.
void StartUpTest::closingANamedMapWithYesSavesItUnderItsName()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    const auto file = folder.maps() / "named.vrx";
    d->prompts.saveNames = {QString::fromStdString(file.string())};
    (*d)->menu().saveAs->trigger();
    // Painting after Save As makes the named map dirty again, so the close asks.
    paintHexes(**d, 3, 2, {{4, 4}});
    // The proposal made by Save As is cleared so that the later check sees only what the close
    // did.
    d->prompts.saveDialogProposals.clear();
    d->prompts.answers = {Answer::Yes};
    QVERIFY((*d)->close());
    QVERIFY(d->prompts.saveDialogProposals.empty());
    MapModel onDisk;
    PaletteTables palette = d->state().palette;
    QCOMPARE(readMap(file, onDisk, palette, {}).status, MapReadStatus::Ok);
    // Feature 2 was painted after Save As, so finding it in the file shows the close saved the map
    // as it then stood.
    QCOMPARE(onDisk.Grid(4, 4).Feature, Integer(2));
}

// While a preview window is set, a close request hides the preview and returns false; a second
// close request then closes the main window.
void StartUpTest::closeRequestClosesThePreviewInstead()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    QWidget preview;
    preview.show();
    (*d)->setPreviewWindow(&preview);
    QVERIFY(!(*d)->close());
    QVERIFY(!preview.isVisible());
    QVERIFY((*d)->isVisible());
    QVERIFY((*d)->close());
}

// A directory at the settings file's path makes the file impossible to write, which both the tip
// window and the exit path report as warnings.
void StartUpTest::settingsThatCannotBeWrittenAreReported()
{
    ProgramFolder folder;
    // A folder where the settings file should be: everything reads as its default, nothing is written.
    std::filesystem::create_directories(folder.settings());
    auto d = startDesigner(folder);
    QCOMPARE(d->started, StartUpResult::Running);
    QVERIFY((*d)->close());
    // The exit settings, and the tip window's own (it shows: tips default to on).
    QCOMPARE(d->prompts.messages.size(), std::size_t(2));
    for (const Shown& m : d->prompts.messages) {
        QCOMPARE(m.title, std::string("Settings Not Saved"));
        QCOMPARE(m.icon, MessageIcon::Warning);
    }
    QVERIFY(d->prompts.messages[0].text.find(folder.settings().string()) != std::string::npos);
}

// 12000 x 9000 twips at 15 twips per pixel is 800 x 600 pixels, and ScreenLeft and ScreenTop of 0
// put the window at the origin.
void StartUpTest::windowRectangleComesFromTheSettingsInTwips()
{
    ProgramFolder folder;
    // The offscreen platform's screen is 800 x 600: the rectangle fills it.
    folder.writeSettings("[Main]\nTipOfDay=0\nWindowState=0\nScreenLeft=0\nScreenTop=0\nScreenWidth=12000\n"
                         "ScreenHeight=9000\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    // WindowState=0 in the settings overrides the maximized default.
    QVERIFY(!(w.windowState() & Qt::WindowMaximized));
    QCOMPARE(w.pos(), QPoint(0, 0));
    QCOMPARE(w.size(), QSize(800, 600));
}

// titles lists, in order, the titles of the messages shown with the Error icon; every row ends
// with the general "Error" message.
void StartUpTest::missingStandardPalettesEndStartUp_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<bool>("intermediate");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("no Basic") << false << true << QStringList{"Missing Basic Palette", "Error"};
    QTest::newRow("no Intermediate") << true << false << QStringList{"Missing Intermediate Palette", "Error"};
    QTest::newRow("neither") << false << false
                             << QStringList{"Missing Basic Palette", "Missing Intermediate Palette", "Error"};
}

void StartUpTest::missingStandardPalettesEndStartUp()
{
    QFETCH(bool, basic);
    QFETCH(bool, intermediate);
    QFETCH(QStringList, titles);
    // The folder is made with false and then given only the standard palettes the row asks for, so
    // each absent one is reported.
    ProgramFolder folder(false);
    folder.writeStandardPalettes(basic, intermediate);
    auto d = startDesigner(folder);
    QCOMPARE(d->started, StartUpResult::Failed);
    // The error messages in their order (reading Intermediate without Basic also reports the missing
    // base palette file on the way).
    QStringList shown;
    // Only Error-icon messages are collected, so no message with another icon enters the
    // comparison.
    for (const Shown& m : d->prompts.messages)
        if (m.icon == MessageIcon::Error)
            shown << QString::fromStdString(m.title);
    QCOMPARE(shown, titles);
    const std::string palettes = (folder.path() / "Palettes").string() + "/";
    // When Basic is missing its not-found message comes first, with the path built from the
    // Palettes folder and Basic/Palette.pal.
    if (!basic)
        QCOMPARE(d->prompts.messages[0].text, "Palette " + palettes + "Basic/Palette.pal not found");
    QCOMPARE(d->prompts.messages.back().text,
             std::string("Korvane Map is not installed properly.\n\n"
                         "Please re-install and contact Korvane Software if you continue to have problems."));
    QVERIFY(d->prompts.beeps >= 1);
    // Start-up failed, so the main window is not visible.
    QVERIFY(!(*d)->isVisible());
}

// Advanced is installed in the default folder and is loaded; Gone is not, so start-up falls back
// to Basic; a file ending in .map is not opened, so the title stays plain and the palette stays
// Basic.
void StartUpTest::commandLineMapChoosesThePalette_data()
{
    QTest::addColumn<QString>("paletteInFile");
    QTest::addColumn<bool>("pathHasVrx");
    QTest::addColumn<QString>("expectedPalette");
    QTest::addColumn<bool>("opened");
    QTest::newRow("installed palette") << "Advanced" << true << "Advanced" << true;
    QTest::newRow("palette not installed") << "Gone" << true << "Basic" << true;
    QTest::newRow("no .vrx on the command line") << "Advanced" << false << "Basic" << false;
}

void StartUpTest::commandLineMapChoosesThePalette()
{
    QFETCH(QString, paletteInFile);
    QFETCH(bool, pathHasVrx);
    QFETCH(QString, expectedPalette);
    QFETCH(bool, opened);
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    // A map file that names a palette: written with that palette's tables loaded.
    PaletteTables tables = makePalette(paletteInFile.toStdString(), 30, 7);
    MapModel map = makeMap(tables);
    map.Properties.MapTitle = "Hill 112";
    map.Grid(3, 4).Terrain = 2;
    const std::string name = pathHasVrx ? "hill.vrx" : "hill.map";
    const auto file = folder.maps() / name;
    // writeMap returns an empty string when the write succeeds.
    QCOMPARE(writeMap(file, map, tables, {}), std::string());

    // The file path is passed as the designer's command-line argument.
    auto d = startDesigner(folder, {QString::fromStdString(file.string())});
    QCOMPARE(d->started, StartUpResult::Running);
    QCOMPARE(QString::fromStdString(d->state().palette.CurrentPalette), expectedPalette);
    QCOMPARE((*d)->windowTitle(), opened ? QString("Korvane Map - hill.vrx") : QString("Korvane Map"));
    QCOMPARE(d->map().Grid(3, 4).Terrain, Integer(opened ? 2 : 0));
    // An opened file becomes recent entry 1; an unopened one leaves that entry empty.
    QCOMPARE(d->state().recent.entry(1), opened ? file.string() : std::string());
    QVERIFY(!d->map().MapDirty);
}

// Start-up draws the map at its layout size before the event loop runs, and leaves the off-screen
// pictures pending until the window has been exposed.
void StartUpTest::theMapIsDrawnAtItsSizeBeforeThePicturesOffScreenAreDecoded()
{
    // A palette of two terrain pictures, a map that shows one of them.
    ProgramFolder folder;
    PaletteTables tables;
    writeRedBluePalette(folder, {"red.bmp", "blue.bmp"}, tables);
    folder.writeSettings(QuietSettings);
    MapModel map = makeMap(tables);
    map.Grid(3, 4).Terrain = 1;
    const auto file = folder.maps() / "hill.vrx";
    QCOMPARE(writeMap(file, map, tables, {}), std::string());

    auto d = startDesigner(folder, {QString::fromStdString(file.string())});
    QCOMPARE(d->started, StartUpResult::Running);
    MainWindow& w = **d;
    // Before the event loop has turned once, the panels have their places and the map is drawn at
    // the size they give it: the first paint shows the whole map, not a small one drawn again.
    const QSize drawn = w.mapView().image().size();

    // The pictures no one sees yet wait until the window has been painted: nothing decodes them
    // while the start competes for the processor.
    const GraphicsStore& graphics = d->state().graphics;
    const int pending = graphics.pendingPictures();
    QVERIFY(pending > 0);
    // Sleeping 300 ms without running the event loop gives nothing a chance to decode pictures
    // through events, so an unchanged count shows no decoding runs before the window is painted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QCOMPARE(graphics.pendingPictures(), pending);
    // Waiting for the window to be exposed runs the event loop, after which the pending pictures
    // may be decoded.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Decoding may take up to 20000 ms before the count must reach 0.
    QTRY_COMPARE_WITH_TIMEOUT(graphics.pendingPictures(), 0, 20000);
    // Both sizes still equal the size taken before the first event, so decoding the pictures did
    // not cause a redraw at another size.
    QCOMPARE(w.mapView().layoutMapSize(), drawn);
    QCOMPARE(w.mapView().image().size(), drawn);
}

// Adds StartUpTest and a factory for it to the runner's list under the name "StartUpTest".
KORVANE_APP_TEST(StartUpTest);

}  // namespace tavelin::test

#include "startup_test.moc"
