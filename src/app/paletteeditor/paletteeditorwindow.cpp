/*
 * Builds the "Palette Management" dialog and runs its group and entry editing on tables the editor
 * owns. The constructor lays out the widgets first, then reads the map's palette into m_tables and
 * shows it. Choosing a group points the item fields at that group's folder and refills the list.
 * Selecting a row shows that entry in the fields and sets which entry buttons work. Add, clone,
 * delete, move and save change m_tables directly and mark the palette changed. Entries are
 * numbered from 1 while list rows count from 0, and entries numbered up to BaseCount are inherited
 * from the base palette and stay read-only.
 */
#include "app/paletteeditor/paletteeditorwindow.h"

#include "app/paletteeditor/paletteitemfields.h"
#include "app/paletteeditor/palettepreview.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/filesystem.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "palette/paletteentries.h"
#include "palette/paletteindex.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The lines of "Hex Group:" and their groups; the upper paths (group 5) use the Manmade Paths.
struct GroupLine {
    // Text shown in the "Hex Group:" list.
    const char* caption;
    // Group number stored as the list item's data, which group() reads back.
    int group;
};
// The list index differs from the group number after Manmade Paths, because group 5 has no line:
// "Details" sits at index 5 but carries group 6.
constexpr GroupLine GroupLines[] = {{"Terrain", 0},       {"Lakes", 1},   {"Natural Paths", 2}, {"Features", 3},
                                    {"Manmade Paths", 4}, {"Details", 6}, {"Walls", 7},         {"Levels", 8}};

}  // namespace

// Widgets are built before anything else, because showPalette fills m_kind, m_groups and m_list.
// The map's palette is loaded with reportMissing false, so a missing palette opens as empty tables
// without a message.
PaletteEditorWindow::PaletteEditorWindow(Setup setup, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_prompts(prompts), m_tables(std::make_unique<PaletteTables>()),
      m_scratchMap(std::make_unique<MapModel>())
{
    setModal(true);
    buildLayout();
    loadForEditing(m_setup.mapPalette, false);
    showPalette();
    // Centred over the main window.
    resize(sizeHint());
    if (parent)
        move(parent->geometry().center() - rect().center());
}

// Defined here, where MapModel is a complete type, because the unique_ptr to it can only be
// destroyed there.
PaletteEditorWindow::~PaletteEditorWindow() = default;

// Stores the hint as a dynamic "hint" property and filters the control's events, so eventFilter
// can show the hint when the control gains focus.
void PaletteEditorWindow::watch(QWidget* control, const char* hintText)
{
    control->setProperty("hint", QString::fromUtf8(hintText));
    control->installEventFilter(this);
}

// Only focus-in events are acted on. Every event is still handed to QDialog's own filter, and its
// answer is returned.
bool PaletteEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        setInfo(watched->property("hint").toString());
    return QDialog::eventFilter(watched, event);
}

// Also the slot for the item fields' hint signal, so all hints end up in the same status line.
void PaletteEditorWindow::setInfo(const QString& text)
{
    m_info->setText(text);
}

QString PaletteEditorWindow::infoText() const
{
    return m_info->text();
}

// Builds the menu, the palette row, the group and entry column, the item fields, Close, the status
// line and the hidden waiting panel.
void PaletteEditorWindow::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    QMenu* utilities = menuBar->addMenu("Utilities");
    QAction* removeUnused = utilities->addAction("Remove Unused Graphics");
    removeUnused->setObjectName("RemoveUnusedGraphics");
    connect(removeUnused, &QAction::triggered, this, &PaletteEditorWindow::removeUnusedGraphics);
    layout->setMenuBar(menuBar);

    auto* top = new QHBoxLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName("UseBasicGraphics");
    // The item index is used as the kind: kindChosen receives it, and showPalette sets it from
    // PaletteType. The order of these items must therefore follow the kind values.
    m_kind->addItems({"Standalone Palette", "Builds on Basic Palette", "Builds on Intermed. Palette"});
    // activated fires only on a user's choice, so showPalette setting the index does not run
    // kindChosen or mark the palette changed.
    connect(m_kind, &QComboBox::activated, this, &PaletteEditorWindow::kindChosen);
    top->addWidget(m_kind);
    // Index 3 is skipped, so m_paletteButtons[3] stays null.
    const struct {
        int index;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {0, "Save Palette Changes", " Save changes made to current palette."},
        {1, "Edit Another Palette", " Choose a different palette to view or edit."},
        {2, "Save Palette As...", " Save this palette using a different name."},
        {4, "Delete a Palette", " Delete a palette, including folders and graphics, from your hard drive."},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QString("PaletteBtn%1").arg(b.index));
        watch(button, b.hint);
        top->addWidget(button);
        m_paletteButtons[std::size_t(b.index)] = button;
    }
    connect(m_paletteButtons[0], &QPushButton::clicked, this, [this] { savePaletteChanges(); });
    connect(m_paletteButtons[1], &QPushButton::clicked, this, &PaletteEditorWindow::editAnotherPalette);
    connect(m_paletteButtons[2], &QPushButton::clicked, this, &PaletteEditorWindow::savePaletteAs);
    connect(m_paletteButtons[4], &QPushButton::clicked, this, &PaletteEditorWindow::deleteAPalette);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QGridLayout;
    left->addWidget(new QLabel("Hex Group:", this), 0, 0, 1, 2);
    m_groups = new QComboBox(this);
    m_groups->setObjectName("GroupDrop");
    // Each item keeps its group number as data, because list positions and group numbers differ
    // (see GroupLines).
    for (const GroupLine& line : GroupLines)
        m_groups->addItem(line.caption, line.group);
    watch(m_groups, " Select Group of hexes to view or modify.");
    // currentIndexChanged also fires when the index is set in code, which is how showFirstGroup
    // reaches chooseGroup.
    connect(m_groups, &QComboBox::currentIndexChanged, this, &PaletteEditorWindow::chooseGroup);
    left->addWidget(m_groups, 1, 0, 1, 2);
    left->addWidget(new QLabel("Hex Item:", this), 2, 0, 1, 2);
    m_list = new QListWidget(this);
    m_list->setObjectName("HexList");
    m_list->setMinimumWidth(200);
    watch(m_list, " Select hex item to view or modify.");
    // Fires with row -1 when the list loses its current row. fillList blocks it while it rebuilds
    // the list.
    connect(m_list, &QListWidget::currentRowChanged, this, &PaletteEditorWindow::entrySelected);
    left->addWidget(m_list, 3, 0, 1, 2);
    buildEntryButtons(left);
    body->addLayout(left);

    m_fields = new PaletteItemFields(this);
    connect(m_fields, &PaletteItemFields::hint, this, &PaletteEditorWindow::setInfo);
    connect(m_fields, &PaletteItemFields::saveHexClicked, this, &PaletteEditorWindow::saveHex);
    connect(m_fields, &PaletteItemFields::savePathClicked, this, &PaletteEditorWindow::savePath);
    body->addWidget(m_fields, 1);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CancelButton");
    watch(close, " Close this screen and return to Main screen.");
    // Goes through reject, which asks before unsaved changes are lost.
    connect(close, &QPushButton::clicked, this, &PaletteEditorWindow::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    auto* status = new QStatusBar(this);
    m_info = new QLabel(status);
    m_info->setObjectName("Info");
    status->addWidget(m_info, 1);
    layout->addWidget(status);

    // Not added to the layout: showWaiting centres it over the dialog and raises it above the
    // other widgets.
    m_waiting = new QLabel(this);
    m_waiting->setObjectName("WaitingPanel");
    m_waiting->setAlignment(Qt::AlignCenter);
    m_waiting->setFrameShape(QFrame::Box);
    m_waiting->setAutoFillBackground(true);
    m_waiting->setFixedSize(260, 80);
    m_waiting->hide();
}

// The move buttons get no hint, so watch is not called for them and focusing them leaves the
// status line as it was.
void PaletteEditorWindow::buildEntryButtons(QGridLayout* layout)
{
    auto button = [this](const char* caption, const char* name, const char* hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        if (hint)
            watch(b, hint);
        return b;
    };
    m_add = button("Add", "AddButton", " Add new hex to group.");
    m_clone = button("Clone", "CloneButton", " Copy/Clone selected hex to make a new one.");
    m_delete = button("Delete", "DeleteButton", " Remove this hex from group.");
    m_moveUp = button("Move Up", "MoveUpButton", nullptr);
    m_moveDown = button("Move Dn", "MoveDownButton", nullptr);
    connect(m_add, &QPushButton::clicked, this, &PaletteEditorWindow::addEntry);
    connect(m_clone, &QPushButton::clicked, this, &PaletteEditorWindow::cloneEntry);
    connect(m_delete, &QPushButton::clicked, this, &PaletteEditorWindow::deleteEntry);
    connect(m_moveUp, &QPushButton::clicked, this, [this] { moveEntry(-1); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { moveEntry(1); });
    layout->addWidget(m_add, 4, 0);
    layout->addWidget(m_clone, 4, 1);
    layout->addWidget(m_delete, 5, 0);
    layout->addWidget(m_moveUp, 6, 0);
    layout->addWidget(m_moveDown, 6, 1);
}

// Looks up the index file without regard to case, so the folder keeps its real spelling: a palette
// named "forest" kept in "Forest" gives ".../Forest". Without an index file, the name is joined to
// the palettes folder as typed.
fs::path PaletteEditorWindow::paletteFolder() const
{
    const std::string& name = m_tables->CurrentPalette;
    if (const auto index = findPathNoCase(m_setup.palettesFolder, name + "/" + PaletteIndexFileName))
        return index->parent_path();
    return m_setup.palettesFolder / name;
}

// For a palette on Intermediate with BasicCount[i] 10 and BaseCount[i] 15, entry 12 lies in
// Intermediate and entry 4 in Basic. For a palette on Basic, every inherited entry lies in Basic.
// An entry above BaseCount returns an empty path.
fs::path PaletteEditorWindow::baseGroupFolder(int g, int n) const
{
    const auto i = std::size_t(g);
    if (n > m_tables->BaseCount[i])
        return {};
    // Basic's entries come first; a palette on Intermediate inherits Intermediate's own after them.
    const char* base = m_tables->StandardBase >= 2 && n > m_tables->BasicCount[i] ? IntermediatePaletteName
                                                                                   : BasicPaletteName;
    const auto index = findPathNoCase(m_setup.palettesFolder, std::string(base) + "/" + PaletteIndexFileName);
    return (index ? index->parent_path() : m_setup.palettesFolder / base) / GroupFolders[i];
}

// Fills fresh tables and swaps them in only at the end. A failed read is replaced by empty tables
// that still carry the standard counts, so m_tables is never left half read.
void PaletteEditorWindow::loadForEditing(const std::string& name, bool reportMissing)
{
    auto tables = std::make_unique<PaletteTables>();
    tables->BasicCount = m_setup.BasicCount;
    tables->IntermediateCount = m_setup.IntermediateCount;
    // A name that is not plain is never looked up. It counts as missing.
    const bool exists = isPlainName(name) && findPathNoCase(m_setup.palettesFolder, name + "/" + PaletteIndexFileName);
    // With reportMissing set, a palette without an index file is read anyway, so the reader's
    // messages go through m_prompts.
    if (exists || reportMissing) {
        // The base palettes are read again (their indexes only), so the inherited entries are theirs.
        PaletteReadOptions options;
        options.IndexOnly = true;
        options.PreviousBase = -1;
        options.messages = &m_prompts;
        if (readPalette(m_setup.palettesFolder, name, *tables, *m_scratchMap, options) != PaletteReadStatus::Ok) {
            tables = std::make_unique<PaletteTables>();
            tables->BasicCount = m_setup.BasicCount;
            tables->IntermediateCount = m_setup.IntermediateCount;
        }
    }
    // Set even after a failed read, so the title and later saves use the chosen name.
    tables->CurrentPalette = name;
    m_tables = std::move(tables);
}

void PaletteEditorWindow::showPalette()
{
    setWindowTitle(qs("Palette Management - " + m_tables->CurrentPalette));
    // The palette type is clamped to the three kinds the list offers.
    m_kind->setCurrentIndex(std::clamp(m_tables->PaletteType, 0, 2));
    // The kind can only be changed while the palette builds on no standard palette.
    m_kind->setEnabled(m_tables->StandardBase == 0);
    showFirstGroup();
    setChanged(false);
}

// Setting the index to 0 when it already is 0 emits no signal, so chooseGroup is called directly
// in that case.
void PaletteEditorWindow::showFirstGroup()
{
    if (m_groups->currentIndex() == 0)
        chooseGroup(0);
    else
        m_groups->setCurrentIndex(0);
}

int PaletteEditorWindow::group() const
{
    return m_groups->currentData().toInt();
}

// Returns 0 when no row is current, because currentRow is then -1. Every caller treats anything
// below 1 as "no entry".
int PaletteEditorWindow::selectedEntry() const
{
    return m_list->currentRow() + 1;
}

// Ignores its argument and reads the group from the list item's data. File listing is only turned
// on when the palette has entries of its own in this group.
void PaletteEditorWindow::chooseGroup(int)
{
    const int g = group();
    const auto i = std::size_t(g);
    const bool listFiles = m_tables->BaseCount[i] < m_tables->GroupCount[i];
    m_fields->setGroup(g, paletteFolder() / GroupFolders[i], listFiles);
    fillList();
    // setCurrentRow(0) reaches entrySelected through the row signal. An empty list emits nothing,
    // so the fields are cleared directly instead.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    else
        entrySelected(-1);
}

void PaletteEditorWindow::fillList()
{
    const int g = group();
    const auto i = std::size_t(g);
    // Blocks the row signal so clearing and refilling the list do not run entrySelected on rows
    // that are only half built.
    const QSignalBlocker block(m_list);
    m_list->clear();
    // GroupCount is capped by the group's limit: with a limit of 40, only entries 1 to 40 are
    // listed.
    const int count = std::min(m_tables->GroupCount[i], groupEntryLimit(g));
    for (int n = 1; n <= count; ++n) {
        const std::string& description =
            isPathGroup(g) ? m_tables->path(g, n).Description : m_tables->graphic(g, n).Description;
        auto* item = new QListWidgetItem(qs(trimmed(description)), m_list);
        // Inherited entries are grey: they belong to the base palette and are not saved here.
        const bool own = n > m_tables->BaseCount[i];
        item->setForeground(palette().color(own ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    }
}

// The bounds are checked before the tables are read. Row -1, from an empty or cleared list, only
// clears the fields.
void PaletteEditorWindow::entrySelected(int row)
{
    const int g = group();
    const int n = row + 1;
    const bool own = n > m_tables->BaseCount[std::size_t(g)];
    if (row < 0 || row >= m_list->count())
        m_fields->clearFields();
    else if (isPathGroup(g))
        m_fields->showPath(m_tables->path(g, n), own, baseGroupFolder(g, n));
    else
        m_fields->showGraphic(m_tables->graphic(g, n), own, baseGroupFolder(g, n));
    updateEntryButtons();
}

// Clone also works on inherited entries, while Delete and moves need an entry of the palette's
// own. With BaseCount 3 and 6 rows, entry 4 cannot move up and entry 6 cannot move down.
void PaletteEditorWindow::updateEntryButtons()
{
    const int g = group();
    const int n = selectedEntry();
    const int base = m_tables->BaseCount[std::size_t(g)];
    const bool selected = n >= 1 && n <= m_list->count();
    const bool own = selected && n > base;
    m_clone->setEnabled(selected);
    m_delete->setEnabled(own);
    // An own entry moved into the inherited ones would not be saved: moves stay among own entries.
    m_moveUp->setEnabled(own && n - 1 > base);
    m_moveDown->setEnabled(own && n < m_list->count());
}

// Keeps the Save button enabled exactly while there are unsaved changes.
void PaletteEditorWindow::setChanged(bool changed)
{
    m_changed = changed;
    m_paletteButtons[0]->setEnabled(changed);
}

// Sets the kind first, then reads the chosen base's index and copies its records in as inherited
// entries. If that read fails, no base records are taken. The palette is marked changed in either
// case.
void PaletteEditorWindow::kindChosen(int kind)
{
    setPaletteKind(*m_tables, kind);
    if (kind != PaletteKind::Standalone) {
        // The inherited entries show what the saved palette will read from its base.
        auto base = std::make_unique<PaletteTables>();
        PaletteReadOptions options;
        options.IndexOnly = true;
        options.PreviousBase = -1;
        options.messages = &m_prompts;
        const char* baseName = kind == PaletteKind::BuildsOnBasic ? BasicPaletteName : IntermediatePaletteName;
        if (readPalette(m_setup.palettesFolder, baseName, *base, *m_scratchMap, options) == PaletteReadStatus::Ok)
            takeBaseRecords(*m_tables, *base);
    }
    chooseGroup(m_groups->currentIndex());
    setChanged(true);
}

// addPaletteEntry returns false once the group is full, and entryAdded reports that.
void PaletteEditorWindow::addEntry()
{
    entryAdded(addPaletteEntry(*m_tables, group()));
}

void PaletteEditorWindow::cloneEntry()
{
    const int g = group();
    const int n = selectedEntry();
    if (n < 1)
        return;
    // Clones any selected entry, inherited ones included.
    entryAdded(clonePaletteEntry(*m_tables, g, n));
}

void PaletteEditorWindow::entryAdded(bool added)
{
    if (!added) {
        m_prompts.beep();
        m_prompts.showMessage(MessageIcon::Information, "Sorry",
                              "The maximum number of graphics of this type have been added.");
        return;
    }
    // Reloads the group so the list and the fields' file listing reflect the new entry, then
    // selects the last row, where the new entry is.
    chooseGroup(m_groups->currentIndex());
    m_list->setCurrentRow(m_list->count() - 1);
    setChanged(true);
}

void PaletteEditorWindow::deleteEntry()
{
    const int g = group();
    const int n = selectedEntry();
    // Only entries of the palette's own can be deleted.
    if (n <= m_tables->BaseCount[std::size_t(g)] || n > m_list->count())
        return;
    const std::string description =
        trimmed(isPathGroup(g) ? m_tables->path(g, n).Description : m_tables->graphic(g, n).Description);
    const Answer answer =
        m_prompts.ask(MessageIcon::Question, "Delete Hex?",
                      "Delete hex '" + description + "' from this hex group?" + TwoLineBreaks + "Are you sure?");
    if (answer != Answer::Yes)
        return;
    deletePaletteEntry(*m_tables, g, n);
    chooseGroup(m_groups->currentIndex());
    // Keeps the selection at the same position, or on the new last row: deleting entry 5 of 5
    // selects row 3, which is entry 4. An emptied list gets row -1.
    m_list->setCurrentRow(std::min(n, m_list->count()) - 1);
    setChanged(true);
}

void PaletteEditorWindow::moveEntry(int by)
{
    const int g = group();
    const int n = selectedEntry();
    // The lower-numbered entry of the pair handed to swapPaletteEntries: n-1 when moving up, n
    // when moving down. Requiring it above BaseCount keeps inherited entries out of every swap.
    const int upper = by < 0 ? n - 1 : n;
    if (upper <= m_tables->BaseCount[std::size_t(g)] || !swapPaletteEntries(*m_tables, g, upper))
        return;
    // Only the list is refilled. Setting the row afterwards emits the row signal, and the moved
    // entry is shown again: moving entry 5 up selects row 3, which is entry 4.
    fillList();
    m_list->setCurrentRow(n + by - 1);
    setChanged(true);
}

// Compares the selected file name's QString length with FileNameWidth, and explains the refusal
// when it is longer.
bool PaletteEditorWindow::fileNameFits()
{
    const QString file = m_fields->selectedFile();
    if (file.size() <= FileNameWidth)
        return true;
    m_prompts.showMessage(MessageIcon::Information, "Filename Too Long",
                          "The graphics filename " + utf8(file) + " is over the allowed " +
                              std::to_string(FileNameWidth) + " characters." + TwoLineBreaks +
                              "Please shorten the filename or choose another graphic.");
    return false;
}

// Writes the fields straight into the table slot, path groups into PathGraphics and the rest into
// PaletteGraphics. Then only the row's text is updated, so the selection stays.
void PaletteEditorWindow::saveHex()
{
    const int g = group();
    const int n = selectedEntry();
    if (n <= m_tables->BaseCount[std::size_t(g)] || n > m_list->count() || !fileNameFits())
        return;
    std::string description;
    if (isPathGroup(g)) {
        PathGraphic& path = m_tables->PathGraphics[std::size_t(g)][n];
        m_fields->storeInto(path);
        description = path.Description;
    } else {
        PaletteGraphic& graphic = m_tables->PaletteGraphics[std::size_t(g)][n];
        m_fields->storeInto(graphic);
        description = graphic.Description;
    }
    m_list->item(n - 1)->setText(qs(trimmed(description)));
    setChanged(true);
}

// Checks the name first, so nothing is taken into the configuration when it will be refused.
// saveHex then does its own checks.
void PaletteEditorWindow::savePath()
{
    if (!fileNameFits())
        return;
    m_fields->takeFileForConfiguration();
    saveHex();
}

// Answering anything but Yes keeps the dialog open with its changes.
void PaletteEditorWindow::reject()
{
    if (m_changed) {
        const Answer answer = m_prompts.ask(MessageIcon::Question, "Abandon Changes?",
                                            std::string("Map Palette changes have not been saved.") + TwoLineBreaks +
                                                "Close without saving?");
        if (answer != Answer::Yes)
            return;
    }
    // Hides the enlarged preview so it is not left showing once the dialog closes.
    m_fields->preview().enlarged()->hide();
    QDialog::reject();
}

// Events other than user input are processed so the panel is painted before the blocking copy or
// delete, without letting clicks reach the dialog.
void PaletteEditorWindow::showWaiting(const QString& text)
{
    m_waiting->setText(text);
    m_waiting->move(rect().center() - m_waiting->rect().center());
    m_waiting->raise();
    m_waiting->show();
    // Override cursors stack, so each showWaiting needs exactly one hideWaiting to restore the
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PaletteEditorWindow::hideWaiting()
{
    m_waiting->hide();
    QApplication::restoreOverrideCursor();
}

// Only the number of the error is shown.
void PaletteEditorWindow::reportFolderError(int error)
{
    m_prompts.showMessage(MessageIcon::Error, "Error", "Error " + std::to_string(error) + " occurred.");
}

}  // namespace tavelin
