// The add-on tool: its panel, the "Add-On Graphic Selection" dialog and the presses on the map.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/commands/addoncommands.h"
#include "app/dialogs/addondialog.h"
#include "app/view/addonpanel.h"
#include "app/view/graphicbox.h"
#include "app/shell/mainmenu.h"
#include "app/view/toolpanel.h"
#include "model/mapfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace tavelin::test {

namespace {

// A 444 x 222 picture (two hexes wide, one high) in the program folder's Add-Ons.
void writeTower(const ProgramFolder& folder)
{
    std::filesystem::create_directories(folder.path() / "Add-Ons");
    QImage tower(444, 222, QImage::Format_RGB32);
    tower.fill(QColor(200, 40, 40));
    QVERIFY(tower.save(QString::fromStdString((folder.path() / "Add-Ons" / "Tower.png").string())));
}

// Chooses the add-on tool and adds the first picture of Add-Ons as the dialog offers it.
AddOnPanel& addFirstPicture(Designer& d)
{
    d->toolPanel().toolButton(Tool::AddOns)->click();
    AddOnPanel& panel = d->toolPanel().addOnPanel();
    d.prompts.dialogs.push_back([](QDialog&) -> int { return QDialog::Accepted; });
    panel.addButton()->click();
    return panel;
}

}  // namespace

class AddOnsTest : public QObject {
    Q_OBJECT
private slots:
    void theDialogSizesAndShiftsThePicture();
    void addPlaceRelocateCloneUntickDeleteAndSave();
    void theHexBoxRelocatesAndRefusesOtherText();
    void editingAnAddOnWhosePictureIsMissing();
    void theDialogTurnsThePictureInQuarterTurns();
    void aPaletteChangeKeepsTheSelectedAddOnShown();
};

KORVANE_APP_TEST(AddOnsTest);

void AddOnsTest::theDialogSizesAndShiftsThePicture()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    writeTower(folder);
    auto d = startDesigner(folder);
    AddOnDialog dialog(folder.path() / "Add-Ons", nullptr, Qt::white, d->prompts);
    showActive(dialog);
    QCOMPARE(dialog.windowTitle(), QString("Add-On Graphic Selection"));
    QCOMPARE(text(dialog, "TitleText"), QString("Tower"));
    QCOMPARE(text(dialog, "ImageSize"), QString("444 x 222 pixels"));
    QCOMPARE(text(dialog, "FullResSize"), QString("60.0 x 30.0,   2.00 x 1.00"));

    typeInto(dialog, "WidthHexes", "3");
    QCOMPARE(text(dialog, "WidthMeters"), QString("90.0"));
    QCOMPARE(text(dialog, "HeightMeters"), QString("45.0"));
    QCOMPARE(text(dialog, "WidthHexes"), QString("3.0"));
    QCOMPARE(text(dialog, "HeightHexes"), QString("1.5"));
    QCOMPARE(dialog.values().ScaleX, 1.5);
    QCOMPARE(dialog.values().ScaleY, 1.5);

    // Unlocked, the height changes alone.
    dialog.findChild<QCheckBox*>("CheckBox0")->click();  // "Lock aspect ratio"
    typeInto(dialog, "HeightMeters", "15");
    QCOMPARE(dialog.values().ScaleX, 1.5);
    QCOMPARE(dialog.values().ScaleY, 0.5);

    typeInto(dialog, "OffsetHoriz", "1.5");
    QCOMPARE(text(dialog, "OffsetHoriz"), QString("0.0"));
    typeInto(dialog, "OffsetHoriz", "0.5");
    QCOMPARE(dialog.values().OffsetHoriz, 0.5);
    const int beeps = d->prompts.beeps;
    typeInto(dialog, "OffsetVert", "up");
    QCOMPARE(d->prompts.beeps, beeps + 1);
    typeInto(dialog, "CF_Box", "-4");
    QCOMPARE(text(dialog, "CF_Box"), QString("0"));
    typeInto(dialog, "CF_Box", "45.6");
    QCOMPARE(dialog.values().CF, 46);
    // The preview is the fitted picture, 666 x 111 full-resolution pixels now, plus its margins.
    QVERIFY(!dialog.preview().isNull());
    const int fittedWidth = dialog.preview().width() - 104, fittedHeight = dialog.preview().height() - 104;
    QVERIFY2(std::abs(fittedWidth - 6 * fittedHeight) <= 6,
             qPrintable(QString("%1 x %2").arg(fittedWidth).arg(fittedHeight)));

    // The key colour is left out of the preview, as on the map.
    QImage ring(222, 222, QImage::Format_RGB32);
    ring.fill(QColor(255, 0, 255));
    QPainter(&ring).fillRect(80, 80, 60, 60, Qt::blue);
    QVERIFY(ring.save(QString::fromStdString((folder.path() / "Add-Ons" / "Ring.png").string())));
    AddOnDialog rings(folder.path() / "Add-Ons", nullptr, Qt::white, d->prompts);
    rings.chooseFile("Ring.png");
    const QImage shown = rings.preview().convertToFormat(QImage::Format_RGB32);
    int magenta = 0, blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            magenta += shown.pixel(x, y) == qRgb(255, 0, 255);
            blue += shown.pixel(x, y) == qRgb(0, 0, 255);
        }
    QCOMPARE(magenta, 0);
    QVERIFY(blue > 0);
}

void AddOnsTest::addPlaceRelocateCloneUntickDeleteAndSave()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    writeTower(folder);
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    w.toolPanel().toolButton(Tool::AddOns)->click();
    AddOnPanel& panel = w.toolPanel().addOnPanel();
    QCOMPARE(panel.list()->count(), 1);
    QCOMPARE(panel.list()->item(0)->text(), QString("(None)"));

    d->prompts.dialogs.push_back([](QDialog& dialog) -> int {
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return QDialog::Rejected;
        auto* width = dialog.findChild<QLineEdit*>("WidthHexes");
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, "3");
        dialog.findChild<QLineEdit*>("TitleText")->setFocus();
        return QDialog::Accepted;
    });
    panel.addButton()->click();
    QCOMPARE(d->map().addOnCount(), 1);
    const AddOnRecord& first = d->map().AddOns[0].record;
    QCOMPARE(first.ImageWidth, Integer(444));
    QCOMPARE(first.ScaleX, 1.5f);
    QCOMPARE(first.AnchorColumn, Integer(0));
    QVERIFY(w.addOnCommands().RelocateArmed());
    QCOMPARE(w.statusPanelText("Info"), QString(" Click on map to locate the new Add-on graphic."));
    // The focus coming back to "Add" with the window leaves that hint standing.
    QFocusEvent returned(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(panel.addButton(), &returned);
    QCOMPARE(w.statusPanelText("Info"), QString(" Click on map to locate the new Add-on graphic."));
    QCOMPARE(panel.list()->item(0)->text(), QString("Tower  (0101)"));
    QVERIFY(d->map().MapDirty);

    clickHex(w, 5, 6);  // the armed relocation places it
    QCOMPARE(d->map().AddOns[0].record.AnchorColumn, Integer(5));
    QCOMPARE(d->map().AddOns[0].record.AnchorRow, Integer(6));
    QVERIFY(!w.addOnCommands().RelocateArmed());
    QCOMPARE(panel.hexText(), QString("0607"));
    // Placed: the hint to click on the map is gone.
    QCOMPARE(w.statusPanelText("Info"), QString());

    clickHex(w, 7, 8, Qt::ShiftModifier);
    QCOMPARE(d->map().AddOns[0].record.AnchorColumn, Integer(7));
    QCOMPARE(panel.list()->item(0)->text(), QString("Tower  (0809)"));

    clickHex(w, 2, 2, Qt::ControlModifier);
    QCOMPARE(d->map().addOnCount(), 2);
    QCOMPARE(d->map().AddOns[1].record.AnchorColumn, Integer(2));
    QCOMPARE(d->map().AddOns[1].record.ScaleX, 1.5f);
    QCOMPARE(w.addOnCommands().SelectedAddOn(), 2);
    QVERIFY(d->state().graphics.addOnPicture(2));

    // Unticked, the clone is not drawn on the screen map.
    const QImage drawn = w.mapPicture();
    panel.list()->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!d->map().AddOns[1].AddOnEnabled);
    QVERIFY(w.mapPicture() != drawn);

    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "towers.vrx").string())};
    w.menu().saveAs->trigger();
    MapModel back;
    PaletteTables palette = d->state().palette;
    MapReadContext context;
    context.appFolder = folder.path();
    context.palettesFolder = folder.path() / "Palettes";
    QCOMPARE(readMap(folder.maps() / "towers.vrx", back, palette, context).status, MapReadStatus::Ok);
    QCOMPARE(back.addOnCount(), 2);
    QCOMPARE(back.AddOns[0].record.AnchorColumn, Integer(7));
    QCOMPARE(back.AddOns[0].record.AnchorRow, Integer(8));
    QCOMPARE(back.AddOns[0].record.ScaleX, 1.5f);
    QCOMPARE(back.AddOns[0].record.ImageHeight, Integer(222));

    // Delete asks; only Yes deletes.
    panel.list()->setCurrentRow(0);
    d->prompts.answers = {Answer::No, Answer::Yes};
    panel.deleteButton()->click();
    QCOMPARE(d->map().addOnCount(), 2);
    panel.deleteButton()->click();
    QCOMPARE(d->prompts.questions.back().title, std::string("Delete Add-On?"));
    QCOMPARE(d->prompts.questions.back().text, std::string("Remove Tower from this map?"));
    QCOMPARE(d->map().addOnCount(), 1);
    // Nothing is selected now: the panel no longer shows the deleted add-on.
    QCOMPARE(panel.hexText(), QString());
    QVERIFY(w.graphicBox().preview().isNull());
    panel.list()->setCurrentRow(0);
    d->prompts.answers = {Answer::Yes};
    panel.deleteButton()->click();
    QCOMPARE(d->map().addOnCount(), 0);
    QCOMPARE(panel.list()->item(0)->text(), QString("(None)"));
    const int beeps = d->prompts.beeps;
    panel.deleteButton()->click();
    QCOMPARE(d->prompts.beeps, beeps + 1);
}

void AddOnsTest::theHexBoxRelocatesAndRefusesOtherText()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    writeTower(folder);
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    showActive(w);
    AddOnPanel& panel = addFirstPicture(*d);
    QVERIFY(panel.hexBox()->isEnabled());

    panel.hexBox()->setFocus();
    QTest::keyClicks(panel.hexBox(), "12");
    panel.addButton()->setFocus();
    QCOMPARE(panel.hexText(), QString("0101"));
    QCOMPARE(d->map().AddOns[0].record.AnchorColumn, Integer(0));

    // A click into the box selects its text, so that the number typed replaces it.
    QTest::mouseClick(panel.hexBox(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(panel.hexBox(), "0304");
    panel.addButton()->setFocus();
    QCOMPARE(d->map().AddOns[0].record.AnchorColumn, Integer(2));
    QCOMPARE(d->map().AddOns[0].record.AnchorRow, Integer(3));
    QVERIFY(!panel.hexBox()->isEnabled());
    QVERIFY(!w.addOnCommands().RelocateArmed());

    // A new map has no add-ons: the greyed box no longer shows the old map's hex, neither with the
    // add-on tool still chosen nor when it is chosen again after another tool.
    d->prompts.answers = {Answer::No};  // not saved
    w.menu().clearItems[0]->trigger();
    QCOMPARE(d->map().addOnCount(), 0);
    QCOMPARE(panel.hexText(), QString());
    QVERIFY(!panel.hexBox()->isEnabled());
    addFirstPicture(*d);
    clickHex(w, 4, 4);
    QCOMPARE(panel.hexText(), QString("0505"));
    w.toolPanel().toolButton(Layer::Terrain)->click();
    d->prompts.answers = {Answer::No};
    w.menu().clearItems[0]->trigger();
    w.toolPanel().toolButton(Tool::AddOns)->click();
    QCOMPARE(panel.hexText(), QString());
}

void AddOnsTest::editingAnAddOnWhosePictureIsMissing()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    writeTower(folder);
    auto d = startDesigner(folder);
    AddOnPanel& panel = addFirstPicture(*d);
    QCOMPARE(d->map().addOnCount(), 1);

    // The picture goes missing; another one is there.
    std::filesystem::remove(folder.path() / "Add-Ons" / "Tower.png");
    QImage crater(222, 222, QImage::Format_RGB32);
    crater.fill(Qt::darkGray);
    QVERIFY(crater.save(QString::fromStdString((folder.path() / "Add-Ons" / "Crater.png").string())));

    // OK without a new choice keeps the file name and the recorded size.
    bool listEnabled = false;
    d->prompts.dialogs.push_back([&listEnabled](QDialog& dialog) -> int {
        listEnabled = dialog.findChild<QListWidget*>("File1")->isEnabled();
        return QDialog::Accepted;
    });
    panel.list()->setCurrentRow(0);
    panel.editButton()->click();
    QVERIFY(listEnabled);
    const AddOnRecord& record = d->map().AddOns[0].record;
    QCOMPARE(record.FileName, std::string("Tower.png"));
    QCOMPARE(record.ImageWidth, Integer(444));

    // A file chosen in its place becomes the add-on's picture.
    d->prompts.dialogs.push_back([](QDialog& dialog) -> int {
        static_cast<AddOnDialog&>(dialog).chooseFile("Crater.png");
        return QDialog::Accepted;
    });
    panel.editButton()->click();
    QCOMPARE(record.FileName, std::string("Crater.png"));
    QCOMPARE(record.ImageWidth, Integer(222));
    const QImage* picture = d->state().graphics.addOnPicture(1);
    QVERIFY(picture);
    QCOMPARE(picture->width(), 222);
}

namespace {

// Blue covers a part of the preview or picture when its pixels there are mostly blue (the preview's
// hex grid darkens them but leaves the hue).
bool blueAt(const QImage& image, double across, double down, QRect within)
{
    const QRgb p = image.pixel(within.left() + int(across * within.width()), within.top() + int(down * within.height()));
    return qBlue(p) > qRed(p);
}

}  // namespace

void AddOnsTest::theDialogTurnsThePictureInQuarterTurns()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    std::filesystem::create_directories(folder.path() / "Add-Ons");
    // Two hexes wide, one high: red with a blue top-left quarter.
    QImage marked(444, 222, QImage::Format_RGB32);
    marked.fill(QColor(200, 40, 40));
    QPainter(&marked).fillRect(0, 0, 222, 111, QColor(30, 30, 220));
    QVERIFY(marked.save(QString::fromStdString((folder.path() / "Add-Ons" / "Marked.png").string())));
    auto d = startDesigner(folder);
    MainWindow& w = **d;

    d->prompts.dialogs.push_back([](QDialog& shown) -> int {
        auto& dialog = static_cast<AddOnDialog&>(shown);
        showActive(dialog);
        auto* turn = dialog.findChild<QComboBox*>("TurnDrop");
        if (!turn || turn->currentText() != QString("0\u00b0"))
            return QDialog::Rejected;
        turn->setFocus();
        QTest::keyClick(turn, Qt::Key_Down);  // a quarter turn clockwise
        [&] {
            QCOMPARE(turn->currentText(), QString("90\u00b0"));
            // Sizes are those on the map: turned, the picture stands one hex wide and two high.
            QCOMPARE(text(dialog, "ImageSize"), QString("444 x 222 pixels"));
            QCOMPARE(text(dialog, "FullResSize"), QString("30.0 x 60.0,   1.00 x 2.00"));
            QCOMPARE(text(dialog, "WidthHexes"), QString("1.0"));
            QCOMPARE(text(dialog, "HeightHexes"), QString("2.0"));
            // The width typed scales the picture's height, locked the width with it ...
            typeInto(dialog, "WidthHexes", "2");
            QCOMPARE(text(dialog, "HeightHexes"), QString("4.0"));
            QCOMPARE(dialog.values().ScaleY, 2.0);
            QCOMPARE(dialog.values().ScaleX, 2.0);
            // ... and unlocked, the height typed scales the picture's width alone.
            auto* lock = dialog.findChild<QCheckBox*>("CheckBox0");
            QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(8, lock->height() / 2));
            QVERIFY(!lock->isChecked());
            typeInto(dialog, "HeightHexes", "3");
            QCOMPARE(dialog.values().ScaleX, 1.5);
            QCOMPARE(dialog.values().ScaleY, 2.0);
            QCOMPARE(text(dialog, "WidthHexes"), QString("2.0"));

            // The preview stands 444 x 666: the blue quarter turned to the top right, and the
            // mirror, after the turn, brings it to the top left as seen.
            const QImage preview = dialog.preview();
            const QRect picture(52, 52, preview.width() - 104, preview.height() - 104);
            QVERIFY2(std::abs(picture.height() * 2 - picture.width() * 3) <= 6,
                     qPrintable(QString("%1 x %2").arg(picture.width()).arg(picture.height())));
            QVERIFY(blueAt(preview, 0.75, 0.2, picture));
            QVERIFY(!blueAt(preview, 0.25, 0.2, picture));
            QVERIFY(!blueAt(preview, 0.75, 0.7, picture));
            auto* mirror = dialog.findChild<QCheckBox*>("CheckBox1");
            QTest::mouseClick(mirror, Qt::LeftButton, {}, QPoint(8, mirror->height() / 2));
            QVERIFY(blueAt(dialog.preview(), 0.25, 0.2, picture));
            QVERIFY(!blueAt(dialog.preview(), 0.75, 0.2, picture));
            QCOMPARE(dialog.values().QuarterTurns, 1);
            QVERIFY(dialog.values().Mirror);
        }();
        return QTest::currentTestFailed() ? QDialog::Rejected : QDialog::Accepted;
    });
    w.toolPanel().toolButton(Tool::AddOns)->click();
    AddOnPanel& panel = w.toolPanel().addOnPanel();
    panel.addButton()->click();
    QCOMPARE(d->map().addOnCount(), 1);
    const AddOnRecord& record = d->map().AddOns[0].record;
    QCOMPARE(record.QuarterTurns, Integer(1));
    QCOMPARE(record.ScaleX, -1.5f);  // mirrored
    QCOMPARE(record.ScaleY, 2.0f);

    // The graphic box shows it as it lies: taller than wide, blue at the top left.
    clickHex(w, 6, 6);
    const QImage box = w.graphicBox().preview();
    QVERIFY(!box.isNull());
    QRect used;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (qAlpha(box.pixel(x, y)) > 0)
                used |= QRect(x, y, 1, 1);
    QVERIFY2(std::abs(used.height() * 2 - used.width() * 3) <= 6,
             qPrintable(QString("%1 x %2").arg(used.width()).arg(used.height())));
    QVERIFY(blueAt(box, 0.25, 0.2, used));
    QVERIFY(!blueAt(box, 0.75, 0.2, used));

    // Edit shows the turn and the mirror again; Reset turns it back.
    bool shownTurned = false, resetUnturned = false;
    d->prompts.dialogs.push_back([&](QDialog& dialog) -> int {
        auto* turn = dialog.findChild<QComboBox*>("TurnDrop");
        shownTurned = turn->currentIndex() == 1 && dialog.findChild<QCheckBox*>("CheckBox1")->isChecked();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Reset")
                button->click();
        resetUnturned = turn->currentIndex() == 0 && text(dialog, "WidthHexes") == QString("2.0");
        return QDialog::Rejected;
    });
    panel.editButton()->click();
    QVERIFY(shownTurned);
    QVERIFY(resetUnturned);
    QCOMPARE(record.QuarterTurns, Integer(1));  // Cancel keeps it
}

// The graphic box shows the selected add-on while the add-on tool is chosen, also after a palette
// change redraws every panel; a map without add-ons shows nothing there.
void AddOnsTest::aPaletteChangeKeepsTheSelectedAddOnShown()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    writeTower(folder);
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    w.toolPanel().toolButton(Tool::AddOns)->click();
    QVERIFY(w.graphicBox().preview().isNull());
    addFirstPicture(*d);
    clickHex(w, 6, 6);
    QCOMPARE(d->map().addOnCount(), 1);
    QVERIFY(!w.graphicBox().preview().isNull());
    for (const QString palette : {"Intermediate", "Basic"}) {
        changePalette(*d, palette);
        QCOMPARE(w.session().CurrentTool(), Tool::AddOns);
        QVERIFY2(!w.graphicBox().preview().isNull(), qPrintable(palette));
    }
}

}  // namespace tavelin::test

#include "addons_test.moc"
