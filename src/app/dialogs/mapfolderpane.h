#pragma once

#include "model/mapfile.h"

#include <QWidget>

#include <filesystem>
#include <optional>

class QButtonGroup;
class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace tavelin {

class Prompts;

// The map-file side of the Open Map and multi-map dialogs: the "Default Folder" and "Last User
// Folder" toggles (exactly one down), the folder tree under "Look in:" and the list of the shown
// folder's map files ("*.vrx", any case).
class MapFolderPane : public QWidget {
    Q_OBJECT
public:
    // `maps` is shown by "Default Folder", `lastUser` by "Last User Folder".
    MapFolderPane(std::filesystem::path maps, std::filesystem::path lastUser, QWidget* parent = nullptr);

    // Shows `folder` with the toggle that names it down ("Default Folder" for the Maps folder).
    void startIn(const std::filesystem::path& folder);

    QString folder() const { return m_folder; }
    QStringList files() const;
    QString selectedFile() const;  // empty when no file is selected
    QString selectedPath() const;  // folder + file name, empty when no file is selected
    int selectedRow() const;

    // The user's actions: a folder chosen in the tree, a toggle pressed, a file clicked.
    void chooseFolder(const QString& folder);
    void pressFolderButton(int index);
    void selectFile(const QString& name);
    void selectRow(int row);
    // Lists the shown folder again (files come and go while a dialog is open).
    void refreshFiles();

    QPushButton* folderButton(int index) const;
    QTreeView* tree() const { return m_tree; }
    QListWidget* fileList() const { return m_files; }

signals:
    void folderShown(const QString& folder);  // the list shows another folder; no file is selected
    void fileSelected(const QString& path);   // the selection changed; empty when none
    void fileActivated(const QString& path);  // a double click

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void revealCurrentFolder();
    void folderChanged(const QString& folder);
    void fillFileList(const QString& folder);

    std::filesystem::path m_maps;
    std::filesystem::path m_lastUser;
    QString m_folder;
    bool m_changingToggles = false;
    bool m_revealPending = false;  // the chosen folder is kept in view until the user works in the tree

    QButtonGroup* m_toggles = nullptr;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QListWidget* m_files = nullptr;
};

// Two folders are the same when the file system names them alike (case matters on this platform).
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The header of a map file chosen in a dialog. A missing file is told with "No Such File", a file that
// is not a map with "Wrong File Type"; nothing is returned then.
std::optional<MapHeader> readChosenMapHeader(const QString& path, Prompts& prompts);

}  // namespace tavelin
