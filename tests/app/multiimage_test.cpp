// "Save Multi-Map as Image": the dialog's folder pane, matrix, memory estimate and questions driven
// through its widgets, and the command that builds the picture and gives the open map back as it was.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/commands/imagecommands.h"
#include "app/dialogs/mapfolderpane.h"
#include "app/dialogs/multiimagedialog.h"
#include "app/common/qtconvert.h"
#include "model/mapfile.h"
#include "output/imageexport.h"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace tavelin::test {

namespace {

// Places `name` into slot k: click the file, then the slot's Add.
void place(MultiImageDialog& dialog, const QString& name, int slot)
{
    // The file must be selected in the folder pane first, because the slot's Add button places
    // whatever is selected there.
    clickListItem(*dialog.pane().fileList(), name);
    click(dialog, QString("AddButton%1").arg(slot));
}

void writeMeminfo(const ProgramFolder& folder, int megabytes)
{
    folder.write("meminfo", "MemTotal: 9999999 kB\nMemAvailable: " + std::to_string(megabytes * 1024) + " kB\n");
}

// Maps a, b, c and d in the Maps folder, each with its picture, drawn and saved by the designer.
void saveFourMaps(Designer& d, const ProgramFolder& folder)
{
    // Each map gets a different graphic (1 to 4) on the same three hexes, so the four saved maps
    // differ from one another.
    int graphic = 1;
    for (const char* name : {"a.vrx", "b.vrx", "c.vrx", "d.vrx"}) {
        // The items are cleared before each map is painted, so no map carries over cells from the
        // previous one.
        d->menu().clearItems[1]->trigger();
        paintHexes(*d, 0, graphic++, {{1, 1}, {7, 8}, {13, 15}});
        // Save As takes its file name from the scripted prompts, so the name has to be queued
        // before the action is triggered.
        d.prompts.saveNames = {QString::fromStdString((folder.maps() / name).string())};
        d->menu().saveAs->trigger();
    }
}

// Builds a MultiImageDialog directly over a program folder and shows it. Maps are written straight
// to disk rather than through the designer, and the test drives the dialog through its widgets.
struct DialogFixture {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    std::unique_ptr<MultiImageDialog> dialog;

    explicit DialogFixture(int availableMB, int multiImageType = 0)
    {
        // Must be written before the dialog is built, because the dialog is given this file's path
        // in its Places.
        writeMeminfo(folder, availableMB);
        PaletteTables palette = makePalette("Basic");
        MapModel map = makeMap(palette);
        // All four maps share one thumbnail: green, with a red diagonal in the upper left corner.
        // Flips and mirrors therefore show up as a moved mark in the slot picture.
        QImage picture(360, 440, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (int i = 0; i < 20; ++i)
            picture.setPixel(i, i, qRgb(255, 0, 0));  // a mark in the upper left, to see flips
        const Bytes jpg = encodeImage(picture, ImageFileFormat::Jpg, 90, 72);
        for (const char* name : {"a.vrx", "b.vrx", "c.vrx", "d.vrx"})
            writeMap(folder.maps() / name, map, palette, jpg);
        // The file has a .vrx name but is not a map, so it appears in the file list and is used to
        // test the Wrong File Type path.
        folder.write("Maps/notes.vrx", "not a map");
        ImageSaveSettings settings;
        // Quality 40 is the value the quality box is expected to show at first. MultiImageType
        // picks the size option, where 1 means Hi-Res, as insufficientMemoryQuestion checks.
        settings.JPGQuality = 40;
        settings.MultiImageType = Integer(multiImageType);
        settings.ImagePath = folderText(folder.path());
        // ImagePath is the program folder, so the default output, MultiImage.jpg, lands there.
        dialog = std::make_unique<MultiImageDialog>(
            MultiImageDialog::Places{folder.maps(), folder.path(), folder.path() / "meminfo"}, settings, prompts,
            MultiImageDialog::Browse{});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Reads the radio button's text. Once maps are placed, the caption also carries the picture
    // size in pixels.
    QString caption(int option) const
    {
        return dialog->findChild<QRadioButton*>(QString("SizeOption%1").arg(option))->text();
    }
};

}  // namespace

class MultiImageTest : public QObject {
    Q_OBJECT
private slots:
    void twoMapsFromTheDialogAndTheOpenMapComesBack();
    void memoryLabelFollowsTheMatrixAndTheMemory_data();
    void memoryLabelFollowsTheMatrixAndTheMemory();
    void insufficientMemoryQuestion();
    void slotsAddRemoveFlipAndCompact();
    void filesThatCannotBePlaced();
    void cancelOrAnEmptyMatrixWritesNothing();
    void focusHintsAndTheQualityBox();
};

// Runs the whole command from the main window. It records the open map's state beforehand so it
// can prove afterwards that building the picture left that map unchanged.
void MultiImageTest::twoMapsFromTheDialogAndTheOpenMapComesBack()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    saveFourMaps(*d, folder);
    // a.vrx shows a background picture.
    {
        writeSolidPicture(folder.path() / "Backgrounds" / "Sand.bmp", QColor(230, 210, 150));
        MapModel a;
        PaletteTables palette = d->state().palette;
        MapReadContext context;
        const MapReadResult read = readMap(folder.maps() / "a.vrx", a, palette, context);
        QCOMPARE(read.status, MapReadStatus::Ok);
        a.Properties.UseBackground = true;
        a.Properties.MapBackground = "Sand.bmp";
        QCOMPARE(writeMap(folder.maps() / "a.vrx", a, palette, read.thumbnail), std::string());
    }
    // The open map: d.vrx with unsaved changes on top, its background switched off.
    paintHexes(w, 3, 2, {{5, 5}});
    // This switches the background off for the open map, so the later check can tell that reading
    // a.vrx switched it back on.
    w.menu().showBackground->trigger();
    QVERIFY(!d->state().view.showBackground);
    const QString caption = w.windowTitle();
    const std::string recent = d->state().recent.entry(1);
    const bool undoEnabled = w.menu().undo->isEnabled();
    // The open map is saved to a file before the command runs, so it can be compared byte for byte
    // with a copy saved afterwards.
    const auto before = folder.path() / "before.vrx";
    QCOMPARE(writeMap(before, d->map(), d->state().palette, {}), std::string());
    // Each progress value is collected as it arrives. The checks below require more than three
    // values, rising in order and ending at 100.
    QFrame* frame = w.imageCommands().progressFrame();
    std::vector<int> percents;
    QObject::connect(frame->findChild<QProgressBar*>("Progress"), &QProgressBar::valueChanged,
                     [&percents](int value) { percents.push_back(value); });

    const auto output = folder.path() / "two.jpg";
    // The scripted prompts run this callback in place of the dialog's modal loop. Its return value
    // stands as the dialog's result, so Rejected is returned if the window never appears.
    d->prompts.dialogs.push_back([&](QDialog& shown) {
        auto& dialog = dynamic_cast<MultiImageDialog&>(shown);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        place(dialog, "a.vrx", 0);
        place(dialog, "b.vrx", 1);
        // Slot 1 gets both Flip and Mirror, which matches the engine entry {path, true, true}
        // below.
        click(dialog, "FlipButton1");
        click(dialog, "MirrorButton1");
        QLineEdit* file = dialog.findChild<QLineEdit*>("FileNameText");
        file->setFocus();
        file->selectAll();
        QTest::keyClicks(file, QString::fromStdString(output.string()));
        click(dialog, "OkayButton");
        return dialog.result();
    });
    // Ctrl+M opens the multi-map dialog. The title check confirms that the JPG variant was shown.
    pressKey(w, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(d->prompts.dialogTitles.back(), QString("Save Multi-Map Image as JPG"));
    QVERIFY(d->prompts.messages.empty());

    // One row of two low-resolution maps, stamped 172 dots per inch.
    QCOMPARE(QImageReader(QString::fromStdString(output.string())).size(), QSize(3073, 1888));
    const Bytes bytes = bytesOf(output);
    QCOMPARE(jpgDensityOf(bytes), (JpgDensity{1, 172, 172}));
    // More than three values rules out a bar that simply jumps to 100.
    QVERIFY(percents.size() > 3);
    QCOMPARE(percents.back(), 100);
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));

    // The open map is as it was: its cells, its name, its unsaved changes, the recent files, undo.
    const auto after = folder.path() / "after.vrx";
    QCOMPARE(writeMap(after, d->map(), d->state().palette, {}), std::string());
    QVERIFY(bytesOf(before) == bytesOf(after));
    QVERIFY(d->map().MapDirty);
    QCOMPARE(w.windowTitle(), caption);
    // The maps read are recent files now, the last one first; a.vrx's background switched the
    // background on, as opening it would.
    QCOMPARE(d->state().recent.entry(1), (folder.maps() / "b.vrx").string());
    QCOMPARE(d->state().recent.entry(2), (folder.maps() / "a.vrx").string());
    QCOMPARE(d->state().recent.entry(3), recent);
    QVERIFY(w.menu().showBackground->isChecked());
    QCOMPARE(w.menu().undo->isEnabled(), undoEnabled);
    QVERIFY(!std::filesystem::exists(folder.path() / TemporaryMapName));
    // Reads the settings back from the ini file, so this checks what was saved rather than what is
    // held in memory.
    const ImageSaveSettings kept =
        readAppSettings(IniFile(folder.settings()), ScreenInfo{}, folder.path(), "").ImageSave;
    QCOMPARE(kept.MultiImageType, Integer(0));
    QCOMPARE(kept.JPGQuality, Integer(25));

    // The same choices through the engine, as `tavelin-cli multi` makes them, give the same file.
    MultiMapOptions options;
    options.matrix[0].path = folder.maps() / "a.vrx";
    // The fields are the path, then flip and mirror, both set, as chosen with the buttons of slot
    // 1.
    options.matrix[1] = {folder.maps() / "b.vrx", true, true};
    // Uses the same quality, 25, that the kept settings show, so the encoded bytes can match.
    options.quality = 25;
    options.markers = {d->state().settings.HexLOSType, d->state().settings.HexLOSSize,
                       d->state().settings.WhiteLOSSize};
    options.BaseElevNum = d->state().settings.BaseElevNum;
    TempFolder work;
    // The engine runs over the open map's model in its own temporary work folder. The reader
    // folders are set so it finds palettes and backgrounds where the designer does.
    MultiMapWorkspace workspace{d->map(), d->state().palette, d->state().graphics, {}, work.path()};
    workspace.reader.appFolder = folder.path();
    workspace.reader.palettesFolder = folder.path() / "Palettes";
    const auto reference = folder.path() / "reference.jpg";
    QCOMPARE(saveMultiMapImage(workspace, options, reference), std::string());
    // Matching bytes show that the dialog path and the engine path produce the same image.
    QVERIFY(bytesOf(reference) == bytes);
}

void MultiImageTest::memoryLabelFollowsTheMatrixAndTheMemory_data()
{
    // The columns are: available MB written to meminfo, the size option to click, the expected
    // required/available text, and the expected MemoryState as an int.
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("state");
    QTest::newRow("Hi-Res, 500 MB") << 500 << 1 << "400 / 500" << int(MemoryState::Enough);
    // For four maps, Hi-Res needs 400 MB. 420 MB is more than that but less than a tenth above it,
    // so the state is Tight rather than Enough.
    QTest::newRow("Hi-Res, 420 MB: within a tenth") << 420 << 1 << "400 / 420" << int(MemoryState::Tight);
    QTest::newRow("Hi-Res, 390 MB") << 390 << 1 << "400 / 390" << int(MemoryState::Short);
    QTest::newRow("Low-Res, 390 MB") << 390 << 0 << "200 / 390" << int(MemoryState::Enough);
    // The available figure is written with a thousands separator.
    QTest::newRow("Hi-Res, 12345 MB") << 12345 << 1 << "400 / 12,345" << int(MemoryState::Enough);
}

void MultiImageTest::memoryLabelFollowsTheMatrixAndTheMemory()
{
    QFETCH(int, available);
    QFETCH(int, resolution);
    QFETCH(QString, label);
    QFETCH(int, state);
    DialogFixture f(available);
    // With no map placed, the required memory is 0 and the Low-Res caption carries no size.
    QCOMPARE(f.dialog->memoryText(), "Approx. Additional Memory Req'd / Avail: 0 / " + thousands(available) + " MB");
    QCOMPARE(f.caption(0), QString("Low-Res"));
    int slot = 0;
    for (const char* name : {"a.vrx", "b.vrx", "c.vrx", "d.vrx"})
        place(*f.dialog, name, slot++);
    click(*f.dialog, QString("SizeOption%1").arg(resolution));
    QCOMPARE(f.dialog->memoryText(), "Approx. Additional Memory Req'd / Avail: " + label + " MB");
    QCOMPARE(int(f.dialog->memoryState()), state);
    const QPalette colours = f.dialog->findChild<QLabel*>("MemLabel")->palette();
    // The arrays are indexed by the state's int value. Entry i holds the label colours expected
    // for that state: green on white, red on white, then white on red.
    const QColor text[] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(255, 255, 255)};
    const QColor back[] = {QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 0, 0)};
    QCOMPARE(colours.color(QPalette::WindowText), text[state]);
    QCOMPARE(colours.color(QPalette::Window), back[state]);
    // Both captions give the size for the full matrix of four placed maps, whichever option is
    // clicked.
    QCOMPARE(f.caption(0), QString("Low-Res (3073x3775)"));
    QCOMPARE(f.caption(1), QString("Hi-Res (6146x7550)"));
}

void MultiImageTest::insufficientMemoryQuestion()
{
    // Hi-Res with 90 MB available: even a single map, needing about 100 MB, is Short.
    DialogFixture f(90, 1);
    place(*f.dialog, "a.vrx", 2);
    QCOMPARE(f.dialog->memoryState(), MemoryState::Short);
    // The answer is queued before Okay is clicked, because the question is asked synchronously
    // during that click.
    f.prompts.answers = {Answer::No};
    click(*f.dialog, "OkayButton");
    QCOMPARE(f.prompts.questions.size(), std::size_t(1));
    QCOMPARE(f.prompts.questions[0].title, std::string("Insufficient Memory"));
    QCOMPARE(f.prompts.questions[0].text,
             std::string("Vamor has calculated that you need approximately 100 MB of memory, but you have only 90 "
                         "available. The image may print very slowly or not at all.\n\nContinue with saving the "
                         "image anyway?"));
    // Answering No leaves no output path and keeps the dialog open for further changes.
    QVERIFY(f.dialog->outputPath().isEmpty());
    QVERIFY(f.dialog->isVisible());
    // Yes goes on; the lone map of the lower row moves up.
    f.prompts.answers = {Answer::Yes};
    click(*f.dialog, "OkayButton");
    // Answering Yes fills in the default name in the image folder given by the settings.
    QCOMPARE(f.dialog->outputPath(), QString::fromStdString((f.folder.path() / "MultiImage.jpg").string()));
    const MultiMapOptions options = f.dialog->options();
    QVERIFY(options.matrix[0].filled() && !options.matrix[2].filled());
    QVERIFY(options.highResolution);
    QCOMPARE(f.dialog->settings().MultiImageType, Integer(1));
}

void MultiImageTest::slotsAddRemoveFlipAndCompact()
{
    DialogFixture f(5000);
    place(*f.dialog, "c.vrx", 3);
    place(*f.dialog, "b.vrx", 1);
    // With maps only in the right column (slots 1 and 3), the Low-Res picture is one map wide and
    // 1537 pixels across.
    QCOMPARE(f.caption(0), QString("Low-Res (1537x3775)"));
    // Flip turns the slot's picture upside down; Mirror left to right; the marks follow.
    const QImage placed = f.dialog->slotPicture(3);
    click(*f.dialog, "FlipButton3");
    QCOMPARE(f.dialog->slotPicture(3), placed.mirrored(false, true));
    click(*f.dialog, "MirrorButton3");
    QCOMPARE(f.dialog->slotPicture(3), placed.mirrored(true, true));
    click(*f.dialog, "FlipButton3");
    // A second Flip cancels the first, so only the mirror remains.
    QCOMPARE(f.dialog->slotPicture(3), placed.mirrored(true, false));
    // Remove empties the slot; adding again clears the marks.
    click(*f.dialog, "RemoveButton1");
    QVERIFY(f.dialog->slotPicture(1).isNull());
    place(*f.dialog, "a.vrx", 1);
    click(*f.dialog, "FlipButton1");
    // Adding the same file again to a flipped slot resets its flip and mirror.
    place(*f.dialog, "a.vrx", 1);
    // Saving over an existing file asks; the right column becomes the left one.
    f.folder.write("MultiImage.jpg", "old");
    f.prompts.answers = {Answer::Yes};
    click(*f.dialog, "OkayButton");
    QCOMPARE(f.prompts.questions.size(), std::size_t(1));
    QCOMPARE(f.prompts.questions[0].title, std::string("Overwrite File?"));
    QCOMPARE(f.prompts.questions[0].text,
             std::string("The image MultiImage.jpg already exists.\n\nWould you like to overwrite it?"));
    // After compaction, slots 1 and 3 have moved to 0 and 2. The c.vrx slot keeps only its mirror,
    // because its two flips cancelled.
    const MultiMapOptions options = f.dialog->options();
    QCOMPARE(options.matrix[0].path, f.folder.maps() / "a.vrx");
    QVERIFY(!options.matrix[0].flip && !options.matrix[0].mirror);
    QCOMPARE(options.matrix[2].path, f.folder.maps() / "c.vrx");
    QVERIFY(!options.matrix[2].flip && options.matrix[2].mirror);
    QVERIFY(!options.matrix[1].filled() && !options.matrix[3].filled());
    // No renumbering choice was made, so this is the dialog's default.
    QCOMPARE(options.renumbering, RenumberMode::Continuous);
}

void MultiImageTest::filesThatCannotBePlaced()
{
    DialogFixture f(5000);
    // The list shows every .vrx file in name order, including one that is not a map.
    QCOMPARE(f.dialog->pane().files(), (QStringList{"a.vrx", "b.vrx", "c.vrx", "d.vrx", "notes.vrx"}));
    clickListItem(*f.dialog->pane().fileList(), "a.vrx");
    QVERIFY(f.dialog->thumbnailShown());
    clickListItem(*f.dialog->pane().fileList(), "notes.vrx");
    QVERIFY(f.prompts.shown("Wrong File Type"));
    QVERIFY(!f.dialog->thumbnailShown());
    // Add with a rejected file selected places nothing, and the memory estimate stays at 0.
    click(*f.dialog, "AddButton0");
    QVERIFY(f.dialog->slotPicture(0).isNull());
    QCOMPARE(f.dialog->memoryText(), QString("Approx. Additional Memory Req'd / Avail: 0 / 5,000 MB"));
    // A file gone since the list was made.
    std::filesystem::remove(f.folder.maps() / "b.vrx");
    clickListItem(*f.dialog->pane().fileList(), "b.vrx");
    QVERIFY(f.prompts.shown("No Such File"));
    // "Last User Folder" shows the other folder and clears the picture.
    clickListItem(*f.dialog->pane().fileList(), "a.vrx");
    click(*f.dialog, "FolderButton1");
    // The folder is compared in cleaned form, since the pane reports it through QDir::cleanPath.
    QCOMPARE(f.dialog->pane().folder(), QDir::cleanPath(QString::fromStdString(f.folder.path().string())));
    QVERIFY(!f.dialog->thumbnailShown());
}

void MultiImageTest::cancelOrAnEmptyMatrixWritesNothing()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    saveFourMaps(*d, folder);
    const auto output = folder.path() / "MultiImage.jpg";
    // Save with nothing placed acts as Cancel.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        // Okay with no map placed closes the dialog the same way Cancel does.
        click(dialog, "OkayButton");
        return dialog.result();
    });
    (*d)->menu().saveMultiImage->trigger();
    // Cancel after placing a map.
    d->prompts.dialogs.push_back([](QDialog& shown) {
        auto& dialog = dynamic_cast<MultiImageDialog&>(shown);
        // Selects and adds through the dialog's own methods instead of mouse clicks.
        dialog.pane().selectFile("a.vrx");
        dialog.pressAdd(0);
        click(dialog, "CancelButton");
        return dialog.result();
    });
    (*d)->menu().saveMultiImage->trigger();
    // Neither run writes the image or shows a message. The title still names d.vrx, the last map
    // saved by saveFourMaps.
    QVERIFY(!std::filesystem::exists(output));
    QVERIFY(d->prompts.messages.empty());
    QCOMPARE((*d)->windowTitle(), QString("Korvane Map - d.vrx"));
    QVERIFY(!d->map().MapDirty);
}

void MultiImageTest::focusHintsAndTheQualityBox()
{
    DialogFixture f(5000);
    // The window must be active for setFocus to move focus and fire the hint updates.
    QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
    QLabel* info = f.dialog->findChild<QLabel*>("Info");
    const std::pair<const char*, const char*> hints[] = {
        {"FolderButton1", " Choose files to make multiple-images of"},
        {"FolderTreeview", " Select folder location of map you want to add."},
        {"File1", " Choose map you would like to add."},
        {"AddButton2", " Click Add to place a map image at this location."},
        {"RemoveButton0", " Click Remove to remove this image from the matrix."},
        {"FlipButton3", " Click Flip to invert (flip) the map vertically when making the image."},
        {"MirrorButton1", " Click Mirror to mirror the map horizontally when making the image."},
        {"RenumberDrop", " Renumber all maps so as to be continuous across maps, or use other method."},
        {"SizeOption0", " Choose desired resolution (high uses four times the memory)."},
        {"QualityText", " Choose JPG Quality (1 is lowest, 100 is highest). Determines filesize."},
        {"FileNameText", " Enter or browse for filename."},
        {"BrowseButton", " Browse to directory desired to save file."},
        {"OkayButton", " Save multi-image map."},
        {"CancelButton", " Cancel and return to the main screen."},
    };
    for (const auto& [control, hint] : hints) {
        QWidget* widget = f.dialog->findChild<QWidget*>(control);
        QVERIFY2(widget, control);
        // A Tab focus reason is used, as keyboard navigation would give. The Info label then shows
        // the control's hint, with its leading space.
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(info->text(), QString(hint));
    }
    // A quality outside 1..100 gives back the text of focus time.
    QLineEdit* quality = f.dialog->findChild<QLineEdit*>("QualityText");
    QCOMPARE(quality->text(), QString("40"));
    // Tab focus selects the whole line, so each typed value replaces the previous text. qWait lets
    // the focus event run before the keys arrive.
    for (const char* typed : {"0", "250", "abc", "66.6"}) {
        quality->setFocus(Qt::TabFocusReason);
        QTest::qWait(1);
        QTest::keyClicks(quality, typed);
        QTest::keyClick(quality, Qt::Key_Tab);
    }
    // The values 0, 250 and abc each fall back to the earlier text. 66.6 is accepted and rounded
    // to 67.
    QCOMPARE(quality->text(), QString("67"));
}

KORVANE_APP_TEST(MultiImageTest);

}  // namespace tavelin::test

#include "multiimage_test.moc"
