#pragma once

#include "app/common/savekind.h"

#include <QString>

#include <filesystem>
#include <string>

namespace tavelin {

class DesignerShell;
class RecoveryCopies;
struct MapReadResult;

// The File menu's file commands: Open, Save, Save As, the recent files, and the reading of a map
// handed over by a second launch.
class FileCommands {
public:
    explicit FileCommands(DesignerShell& shell) : m_shell(shell) {}

    void open();
    // True when the map was written (under its name, or under the name chosen for an untitled map).
    bool save();
    // True when the map was written under the chosen name.
    bool saveAs();
    void openRecent(int position);  // 1..5

    // The unsaved-work question before the open map is replaced. Yes saves the map (see
    // saveBeforeGoingOn) and goes on once it is saved, Cancel abandons the command, No goes on;
    // true when the command may go on.
    bool mayReplaceMap(const std::string& question, const std::string& title = "Save Map First?",
                       bool beepFirst = false);
    // "Yes" to a question about unsaved work: the map is saved under its own name, or through the
    // save dialog when it has none. True when it was written, so that the asking command goes on.
    bool saveBeforeGoingOn();

    // Reads a map file into the open map and shows it: the palette it needs, its background and
    // add-on pictures, the caption; undo starts over and the file heads the recent files. False,
    // with the reader's message, when the file is missing or not a map; the open map is then
    // unchanged and keeps its name.
    bool readMapFile(const std::filesystem::path& file);
    // Reads a recovery copy into the open map: shown like a map read, but unsaved (MapDirty set),
    // named after `original` (empty: untitled), and not in the recent files.
    bool recoverMapFile(const std::filesystem::path& copy, const std::string& original);

    // The recovery copies the open map's unsaved work is kept in (none in some tests).
    void setRecoveryCopies(RecoveryCopies* recovery) { m_recovery = recovery; }
    // The map's unsaved edits were saved or dropped: its recovery copy goes.
    void unsavedWorkDropped();

    // A second launch handed over `path`: after the question about unsaved work the map is read.
    void receiveHandOff(const QString& path);

    // The shared save dialog: the path chosen, or empty on Cancel. A name typed without an
    // extension gets the kind's extension and the dialog is shown again with it.
    QString saveFileDialog(SaveKind kind, const QString& initialPath);

    // Writes the open map and its picture; a failure is reported and leaves MapDirty as it was.
    bool writeMapFile(const std::filesystem::path& file);

private:
    // The reading shared by readMapFile and recoverMapFile: the map, its palette and pictures, the
    // tool panel. False when the file is not a map; `result` says what the reader found.
    bool loadMap(const std::filesystem::path& file, MapReadResult& result);
    // The status bar's note when the map's own palette is not installed.
    void reportMissingPalette(const MapReadResult& result);

    DesignerShell& m_shell;
    RecoveryCopies* m_recovery = nullptr;
};

}  // namespace tavelin
