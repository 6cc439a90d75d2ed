#pragma once

#include "app/common/savekind.h"
#include "model/settings.h"
#include "output/multimap.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <filesystem>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavelin {

class DialogHints;
class MapFolderPane;
class Prompts;

// How the memory estimate compares with what is available.
enum class MemoryState { Enough, Tight, Short };  // green on white, light red on white, white on light red

// "Save Multi-Map Image as JPG": map files browsed by folder with the selected file's picture, up to
// four of them placed in a 2 x 2 matrix (each flipped or mirrored as marked), the hex numbering, the
// resolution, the JPG quality and the file, with an estimate of the memory the picture needs. Save
// asks before going on with too little memory and before replacing a file, then compacts the
// matrix and sets the output path; Cancel leaves it empty.
class MultiImageDialog : public QDialog {
    Q_OBJECT
public:
    using Browse = std::function<QString(SaveKind kind, const QString& proposed)>;

    struct Places {
        std::filesystem::path maps;      // "Default Folder", where the dialog starts
        std::filesystem::path lastUser;  // "Last User Folder" (Main/MapOpenPath)
        std::filesystem::path meminfo;   // the memory figures (/proc/meminfo)
    };

    MultiImageDialog(const Places& places, const ImageSaveSettings& settings, Prompts& prompts, Browse browse,
                     QWidget* parent = nullptr);

    // The file to write, empty unless the user confirmed a save.
    const QString& outputPath() const { return m_outputPath; }
    // The matrix (compacted after Save) and the choices to build the picture with.
    MultiMapOptions options() const;
    // "MultiImageType", "JPGQuality" and "ImagePath" as the dialog leaves them.
    const ImageSaveSettings& settings() const { return m_settings; }

    MapFolderPane& pane() const { return *m_pane; }
    bool thumbnailShown() const { return !m_thumbnail.isNull(); }
    QImage slotPicture(int slot) const { return m_pictures[std::size_t(slot)]; }
    QString memoryText() const;
    MemoryState memoryState() const { return m_memoryState; }

    // The user's actions, as the buttons do them.
    void pressAdd(int slot);
    void pressRemove(int slot);
    void pressFlip(int slot);
    void pressMirror(int slot);
    void pressBrowse();
    void pressSave();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildMatrix();
    void showThumbnail(const QString& path);
    void showSlot(int slot);
    void updateMemoryEstimate();
    bool highResolution() const;

    Prompts& m_prompts;
    Browse m_browse;
    Places m_places;
    ImageSaveSettings m_settings;
    MultiMapSlots m_matrix;
    std::array<QImage, 4> m_pictures;
    QImage m_thumbnail;
    QString m_folder;  // the image folder, ending in a separator
    QString m_outputPath;
    int m_required = 0;      // MB
    double m_available = 0;  // MB, as measured
    MemoryState m_memoryState = MemoryState::Enough;

    DialogHints* m_hints = nullptr;
    MapFolderPane* m_pane = nullptr;
    QLabel* m_image = nullptr;
    QCheckBox* m_includeNames = nullptr;
    std::array<QRadioButton*, 2> m_sizes{};
    QLineEdit* m_quality = nullptr;
    QComboBox* m_renumber = nullptr;
    std::array<QLabel*, 4> m_slotLabels{};
    QLabel* m_memory = nullptr;
    QLineEdit* m_fileName = nullptr;
};

// "#,0": whole numbers with thousands separated by commas.
QString thousands(long long value);

}  // namespace tavelin
