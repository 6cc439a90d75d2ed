/*
 * Runs the Print dialog on its own copy of the PrintLayout, working the layout out again with the
 * printing functions whenever a choice changes. Construction fills the controls from the layout,
 * and m_loading is cleared only at its end, so the change handlers and the activation refresh do
 * nothing before then. Each change follows one order: update m_layout, read the printable area
 * again where the printer, orientation or units may differ, recompute the layout, then call
 * showLayout to refresh the boxes, the page list and the sheet preview. Number boxes are filtered
 * key by key and acted on when DialogHints reports them left. OK checks the sheets and the print
 * size and stores the chosen layout with confirmed set, while rejecting clears confirmed.
 */
#include "app/dialogs/printdialog.h"

#include "app/common/dialoghints.h"
#include "app/common/prompts.h"
#include "app/dialogs/sheetpreview.h"
#include "model/numbers.h"
#include "model/programinfo.h"
#include "output/printing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

PrintDialog::PrintDialog(const PrintLayout& layout, PrinterAccess printers, const QImage& mapPicture, Prompts& prompts,
                         QWidget* parent)
    : QDialog(parent), m_layout(layout), m_printers(std::move(printers)), m_prompts(prompts)
{
    setObjectName("PrintDialog");
    setWindowTitle("Print");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();

    // Loading: the printer list, the choices of the layout, the preview picture, the printable area.
    m_printerDrop->addItems(m_printers.names);
    // lastIndexOf gives -1 when the stored printer is not in the list, which leaves the drop-down
    // without a selection, and readPrintableArea then skips the printer query.
    int selected = int(m_printers.names.lastIndexOf(qs(m_layout.currentPrinter)));
    m_printerDrop->setCurrentIndex(selected);
    // With neither part chosen, both are turned on, so the dialog never opens with nothing to
    // print.
    if (!m_layout.printMapSheets && !m_layout.printInfoSheet)
        m_layout.printMapSheets = m_layout.printInfoSheet = true;
    applyMapSize(m_layout);
    m_printWhat[0]->setChecked(m_layout.printMapSheets);
    m_printWhat[1]->setChecked(m_layout.printInfoSheet);
    m_orient[m_layout.orientation == PrintOrientation::Landscape ? 1 : 0]->setChecked(true);
    m_resolution[m_layout.highResolution ? 1 : 0]->setChecked(true);
    m_units[int(m_layout.units)]->setChecked(true);
    m_preview->setMapPicture(mapPicture);
    m_poster->setChecked(m_layout.poster);
    m_marks->setChecked(m_layout.alignmentMarks);
    m_guide->setChecked(m_layout.assemblyGuide);
    // The printable area is read before the map size option is checked and before the layout is
    // worked out from the map size.
    readPrintableArea();
    m_mapSize[int(m_layout.mapType)]->setChecked(true);
    m_singleSheet->setChecked(m_layout.singleSheet);

    // Activation: the layout from the map size, then the clicks count.
    layoutFromMapSize(m_layout);
    showLayout();
    m_loading = false;
}

QString PrintDialog::infoText() const
{
    return m_hints->infoText();
}

void PrintDialog::buildControls()
{
    m_hints = new DialogHints(*this);
    connect(m_hints, &DialogHints::numberBoxLeft, this, &PrintDialog::numberBoxLeft);
    // Names a control and registers its hint with DialogHints.
    const auto hinted = [this](QWidget* control, const char* name, const char* hint) {
        control->setObjectName(name);
        m_hints->add(control, hint);
    };
    // The number boxes also filter their keys here.
    const auto numberBox = [this](const char* name, const char* hint) {
        QLineEdit* box = m_hints->numberBox(name, hint);
        box->installEventFilter(this);
        return box;
    };

    auto* printer = new QGroupBox("Printer", this);
    m_printerDrop = new QComboBox(printer);
    hinted(m_printerDrop, "PrinterDrop", " Select Printer to print to.");
    m_properties = new QPushButton("&Properties", printer);
    hinted(m_properties, "PrintSetup", " Change Printer Properties.");
    m_orient[0] = new QRadioButton("Portrait", printer);
    m_orient[1] = new QRadioButton("Landscape", printer);
    m_orient[0]->setObjectName("OrientOpt0");
    m_orient[1]->setObjectName("OrientOpt1");
    auto* areaCaption = new QLabel("Printable Area (h x w):", printer);
    m_printerArea = new QLabel(printer);
    m_printerArea->setObjectName("PrinterAreaLbl");
    auto* printerLayout = new QGridLayout(printer);
    printerLayout->addWidget(m_printerDrop, 0, 0, 1, 2);
    printerLayout->addWidget(m_properties, 0, 2);
    printerLayout->addWidget(m_orient[0], 1, 0);
    printerLayout->addWidget(m_orient[1], 1, 1);
    printerLayout->addWidget(areaCaption, 2, 0);
    printerLayout->addWidget(m_printerArea, 2, 1, 1, 2);

    auto* what = new QGroupBox("Print", this);
    m_printWhat[0] = new QCheckBox("Map Sheet(s)", what);
    hinted(m_printWhat[0], "PrintWhatCheck0", " Print Map Sheet.");
    m_printWhat[1] = new QCheckBox("Map Information Sheet", what);
    hinted(m_printWhat[1], "PrintWhatCheck1", " Print Map Information Sheet.");
    m_printPages = new QComboBox(what);
    hinted(m_printPages, "PrintPages", " Choose pages of map to print.");
    m_poster = new QCheckBox("One Page at True Size (Poster)", what);
    hinted(m_poster, "PosterCheck",
           " Print the whole map on one page of its own size with crop marks, for a print shop.");
    auto* whatLayout = new QGridLayout(what);
    whatLayout->addWidget(m_printWhat[0], 0, 0);
    whatLayout->addWidget(m_printWhat[1], 1, 0);
    whatLayout->addWidget(m_poster, 2, 0, 1, 2);
    whatLayout->addWidget(new QLabel("Print Pages:", what), 0, 1);
    whatLayout->addWidget(m_printPages, 1, 1);

    auto* map = new QGroupBox("Map", this);
    map->setObjectName("MapBox");
    const char* sizeCaptions[4] = {"Standard Sarvek Size", "4\" Hexes", "Custom Size:", "Fit to 1 Sheet"};
    auto* mapLayout = new QGridLayout(map);
    // Each set of options gets its own QButtonGroup, so the four sizes, the two resolutions and
    // the two units exclude each other only within their own set, although they share one group
    // box.
    auto* sizeGroup = new QButtonGroup(map);
    for (int i = 0; i < 4; ++i) {
        m_mapSize[i] = new QRadioButton(sizeCaptions[i], map);
        sizeGroup->addButton(m_mapSize[i]);
        hinted(m_mapSize[i], qPrintable(QString("MapSizeOpt%1").arg(i)), " Choose desired printed size of map.");
        mapLayout->addWidget(m_mapSize[i], i, 0);
    }
    m_resolution[1] = new QRadioButton("High", map);
    hinted(m_resolution[1], "ResOpt1",
           " Select Resolution desired for printed map. High-Res takes more memory and time.");
    m_resolution[0] = new QRadioButton("Medium", map);
    hinted(m_resolution[0], "ResOpt0",
           " Select Resolution desired for printed map. High-Res takes more memory and time.");
    m_units[0] = new QRadioButton("Inches", map);
    hinted(m_units[0], "UnitsOpt0", " Select desired unit of measure.");
    m_units[1] = new QRadioButton("Centimeters", map);
    hinted(m_units[1], "UnitsOpt1", " Select desired unit of measure.");
    auto* resolutionGroup = new QButtonGroup(map);
    resolutionGroup->addButton(m_resolution[1]);
    resolutionGroup->addButton(m_resolution[0]);
    auto* unitsGroup = new QButtonGroup(map);
    unitsGroup->addButton(m_units[0]);
    unitsGroup->addButton(m_units[1]);
    mapLayout->addWidget(m_resolution[1], 0, 1);
    mapLayout->addWidget(m_resolution[0], 1, 1);
    mapLayout->addWidget(m_units[0], 2, 1);
    mapLayout->addWidget(m_units[1], 3, 1);
    m_height = numberBox("HeightBox", " Enter Height of printed map sheet in selected units.");
    m_width = numberBox("WidthBox", " Enter Width of printed map sheet in selected units.");
    m_flats = numberBox("FlatsBox", " Enter Hex size across flats on printed map sheet in selected units.");
    m_heightLabel = new QLabel(map);
    m_widthLabel = new QLabel(map);
    m_flatsLabel = new QLabel(map);
    auto* lengths = new QFormLayout;
    lengths->addRow(m_heightLabel, m_height);
    lengths->addRow(m_widthLabel, m_width);
    lengths->addRow(m_flatsLabel, m_flats);
    mapLayout->addLayout(lengths, 0, 2, 4, 1);
    m_singleSheet = new QCheckBox("Single upper-left full size sheet only", map);
    hinted(m_singleSheet, "SingleSheet",
           " Print only the upper-left portion that will fit on one sheet with minimum margins.");
    mapLayout->addWidget(m_singleSheet, 4, 0, 1, 3);

    auto* sheets = new QGroupBox("Sheets", this);
    m_rows = numberBox("RowBox", " Optionally enter number of Rows.");
    m_columns = numberBox("ColBox", " Optionally enter number of Columns.");
    // Sheets is shown read-only, and eventFilter leaves its keys unfiltered.
    m_sheets = numberBox("SheetBox", " Number of sheets is calculated from Rows and Columns, and cannot be changed.");
    m_sheets->setReadOnly(true);
    m_sheetSize = new QLabel(sheets);
    m_sheetSize->setObjectName("SheetSize");
    m_sheetSize->setAutoFillBackground(true);
    auto* sheetsLayout = new QGridLayout(sheets);
    sheetsLayout->addWidget(new QLabel("Rows:", sheets), 0, 0);
    sheetsLayout->addWidget(m_rows, 0, 1);
    sheetsLayout->addWidget(new QLabel("Columns:", sheets), 0, 2);
    sheetsLayout->addWidget(m_columns, 0, 3);
    sheetsLayout->addWidget(new QLabel("Sheets:", sheets), 0, 4);
    sheetsLayout->addWidget(m_sheets, 0, 5);
    sheetsLayout->addWidget(new QLabel("Sheet Printed Area (h x w):", sheets), 1, 0, 1, 3);
    sheetsLayout->addWidget(m_sheetSize, 1, 3, 1, 3);
    m_overlap = numberBox("OverlapBox",
                          " Enter the strip of map that neighbouring sheets repeat (up to 1 inch), in selected units.");
    m_overlapLabel = new QLabel(sheets);
    m_marks = new QCheckBox("Alignment Marks", sheets);
    hinted(m_marks, "AlignMarksCheck",
           " Print corner marks, overlap ticks and each sheet's row and column in its margin.");
    m_guide = new QCheckBox("Assembly Guide", sheets);
    hinted(m_guide, "AssemblyGuideCheck", " Print a page before the sheets that shows where each sheet goes.");
    sheetsLayout->addWidget(m_overlapLabel, 2, 0, 1, 2);
    sheetsLayout->addWidget(m_overlap, 2, 2);
    sheetsLayout->addWidget(m_marks, 2, 3, 1, 2);
    sheetsLayout->addWidget(m_guide, 2, 5);

    m_preview = new SheetPreview(this);
    auto* previewButton = new QPushButton("Pre&view", this);
    previewButton->setObjectName("PreviewButton");
    const ButtonRow buttons = confirmButtons(*this, "OK", previewButton);

    auto* left = new QVBoxLayout;
    left->addWidget(printer);
    left->addWidget(what);
    left->addWidget(map);
    left->addWidget(sheets);
    auto* right = new QVBoxLayout;
    right->addWidget(m_preview);
    right->addStretch(1);
    right->addLayout(buttons.layout);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addWidget(m_hints->statusBar());

    connect(m_printerDrop, &QComboBox::activated, this, &PrintDialog::printerChosen);
    connect(m_properties, &QPushButton::clicked, this, &PrintDialog::propertiesClicked);
    // Orientation changes the printable area, so that area is read again before the layout is
    // recomputed.
    for (QRadioButton* orient : m_orient)
        connect(orient, &QRadioButton::clicked, this, [this] {
            if (m_loading)
                return;
            m_layout.orientation = m_orient[1]->isChecked() ? PrintOrientation::Landscape : PrintOrientation::Portrait;
            readPrintableArea();
            layoutFromMapSize(m_layout);
            showLayout();
            m_hints->setInfoText(" Choose Portrait or Landscape printer mode, to minimize sheets.");
        });
    for (int i = 0; i < 4; ++i)
        connect(m_mapSize[i], &QRadioButton::clicked, this, [this, i] { mapSizeChosen(i); });
    // Single sheet goes through the same path as choosing a size, with the current size type.
    connect(m_singleSheet, &QCheckBox::clicked, this, [this](bool on) {
        if (m_loading)
            return;
        m_layout.singleSheet = on;
        mapSizeChosen(int(m_layout.mapType));
    });
    for (int i = 0; i < 2; ++i) {
        // Units recompute the layout and read the printable area again, so every length is shown
        // in the new unit.
        connect(m_units[i], &QRadioButton::clicked, this, [this, i] {
            if (m_loading)
                return;
            m_layout.units = LengthUnit(i);
            layoutFromMapSize(m_layout);
            readPrintableArea();
            showLayout();
        });
        // Resolution, alignment marks and the assembly guide only set their flag; they do not
        // recompute the sheet layout.
        connect(m_resolution[i], &QRadioButton::clicked, this, [this, i] {
            if (!m_loading)
                m_layout.highResolution = i == 1;
        });
    }
    connect(m_poster, &QCheckBox::clicked, this, &PrintDialog::posterClicked);
    connect(m_marks, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading)
            m_layout.alignmentMarks = on;
    });
    connect(m_guide, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading)
            m_layout.assemblyGuide = on;
    });
    // Preview receives the layout as the controls show it, without OK's checks, and only when a
    // preview callback was given.
    connect(previewButton, &QPushButton::clicked, this, [this] {
        if (m_printers.preview)
            m_printers.preview(chosenLayout());
    });
    connect(buttons.ok, &QPushButton::clicked, this, &PrintDialog::okClicked);
    // Any rejection of the dialog clears confirmed, so it is true only after OK got through all
    // its checks.
    connect(this, &QDialog::rejected, this, [this] { m_layout.confirmed = false; });
}

void PrintDialog::readPrintableArea()
{
    // The orientation is taken from the buttons here too, so the area always matches the
    // orientation on screen.
    m_layout.orientation = m_orient[1]->isChecked() ? PrintOrientation::Landscape : PrintOrientation::Portrait;
    const int index = m_printerDrop->currentIndex();
    // With no printer selected or no pageLayout callback, the previous PH and PW stay and are only
    // shown again.
    if (index >= 0 && m_printers.pageLayout)
        setPrintableArea(m_layout, m_printers.pageLayout(m_printerDrop->itemText(index), m_layout.orientation));
    m_printerArea->setText(area(m_layout.PH, m_layout.PW));
}

QString PrintDialog::area(double height, double width) const
{
    return qs(areaText(height, width, m_layout.units));
}

PrintLayout PrintDialog::chosenLayout() const
{
    // Starts from m_layout and takes what to print, the page, the marks, the guide and the poster
    // from the controls.
    PrintLayout chosen = m_layout;
    chosen.printMapSheets = m_printWhat[0]->isChecked();
    chosen.printInfoSheet = m_printWhat[1]->isChecked();
    // Single sheet and poster always print page choice 0; otherwise the list index is used, with
    // -1 from an empty list turned into 0.
    chosen.pageChoice = m_layout.singleSheet || m_layout.poster ? 0 : std::max(m_printPages->currentIndex(), 0);
    chosen.alignmentMarks = m_marks->isChecked();
    chosen.assemblyGuide = m_guide->isChecked();
    chosen.poster = m_poster->isChecked();
    return chosen;
}

void PrintDialog::showLengths()
{
    m_height->setText(qs(lengthText(m_layout.MH, m_layout.units)));
    m_width->setText(qs(lengthText(m_layout.MW, m_layout.units)));
    m_flats->setText(qs(lengthText(m_layout.hexFlats, m_layout.units)));
    m_heightLabel->setText(qs(lengthBoxLabel(LengthBox::Height, m_layout.units)));
    m_widthLabel->setText(qs(lengthBoxLabel(LengthBox::Width, m_layout.units)));
    m_flatsLabel->setText(qs(lengthBoxLabel(LengthBox::Flats, m_layout.units)));
    // Height, width and flats can be typed only for a custom size; for the other size types the
    // boxes only display them.
    const bool custom = m_layout.mapType == MapSizeType::Custom;
    for (QLineEdit* box : {m_height, m_width, m_flats})
        box->setEnabled(custom);
    m_overlap->setText(qs(lengthText(m_layout.overlap, m_layout.units)));
    m_overlapLabel->setText(m_layout.units == LengthUnit::Centimetres ? "Overlap, cm:" : "Overlap, in.:");
    // A poster is one page of the map's own size: the sheet choices do not apply to it.
    const bool sheets = !m_layout.poster;
    for (QWidget* control : std::initializer_list<QWidget*>{m_rows, m_columns, m_overlap, m_guide, m_singleSheet,
                                                            m_printPages, m_mapSize[int(MapSizeType::FitToOneSheet)]})
        control->setEnabled(sheets);
}

// The boxes, the sheet area and the preview grid from the layout.
void PrintDialog::showLayout()
{
    showLengths();
    m_rows->setText(QString::number(m_layout.rows));
    m_columns->setText(QString::number(m_layout.columns));
    m_sheets->setText(QString::number(m_layout.sheets()));
    m_sheetSize->setText(area(m_layout.SH, m_layout.SW));
    QPalette colours = palette();
    // When sheetTooLarge holds, the sheet area is shown white on light red; otherwise it takes the
    // button colours.
    if (sheetTooLarge(m_layout)) {
        colours.setColor(QPalette::Window, QColor(255, 128, 128));  // light red
        colours.setColor(QPalette::WindowText, Qt::white);
    } else {
        colours.setColor(QPalette::Window, palette().color(QPalette::Button));
        colours.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    }
    m_sheetSize->setPalette(colours);

    // The page chosen stays chosen while the list is the same (the layout worked out again on
    // activation); a new list starts at "All".
    QStringList pages;
    for (const std::string& entry : printPageEntries(m_layout))
        pages << qs(entry);
    QStringList shown;
    for (int i = 0; i < m_printPages->count(); ++i)
        shown << m_printPages->itemText(i);
    if (pages != shown) {
        m_printPages->clear();
        m_printPages->addItems(pages);
        m_printPages->setCurrentIndex(0);
    }
    // The single-sheet preview gets the share of the map one sheet covers: a printable width less
    // SheetMargin of 7.5 against MW 15 gives 0.5 across; a zero map size takes the sheets path
    // instead of dividing by zero.
    if (m_layout.singleSheet && !m_layout.poster && m_layout.MW > 0 && m_layout.MH > 0) {
        m_preview->showSingleSheet((m_layout.PW - SheetMargin) / m_layout.MW,
                                   (m_layout.PH - SheetMargin) / m_layout.MH);
    } else {
        // The overlap is given to the preview as a share of the map's width and height, with 0 in
        // place of a division by a zero size.
        const double o = m_layout.sheetOverlap();
        m_preview->showSheets(m_layout.rows, m_layout.columns, m_layout.MW > 0 ? o / m_layout.MW : 0.0,
                              m_layout.MH > 0 ? o / m_layout.MH : 0.0);
    }
}

void PrintDialog::posterClicked(bool on)
{
    if (m_loading)
        return;
    m_layout.poster = on;
    // "Fit to 1 Sheet" does not apply to a poster, which prints the map at its true size.
    if (on && m_layout.mapType == MapSizeType::FitToOneSheet) {
        m_layout.mapType = MapSizeType::Standard;
        // m_loading is set around setChecked, so the option changes without its handler, and the
        // layout is recomputed once below.
        m_loading = true;
        m_mapSize[int(MapSizeType::Standard)]->setChecked(true);
        m_loading = false;
    }
    applyMapSize(m_layout);
    layoutFromMapSize(m_layout);
    showLayout();
}

void PrintDialog::overlapEntered(QLineEdit* box)
{
    // Text equal to what the box held when it took focus counts as unchanged and is not applied;
    // showLayout runs either way and puts the formatted value back.
    if (box->text() != DialogHints::focusText(box))
        layoutFromOverlap(m_layout, lengthEntryValue(box->text().toStdString()));
    showLayout();
}

bool PrintDialog::event(QEvent* event)
{
    // Each activation works the layout out again from the map size: after the printer's
    // properties, or after another program, the printable area may have changed.
    if (event->type() == QEvent::WindowActivate && !m_loading) {
        readPrintableArea();
        layoutFromMapSize(m_layout);
        showLayout();
    }
    return QDialog::event(event);
}

void PrintDialog::mapSizeChosen(int type)
{
    if (m_loading)
        return;
    // The option index is cast to MapSizeType, and the constructor checks m_mapSize[int(mapType)],
    // so the options must stay in the enum's order.
    m_layout.mapType = MapSizeType(type);
    applyMapSize(m_layout);
    layoutFromMapSize(m_layout);
    showLayout();
}

void PrintDialog::printerChosen(int index)
{
    // An index below 0 comes from an empty list and leaves everything as it is.
    if (m_loading || index < 0)
        return;
    // The printer name is stored in the layout before the chosen callback is told, and the area is
    // read again for the new printer.
    m_layout.currentPrinter = m_printerDrop->itemText(index).toStdString();
    if (m_printers.chosen)
        m_printers.chosen(m_printerDrop->itemText(index));
    readPrintableArea();
    layoutFromMapSize(m_layout);
    showLayout();
}

void PrintDialog::propertiesClicked()
{
    const int index = m_printerDrop->currentIndex();
    const QString name = index >= 0 ? m_printerDrop->itemText(index) : QString();
    // A missing name, no properties callback or a false result all show the same failure message;
    // the layout is refreshed in every case.
    if (name.isEmpty() || !m_printers.properties || !m_printers.properties(name))
        m_prompts.showMessage(MessageIcon::Information, ProgramTitle, "OpenPrinter Failed!");
    readPrintableArea();
    layoutFromMapSize(m_layout);
    showLayout();
    // printerChosen stores the printer, tells the chosen callback and recomputes once more; it
    // does nothing while loading or when no printer is selected.
    printerChosen(index);
}

void PrintDialog::countEntered(QLineEdit* box, SheetCount which)
{
    const int typed = int(NumberOf(box->text().toStdString()));
    const int current = which == SheetCount::Rows ? m_layout.rows : m_layout.columns;
    // A count of 0 or less, or unedited text with the same value, only redisplays the layout,
    // which puts the stored count back into the box.
    if (typed <= 0 || (box->text() == DialogHints::focusText(box) && typed == current)) {
        showLayout();
        return;
    }
    // A typed count makes the size custom, so the custom option is checked below to match.
    layoutFromTypedCount(m_layout, which, typed);
    // The custom size is chosen without its click, which would lay the map out again.
    m_loading = true;
    m_mapSize[int(MapSizeType::Custom)]->setChecked(true);
    m_loading = false;
    showLayout();
}

void PrintDialog::lengthEntered(QLineEdit* box, LengthBox which)
{
    const double value = lengthEntryValue(box->text().toStdString());
    // Unedited text passes 0 to layoutFromLength instead of the parsed value.
    const bool changed = box->text() != DialogHints::focusText(box);
    // A map higher than any print run is refused in words; the size in force stays.
    if (!layoutFromLength(m_layout, which, changed ? value : 0.0))
        m_prompts.showMessage(MessageIcon::Warning, "Print Too Large",
                              "The printed map can be at most " + lengthWithUnit(MaxPrintedMapHeight, m_layout.units) +
                                  " high.");
    showLayout();
}

// Keys in the number boxes: digits and Backspace (in lengths also "," and "."); Enter moves on;
// Escape closes the dialog, as it does everywhere else in it.
bool PrintDialog::numberKey(QLineEdit* box, QKeyEvent* key)
{
    // Only the four length boxes accept a comma or a point; rows and columns take digits only.
    const bool length = box == m_height || box == m_width || box == m_flats || box == m_overlap;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter scrolls the text back to its start and moves focus to the next control, which
        // leaves the box.
        box->home(false);
        focusNextChild();
        return true;
    }
    // Returning false lets the box or the dialog handle the key, and returning true swallows it.
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Backspace)
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;  // movement and editing keys
    const QChar c = text.at(0);
    // Any other printable character, such as a letter or a minus sign, is swallowed.
    return !(c.isDigit() || (length && (c == ',' || c == '.')));
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Key presses of every number box except the read-only Sheets box go to numberKey.
    if (box && box != m_sheets && event->type() == QEvent::KeyPress)
        return numberKey(box, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void PrintDialog::numberBoxLeft(QLineEdit* box)
{
    // Rows and columns are always handled; length and overlap boxes count only while they are
    // enabled, so a box greyed out by the size type or the poster changes nothing.
    if (box == m_rows)
        countEntered(box, SheetCount::Rows);
    else if (box == m_columns)
        countEntered(box, SheetCount::Columns);
    else if (box == m_height && box->isEnabled())
        lengthEntered(box, LengthBox::Height);
    else if (box == m_width && box->isEnabled())
        lengthEntered(box, LengthBox::Width);
    else if (box == m_flats && box->isEnabled())
        lengthEntered(box, LengthBox::Flats);
    else if (box == m_overlap && box->isEnabled())
        overlapEntered(box);
}

void PrintDialog::okClicked()
{
    // A box still being typed in counts as left.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Zero rows or columns, or a sheet too large, only beep: the red sheet area shows the reason.
    if (m_layout.rows <= 0 || m_layout.columns <= 0 || sheetTooLarge(m_layout)) {
        m_prompts.beep();
        return;
    }
    // A map too large for any print run is refused in words: nothing in the boxes shows why.
    const PrintLayout chosen = chosenLayout();
    if (const std::string refusal = layoutSizeRefusal(chosen); !refusal.empty()) {
        m_prompts.showMessage(MessageIcon::Warning, "Print Too Large",
                              "The map cannot be printed: " + refusal + ".");
        return;
    }
    // The layout is stored only after every check passes, with resolution and orientation taken
    // from the buttons.
    m_layout = chosen;
    m_layout.highResolution = m_resolution[1]->isChecked();
    m_layout.orientation = m_orient[1]->isChecked() ? PrintOrientation::Landscape : PrintOrientation::Portrait;
    m_layout.confirmed = true;
    accept();
}

}  // namespace tavelin
