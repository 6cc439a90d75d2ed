// The palette editor driven through its widgets on a temporary program folder: entries added,
// edited, cloned, moved and deleted and read back from the saved Palette.pal; the standard palettes'
// protection; Save As and Delete; Remove Unused Graphics; closing; and the menu command that opens
// it and reloads the map's palette afterwards.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/dialogs/choosepalettedialog.h"
#include "app/paletteeditor/paletteeditorwindow.h"
#include "app/paletteeditor/paletteitemfields.h"
#include "app/paletteeditor/palettepreview.h"
#include "model/inifile.h"
#include "palette/palettefolders.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace tavelin::test {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<PaletteEditorWindow> openEditor(const ProgramFolder& folder, const std::string& mapPalette,
                                                ScriptedPrompts& prompts, const std::string& code = {})
{
    PaletteEditorWindow::Setup setup;
    setup.palettesFolder = folder.path() / "Palettes";
    setup.mapPalette = mapPalette;
    setup.overrideCode = code;
    // Each group up to GroupCountMax gets the number of graphics its standard palettes own: group
    // 5 none, a path group 3 in Basic and 5 in Intermediate, any other 12 and 20. Terrain (group
    // 0) thus lists 12 entries in a Basic-based palette and 20 in Intermediate, as the tests below
    // expect.
    for (int g = 0; g < GroupCountMax; ++g) {
        setup.BasicCount[std::size_t(g)] = g == 5 ? 0 : isPathGroup(g) ? 3 : 12;
        setup.IntermediateCount[std::size_t(g)] = g == 5 ? 0 : isPathGroup(g) ? 5 : 20;
    }
    auto editor = std::make_unique<PaletteEditorWindow>(std::move(setup), prompts);
    editor->show();
    editor->activateWindow();
    // Key clicks are only delivered to the active window, so the keyboard steps of a test depend
    // on this wait; a timeout only warns, and the test goes on.
    if (!QTest::qWaitForWindowActive(editor.get()))
        qWarning("the palette editor did not become active");
    return editor;
}

// Selects a group by its shown text; a misspelt line gives findText's -1, which leaves the combo
// with no current item instead of failing here.
void chooseGroupLine(QWidget& editor, const QString& line)
{
    auto* groups = child<QComboBox>(editor, "GroupDrop");
    groups->setCurrentIndex(groups->findText(line));
}

// The entries' texts in row order, so a test can check where a clone or a move put an entry.
QStringList listLines(QWidget& editor)
{
    QStringList lines;
    auto* list = child<QListWidget>(editor, "HexList");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The answer of the "Choose Palette" dialog: the named entry and its button.
std::function<int(QDialog&)> choosing(const QString& name)
{
    // The name is captured by value because the answer runs later, when the dialog opens;
    // dynamic_cast to a reference throws std::bad_cast if another kind of dialog comes first.
    return [name](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        choose.selectEntry(name);
        choose.pressButton();
        return dialog.result();
    };
}

// Clicks a picture file of the editor's list, which must then be the selected one.
void selectFile(QWidget& editor, const QString& file)
{
    auto* files = child<QListWidget>(editor, "FileList");
    clickListItem(*files, file);
    QVERIFY(files->currentItem() && files->currentItem()->text() == file && files->currentItem()->isSelected());
}

// Reads only the palette's index (IndexOnly) into fresh tables, with a scratch map model; it gives
// null when the read status is not Ok, and callers that dereference it directly rely on the
// palette existing.
std::unique_ptr<PaletteTables> readBack(const ProgramFolder& folder, const std::string& name)
{
    auto tables = std::make_unique<PaletteTables>();
    auto map = std::make_unique<MapModel>();
    PaletteReadOptions options;
    options.IndexOnly = true;
    if (readPalette(folder.path() / "Palettes", name, *tables, *map, options) != PaletteReadStatus::Ok)
        return nullptr;
    return tables;
}

// The parent folders are created first, so a picture can go into a group folder the palette does
// not have yet. The solid 287 by 287 picture lets tests sample the preview at (72, 72) and expect
// this colour.
void writePicture(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    QImage picture(287, 287, QImage::Format_RGB32);
    picture.fill(QColor(40, 140, 60));
    picture.save(QString::fromStdString(file.string()), "BMP");
}

// A copy of Basic named Mine: a standalone palette of 12 graphics and 3 path types.
void copyBasicToMine(const ProgramFolder& folder)
{
    QVERIFY(copyPalette(folder.path() / "Palettes", "Basic", "Mine").ok());
}

// A program folder with the standard palettes (and Mine, a copy of Basic, unless asked not to),
// the answers the editor gets, and the editor once opened: pictures written before it opens are
// listed in it.
struct EditorFolder {
    // The temporary program folder; the editor's palettes folder is its Palettes subfolder.
    ProgramFolder folder;
    // Scripted answers the editor consumes in order, and the messages, questions and beeps it
    // produced.
    ScriptedPrompts prompts;
    // Declared after folder and prompts, so it is destroyed first, while the prompts it was given
    // still exist.
    std::unique_ptr<PaletteEditorWindow> editor;

    explicit EditorFolder(bool withMine = true)
    {
        if (withMine)
            copyBasicToMine(folder);
    }

    // Opening again replaces any earlier editor of this folder; the palette defaults to Mine, the
    // map's palette.
    PaletteEditorWindow& open(const std::string& palette = "Mine", const std::string& code = {})
    {
        editor = openEditor(folder, palette, prompts, code);
        return *editor;
    }
};

}  // namespace

// Each private slot is a QtTest case run in declaration order; a _data slot supplies the rows of
// the case of the same name.
class PaletteEditorTest : public QObject {
    Q_OBJECT
private slots:
    void anAddedGraphicIsSavedAndReadBack();
    void inheritedEntriesAreGreyAndOnlyClonedOrViewed();
    void inheritedEntriesShowTheBasePalettesPicture();
    void cloneMoveAndDeleteKeepTheOrder();
    void aFullGroupTakesNoMore();
    void aFileNameOver30CharactersIsRefused();
    void pathSegmentsAreChosenByConfiguration();
    void numberBoxesRefuseNegativeValues();
    void standardPalettesNeedTheOverrideCode_data();
    void standardPalettesNeedTheOverrideCode();
    void saveAsThenDeleteTheCopy();
    void removeUnusedGraphicsKeepsEveryNamedFile();
    void aLongListOfRemovedFilesIsCutShort();
    void closingAsksAboutUnsavedChanges();
    void theMenuCommandReloadsTheMapsPaletteAfterASave();
    void aChangedBaseIsReloadedUnderTheMapsPalette();
};

void PaletteEditorTest::anAddedGraphicIsSavedAndReadBack()
{
    // Mine starts as a standalone copy of Basic, and marsh.bmp is written before opening so the
    // file list shows it.
    EditorFolder f;
    writePicture(f.folder.path() / "Palettes/Mine/Terrain/marsh.bmp");
    PaletteEditorWindow& e = f.open();
    QCOMPARE(e.windowTitle(), QString("Palette Management - Mine"));
    // Nothing has changed yet, so the save button is off.
    QVERIFY(!child<QPushButton>(e, "PaletteBtn0")->isEnabled());

    // A standalone palette may build on Basic: every graphic of its groups becomes Basic's.
    auto* kind = child<QComboBox>(e, "UseBasicGraphics");
    QVERIFY(kind->isEnabled());
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    QCOMPARE(kind->currentText(), QString("Builds on Basic Palette"));
    // Switching the kind makes Mine's 12 terrain graphics its base count, which counts as a change
    // and enables saving.
    QCOMPARE(e.tables().BaseCount[0], 12);
    QVERIFY(child<QPushButton>(e, "PaletteBtn0")->isEnabled());
    QVERIFY(!child<QPushButton>(e, "DeleteButton")->isEnabled());

    // Entries are numbered from 1: after the 12 inherited graphics the added one is entry 13, and
    // it is selected.
    click(e, "AddButton");
    QCOMPARE(listLines(e).size(), 13);
    QCOMPARE(listLines(e).last(), QString("New Hex"));
    QCOMPARE(e.selectedEntry(), 13);
    QVERIFY(child<QPushButton>(e, "SaveHexButton")->isEnabled());
    QVERIFY(child<QRadioButton>(e, "optFlipMirror3")->isChecked());  // new graphics allow all variants

    auto* description = child<QLineEdit>(e, "DescText");
    // The text is cleared and typed key by key, as a user would, instead of being set directly.
    description->clear();
    QTest::keyClicks(description, "Marsh");
    child<QLineEdit>(e, "HexText")->setText("M");
    QVERIFY(!e.fields().preview().hasPicture());
    selectFile(e, "marsh.bmp");
    QVERIFY(e.fields().preview().hasPicture());
    QCOMPARE(e.fields().preview().preview().pixelColor(72, 72), QColor(40, 140, 60));
    // Index 2 of the move list and index 1 of the to-hit list are read back below as MoveMod 2 and
    // ToHitMod 1.
    child<QComboBox>(e, "MoveDrop")->setCurrentIndex(2);
    child<QComboBox>(e, "ToHitDrop")->setCurrentIndex(1);
    child<QLineEdit>(e, "HeightBox")->setText("3");
    child<QLineEdit>(e, "CF_Box")->setText("7");
    child<QLineEdit>(e, "RulesBox")->setText("Boggy ground");
    auto* mirrorOnly = child<QRadioButton>(e, "optFlipMirror1");
    // Clicking at x 8 hits the radio's indicator rather than its label; mirror only shows the
    // first sub-picture and is saved as AllowedFlips 1.
    QTest::mouseClick(mirrorOnly, Qt::LeftButton, {}, QPoint(8, mirrorOnly->height() / 2));  // on its dot
    QVERIFY(child<QLabel>(e, "SubPic1")->isVisible());
    QVERIFY(!child<QLabel>(e, "SubPic2")->isVisible());
    click(e, "SaveHexButton");
    QCOMPARE(listLines(e).last(), QString("Marsh"));

    // Saving clears the changed flag, and because Mine is the map's palette it also marks the
    // map's palette as changed.
    click(e, "PaletteBtn0");
    QVERIFY(!e.changed());
    QVERIFY(e.mapPaletteChanged());
    const auto saved = readBack(f.folder, "Mine");
    QVERIFY(saved);
    QCOMPARE(saved->PaletteType, PaletteKind::BuildsOnBasic);
    QCOMPARE(saved->GroupCount[0], 13);
    QCOMPARE(saved->BaseCount[0], 12);
    PaletteGraphic expected;
    expected.Description = "Marsh";
    expected.FileName = "marsh.bmp";
    expected.Height = 3;
    expected.MoveMod = 2;
    expected.ToHitMod = 1;
    expected.AllowedFlips = 1;
    expected.HexText = "M";
    expected.GameRules = "Boggy ground";
    expected.CF = 7;
    // graphic() takes the same 1-based entry number the list shows, so entry 13 is the added
    // Marsh.
    QCOMPARE(saved->graphic(0, 13), expected);
    // An inherited entry reads back as Basic's own graphic.
    QCOMPARE(saved->graphic(0, 2), readBack(f.folder, "Basic")->graphic(0, 2));
    QCOMPARE(f.prompts.messages.size(), std::size_t(0));
}

void PaletteEditorTest::inheritedEntriesAreGreyAndOnlyClonedOrViewed()
{
    // No Mine here: Intermediate is opened directly.
    EditorFolder f(false);
    PaletteEditorWindow& e = f.open("Intermediate");
    // Intermediate builds on Basic: its kind cannot change, and Basic's 12 graphics are grey.
    QVERIFY(!child<QComboBox>(e, "UseBasicGraphics")->isEnabled());
    auto* list = child<QListWidget>(e, "HexList");
    QCOMPARE(list->count(), 20);
    // Row 0 is inherited from Basic and row 12 is Intermediate's first own graphic, so their text
    // colours differ.
    QVERIFY(list->item(0)->foreground().color() != list->item(12)->foreground().color());

    list->setFocus();
    // Down from the first row selects entry 2, so the selection starts at entry 1.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(e.selectedEntry(), 2);
    QCOMPARE(e.infoText(), QString(" Select hex item to view or modify."));
    for (const char* off : {"SaveHexButton", "DeleteButton", "MoveUpButton", "MoveDownButton"})
        QVERIFY2(!child<QPushButton>(e, off)->isEnabled(), off);
    QVERIFY(child<QPushButton>(e, "CloneButton")->isEnabled());

    // A clone is appended as entry 21 with the cloned entry's description, and being the palette's
    // own it can be saved and deleted.
    click(e, "CloneButton");
    QCOMPARE(e.selectedEntry(), 21);
    QCOMPARE(listLines(e).last(), QString("Graphic 0.2"));
    QVERIFY(child<QPushButton>(e, "SaveHexButton")->isEnabled());
    QVERIFY(child<QPushButton>(e, "DeleteButton")->isEnabled());

    // Row 12 is entry 13.
    list->setCurrentRow(12);  // the first own graphic cannot move up among Basic's
    QVERIFY(!child<QPushButton>(e, "MoveUpButton")->isEnabled());
    QVERIFY(child<QPushButton>(e, "MoveDownButton")->isEnabled());
}

void PaletteEditorTest::inheritedEntriesShowTheBasePalettesPicture()
{
    EditorFolder f(false);
    // Advanced builds on Intermediate, which builds on Basic: terrain graphic 2 is Basic's, 15 is
    // Intermediate's; natural path type 1 is Basic's.
    const fs::path palettes = f.folder.path() / "Palettes";
    // Pictures are looked up in the palette that owns the entry: g2 is Basic's terrain entry 2
    // (row 1), G15 Intermediate's entry 15 (row 14), and p1_0 Basic's natural path type 1.
    writeSolidPicture(palettes / "Basic/Terrain/g2.gif", QColor(200, 0, 0));
    writeSolidPicture(palettes / "Intermediate/Terrain/G15.GIF", QColor(0, 0, 200));  // any case
    writeSolidPicture(palettes / "Basic/Natural/p1_0.gif", QColor(0, 160, 0));
    PaletteEditorWindow& e = f.open("Advanced");
    auto* list = child<QListWidget>(e, "HexList");
    const PalettePreview& preview = e.fields().preview();
    const std::pair<int, QColor> shown[] = {{1, QColor(200, 0, 0)}, {14, QColor(0, 0, 200)}};
    for (const auto& [row, colour] : shown) {
        list->setCurrentRow(row);
        QVERIFY2(preview.hasPicture(), qPrintable(QString("row %1").arg(row)));
        QCOMPARE(preview.preview().pixelColor(72, 72), colour);
    }
    list->setCurrentRow(2);  // its file is nowhere: no picture, and no other one left standing
    // Moving from a row with a picture to one without must clear the preview.
    QVERIFY(!preview.hasPicture());

    chooseGroupLine(e, "Natural Paths");
    list->setCurrentRow(0);
    QVERIFY(preview.hasPicture());
    QCOMPARE(preview.preview().pixelColor(72, 72), QColor(0, 160, 0));
}

void PaletteEditorTest::cloneMoveAndDeleteKeepTheOrder()
{
    EditorFolder f;
    PaletteEditorWindow& e = f.open();
    chooseGroupLine(e, "Features");
    // Features is group 3.
    QCOMPARE(e.group(), 3);
    auto* list = child<QListWidget>(e, "HexList");
    // Row 1 is entry 2; its clone becomes entry 13 and the move up makes it entry 12, between
    // Graphic 3.11 and Graphic 3.12.
    list->setCurrentRow(1);
    click(e, "CloneButton");
    QCOMPARE(e.selectedEntry(), 13);
    click(e, "MoveUpButton");
    QCOMPARE(e.selectedEntry(), 12);
    QCOMPARE(listLines(e).mid(10), (QStringList{"Graphic 3.11", "Graphic 3.2", "Graphic 3.12"}));

    // Delete asks; No keeps the graphic, Yes removes it and the selection stays at its number.
    f.prompts.answers = {Answer::No, Answer::Yes};
    list->setCurrentRow(0);
    click(e, "DeleteButton");
    QCOMPARE(list->count(), 13);
    click(e, "DeleteButton");
    QCOMPARE(f.prompts.questions.back().title, std::string("Delete Hex?"));
    QCOMPARE(f.prompts.questions.back().text,
             std::string("Delete hex 'Graphic 3.1' from this hex group?\n\nAre you sure?"));
    QCOMPARE(list->count(), 12);
    // Entry 1 was deleted, so number 1 now selects what was entry 2, Graphic 3.2.
    QCOMPARE(e.selectedEntry(), 1);
    QCOMPARE(listLines(e).first(), QString("Graphic 3.2"));

    // Row 11 is the last entry, Graphic 3.12; deleting it selects the new last entry, 11.
    list->setCurrentRow(11);
    f.prompts.answers = {Answer::Yes};
    click(e, "DeleteButton");
    QCOMPARE(e.selectedEntry(), 11);  // the new last entry

    click(e, "PaletteBtn0");
    const auto saved = readBack(f.folder, "Mine");
    // 13 less two deletions leaves 11: entry 10 is Graphic 3.11 and entry 11 the moved clone of
    // Graphic 3.2.
    QCOMPARE(saved->GroupCount[3], 11);
    QCOMPARE(saved->graphic(3, 10).Description, std::string("Graphic 3.11"));
    QCOMPARE(saved->graphic(3, 11).Description, std::string("Graphic 3.2"));
}

void PaletteEditorTest::aFullGroupTakesNoMore()
{
    EditorFolder f;
    PaletteEditorWindow& e = f.open();
    const struct {
        const char* line;
        int limit;
        const char* added;
    } groups[] = {{"Manmade Paths", 20, "New Path"}, {"Levels", 150, "New Hex"}};
    for (const auto& g : groups) {
        chooseGroupLine(e, g.line);
        while (child<QListWidget>(e, "HexList")->count() < g.limit)
            click(e, "AddButton");
        QCOMPARE(listLines(e).last(), QString(g.added));
        QCOMPARE(f.prompts.beeps, 0);
        // Once full, both Add and Clone beep and show the Sorry message, and the list does not
        // grow.
        click(e, "AddButton");
        click(e, "CloneButton");
        QCOMPARE(f.prompts.beeps, 2);
        QCOMPARE(f.prompts.messages.back().title, std::string("Sorry"));
        QCOMPARE(f.prompts.messages.back().text,
                 std::string("The maximum number of graphics of this type have been added."));
        QCOMPARE(child<QListWidget>(e, "HexList")->count(), g.limit);
        // The beep count is reset so the next group's checks start again from 0.
        f.prompts.beeps = 0;
    }
}

void PaletteEditorTest::aFileNameOver30CharactersIsRefused()
{
    EditorFolder f;
    // Prefixing "x" makes the second file 31 characters long, one over the limit.
    const std::string longName = "a-graphic-name-of-31-chars.bmp";  // 30 characters: fits
    writePicture(f.folder.path() / "Palettes/Mine/Terrain" / longName);
    writePicture(f.folder.path() / "Palettes/Mine/Terrain" / ("x" + longName));
    PaletteEditorWindow& e = f.open();
    selectFile(e, QString::fromStdString("x" + longName));
    click(e, "SaveHexButton");
    // The 31-character file is refused with one message, and entry 1 stays unchanged.
    QCOMPARE(f.prompts.messages.size(), std::size_t(1));
    QCOMPARE(f.prompts.messages.back().title, std::string("Filename Too Long"));
    QCOMPARE(f.prompts.messages.back().text,
             "The graphics filename x" + longName +
                 " is over the allowed 30 characters.\n\nPlease shorten the filename or "
                 "choose another graphic.");
    QVERIFY(!e.changed());
    selectFile(e, QString::fromStdString(longName));
    click(e, "SaveHexButton");
    // With nothing else selected, Save Hex stores into entry 1, the first selected entry.
    QCOMPARE(e.tables().graphic(0, 1).FileName, longName);
}

void PaletteEditorTest::pathSegmentsAreChosenByConfiguration()
{
    EditorFolder f;
    writePicture(f.folder.path() / "Palettes/Mine/Natural/ford.bmp");
    PaletteEditorWindow& e = f.open();
    chooseGroupLine(e, "Natural Paths");
    // In a path group the save button reads Save Path, and the all-variants flip option is off.
    QCOMPARE(child<QPushButton>(e, "SaveHexButton")->text(), QString("Save Path"));
    QVERIFY(!child<QRadioButton>(e, "optFlipMirror3")->isEnabled());
    QCOMPARE(child<QPushButton>(e, "Config0")->toolTip(), QString("Graphic for Button only"));
    QCOMPARE(child<QPushButton>(e, "Config14")->toolTip(), QString("1-4"));

    // Row 1 is path type 2; choosing configuration 14 styles its button differently from
    // configuration 0's.
    child<QListWidget>(e, "HexList")->setCurrentRow(1);
    click(e, "Config14");
    QCOMPARE(e.fields().selectedConfiguration(), 14);
    QVERIFY(child<QPushButton>(e, "Config14")->styleSheet().contains("#ffffff"));
    QVERIFY(child<QPushButton>(e, "Config0")->styleSheet().contains("#80ff80"));
    selectFile(e, "ford.bmp");
    click(e, "SavePath");
    QCOMPARE(e.tables().path(2, 2).SegmentFiles[14], std::string("ford.bmp"));
    // Saving sets only the chosen configuration's segment; configuration 13 keeps its p2_13.gif
    // name.
    QCOMPARE(e.tables().path(2, 2).SegmentFiles[13], std::string("p2_13.gif"));

    // Another group starts again at configuration 0.
    chooseGroupLine(e, "Manmade Paths");
    QCOMPARE(e.fields().selectedConfiguration(), 0);
    chooseGroupLine(e, "Terrain");
    // Terrain is no path group, so the configuration buttons are off.
    QVERIFY(!child<QPushButton>(e, "Config3")->isEnabled());
    QCOMPARE(child<QPushButton>(e, "SaveHexButton")->text(), QString("Save Hex"));
}

void PaletteEditorTest::numberBoxesRefuseNegativeValues()
{
    EditorFolder f;
    PaletteEditorWindow& e = f.open();
    auto* height = child<QLineEdit>(e, "HeightBox");
    auto* cf = child<QLineEdit>(e, "CF_Box");
    auto* rules = child<QLineEdit>(e, "RulesBox");
    height->setFocus();
    // Focusing a box shows its help in the info line.
    QCOMPARE(e.infoText(), QString(" Feature height in Levels."));
    const QString before = height->text();
    // A negative value is put back to the former text when the box loses focus.
    height->setText("-2");
    rules->setFocus();
    QCOMPARE(height->text(), before);
    height->setFocus();
    // A fraction is rounded on leaving the box: 2.6 becomes 3.
    height->setText("2.6");
    rules->setFocus();
    QCOMPARE(height->text(), QString("3"));

    // A path type's CF says whether the height box holds a height or a depth.
    chooseGroupLine(e, "Natural Paths");
    auto* caption = child<QLabel>(e, "HeightLabel");
    cf->setFocus();
    // For a path type CF 0 labels the box as a depth and CF 12 as a height.
    cf->setText("0");
    rules->setFocus();
    QCOMPARE(caption->text(), QString("Depth, Levels"));
    cf->setFocus();
    cf->setText("12");
    rules->setFocus();
    QCOMPARE(caption->text(), QString("Height, Levels"));
    chooseGroupLine(e, "Lakes");
    // The Lakes group always labels it a depth, with a trailing colon.
    QCOMPARE(caption->text(), QString("Depth, Levels:"));
}

void PaletteEditorTest::standardPalettesNeedTheOverrideCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    // The code set for the editor and the text typed when asked for it; the palette is saved only
    // when the code is set and typed exactly.
    QTest::newRow("no code set: never") << ""
                                        << "" << false;
    QTest::newRow("no code set, something typed") << ""
                                                  << "letmein" << false;
    QTest::newRow("wrong code") << "k9-77"
                                << "k9" << false;
    QTest::newRow("the code") << "k9-77"
                              << "k9-77" << true;
}

void PaletteEditorTest::standardPalettesNeedTheOverrideCode()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    EditorFolder f(false);
    // The Intermediate index's size before the test shows whether a save wrote it.
    const fs::path index = f.folder.path() / "Palettes/Intermediate/Palette.pal";
    const auto before = fs::file_size(index);
    PaletteEditorWindow& e = f.open("Basic", code.toStdString());
    // Basic is opened, then Intermediate is loaded through the Choose Palette dialog.
    f.prompts.dialogs.push_back(choosing("Intermediate"));
    click(e, "PaletteBtn1");
    QCOMPARE(e.windowTitle(), QString("Palette Management - Intermediate"));
    click(e, "AddButton");
    // The one scripted input answers the code request that saving a standard palette makes.
    f.prompts.inputs = {typed.toStdString()};
    click(e, "PaletteBtn0");
    // A refused save leaves the change pending and the file as it was.
    QCOMPARE(e.changed(), !saved);
    QCOMPARE(fs::file_size(index) != before, saved);
    // The map's palette is Basic, so saving Intermediate changes neither the map's palette nor a
    // base of it.
    QVERIFY(!e.mapPaletteChanged());
    QCOMPARE(e.basePaletteChanged(), false);
}

void PaletteEditorTest::saveAsThenDeleteTheCopy()
{
    EditorFolder f;
    // A picture in Basic shows that Save As copies the palette's files too.
    f.folder.write("Palettes/Basic/Terrain/g1.gif", "picture");
    PaletteEditorWindow& e = f.open();
    f.prompts.dialogs.push_back(choosing("Basic"));
    click(e, "PaletteBtn1");
    click(e, "AddButton");
    f.prompts.dialogs.push_back([](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        // Surrounding spaces are trimmed, so the copy is named Copy One.
        choose.setNewName("  Copy One ");
        choose.pressButton();
        return dialog.result();
    });
    click(e, "PaletteBtn2");
    QCOMPARE(e.windowTitle(), QString("Palette Management - Copy One"));
    QVERIFY(!e.changed());
    QVERIFY(fs::exists(f.folder.path() / "Palettes/Copy One/Terrain/g1.gif"));
    // Basic's pending added graphic is saved into the copy, while Basic keeps its 12.
    QCOMPARE(readBack(f.folder, "Copy One")->GroupCount[0], 13);  // the copy carries the unsaved change
    QCOMPARE(readBack(f.folder, "Basic")->GroupCount[0], 12);

    // Another spelling of an existing palette asks before replacing it.
    f.prompts.answers = {Answer::No};
    f.prompts.dialogs.push_back([](QDialog& dialog) {
        dynamic_cast<ChoosePaletteDialog&>(dialog).setNewName("MINE");
        dynamic_cast<ChoosePaletteDialog&>(dialog).pressButton();
        return dialog.result();
    });
    click(e, "PaletteBtn2");
    QCOMPARE(f.prompts.questions.back().title, std::string("Replace Palette?"));
    QVERIFY(fs::exists(f.folder.path() / "Palettes/Mine"));

    // The map's palette and the edited one cannot be deleted; another can.
    auto deleteChoice = [&f](const QString& name) {
        // Each try queues both the dialog's choice and a Yes for the confirmation.
        f.prompts.answers.push_back(Answer::Yes);  // "Completely Delete Palette and Files?"
        f.prompts.dialogs.push_back(choosing(name));
    };
    // Mine is the map's palette and Copy One the edited one: each is refused with a beep and a
    // Cannot Delete message, and its folder stays.
    for (const char* inUse : {"Mine", "Copy One"}) {
        deleteChoice(inUse);
        click(e, "PaletteBtn4");
        QCOMPARE(f.prompts.messages.back().title, std::string("Cannot Delete"));
        QVERIFY(fs::exists(f.folder.path() / "Palettes" / inUse));
    }
    QCOMPARE(f.prompts.beeps, 2);
    deleteChoice("Basic");  // never listed in the delete mode: nothing is selected, nothing asked
    click(e, "PaletteBtn4");
    QVERIFY(fs::exists(f.folder.path() / "Palettes/Basic"));
    // Drops any Yes left queued by the tries that asked nothing.
    f.prompts.answers.clear();
    f.prompts.dialogs.push_back(choosing("Mine"));
    // Loading Mine leaves Copy One unused, so it can now be deleted while Mine's index stays.
    click(e, "PaletteBtn1");
    deleteChoice("Copy One");
    click(e, "PaletteBtn4");
    QVERIFY(!fs::exists(f.folder.path() / "Palettes/Copy One"));
    QVERIFY(fs::exists(f.folder.path() / "Palettes/Mine/Palette.pal"));
}

void PaletteEditorTest::removeUnusedGraphicsKeepsEveryNamedFile()
{
    EditorFolder f;
    // Mine holds pictures named by its index, plus stray.gif, old.gif and Cliffs 9, which it names
    // nowhere.
    for (const char* file : {"Terrain/g1.gif", "Terrain/g12.gif", "Terrain/stray.gif", "Natural/p1_0.gif",
                             "Natural/old.gif", "Sides/Cliffs/1.gif", "Sides/Cliffs/9.gif"})
        f.folder.write(std::string("Palettes/Mine/") + file, "picture");
    PaletteEditorWindow& e = f.open("Basic");
    auto* removeUnused = e.findChild<QAction*>("RemoveUnusedGraphics");
    // Run on Basic it only answers Sorry and asks nothing.
    removeUnused->trigger();
    QCOMPARE(f.prompts.messages.back().title, std::string("Sorry"));
    QCOMPARE(f.prompts.questions.size(), std::size_t(0));

    f.prompts.dialogs.push_back(choosing("Mine"));
    click(e, "PaletteBtn1");
    // An unsaved graphic names stray.gif: it stays too.
    click(e, "AddButton");
    selectFile(e, "stray.gif");
    click(e, "SaveHexButton");
    // The first run is answered No and removes nothing, so stray.gif is still there before the
    // second.
    f.prompts.answers = {Answer::No, Answer::Yes};
    removeUnused->trigger();
    QVERIFY(fs::exists(f.folder.path() / "Palettes/Mine/Terrain/stray.gif"));
    removeUnused->trigger();
    QCOMPARE(f.prompts.questions.back().title, std::string("Delete Unused Graphics?"));
    const fs::path mine = f.folder.path() / "Palettes/Mine";
    // Files named by the index, by the unsaved graphic or by a side graphic stay, and so does the
    // index itself.
    for (const char* kept : {"Terrain/g1.gif", "Terrain/g12.gif", "Terrain/stray.gif", "Natural/p1_0.gif",
                             "Sides/Cliffs/1.gif", "Palette.pal"})
        QVERIFY2(fs::exists(mine / kept), kept);
    for (const char* gone : {"Natural/old.gif", "Sides/Cliffs/9.gif"})
        QVERIFY2(!fs::exists(mine / gone), gone);
    // The info line and the message both count the 2 removed files.
    QCOMPARE(e.infoText(), QString(" 2 unused graphics removed."));
    // The removal is told, with the files that went.
    QCOMPARE(f.prompts.messages.back().title, std::string("Unused Graphics Removed"));
    QCOMPARE(f.prompts.messages.back().icon, MessageIcon::Information);
    QCOMPARE(f.prompts.messages.back().text,
             std::string("2 files were removed from the palette Mine:\n\nNatural/old.gif\nSides/Cliffs/9.gif"));
    // Again: nothing is left to remove, and that is said too.
    f.prompts.answers = {Answer::Yes};
    removeUnused->trigger();
    QCOMPARE(f.prompts.messages.back().text,
             std::string("No unused graphics were found in the palette Mine: no file was removed."));
}

void PaletteEditorTest::aLongListOfRemovedFilesIsCutShort()
{
    std::vector<std::string> removed;
    // 27 files is more than the list shows.
    for (int i = 1; i <= 27; ++i)
        removed.push_back("Terrain/old" + std::to_string(i) + ".gif");
    const std::string text = removedFilesText("Mine", removed);
    // The text starts with the count and the first file; the first 25 names are listed, then the
    // remaining 2 are counted, and old26 is left out.
    QVERIFY(text.rfind("27 files were removed from the palette Mine:\n\nTerrain/old1.gif\n", 0) == 0);
    QVERIFY(text.find("Terrain/old25.gif\n... and 2 more.") != std::string::npos);
    QVERIFY(text.find("old26") == std::string::npos);
    // One file uses the singular wording and no "more" line.
    QCOMPARE(removedFilesText("Mine", {"Terrain/a.gif"}),
             std::string("1 file was removed from the palette Mine:\n\nTerrain/a.gif"));
}

void PaletteEditorTest::closingAsksAboutUnsavedChanges()
{
    EditorFolder f;
    PaletteEditorWindow& e = f.open();
    // With nothing changed, Cancel hides the editor without asking.
    click(e, "CancelButton");
    QVERIFY(!e.isVisible());
    QCOMPARE(f.prompts.questions.size(), std::size_t(0));

    e.show();
    click(e, "AddButton");
    // The No keeps the editor open; the Yes answers the close box.
    f.prompts.answers = {Answer::No, Answer::Yes};
    click(e, "CancelButton");
    QVERIFY(e.isVisible());
    QCOMPARE(f.prompts.questions.back().title, std::string("Abandon Changes?"));
    QCOMPARE(f.prompts.questions.back().text,
             std::string("Map Palette changes have not been saved.\n\nClose without saving?"));
    e.close();  // the close box asks the same
    QVERIFY(!e.isVisible());
    // Closing without saving leaves Mine's file at 12 and marks no change of the map's palette.
    QCOMPARE(readBack(f.folder, "Mine")->GroupCount[0], 12);
    QVERIFY(!e.mapPaletteChanged());
}

void PaletteEditorTest::theMenuCommandReloadsTheMapsPaletteAfterASave()
{
    ProgramFolder folder;
    copyBasicToMine(folder);
    // The designer starts with Mine as its palette.
    folder.writeSettings(std::string(QuietSettings) + "[MapProperties]\nStartupPalette=Mine\n");
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    QCOMPARE(d->state().palette.CurrentPalette, std::string("Mine"));
    QString title;
    // The editor opens as a dialog from the menu command, and this queued answer drives it: one
    // graphic is added to Walls (group 7) and saved, then the editor closes.
    d->prompts.dialogs.push_back([&title](QDialog& dialog) {
        auto& editor = dynamic_cast<PaletteEditorWindow&>(dialog);
        title = editor.windowTitle();
        chooseGroupLine(editor, "Walls");
        click(editor, "AddButton");
        click(editor, "PaletteBtn0");
        click(editor, "CancelButton");
        return editor.result();
    });
    QVERIFY(w.menu().paletteManagement->isEnabled());
    w.menu().paletteManagement->trigger();
    QCOMPARE(title, QString("Palette Management - Mine"));
    // After the save the designer reloads Mine: Walls has 13 graphics, and its graphics state also
    // holds up to entry 13.
    QCOMPARE(d->state().palette.GroupCount[7], 13);
    QCOMPARE(d->state().graphics.lastHolder(7), 13);
    QCOMPARE(d->prompts.unplannedQuestions, 0);

    // Without a save nothing is loaded again.
    d->prompts.dialogs.push_back([](QDialog& dialog) { return dialog.result(); });
    w.menu().paletteManagement->trigger();
    QCOMPARE(d->state().palette.GroupCount[7], 13);
}

void PaletteEditorTest::aChangedBaseIsReloadedUnderTheMapsPalette()
{
    ProgramFolder folder;
    folder.writeSettings(std::string(QuietSettings) +
                         "[MapProperties]\nStartupPalette=Advanced\n[PaletteEditor]\nStandardPaletteCode=k9\n");
    auto d = startDesigner(folder);
    QCOMPARE(d->state().palette.CurrentPalette, std::string("Advanced"));
    // The scripted input answers the code request when Intermediate is saved; the check that
    // inputs is empty shows it was used.
    d->prompts.inputs = {"k9"};
    d->prompts.dialogs.push_back([&d](QDialog& dialog) {
        auto& editor = dynamic_cast<PaletteEditorWindow&>(dialog);
        // push_front puts the Choose Palette answer ahead of any other queued dialog answer, so it
        // is the next one used, for the dialog opened inside the editor.
        d->prompts.dialogs.push_front(choosing("Intermediate"));
        click(editor, "PaletteBtn1");
        // Row 14 is entry 15, Intermediate's own graphic.
        child<QListWidget>(editor, "HexList")->setCurrentRow(14);  // Intermediate's own graphic 15
        child<QLineEdit>(editor, "DescText")->setText("Renamed");
        click(editor, "SaveHexButton");
        click(editor, "PaletteBtn0");
        click(editor, "CancelButton");
        return editor.result();
    });
    (*d)->menu().paletteManagement->trigger();
    QVERIFY(d->prompts.inputs.empty());
    const PaletteTables& palette = d->state().palette;
    // Changing a base of Advanced reloads Advanced with its bases, so the rename shows through as
    // entry 15 of its 30 terrain graphics.
    QCOMPARE(palette.CurrentPalette, std::string("Advanced"));
    QCOMPARE(palette.graphic(0, 15).Description, std::string("Renamed"));
    QCOMPARE(palette.GroupCount[0], 30);
    QCOMPARE(palette.StandardBase, 2);
}

// Registers the test class with the runner; the generated .moc is included at the end because the
// Q_OBJECT class is declared in this file.
KORVANE_APP_TEST(PaletteEditorTest);

}  // namespace tavelin::test

#include "paletteeditor_test.moc"
