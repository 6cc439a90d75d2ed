/*
 * Builds a multi-map JPG image from a folder pane, a preview and a 2 x 2 matrix of slots. Picking
 * a map file reads its header and keeps its stored thumbnail in m_thumbnail, and Add copies that
 * thumbnail and the selected path into a slot. m_matrix holds each slot's path and flip and mirror
 * flags, while m_pictures holds the picture shown for that slot; the two arrays are kept in step
 * by slot index. Every change to the matrix or the resolution recomputes the memory estimate shown
 * above the matrix. Save writes the chosen resolution, quality and folder back into the settings
 * and accepts, after which the caller reads options() and outputPath.
 */
#include "app/dialogs/multiimagedialog.h"

#include "app/common/dialoghints.h"
#include "app/dialogs/mapfolderpane.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/dialogs/saveimagedialog.h"
#include "model/filesystem.h"
#include "model/numbers.h"
#include "platform/freememory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tavelin {

namespace {

// Both shown sizes keep the stored picture's 9:11 proportion (half and quarter size), so scaling
// with IgnoreAspectRatio does not distort a stored picture.
constexpr QSize ThumbnailShown{180, 220};  // the stored picture is 360 x 440
constexpr QSize SlotShown{90, 110};
constexpr const char* MultiImageName = "MultiImage.jpg";

// The 16-colour palette's white, light red and green.
const QColor White(255, 255, 255);
const QColor LightRed(255, 0, 0);
const QColor Green(0, 128, 0);

// Scales to exactly `size`, ignoring aspect ratio, with smooth filtering for the label pixmaps.
QPixmap shown(const QImage& picture, QSize size)
{
    return QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

// Groups digits in threes from the right, working on the absolute value and putting the sign back
// afterwards. For example, -1234567 becomes "1234567", then "1234,567" at position 4, then
// "1,234,567" at position 1, and finally "-1,234,567".
QString thousands(long long value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return value < 0 ? "-" + digits : digits;
}

// The dialog keeps its own copies of places and settings; pressSave changes only the copy of the
// settings.
MultiImageDialog::MultiImageDialog(const Places& places, const ImageSaveSettings& settings, Prompts& prompts,
                                   Browse browse, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_browse(std::move(browse)), m_places(places), m_settings(settings)
{
    setWindowTitle("Save Multi-Map Image as JPG");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_hints = new DialogHints(*this);

    m_pane = new MapFolderPane(places.maps, places.lastUser, this);
    // Both folder buttons of the pane share one hint.
    for (int i = 0; i < 2; ++i)
        m_hints->add(m_pane->folderButton(i), " Choose files to make multiple-images of");
    m_hints->add(m_pane->tree(), " Select folder location of map you want to add.");
    m_hints->add(m_pane->fileList(), " Choose map you would like to add.");
    // Showing another folder clears the preview, so Add has nothing to place until a file is
    // picked again.
    connect(m_pane, &MapFolderPane::folderShown, this, [this] { showThumbnail({}); });
    connect(m_pane, &MapFolderPane::fileSelected, this, &MultiImageDialog::showThumbnail);

    m_image = new QLabel(this);
    m_image->setObjectName("Image1");
    m_image->setFixedSize(ThumbnailShown);
    m_image->setFrameShape(QFrame::StyledPanel);

    auto* info = new QGroupBox(this);
    info->setObjectName("MapInfoBox");
    m_includeNames = new QCheckBox("Include Map titles on all", info);
    m_includeNames->setObjectName("IncludeNameCheck");
    m_sizes[0] = new QRadioButton("Low-Res (1537x1888)", info);
    m_sizes[1] = new QRadioButton("Hi-Res (3073x3775)", info);
    for (int i = 0; i < 2; ++i) {
        m_sizes[std::size_t(i)]->setObjectName(QString("SizeOption%1").arg(i));
        m_hints->add(m_sizes[std::size_t(i)], " Choose desired resolution (high uses four times the memory).");
        // Switching resolution changes the memory per map, so the estimate is redone on every
        // click.
        connect(m_sizes[std::size_t(i)], &QRadioButton::clicked, this, &MultiImageDialog::updateMemoryEstimate);
    }
    m_quality = new QLineEdit(info);
    m_quality->setObjectName("QualityText");
    m_quality->setFixedWidth(48);
    m_hints->addNumberBox(m_quality, " Choose JPG Quality (1 is lowest, 100 is highest). Determines filesize.");
    // checkQualityBox is run on the box when editing finishes.
    connect(m_quality, &QLineEdit::editingFinished, this, [this] { checkQualityBox(*m_quality); });
    m_renumber = new QComboBox(info);
    m_renumber->setObjectName("RenumberDrop");
    m_renumber->addItems({"Original", "Continuous", "All 0101"});
    m_hints->add(m_renumber, " Renumber all maps so as to be continuous across maps, or use other method.");
    auto* infoLayout = new QGridLayout(info);
    infoLayout->addWidget(m_includeNames, 0, 0, 1, 2);
    infoLayout->addWidget(m_sizes[0], 1, 0, 1, 2);
    infoLayout->addWidget(m_sizes[1], 2, 0, 1, 2);
    infoLayout->addWidget(new QLabel("JPG Quality (1-100):", info), 3, 0);
    infoLayout->addWidget(m_quality, 3, 1, Qt::AlignLeft);
    infoLayout->addWidget(new QLabel("Hex Numbers:", info), 4, 0);
    infoLayout->addWidget(m_renumber, 4, 1);

    m_memory = new QLabel(this);
    m_memory->setObjectName("MemLabel");
    m_memory->setAutoFillBackground(true);
    m_memory->setAlignment(Qt::AlignCenter);

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("FileNameText");
    m_hints->add(m_fileName, " Enter or browse for filename.");
    auto* browseButton = new QPushButton("Browse...", this);
    browseButton->setObjectName("BrowseButton");
    m_hints->add(browseButton, " Browse to directory desired to save file.");
    connect(browseButton, &QPushButton::clicked, this, &MultiImageDialog::pressBrowse);
    auto* saveButton = new QPushButton("Save", this);
    saveButton->setObjectName("OkayButton");
    saveButton->setDefault(true);
    m_hints->add(saveButton, " Save multi-image map.");
    connect(saveButton, &QPushButton::clicked, this, &MultiImageDialog::pressSave);
    auto* cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("CancelButton");
    m_hints->add(cancelButton, " Cancel and return to the main screen.");
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel("Map Preview:", this));
    middle->addWidget(m_image);
    middle->addWidget(info);
    middle->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(m_memory);
    right->addWidget(new QLabel("Map Matrix:", this));
    right->addWidget(buildMatrix());
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(m_pane, 1);
    columns->addLayout(middle);
    columns->addLayout(right);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel("Filename:", this));
    file->addWidget(m_fileName, 1);
    file->addWidget(browseButton);
    file->addSpacing(12);
    file->addWidget(saveButton);
    file->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(file);
    layout->addWidget(m_hints->statusBar());
    resize(980, 600);

    // The last choices: quality, resolution and image folder; the matrix starts empty.
    m_pane->startIn(places.maps);
    m_renumber->setCurrentIndex(int(RenumberMode::Continuous));
    // Resolution index 1 is used only when the saved type is exactly 1; any other value starts in
    // low resolution.
    m_sizes[m_settings.MultiImageType == 1 ? 1 : 0]->setChecked(true);
    m_folder = qs(m_settings.ImagePath);
    // A trailing slash is added so the default file name can be appended directly. An empty folder
    // leaves just the bare name.
    if (!m_folder.isEmpty() && !m_folder.endsWith('/'))
        m_folder += '/';
    m_fileName->setText(m_folder + MultiImageName);
    // A stored quality outside 1..100 is shown clamped into that range.
    m_quality->setText(QString::number(std::clamp(int(m_settings.JPGQuality), 1, 100)));
    // With the matrix still empty, this shows zero required memory and plain "Low-Res"/"Hi-Res"
    // labels.
    updateMemoryEstimate();
}

QWidget* MultiImageDialog::buildMatrix()
{
    auto* matrix = new QFrame(this);
    matrix->setObjectName("Picture1");
    matrix->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(matrix);
    const std::pair<const char*, const char*> buttons[] = {
        {"Add", " Click Add to place a map image at this location."},
        {"Remove", " Click Remove to remove this image from the matrix."},
        {"Flip", " Click Flip to invert (flip) the map vertically when making the image."},
        {"Mirror", " Click Mirror to mirror the map horizontally when making the image."},
    };
    // Slot k sits at row k / 2, column k % 2, so slots 0 and 1 form the top row. Under each
    // picture its four buttons form a 2 x 2 block in the order Add, Remove, Flip, Mirror, named
    // for example "AddButton0".
    for (int k = 0; k < 4; ++k) {
        auto* picture = new QLabel(matrix);
        picture->setObjectName(QString("MultiPic%1").arg(k));
        picture->setFixedSize(SlotShown);
        picture->setFrameShape(QFrame::Box);
        m_slotLabels[std::size_t(k)] = picture;
        auto* column = new QGridLayout;
        column->addWidget(picture, 0, 0, 1, 2, Qt::AlignCenter);
        for (int b = 0; b < 4; ++b) {
            auto* button = new QPushButton(buttons[b].first, matrix);
            button->setObjectName(QString("%1Button%2").arg(buttons[b].first).arg(k));
            m_hints->add(button, buttons[b].second);
            column->addWidget(button, 1 + b / 2, b % 2);
            // `b` is captured by value, so each button calls its own action for its own slot.
            connect(button, &QPushButton::clicked, this, [this, k, b] {
                switch (b) {
                case 0:
                    pressAdd(k);
                    break;
                case 1:
                    pressRemove(k);
                    break;
                case 2:
                    pressFlip(k);
                    break;
                default:
                    pressMirror(k);
                    break;
                }
            });
        }
        grid->addLayout(column, k / 2, k % 2);
    }
    return matrix;
}

void MultiImageDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Files may have come or gone while another window was in front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_pane->refreshFiles();
}

void MultiImageDialog::showThumbnail(const QString& path)
{
    // Cleared before anything is read, so any failure below leaves no thumbnail and Add does
    // nothing.
    m_thumbnail = QImage();
    m_image->clear();
    if (path.isEmpty())
        return;
    const std::optional<MapHeader> header = readChosenMapHeader(path, m_prompts);
    // Maps older than V0.80 carry no picture, and a map without a picture cannot be placed.
    if (!header || header->version < "V0.80" || header->thumbnail.empty())
        return;
    QImage picture;
    // The header's thumbnail bytes are decoded in whatever image format QImage detects; bytes it
    // cannot decode are treated like a missing picture.
    if (!picture.loadFromData(header->thumbnail.data(), int(header->thumbnail.size())))
        return;
    m_thumbnail = picture;
    m_image->setPixmap(shown(picture, ThumbnailShown));
}

void MultiImageDialog::showSlot(int slot)
{
    // An empty picture means an empty slot, and its label is cleared.
    const QImage& picture = m_pictures[std::size_t(slot)];
    if (picture.isNull())
        m_slotLabels[std::size_t(slot)]->clear();
    else
        m_slotLabels[std::size_t(slot)]->setPixmap(shown(picture, SlotShown));
}

void MultiImageDialog::pressAdd(int slot)
{
    MultiMapSlot& s = m_matrix[std::size_t(slot)];
    // Without a current thumbnail the slot keeps its picture and path.
    if (!m_thumbnail.isNull()) {
        m_pictures[std::size_t(slot)] = m_thumbnail;
        s.path = toPath(m_pane->selectedPath());
        showSlot(slot);
        updateMemoryEstimate();
    }
    // The flags are reset because the newly placed picture is stored unflipped.
    s.flip = s.mirror = false;
}

void MultiImageDialog::pressRemove(int slot)
{
    // Resets the slot to a default MultiMapSlot. The memory estimate is redone because the matrix
    // extent may shrink.
    m_matrix[std::size_t(slot)] = MultiMapSlot{};
    m_pictures[std::size_t(slot)] = QImage();
    showSlot(slot);
    updateMemoryEstimate();
}

void MultiImageDialog::pressFlip(int slot)
{
    QImage& picture = m_pictures[std::size_t(slot)];
    if (picture.isNull())
        return;
    // mirrored(false, true) flips top to bottom. Toggling the flag keeps it in step with the
    // picture, so two flips restore both.
    picture = picture.mirrored(false, true);
    m_matrix[std::size_t(slot)].flip = !m_matrix[std::size_t(slot)].flip;
    // Neither flipping nor mirroring changes which slots are filled, so the memory estimate is not
    // redone.
    showSlot(slot);
}

void MultiImageDialog::pressMirror(int slot)
{
    QImage& picture = m_pictures[std::size_t(slot)];
    if (picture.isNull())
        return;
    // mirrored(true, false) swaps left and right.
    picture = picture.mirrored(true, false);
    m_matrix[std::size_t(slot)].mirror = !m_matrix[std::size_t(slot)].mirror;
    showSlot(slot);
}

bool MultiImageDialog::highResolution() const
{
    return m_sizes[1]->isChecked();
}

void MultiImageDialog::updateMemoryEstimate()
{
    const MatrixExtent extent = matrixExtent(m_matrix);
    // Free memory is re-queried on every update, so the figure follows other programs' use.
    m_available = FreeMemory(m_places.meminfo);
    const long long available = nearest(m_available);
    // A flat 50 MB per placed map at low resolution and 100 MB at high resolution, based on the
    // number of maps the extent counts.
    m_required = extent.maps() * (highResolution() ? 100 : 50);
    m_memory->setText("Approx. Additional Memory Req'd / Avail: " + thousands(m_required) + " / " +
                      thousands(available) + " MB");
    // Short when less is available than required. Tight when a 10% margin is missing: 200 MB
    // required with 210 available gives 220 > 210, so the state is Tight. Otherwise Enough.
    m_memoryState = available < m_required         ? MemoryState::Short
                    : m_required * 1.1 > available ? MemoryState::Tight
                                                   : MemoryState::Enough;
    QPalette colours = m_memory->palette();
    // Short shows white text on light red, Tight shows light red text on white, and Enough shows
    // green text on white.
    colours.setColor(QPalette::WindowText, m_memoryState == MemoryState::Short   ? White
                                           : m_memoryState == MemoryState::Tight ? LightRed
                                                                                 : Green);
    colours.setColor(QPalette::Window, m_memoryState == MemoryState::Short ? LightRed : White);
    m_memory->setPalette(colours);

    // The radio labels show the real output size only once at least one map is placed.
    if (extent.maps() > 0) {
        // The picture's real size for each resolution.
        const QSize low = multiMapImageSize(extent, false), high = multiMapImageSize(extent, true);
        m_sizes[0]->setText(QString("Low-Res (%1x%2)").arg(low.width()).arg(low.height()));
        m_sizes[1]->setText(QString("Hi-Res (%1x%2)").arg(high.width()).arg(high.height()));
    } else {
        m_sizes[0]->setText("Low-Res");
        m_sizes[1]->setText("Hi-Res");
    }
}

QString MultiImageDialog::memoryText() const
{
    return m_memory->text();
}

void MultiImageDialog::pressBrowse()
{
    // Without a browse callback the button does nothing.
    if (!m_browse)
        return;
    // The save dialog starts in the Maps folder, proposing the name in the box.
    const QString proposed = QDir(pathText(m_places.maps)).filePath(QFileInfo(m_fileName->text()).fileName());
    // An empty result, as from a cancelled save dialog, leaves the folder and the name unchanged.
    const QString chosen = m_browse(SaveKind::JpgImage, proposed);
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // The chosen folder becomes m_folder. The name is rebuilt from imageBaseName of the chosen
    // file name followed by "jpg".
    m_folder = file.absolutePath() + "/";
    m_fileName->setText(m_folder + imageBaseName(utf8(file.fileName())) + "jpg");
}

void MultiImageDialog::pressSave()
{
    // Re-estimating first makes the check below use current free memory.
    updateMemoryEstimate();
    // The user may still go ahead, and only a Yes answer continues.
    if (m_required > m_available) {
        const std::string question = "Vamor has calculated that you need approximately " + utf8(thousands(m_required)) +
                                     " MB of memory, but you have only " + utf8(thousands(nearest(m_available))) +
                                     " available. The image may print very slowly or not at all." + TwoLineBreaks +
                                     "Continue with saving the image anyway?";
        if (m_prompts.askDefaultNo(MessageIcon::Information, "Insufficient Memory", question) != Answer::Yes)
            return;
    }
    // With no map placed the dialog closes as cancelled, after any memory prompt has been
    // answered.
    if (matrixExtent(m_matrix).maps() == 0) {
        reject();
        return;
    }
    // The name in the box is checked together with m_folder, and the lambda supplies the overwrite
    // question. An empty result keeps the dialog open.
    const QString file = confirmedImageFile(m_fileName->text(), m_folder, m_prompts, [](const std::string& name) {
        return "The image " + name + " already exists." + TwoLineBreaks + "Would you like to overwrite it?";
    });
    if (file.isEmpty())
        return;
    // The matrix is compacted only on this path, right before it is handed on through options().
    compactMatrix(m_matrix);
    // The settings copy changes only here, after every check has passed.
    m_settings.MultiImageType = highResolution() ? 1 : 0;
    m_settings.JPGQuality = Integer(qualityOfBox(*m_quality));
    // The folder written to is proposed next time, typed or browsed to.
    m_settings.ImagePath = utf8(QFileInfo(file).absolutePath() + "/");
    // Holds the confirmed file for the caller to read after accept.
    m_outputPath = file;
    accept();
}

MultiMapOptions MultiImageDialog::options() const
{
    MultiMapOptions options;
    options.matrix = m_matrix;
    // The index is clamped to the three entries of the drop list.
    options.renumbering = RenumberMode(std::clamp(m_renumber->currentIndex(), 0, 2));
    options.highResolution = highResolution();
    // Quality comes from the settings, which pressSave copied from the box, so the value typed in
    // the box reaches options() only after Save.
    options.quality = std::clamp(int(m_settings.JPGQuality), 1, 100);
    options.titles = m_includeNames->isChecked();
    return options;
}

}  // namespace tavelin
