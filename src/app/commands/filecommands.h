#pragma once

#include "app/common/savekind.h"

#include <QString>

#include <filesystem>
#include <string>

namespace tavelin {

class DesignerShell;

// The File menu's file commands: Open, Save, Save As, the recent files, and the reading of a map
// handed over by a second launch.
class FileCommands {
public:
    explicit FileCommands(DesignerShell& shell) : m_shell(shell) {}

    void open();
    void save();
    // True when the map was written under the chosen name.
    bool saveAs();
    void openRecent(int position);  // 1..5

    // The unsaved-work question before the open map is replaced. Yes runs Save As and abandons the
    // command, Cancel abandons it, No goes on; true when the command may go on.
    bool mayReplaceMap(const std::string& question, const std::string& title = "Save Map First?",
                       bool beepFirst = false);

    // Reads a map file into the open map and shows it: the palette it needs, its background and
    // add-on pictures, the caption; undo starts over and the file heads the recent files. False,
    // with the reader's message, when the file is missing or not a map; the open map is then
    // unchanged and keeps its name.
    bool readMapFile(const std::filesystem::path& file);

    // A second launch handed over `path`: after the question about unsaved work the map is read.
    void receiveHandOff(const QString& path);

    // The shared save dialog: the path chosen, or empty on Cancel. A name typed without an
    // extension gets the kind's extension and the dialog is shown again with it.
    QString saveFileDialog(SaveKind kind, const QString& initialPath);

    // Writes the open map and its picture; a failure is reported and leaves MapDirty as it was.
    bool writeMapFile(const std::filesystem::path& file);

private:
    DesignerShell& m_shell;
};

}  // namespace tavelin
