#pragma once

#include "app/common/savekind.h"
#include "model/settings.h"
#include "output/imageexport.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tavelin {

class DialogHints;
class Prompts;

// "Save as Image": the format (BMP, JPG or PNG), the JPG quality, the size (low resolution, a
// smaller size in the map's shape, or high resolution) and the file. BMP is always low resolution.
// The file name box is rebuilt from the image folder, the base name and the format's extension
// whenever one of them changes; the user may also type any path into it. Save asks before replacing
// an existing file and sets the output path; Cancel leaves it empty.
class SaveImageDialog : public QDialog {
    Q_OBJECT
public:
    // The shared save dialog of the given kind, proposing a file: the chosen path or empty.
    using Browse = std::function<QString(SaveKind kind, const QString& proposed)>;

    // `settings` holds the "ImageSave" keys as read; `mapName` is the open map's file name (empty
    // for a map never saved).
    SaveImageDialog(const ImageSaveSettings& settings, const std::string& mapName, Prompts& prompts, Browse browse,
                    QWidget* parent = nullptr);

    // The file to write, empty unless the user confirmed a save.
    const QString& outputPath() const { return m_outputPath; }
    // The choices to build the image with.
    ImageExportOptions options() const;
    // The "ImageSave" keys as the dialog leaves them (written after a save).
    const ImageSaveSettings& settings() const { return m_settings; }

    // The user's actions, as the buttons do them.
    void chooseFormat(ImageFileFormat format);
    void chooseSize(ImageSizeChoice size);
    void pressBrowse();
    void pressSave();

private:
    void refillSizeBoxes();
    void rebuildFileName();
    void widthLeft();
    void heightLeft();
    ImageFileFormat format() const;
    ImageSizeChoice size() const;

    Prompts& m_prompts;
    Browse m_browse;
    ImageSaveSettings m_settings;
    QSize m_custom;
    QString m_folder;  // ends in a separator
    QString m_base;    // a file name without its extension, ending in "."
    QString m_outputPath;

    DialogHints* m_hints = nullptr;
    std::array<QRadioButton*, 3> m_formats{};  // BMP, JPG, PNG
    std::array<QRadioButton*, 3> m_sizes{};    // numbered as ImageSizeChoice
    QGroupBox* m_sizeFrame = nullptr;
    QLineEdit* m_quality = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_fileName = nullptr;
};

// The file a dialog's Save writes: the typed name, in `folder` when it names no folder of its own,
// once the user agreed to replace an existing file (`question` makes the question from the file's
// name). Empty, with a beep, when the box names no file; empty when the user did not agree.
QString confirmedImageFile(const QString& typed, const QString& folder, Prompts& prompts,
                           const std::function<std::string(const std::string& name)>& question);

// The quality box on leaving it: a number 1..100 stays (as a whole number), anything else gives
// back the text the box had when it received the focus.
void checkQualityBox(QLineEdit& box);
// The quality the box names, kept within 1..100.
int qualityOfBox(const QLineEdit& box);

// The base name an image of the open map starts with: the map's file name up to and including its
// last "." ("River.vrx" gives "River."), "filename." for a map never saved.
QString imageBaseName(const std::string& mapName);

}  // namespace tavelin
