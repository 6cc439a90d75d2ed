/*
 * Lets the user pick a background picture from a folder, or a plain colour, and previews the
 * choice. The constructor lists the folder's .bmp, .gif and .jpg files and builds the layout. It
 * then restores the current state: a named background is selected and loaded through clickFile,
 * and otherwise the plain-colour box is checked. clickFile, setPlainColor and pressSetColor change
 * m_shown (the image the preview shows, null for colour only) and m_frameColor, then redraw
 * through showPreview. After OK the caller reads selectedFile, color, plainColor and useAsStartup.
 */
#include "app/dialogs/backgrounddialog.h"

#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "platform/imagefiles.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelin {

// Scales the longer side to BackgroundPreviewBox and the shorter side by the same ratio, with
// integer division. For example, 480x300 gives 240x150 (240*300/480), and 300x480 gives 150x240. A
// square picture takes the last branch and fills the box.
QSize backgroundPreviewSize(QSize picture)
{
    // An empty or invalid size gets the whole box, so the divisions below never divide by zero.
    if (picture.width() <= 0 || picture.height() <= 0)
        return {BackgroundPreviewBox, BackgroundPreviewBox};
    if (picture.width() > picture.height())
        return {BackgroundPreviewBox, BackgroundPreviewBox * picture.height() / picture.width()};
    return {BackgroundPreviewBox * picture.width() / picture.height(), BackgroundPreviewBox};
}

// The frame colour starts as the map colour, so color() returns current.mapColor until
// pressSetColor picks another.
BackgroundDialog::BackgroundDialog(const std::filesystem::path& backgroundsFolder, const Current& current,
                                   Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_folder(backgroundsFolder), m_prompts(prompts), m_mapColor(current.mapColor),
      m_frameColor(current.mapColor), m_picture(current.picture)
{
    setWindowTitle("Background Graphic Selection");

    m_files = new QListWidget(this);
    m_files->setObjectName("File1");
    // Background pictures are matched ignoring case, as the folder was filled on any system.
    const QDir dir(pathText(backgroundsFolder));
    // The list is also sorted by name ignoring case, so capitals do not change the order.
    m_files->addItems(dir.entryList({"*.bmp", "*.gif", "*.jpg"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // A click goes through clickFile with the item's text, the same path the constructor takes
    // when it restores the current background.
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { clickFile(item->text()); });

    m_preview = new QLabel(this);
    m_preview->setObjectName("BackFrame");
    // Auto-fill paints the label with its Window palette colour. showPreview sets that colour to
    // the frame colour, so a plain-colour choice shows as a filled box.
    m_preview->setAutoFillBackground(true);
    m_preview->setAlignment(Qt::AlignCenter);

    m_startup = new QCheckBox("Use as Startup for new maps", this);
    m_plain = new QCheckBox("Use plain color background", this);
    // clicked passes the box's new checked state straight to setPlainColor.
    connect(m_plain, &QCheckBox::clicked, this, &BackgroundDialog::setPlainColor);

    auto* setColor = new QPushButton("Set Background Color", this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    connect(setColor, &QPushButton::clicked, this, &BackgroundDialog::pressSetColor);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Select Background Graphic:", this));
    left->addWidget(m_files, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Background Preview:", this));
    auto* box = new QWidget(this);
    // The extra 4 pixels match the label size showPreview sets: the scaled picture plus 4.
    box->setFixedSize(BackgroundPreviewBox + 4, BackgroundPreviewBox + 4);
    auto* boxLayout = new QGridLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // Anchored top-left, so a label shrunk for a non-square picture sits in the corner of the
    // fixed box.
    boxLayout->addWidget(m_preview, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(box);
    right->addWidget(m_startup);
    right->addWidget(m_plain);
    right->addWidget(setColor);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The box starts checked when no background is used, and the current picture is shown only
    // when one is.
    m_plain->setChecked(!current.useBackground);
    m_shown = current.useBackground ? m_picture : QImage();
    // Restores the current file by name. clickFile reads it again from the folder, replacing
    // m_picture. When no item matches, the current picture stays in the preview.
    if (current.useBackground && !current.mapBackground.isEmpty()) {
        const QList<QListWidgetItem*> found = m_files->findItems(current.mapBackground, Qt::MatchExactly);
        if (!found.isEmpty()) {
            m_files->setCurrentItem(found.first());
            clickFile(found.first()->text());
        }
        m_plain->setChecked(false);
    }
    // Needed even when clickFile did not run, to paint the frame colour and set the size for the
    // starting state.
    showPreview();
}

// The current item counts only while it is also selected; a current but unselected item gives an
// empty name.
QString BackgroundDialog::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool BackgroundDialog::plainColor() const
{
    return m_plain->isChecked();
}

bool BackgroundDialog::useAsStartup() const
{
    return m_startup->isChecked();
}

QSize BackgroundDialog::previewSize() const
{
    return m_preview->size();
}

QStringList BackgroundDialog::files() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

// Names not in the list are ignored. Picking a file unchecks plain colour before the file is
// loaded.
void BackgroundDialog::clickFile(const QString& name)
{
    const QList<QListWidgetItem*> found = m_files->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    m_files->setCurrentItem(found.first());
    m_plain->setChecked(false);
    loadSelected();
}

// With no selection nothing changes and the preview is not redrawn. Otherwise m_picture and
// m_shown both take the image readPicture returns; if that image is null, showPreview shows only
// the frame colour.
void BackgroundDialog::loadSelected()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const PictureReadResult read = readPicture(m_folder / utf8(name));
    m_picture = read.image;
    m_shown = m_picture;
    showPreview();
}

// Checking drops any colour chosen with pressSetColor and shows the map colour without a picture.
// Unchecking reloads the selected file, or leaves the preview as it was when no file is selected.
void BackgroundDialog::setPlainColor(bool on)
{
    m_plain->setChecked(on);
    if (on) {
        m_shown = QImage();
        m_frameColor = m_mapColor;
        showPreview();
    } else {
        loadSelected();
    }
}

void BackgroundDialog::setUseAsStartup(bool on)
{
    m_startup->setChecked(on);
}

// The colour prompt always starts from the map colour, not from the last chosen frame colour.
// Cancelling changes nothing; a chosen colour checks plain colour and is shown without a picture.
void BackgroundDialog::pressSetColor()
{
    QColor chosen = m_mapColor;
    if (!m_prompts.chooseColor(chosen, "Set Background Color"))
        return;
    m_plain->setChecked(true);
    m_shown = QImage();
    m_frameColor = chosen;
    showPreview();
}

// The frame colour is set first so it also shows around a picture smaller than the box.
void BackgroundDialog::showPreview()
{
    QPalette colours = m_preview->palette();
    colours.setColor(QPalette::Window, m_frameColor);
    m_preview->setPalette(colours);
    // With no picture the label is cleared and grows to the whole box.
    if (m_shown.isNull()) {
        m_preview->clear();
        m_preview->setFixedSize(BackgroundPreviewBox + 4, BackgroundPreviewBox + 4);
        return;
    }
    const QSize size = backgroundPreviewSize(m_shown.size());
    // backgroundPreviewSize already keeps the aspect, so scaling to exactly that size does not
    // distort. Pictures smaller than the box are scaled up too.
    m_preview->setPixmap(QPixmap::fromImage(m_shown.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_preview->setFixedSize(size + QSize(4, 4));
}

}  // namespace tavelin
