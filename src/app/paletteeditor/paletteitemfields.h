#pragma once

#include "model/palettetables.h"

#include <QWidget>

#include <array>
#include <filesystem>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavelin {

class PalettePreview;

// The palette editor's fields of one graphic or path type: description, hex text, the file list of
// the group's folder, the modifiers, height, CF and rules, the allowed variants, and for path types
// the 24 configuration buttons with the working copy of the segment file names, "Save" and the
// preview. The window decides what is saved; the fields show a record and read it back.
class PaletteItemFields : public QWidget {
    Q_OBJECT
public:
    explicit PaletteItemFields(QWidget* parent = nullptr);

    // A new group: its folder (whose *.bmp and *.gif files are listed unless `listFiles` is false),
    // the height caption, the save button's caption, configuration 0 selected.
    void setGroup(int group, const std::filesystem::path& folder, bool listFiles);
    // Shows a record; `own` enables the buttons that change it. An inherited record's pictures are
    // shown from `baseFolder`, the base palette's folder of the group.
    void showGraphic(const PaletteGraphic& graphic, bool own, const std::filesystem::path& baseFolder = {});
    void showPath(const PathGraphic& path, bool own, const std::filesystem::path& baseFolder = {});
    // No entry: the fields empty and disabled.
    void clearFields();
    // Re-reads the group folder's file list (after files were removed), keeping the selection.
    void refreshFiles();

    // The file chosen in the list; empty when none is.
    QString selectedFile() const;
    // Stores the fields into a record: a lakes group stores the absolute height; a file list without
    // a selection keeps the record's file name.
    void storeInto(PaletteGraphic& graphic) const;
    void storeInto(PathGraphic& path) const;
    // "Save": the chosen file becomes the working copy's file of the selected configuration.
    void takeFileForConfiguration();

    int selectedConfiguration() const { return m_configuration; }
    void selectConfiguration(int k);
    const std::array<std::string, SegmentFileCount>& segmentFiles() const { return m_segments; }
    PalettePreview& preview() const { return *m_preview; }

signals:
    void saveHexClicked();
    void savePathClicked();
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* control, const char* hintText);
    template <typename Record> void showCommonFields(const Record& record);
    template <typename Record> void storeCommonFields(Record& record) const;
    void selectFile(const std::string& name);
    void showSelectedFile();
    void validateNumber(QLineEdit* box);
    void updateHeightCaption();
    int allowedFlips() const;
    void setModifier(QComboBox* box, int value);
    static int modifierOf(const QComboBox* box);

    int m_group = 0;
    std::filesystem::path m_folder;
    std::filesystem::path m_baseFolder;  // where an inherited record's files lie; empty for own ones
    bool m_listFiles = false;
    int m_configuration = 0;
    std::array<std::string, SegmentFileCount> m_segments;
    std::string m_recordFile;  // the shown graphic's file name as stored
    QString m_focusText;       // what a number box held when it got the focus

    QLineEdit* m_description = nullptr;
    QLineEdit* m_hexText = nullptr;
    QListWidget* m_files = nullptr;
    QComboBox* m_move = nullptr;
    QComboBox* m_toHit = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_cf = nullptr;
    QLineEdit* m_rules = nullptr;
    QButtonGroup* m_flips = nullptr;
    std::array<QRadioButton*, 4> m_flipOptions{};
    QPushButton* m_saveHex = nullptr;
    QWidget* m_configBox = nullptr;
    std::array<QPushButton*, 24> m_configs{};
    QPushButton* m_savePath = nullptr;
    QPushButton* m_previewButton = nullptr;
    PalettePreview* m_preview = nullptr;
};

}  // namespace tavelin
