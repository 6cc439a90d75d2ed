// The Print dialog driven through its widgets, and File > Print (Ctrl+P) printing into a PDF file.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/shell/mainmenu.h"
#include "app/commands/printcommands.h"
#include "app/dialogs/printdialog.h"
#include "output/printing.h"
#include "support/pdffacts.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavelin::test {

namespace {

// Printers whose printable area is the letter page less a quarter inch (10.5 x 8 in landscape).
PrinterAccess letterPrinters(std::vector<QString>* chosen = nullptr, bool propertiesOpen = true)
{
    // Each query the dialog makes about printers goes through one of these function members, so a
    // test can replace one, such as the page layout, and keep the rest.
    PrinterAccess access;
    // "Office" comes first, so a Down key pressed on a drop with no selection picks it, as
    // printerChoiceAndProperties expects.
    access.names = {"Office", PdfPrinterName};
    // The printer name is ignored: "Office" and the PDF printer report the same letter page, and
    // only the orientation changes the printable area.
    access.pageLayout = [](const QString&, PrintOrientation orientation) {
        return pdfPageLayout(QPageSize(QPageSize::Letter), orientation);
    };
    // With false, the Properties button fails; printerChoiceAndProperties passes false and then
    // expects the "OpenPrinter Failed!" message.
    access.properties = [propertiesOpen](const QString&) { return propertiesOpen; };
    // The pointer is captured by value, so the vector must outlive the dialog that calls this;
    // with the default null pointer the names are dropped.
    access.chosen = [chosen](const QString& name) {
        if (chosen)
            chosen->push_back(name);
    };
    return access;
}

// Only the printer and the orientation are set; every other field keeps the default of
// PrintLayout, which the tests then read as the standard map size.
PrintLayout storedLayout(PrintOrientation orientation = PrintOrientation::Landscape)
{
    PrintLayout layout;
    layout.currentPrinter = "Office";
    layout.orientation = orientation;
    return layout;
}

// Gathers the drop's texts in order, so a whole page list such as {"All", "1", "2"} can be
// compared at once.
QStringList entries(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

}  // namespace

// Each slot builds a PrintDialog straight from a stored layout, the fake printers, an empty QImage
// and scripted prompts, with no designer running.
class PrintDialogTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheLayoutOfTheLetterLandscapeArea();
    void orientationSizeAndUnitsRecomputeTheLayout();
    void typedRowsDriveACustomSize();
    void numberBoxesFilterTheirKeys();
    void okStoresTheChoicesOrBeeps();
    void printerChoiceAndProperties();
    void singleSheetAndBothChoicesOff();
    void sheetsThatTapeTogether();
    void aPosterIsOneSheetOfTheMapsSize();
    void runawaySizesAreRefused();
    void activationWorksTheLayoutOutAgain();
};

// Letter landscape worked through: the 22.00 x 17.91 inch map is cut into 3 rows and 2 columns, 22
// / 3 ≈ 7.33 by 17.91 / 2 ≈ 8.95 inches a sheet, which fits the 8.00 x 10.50 inch area, so there
// are 6 sheets.
void PrintDialogTest::loadsTheLayoutOfTheLetterLandscapeArea()
{
    ScriptedPrompts prompts;
    PrintDialog dialog(storedLayout(), letterPrinters(), QImage(), prompts);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Print"));
    QCOMPARE(child<QComboBox>(dialog, "PrinterDrop")->currentText(), QString("Office"));
    // A stored layout that names no map size opens on the first size option.
    QVERIFY(child<QRadioButton>(dialog, "MapSizeOpt0")->isChecked());
    QCOMPARE(child<QRadioButton>(dialog, "MapSizeOpt1")->text(), QString("4\" Hexes"));
    QCOMPARE(text(dialog, "PrinterAreaLbl"), QString("8.00\" x 10.50\""));
    QCOMPARE(text(dialog, "HeightBox"), QString("22.00"));
    QCOMPARE(text(dialog, "WidthBox"), QString("17.91"));
    QCOMPARE(text(dialog, "FlatsBox"), QString("1.29"));
    // The height can be typed only in the custom size; the standard sizes fix it.
    QVERIFY(!child<QLineEdit>(dialog, "HeightBox")->isEnabled());
    QCOMPARE(text(dialog, "RowBox"), QString("3"));
    QCOMPARE(text(dialog, "ColBox"), QString("2"));
    QCOMPARE(text(dialog, "SheetBox"), QString("6"));
    QCOMPARE(text(dialog, "SheetSize"), QString("7.33\" x 8.95\""));
    // The page list is "All" followed by one entry for each of the 6 sheets.
    QCOMPARE(entries(child<QComboBox>(dialog, "PrintPages")), (QStringList{"All", "1", "2", "3", "4", "5", "6"}));
    // Focus hints.
    child<QComboBox>(dialog, "PrinterDrop")->setFocus();
    // Focus events are delivered only once the event loop runs, so the hint is read after
    // processEvents.
    QApplication::processEvents();
    QCOMPARE(dialog.infoText(), QString(" Select Printer to print to."));
    child<QLineEdit>(dialog, "SheetBox")->setFocus();
    QApplication::processEvents();
    QCOMPARE(dialog.infoText(),
             QString(" Number of sheets is calculated from Rows and Columns, and cannot be changed."));
}

void PrintDialogTest::orientationSizeAndUnitsRecomputeTheLayout()
{
    ScriptedPrompts prompts;
    PrintDialog dialog(storedLayout(), letterPrinters(), QImage(), prompts);
    dialog.show();
    // OrientOpt0 is portrait: the area turns to 10.50 x 8.00 and the 17.91 inch width now needs 3
    // columns.
    click(dialog, "OrientOpt0");
    QCOMPARE(text(dialog, "PrinterAreaLbl"), QString("10.50\" x 8.00\""));
    QCOMPARE(text(dialog, "ColBox"), QString("3"));
    QCOMPARE(dialog.infoText(), QString(" Choose Portrait or Landscape printer mode, to minimize sheets."));

    // Fit to one sheet puts the whole map on a single sheet, so the page list shrinks to "All" and
    // "1".
    QTest::mouseClick(child<QRadioButton>(dialog, "MapSizeOpt3"), Qt::LeftButton);
    QCOMPARE(text(dialog, "SheetBox"), QString("1"));
    QCOMPARE(entries(child<QComboBox>(dialog, "PrintPages")), (QStringList{"All", "1"}));

    QTest::mouseClick(child<QRadioButton>(dialog, "MapSizeOpt0"), Qt::LeftButton);
    // Centimetres show one decimal: 22 in × 2.54 = 55.88 gives 55.9; the area gives 10.50 × 2.54 ≈
    // 26.7 and 8.00 × 2.54 ≈ 20.3.
    QTest::mouseClick(child<QRadioButton>(dialog, "UnitsOpt1"), Qt::LeftButton);
    QCOMPARE(text(dialog, "HeightBox"), QString("55.9"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains("Height, cm:") && labels.contains("Hex Flats, cm:"));
    QCOMPARE(text(dialog, "PrinterAreaLbl"), QString("26.7 cm x 20.3 cm"));
    // The layout keeps inches whatever the display units, so MH stays 22.
    QCOMPARE(dialog.layout().MH, 22.0);
    // Portrait at the standard size: 3 rows by 3 columns make 9 sheets.
    QCOMPARE(text(dialog, "SheetBox"), QString("9"));
}

// Typing a row count turns the map size to custom, and the height and sheet counts are worked out
// again from it.
void PrintDialogTest::typedRowsDriveACustomSize()
{
    ScriptedPrompts prompts;
    PrintDialog dialog(storedLayout(), letterPrinters(), QImage(), prompts);
    dialog.show();
    // Typing is only simulated into a window that is on screen, so the test waits for the dialog
    // to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(dialog, "RowBox", "2");
    QVERIFY(child<QRadioButton>(dialog, "MapSizeOpt2")->isChecked());
    QCOMPARE(dialog.layout().mapType, MapSizeType::Custom);
    QCOMPARE(text(dialog, "HeightBox"), QString("15.80"));
    QVERIFY(child<QLineEdit>(dialog, "HeightBox")->isEnabled());
    // At a height of 15.80 inches the width still needs 2 columns, so 2 × 2 make 4 sheets.
    QCOMPARE(text(dialog, "ColBox"), QString("2"));
    QCOMPARE(text(dialog, "SheetBox"), QString("4"));

    // A height typed in the custom size: 30 inches, 4 rows.
    typeInto(dialog, "HeightBox", "30");
    // 30 inches is more than 3 rows of an 8.00 inch high area can take, so the rows go to 4.
    QCOMPARE(dialog.layout().MH, 30.0);
    QCOMPARE(text(dialog, "RowBox"), QString("4"));
    // A zero count is ignored and the layout in force shows again.
    typeInto(dialog, "ColBox", "0");
    // 3 is the column count of the 30 inch layout, not the 2 shown before the height was typed.
    QCOMPARE(text(dialog, "ColBox"), QString("3"));
    QCOMPARE(dialog.layout().MH, 30.0);
}

void PrintDialogTest::numberBoxesFilterTheirKeys()
{
    ScriptedPrompts prompts;
    PrintDialog dialog(storedLayout(), letterPrinters(), QImage(), prompts);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The row box lets through only digits, so "1a.,2" leaves "12".
    QLineEdit* rows = child<QLineEdit>(dialog, "RowBox");
    rows->setFocus();
    // Focus must arrive before typing, or the keys are not filtered by the box's focus handling.
    QApplication::processEvents();
    rows->clear();
    QTest::keyClicks(rows, "1a.,2");
    QCOMPARE(rows->text(), QString("12"));
    // Enter moves on to the next control.
    QTest::keyClick(rows, Qt::Key_Return);
    // Return does not press the default button here: the dialog stays open and focus simply moves
    // on.
    QVERIFY(!rows->hasFocus());
    QVERIFY(dialog.isVisible());

    // The custom size is chosen first so the height box is enabled and takes keys.
    QTest::mouseClick(child<QRadioButton>(dialog, "MapSizeOpt2"), Qt::LeftButton);
    QLineEdit* height = child<QLineEdit>(dialog, "HeightBox");
    height->setFocus();
    QApplication::processEvents();
    height->clear();
    QTest::keyClicks(height, "2x4,5");
    // The height box keeps digits and the comma but drops the letter; the comma is then read as a
    // decimal point, giving 24.5.
    QCOMPARE(height->text(), QString("24,5"));
    // Leaving the box with Tab is what carries the typed height into the layout.
    QTest::keyClick(height, Qt::Key_Tab);
    QCOMPARE(dialog.layout().MH, 24.5);

    // Escape in a number box closes the dialog, as everywhere else in it; nothing is confirmed.
    for (const char* box : {"RowBox", "HeightBox", "OverlapBox"}) {
        // A fresh dialog is built for each box, because Escape closes the one it is pressed in.
        PrintDialog escaped(storedLayout(), letterPrinters(), QImage(), prompts);
        // Key events reach only an active window, so the dialog is shown and activated first.
        showActive(escaped);
        QLineEdit* edit = child<QLineEdit>(escaped, box);
        // The box is enabled by hand because the height box is disabled at the standard size.
        edit->setEnabled(true);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY2(!escaped.isVisible(), box);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));
        // Escape rejects the dialog without marking the layout confirmed, so the caller prints
        // nothing.
        QVERIFY(!escaped.layout().confirmed);
    }
}

void PrintDialogTest::okStoresTheChoicesOrBeeps()
{
    ScriptedPrompts prompts;
    PrintDialog dialog(storedLayout(), letterPrinters(), QImage(), prompts);
    dialog.show();
    // Index 4 is page "4"; the layout stores the index itself, with 0 meaning "All".
    child<QComboBox>(dialog, "PrintPages")->setCurrentIndex(4);
    // ResOpt1 sets highResolution.
    QTest::mouseClick(child<QRadioButton>(dialog, "ResOpt1"), Qt::LeftButton);
    // This click leaves printInfoSheet false while printMapSheets stays true.
    QTest::mouseClick(child<QCheckBox>(dialog, "PrintWhatCheck1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "OkayButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const PrintLayout& layout = dialog.layout();
    QVERIFY(layout.confirmed);
    QCOMPARE(layout.pageChoice, 4);
    QVERIFY(layout.highResolution);
    QVERIFY(layout.printMapSheets);
    QVERIFY(!layout.printInfoSheet);
    QCOMPARE(layout.orientation, PrintOrientation::Landscape);

    // A printer without a printable area has no sheets: OK beeps and the dialog stays.
    PrinterAccess none = letterPrinters();
    // An empty QPageLayout has no printable area, so no sheets can be laid out.
    none.pageLayout = [](const QString&, PrintOrientation) { return QPageLayout(); };
    PrintDialog empty(storedLayout(), none, QImage(), prompts);
    empty.show();
    QTest::mouseClick(child<QPushButton>(empty, "OkayButton"), Qt::LeftButton);
    // The beep is counted by ScriptedPrompts rather than sounded.
    QCOMPARE(prompts.beeps, 1);
    QVERIFY(empty.isVisible());
    QVERIFY(!empty.layout().confirmed);
    QTest::mouseClick(child<QPushButton>(empty, "CancelButton"), Qt::LeftButton);
    QVERIFY(!empty.isVisible());
    QCOMPARE(empty.result(), int(QDialog::Rejected));
}

void PrintDialogTest::printerChoiceAndProperties()
{
    ScriptedPrompts prompts;
    std::vector<QString> chosen;
    PrintLayout stored = storedLayout();
    // A printer name not in the list leaves the drop with no selection.
    stored.currentPrinter = "Not installed";
    PrintDialog dialog(stored, letterPrinters(&chosen, false), QImage(), prompts);
    dialog.show();
    QComboBox* drop = child<QComboBox>(dialog, "PrinterDrop");
    QCOMPARE(drop->currentIndex(), -1);
    drop->setFocus();
    // Down from no selection picks the first entry, and the choice is reported at once through
    // chosen.
    QTest::keyClick(drop, Qt::Key_Down);
    QVERIFY(chosen == std::vector<QString>{"Office"});
    QCOMPARE(dialog.layout().currentPrinter, std::string("Office"));
    QCOMPARE(text(dialog, "PrinterAreaLbl"), QString("8.00\" x 10.50\""));

    // Properties asks the printer access to open the printer, which is set to fail here.
    QTest::mouseClick(child<QPushButton>(dialog, "PrintSetup"), Qt::LeftButton);
    QCOMPARE(prompts.messages.size(), std::size_t(1));
    QCOMPARE(prompts.messages[0].text, std::string("OpenPrinter Failed!"));
    // The printer choice is repeated for the selected entry afterwards.
    QCOMPARE(chosen.size(), std::size_t(2));
}

void PrintDialogTest::singleSheetAndBothChoicesOff()
{
    ScriptedPrompts prompts;
    PrintLayout stored = storedLayout();
    // Both choices stored off are not shown that way: the dialog opens with both boxes checked.
    stored.printMapSheets = stored.printInfoSheet = false;
    PrintDialog dialog(stored, letterPrinters(), QImage(), prompts);
    dialog.show();
    QVERIFY(child<QCheckBox>(dialog, "PrintWhatCheck0")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "PrintWhatCheck1")->isChecked());
    QCheckBox* single = child<QCheckBox>(dialog, "SingleSheet");
    // A single sheet leaves only page "1"; turning it off again puts "All" back at the top.
    QTest::mouseClick(single, Qt::LeftButton);
    QCOMPARE(entries(child<QComboBox>(dialog, "PrintPages")), QStringList{"1"});
    QTest::mouseClick(single, Qt::LeftButton);
    QCOMPARE(child<QComboBox>(dialog, "PrintPages")->itemText(0), QString("All"));
}

void PrintDialogTest::sheetsThatTapeTogether()
{
    ScriptedPrompts prompts;
    PrintLayout stored = storedLayout();
    stored.alignmentMarks = true;
    PrintDialog dialog(stored, letterPrinters(), QImage(), prompts);
    showActive(dialog);
    QCOMPARE(child<QCheckBox>(dialog, "AlignMarksCheck")->text(), QString("Alignment Marks"));
    QCOMPARE(child<QCheckBox>(dialog, "AssemblyGuideCheck")->text(), QString("Assembly Guide"));
    QVERIFY(child<QCheckBox>(dialog, "AlignMarksCheck")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "AssemblyGuideCheck")->isChecked());
    QCOMPARE(text(dialog, "OverlapBox"), QString("0.00"));

    // Half an inch of overlap: 3 x 2 sheets of 7.67 x 9.20 inches.
    typeInto(dialog, "OverlapBox", "0.5");
    // The half inch matches (22 + 2 × 0.5) / 3 ≈ 7.67 and (17.91 + 0.5) / 2 ≈ 9.20: one overlap
    // for each join between sheets, and still 3 × 2 sheets.
    QCOMPARE(dialog.layout().overlap, 0.5);
    QCOMPARE(text(dialog, "SheetSize"), QString("7.67\" x 9.20\""));
    QCOMPARE(text(dialog, "SheetBox"), QString("6"));
    // In centimetres the overlap shows in centimetres; more than an inch is cut to one.
    click(dialog, "UnitsOpt1");
    // Half an inch shows as 0.5 × 2.54 = 1.27, rounded to 1.3 cm.
    QCOMPARE(text(dialog, "OverlapBox"), QString("1.3"));
    typeInto(dialog, "OverlapBox", "5");
    // 5 typed in centimetres is about 1.97 inches, above the one inch limit, so the overlap is
    // stored as 1.0 and shown as 2.5 cm.
    QCOMPARE(dialog.layout().overlap, 1.0);
    QCOMPARE(text(dialog, "OverlapBox"), QString("2.5"));
    click(dialog, "UnitsOpt0");
    // Back in inches, the overlap is set to 0.5 again, so OK stores that value.
    typeInto(dialog, "OverlapBox", "0.5");

    click(dialog, "AssemblyGuideCheck");
    click(dialog, "AlignMarksCheck");
    child<QComboBox>(dialog, "PrintPages")->setCurrentIndex(2);
    click(dialog, "OkayButton");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.layout().assemblyGuide);
    QVERIFY(!dialog.layout().alignmentMarks);
    QCOMPARE(dialog.layout().overlap, 0.5);
    QCOMPARE(dialog.layout().pageChoice, 2);
    // OK keeps them in the Printing section.
    const std::vector<IniEntry> keys = printingSettingsEntries(dialog.layout());
    const auto storedValue = [&keys](const char* key) {
        for (const IniEntry& e : keys)
            if (e.key == key)
                return e.value;
        // A key that is missing yields "(none)", so the comparison fails instead of reading an
        // empty value.
        return std::string("(none)");
    };
    QCOMPARE(storedValue("Overlap"), std::string("0.5"));
    QCOMPARE(storedValue("AssemblyGuide"), std::string("1"));
    QCOMPARE(storedValue("AlignMarks"), std::string("0"));
    QCOMPARE(storedValue("Poster"), std::string("0"));
}

void PrintDialogTest::aPosterIsOneSheetOfTheMapsSize()
{
    ScriptedPrompts prompts;
    PrintLayout stored = storedLayout();
    stored.mapType = MapSizeType::FitToOneSheet;
    PrintDialog dialog(stored, letterPrinters(), QImage(), prompts);
    showActive(dialog);
    QCheckBox* poster = child<QCheckBox>(dialog, "PosterCheck");
    QCOMPARE(poster->text(), QString("One Page at True Size (Poster)"));
    // Poster mode forces the standard size even though Fit to 1 Sheet was stored, and the sheet
    // becomes the whole map, 22.00 x 17.91.
    click(dialog, "PosterCheck");
    // Fit to 1 Sheet does not apply: the standard size, on one page larger than the paper.
    QVERIFY(child<QRadioButton>(dialog, "MapSizeOpt0")->isChecked());
    QVERIFY(!child<QRadioButton>(dialog, "MapSizeOpt3")->isEnabled());
    QCOMPARE(text(dialog, "SheetBox"), QString("1"));
    QCOMPARE(text(dialog, "SheetSize"), QString("22.00\" x 17.91\""));
    // Every control that only concerns cutting the map into sheets is disabled while the poster is
    // on.
    for (const char* sheetControl : {"RowBox", "ColBox", "OverlapBox", "AssemblyGuideCheck", "SingleSheet", "PrintPages"})
        QVERIFY2(!child<QWidget>(dialog, sheetControl)->isEnabled(), sheetControl);
    QCOMPARE(entries(child<QComboBox>(dialog, "PrintPages")), QStringList{"1"});
    click(dialog, "MapSizeOpt1");
    // The 4 inch hex size makes the one poster sheet 68.00 x 55.35 inches.
    QCOMPARE(text(dialog, "SheetSize"), QString("68.00\" x 55.35\""));
    click(dialog, "OkayButton");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.layout().poster);
    // OK takes a poster larger than the paper without a beep.
    QCOMPARE(prompts.beeps, 0);

    // Off again, the sheets come back.
    PrintDialog again(dialog.layout(), letterPrinters(), QImage(), prompts);
    showActive(again);
    QVERIFY(child<QCheckBox>(again, "PosterCheck")->isChecked());
    click(again, "PosterCheck");
    // The 68 x 55.35 inch map, cut into letter landscape sheets again, gives 54 sheets, 9 rows of
    // at most 8 inches by 6 columns of at most 10.5 inches.
    QCOMPARE(text(again, "SheetBox"), QString("54"));
    QVERIFY(child<QLineEdit>(again, "RowBox")->isEnabled());
}

void PrintDialogTest::runawaySizesAreRefused()
{
    ScriptedPrompts prompts;
    PrintDialog dialog(storedLayout(), letterPrinters(), QImage(), prompts);
    showActive(dialog);
    click(dialog, "MapSizeOpt2");
    // A height beyond the largest printed map is not taken.
    typeInto(dialog, "HeightBox", "99999");
    QCOMPARE(text(dialog, "HeightBox"), QString("34.00"));
    QCOMPARE(prompts.messages.size(), std::size_t(1));
    QCOMPARE(prompts.messages[0].text, std::string("The printed map can be at most 1000.00\" high."));
    prompts.messages.clear();
    // 1000 inches is taken, but its 9750 sheets are more than one job prints: OK says so in words.
    typeInto(dialog, "HeightBox", "1000");
    // 1000 inches is accepted in the box even though its sheet count is far above what one job
    // holds.
    QCOMPARE(text(dialog, "SheetBox"), QString("9750"));
    click(dialog, "OkayButton");
    // OK refuses with a message in words, not a beep, and the dialog stays open.
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompts.messages.size(), std::size_t(1));
    QCOMPARE(prompts.messages[0].title, std::string("Print Too Large"));
    QCOMPARE(prompts.messages[0].text,
             std::string("The map cannot be printed: the map would print on 9750 pages; one print job holds at most "
                         "2000."));
    // One sheet of them prints.
    child<QComboBox>(dialog, "PrintPages")->setCurrentIndex(5);
    click(dialog, "OkayButton");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.layout().pageChoice, 5);
}

void PrintDialogTest::activationWorksTheLayoutOutAgain()
{
    ScriptedPrompts prompts;
    // The paper is shared with the lambda, so changing it later changes what the dialog reads the
    // next time it asks.
    auto paper = std::make_shared<QPageSize>(QPageSize::Letter);
    PrinterAccess printers = letterPrinters();
    printers.pageLayout = [paper](const QString&, PrintOrientation orientation) {
        return pdfPageLayout(*paper, orientation);
    };
    PrintDialog dialog(storedLayout(PrintOrientation::Portrait), printers, QImage(), prompts);
    showActive(dialog);
    // Portrait letter at the standard size makes 3 × 3 sheets.
    QCOMPARE(text(dialog, "SheetBox"), QString("9"));
    child<QComboBox>(dialog, "PrintPages")->setCurrentIndex(3);

    // Another window is active a while; the paper changes meanwhile (tabloid: 10.5 x 16.5 inches).
    QWidget other;
    showActive(other);
    *paper = QPageSize(QPageSize::Tabloid);
    showActive(dialog);
    QCOMPARE(text(dialog, "PrinterAreaLbl"), QString("16.50\" x 10.50\""));
    // On tabloid, 22 / 16.5 and 17.91 / 10.5 both need 2, so the map takes 2 rows by 2 columns.
    QCOMPARE(text(dialog, "RowBox"), QString("2"));
    QCOMPARE(text(dialog, "ColBox"), QString("2"));
    // The page list was rebuilt for the new sheet count, so the choice goes back to "All".
    QCOMPARE(child<QComboBox>(dialog, "PrintPages")->currentIndex(), 0);

    // Activated again with nothing changed, the page chosen stays chosen.
    child<QComboBox>(dialog, "PrintPages")->setCurrentIndex(3);
    showActive(other);
    showActive(dialog);
    // With the same paper the layout is not rebuilt, so the chosen page survives reactivation.
    QCOMPARE(child<QComboBox>(dialog, "PrintPages")->currentIndex(), 3);
}

KORVANE_APP_TEST(PrintDialogTest);

// These tests start the whole designer from settings written into a program folder, and answer its
// dialogs and save prompts from scripted queues.
class PrintCommandTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlPPrintsTheSheetsIntoAPdf();
    void theInformationSheetLeavesItsAreaUntilTheDialogIsUsed();
    void cancelPrintsNothing();
    void cancelPutsBackThePaper();
    void thePreviewShowsEveryPageThatPrints();
};

void PrintCommandTest::ctrlPPrintsTheSheetsIntoAPdf()
{
    ProgramFolder folder;
    // PrintOrient=2 opens in landscape, which the six letter landscape pages below rely on.
    folder.writeSettings(std::string(QuietSettings) + "[Printing]\nPrintOrient=2\nPrintInfo=0\n");
    auto designer = startDesigner(folder);
    QCOMPARE(designer->started, StartUpResult::Running);
    QVERIFY((*designer)->menu().print->isEnabled());
    designer->window->show();

    const std::filesystem::path pdf = folder.path() / "Maps" / "printed.pdf";
    ScriptedPrompts& prompts = designer->prompts;
    prompts.dialogs.push_back([](QDialog& dialog) {
        // The cast assumes the first dialog is Print; the dialogTitles check below confirms it.
        auto& print = static_cast<PrintDialog&>(dialog);
        // With no print server the list holds the PDF printer alone.
        QComboBox* drop = child<QComboBox>(print, "PrinterDrop");
        // Rejecting on any other printer means no PDF is written, so the test then fails on the
        // file.
        if (drop->currentText() != PdfPrinterName)
            return int(QDialog::Rejected);
        QTest::mouseClick(child<QRadioButton>(print, "ResOpt1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(print, "OkayButton"), Qt::LeftButton);
        return print.result();
    });
    // The name has no extension, yet the file is read back as printed.pdf.
    prompts.saveNames.push_back(QString::fromStdString((folder.path() / "Maps" / "printed").string()));
    pressKey(**designer, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(prompts.dialogTitles, std::vector<QString>{"Print"});
    QVERIFY2(prompts.messages.empty(), prompts.messages.empty() ? "" : prompts.messages[0].text.c_str());

    // Letter landscape: six pages, each with one sheet 8.95 x 7.33 inches.
    const PdfFacts facts = pdfFacts(pdf);
    QVERIFY(facts.read);
    QCOMPARE(facts.pages.size(), std::size_t(6));
    QCOMPARE(facts.mapImages().size(), std::size_t(6));
    for (const PdfImage& image : facts.mapImages()) {
        // 1536 / 172 ≈ 8.93 and 1258 / 172 ≈ 7.31 inches, matching the 8.95 x 7.33 inch sheet of
        // the dialog.
        QCOMPARE(image.width, 1536);
        QCOMPARE(image.height, 1258);
        QVERIFY(std::abs(image.xPpi - 172) <= 1);
    }
    // OK stored the layout.
    const std::string settings = folder.readSettings();
    // High resolution is stored as PrintRes=-1, and the PDF printer is stored by its shown name.
    QVERIFY(settings.find("PrintRes=-1") != std::string::npos);
    QVERIFY(settings.find("CurrentPrinter=Print to PDF file") != std::string::npos);
}

void PrintCommandTest::theInformationSheetLeavesItsAreaUntilTheDialogIsUsed()
{
    ProgramFolder folder;
    folder.writeSettings(std::string(QuietSettings) + "[Printing]\nPrintOrient=2\nPrintInfo=1\n");
    auto designer = startDesigner(folder);
    QCOMPARE(designer->started, StartUpResult::Running);
    ScriptedPrompts& prompts = designer->prompts;
    QString shownArea;
    // The map sheets and the information sheet: the sheet's portrait letter page less its margins
    // (0.25 inch of the PDF and 0.2 inch of the sheet) stays as the printable area.
    prompts.dialogs.push_back([&shownArea](QDialog& dialog) {
        shownArea = text(dialog, "PrinterAreaLbl");
        QTest::mouseClick(child<QPushButton>(dialog, "OkayButton"), Qt::LeftButton);
        return dialog.result();
    });
    prompts.saveNames.push_back(QString::fromStdString((folder.path() / "Maps" / "info.pdf").string()));
    (*designer)->printCommands().print();
    QVERIFY2(prompts.messages.empty(), prompts.messages.empty() ? "" : prompts.messages[0].text.c_str());
    // The dialog still shows the letter area less a quarter inch, 8.00 x 10.50.
    QCOMPARE(shownArea, QString("8.00\" x 10.50\""));
    // Six map sheets and the information sheet make more than 6 pages.
    QVERIFY(pdfFacts(folder.path() / "Maps" / "info.pdf").pages.size() > 6);
    const PrintLayout& kept = (*designer)->printCommands().layout();
    // 8.5 − 2 × 0.25 − 2 × 0.2 = 7.6 and 11 − 0.5 − 0.4 = 10.1 inches are left as the layout's
    // width and height.
    QVERIFY(std::abs(kept.PW - 7.6) < 0.001);
    QVERIFY(std::abs(kept.PH - 10.1) < 0.001);

    // The dialog reads the printer again, and cancelling it keeps the area the sheet left.
    prompts.dialogs.push_back([&shownArea](QDialog& dialog) {
        shownArea = text(dialog, "PrinterAreaLbl");
        QTest::mouseClick(child<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
        return dialog.result();
    });
    (*designer)->printCommands().print();
    QCOMPARE(shownArea, QString("8.00\" x 10.50\""));
    // Cancel does not undo the area the information sheet left in the layout.
    QVERIFY(std::abs((*designer)->printCommands().layout().PW - 7.6) < 0.001);
}

void PrintCommandTest::cancelPrintsNothing()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    auto designer = startDesigner(folder);
    QCOMPARE(designer->started, StartUpResult::Running);
    designer->prompts.dialogs.push_back([](QDialog& dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
        return dialog.result();
    });
    (*designer)->printCommands().print();
    QCOMPARE(designer->prompts.dialogTitles, std::vector<QString>{"Print"});
    // Cancel never reaches the save prompt, and no Printing section is written to the settings.
    QVERIFY(designer->prompts.saveDialogProposals.empty());
    QVERIFY(folder.readSettings().find("[Printing]") == std::string::npos);
}

void PrintCommandTest::cancelPutsBackThePaper()
{
    ProgramFolder folder;
    folder.writeSettings(std::string(QuietSettings) + "[Printing]\nPrintOrient=2\nPrintInfo=0\n");
    auto designer = startDesigner(folder);
    QCOMPARE(designer->started, StartUpResult::Running);
    ScriptedPrompts& prompts = designer->prompts;
    QString areaAfterProperties, areaAfterCancel;
    bool landscapeAfterCancel = false;
    // Properties sets A4 and portrait; the dialog shows it, then Cancel.
    prompts.dialogs.push_back([&](QDialog& dialog) {
        // The page setup handler is put at the front, so it answers the dialog that Properties
        // opens before the second Print handler is used.
        prompts.dialogs.push_front([](QDialog& setup) {
            QPrinter* printer = static_cast<QPageSetupDialog&>(setup).printer();
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(QPageLayout::Portrait);
            return int(QDialog::Accepted);
        });
        click(dialog, "PrintSetup");
        areaAfterProperties = text(dialog, "PrinterAreaLbl");
        click(dialog, "CancelButton");
        return dialog.result();
    });
    prompts.dialogs.push_back([&](QDialog& dialog) {
        areaAfterCancel = text(dialog, "PrinterAreaLbl");
        landscapeAfterCancel = child<QRadioButton>(dialog, "OrientOpt1")->isChecked();
        click(dialog, "OkayButton");
        return dialog.result();
    });
    prompts.saveNames.push_back(QString::fromStdString((folder.path() / "Maps" / "letter.pdf").string()));
    (*designer)->printCommands().print();
    // A4 less a quarter inch on each side: 8.27 − 0.5 ≈ 7.77 and 11.69 − 0.5 ≈ 11.19.
    QCOMPARE(areaAfterProperties, QString("7.77\" x 11.19\""));
    (*designer)->printCommands().print();
    // Print, the page setup dialog and Print again.
    QCOMPARE(prompts.dialogTitles.size(), std::size_t(3));
    // The paper the dialog opened with: letter, landscape.
    QCOMPARE(areaAfterCancel, QString("8.00\" x 10.50\""));
    QVERIFY(landscapeAfterCancel);
    const PdfFacts pdf = pdfFacts(folder.path() / "Maps" / "letter.pdf");
    QVERIFY(pdf.read && !pdf.pages.empty());
    // The PDF pages are 11 x 8.5 inches, letter landscape, so the A4 portrait set before Cancel
    // was not kept.
    QVERIFY(std::abs(pdf.pages[0].width() - 11) < 0.01);
    QVERIFY(std::abs(pdf.pages[0].height() - 8.5) < 0.01);
}

void PrintCommandTest::thePreviewShowsEveryPageThatPrints()
{
    ProgramFolder folder;
    folder.writeSettings(std::string(QuietSettings) +
                         "[Printing]\nPrintOrient=2\nPrintInfo=1\nAssemblyGuide=1\nOverlap=0.5\n");
    auto designer = startDesigner(folder);
    QCOMPARE(designer->started, StartUpResult::Running);
    ScriptedPrompts& prompts = designer->prompts;
    int previewPages = -1;
    QRectF previewFrame;
    prompts.dialogs.push_back([&](QDialog& dialog) {
        // The preview handler goes to the front so it answers the preview that PreviewButton
        // opens, before OK is clicked.
        prompts.dialogs.push_front([&](QDialog& preview) {
            auto* pages = preview.findChild<QPrintPreviewWidget*>();
            if (!pages)
                return int(QDialog::Rejected);
            // The page count is read only after the preview has been rendered.
            pages->updatePreview();
            previewPages = pages->pageCount();
            // One frame for every page: it holds the landscape sheets and the portrait pages whole.
            previewFrame = static_cast<QPrintPreviewDialog&>(preview).printer()->pageLayout().fullRect(QPageLayout::Inch);
            // Rejecting the preview closes it and returns to the Print dialog, which then prints
            // on OK.
            return int(QDialog::Rejected);
        });
        click(dialog, "PreviewButton");
        click(dialog, "OkayButton");
        return dialog.result();
    });
    prompts.saveNames.push_back(QString::fromStdString((folder.path() / "Maps" / "all.pdf").string()));
    (*designer)->printCommands().print();
    QCOMPARE(prompts.dialogTitles, (std::vector<QString>{"Print", "Print Preview"}));
    // The assembly page, six sheets and the information sheet's page.
    const PdfFacts pdf = pdfFacts(folder.path() / "Maps" / "all.pdf");
    QVERIFY(pdf.read);
    // The assembly page, six sheets and the information sheet's page make 8 pages.
    QCOMPARE(int(pdf.pages.size()), 8);
    QCOMPARE(previewPages, int(pdf.pages.size()));
    // At least 11 inches each way fits both the 11 x 8.5 landscape sheets and the 8.5 x 11
    // portrait pages.
    QVERIFY2(previewFrame.width() >= 11 && previewFrame.height() >= 11,
             qPrintable(QString("%1 x %2").arg(previewFrame.width()).arg(previewFrame.height())));
}

KORVANE_APP_TEST(PrintCommandTest);

}  // namespace tavelin::test

#include "print_test.moc"
