// The dialogs on their own: the Open dialog, Choose Palette in the palette editor's modes, the Random
// Map Designer's totals, Tip of the Day, the background dialog, and the Help menu's links.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/dialogs/backgrounddialog.h"
#include "app/dialogs/choosepalettedialog.h"
#include "app/commands/helpcommands.h"
#include "app/shell/mainmenu.h"
#include "app/commands/mapcommands.h"
#include "app/dialogs/openmapdialog.h"
#include "app/dialogs/randommapdialog.h"
#include "app/dialogs/tipofdaydialog.h"
#include "model/mapfile.h"
#include "model/settings.h"
#include "support/oldmapwriter.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace tavelin::test {

namespace {

// Builds the places the Open dialog starts from: the Maps folder fills the first two fields, the
// program folder the third, and `current` names the map taken as open. Pressing folder button 1
// later shows that third place, which holds no maps.
OpenMapDialog::Places placesIn(const ProgramFolder& folder, const std::string& current = {})
{
    return {folder.maps(), folder.maps(), folder.path(), current};
}

}  // namespace

// Each private slot is one QtTest case. A slot ending in _data fills the rows that the slot of the
// same name without the suffix runs once per row, reading them with QFETCH.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void openDialogShowsTheSelectedMapsHeader();
    void openDialogShowsOldMapsAsTheyWere_data();
    void openDialogShowsOldMapsAsTheyWere();
    void openDialogDeleteKeepsAPlaceInTheList();
    void choosePaletteNamesACopy();
    void choosePaletteDeletesOnlyAfterYes();
    void randomDesignerTotalsAndLimits();
    void tipsShowTheNextTipEachTime();
    void tipOfTheDayMenuTurnsTipsOnUntilClearedAgain();
    void backgroundDialogPreviewKeepsTheAspect();
    void backgroundColourChosenWithOk();
    void helpLinksOpenOnlyWhatTheyShould_data();
    void helpLinksOpenOnlyWhatTheyShould();
    void helpMenuOpensTheGuideAndTheMakersPages();
    void theGuideWithoutAPdfViewerSaysWhereItIs();
    void theGuideWithoutAPdfViewerOpensItsWebPage();
};

// The map files differ in title, and two names are not maps, so the test can check listing,
// sorting, header reading and the message for a file that is not a map.
void DialogsTest::openDialogShowsTheSelectedMapsHeader()
{
    ProgramFolder folder;
    writeTestMap(folder.maps() / "b.vrx", "Bridge at Dawn");
    // A title of blanks, which the dialog is expected to show as "[none]".
    writeTestMap(folder.maps() / "a.vrx", "   ");
    // Has the map extension in capitals but holds no map: it is still listed, and selecting it
    // gives the "Wrong File Type" message.
    folder.write("Maps/NOTES.VRX", "no map");
    folder.write("Maps/readme.txt", "not listed");
    ScriptedPrompts prompts;
    // The current map lies in the start folder: it is selected, and "Default Folder" is down.
    OpenMapDialog dialog(placesIn(folder, (folder.maps() / "b.vrx").string()), prompts);
    QCOMPARE(dialog.windowTitle(), QString("Open Map File"));
    // readme.txt is absent, so only the map extension is listed, in any case. NOTES.VRX sorts
    // after b.vrx, although plain byte order would put capitals first, so the sort ignores case.
    QCOMPARE(dialog.files(), (QStringList{"a.vrx", "b.vrx", "NOTES.VRX"}));
    QVERIFY(dialog.findChild<QPushButton*>("FolderButton0")->isChecked());
    QVERIFY(!dialog.findChild<QPushButton*>("FolderButton1")->isChecked());
    QCOMPARE(dialog.selectedFile(), QString("b.vrx"));
    QCOMPARE(dialog.titleText(), QString("Bridge at Dawn"));
    QCOMPARE(dialog.creditsText(), QString("Cartographer"));
    QCOMPARE(dialog.paletteText(), QString("Basic"));
    QCOMPARE(dialog.descriptionText(), QString("Two hills"));
    QVERIFY(dialog.pictureShown());

    dialog.selectFile("a.vrx");
    QCOMPARE(dialog.titleText(), QString("[none]"));  // a title of blanks

    dialog.selectFile("NOTES.VRX");
    QVERIFY(prompts.shown("Wrong File Type"));
    QCOMPARE(prompts.messages.back().text, "The file " + (folder.maps() / "NOTES.VRX").string() +
                                               " is not a Korvane Tavelin data file.\n\nPlease check and try again.");
    // The failed read leaves the labels as they were, so the blank title of a.vrx still reads
    // "[none]".
    QCOMPARE(dialog.titleText(), QString("[none]"));  // the labels keep what they showed

    // "Last User Folder" shows the remembered folder; "Default Folder" Maps again.
    dialog.pressFolderButton(1);
    QCOMPARE(dialog.folder(), QString::fromStdString(folder.path().string()));
    QVERIFY(dialog.files().isEmpty());
    // Changing folder clears the header labels, not only the list.
    QCOMPARE(dialog.titleText(), QString());
    dialog.pressFolderButton(0);
    // Button 0 goes back to Maps, and all three entries return.
    QCOMPARE(dialog.files().size(), 3);

    dialog.selectFile("b.vrx");
    dialog.pressOpen();
    QCOMPARE(dialog.chosenPath(), QString::fromStdString((folder.maps() / "b.vrx").string()));
}

// Each row writes the same map under another old header. The title is shown for V0.90 and V0.75,
// but a picture only for V0.90; V0.51 shows "n.a." in place of the title.
void DialogsTest::openDialogShowsOldMapsAsTheyWere_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("picture");
    QTest::newRow("V0.90: texts and picture") << "VamorV0.90"
                                              << "Old Ford" << true;
    QTest::newRow("V0.75: texts, no picture") << "VamorV0.75"
                                              << "Old Ford" << false;
    QTest::newRow("V0.51: n.a.") << "VamorV0.51"
                                 << "n.a." << false;
}

void DialogsTest::openDialogShowsOldMapsAsTheyWere()
{
    QFETCH(QString, header);
    QFETCH(QString, title);
    QFETCH(bool, picture);
    ProgramFolder folder;
    PaletteTables palette = makePalette("Basic");
    MapModel map = makeMap(palette);
    map.Properties.MapTitle = "Old Ford";
    OldMapContent content;
    content.header = header.toStdString();
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // The thumbnail goes into every row, so a missing picture comes from the header alone.
    content.thumbnail.assign(jpg.begin(), jpg.end());
    const Bytes bytes = encodeOldMap(content, map);
    std::ofstream(folder.maps() / "old.vrx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ScriptedPrompts prompts;
    OpenMapDialog dialog(placesIn(folder), prompts);
    dialog.selectFile("old.vrx");
    // None of the old headers may raise a message. Only the labels show the differences.
    QVERIFY(prompts.messages.empty());
    QCOMPARE(dialog.titleText(), title);
    QCOMPARE(dialog.pictureShown(), picture);
}

// Deleting asks first, beeps, and after a Yes keeps the selection at the same position in the
// list, or at the new last line when the last one went.
void DialogsTest::openDialogDeleteKeepsAPlaceInTheList()
{
    ProgramFolder folder;
    for (const char* name : {"a.vrx", "b.vrx", "c.vrx"})
        writeTestMap(folder.maps() / name, name);
    ScriptedPrompts prompts;
    OpenMapDialog dialog(placesIn(folder), prompts);
    dialog.selectFile("c.vrx");
    // Each pressDelete takes one answer from the queue, so the queue is refilled before every
    // press.
    prompts.answers = {Answer::No};
    dialog.pressDelete();
    QCOMPARE(prompts.questions.back().title, std::string("Delete File?"));
    QCOMPARE(prompts.questions.back().text, std::string("Delete the map data file c.vrx.\n\nAre you sure?"));
    // The one beep comes with the question; a No deletes nothing.
    QCOMPARE(prompts.beeps, 1);
    QCOMPARE(dialog.files().size(), 3);

    prompts.answers = {Answer::Yes};
    // c.vrx was the last of three: after it is deleted, b.vrx, now last, is selected.
    dialog.pressDelete();  // the last file: the new last one is selected
    QVERIFY(!std::filesystem::exists(folder.maps() / "c.vrx"));
    QCOMPARE(dialog.files(), (QStringList{"a.vrx", "b.vrx"}));
    QCOMPARE(dialog.selectedFile(), QString("b.vrx"));
    dialog.selectFile("a.vrx");
    prompts.answers = {Answer::Yes};
    // a.vrx sat at position 0: b.vrx moves into that position and is selected.
    dialog.pressDelete();  // the same position is selected
    QCOMPARE(dialog.selectedFile(), QString("b.vrx"));
    prompts.answers = {Answer::Yes};
    dialog.pressDelete();
    QVERIFY(dialog.files().isEmpty());
    QCOMPARE(dialog.selectedFile(), QString());
    // With the list empty, Open returns no path and nothing else happens.
    dialog.pressOpen();  // nothing selected: nothing happens
    QCOMPARE(dialog.chosenPath(), QString());
}

// In SaveAs mode the new name is trimmed and checked against the palettes there. A standard
// palette's name, in any case and with blanks, is refused with no message. An existing custom
// folder gets "Palette Exists". A free name is returned trimmed.
void DialogsTest::choosePaletteNamesACopy()
{
    ProgramFolder folder;
    // A bare folder is enough for "Desert" to count as an existing palette here.
    std::filesystem::create_directories(folder.path() / "Palettes" / "Desert");
    ScriptedPrompts prompts;
    ChoosePaletteDialog dialog(ChoosePaletteDialog::SaveAs, folder.path() / "Palettes", "Basic", prompts);
    QCOMPARE(dialog.windowTitle(), QString("Save Palette as"));
    dialog.setNewName("  BASIC ");
    dialog.pressButton();  // refused without a word
    QVERIFY(prompts.messages.empty());
    // An empty result means the dialog did not accept the name.
    QCOMPARE(dialog.result(), QString());
    dialog.setNewName("Desert");
    dialog.pressButton();
    QCOMPARE(prompts.messages.back().title, std::string("Palette Exists"));
    QCOMPARE(prompts.messages.back().text,
             std::string("The palette Desert already exists. Please choose another name for your new palette."));
    dialog.setNewName("  Jungle ");
    dialog.pressButton();
    QCOMPARE(dialog.result(), QString("Jungle"));
}

// In Delete mode only custom palettes are offered under a heading line, though ProgramFolder wrote
// the three standard ones. Each press asks once: No leaves the result empty, and Yes returns the
// name.
void DialogsTest::choosePaletteDeletesOnlyAfterYes()
{
    ProgramFolder folder;
    std::filesystem::create_directories(folder.path() / "Palettes" / "Desert");
    ScriptedPrompts prompts;
    ChoosePaletteDialog dialog(ChoosePaletteDialog::Delete, folder.path() / "Palettes", "Basic", prompts);
    QCOMPARE(dialog.windowTitle(), QString("Delete Palette"));
    QCOMPARE(dialog.entries(), (QStringList{"=== Custom palettes ===", "Desert"}));
    dialog.selectEntry("Desert");
    // Two answers for two presses: the first press uses No, the second Yes.
    prompts.answers = {Answer::No, Answer::Yes};
    dialog.pressButton();
    QCOMPARE(dialog.result(), QString());
    QCOMPARE(prompts.questions.back().title, std::string("Completely Delete Palette and Files?"));
    QCOMPARE(prompts.questions.back().text,
             std::string("Deleting the Desert palette removes all files and folders which comprise the palette.\n\n"
                         "Are you sure?"));
    dialog.pressButton();
    QCOMPARE(dialog.result(), QString("Desert"));
}

// The callback stands for the question about unsaved work: while it returns false, neither Create
// nor Lucky may close the dialog.
void DialogsTest::randomDesignerTotalsAndLimits()
{
    bool mayReplace = false;
    RandomMapDialog dialog(RandomValues{10, 5, 0, 0, 0, 0, 0, 1, 0, 1, 1}, [&mayReplace] { return mayReplace; });
    QCOMPARE(dialog.featureWaterBar().text(), QString("15%"));
    QCOMPARE(dialog.elevationWaterBar().text(), QString("0%"));
    QVERIFY(dialog.createEnabled());

    // Hills 60 and Shoreline 50 together push the elevation water bar over its limit, which turns
    // both boxes red and disables Create.
    dialog.moveSlider(RandomValue::Hills, 60);
    dialog.moveSlider(RandomValue::Shoreline, 50);
    QCOMPARE(dialog.boxText(RandomValue::Hills), QString("60"));  // the slider writes its box
    QVERIFY(dialog.boxIsRed(RandomValue::Hills) && dialog.boxIsRed(RandomValue::Shoreline));
    QVERIFY(dialog.elevationWaterBar().over());
    QVERIFY(!dialog.createEnabled());
    // Pressing Create while it is disabled leaves the outcome Cancelled.
    dialog.pressCreate();
    QCOMPARE(dialog.outcome(), RandomMapDialog::Cancelled);

    // A typed value outside the slider's range is not taken. The box shows the slider's last
    // value, 60, again.
    dialog.typeValue(RandomValue::Hills, "150");  // beyond the slider: the slider's value comes back
    QCOMPARE(dialog.boxText(RandomValue::Hills), QString("60"));
    // "-20.4" becomes 20: the test expects the minus sign and the fraction to be dropped. With
    // Hills back at 20 the total fits and Create is enabled again.
    dialog.typeValue(RandomValue::Hills, "-20.4");
    QCOMPARE(dialog.values()[RandomValue::Hills], 20);
    QVERIFY(!dialog.boxIsRed(RandomValue::Hills));
    QVERIFY(dialog.createEnabled());

    // Unsaved work answered with No keeps the dialog open, for both buttons.
    dialog.pressCreate();
    // Both buttons are pressed while the callback still answers false, and the outcome stays
    // Cancelled.
    dialog.pressLucky();
    QCOMPARE(dialog.outcome(), RandomMapDialog::Cancelled);
    mayReplace = true;
    dialog.pressLucky();
    // Once the callback answers true, Lucky closes with its own outcome.
    QCOMPARE(dialog.outcome(), RandomMapDialog::Lucky);
}

// Lines that are empty or only blanks are skipped, and both line endings are accepted. The file
// holds three tips: "First tip", "Second tip" and "Third tip".
void DialogsTest::tipsShowTheNextTipEachTime()
{
    ProgramFolder folder;
    folder.write("TIPOFDAY.TXT", "First tip\r\n\r\n   \r\nSecond tip\nThird tip\n");
    // The stored number is the last tip shown. With 3 of 3 stored, the count wraps, and the dialog
    // opens on tip 1.
    folder.writeSettings("[Main]\nTipOfDayNum=3\n");
    TipOfDayDialog tips(folder.path(), true);
    QCOMPARE(tips.windowTitle(), QString("Tip of the Day"));
    QCOMPARE(tips.tipText(), QString("First tip"));
    QCOMPARE(tips.currentTip(), 1);
    tips.nextTip();
    QCOMPARE(tips.tipText(), QString("Second tip"));

    TempFolder empty;
    // With no tips file the dialog shows an explanation in place of a tip, and nextTip has nothing
    // to step through.
    TipOfDayDialog missing(empty.path(), true);
    QCOMPARE(
        missing.tipText(),
        QString("That the TIPOFDAY.TXT file was not found? \n\nCreate a text file named TIPOFDAY.TXT using NotePad "
                "with 1 tip per line. Then place it in the same directory as the application. "));
    missing.nextTip();  // no tips: nothing changes
    QCOMPARE(missing.currentTip(), 1);
}

// Opening Tip of the Day from the menu turns start-up tips on. Closing stores the setting and the
// number of the tip shown. Clearing the check box and accepting turns tips off and unchecks the
// menu item.
void DialogsTest::tipOfTheDayMenuTurnsTipsOnUntilClearedAgain()
{
    ProgramFolder folder;
    folder.write("TIPOFDAY.TXT", "One\nTwo\nThree\n");
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    QVERIFY(!w.menu().tipOfDay->isChecked());
    QVERIFY(!w.helpCommands().tipsWindow());
    w.menu().tipOfDay->trigger();
    TipOfDayDialog* tips = w.helpCommands().tipsWindow();
    QVERIFY(tips && tips->isVisible());
    QVERIFY(tips->showTipsChecked());
    QVERIFY(w.menu().tipOfDay->isChecked());
    // The window opens on tip 2 and nextTip moves to 3, which is why TipOfDayNum below reads 3.
    tips->nextTip();
    tips->close();  // the close box stores what Close stores
    const IniFile ini(folder.settings());
    QCOMPARE(ini.readInt("Main", "TipOfDay", -1), 1);
    QCOMPARE(ini.readInt("Main", "TipOfDayNum", -1), 3);

    w.menu().tipOfDay->trigger();
    tips = w.helpCommands().tipsWindow();
    QVERIFY(tips);
    // TipOfDayNum was 3 of 3, so the window wraps round to tip 1, "One".
    QCOMPARE(tips->tipText(), QString("One"));  // after the third comes the first
    tips->findChild<QCheckBox*>()->setChecked(false);
    tips->accept();
    QCOMPARE(ini.readInt("Main", "TipOfDay", -1), 0);
    QVERIFY(!w.menu().tipOfDay->isChecked());
}

// backgroundPreviewSize scales the longer side to 240 and keeps the aspect. For 100 x 200 the
// factor is 240 / 200 = 1.2, giving 120 x 240; for 300 x 150 it is 0.8, giving 240 x 120.
void DialogsTest::backgroundDialogPreviewKeepsTheAspect()
{
    QCOMPARE(backgroundPreviewSize(QSize(100, 200)), QSize(120, 240));  // 1800 x 3600 twips
    QCOMPARE(backgroundPreviewSize(QSize(300, 150)), QSize(240, 120));
    ProgramFolder folder;
    std::filesystem::create_directories(folder.path() / "Backgrounds");
    QImage tall(100, 200, QImage::Format_RGB32);
    tall.fill(Qt::gray);
    QVERIFY(tall.save(QString::fromStdString((folder.path() / "Backgrounds" / "Tall.JPG").string()), "JPG"));
    folder.write("Backgrounds/notes.txt", "x");
    ScriptedPrompts prompts;
    // No picture in use, so the dialog starts in plain colour mode with the given colour.
    BackgroundDialog dialog(folder.path() / "Backgrounds", {{}, false, {}, QColor(179, 255, 179)}, prompts);
    QCOMPARE(dialog.windowTitle(), QString("Background Graphic Selection"));
    // notes.txt is not listed; only the picture is.
    QCOMPARE(dialog.files(), QStringList{"Tall.JPG"});
    QVERIFY(dialog.plainColor());  // no picture in use
    dialog.clickFile("Tall.JPG");
    QVERIFY(!dialog.plainColor());
    QVERIFY(dialog.previewShowsPicture());
    // The preview widget is 4 pixels larger each way than the 120 x 240 computed for this 100 x
    // 200 picture.
    QCOMPARE(dialog.previewSize(), QSize(124, 244));
    // "Set Background Color", then Cancel: nothing changes.
    prompts.colours = {std::nullopt};
    dialog.pressSetColor();
    QVERIFY(!dialog.plainColor());
    QCOMPARE(dialog.color(), QColor(179, 255, 179));
}

// Runs the background command in a started designer three times: once with a picture, once with a
// colour, once with Cancel. Each time it checks the map, the menu and the stored settings.
void DialogsTest::backgroundColourChosenWithOk()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    std::filesystem::create_directories(folder.path() / "Backgrounds");
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(Qt::darkYellow);
    QVERIFY(tile.save(QString::fromStdString((folder.path() / "Backgrounds" / "sand.bmp").string()), "BMP"));
    auto d = startDesigner(folder);
    MainWindow& w = **d;

    // A picture, made the start-up background of new maps.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        auto& background = dynamic_cast<BackgroundDialog&>(dialog);
        background.clickFile("sand.bmp");
        background.setUseAsStartup(true);
        dialog.accept();
        return dialog.result();
    });
    QVERIFY(w.mapCommands().background());
    QVERIFY(d->map().Properties.UseBackground);
    QCOMPARE(d->map().Properties.MapBackground, std::string("sand.bmp"));
    QVERIFY(d->map().MapDirty);
    QVERIFY(w.menu().showBackground->isChecked());
    // setUseAsStartup writes the file name into the new-map settings, so later new maps start with
    // it.
    QCOMPARE(readNewMapSettings(IniFile(folder.settings())).MapBackground, std::string("sand.bmp"));

    // A colour: the picture goes out of use, the chosen file name stays with the map.
    d->prompts.colours = {QColor(10, 20, 30)};
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        dynamic_cast<BackgroundDialog&>(dialog).pressSetColor();
        dialog.accept();
        return dialog.result();
    });
    QVERIFY(w.mapCommands().background());
    QVERIFY(!d->map().Properties.UseBackground);
    // The colour is stored with red in the low byte: 10 + (20 << 8) + (30 << 16) = 10 + 5120 +
    // 1966080 = 1971210.
    QCOMPARE(d->map().Properties.MapColor, Long(10 | 20 << 8 | 30 << 16));
    // The file name outlives the switch to a colour, so the picture can be chosen again later.
    QCOMPARE(d->map().Properties.MapBackground, std::string("sand.bmp"));

    // Cancel changes nothing.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        dynamic_cast<BackgroundDialog&>(dialog).clickFile("sand.bmp");
        dialog.reject();
        return dialog.result();
    });
    // background() returns false when the dialog is rejected, even though a file was clicked
    // inside it.
    QVERIFY(!w.mapCommands().background());
    QVERIFY(!d->map().Properties.UseBackground);
}

// Each row gives a configured site and the two links expected from it. In these rows an http or
// https address yields links; the others, and an empty site, yield empty URLs. The updates page
// replaces the last path segment ("index.htm") or is added after a bare host.
void DialogsTest::helpLinksOpenOnlyWhatTheyShould_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("updates");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("a site") << "https://maps.example.org"
                            << "https://maps.example.org"
                            << "https://maps.example.org/ProgramUpdates.htm";
    QTest::newRow("a home page") << "http://example.org/korvane/index.htm"
                                 << "http://example.org/korvane/index.htm"
                                 << "http://example.org/korvane/ProgramUpdates.htm";
    QTest::newRow("no script") << "javascript:alert(1)"
                               << ""
                               << "";
    QTest::newRow("no file") << "file:///etc/passwd"
                             << ""
                             << "";
}

void DialogsTest::helpLinksOpenOnlyWhatTheyShould()
{
    QFETCH(QString, site);
    QFETCH(QString, home);
    QFETCH(QString, updates);
    const HelpLinks links{site.toStdString(), {}};
    QCOMPARE(webSiteUrl(links).toString(), home);
    QCOMPARE(webSiteUrl(links, "ProgramUpdates.htm").toString(), updates);

    // Only a single plain address with an @ gives a mailto link. Empty text, a query part, two
    // addresses or a name without @ each give an empty URL.
    QCOMPARE(supportMailUrl({{}, "help@example.org"}).toString(), QString("mailto:help@example.org"));
    for (const char* bad : {"", "help@example.org?subject=x", "a@example.org,b@example.org", "help"})
        QVERIFY(supportMailUrl({{}, bad}).isEmpty());
}

void DialogsTest::helpMenuOpensTheGuideAndTheMakersPages()
{
    ProgramFolder folder;
    folder.writeSettings(std::string(QuietSettings) + "[Help]\nWebSite=https://maps.example.org/\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    const MainMenu& m = w.menu();
    // Only the links with an address are in the menu: no support address, no mail item.
    QVERIFY(m.webSite->isVisible() && m.checkUpdates->isVisible() && m.graphicsSite->isVisible());
    QVERIFY(!m.email->isVisible());
    const QList<QAction*> items = m.help->actions();
    QVERIFY(
        std::all_of(items.begin(), items.end(), [](const QAction* a) { return !a->isVisible() || a->isEnabled(); }));
    // The guide is written only after start-up, so F1 must look for it when pressed and not rely
    // on start-up.
    const auto guide = folder.write("VamorUsersGuide.pdf", "%PDF-1.4");
    pressKey(w, Qt::Key_F1);
    m.graphicsSite->trigger();
    QCOMPARE(d->prompts.urls.size(), std::size_t(2));
    QCOMPARE(d->prompts.urls[0], QUrl::fromLocalFile(QString::fromStdString(guide.string())));
    // The trailing slash in the configured site does not double when the page name is added.
    QCOMPARE(d->prompts.urls[1].toString(), QString("https://maps.example.org/Vamor_Graphics.htm"));
    QVERIFY(d->prompts.messages.empty() && d->prompts.questions.empty());

    m.about->trigger();
    QCOMPARE(d->prompts.dialogTitles.back(), QString("About Korvane Map..."));
}

// With urlsOpened false the PDF is not opened. The question offers the folder. Yes opens it, and a
// second failure gives a message naming the path. A deleted guide hands nothing to the desktop.
void DialogsTest::theGuideWithoutAPdfViewerSaysWhereItIs()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    const auto guide = folder.write("VamorUsersGuide.pdf", "%PDF-1.4");
    const std::string where = "The user's guide is at " + guide.string() + "; no program to open PDF files was found.";

    // No: only told.
    d->prompts.urlsOpened = {false};
    d->prompts.answers = {Answer::No};
    pressKey(w, Qt::Key_F1);
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].title, std::string("User's Guide"));
    QCOMPARE(d->prompts.questions[0].text, where + "\n\nOpen the folder that holds it?");
    // A No stops after the failed PDF link: one link recorded, no folder.
    QCOMPARE(d->prompts.urls.size(), std::size_t(1));

    // Yes: its folder is opened.
    d->prompts.urlsOpened = {false, true};
    d->prompts.answers = {Answer::Yes};
    pressKey(w, Qt::Key_F1);
    // The count is cumulative across presses: one link from before, then the PDF and the folder, 3
    // in all.
    QCOMPARE(d->prompts.urls.size(), std::size_t(3));
    QCOMPARE(d->prompts.urls[2], QUrl::fromLocalFile(QString::fromStdString(folder.path().string())));
    QVERIFY(d->prompts.messages.empty());

    // Nor a program for folders: the place is said once more.
    d->prompts.urlsOpened = {false, false};
    d->prompts.answers = {Answer::Yes};
    pressKey(w, Qt::Key_F1);
    // The first false is for the PDF and the second for the folder. Only then does a message
    // appear.
    QCOMPARE(d->prompts.messages.size(), std::size_t(1));
    QVERIFY(d->prompts.messages[0].text.find(guide.string()) != std::string::npos);

    // A guide that is not there is said to be missing; nothing is handed to the desktop.
    std::filesystem::remove(guide);
    const std::size_t links = d->prompts.urls.size();
    pressKey(w, Qt::Key_F1);
    // With no file, the guide's link is never handed to the desktop; the message says it is
    // missing.
    QCOMPARE(d->prompts.urls.size(), links);
    QCOMPARE(d->prompts.messages.back().text, "The user's guide " + guide.string() + " was not found.");
}

// Beside the PDF lies the same guide as a web page: without a PDF viewer the browser shows it, and
// only with neither program is the user told where the two files are.
void DialogsTest::theGuideWithoutAPdfViewerOpensItsWebPage()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    const auto pdf = folder.write("VamorUsersGuide.pdf", "%PDF-1.4");
    const auto html = folder.write("VamorUsersGuide.html", "<html></html>");
    const QUrl pdfUrl = QUrl::fromLocalFile(QString::fromStdString(pdf.string()));
    const QUrl htmlUrl = QUrl::fromLocalFile(QString::fromStdString(html.string()));

    // A PDF viewer: the PDF, nothing else.
    pressKey(w, Qt::Key_F1);
    QCOMPARE(d->prompts.urls, std::vector<QUrl>{pdfUrl});

    // No PDF viewer: the web page, without a question.
    d->prompts.urls.clear();
    // The false is for the PDF and the true for the HTML page. The page opens without asking
    // anything.
    d->prompts.urlsOpened = {false, true};
    pressKey(w, Qt::Key_F1);
    QCOMPARE(d->prompts.urls, (std::vector<QUrl>{pdfUrl, htmlUrl}));
    QVERIFY(d->prompts.questions.empty() && d->prompts.messages.empty());

    // Neither: both places are named; Yes opens their folder, and without a program for folders
    // both places are said once more.
    d->prompts.urls.clear();
    // Three falses, in order: the PDF, the HTML page and the folder. Only after all three fail is
    // the second message shown.
    d->prompts.urlsOpened = {false, false, false};
    d->prompts.answers = {Answer::Yes};
    pressKey(w, Qt::Key_F1);
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].text, "The user's guide is at " + pdf.string() + " and " + html.string() +
                                               "; no program to open PDF or HTML files was found.\n\n"
                                               "Open the folder that holds it?");
    QCOMPARE(d->prompts.urls.size(), std::size_t(3));
    QCOMPARE(d->prompts.urls[2], QUrl::fromLocalFile(QString::fromStdString(folder.path().string())));
    QCOMPARE(d->prompts.messages.size(), std::size_t(1));
    QCOMPARE(d->prompts.messages[0].text, "No program to open folders was found either. The user's guide is at " +
                                              pdf.string() + " and " + html.string() + ".");

    // Only the web page there: it is opened; no browser either: its place is said.
    std::filesystem::remove(pdf);
    d->prompts.urls.clear();
    d->prompts.questions.clear();
    d->prompts.urlsOpened = {true};
    pressKey(w, Qt::Key_F1);
    QCOMPARE(d->prompts.urls, std::vector<QUrl>{htmlUrl});
    d->prompts.urlsOpened = {false};
    d->prompts.answers = {Answer::No};
    pressKey(w, Qt::Key_F1);
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].text, "The user's guide is at " + html.string() +
                                               "; no program to open HTML files was found.\n\n"
                                               "Open the folder that holds it?");
}

KORVANE_APP_TEST(DialogsTest);

}  // namespace tavelin::test

#include "dialogs_test.moc"
