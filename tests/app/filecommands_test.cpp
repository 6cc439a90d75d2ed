// Save, Save As with its dialog loop, Open through the Open dialog, the recent files and the
// question about unsaved work.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/commands/filecommands.h"
#include "app/shell/mainmenu.h"
#include "app/dialogs/mapfolderpane.h"
#include "app/dialogs/openmapdialog.h"
#include "app/common/recentfiles.h"
#include "model/mapfile.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <sys/stat.h>

namespace tavelin::test {

namespace {

// The Open dialog, as the test sees it: choose `name` in the folder the dialog starts in, check what
// it shows, press Open.
std::function<int(QDialog&)> openInDialog(const QString& name, QString* shownTitle = nullptr)
{
    // The returned function is queued in prompts.dialogs; it is given the dialog the command
    // shows, and its return value is used as that dialog's result.
    return [name, shownTitle](QDialog& dialog) {
        // A reference dynamic_cast throws std::bad_cast if another kind of dialog arrives, so the
        // test fails instead of driving the wrong dialog.
        auto& open = dynamic_cast<OpenMapDialog&>(dialog);
        open.selectFile(name);
        if (shownTitle)
            *shownTitle = open.titleText();
        open.pressOpen();
        // result() holds whatever pressOpen left on the dialog.
        return dialog.result();
    };
}

// Absolute path of a file in the Maps folder as a QString, the form the save prompts take; for
// example inMaps(folder, "a.vrx") gives the Maps folder followed by /a.vrx.
QString inMaps(const ProgramFolder& folder, const std::string& name)
{
    return QString::fromStdString((folder.maps() / name).string());
}

}  // namespace

// Each test starts its own designer on a fresh ProgramFolder; d->prompts supplies the answers,
// file names and dialog actions queued in advance, and records each question, message, beep and
// dialog proposal so the test can check them.
class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void saveAsThenOpenThroughTheOpenDialog();
    void saveDialogAddsTheExtension_data();
    void saveDialogAddsTheExtension();
    void oneEnterSavesANameTypedWithoutItsExtension();
    void plainSaveKeepsTheCaptionAndUntitledSaveAsks();
    void aFailedWriteIsReportedAndChangesNothing();
    void recentFilesKeepTheFiveMostRecentFirst();
    void recentCaptionShortensLongPaths_data();
    void recentCaptionShortensLongPaths();
    void recentEntryOfAVanishedFileIsDroppedSilently();
    void unsavedWorkQuestionBeforeOpen_data();
    void unsavedWorkQuestionBeforeOpen();
    void yesOnAnUntitledMapSavesAsThenGoesOn_data();
    void yesOnAnUntitledMapSavesAsThenGoesOn();
    void aFileThatIsNoMapLeavesTheOpenMapAndItsName();
    void aDamagedMapIsShownButNotSavedOverItself();
    void aReadOnlyTargetIsRefusedAndKept();
    void aMapPathThatCannotBeReadSaysWhatIsWrong();
};

void FileCommandsTest::saveAsThenOpenThroughTheOpenDialog()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    // Painting marks the map dirty; the Save As below must clear that flag.
    paintHexes(w, 3, 2, {{2, 3}, {5, 6}});
    QCOMPARE(d->map().Grid(2, 3).Feature, Integer(2));
    QVERIFY(d->map().MapDirty);

    // One queued name answers the one save dialog that Save As shows.
    d->prompts.saveNames = {inMaps(folder, "first.vrx")};
    w.menu().saveAs->trigger();
    const auto file = folder.maps() / "first.vrx";
    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - first.vrx"));
    QVERIFY(!d->map().MapDirty);
    // entry numbers start at 1, and entry(1) is the most recent file.
    QCOMPARE(d->state().recent.entry(1), file.string());
    QVERIFY(w.menu().recent[0]->isVisible());
    QVERIFY(w.menu().recentSeparator->isVisible());
    // The file carries a picture of the map for the Open dialog.
    QVERIFY(!readMapHeader(file).thumbnail.empty());

    w.menu().clearItems[0]->trigger();  // a new map; nothing unsaved, so no question
    QVERIFY(d->prompts.questions.empty());
    QCOMPARE(d->map().Grid(2, 3).Feature, Integer(0));
    QCOMPARE(w.windowTitle(), QString("Korvane Map"));

    QString title;
    // The bare name works because the Open dialog starts in the Maps folder, where Save As just
    // wrote the file.
    d->prompts.dialogs.push_back(openInDialog("first.vrx", &title));
    w.menu().open->trigger();
    QCOMPARE(d->prompts.dialogTitles.back(), QString("Open Map File"));
    // No map title was set before saving, and the dialog's title text reads [none].
    QCOMPARE(title, QString("[none]"));
    QCOMPARE(d->map().Grid(2, 3).Feature, Integer(2));
    QCOMPARE(d->map().Grid(5, 6).Feature, Integer(2));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - first.vrx"));
    QVERIFY(!d->map().MapDirty);
    // Undo is disabled after the read, so the history begins with the read map.
    QVERIFY(!w.menu().undo->isEnabled());
    QCOMPARE(w.session().CurrentTool(), int(Tool::HexInfo));  // a map read shows the hex info panel
    QCOMPARE(d->state().lastOpenFolder, folder.maps());
    // The count stays 1: opening the file already in the list does not add it again.
    QCOMPARE(d->state().recent.count(), 1);

    // The top-level "&Open" is the same command; Cancel in the dialog changes nothing.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        // reject sets the result to Rejected, which the command handles as Cancel.
        dialog.reject();
        return dialog.result();
    });
    w.menu().openTop->trigger();
    // A second title shows that the dialog did appear again before it was cancelled.
    QCOMPARE(d->prompts.dialogTitles.size(), std::size_t(2));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - first.vrx"));
}

void FileCommandsTest::saveDialogAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing");  // a file of the folder before the dialog, or empty
    QTest::addColumn<int>("answer");         // to the replace question, when asked
    QTest::addColumn<QString>("chosen");     // in the Maps folder; empty: nothing chosen
    QTest::addColumn<int>("dialogs");        // how often the save dialog was shown
    // A bare name gets .vrx, and the replace question is not asked since no such file exists.
    QTest::newRow("no extension: added, one Enter saves") << "hill" << "" << -1 << "hill.vrx" << 1;
    QTest::newRow("another extension is accepted") << "hill.map" << "" << -1 << "hill.map" << 1;
    // The old.maps folder is created by the test so the save can go into it; only a dot in the
    // last path part counts as an extension.
    QTest::newRow("a dot in the folder is no extension") << "old.maps/hill" << "" << -1 << "old.maps/hill.vrx" << 1;
    QTest::newRow("a dot anywhere in the name") << "hill.v2.final" << "" << -1 << "hill.v2.final" << 1;
    // The replace question only comes up because hill.vrx exists once the extension is added.
    QTest::newRow("the file with the extension exists: Yes replaces")
        << "hill" << "hill.vrx" << int(Answer::Yes) << "hill.vrx" << 1;
    // No shows the dialog a second time, proposing hill.vrx; with no second name queued that
    // showing is cancelled, so nothing is chosen and two dialogs are counted.
    QTest::newRow("No shows the dialog again") << "hill" << "hill.vrx" << int(Answer::No) << "" << 2;
    // Cancel returns an empty name at once, with no second dialog.
    QTest::newRow("Cancel ends") << "hill" << "hill.vrx" << int(Answer::Cancel) << "" << 1;
}

void FileCommandsTest::saveDialogAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(QString, chosen);
    QFETCH(int, dialogs);
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    std::filesystem::create_directories(folder.maps() / "old.maps");
    if (!existing.isEmpty())
        folder.write("Maps/" + existing.toStdString(), "an old map");
    // A negative answer marks rows in which no question is expected, so nothing is queued.
    if (answer >= 0)
        d->prompts.answers = {Answer(answer)};
    d->prompts.saveNames = {inMaps(folder, typed.toStdString())};  // a second showing is cancelled
    // The start path is only the proposal for the first dialog; the check below expects it passed
    // through unchanged.
    const QString result = (*d)->fileCommands().saveFileDialog(SaveKind::Map, "/maps/start.vrx");
    QCOMPARE(result, chosen.isEmpty() ? QString() : inMaps(folder, chosen.toStdString()));
    QCOMPARE(int(d->prompts.saveDialogProposals.size()), dialogs);
    QCOMPARE(d->prompts.saveDialogProposals.front(), QString("/maps/start.vrx"));
    // A second showing proposes the name with the extension that was added before the question.
    if (dialogs == 2)
        QCOMPARE(d->prompts.saveDialogProposals[1], inMaps(folder, "hill.vrx"));
    if (answer >= 0) {
        QCOMPARE(d->prompts.questions.size(), std::size_t(1));
        QCOMPARE(d->prompts.questions[0].title, std::string("Overwrite File?"));
        // The question names only the file, not its folder.
        QCOMPARE(d->prompts.questions[0].text, std::string("The file hill.vrx already exists.\n\nOverwrite this file?"));
    } else {
        QVERIFY(d->prompts.questions.empty());
    }
}

// The save dialog on the screen: a name typed without ".vrx" and one Enter give the file with it.
void FileCommandsTest::oneEnterSavesANameTypedWithoutItsExtension()
{
    ProgramFolder folder;
    // ScreenPrompts shows a real file dialog, here with no parent window.
    ScreenPrompts prompts(nullptr);
    QString typedInto;
    // saveFileName blocks in the dialog's own event loop, so this timer fires inside it and polls
    // for the modal file dialog up to 200 times, 10 ms apart, about two seconds in all.
    QTimer::singleShot(0, [&typedInto] {
        for (int tries = 0; tries < 200; ++tries) {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // The name field is looked up by object name inside Qt's file dialog.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!name)
                    break;
                name->selectAll();
                QTest::keyClicks(name, "hill");
                typedInto = name->text();
                QTest::keyClick(name, Qt::Key_Return);
                if (dialog->isVisible())
                    dialog->reject();  // a second Enter would be needed: that is the fault
                return;
            }
            QTest::qWait(10);
        }
    });
    // The proposal ends in a slash, so the dialog opens in the Maps folder with no name filled in;
    // "vrx" is the extension added to a bare name.
    const QString chosen = prompts.saveFileName("Save Map File", "Korvane Map Files (*.vrx)",
                                                QString::fromStdString(folder.maps().string()) + "/", "vrx");
    QCOMPARE(typedInto, QString("hill"));
    QCOMPARE(chosen, inMaps(folder, "hill.vrx"));
}

void FileCommandsTest::plainSaveKeepsTheCaptionAndUntitledSaveAsks()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    // Untitled: Save runs Save As, which starts in the Maps folder; the name gets its extension.
    d->prompts.saveNames = {inMaps(folder, "one")};
    paintHexes(w, 0, 1, {{1, 1}});
    w.menu().save->trigger();
    // The only proposal is the Maps folder itself, with no file name in it.
    QCOMPARE(d->prompts.saveDialogProposals, std::vector<QString>{QString::fromStdString(folder.maps().string())});
    QVERIFY(std::filesystem::exists(folder.maps() / "one.vrx"));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - one.vrx"));

    paintHexes(w, 0, 2, {{2, 2}});
    const std::size_t dialogs = d->prompts.saveDialogProposals.size();
    w.menu().save->trigger();
    // An unchanged count shows that Save wrote to one.vrx with no dialog.
    QCOMPARE(d->prompts.saveDialogProposals.size(), dialogs);  // no dialog for a titled map
    QVERIFY(!d->map().MapDirty);
    QCOMPARE(w.windowTitle(), QString("Korvane Map - one.vrx"));

    // Save As under a new name changes the caption; the dialog proposes the current file.
    d->prompts.saveNames = {inMaps(folder, "two.vrx")};
    w.menu().saveAs->trigger();
    // Save As proposes the current file, not the Maps folder.
    QCOMPARE(d->prompts.saveDialogProposals.back(), inMaps(folder, "one.vrx"));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - two.vrx"));
}

void FileCommandsTest::aFailedWriteIsReportedAndChangesNothing()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 0, 1, {{1, 1}});
    // The folder "no such folder" does not exist, so the write fails.
    d->prompts.saveNames = {inMaps(folder, "no such folder/x.vrx")};
    w.menu().saveAs->trigger();
    QVERIFY(d->prompts.shown("Map Not Saved"));
    QCOMPARE(d->prompts.messages.back().icon, MessageIcon::Error);
    // The caption, current path, dirty flag and recent list all stay as they were before the
    // attempt.
    QCOMPARE(w.windowTitle(), QString("Korvane Map"));
    QVERIFY(d->state().CurrentMapPath.empty());
    QVERIFY(d->map().MapDirty);
    QCOMPARE(d->state().recent.count(), 0);
}

void FileCommandsTest::recentFilesKeepTheFiveMostRecentFirst()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    // Six saves fill five slots, so a.vrx, the oldest, drops out.
    for (const char* name : {"a.vrx", "b.vrx", "c.vrx", "d.vrx", "e.vrx", "f.vrx"}) {
        d->prompts.saveNames = {inMaps(folder, name)};
        w.menu().saveAs->trigger();
    }
    auto entries = [&d] {
        QStringList names;
        for (int i = 1; i <= 5; ++i)
            names << QString::fromStdString(std::filesystem::path(d->state().recent.entry(i)).filename().string());
        return names;
    };
    QCOMPARE(entries(), (QStringList{"f.vrx", "e.vrx", "d.vrx", "c.vrx", "b.vrx"}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(w.menu().recent[std::size_t(i)]->text(),
                 recentFileCaption(i + 1, QString::fromStdString(d->state().recent.entry(i + 1))));

    // Opening a file of the list moves it up without repeating it.
    w.menu().recent[3]->trigger();  // c.vrx
    QCOMPARE(w.windowTitle(), QString("Korvane Map - c.vrx"));
    // c.vrx moves to the front and the entries above it move down one, the rest keeping their
    // order.
    QCOMPARE(entries(), (QStringList{"c.vrx", "f.vrx", "e.vrx", "d.vrx", "b.vrx"}));

    // They survive the program: written at exit, read at start-up.
    QVERIFY(w.close());
    // A second designer on the same folder reads the list the closed one wrote.
    auto again = startDesigner(folder);
    QCOMPARE(QString::fromStdString(again->state().recent.entry(1)), inMaps(folder, "c.vrx"));
    QCOMPARE(again->state().recent.count(), 5);
}

void FileCommandsTest::recentCaptionShortensLongPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    // 16 characters of folder, 25 of name and 4 of extension make 45.
    const QString p45 = "/home/user/maps/" + QString(25, 'x') + ".vrx";  // 45 characters
    const QString p46 = "/home/user/maps/" + QString(26, 'y') + ".vrx";  // 46 characters
    // The caption prefix is "&", the number, then two spaces; the & makes the number the menu
    // mnemonic.
    QTest::newRow("45 characters stay") << p45 << "&2  " + p45;
    // 46 is over the limit of 45, so the caption keeps the first 3 characters, "...", and the last
    // 39, which makes 3 + 3 + 39 = 45.
    QTest::newRow("46 characters: 3 + ... + 39") << p46 << "&2  /ho..." + p46.right(39);
    // The & in the path is doubled so the menu shows it instead of reading it as a mnemonic.
    QTest::newRow("an ampersand shows as itself") << "/maps/R&R.vrx"
                                                  << "&2  /maps/R&&R.vrx";
}

void FileCommandsTest::recentCaptionShortensLongPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QCOMPARE(recentFileCaption(2, path), caption);
    // Any shortened path is exactly 45 characters long.
    if (path.size() > 45)
        QCOMPARE(shortenedRecentPath(path).size(), 45);
}

void FileCommandsTest::recentEntryOfAVanishedFileIsDroppedSilently()
{
    ProgramFolder folder;
    folder.write("Maps/kept.vrx", "");
    folder.write("Maps/gone.vrx", "");
    // The settings list gone.vrx in slot 1, nothing in slot 2 and kept.vrx in slot 3.
    folder.writeSettings(std::string(QuietSettings) + "1MRU=" + (folder.maps() / "gone.vrx").string() +
                         "\n2MRU=\n3MRU=" + (folder.maps() / "kept.vrx").string() + "\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    // Start-up closes the gap left by the empty entry.
    QCOMPARE(d->state().recent.count(), 2);
    QCOMPARE(d->state().recent.entry(2), (folder.maps() / "kept.vrx").string());
    // Removed only after start-up, so start-up still listed it and the menu action then meets a
    // missing file.
    std::filesystem::remove(folder.maps() / "gone.vrx");
    w.menu().recent[0]->trigger();
    // No message is shown; the entry is dropped and kept.vrx moves up to slot 1.
    QVERIFY(d->prompts.messages.empty());
    QCOMPARE(d->state().recent.count(), 1);
    QCOMPARE(d->state().recent.entry(1), (folder.maps() / "kept.vrx").string());
    // The second menu action is hidden because only one entry remains.
    QVERIFY(!w.menu().recent[1]->isVisible());
}

void FileCommandsTest::unsavedWorkQuestionBeforeOpen_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("Yes: saved under its own name, then opened") << Answer::Yes << true << true;
    QTest::newRow("No: opened, the work dropped") << Answer::No << true << false;
    QTest::newRow("Cancel: nothing happens") << Answer::Cancel << false << false;
}

void FileCommandsTest::unsavedWorkQuestionBeforeOpen()
{
    QFETCH(Answer, answer);
    QFETCH(bool, opened);
    QFETCH(bool, savedFirst);
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    d->prompts.saveNames = {inMaps(folder, "other.vrx")};
    // Saving first gives the map a name, so a Yes later saves it without a save dialog.
    w.menu().saveAs->trigger();
    const auto file = folder.maps() / "other.vrx";
    // Cleared so the check in the loop sees only the proposals made in the loop.
    d->prompts.saveDialogProposals.clear();

    // Through the Open dialog, a recent file (which beeps first) and a map handed over by a second
    // launch (which asks in words of its own); each time a new graphic is painted.
    enum Way { OpenDialog, Recent, HandOff };
    // painted goes 1, 2, 3 so each pass writes a value the file has not held; lastSaved is the
    // value other.vrx is expected to hold at (7, 7).
    Integer painted = 0;
    Integer lastSaved = 0;
    for (Way way : {OpenDialog, Recent, HandOff}) {
        paintHexes(w, 3, ++painted, {{7, 7}});
        QVERIFY(d->map().MapDirty);
        d->prompts.questions.clear();
        d->prompts.beeps = 0;
        // One answer for the unsaved-work question each pass asks.
        d->prompts.answers = {answer};
        if (way == Recent) {
            w.menu().recent[0]->trigger();
        } else if (way == OpenDialog) {
            d->prompts.dialogs.push_back(openInDialog("other.vrx"));
            w.menu().open->trigger();
        } else {
            // Hands over other.vrx, the same file the other two ways open.
            w.fileCommands().receiveHandOff(QString::fromStdString(file.string()));
        }
        QCOMPARE(d->prompts.questions.size(), std::size_t(1));
        if (way == HandOff) {
            QCOMPARE(d->prompts.questions[0].text,
                     std::string("Current Map has not been saved.\n\nSave before loading new file?"));
        } else {
            QCOMPARE(d->prompts.questions[0].title, std::string("Save Map First?"));
            QCOMPARE(d->prompts.questions[0].text,
                     std::string("The current map has not been saved.\n\nSave it before loading a new map?"));
        }
        // The recent entry and the hand-off beep once before their question; the Open dialog does
        // not.
        QCOMPARE(d->prompts.beeps, way == OpenDialog ? 0 : 1);
        // A map with a name is saved without the save dialog, and the command goes on.
        QVERIFY(d->prompts.saveDialogProposals.empty());
        MapModel onDisk;
        PaletteTables palette = d->state().palette;
        // A copy of the palette is passed so reading the file back cannot change the designer's
        // own.
        QCOMPARE(readMap(file, onDisk, palette, {}).status, MapReadStatus::Ok);
        if (savedFirst)
            lastSaved = painted;
        // With Yes, pass 2 paints 2 and saves it, so the file holds 2; with No or Cancel the file
        // keeps the 0 it got from the save before the loop.
        QCOMPARE(onDisk.Grid(7, 7).Feature, lastSaved);
        QCOMPARE(d->map().MapDirty, !opened);
        // When the file was opened the map holds what the file holds; after Cancel the painted
        // value stays and the map is still dirty.
        QCOMPARE(d->map().Grid(7, 7).Feature, opened ? onDisk.Grid(7, 7).Feature : painted);
    }
}

void FileCommandsTest::yesOnAnUntitledMapSavesAsThenGoesOn_data()
{
    QTest::addColumn<bool>("nameChosen");
    QTest::newRow("a name chosen: saved there, then opened") << true;
    QTest::newRow("Save As cancelled: nothing opened") << false;
}

void FileCommandsTest::yesOnAnUntitledMapSavesAsThenGoesOn()
{
    QFETCH(bool, nameChosen);
    ProgramFolder folder;
    // hill.vrx is written with the title Hill, which shows below whether it was opened.
    writeTestMap(folder.maps() / "hill.vrx", "Hill");
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 3, 1, {{2, 2}});
    // Yes on an untitled map has to go through the save dialog before the open can go on.
    d->prompts.answers = {Answer::Yes};
    if (nameChosen)
        d->prompts.saveNames = {inMaps(folder, "untitled.vrx")};
    d->prompts.dialogs.push_back(openInDialog("hill.vrx"));
    w.menu().open->trigger();
    // The save dialog appears once in both rows; with no name queued it is cancelled, and the open
    // stops there.
    QCOMPARE(d->prompts.saveDialogProposals.size(), std::size_t(1));
    QCOMPARE(std::filesystem::exists(folder.maps() / "untitled.vrx"), nameChosen);
    QCOMPARE(d->map().Properties.MapTitle, std::string(nameChosen ? "Hill" : ""));
    QCOMPARE(d->map().MapDirty, !nameChosen);
}

void FileCommandsTest::aFileThatIsNoMapLeavesTheOpenMapAndItsName()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    d->prompts.saveNames = {inMaps(folder, "mine.vrx")};
    w.menu().saveAs->trigger();
    folder.write("Maps/notes.vrx", "this is not a map");
    // readMapFile returns false for a file that is not a map.
    QVERIFY(!w.fileCommands().readMapFile(folder.maps() / "notes.vrx"));
    QVERIFY(d->prompts.shown("Wrong File Type"));
    QCOMPARE(w.windowTitle(), QString("Korvane Map - mine.vrx"));
    QCOMPARE(d->state().CurrentMapPath, (folder.maps() / "mine.vrx").string());
    // The recent list still leads with mine.vrx; the rejected file is not added.
    QCOMPARE(d->state().recent.entry(1), (folder.maps() / "mine.vrx").string());
}

void FileCommandsTest::aDamagedMapIsShownButNotSavedOverItself()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 0, 1, {{1, 1}});
    d->prompts.saveNames = {inMaps(folder, "whole.vrx")};
    w.menu().saveAs->trigger();
    std::ifstream in(folder.maps() / "whole.vrx", std::ios::binary);
    const std::string whole(std::istreambuf_iterator<char>(in), {});
    // The last 100 bytes are cut off.
    const std::string half = whole.substr(0, whole.size() - 100);  // the hex cells are all there
    const auto cut = folder.write("Maps/cut.vrx", half);

    // readMapFile returns true: a damaged map is still loaded.
    QVERIFY(w.fileCommands().readMapFile(cut));
    QVERIFY(d->prompts.shown("Damaged Map File"));
    QCOMPARE(d->prompts.messages.back().text, "The map file cut.vrx is damaged: it ends after " +
                                                  std::to_string(half.size()) + " bytes.");
    QCOMPARE(d->map().Grid(1, 1).Terrain, Integer(1));  // what was read is shown
    // The map is marked dirty, so it counts as unsaved work.
    QVERIFY(d->map().MapDirty);
    // Save asks for a name instead of replacing the damaged file.
    w.menu().save->trigger();
    // The second proposal comes from this Save: it shows the dialog rather than writing to
    // cut.vrx.
    QCOMPARE(d->prompts.saveDialogProposals.size(), std::size_t(2));
    std::ifstream again(cut, std::ios::binary);
    // The damaged file is left byte for byte as it was.
    QCOMPARE(std::string(std::istreambuf_iterator<char>(again), {}), half);
}

void FileCommandsTest::aReadOnlyTargetIsRefusedAndKept()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    const auto locked = folder.write("Maps/locked.vrx", "old");
    // Only the owner may read it, so writing to it is refused.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    paintHexes(w, 0, 1, {{1, 1}});
    d->prompts.saveNames = {inMaps(folder, "locked.vrx")};
    w.menu().saveAs->trigger();
    QVERIFY(d->prompts.shown("Map Not Saved"));
    // The message names the full path of the refused file.
    QVERIFY(d->prompts.messages.back().text.find("The file " + locked.string() + " is read-only.") !=
            std::string::npos);
    QVERIFY(d->map().MapDirty);
    std::ifstream in(locked, std::ios::binary);
    // The old content of the file is kept.
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), std::string("old"));
}

KORVANE_APP_TEST(FileCommandsTest);

// A folder handed over as a map, or a named pipe chosen in the Open dialog: the message names the
// full path and what is wrong; the open map stays.
void FileCommandsTest::aMapPathThatCannotBeReadSaysWhatIsWrong()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 0, 1, {{2, 2}});
    const Integer painted = d->map().Grid(2, 2).Terrain;
    const std::filesystem::path notAFile = folder.maps() / "folder.vrx";
    // A folder with a map file's name.
    std::filesystem::create_directory(notAFile);
    const std::filesystem::path pipe = folder.maps() / "pipe.vrx";
    // mkfifo returns 0 once the named pipe exists; opening a FIFO for reading blocks until a
    // writer appears, so the pipe must not be read like a file.
    QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
    d->prompts.answers = {Answer::No};  // do not save the painted map first

    w.fileCommands().receiveHandOff(QString::fromStdString(notAFile.string()));
    // Reading the chosen file's header for the Open dialog gives nullopt for the pipe.
    QVERIFY(readChosenMapHeader(QString::fromStdString(pipe.string()), d->prompts) == std::nullopt);
    // gone.vrx never exists; only two messages are expected, so this hand-off adds none.
    w.fileCommands().receiveHandOff(QString::fromStdString((folder.maps() / "gone.vrx").string()));

    QCOMPARE(d->prompts.messages.size(), std::size_t(2));
    QCOMPARE(d->prompts.messages[0].title, std::string("Cannot Read File"));
    QCOMPARE(d->prompts.messages[0].text,
             "The file " + notAFile.string() + " is a folder.\n\nPlease check and try again.");
    QCOMPARE(d->prompts.messages[1].title, std::string("Cannot Read File"));
    QCOMPARE(d->prompts.messages[1].text,
             "The file " + pipe.string() + " is a named pipe, not a file.\n\nPlease check and try again.");
    // The painted map is still the open one after all three attempts.
    QCOMPARE(d->map().Grid(2, 2).Terrain, painted);
}

}  // namespace tavelin::test

#include "filecommands_test.moc"
