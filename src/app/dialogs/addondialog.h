#pragma once

#include "editing/addons.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <filesystem>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tavelin {

class DialogHints;
class Prompts;
struct AddOnRecord;

// "Add-On Graphic Selection": chooses an add-on's picture from the Add-Ons folder, sizes it (in
// metres or hexes, the aspect locked or not), turns it in quarter turns, mirrors, flips and shifts it
// from its anchor hex's centre, and gives it its game data. Width and height are those it has on the
// map: turned sideways, the width is along the picture's height. The preview shows the picture in a dash-dot-dot frame under
// the hex grid it will cover, centred on the anchor hex.
class AddOnDialog : public QDialog {
    Q_OBJECT
public:
    // `editing` is the add-on to edit, null for a new one.
    AddOnDialog(const std::filesystem::path& addOnsFolder, const AddOnRecord* editing, QColor mapColour,
                Prompts& prompts, QWidget* parent = nullptr);

    // The values OK hands over.
    AddOnValues values() const;
    // Chooses a picture of the file list, as a click on it does.
    void chooseFile(const QString& name);
    const QImage& preview() const { return m_shown; }
    QString infoText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* numberBox(const char* name, const char* hintText);
    void leaveBox(QLineEdit* box);
    void leaveSizeBox(QLineEdit* box);
    void reset();
    void drawPreview();
    bool sideways() const;

    Prompts& m_prompts;
    std::filesystem::path m_folder;
    QImage m_picture;
    QImage m_shown;
    QString m_fileName;
    QColor m_mapColour;     // the preview's back colour
    QSize m_storedSize;     // the edited add-on's picture size as recorded
    double m_scaleX = 1.0;  // magnitudes
    double m_scaleY = 1.0;

    QListWidget* m_files = nullptr;
    QLabel* m_preview = nullptr;
    QCheckBox* m_lock = nullptr;
    QCheckBox* m_mirror = nullptr;
    QCheckBox* m_flip = nullptr;
    QComboBox* m_turn = nullptr;
    QLabel* m_imageSize = nullptr;
    QLabel* m_fullResSize = nullptr;
    QLineEdit* m_widthMeters = nullptr;
    QLineEdit* m_heightMeters = nullptr;
    QLineEdit* m_widthHexes = nullptr;
    QLineEdit* m_heightHexes = nullptr;
    QLineEdit* m_offsetHoriz = nullptr;
    QLineEdit* m_offsetVert = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_move = nullptr;
    QComboBox* m_toHit = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_cf = nullptr;
    QLineEdit* m_rules = nullptr;
    DialogHints* m_hints = nullptr;
};

}  // namespace tavelin
