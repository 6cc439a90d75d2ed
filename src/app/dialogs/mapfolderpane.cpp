/*
 * Builds a folder browser for map files. Two exclusive toggle buttons jump to the default or last
 * user folder, a directory tree shows the file system, and a list shows the shown folder's *.vrx
 * files. Every route to a folder (startIn, the toggles, the tree) ends in folderChanged, the only
 * place that sets m_folder, refills the list and emits folderShown. The file system model loads in
 * the background, so m_revealPending keeps expanding and scrolling to the chosen folder as rows
 * arrive. Mouse, wheel, key or scroll bar input in the tree clears it.
 */
#include "app/dialogs/mapfolderpane.h"

#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/filesystem.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace tavelin {

// Resolves both paths as far as they exist, then appends an empty element so a trailing separator
// does not matter: "/maps" and "/maps/" compare equal.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return (ca / "").lexically_normal() == (cb / "").lexically_normal();
}

// Checks in order: an existing but unreadable file gets the unreadable-file message, a missing one
// "No Such File", and a file whose header is not valid "Wrong File Type". Each failure shows one
// message and returns nothing.
std::optional<MapHeader> readChosenMapHeader(const QString& path, Prompts& prompts)
{
    const std::string pathUtf8 = utf8(path);
    const FileReadProblem problem = fileReadProblem(toPath(path));
    // Missing files are excluded here so they get their own message below.
    if (!problem.missing && !problem.ok()) {
        prompts.showMessage(MessageIcon::Information, UnreadableFileTitle,
                            unreadableFileMessage(toPath(path), problem));
        return std::nullopt;
    }
    if (problem.missing) {
        prompts.showMessage(MessageIcon::Information, "No Such File",
                            "The file " + pathUtf8 + " does not exist." + TwoLineBreaks +
                                "Please check and try again.");
        return std::nullopt;
    }
    MapHeader header = readMapHeader(toPath(path));
    if (!header.valid) {
        prompts.showMessage(MessageIcon::Information, "Wrong File Type",
                            "The file " + pathUtf8 + " is not a Korvane Tavelin data file." + TwoLineBreaks +
                                "Please check and try again.");
        return std::nullopt;
    }
    return header;
}

MapFolderPane::MapFolderPane(std::filesystem::path maps, std::filesystem::path lastUser, QWidget* parent)
    : QWidget(parent), m_maps(std::move(maps)), m_lastUser(std::move(lastUser))
{
    auto* defaultFolder = new QPushButton("Default Folder", this);
    auto* lastUserFolder = new QPushButton("Last User Folder", this);
    defaultFolder->setObjectName("FolderButton0");
    lastUserFolder->setObjectName("FolderButton1");
    m_toggles = new QButtonGroup(this);
    m_toggles->setExclusive(true);
    for (QPushButton* button : {defaultFolder, lastUserFolder}) {
        button->setCheckable(true);
        button->setFlat(true);
    }
    m_toggles->addButton(defaultFolder, 0);
    m_toggles->addButton(lastUserFolder, 1);
    connect(m_toggles, &QButtonGroup::idClicked, this, &MapFolderPane::pressFolderButton);

    m_model = new QFileSystemModel(this);
    // Only directories, without "." and "..", so the tree never shows files.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName("FolderTreeview");
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Only the name column stays visible.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    // The tree fills itself in the background: until the user takes the tree in hand, the chosen
    // folder is brought into view again as its parents arrive and are sorted. After that the rows
    // stay where the user sees them.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { revealCurrentFolder(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { revealCurrentFolder(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { revealCurrentFolder(); });
    // Both the viewport and the view are watched: mouse and wheel events reach the viewport, key
    // presses the view itself.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    // Scroll bar use does not pass through the watched widgets, so it stops the reveal here.
    connect(m_tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_revealPending = false; });
    // Every change of the tree's current row, by the user or by chooseFolder, reaches
    // folderChanged with that folder's path.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { folderChanged(m_model->filePath(current)); });

    m_files = new QListWidget(this);
    m_files->setObjectName("File1");
    // A click makes the row current before it selects it: the selection is what counts.
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { emit fileSelected(selectedPath()); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { emit fileActivated(selectedPath()); });

    auto* toggleRow = new QHBoxLayout;
    toggleRow->addWidget(defaultFolder);
    toggleRow->addWidget(lastUserFolder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(toggleRow);
    layout->addWidget(new QLabel("Look in:", this));
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_files, 1);
}

void MapFolderPane::startIn(const std::filesystem::path& folder)
{
    // The guard keeps pressFolderButton from acting if setting the toggle makes the group emit.
    // Any folder other than the Maps folder puts "Last User Folder" down, even one that is
    // neither.
    m_changingToggles = true;
    m_toggles->button(sameFolder(folder, m_maps) ? 0 : 1)->setChecked(true);
    m_changingToggles = false;
    chooseFolder(pathText(folder));
}

QPushButton* MapFolderPane::folderButton(int index) const
{
    // The group holds only the two QPushButtons added in the constructor, with ids 0 and 1.
    return static_cast<QPushButton*>(m_toggles->button(index));
}

QStringList MapFolderPane::files() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

QString MapFolderPane::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QString MapFolderPane::selectedPath() const
{
    const QString name = selectedFile();
    // Joins the shown folder and the file name: /maps and A.vrx give /maps/A.vrx.
    return name.isEmpty() ? QString() : QDir(m_folder).filePath(name);
}

int MapFolderPane::selectedRow() const
{
    // -1 when nothing is selected, even if a row is current.
    return selectedFile().isEmpty() ? -1 : m_files->currentRow();
}

void MapFolderPane::chooseFolder(const QString& folder)
{
    // The tree current index is set first, which already reaches folderChanged through
    // currentChanged. Revealing is then turned on and tried once at once.
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_revealPending = true;
        revealCurrentFolder();
    }
    // Called directly only if currentChanged did not already show this folder, so the list is
    // filled once. A folder missing from the model is still listed this way.
    if (QDir::cleanPath(folder) != m_folder)
        folderChanged(folder);  // a folder the tree does not know (hidden, say) is still listed
}

// Expands every ancestor, then centres the row. It runs again on each model signal while pending,
// because ancestors may not exist yet on the first try.
void MapFolderPane::revealCurrentFolder()
{
    if (!m_revealPending)
        return;
    const QModelIndex current = m_tree->currentIndex();
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void MapFolderPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A tree that is not yet visible cannot scroll, so the reveal is tried again once the pane is
    // shown.
    revealCurrentFolder();
}

bool MapFolderPane::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_revealPending = false;  // the user is working in the tree
        break;
    default:
        break;
    }
    // The filter only watches; events always go on to their target.
    return QWidget::eventFilter(watched, event);
}

void MapFolderPane::pressFolderButton(int index)
{
    // Ignores the call when it comes from a toggle being set by code. Otherwise the pressed toggle
    // is checked again, so one toggle is always down.
    if (m_changingToggles)
        return;
    m_changingToggles = true;
    m_toggles->button(index)->setChecked(true);
    m_changingToggles = false;
    chooseFolder(pathText(index == 0 ? m_maps : m_lastUser));
}

void MapFolderPane::folderChanged(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    // cleanPath drops trailing separators, so "/maps/" equals "/maps" and does not refill the
    // list. Empty paths are ignored.
    if (clean.isEmpty() || clean == m_folder)
        return;
    const QDir dir(clean);
    // A missing or unreadable folder is refused. The tree's current row is put back on the shown
    // folder with its selection signals blocked, so this method does not run again.
    if (!dir.exists() || !dir.isReadable()) {
        // The list stays on the folder it showed; so does the tree.
        const QModelIndex previous = m_model->index(m_folder);
        if (previous.isValid() && !m_folder.isEmpty()) {
            const QSignalBlocker block(m_tree->selectionModel());
            m_tree->setCurrentIndex(previous);
        }
        return;
    }
    // m_folder is set before the list is filled and before folderShown, so handlers already see
    // the new folder.
    m_folder = clean;
    fillFileList(clean);
    emit folderShown(clean);
}

void MapFolderPane::fillFileList(const QString& folder)
{
    // Blocked so that clearing and refilling the list emits no fileSelected; folderShown already
    // says no file is selected.
    const QSignalBlocker block(m_files);
    m_files->clear();
    const QDir dir(folder);
    // Map files are matched ignoring case: MAP.VRX is a map too.
    m_files->addItems(dir.entryList({"*.vrx"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
    m_files->setCurrentRow(-1);
}

void MapFolderPane::refreshFiles()
{
    // Remembers the selected name, refills, and reselects it by name if it is still there. Signals
    // stay blocked, so listeners see no change. If the file is gone, the selection is lost without
    // any fileSelected.
    const QString selected = selectedFile();
    fillFileList(m_folder);
    if (!selected.isEmpty()) {
        const QSignalBlocker block(m_files);
        selectFile(selected);
    }
}

void MapFolderPane::selectFile(const QString& name)
{
    // Exact, case-sensitive match; the first match wins and an unknown name does nothing.
    for (int i = 0; i < m_files->count(); ++i)
        if (m_files->item(i)->text() == name) {
            selectRow(i);
            return;
        }
}

void MapFolderPane::selectRow(int row)
{
    // Rows out of range are ignored.
    if (row < 0 || row >= m_files->count())
        return;
    m_files->setCurrentRow(row);
    // The row is made current and then selected, since selectedFile and fileSelected go by the
    // selection.
    m_files->item(row)->setSelected(true);
}

}  // namespace tavelin
