/*
 * Runs the "Save as Image" dialog. The file name box is kept in step with three pieces of state:
 * m_folder, m_base and the checked format's extension. The constructor, chooseFormat and
 * pressBrowse rebuild it through rebuildFileName. The size buttons and the width and height boxes
 * share m_custom: leaving a box recomputes it, and refillSizeBoxes rewrites both boxes from it, or
 * from the fixed sizes for High and Low. pressSave resolves the typed name with
 * confirmedImageFile, copies every choice into m_settings and accepts, after which options() reads
 * format, size, m_custom and the saved quality.
 */
#include "app/dialogs/saveimagedialog.h"

#include "app/common/dialoghints.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/filesystem.h"
#include "model/numbers.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tavelin {

namespace {

// Jpg, and any value outside the listed cases, falls through to "jpg".
const char* extensionOf(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::Bmp:
        return "bmp";
    case ImageFileFormat::Png:
        return "png";
    case ImageFileFormat::Jpg:
        break;
    }
    return "jpg";
}

// The high-resolution size is for JPG and PNG files; the caption names the format chosen.
QString highResolutionCaption(ImageFileFormat format)
{
    const QString size = "High-Resolution (3073w x 3775h) - ";
    switch (format) {
    case ImageFileFormat::Bmp:
        return size + "JPG or PNG only";
    case ImageFileFormat::Png:
        return size + "PNG on large memory systems";
    case ImageFileFormat::Jpg:
        break;
    }
    return size + "JPG-only on large memory systems";
}

// The kind handed to the Browse callback; Jpg and any unlisted value give JpgImage.
SaveKind saveKindOf(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::Bmp:
        return SaveKind::BmpImage;
    case ImageFileFormat::Png:
        return SaveKind::PngImage;
    case ImageFileFormat::Jpg:
        break;
    }
    return SaveKind::JpgImage;
}

// The number typed into a size box: the nearest integer, 0 for a text without a number or one too
// large for a 16-bit integer.
int sizeBoxNumber(const QString& text)
{
    // For example, "70000" is above the 16-bit maximum of 32767 and becomes 0, while "-5" stays -5
    // and is passed on as it is.
    const long long value = nearest(NumberOf(utf8(text)));
    return value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()
               ? 0
               : int(value);
}

QString folderOf(const QString& path)
{
    // Appends "/" so the result keeps m_folder's trailing-separator rule, since rebuildFileName
    // joins folder and base with no separator of its own; "C:/maps/River.png" gives "C:/maps/".
    return QFileInfo(path).absolutePath() + "/";
}

}  // namespace

QString confirmedImageFile(const QString& typed, const QString& folder, Prompts& prompts,
                           const std::function<std::string(const std::string& name)>& question)
{
    const QString name = typed.trimmed();
    // A name ending in "/" names a folder, not a file.
    if (name.isEmpty() || name.endsWith('/')) {
        prompts.beep();  // no file named: nothing to save yet
        return {};
    }
    // filePath leaves an absolute name unchanged, which is what the box normally holds after
    // rebuildFileName, and joins a relative one to the folder; cleanPath then folds "..": folder
    // "/m/" with "sub/../x.png" gives "/m/x.png".
    const QString file = QDir::cleanPath(QDir(folder).filePath(name));
    // The question is asked only when the file exists, and any answer but Yes cancels the save.
    if (fileExists(toPath(file)) && prompts.askDefaultNo(MessageIcon::Question, "Overwrite File?",
                                                         question(utf8(QFileInfo(file).fileName()))) != Answer::Yes)
        return {};
    return file;
}

void checkQualityBox(QLineEdit& box)
{
    const long long quality = nearest(NumberOf(utf8(box.text())));
    // "42.4" becomes "42", while "150" or "abc" brings back the earlier text.
    box.setText(quality >= 1 && quality <= 100 ? QString::number(quality) : DialogHints::focusText(&box));
}

int qualityOfBox(const QLineEdit& box)
{
    // Unlike checkQualityBox this never restores text: "0" gives 1 and "250" gives 100.
    return int(std::clamp<long long>(nearest(NumberOf(utf8(box.text()))), 1, 100));
}

QString imageBaseName(const std::string& mapName)
{
    if (mapName.empty())
        return "filename.";
    // fileName drops any folders; a name with no dot gets one added ("River" gives "River."), and
    // only the last dot counts ("a.b.vrx" gives "a.b.").
    const QString name = QFileInfo(qs(mapName)).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name + "." : name.left(dot + 1);
}

// Widgets are built and laid out first, and the stored settings are applied last, so chooseFormat
// finds every widget it touches.
SaveImageDialog::SaveImageDialog(const ImageSaveSettings& settings, const std::string& mapName, Prompts& prompts,
                                 Browse browse, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_browse(std::move(browse)), m_settings(settings)
{
    setWindowTitle("Save as Image");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_hints = new DialogHints(*this);

    // The button index is the format: the group id and format() both cast index i to
    // ImageFileFormat, so this order has to follow the enum's values.
    m_formats[0] = new QRadioButton("Save in Windows BMP format - fixed size Low-Res only", this);
    m_formats[1] = new QRadioButton("Save in JPG format (uses more memory, but file size is much smaller)", this);
    m_formats[2] = new QRadioButton("Save in PNG format (lossless, larger file than JPG)", this);
    auto* formatGroup = new QButtonGroup(this);
    for (int i = 0; i < int(m_formats.size()); ++i) {
        m_formats[std::size_t(i)]->setObjectName(QString("SaveFormat%1").arg(i));
        formatGroup->addButton(m_formats[std::size_t(i)], i);
        m_hints->add(m_formats[std::size_t(i)], " Select Windows BMP or JPG format for file.");
    }
    // Clicking a button runs the same chooseFormat that callers use, so the size frame, the
    // quality box and the file name follow every change.
    connect(formatGroup, &QButtonGroup::idClicked, this, [this](int id) { chooseFormat(ImageFileFormat(id)); });

    m_quality = new QLineEdit(this);
    m_quality->setObjectName("QualityText");
    m_quality->setFixedWidth(48);
    m_hints->addNumberBox(m_quality, " Type in JPG quality (1 is lowest, 100 is highest).");
    // editingFinished fires on Return or when the box loses focus, and checkQualityBox then either
    // keeps a valid number or restores the earlier text.
    connect(m_quality, &QLineEdit::editingFinished, this, [this] { checkQualityBox(*m_quality); });

    m_sizeFrame = new QGroupBox("Image Size", this);
    m_sizeFrame->setObjectName("ImgFrame2");
    // A provisional caption: chooseFormat replaces it with the stored format's caption at the end
    // of the constructor.
    m_sizes[std::size_t(ImageSizeChoice::High)] =
        new QRadioButton(highResolutionCaption(ImageFileFormat::Jpg), m_sizeFrame);
    m_sizes[std::size_t(ImageSizeChoice::Low)] = new QRadioButton("Low Resolution (1537w x 1888h)", m_sizeFrame);
    m_sizes[std::size_t(ImageSizeChoice::Custom)] = new QRadioButton("Specify a Smaller size:", m_sizeFrame);
    auto* sizeGroup = new QButtonGroup(this);
    // The index is the ImageSizeChoice value, as chooseSize and size() both assume.
    for (int i = 0; i < int(m_sizes.size()); ++i) {
        m_sizes[std::size_t(i)]->setObjectName(QString("SizeOption%1").arg(i));
        sizeGroup->addButton(m_sizes[std::size_t(i)], i);
        m_hints->add(m_sizes[std::size_t(i)], " Select desired image size, in pixels.");
    }
    connect(sizeGroup, &QButtonGroup::idClicked, this, [this](int id) { chooseSize(ImageSizeChoice(id)); });
    m_width = new QLineEdit(m_sizeFrame);
    m_width->setObjectName("WidthBox");
    m_height = new QLineEdit(m_sizeFrame);
    m_height->setObjectName("HeightBox");
    for (QLineEdit* box : {m_width, m_height})
        box->setFixedWidth(64);
    m_hints->addNumberBox(m_width, " Type in image Width in pixels (height is calculated).");
    m_hints->addNumberBox(m_height, " Type in Height of image in pixels (width is calculated)");
    // Leaving either box recomputes the other dimension from the one just typed.
    connect(m_width, &QLineEdit::editingFinished, this, &SaveImageDialog::widthLeft);
    connect(m_height, &QLineEdit::editingFinished, this, &SaveImageDialog::heightLeft);

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("FileNameText");
    m_fileName->setMinimumWidth(420);
    auto* browseButton = new QPushButton("Browse...", this);
    browseButton->setObjectName("BrowseButton");
    auto* saveButton = new QPushButton("Save", this);
    saveButton->setObjectName("OkayButton");
    saveButton->setDefault(true);
    auto* cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("CancelButton");
    m_hints->add(saveButton, " Save image with selected options.");
    m_hints->add(cancelButton, " Cancel saving as image and return to main screen.");
    connect(browseButton, &QPushButton::clicked, this, &SaveImageDialog::pressBrowse);
    connect(saveButton, &QPushButton::clicked, this, &SaveImageDialog::pressSave);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* quality = new QHBoxLayout;
    quality->addWidget(new QLabel("JPG Quality (1-100):", this));
    quality->addWidget(m_quality);
    quality->addStretch(1);

    auto* custom = new QHBoxLayout;
    custom->addWidget(m_sizes[std::size_t(ImageSizeChoice::Custom)]);
    custom->addWidget(m_width);
    custom->addWidget(new QLabel("x", m_sizeFrame));
    custom->addWidget(m_height);
    custom->addStretch(1);
    auto* sizes = new QVBoxLayout(m_sizeFrame);
    sizes->addWidget(m_sizes[std::size_t(ImageSizeChoice::High)]);
    sizes->addWidget(m_sizes[std::size_t(ImageSizeChoice::Low)]);
    sizes->addLayout(custom);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel("Filename:", this));
    file->addWidget(m_fileName, 1);
    file->addWidget(browseButton);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    for (QRadioButton* format : m_formats)
        layout->addWidget(format);
    layout->addLayout(quality);
    layout->addWidget(m_sizeFrame);
    layout->addLayout(file);
    layout->addLayout(buttons);
    layout->addWidget(m_hints->statusBar());
    // The dialog takes the layout's size and cannot be resized, in line with the fixed-size window
    // hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The last choices: size, base name, format, file name and quality.
    const int sizeChoice = m_settings.ImageSize >= 0 && m_settings.ImageSize <= 2 ? m_settings.ImageSize : 0;
    // A stored size outside 0..2 falls back to button 0.
    m_sizes[std::size_t(sizeChoice)]->setChecked(true);
    // The stored width and height pass through the export's own sizing as a Custom choice, so
    // m_custom starts as the export would compute it from that pair.
    ImageExportOptions stored;
    stored.size = ImageSizeChoice::Custom;
    stored.customSize = QSize(m_settings.JPG_Width, m_settings.JPG_Height);
    m_custom = exportImageSize(stored);  // the size the picture will have
    m_folder = qs(m_settings.ImagePath);
    // An empty folder stays empty, so the box holds a bare name, which QDir in confirmedImageFile
    // then resolves against the working directory.
    if (!m_folder.isEmpty() && !m_folder.endsWith('/'))
        m_folder += '/';
    m_base = imageBaseName(mapName);
    const int formatChoice = m_settings.ImageType >= 0 && m_settings.ImageType <= 2 ? m_settings.ImageType : 0;
    m_formats[std::size_t(formatChoice)]->setChecked(true);
    // This must come after m_custom, m_folder and m_base are set, because it refills the size
    // boxes and rebuilds the file name; for BMP it also overrides the size checked above with Low.
    chooseFormat(ImageFileFormat(formatChoice));
    // A stored quality outside 1..100 is shown clamped, so 0 appears as 1.
    m_quality->setText(QString::number(std::clamp(int(m_settings.JPGQuality), 1, 100)));
    m_fileName->setFocus();
}

ImageFileFormat SaveImageDialog::format() const
{
    for (int i = 0; i < int(m_formats.size()); ++i)
        if (m_formats[std::size_t(i)]->isChecked())
            return ImageFileFormat(i);
    // Reached only when no format button is checked.
    return ImageFileFormat::Bmp;
}

ImageSizeChoice SaveImageDialog::size() const
{
    for (int i = 0; i < int(m_sizes.size()); ++i)
        if (m_sizes[std::size_t(i)]->isChecked())
            return ImageSizeChoice(i);
    return ImageSizeChoice::Low;
}

void SaveImageDialog::chooseFormat(ImageFileFormat chosen)
{
    // Checking the button here keeps direct calls, which do not pass through a click, in step with
    // the buttons.
    m_formats[std::size_t(chosen)]->setChecked(true);
    const bool bmp = chosen == ImageFileFormat::Bmp;
    // Low is checked before the frame is disabled, so size() reports Low for BMP even though the
    // user can no longer change it.
    if (bmp)
        m_sizes[std::size_t(ImageSizeChoice::Low)]->setChecked(true);
    m_sizeFrame->setEnabled(!bmp);
    m_sizes[std::size_t(ImageSizeChoice::High)]->setText(highResolutionCaption(chosen));
    m_quality->setEnabled(chosen == ImageFileFormat::Jpg);
    // The extension follows the new format; the box's text is replaced, so any path typed by hand
    // is lost.
    rebuildFileName();
    refillSizeBoxes();
}

void SaveImageDialog::chooseSize(ImageSizeChoice chosen)
{
    m_sizes[std::size_t(chosen)]->setChecked(true);
    refillSizeBoxes();
}

void SaveImageDialog::refillSizeBoxes()
{
    const ImageSizeChoice chosen = size();
    // High shows the full map size and Low the half size; Custom shows m_custom, which leaving the
    // Custom choice does not change, so returning to Custom brings back the last custom size.
    QSize shown =
        chosen == ImageSizeChoice::High ? QSize(FullMapWidth, FullMapHeight) : QSize(HalfMapWidth, HalfMapHeight);
    if (chosen == ImageSizeChoice::Custom)
        shown = m_custom;
    m_width->setText(QString::number(shown.width()));
    m_height->setText(QString::number(shown.height()));
    m_width->setEnabled(chosen == ImageSizeChoice::Custom);
    m_height->setEnabled(chosen == ImageSizeChoice::Custom);
}

void SaveImageDialog::rebuildFileName()
{
    m_fileName->setText(m_folder + m_base + extensionOf(format()));
}

void SaveImageDialog::widthLeft()
{
    // Text that is not a number, or is out of 16-bit range, arrives here as 0; refillSizeBoxes
    // then shows the size computed from it in both boxes.
    m_custom = customSizeForWidth(sizeBoxNumber(m_width->text()));
    refillSizeBoxes();
}

void SaveImageDialog::heightLeft()
{
    m_custom = customSizeForHeight(sizeBoxNumber(m_height->text()));
    refillSizeBoxes();
}

void SaveImageDialog::pressBrowse()
{
    if (!m_browse)
        return;
    // The proposal is built from folder, base and format, not from the box, so a path typed by
    // hand is not offered.
    const QString chosen = m_browse(saveKindOf(format()), m_folder + m_base + extensionOf(format()));
    if (chosen.isEmpty())
        return;
    // Only the folder and base are taken from the choice, and the extension stays the checked
    // format's: with JPG checked, picking "D:/out/pic.bmp" gives "D:/out/pic.jpg".
    m_folder = folderOf(chosen);
    m_base = imageBaseName(utf8(QFileInfo(chosen).fileName()));
    rebuildFileName();
}

void SaveImageDialog::pressSave()
{
    const QString file = confirmedImageFile(m_fileName->text(), m_folder, m_prompts, [](const std::string& name) {
        return "The file " + name + " already exists." + TwoLineBreaks + "Overwrite this file?";
    });
    // A cancelled or empty name leaves the dialog open and m_settings untouched.
    if (file.isEmpty())
        return;
    m_settings.JPGQuality = Integer(qualityOfBox(*m_quality));
    // With Low, m_custom is set to the half size, so the stored width and height and
    // options().customSize all match what Low produces.
    if (size() == ImageSizeChoice::Low)
        m_custom = QSize(HalfMapWidth, HalfMapHeight);
    m_settings.ImageType = Integer(format());
    m_settings.ImageSize = Integer(size());
    m_settings.JPG_Width = Integer(m_custom.width());
    m_settings.JPG_Height = Integer(m_custom.height());
    // The folder written to is proposed next time, typed or browsed to.
    m_settings.ImagePath = utf8(folderOf(file));
    // The output path is set before accept, so a caller of exec() finds it filled in after an
    // accepted dialog.
    m_outputPath = file;
    accept();
}

ImageExportOptions SaveImageDialog::options() const
{
    ImageExportOptions options;
    options.format = format();
    options.size = size();
    options.customSize = m_custom;
    // The quality comes from m_settings, which pressSave fills from the box; before a save it is
    // the constructor's setting, clamped again here because that value was never checked.
    options.quality = std::clamp(int(m_settings.JPGQuality), 1, 100);
    return options;
}

}  // namespace tavelin
