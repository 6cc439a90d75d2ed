/*
 * Lets the user pick a map file: a folder tree fed by a file system model that lists only folders,
 * a list of the chosen folder's map files, and boxes showing the selected file's title, credits,
 * palette, description and thumbnail, all read from its header. Two toggles jump to the default
 * maps folder or the last user folder. A folder chosen in the tree goes through folderChanged(),
 * which refills the list and clears the boxes; a selected file goes through showMapInformation().
 * m_revealPending keeps the chosen folder centred while the model loads in the background, until
 * the user's own mouse, wheel, key or scroll bar action clears it.
 */
#include "app/openmapdialog.h"

#include "app/prompts.h"
#include "app/qtconvert.h"
#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/numbers.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// The thumbnail is scaled into this box, half the stored size each way.
constexpr int PictureWidth = 180;  // the stored picture is 360 x 440
constexpr int PictureHeight = 220;

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // Folders are compared as the file system names them: on this platform case matters.
    std::error_code ec;
    // Errors are left in ec and not reported; appending an empty element gives both paths a
    // trailing separator, so "/a/b" and "/a/b/" compare equal.
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return (ca / "").lexically_normal() == (cb / "").lexically_normal();
}

QString shownText(const std::string& text)
{
    // Text that is empty or only blanks shows as "[none]".
    return trimmed(text).empty() ? QStringLiteral("[none]") : qs(text);
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty box keeps the height it has with one line of text, so that the boxes stay in place
    // while no map is selected.
    label->setText("X");
    label->setMinimumHeight(label->sizeHint().height());
    label->clear();
    return label;
}

}  // namespace

OpenMapDialog::OpenMapDialog(const Places& places, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_places(places)
{
    setWindowTitle("Open Map File");

    auto* defaultFolder = new QPushButton("Default Folder", this);
    auto* lastUserFolder = new QPushButton("Last User Folder", this);
    defaultFolder->setObjectName("FolderButton0");
    lastUserFolder->setObjectName("FolderButton1");
    m_toggles = new QButtonGroup(this);
    // Exclusive: pressing one toggle releases the other.
    m_toggles->setExclusive(true);
    for (QPushButton* button : {defaultFolder, lastUserFolder}) {
        button->setCheckable(true);
        button->setFlat(true);
    }
    m_toggles->addButton(defaultFolder, 0);
    m_toggles->addButton(lastUserFolder, 1);
    connect(m_toggles, &QButtonGroup::idClicked, this, &OpenMapDialog::pressFolderButton);

    m_model = new QFileSystemModel(this);
    // The tree shows only folders; files are listed apart in m_files.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Watching from the file system root lets index() find any folder by its path.
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName("FolderTreeview");
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Only the name column stays; the model's size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    // The tree fills itself in the background: until the user takes the tree in hand, the chosen
    // folder is brought into view again as its parents arrive and are sorted. After that the rows
    // stay where the user sees them.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { revealCurrentFolder(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { revealCurrentFolder(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { revealCurrentFolder(); });
    // Mouse and wheel events reach the viewport and key presses reach the tree, so both are
    // watched.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    // Arrow, page and thumb-drag actions on the scroll bar also stop the re-centring.
    connect(m_tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_revealPending = false; });
    // The current index, not the selection, decides which folder is listed.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { folderChanged(m_model->filePath(current)); });

    m_files = new QListWidget(this);
    m_files->setObjectName("File1");
    // A click makes the row current before it selects it: the information follows the selection.
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { showMapInformation(selectedPath()); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { pressOpen(); });

    m_title = valueLabel(this, "TitleLabel");
    m_credits = valueLabel(this, "CreditsLabel");
    m_palette = valueLabel(this, "PaletteLabel");
    m_description = valueLabel(this, "DescLabel");
    // The description is given at least 80 pixels, more than the other boxes.
    m_description->setMinimumHeight(80);
    m_picture = new QLabel(this);
    m_picture->setObjectName("Image1");
    m_picture->setFixedSize(PictureWidth, PictureHeight);
    m_picture->setFrameShape(QFrame::StyledPanel);

    auto* deleteButton = new QPushButton("Delete", this);
    auto* openButton = new QPushButton("Open", this);
    auto* cancelButton = new QPushButton("Cancel", this);
    deleteButton->setObjectName("DeleteButton");
    openButton->setObjectName("OkayButton");
    cancelButton->setObjectName("CancelButton");
    openButton->setDefault(true);
    connect(deleteButton, &QPushButton::clicked, this, &OpenMapDialog::pressDelete);
    connect(openButton, &QPushButton::clicked, this, &OpenMapDialog::pressOpen);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* folders = new QVBoxLayout;
    auto* toggleRow = new QHBoxLayout;
    toggleRow->addWidget(defaultFolder);
    toggleRow->addWidget(lastUserFolder);
    folders->addLayout(toggleRow);
    folders->addWidget(new QLabel("Look in:", this));
    folders->addWidget(m_tree, 1);
    folders->addWidget(m_files, 1);

    auto* info = new QGridLayout;
    info->addWidget(new QLabel("Map Title:", this), 0, 0);
    info->addWidget(m_title, 1, 0);
    info->addWidget(new QLabel("Credits, Source, etc.:", this), 2, 0);
    info->addWidget(m_credits, 3, 0);
    info->addWidget(new QLabel("Palette used on map:", this), 4, 0);
    info->addWidget(m_palette, 5, 0);
    info->addWidget(new QLabel("Description:", this), 6, 0);
    info->addWidget(m_description, 7, 0);
    info->setRowStretch(7, 1);
    info->addWidget(new QLabel("Map Preview:", this), 0, 1);
    info->addWidget(m_picture, 1, 1, 7, 1, Qt::AlignTop);
    info->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(openButton);
    buttons->addWidget(cancelButton);

    auto* right = new QVBoxLayout;
    right->addLayout(info, 1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(folders, 1);
    layout->addLayout(right, 1);
    resize(820, 560);

    // Open in the start folder with the toggle that names it pressed.
    m_changingToggles = true;
    // Toggle 0 is pressed when the start folder is the maps folder; toggle 1 in every other case.
    m_toggles->button(sameFolder(places.start, places.maps) ? 0 : 1)->setChecked(true);
    m_changingToggles = false;
    chooseFolder(pathText(places.start));
    // Selecting the current map's file in the list shows its information at once, through
    // itemSelectionChanged.
    if (!places.currentMapPath.empty()) {
        const std::filesystem::path current(places.currentMapPath);
        if (sameFolder(current.parent_path(), places.start))
            selectFile(pathText(current.filename()));
    }
    m_files->setFocus();
}

QStringList OpenMapDialog::files() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

QString OpenMapDialog::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // A current row counts only while it is also selected.
    return item && item->isSelected() ? item->text() : QString();
}

QString OpenMapDialog::selectedPath() const
{
    const QString name = selectedFile();
    // No selection gives an empty path rather than the folder's own path.
    return name.isEmpty() ? QString() : QDir(m_folder).filePath(name);
}

QString OpenMapDialog::titleText() const
{
    return m_title->text();
}

QString OpenMapDialog::creditsText() const
{
    return m_credits->text();
}

QString OpenMapDialog::paletteText() const
{
    return m_palette->text();
}

QString OpenMapDialog::descriptionText() const
{
    return m_description->text();
}

bool OpenMapDialog::pictureShown() const
{
    return !m_picture->pixmap().isNull();
}

void OpenMapDialog::chooseFolder(const QString& folder)
{
    // The index is invalid while the model has not loaded that folder yet, or for a folder it
    // hides.
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        // Set before the call so that this reveal, and those set off by later model signals, take
        // effect.
        m_revealPending = true;
        revealCurrentFolder();
    }
    // Covers a folder the tree could not make current; when the tree did change, folderChanged()
    // has already run and this call stops at its equality check.
    if (QDir::cleanPath(folder) != m_folder)
        folderChanged(folder);  // a folder the tree does not know (hidden, say) is still listed
}

void OpenMapDialog::revealCurrentFolder()
{
    if (!m_revealPending)
        return;
    const QModelIndex current = m_tree->currentIndex();
    // Expands every ancestor, nearest first, then centres the row; this runs again each time rows
    // arrive.
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void OpenMapDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred again once the dialog is shown, when the viewport has its real size.
    revealCurrentFolder();
}

bool OpenMapDialog::eventFilter(QObject* watched, QEvent* event)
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
    // Events are only watched, never consumed.
    return QDialog::eventFilter(watched, event);
}

void OpenMapDialog::pressFolderButton(int index)
{
    // Guards against re-entry while the toggle is set from code.
    if (m_changingToggles)
        return;
    m_changingToggles = true;
    m_toggles->button(index)->setChecked(true);
    m_changingToggles = false;
    chooseFolder(pathText(index == 0 ? m_places.maps : m_places.lastUser));
}

void OpenMapDialog::folderChanged(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    // An empty or unchanged folder leaves the list, the selection and the boxes as they are.
    if (clean.isEmpty() || clean == m_folder)
        return;
    const QDir dir(clean);
    if (!dir.exists() || !dir.isReadable()) {
        // The list stays on the folder it showed; so does the tree.
        const QModelIndex previous = m_model->index(m_folder);
        // With selection signals blocked, moving the tree back does not call folderChanged()
        // again; while no folder has been listed yet, the tree stays where it was put.
        if (previous.isValid() && !m_folder.isEmpty()) {
            const QSignalBlocker block(m_tree->selectionModel());
            m_tree->setCurrentIndex(previous);
        }
        return;
    }
    // m_folder changes only once the new folder is known to exist and be readable.
    m_folder = clean;
    fillFileList(clean);
    clearInformation();
}

void OpenMapDialog::fillFileList(const QString& folder)
{
    // Blocked so that clearing and refilling the list do not send selection signals that would
    // load map information.
    const QSignalBlocker block(m_files);
    m_files->clear();
    const QDir dir(folder);
    // Map files are matched ignoring case: MAP.VRX is a map too.
    m_files->addItems(dir.entryList({"*.vrx"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
    // Nothing is current after a refill, so the boxes stay empty until a file is chosen.
    m_files->setCurrentRow(-1);
}

void OpenMapDialog::selectFile(const QString& name)
{
    for (int i = 0; i < m_files->count(); ++i) {
        if (m_files->item(i)->text() == name) {
            m_files->setCurrentRow(i);
            // Making the row selected sends itemSelectionChanged, which fills the boxes.
            m_files->item(i)->setSelected(true);
            return;
        }
    }
}

void OpenMapDialog::clearInformation()
{
    m_picture->clear();
    m_title->clear();
    m_credits->clear();
    m_palette->clear();
    m_description->clear();
}

void OpenMapDialog::showMapInformation(const QString& path)
{
    if (path.isEmpty()) {
        clearInformation();
        return;
    }
    const std::string pathUtf8 = utf8(path);
    // A missing or foreign file is reported, and the boxes keep what they showed before.
    if (!fileExists(toPath(path))) {
        m_prompts.showMessage(MessageIcon::Information, "No Such File",
                              "The file " + pathUtf8 + " does not exist." + TwoLineBreaks +
                                  "Please check and try again.");
        return;
    }
    const MapHeader header = readMapHeader(toPath(path));
    if (!header.valid) {
        m_prompts.showMessage(MessageIcon::Information, "Wrong File Type",
                              "The file " + pathUtf8 + " is not a Korvane Tavelin data file." + TwoLineBreaks +
                                  "Please check and try again.");
        return;
    }
    // Versions are compared as strings, character by character: "V0.45" is below "V0.52" and shows
    // "n.a."; the palette and picture boxes are not touched here.
    if (header.version < "V0.52") {
        m_title->setText("n.a.");
        m_credits->setText("n.a.");
        m_description->setText("n.a.");
        return;
    }
    m_palette->setText(qs(header.paletteName));
    m_title->setText(shownText(header.title));
    m_credits->setText(shownText(header.credits));
    m_description->setText(shownText(header.description));
    QImage picture;
    // Only files from "V0.80" on carry a thumbnail; its format is detected from the bytes
    // themselves.
    if (header.version >= "V0.80" && !header.thumbnail.empty())
        picture.loadFromData(header.thumbnail.data(), int(header.thumbnail.size()));
    if (picture.isNull())
        m_picture->clear();
    else
        m_picture->setPixmap(QPixmap::fromImage(
            picture.scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void OpenMapDialog::pressOpen()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    m_result = path;
    // For a file gone since it was listed, the beep sounds, the result is left empty and the
    // dialog is still accepted.
    if (!fileExists(toPath(path))) {
        m_prompts.beep();
        m_result.clear();
    }
    m_picture->clear();
    accept();
}

void OpenMapDialog::pressDelete()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    // The row is remembered before the list is rebuilt.
    const int row = m_files->currentRow();
    m_prompts.beep();
    const Answer answer =
        m_prompts.ask(MessageIcon::Question, "Delete File?",
                      "Delete the map data file " + utf8(name) + "." + TwoLineBreaks + "Are you sure?");
    if (answer != Answer::Yes)
        return;
    std::error_code ec;
    const std::filesystem::path file = toPath(QDir(m_folder).filePath(name));
    // remove() returns false without an error when nothing was there, and the message then says
    // the file no longer exists.
    if (!std::filesystem::remove(file, ec) || ec) {
        m_prompts.showMessage(MessageIcon::Warning, "Delete File",
                              "The file " + file.string() + " could not be deleted." + TwoLineBreaks +
                                  (ec ? ec.message() : std::string("It no longer exists.")));
    }
    fillFileList(m_folder);
    clearInformation();
    if (m_files->count() > 0) {
        // Keeps the same row, or the last row when the last file was deleted: deleting index 4 of
        // five rows leaves four and selects index 3.
        m_files->setCurrentRow(std::min(row, m_files->count() - 1));
        m_files->currentItem()->setSelected(true);
    }
}

}  // namespace tavelin
