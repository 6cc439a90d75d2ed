/*
 * Runs the Open Map File dialog: a MapFolderPane supplies the folder tree and the file list, and
 * its signals drive the information boxes on the right. Selecting a file reads only that file's
 * header through readChosenMapHeader and fills the title, credits, palette, description and
 * picture; showing another folder clears them. Open stores the selected path in m_result and
 * accepts, with the result emptied when the file no longer exists. Delete asks first, removes the
 * file, refreshes the list and selects the same row or the new last one.
 */
#include "app/dialogs/openmapdialog.h"

#include "app/common/dialoghints.h"
#include "app/dialogs/mapfolderpane.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/numbers.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// Size of the preview box; any stored picture is scaled to exactly this size with its aspect ratio
// ignored, so a 360 x 440 picture is halved to 180 x 220.
constexpr int PictureWidth = 180;  // the stored picture is 360 x 440
constexpr int PictureHeight = 220;

// Text that trims to nothing, such as only spaces, is shown as "[none]" instead of an empty box.
QString shownText(const std::string& text)
{
    return trimmed(text).empty() ? QStringLiteral("[none]") : qs(text);
}

// A read-only information box: plain text so header text is never read as rich text, wrapped,
// framed and selectable with the mouse.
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

    m_pane = new MapFolderPane(places.maps, places.lastUser, this);
    // Showing another folder empties the boxes; fileSelected fills them again once a file of the
    // new folder is selected.
    connect(m_pane, &MapFolderPane::folderShown, this, [this] { clearInformation(); });
    connect(m_pane, &MapFolderPane::fileSelected, this, &OpenMapDialog::showMapInformation);
    // Activating a file in the list does the same as pressing Open.
    connect(m_pane, &MapFolderPane::fileActivated, this, [this] { pressOpen(); });

    m_title = valueLabel(this, "TitleLabel");
    m_credits = valueLabel(this, "CreditsLabel");
    m_palette = valueLabel(this, "PaletteLabel");
    m_description = valueLabel(this, "DescLabel");
    m_description->setMinimumHeight(80);
    m_picture = new QLabel(this);
    m_picture->setObjectName("Image1");
    m_picture->setFixedSize(PictureWidth, PictureHeight);
    m_picture->setFrameShape(QFrame::StyledPanel);

    auto* deleteButton = new QPushButton("Delete", this);
    deleteButton->setObjectName("DeleteButton");
    const ButtonRow buttons = confirmButtons(*this, "Open", deleteButton);
    connect(deleteButton, &QPushButton::clicked, this, &OpenMapDialog::pressDelete);
    connect(buttons.ok, &QPushButton::clicked, this, &OpenMapDialog::pressOpen);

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
    // The picture spans rows 1 to 7 beside the four boxes and is top-aligned so that it keeps its
    // fixed size.
    info->addWidget(m_picture, 1, 1, 7, 1, Qt::AlignTop);
    info->setColumnStretch(0, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(info, 1);
    right->addLayout(buttons.layout);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pane, 1);
    layout->addLayout(right, 1);
    resize(820, 560);

    // Open in the start folder with the toggle that names it pressed.
    m_pane->startIn(places.start);
    // The current map is preselected only when its folder is the start folder; otherwise nothing
    // is selected here.
    if (!places.currentMapPath.empty()) {
        const std::filesystem::path current(places.currentMapPath);
        if (sameFolder(current.parent_path(), places.start))
            selectFile(pathText(current.filename()));
    }
    m_pane->fileList()->setFocus();
}

QString OpenMapDialog::folder() const
{
    return m_pane->folder();
}

QStringList OpenMapDialog::files() const
{
    return m_pane->files();
}

QString OpenMapDialog::selectedFile() const
{
    return m_pane->selectedFile();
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
    m_pane->chooseFolder(folder);
}

void OpenMapDialog::pressFolderButton(int index)
{
    m_pane->pressFolderButton(index);
}

void OpenMapDialog::selectFile(const QString& name)
{
    m_pane->selectFile(name);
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
    // An empty path means there is no selection, so the boxes are cleared instead of showing the
    // previous file.
    if (path.isEmpty()) {
        clearInformation();
        return;
    }
    // readChosenMapHeader is given m_prompts; when it returns no header, the boxes keep whatever
    // they showed before.
    const std::optional<MapHeader> read = readChosenMapHeader(path, m_prompts);
    if (!read)
        return;
    const MapHeader& header = *read;
    // Headers older than "V0.52" get "n.a." in three of the boxes, and this path leaves the
    // palette and picture boxes as they were.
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
    // A picture is read only from "V0.80" headers on; data that fails to decode leaves the image
    // null, so the box is cleared rather than keeping the last map's picture.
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
    // With nothing selected, Open does nothing and the dialog stays open.
    const QString path = m_pane->selectedPath();
    if (path.isEmpty())
        return;
    m_result = path;
    // A file that has vanished since it was listed gets a beep and an empty result, but the dialog
    // still accepts, so callers must check chosenPath.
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
    // The row is kept before deleting so the selection can move to the file that takes its place.
    const int row = m_pane->selectedRow();
    m_prompts.beep();
    const Answer answer =
        m_prompts.ask(MessageIcon::Question, "Delete File?",
                      "Delete the map data file " + utf8(name) + "." + TwoLineBreaks + "Are you sure?");
    if (answer != Answer::Yes)
        return;
    std::error_code ec;
    const std::filesystem::path file = toPath(QDir(m_pane->folder()).filePath(name));
    // remove returns false without an error code when the file does not exist, which is reported
    // as "It no longer exists."; in every case the list is refreshed afterwards.
    if (!std::filesystem::remove(file, ec) || ec) {
        m_prompts.showMessage(MessageIcon::Warning, "Delete File",
                              "The file " + file.string() + " could not be deleted." + TwoLineBreaks +
                                  (ec ? ec.message() : std::string("It no longer exists.")));
    }
    m_pane->refreshFiles();
    clearInformation();
    // Example: deleting row 4 of 5 files leaves 4, so min(4, 3) selects the new last row; deleting
    // the only file gives min(0, -1) = -1.
    m_pane->selectRow(std::min(row, int(m_pane->files().size()) - 1));
}

}  // namespace tavelin
