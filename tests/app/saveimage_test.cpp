// "Save Map as Image": the dialog driven with the mouse and keys, the picture it writes (the export
// engine's, byte for byte), the overwrite question, the settings it keeps, and the progress frame.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/commands/imagecommands.h"
#include "app/common/qtconvert.h"
#include "app/dialogs/saveimagedialog.h"
#include "model/settings.h"
#include "output/imageexport.h"

#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace tavelin::test {

namespace {

// Reads a radio or check button's state by its object name.
bool checked(QDialog& dialog, const QString& name)
{
    return child<QAbstractButton>(dialog, name)->isChecked();
}

int recordedDpi(const QImage& image)
{
    // dotsPerMeterX times 0.0254 metres per inch gives dots per inch, rounded. For example, 3386 ×
    // 0.0254 = 86.0044, which rounds to 86.
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

// One run of the save-image dialog as saveWith works it.
struct ImageChoice {
    int format;       // SaveFormat 0 BMP, 1 JPG, 2 PNG
    int size;         // SizeOption 0 low, 1 smaller, 2 high
    QString width;    // typed into WidthBox for the smaller size
    QString quality;  // typed into QualityText, unless empty
    // A full path, put in place of FileNameText's contents.
    QString file;
};

// The dialog as the user works it: shown, the options clicked, boxes typed, Save pressed.
std::function<int(QDialog&)> saveWith(const ImageChoice& c)
{
    // The choices are copied into the handler, so it outlives the caller's ImageChoice.
    return [c](QDialog& dialog) {
        dialog.show();
        // If the dialog never appears on screen, the handler returns Rejected, so the command sees
        // a cancel.
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        click(dialog, QString("SaveFormat%1").arg(c.format));
        // BMP skips the size click: choosing BMP already sets the low resolution and disables the
        // size frame.
        if (c.format != 0)
            click(dialog, QString("SizeOption%1").arg(c.size));
        // The width and quality boxes are typed only when the choice gives text for them.
        if (!c.width.isEmpty())
            typeInto(dialog, "WidthBox", c.width);
        if (!c.quality.isEmpty())
            typeInto(dialog, "QualityText", c.quality);
        // The name field's text is replaced rather than typed onto, so nothing of the proposal is
        // left.
        replaceText(dialog, "FileNameText", c.file);
        click(dialog, "OkayButton");
        return dialog.result();
    };
}

// The choices the dialog opens with: JPG at size option `size`, `width` x `height` pixels.
ImageSaveSettings jpgChoices(Integer size, Integer quality, Integer width, Integer height,
                             const std::string& folder = {})
{
    ImageSaveSettings settings;
    // ImageType 1 is JPG, as in ImageChoice's format numbering.
    settings.ImageType = 1;
    settings.ImageSize = size;
    settings.JPGQuality = quality;
    settings.JPG_Width = width;
    settings.JPG_Height = height;
    settings.ImagePath = folder;
    return settings;
}

// The designer started on `folder` (no Tip of the Day), a few hexes painted.
std::unique_ptr<Designer> designerWithAMap(const ProgramFolder& folder)
{
    auto d = startQuietDesigner(folder);
    // Graphic 2 on layer 0 at three hexes and graphic 1 on layer 3 at (4, 4). The map is unsaved
    // and the picture is not blank.
    paintHexes(**d, 0, 2, {{2, 3}, {5, 6}, {9, 9}});
    paintHexes(**d, 3, 1, {{4, 4}});
    return d;
}

}  // namespace

class SaveImageTest : public QObject {
    Q_OBJECT
private slots:
    void exportsWhatTheEngineExports_data();
    void exportsWhatTheEngineExports();
    void bmpIsAlwaysLowResolution();
    void sizeAndQualityBoxesRefuseOrCorrectEntries();
    void overwriteQuestionAnsweredNoKeepsTheOldFile();
    void proposesTheMapsNameInTheImageFolderAndRemembersTheChoices();
    void proposesTheMapsFolderFirstThenTheFolderLastWrittenTo();
    void browseTakesFolderAndBaseName();
    void focusHints();
    void progressFrameMovesWhileBuilding();
    void aFailedWriteIsReported();
};

void SaveImageTest::exportsWhatTheEngineExports_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("dpi");
    // High resolution is twice low less one: 2 × 1537 − 1 = 3073 and 2 × 1888 − 1 = 3775, and the
    // recorded dpi doubles from 86 to 172. For the smaller size, a width of 500 gives 500 × 1888 /
    // 1537 ≈ 614.2, so the height is 614.
    QTest::newRow("JPG low") << 1 << 0 << QString() << QSize(1537, 1888) << 86;
    QTest::newRow("JPG high") << 1 << 2 << QString() << QSize(3073, 3775) << 172;
    QTest::newRow("JPG smaller") << 1 << 1 << QString("500") << QSize(500, 614) << 86;
    QTest::newRow("PNG low") << 2 << 0 << QString() << QSize(1537, 1888) << 86;
    QTest::newRow("PNG high") << 2 << 2 << QString() << QSize(3073, 3775) << 172;
    QTest::newRow("BMP") << 0 << 0 << QString() << QSize(1537, 1888) << 86;
}

void SaveImageTest::exportsWhatTheEngineExports()
{
    QFETCH(int, format);
    QFETCH(int, size);
    QFETCH(QString, width);
    QFETCH(QSize, pixels);
    QFETCH(int, dpi);
    ProgramFolder folder;
    auto d = designerWithAMap(folder);
    MainWindow& w = **d;
    // Indexed by format 0..2, in the same order as SaveFormat.
    const char* extension[] = {"bmp", "jpg", "png"};
    const auto file = folder.path() / (std::string("out.") + extension[format]);
    // The quality box takes keys only for JPG; the other formats have it disabled.
    const QString quality = format == 1 ? "60" : "";
    d->prompts.dialogs.push_back(saveWith({format, size, width, quality, QString::fromStdString(file.string())}));
    pressKey(w, Qt::Key_I, Qt::ControlModifier);
    // Exactly one dialog was shown, and no message followed, so nothing failed.
    QCOMPARE(d->prompts.dialogTitles, (std::vector<QString>{"Save as Image"}));
    QVERIFY(d->prompts.messages.empty());

    QImageReader reader(QString::fromStdString(file.string()));
    QCOMPARE(reader.size(), pixels);
    const Bytes bytes = bytesOf(file);
    // JPG density is read from the file's JFIF header, where units 1 means dots per inch. The
    // other formats are checked through QImage's dots per metre.
    if (format == 1)
        QCOMPARE(jpgDensityOf(bytes), (JpgDensity{1, dpi, dpi}));
    else
        QCOMPARE(recordedDpi(reader.read()), dpi);

    // The same choices through the export engine, as `tavelin-cli render` makes them, give the same file.
    ImageExportOptions options;
    options.format = ImageFileFormat(format);
    options.size = ImageSizeChoice(size);
    // The engine gets the expected pixel size directly, where the dialog derived it from the typed
    // width.
    options.customSize = pixels;
    // Quality 60 matches what the dialog typed for JPG.
    options.quality = 60;
    options.markers = {d->state().settings.HexLOSType, d->state().settings.HexLOSSize,
                       d->state().settings.WhiteLOSSize};
    options.BaseElevNum = d->state().settings.BaseElevNum;
    const auto reference = folder.path() / (std::string("reference.") + extension[format]);
    QCOMPARE(saveMapImage(d->map(), d->state().palette, d->state().graphics, reference, options), std::string());
    // The two files must match byte for byte, not only in size.
    QVERIFY(bytesOf(reference) == bytes);
    // Exporting changes nothing of the map.
    QVERIFY(d->map().MapDirty);
}

void SaveImageTest::bmpIsAlwaysLowResolution()
{
    ScriptedPrompts prompts;
    // The dialog is made directly with JPG, size option 2, quality 40 and the low sizes 1537 x
    // 1888. The image folder and the map name River.vrx give the proposal River.jpg.
    SaveImageDialog dialog(jpgChoices(2, 40, 1537, 1888, "/maps/images/"), "River.vrx", prompts, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(checked(dialog, "SizeOption2"));
    // With size option 2 chosen, the width box shows the high width, not the 1537 stored in the
    // settings.
    QCOMPARE(text(dialog, "WidthBox"), QString("3073"));
    QCOMPARE(text(dialog, "FileNameText"), QString("/maps/images/River.jpg"));

    const QString high = "High-Resolution (3073w x 3775h) - ";
    QCOMPARE(child<QRadioButton>(dialog, "SizeOption2")->text(), high + "JPG-only on large memory systems");
    // Choosing BMP forces the low resolution, disables the size frame and the quality box, and
    // changes only the extension of the name.
    click(dialog, "SaveFormat0");
    QCOMPARE(child<QRadioButton>(dialog, "SizeOption2")->text(), high + "JPG or PNG only");
    QVERIFY(checked(dialog, "SizeOption0"));
    QVERIFY(!child<QGroupBox>(dialog, "ImgFrame2")->isEnabled());
    QVERIFY(!child<QLineEdit>(dialog, "QualityText")->isEnabled());
    QCOMPARE(text(dialog, "WidthBox"), QString("1537"));
    QCOMPARE(text(dialog, "HeightBox"), QString("1888"));
    QCOMPARE(text(dialog, "FileNameText"), QString("/maps/images/River.bmp"));

    // Back to JPG: the low resolution stays chosen, and the sizes and quality can be changed again.
    click(dialog, "SaveFormat1");
    QVERIFY(checked(dialog, "SizeOption0"));
    QVERIFY(child<QGroupBox>(dialog, "ImgFrame2")->isEnabled());
    QVERIFY(child<QLineEdit>(dialog, "QualityText")->isEnabled());
    // The width box stays disabled while the low resolution is chosen, even though the size frame
    // is enabled again.
    QVERIFY(!child<QLineEdit>(dialog, "WidthBox")->isEnabled());
    // PNG takes the sizes but has no quality; the high resolution is offered for PNG.
    click(dialog, "SaveFormat2");
    QCOMPARE(child<QRadioButton>(dialog, "SizeOption2")->text(), high + "PNG on large memory systems");
    QVERIFY(child<QGroupBox>(dialog, "ImgFrame2")->isEnabled());
    QVERIFY(!child<QLineEdit>(dialog, "QualityText")->isEnabled());
    QCOMPARE(text(dialog, "FileNameText"), QString("/maps/images/River.png"));
}

void SaveImageTest::sizeAndQualityBoxesRefuseOrCorrectEntries()
{
    ScriptedPrompts prompts;
    // Size option 1 is the smaller size, where the width and height boxes are typed into.
    SaveImageDialog dialog(jpgChoices(1, 40, 800, 983), "", prompts, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(text(dialog, "WidthBox"), QString("800"));
    QCOMPARE(text(dialog, "HeightBox"), QString("983"));

    struct Case {
        const char* box;
        const char* typed;
        const char* width;
        const char* height;
    };
    // For each typed entry, the resulting width and height are checked. For example, width 5 is
    // raised to 10, and the height is 10 × 1888 / 1537 ≈ 12.3, giving 12. Height 944 gives a width
    // of 944 × 1537 / 1888 = 768.5, which rounds to the even 768. Width 800 gives 982.7, which
    // rounds to 983.
    const Case cases[] = {
        {"WidthBox", "5", "10", "12"},         // clamped to 10, the height follows
        {"WidthBox", "99999", "10", "12"},     // too large for a 16-bit number: counts as 0
        {"WidthBox", "2000", "1537", "1888"},  // clamped to the low resolution
        {"WidthBox", "abc", "10", "12"},
        {"HeightBox", "944", "768", "944"},  // 768.5: halves go to the even neighbour
        {"WidthBox", "800", "800", "983"},
    };
    for (const Case& c : cases) {
        typeInto(dialog, c.box, c.typed);
        QCOMPARE(text(dialog, "WidthBox"), QString(c.width));
        QCOMPARE(text(dialog, "HeightBox"), QString(c.height));
    }

    // A quality outside 1..100 gives back what the box held when it got the focus.
    for (const auto& [typed, shown] : {std::pair{"0", "40"}, {"101", "40"}, {"x", "40"}, {"55.4", "55"}})
        typeInto(dialog, "QualityText", typed);
    QCOMPARE(text(dialog, "QualityText"), QString("55"));
    // 101 is refused and the box goes back to 55, the value it held when it got the focus.
    typeInto(dialog, "QualityText", "101");
    QCOMPARE(text(dialog, "QualityText"), QString("55"));
}

void SaveImageTest::overwriteQuestionAnsweredNoKeepsTheOldFile()
{
    ProgramFolder folder;
    auto d = designerWithAMap(folder);
    // Writes an existing file under the name the dialog will ask to save to.
    const auto file = folder.write("old.jpg", "the old picture");
    const QString name = QString::fromStdString(file.string());
    // No keeps the dialog open; Cancel then closes it; nothing is written.
    d->prompts.answers = {Answer::No};
    d->prompts.dialogs.push_back([name](QDialog& dialog) {
        dialog.show();
        click(dialog, "SaveFormat1");
        replaceText(dialog, "FileNameText", name);
        click(dialog, "OkayButton");
        // After No, the dialog must still be open and not accepted.
        const bool stillOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        click(dialog, "CancelButton");
        // If No left the dialog open, the handler returns what Cancel gave it.
        return stillOpen ? dialog.result() : int(QDialog::Accepted);
    });
    (*d)->menu().saveImage->trigger();
    QCOMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].title, std::string("Overwrite File?"));
    QCOMPARE(d->prompts.questions[0].text, std::string("The file old.jpg already exists.\n\nOverwrite this file?"));
    QCOMPARE(d->prompts.questions[0].icon, MessageIcon::Question);
    // The old file's bytes are unchanged.
    QCOMPARE(bytesOf(file), (Bytes{'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    // Nothing was saved, so the settings were not touched either.
    QVERIFY(IniFile(folder.settings()).load().value("ImageSave", "ImageType") == std::nullopt);

    // Yes replaces it.
    d->prompts.answers = {Answer::Yes};
    // Low-resolution JPG at the same name.
    d->prompts.dialogs.push_back(saveWith({1, 0, {}, {}, name}));
    (*d)->menu().saveImage->trigger();
    QCOMPARE(QImageReader(name).size(), QSize(1537, 1888));
}

void SaveImageTest::proposesTheMapsNameInTheImageFolderAndRemembersTheChoices()
{
    ProgramFolder folder;
    auto d = designerWithAMap(folder);
    MainWindow& w = **d;
    const QString programFolder = QString::fromStdString(folderText(folder.path()));
    QString proposed;
    // A map never saved: "filename." with the format's extension, in the program folder.
    d->prompts.dialogs.push_back([&proposed](QDialog& dialog) {
        // Read before anything is clicked, so this is the proposal as the dialog opened.
        proposed = text(dialog, "FileNameText");
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        click(dialog, "SaveFormat1");
        click(dialog, "SizeOption1");
        // Height 600 gives a width of 600 × 1537 / 1888 ≈ 488.4, which is 488.
        typeInto(dialog, "HeightBox", "600");
        typeInto(dialog, "QualityText", "70");
        click(dialog, "OkayButton");
        return dialog.result();
    });
    w.menu().saveImage->trigger();
    // The proposal carries .bmp, the format the dialog opened with. The written file is .jpg
    // because the handler switched to JPG.
    QCOMPARE(proposed, programFolder + "filename.bmp");
    QVERIFY(std::filesystem::exists(folder.path() / "filename.jpg"));
    QCOMPARE(QImageReader(QString::fromStdString((folder.path() / "filename.jpg").string())).size(), QSize(488, 600));
    // The choices are read back from the settings file, as the next start would read them.
    const ImageSaveSettings kept =
        readAppSettings(IniFile(folder.settings()), ScreenInfo{}, folder.path(), "").ImageSave;
    QCOMPARE(kept.ImageType, Integer(1));
    QCOMPARE(kept.ImageSize, Integer(1));
    QCOMPARE(kept.JPGQuality, Integer(70));
    QCOMPARE(kept.JPG_Width, Integer(488));
    QCOMPARE(kept.JPG_Height, Integer(600));
    QCOMPARE(QString::fromStdString(kept.ImagePath), programFolder);

    // Saved as River.vrx: the next export proposes River.jpg, with the choices of last time.
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "River.vrx").string())};
    w.menu().saveAs->trigger();
    QString quality, width;
    bool custom = false;
    // Only reads the fields and cancels, so nothing more is written.
    d->prompts.dialogs.push_back([&](QDialog& dialog) {
        proposed = text(dialog, "FileNameText");
        quality = text(dialog, "QualityText");
        width = text(dialog, "WidthBox");
        custom = checked(dialog, "SizeOption1") && checked(dialog, "SaveFormat1");
        return int(QDialog::Rejected);
    });
    w.menu().saveImage->trigger();
    QCOMPARE(proposed, programFolder + "River.jpg");
    QCOMPARE(quality, QString("70"));
    QCOMPARE(width, QString("488"));
    QVERIFY(custom);
}

void SaveImageTest::proposesTheMapsFolderFirstThenTheFolderLastWrittenTo()
{
    ProgramFolder folder;
    auto d = designerWithAMap(folder);
    MainWindow& w = **d;
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "River.vrx").string())};
    w.menu().saveAs->trigger();
    const auto pictures = folder.path() / "pictures";
    std::filesystem::create_directories(pictures);
    const QString typed = QString::fromStdString((pictures / "small.jpg").string());
    QString proposed;
    // The first export goes beside the map; a path typed into the box (no Browse...) is written.
    d->prompts.dialogs.push_back([&](QDialog& dialog) {
        proposed = text(dialog, "FileNameText");
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        click(dialog, "SaveFormat1");
        replaceText(dialog, "FileNameText", typed);
        click(dialog, "OkayButton");
        return dialog.result();
    });
    w.menu().saveImage->trigger();
    // The first export proposes the map's own folder with the map's name.
    QCOMPARE(proposed, QString::fromStdString(folderText(folder.maps())) + "River.bmp");
    QVERIFY(std::filesystem::exists(pictures / "small.jpg"));
    // The next one proposes that folder.
    d->prompts.dialogs.push_back([&](QDialog& dialog) {
        proposed = text(dialog, "FileNameText");
        return int(QDialog::Rejected);
    });
    w.menu().saveImage->trigger();
    // The next export proposes the folder last written to, but takes the base name from the map
    // (River), not from the typed name (small).
    QCOMPARE(proposed, QString::fromStdString(folderText(pictures)) + "River.jpg");
}

void SaveImageTest::browseTakesFolderAndBaseName()
{
    ScriptedPrompts prompts;
    // Size option 0, quality 25, and /first/ as the image folder.
    const ImageSaveSettings settings = jpgChoices(0, 25, 0, 0, "/first/");
    std::vector<std::pair<SaveKind, QString>> asked;
    QString answer = "/other/place/Big.Map.jpg";
    // The browse callback records the kind and proposal it was asked with, and returns `answer` as
    // the chosen name.
    SaveImageDialog dialog(settings, "Ford.vrx", prompts, [&](SaveKind kind, const QString& proposed) {
        asked.emplace_back(kind, proposed);
        return answer;
    });
    click(dialog, "BrowseButton");
    QCOMPARE(asked.size(), std::size_t(1));
    QCOMPARE(asked[0].first, SaveKind::JpgImage);
    QCOMPARE(asked[0].second, QString("/first/Ford.jpg"));
    QCOMPARE(text(dialog, "FileNameText"), QString("/other/place/Big.Map.jpg"));
    // The format decides the extension from now on; a cancelled browse changes nothing.
    click(dialog, "SaveFormat0");
    // Only the last extension is swapped, so Big.Map keeps its inner dot.
    QCOMPARE(text(dialog, "FileNameText"), QString("/other/place/Big.Map.bmp"));
    // An empty answer stands for a cancelled browse.
    answer.clear();
    click(dialog, "BrowseButton");
    // The kind passed to the callback follows the chosen format.
    QCOMPARE(asked.back().first, SaveKind::BmpImage);
    QCOMPARE(text(dialog, "FileNameText"), QString("/other/place/Big.Map.bmp"));
}

void SaveImageTest::focusHints()
{
    ScriptedPrompts prompts;
    SaveImageDialog dialog(jpgChoices(1, 25, 1537, 1888), "", prompts, {});
    dialog.show();
    // The dialog must be the active window for setFocus to move the focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLabel* info = child<QLabel>(dialog, "Info");
    const std::pair<const char*, const char*> hints[] = {
        {"OkayButton", " Save image with selected options."},
        {"CancelButton", " Cancel saving as image and return to main screen."},
        {"SaveFormat0", " Select Windows BMP or JPG format for file."},
        {"SizeOption1", " Select desired image size, in pixels."},
        {"WidthBox", " Type in image Width in pixels (height is calculated)."},
        {"HeightBox", " Type in Height of image in pixels (width is calculated)"},
        {"QualityText", " Type in JPG quality (1 is lowest, 100 is highest)."},
    };
    for (const auto& [control, hint] : hints) {
        dialog.findChild<QWidget*>(control)->setFocus(Qt::TabFocusReason);
        // The Info label shows the hint of the control that has the focus.
        QCOMPARE(info->text(), QString(hint));
    }
}

void SaveImageTest::progressFrameMovesWhileBuilding()
{
    ProgramFolder folder;
    auto d = designerWithAMap(folder);
    MainWindow& w = **d;
    QFrame* frame = w.imageCommands().progressFrame();
    auto* bar = frame->findChild<QProgressBar*>("Progress");
    QVERIFY(!frame->isVisible());
    std::vector<int> values;
    // Starts true and is ANDed at each value change, so one change made while the frame was hidden
    // makes it false.
    bool shownWhileBuilding = true;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        values.push_back(value);
        shownWhileBuilding = shownWhileBuilding && frame->isVisible();
    });
    const auto file = folder.path() / "high.jpg";
    d->prompts.dialogs.push_back(saveWith({1, 2, {}, {}, QString::fromStdString(file.string())}));
    w.menu().saveImage->trigger();
    // The bar moves in steps of 20 from 0 to 100.
    QCOMPARE(values, (std::vector<int>{0, 20, 40, 60, 80, 100}));
    QVERIFY(shownWhileBuilding);
    QVERIFY(!frame->isVisible());
    QCOMPARE(frame->findChild<QLabel*>()->text(), QString("Saving Image..."));
    QCOMPARE(bar->text(), QString("100%"));
}

void SaveImageTest::aFailedWriteIsReported()
{
    ProgramFolder folder;
    auto d = designerWithAMap(folder);
    // A file stands where the folder should be: the picture cannot be written.
    folder.write("notafolder", "x");
    const auto file = folder.path() / "notafolder" / "map.jpg";
    d->prompts.dialogs.push_back(saveWith({1, 0, {}, {}, QString::fromStdString(file.string())}));
    (*d)->menu().saveImage->trigger();
    // The failure is reported as exactly one error message, and the progress frame is hidden
    // afterwards.
    QCOMPARE(d->prompts.messages.size(), std::size_t(1));
    QCOMPARE(d->prompts.messages[0].title, std::string("Image Not Saved"));
    QCOMPARE(d->prompts.messages[0].icon, MessageIcon::Error);
    QVERIFY(d->prompts.messages[0].text.find("map.jpg") != std::string::npos);
    QVERIFY(!(*d)->imageCommands().progressFrame()->isVisible());
}

KORVANE_APP_TEST(SaveImageTest);

}  // namespace tavelin::test

#include "saveimage_test.moc"
