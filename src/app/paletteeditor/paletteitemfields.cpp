/*
 * Shows one palette graphic or path type in editable fields and writes them back into a record.
 * The owning window calls setGroup to pick the folder whose bitmaps are listed, then showGraphic
 * or showPath to fill the fields, and storeInto to read them back. The current group, folder, base
 * folder, selected configuration and working segment names are shared state that steer which file
 * is selected and how it is previewed. Every list selection goes through showSelectedFile to the
 * PalettePreview, which also follows the flip radio buttons. Focus events on watched controls emit
 * hint texts, and they check the height and CF boxes when focus leaves them.
 */
#include "app/paletteeditor/paletteitemfields.h"

#include "app/paletteeditor/palettepreview.h"
#include "app/common/qtconvert.h"
#include "model/filesystem.h"
#include "model/numbers.h"
#include "model/pathconfig.h"
#include "palette/graphicsstore.h"
#include "platform/imagefiles.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Unselected configuration buttons use this colour; selectConfiguration gives the chosen button
// SelectedConfigColour and puts the previous one back to this one.
constexpr const char* ConfigColour = "background-color: #80ff80;";  // light green
constexpr const char* SelectedConfigColour = "background-color: #ffffff;";

bool isGraphicFile(const fs::directory_entry& entry)
{
    std::error_code ec;
    // The error_code overload means an entry that cannot be inspected counts as not a file,
    // instead of throwing out of the directory loop.
    if (!entry.is_regular_file(ec))
        return false;
    // Lowercasing the extension lets "TREE.BMP" match as well as "tree.bmp".
    const std::string extension = lowerAscii(entry.path().extension().string());
    return extension == ".bmp" || extension == ".gif";
}

QLabel* caption(const char* text, QWidget* parent)
{
    return new QLabel(text, parent);
}

}  // namespace

PaletteItemFields::PaletteItemFields(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_description = new QLineEdit(this);
    m_description->setObjectName("DescText");
    m_description->setMaxLength(DescriptionWidth);
    // watch() stores the hint text as a property and routes this control's focus events through
    // eventFilter.
    watch(m_description, " Description appears as a tooltip for the graphics, helping to identify it.");
    m_hexText = new QLineEdit(this);
    m_hexText->setObjectName("HexText");
    m_hexText->setMaxLength(HexTextWidth);
    watch(m_hexText, " Not required, this text will always print on the map.");
    layout->addWidget(caption("Description:", this), 0, 0);
    layout->addWidget(m_description, 1, 0);
    layout->addWidget(caption("Hex Text (keep short):", this), 2, 0);
    layout->addWidget(m_hexText, 3, 0);

    m_files = new QListWidget(this);
    m_files->setObjectName("FileList");
    watch(m_files, " Choose filename to use for this graphic.");
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { showSelectedFile(); });
    layout->addWidget(m_files, 4, 0, 6, 1);

    auto* numbers = new QGridLayout;
    m_move = new QComboBox(this);
    m_move->setObjectName("MoveDrop");
    m_toHit = new QComboBox(this);
    m_toHit->setObjectName("ToHitDrop");
    // Both boxes offer +0 to +6 and carry the plain number as item data; setModifier and
    // modifierOf work on that data, not on the text.
    for (QComboBox* box : {m_move, m_toHit})
        for (int v = 0; v <= 6; ++v)
            box->addItem(QString("+ %1").arg(v), v);
    watch(m_move, " Movement Modifier, over and above normal and elevation movement.");
    watch(m_toHit, " To-hit modification caused by this terrain or feature.");
    m_heightLabel = caption("Height, Levels:", this);
    m_heightLabel->setObjectName("HeightLabel");
    m_height = new QLineEdit(this);
    m_height->setObjectName("HeightBox");
    watch(m_height, " Feature height in Levels.");
    m_cf = new QLineEdit(this);
    m_cf->setObjectName("CF_Box");
    watch(m_cf, " Construction Factor (CF) for this feature.");
    numbers->addWidget(caption("Move Mod:", this), 0, 0);
    numbers->addWidget(m_move, 0, 1);
    numbers->addWidget(caption("To-Hit Mod:", this), 1, 0);
    numbers->addWidget(m_toHit, 1, 1);
    numbers->addWidget(m_heightLabel, 2, 0);
    numbers->addWidget(m_height, 2, 1);
    numbers->addWidget(caption("CF:", this), 3, 0);
    numbers->addWidget(m_cf, 3, 1);
    layout->addLayout(numbers, 0, 1, 4, 1);

    m_rules = new QLineEdit(this);
    m_rules->setObjectName("RulesBox");
    m_rules->setMaxLength(GameRulesWidth - 1);
    watch(m_rules, " Game rules or description. Only appears on added map info sheet.");
    layout->addWidget(caption("Game Rules:", this), 10, 0);
    layout->addWidget(m_rules, 11, 0, 1, 3);

    auto* flips = new QVBoxLayout;
    m_flips = new QButtonGroup(this);
    const char* flipCaptions[] = {"Orig. Only", "+Mirror Only", "+Flip'd Only", "Allow All"};
    const char* flipTips[] = {"Do not allow mirrored or flipped graphics", "Also allow Mirrored graphics",
                              "Also allow Flipped graphics", "Allow both Mirrored && Flipped graphics"};
    // Button ids 0..3 are the allowed-flips values that allowedFlips() returns and
    // PalettePreview::setAllowedFlips reads.
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(flipCaptions[i], this);
        option->setObjectName(QString("optFlipMirror%1").arg(i));
        option->setToolTip(flipTips[i]);
        m_flips->addButton(option, i);
        m_flipOptions[std::size_t(i)] = option;
        flips->addWidget(option);
    }
    // A click only changes which variant boxes show; the picture is not reread.
    connect(m_flips, &QButtonGroup::idClicked, this, [this](int id) { m_preview->setAllowedFlips(id); });
    layout->addLayout(flips, 4, 1, 3, 1);

    m_saveHex = new QPushButton("Save Hex", this);
    m_saveHex->setObjectName("SaveHexButton");
    watch(m_saveHex, " Save Hex information, including Segment graphics for paths.");
    connect(m_saveHex, &QPushButton::clicked, this, &PaletteItemFields::saveHexClicked);
    layout->addWidget(m_saveHex, 7, 1);

    m_configBox = new QWidget(this);
    m_configBox->setObjectName("ConfigBox");
    auto* configs = new QGridLayout(m_configBox);
    configs->setSpacing(1);
    // The 24 buttons fill 4 rows of 6 (k / 6, k % 6), so the Save button goes on row 4 below them.
    for (int k = 0; k < 24; ++k) {
        auto* button = new QPushButton(QString::number(k), m_configBox);
        button->setObjectName(QString("Config%1").arg(k));
        button->setFixedSize(30, 22);
        button->setToolTip(k == 0 ? QString("Graphic for Button only") : QString(configurationSides(k)));
        button->setStyleSheet(ConfigColour);
        watch(button, " Choose the path segment for which to select graphic.");
        connect(button, &QPushButton::clicked, this, [this, k] { selectConfiguration(k); });
        configs->addWidget(button, k / 6, k % 6);
        m_configs[std::size_t(k)] = button;
    }
    m_savePath = new QPushButton("Save", m_configBox);
    m_savePath->setObjectName("SavePath");
    watch(m_savePath, " Save selected graphic filename for this path segment.");
    connect(m_savePath, &QPushButton::clicked, this, &PaletteItemFields::savePathClicked);
    configs->addWidget(m_savePath, 4, 0, 1, 6);
    layout->addWidget(m_configBox, 0, 2, 6, 1);

    m_preview = new PalettePreview(this);
    layout->addWidget(m_preview, 6, 2, 4, 1);
    m_previewButton = new QPushButton("Preview", this);
    m_previewButton->setObjectName("PreviewButton");
    watch(m_previewButton, " Enlarge hex graphic view to show full detail.");
    // The caption follows the window's visibility after the toggle, so it reads "Close Preview"
    // only while the enlarged picture is open.
    connect(m_previewButton, &QPushButton::clicked, this, [this] {
        QWidget* enlarged = m_preview->enlarged();
        enlarged->setVisible(!enlarged->isVisible());
        m_previewButton->setText(enlarged->isVisible() ? "Close Preview" : "Preview");
    });
    layout->addWidget(m_previewButton, 10, 2);
    // The enlarged picture's own close box closes the preview too.
    m_preview->enlarged()->installEventFilter(this);
}

void PaletteItemFields::watch(QWidget* control, const char* hintText)
{
    control->setProperty("hint", QString::fromUtf8(hintText));
    control->installEventFilter(this);
}

bool PaletteItemFields::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the enlarged window are handled here and never reach the hint or number logic
    // below.
    if (watched == m_preview->enlarged()) {
        if (event->type() == QEvent::Hide)
            m_previewButton->setText("Preview");
        return QWidget::eventFilter(watched, event);
    }
    // Entering a height or CF box records its text so that validateNumber can restore it if the
    // edit turns out invalid.
    if (event->type() == QEvent::FocusIn) {
        emit hint(watched->property("hint").toString());
        if (watched == m_height || watched == m_cf)
            m_focusText = static_cast<QLineEdit*>(watched)->text();
    } else if (event->type() == QEvent::FocusOut && (watched == m_height || watched == m_cf)) {
        validateNumber(static_cast<QLineEdit*>(watched));
    }
    // The filter only observes and always passes the event on, so the controls behave as usual.
    return QWidget::eventFilter(watched, event);
}

void PaletteItemFields::validateNumber(QLineEdit* box)
{
    // The text is parsed and rounded. A negative result restores the text held at focus-in, and
    // any other value replaces the text with its normalized integer.
    const long long value = nearest(NumberOf(utf8(box->text())));
    if (value < 0)
        box->setText(m_focusText);
    else
        box->setText(QString::number(value));
    // In a path group the height caption depends on the CF's sign, so a changed CF has to refresh
    // it.
    if (box == m_cf && isPathGroup(m_group))
        updateHeightCaption();
}

void PaletteItemFields::updateHeightCaption()
{
    // Path types use CF > 0 to choose Height and anything else to choose Depth; for other groups
    // only the water layer reads as depth.
    if (isPathGroup(m_group))
        m_heightLabel->setText(m_cf->text().toInt() > 0 ? "Height, Levels" : "Depth, Levels");
    else
        m_heightLabel->setText(m_group == Layer::Water ? "Depth, Levels:" : "Height, Levels:");
}

void PaletteItemFields::setGroup(int group, const fs::path& folder, bool listFiles)
{
    // These have to be set first, because selectConfiguration and refreshFiles read m_group and
    // m_folder.
    m_group = group;
    m_folder = folder;
    m_listFiles = listFiles;
    selectConfiguration(0);
    m_heightLabel->setText(group == Layer::Water ? "Depth, Levels:" : "Height, Levels:");
    m_saveHex->setText(isPathGroup(group) ? "Save Path" : "Save Hex");
    for (QPushButton* button : m_configs)
        button->setEnabled(isPathGroup(group));
    m_savePath->setEnabled(isPathGroup(group));
    refreshFiles();
}

void PaletteItemFields::refreshFiles()
{
    // The selected name is taken before the list is cleared, so that it can be reselected
    // afterwards.
    const QString selected = selectedFile();
    // With signals blocked, clearing and refilling do not call showSelectedFile for each
    // intermediate change.
    const QSignalBlocker block(m_files);
    m_files->clear();
    if (!m_listFiles)
        return;
    std::vector<std::string> names;
    std::error_code ec;
    // A directory error stops the listing quietly, and the names gathered up to that point are
    // kept.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
        if (isGraphicFile(*it))
            names.push_back(it->path().filename().string());
    // The sort ignores case, so "b.gif" comes before "C.bmp".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lowerAscii(a) < lowerAscii(b); });
    for (const std::string& name : names)
        m_files->addItem(qs(name));
    if (!selected.isEmpty()) {
        const auto found = m_files->findItems(selected, Qt::MatchExactly);
        if (!found.isEmpty())
            m_files->setCurrentItem(found.first());
    }
}

void PaletteItemFields::setModifier(QComboBox* box, int value)
{
    // Items are matched by their data value; for example -2 is not offered, so it is appended as
    // "- 2" and selected.
    int index = box->findData(value);
    if (index < 0) {
        // A value the list does not offer is shown as it is, so that saving keeps it.
        box->addItem(value < 0 ? QString("- %1").arg(-value) : QString("+ %1").arg(value), value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

int PaletteItemFields::modifierOf(const QComboBox* box)
{
    return box->currentData().toInt();
}

// The fields graphics and path types share.
template <typename Record> void PaletteItemFields::showCommonFields(const Record& record)
{
    // The whole widget is enabled here because clearFields disables it.
    setEnabled(true);
    m_description->setText(qs(trimmed(record.Description)));
    m_hexText->setText(qs(trimmed(record.HexText)));
    setModifier(m_move, record.MoveMod);
    setModifier(m_toHit, record.ToHitMod);
    m_height->setText(QString::number(record.Height));
    m_cf->setText(QString::number(record.CF));
    m_rules->setText(qs(trimmed(record.GameRules)));
}

template <typename Record> void PaletteItemFields::storeCommonFields(Record& record) const
{
    record.Description = utf8(m_description->text());
    record.HexText = utf8(m_hexText->text());
    record.MoveMod = toInteger(modifierOf(m_move));
    record.ToHitMod = toInteger(modifierOf(m_toHit));
    // Height and CF are parsed and rounded again here, so text that never lost focus is stored the
    // same way as validated text.
    record.Height = toInteger(nearest(NumberOf(utf8(m_height->text()))));
    record.CF = toInteger(nearest(NumberOf(utf8(m_cf->text()))));
    record.GameRules = utf8(m_rules->text());
}

void PaletteItemFields::showGraphic(const PaletteGraphic& graphic, bool own, const fs::path& baseFolder)
{
    // An own record has an empty base folder; a non-empty one is what marks the record as
    // inherited in showSelectedFile.
    m_baseFolder = own ? fs::path() : baseFolder;
    showCommonFields(graphic);
    // Stored values outside 0..3 select the nearest radio button; for example 7 selects "Allow
    // All".
    const int flips = std::clamp(int(graphic.AllowedFlips), 0, 3);
    for (QRadioButton* option : m_flipOptions)
        option->setEnabled(true);
    m_flipOptions[std::size_t(flips)]->setChecked(true);
    m_configuration = 0;
    m_configBox->setEnabled(false);
    // The stored name is kept so that storeInto can write it back when no list item is selected.
    m_recordFile = trimmed(graphic.FileName);
    m_saveHex->setEnabled(own);
    m_savePath->setEnabled(false);
    // Selecting the file also refreshes the preview through showSelectedFile.
    selectFile(m_recordFile);
}

void PaletteItemFields::showPath(const PathGraphic& path, bool own, const fs::path& baseFolder)
{
    m_baseFolder = own ? fs::path() : baseFolder;
    showCommonFields(path);
    updateHeightCaption();
    // Path types do not use flips, so option 0 is checked and all the options are locked.
    m_flipOptions[0]->setChecked(true);
    for (QRadioButton* option : m_flipOptions)
        option->setEnabled(false);
    // These copies form the working set that takeFileForConfiguration edits and
    // storeInto(PathGraphic&) saves.
    for (std::size_t k = 0; k < m_segments.size(); ++k)
        m_segments[k] = trimmed(path.SegmentFiles[k]);
    m_recordFile.clear();
    m_configBox->setEnabled(true);
    m_saveHex->setEnabled(own);
    m_savePath->setEnabled(own);
    // m_configuration is not reset here, so the same segment stays selected when moving between
    // path types.
    selectFile(m_segments[std::size_t(m_configuration)]);
}

void PaletteItemFields::clearFields()
{
    for (QLineEdit* box : {m_description, m_hexText, m_height, m_cf, m_rules})
        box->clear();
    m_recordFile.clear();
    m_segments = {};
    m_baseFolder.clear();
    {
        // Signals are blocked so the preview is not reloaded half-way; it is cleared explicitly
        // just after.
        const QSignalBlocker block(m_files);
        m_files->setCurrentRow(-1);
        m_files->clearSelection();
    }
    m_preview->clear();
    setEnabled(false);
}

void PaletteItemFields::selectConfiguration(int k)
{
    // Indexes outside 0..23 are ignored and leave the current highlight unchanged.
    if (k < 0 || k >= int(m_configs.size()))
        return;
    m_configs[std::size_t(m_configuration)]->setStyleSheet(ConfigColour);
    m_configuration = k;
    m_configs[std::size_t(k)]->setStyleSheet(SelectedConfigColour);
    // Only path groups map configurations to files; for graphics the highlight changes but the
    // selection does not.
    if (isPathGroup(m_group))
        selectFile(m_segments[std::size_t(k)]);
}

void PaletteItemFields::selectFile(const std::string& name)
{
    // The selection is rebuilt with signals blocked, and showSelectedFile is then called once by
    // hand, so the preview updates even when nothing ends up selected.
    const QSignalBlocker block(m_files);
    m_files->setCurrentRow(-1);
    m_files->clearSelection();
    if (!name.empty()) {
        for (int row = 0; row < m_files->count(); ++row) {
            // Matching ignores case and stops at the first hit; an empty or missing name leaves
            // nothing selected.
            if (equalsNoCase(utf8(m_files->item(row)->text()), name)) {
                m_files->setCurrentRow(row);
                break;
            }
        }
    }
    showSelectedFile();
}

QString PaletteItemFields::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // A current item that is not selected, as after clearSelection, counts as no choice.
    return item && item->isSelected() ? item->text() : QString();
}

void PaletteItemFields::showSelectedFile()
{
    const QString file = selectedFile();
    PictureReadResult read =
        file.isEmpty() ? PictureReadResult{} : readPicture(m_folder / fs::path(utf8(file)), MaxPalettePictureSide);
    // With no list choice, an inherited record shows its stored file from the base folder, located
    // ignoring case.
    if (file.isEmpty() && !m_baseFolder.empty()) {
        // An inherited record: its picture is the base palette's.
        const std::string& name = isPathGroup(m_group) ? m_segments[std::size_t(m_configuration)] : m_recordFile;
        if (const auto found = name.empty() ? std::nullopt : findFileNoCase(m_baseFolder, name))
            read = readPicture(*found, MaxPalettePictureSide);
    }
    // An unreadable or missing picture clears the preview but still applies the flip setting to
    // the variant boxes.
    if (read.status != PictureReadStatus::Ok) {
        m_preview->showPicture({}, false, allowedFlips());
        return;
    }
    // Configuration 0 of a path type is only the type's button picture: no hex outline.
    const bool outline = !(isPathGroup(m_group) && m_configuration == 0);
    m_preview->showPicture(storePicture(read.image), outline, allowedFlips());
}

int PaletteItemFields::allowedFlips() const
{
    // checkedId() is -1 when no option is checked, and that maps to 0 ("Orig. Only").
    return std::max(m_flips->checkedId(), 0);
}

void PaletteItemFields::takeFileForConfiguration()
{
    // With nothing selected, the configuration's file name becomes empty.
    m_segments[std::size_t(m_configuration)] = utf8(selectedFile());
}

void PaletteItemFields::storeInto(PaletteGraphic& graphic) const
{
    storeCommonFields(graphic);
    // A lake's height is its depth, kept as a positive number.
    if (m_group == Layer::Water)
        graphic.Height = toInteger(std::llabs(nearest(NumberOf(utf8(m_height->text())))));
    const QString file = selectedFile();
    // The list choice wins over the stored name; without a choice the stored name is kept
    // unchanged.
    graphic.FileName = file.isEmpty() ? m_recordFile : utf8(file);
    graphic.AllowedFlips = toInteger(allowedFlips());
}

void PaletteItemFields::storeInto(PathGraphic& path) const
{
    storeCommonFields(path);
    // Only the working copy is saved; a list selection that was not taken with "Save" does not
    // affect the path.
    path.SegmentFiles = m_segments;
}

}  // namespace tavelin
