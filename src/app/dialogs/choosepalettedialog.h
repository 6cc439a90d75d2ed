#pragma once

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavelin {

class Prompts;

// "Choose Palette": the installed palettes under their two header lines. The palette editor uses
// it to pick a palette to edit (mode 1), to name a copy (mode 2) and to pick a palette to delete
// (mode 4); "Change Map Palette..." uses it to pick the map's palette (mode 5).
class ChoosePaletteDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { Load = 1, SaveAs = 2, Delete = 4, ChangeMapPalette = 5 };

    ChoosePaletteDialog(Mode mode, const std::filesystem::path& palettesFolder, const QString& currentPalette,
                        Prompts& prompts, QWidget* parent = nullptr);

    // The chosen name; empty when cancelled.
    const QString& result() const { return m_result; }
    // Mode 5's check boxes, as they were when the button was pressed.
    bool useAsStartup() const;
    bool reloadGraphics() const;

    // The list as shown (header lines included).
    QStringList entries() const;
    // The user's actions.
    void selectEntry(const QString& name);
    void setNewName(const QString& name);
    void setUseAsStartup(bool on);
    void setReloadGraphics(bool on);
    void pressButton();

private:
    Mode m_mode;
    Prompts& m_prompts;
    QString m_result;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_startup = nullptr;
    QCheckBox* m_reload = nullptr;
};

}  // namespace tavelin
