#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QLabel;

namespace tavelin {

class MapFolderPane;
class Prompts;

// "Open Map File": a folder tree, the map files of the chosen folder and, for the selected file,
// the map's title, credits, palette, description and stored picture, read from the file's header
// without touching the open map. "Open" returns the chosen path; "Delete" deletes a map file after
// asking.
class OpenMapDialog : public QDialog {
    Q_OBJECT
public:
    struct Places {
        std::filesystem::path start;     // the folder of the last map opened or read
        std::filesystem::path maps;      // "Default Folder"
        std::filesystem::path lastUser;  // "Last User Folder" (Main/MapOpenPath)
        std::string currentMapPath;      // selected when it lies in the start folder
    };

    OpenMapDialog(const Places& places, Prompts& prompts, QWidget* parent = nullptr);

    // The chosen map, empty when nothing was chosen.
    const QString& chosenPath() const { return m_result; }

    // What the dialog shows, for its callers and tests.
    QString folder() const;
    QStringList files() const;
    QString selectedFile() const;
    QString titleText() const;
    QString creditsText() const;
    QString paletteText() const;
    QString descriptionText() const;
    bool pictureShown() const;

    // The user's actions: choosing a folder in the tree, a folder toggle, a file, the buttons.
    void chooseFolder(const QString& folder);
    void pressFolderButton(int index);
    void selectFile(const QString& name);
    void pressOpen();
    void pressDelete();

private:
    void showMapInformation(const QString& path);
    void clearInformation();

    Prompts& m_prompts;
    Places m_places;
    QString m_result;

    MapFolderPane* m_pane = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_credits = nullptr;
    QLabel* m_palette = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_picture = nullptr;
};

}  // namespace tavelin
