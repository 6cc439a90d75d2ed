#pragma once

#include "model/palettetables.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace tavelin {

class PaletteItemFields;
class Prompts;
struct MapModel;

// "Palette Management": edits the graphics of each group of a palette with their game data, the
// segment graphics of path types, the allowed variants and whether the palette builds on a standard
// palette; saves a palette under a new name, deletes palettes and removes unused graphic files.
//
// The editor reads the palettes it edits into tables of its own, so the map's palette and pictures
// stay as they are while it is open. When it saved the map's palette (or a standard palette the
// map's palette builds on), the main window reloads the map's palette afterwards.
class PaletteEditorWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        std::filesystem::path palettesFolder;
        std::string mapPalette;    // the palette the map uses; edited first, never deleted
        int mapStandardBase = 0;   // what the map's palette builds on (1 Basic, 2 Intermediate)
        std::string overrideCode;  // unlocks saving a standard palette; empty: they cannot be saved
        PaletteTables::GroupArray BasicCount{};
        PaletteTables::GroupArray IntermediateCount{};
    };

    PaletteEditorWindow(Setup setup, Prompts& prompts, QWidget* parent = nullptr);
    ~PaletteEditorWindow() override;

    // After the window closed: the map's palette file changed and must be read and loaded again.
    bool mapPaletteChanged() const { return m_mapPaletteChanged; }
    // ... and the standard palette it builds on changed too, so its pictures must load again.
    bool basePaletteChanged() const { return m_basePaletteChanged; }

    // What the editor shows, for tests.
    const PaletteTables& tables() const { return *m_tables; }
    bool changed() const { return m_changed; }
    int group() const;
    int selectedEntry() const;
    QString infoText() const;
    PaletteItemFields& fields() const { return *m_fields; }

    // The window's commands, as its buttons and menu run them.
    bool savePaletteChanges();
    void editAnotherPalette();
    void savePaletteAs();
    void deleteAPalette();
    void removeUnusedGraphics();

public slots:
    // "Close" and the close box: asks about unsaved changes first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildEntryButtons(QGridLayout* layout);
    void watch(QWidget* control, const char* hintText);
    void setInfo(const QString& text);
    // The base palette's folder of group g where inherited entry n's pictures lie; empty for an
    // own entry.
    std::filesystem::path baseGroupFolder(int g, int n) const;
    std::filesystem::path paletteFolder() const;

    // Reads a palette into the editor's tables; a palette without an index file leaves them empty.
    void loadForEditing(const std::string& name, bool reportMissing);
    void showPalette();
    void showFirstGroup();
    void chooseGroup(int groupIndex);
    void fillList();
    void entrySelected(int row);
    void updateEntryButtons();
    void setChanged(bool changed);
    void kindChosen(int kind);

    void addEntry();
    void cloneEntry();
    // After Add or Clone: the new last entry selected, or the group's limit reported.
    void entryAdded(bool added);
    void deleteEntry();
    void moveEntry(int by);
    void saveHex();
    void savePath();
    bool fileNameFits();

    // The waiting panel ("Saving Palette..." and the like) while a folder is copied or deleted.
    void showWaiting(const QString& text);
    void hideWaiting();
    void reportFolderError(int error);
    // The "Choose Palette" dialog in a mode; the chosen name, empty when cancelled.
    std::string choosePalette(int mode);

    Setup m_setup;
    Prompts& m_prompts;
    std::unique_ptr<PaletteTables> m_tables;
    std::unique_ptr<MapModel> m_scratchMap;  // the palette reader's LevelValue and WaterDepth go here
    bool m_changed = false;
    bool m_mapPaletteChanged = false;
    bool m_basePaletteChanged = false;

    QComboBox* m_kind = nullptr;
    std::array<QPushButton*, 5> m_paletteButtons{};  // 0 save, 1 edit another, 2 save as, 4 delete
    QComboBox* m_groups = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_clone = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
    PaletteItemFields* m_fields = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_waiting = nullptr;
};

// What Remove Unused Graphics tells afterwards: how many files went, and which (the first 25 of a
// long list), named relative to the palette's folder.
std::string removedFilesText(const std::string& palette, const std::vector<std::string>& removed);

}  // namespace tavelin
