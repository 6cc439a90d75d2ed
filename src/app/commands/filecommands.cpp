/*
 * Carries out the File menu's map commands on the shared designer state: opening (dialog, recent
 * list, a path handed over by a second launch), saving under the map's name or a new one, and the
 * unsaved-work question asked before a map is replaced. Reading goes through mayReplaceMap, then
 * readMapFile, then loadMap, which fills the map, palette and graphics; afterwards undo, the
 * caption and the recent files are updated. recoverMapFile reuses loadMap but leaves the map
 * dirty. Saving goes through writeMapFile, and only a successful write clears MapDirty and drops
 * the recovery copy.
 */
#include "app/commands/filecommands.h"

#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/dialogs/openmapdialog.h"
#include "app/commands/paletteloading.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/commands/recoverycopies.h"
#include "app/commands/thumbnail.h"
#include "editing/editsession.h"
#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/programinfo.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The texts for one kind of save dialog: the extension without its dot, the dialog title, and the
// type name that goes into the filter.
struct SaveDialogKind {
    const char* extension;
    const char* title;
    const char* typeName;
};

// Map, and any value not listed, falls through to the map file kind. For example, PngImage gives
// saveFileDialog the filter "PNG Image Files (*.png)".
SaveDialogKind kindOf(SaveKind kind)
{
    switch (kind) {
    case SaveKind::BmpImage:
        return {"bmp", "Save map image in Windows BMP Format", "Bitmap Image"};
    case SaveKind::JpgImage:
        return {"jpg", "Save map image in JPG Format", "JPG Image"};
    case SaveKind::PngImage:
        return {"png", "Save map image in PNG Format", "PNG Image"};
    case SaveKind::Map:
        break;
    }
    return {"vrx", "Save Map File", "Korvane Map"};
}

// Resolves each folder as far as it exists and appends an empty element, so "maps" and "maps/", or
// a path through "..", compare equal. Errors go to ec and are not thrown.
bool sameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return (fs::weakly_canonical(a, ec) / "").lexically_normal() ==
           (fs::weakly_canonical(b, ec) / "").lexically_normal();
}

}  // namespace

// A clean map returns true at once, with no beep and no question. Otherwise Yes goes on only when
// the save succeeds, No drops the recovery copy and goes on, and any other answer returns false.
bool FileCommands::mayReplaceMap(const std::string& question, const std::string& title, bool beepFirst)
{
    DesignerState& state = m_shell.state();
    if (!state.map.MapDirty)
        return true;
    if (beepFirst)
        m_shell.prompts().beep();
    const Answer answer = m_shell.prompts().ask(
        MessageIcon::Question, title, std::string("The current map has not been saved.") + TwoLineBreaks + question);
    if (answer == Answer::Yes)
        return saveBeforeGoingOn();
    if (answer == Answer::No)
        unsavedWorkDropped();
    return answer == Answer::No;
}

void FileCommands::unsavedWorkDropped()
{
    if (m_recovery)
        m_recovery->discard();
}

bool FileCommands::saveBeforeGoingOn()
{
    // A map with a name is saved under it; only an untitled one needs the save dialog.
    if (m_shell.state().CurrentMapPath.empty())
        return saveAs();
    return save();
}

void FileCommands::open()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    // The places the open dialog can start from: the last folder opened, the maps folder, the
    // remembered MapOpenPath and the current map's file.
    const OpenMapDialog::Places places{state.lastOpenFolder, state.folders.maps, toPath(qs(state.MapOpenPath)),
                                       state.CurrentMapPath};
    QString chosen;
    {
        // The dialog lives in its own scope and is gone before the unsaved-work question. That
        // question therefore comes only after a file was chosen, and Cancel in the dialog changes
        // nothing.
        OpenMapDialog dialog(places, m_shell.prompts(), m_shell.dialogParent());
        m_shell.prompts().exec(dialog);
        chosen = dialog.chosenPath();
    }
    if (chosen.isEmpty())
        return;
    if (!mayReplaceMap("Save it before loading a new map?"))
        return;
    readMapFile(toPath(chosen));
}

bool FileCommands::readMapFile(const fs::path& file)
{
    DesignerState& state = m_shell.state();
    const fs::path folder = file.parent_path();
    // The folder is remembered before the read, so it is kept even when the read fails.
    // MapOpenPath changes only for a folder other than the maps folder.
    state.lastOpenFolder = folder;
    if (!sameFolder(folder, state.folders.maps))
        state.MapOpenPath = folderText(folder);
    MapReadResult result;
    if (!loadMap(file, result))
        return false;

    // The name is set before the redraw and updateCaption, so the caption shows the new file.
    state.CurrentMapPath = file.string();
    state.CurrentMapName = file.filename().string();
    m_shell.redrawWholeMap(true);
    m_shell.updateCaption();
    state.map.MapDirty = false;
    if (result.damaged) {
        // What was read is shown, but a Save must not replace the damaged file with it unasked:
        // the map has no file of its own until the user names one.
        state.CurrentMapPath.clear();
        state.map.MapDirty = true;
    }
    state.map.UndoPending = false;
    // Undo restarts from the map as read, so no undo step can lead back into the previous map.
    state.undo.reset(state.map, state.palette);
    m_shell.updateUndoItems();
    reportMissingPalette(result);
    // The temporary work file that holds the open map during a multi-map export never enters the
    // recent files.
    if (file.filename() != TemporaryMapName) {
        state.recent.add(file.string());
        m_shell.rebuildRecentFilesMenu();
    }
    return true;
}

bool FileCommands::recoverMapFile(const fs::path& copy, const std::string& original)
{
    DesignerState& state = m_shell.state();
    MapReadResult result;
    if (!loadMap(copy, result))
        return false;
    // The map belongs to its own file again, which is written only when the user saves.
    state.CurrentMapPath = original;
    // An empty original leaves the map untitled, so a later Save goes through the Save As dialog.
    state.CurrentMapName = original.empty() ? std::string() : fs::path(original).filename().string();
    m_shell.redrawWholeMap(true);
    m_shell.updateCaption();
    // Set dirty, so the recovered work is asked about before another map replaces it.
    state.map.MapDirty = true;
    state.map.UndoPending = false;
    state.undo.reset(state.map, state.palette);
    m_shell.updateUndoItems();
    reportMissingPalette(result);
    return true;
}

void FileCommands::reportMissingPalette(const MapReadResult& result)
{
    DesignerState& state = m_shell.state();
    // A map whose palette is missing is drawn with the one loaded: the status bar says so.
    if (!result.paletteName.empty() && !isPaletteInstalled(state.folders.palettes, result.paletteName)) {
        std::string notice = missingPaletteNotice(result.paletteName, state.palette.CurrentPalette);
        notice[0] = 'P';
        m_shell.setInfoText(qs(notice));
    }
}

bool FileCommands::loadMap(const fs::path& file, MapReadResult& result)
{
    DesignerState& state = m_shell.state();
    // The add-on pictures of the open map stay until the new map has been read.
    std::vector<std::pair<int, fs::path>> addOnImages;
    MapReadContext context;
    context.appFolder = state.folders.app;
    context.palettesFolder = state.folders.palettes;
    context.messages = &m_shell.prompts();
    // The reader calls this when the map names another palette. It succeeds only when loadPalette
    // reports Ok, with the current StandardBase passed on.
    context.switchPalette = [this, &state](const std::string& name) {
        return loadPalette(m_shell, name, state.palette.StandardBase) == PaletteReadStatus::Ok;
    };
    context.addOnImageFound = [&addOnImages](int number, const fs::path& image) {
        addOnImages.emplace_back(number, image);
    };
    result = readMap(file, state.map, state.palette, context);
    if (result.status != MapReadStatus::Ok)
        return false;

    // Reached only after a successful read: the old add-on pictures go, and each collected picture
    // is loaded under its number.
    state.graphics.clearAddOnPictures();
    for (const auto& [number, image] : addOnImages)
        state.graphics.loadAddOnPicture(number, image);
    // The background follows the map just read: its own picture when UseBackground is set,
    // otherwise none.
    if (state.map.Properties.UseBackground)
        state.graphics.loadBackground(state.map.Properties.MapBackground);
    else
        state.graphics.clearBackground();
    // A map read shows its background and its elevation graphics again.
    state.view.showBackground = true;
    state.view.showLevels = true;
    m_shell.viewOptionsChanged();

    EditSession& session = m_shell.session();
    session.mapReplaced();
    if (!state.StartingUp)
        session.resetHexInfoPanel();
    return true;
}

void FileCommands::openRecent(int position)
{
    DesignerState& state = m_shell.state();
    const std::string entry = state.recent.entry(position);
    // A position with no file listed does nothing.
    if (entry.empty())
        return;
    m_shell.session().mapFocusLost();
    if (!mayReplaceMap("Save it before loading a new map?", "Save Map First?", true))
        return;
    // The question comes before the existence check. A file removed since it was listed rebuilds
    // the recent list instead of being read.
    if (!fileExists(entry)) {
        state.recent.rebuild();
        m_shell.rebuildRecentFilesMenu();
        return;
    }
    readMapFile(entry);
}

void FileCommands::receiveHandOff(const QString& path)
{
    DesignerState& state = m_shell.state();
    // A path with nothing there is ignored; one that cannot be read is told by the map reader.
    if (path.isEmpty() || fileReadProblem(toPath(path)).missing)
        return;
    // The hand-over ends start-up, so the read below also resets the hex info panel in loadMap.
    state.StartingUp = false;
    // Its own question with the program title and always a beep. Cancel, or Yes with a save that
    // fails, abandons the hand-over; No drops the recovery copy.
    if (state.map.MapDirty) {
        m_shell.prompts().beep();
        const Answer answer = m_shell.prompts().ask(MessageIcon::Question, ProgramTitle,
                                                    std::string("Current Map has not been saved.") + TwoLineBreaks +
                                                        "Save before loading new file?");
        if (answer == Answer::Cancel || (answer == Answer::Yes && !saveBeforeGoingOn()))
            return;
        if (answer == Answer::No)
            unsavedWorkDropped();
    }
    m_shell.session().mapFocusLost();
    readMapFile(toPath(path));
}

QString FileCommands::saveFileDialog(SaveKind kind, const QString& initialPath)
{
    const SaveDialogKind k = kindOf(kind);
    const QString filter = QString("%1 Files (*.%2)").arg(k.typeName, k.extension);
    QString proposed = initialPath;
    // Loops until a name is accepted or the user cancels. For example, "north" typed for a map
    // becomes "north.vrx", returned at once when no such file exists.
    for (;;) {
        const QString chosen = m_shell.prompts().saveFileName(k.title, filter, proposed, k.extension);
        if (chosen.isEmpty())
            return {};
        // Only the file's own name decides: a dot in a folder name is no extension.
        if (QFileInfo(chosen).fileName().contains('.'))
            return chosen;
        // A dialog that did not add the extension itself: it is added here, and a file of that name
        // is only replaced when the user says so.
        const QString file = chosen + "." + k.extension;
        if (!fileExists(toPath(file)))
            return file;
        const Answer answer = m_shell.prompts().askDefaultNo(
            MessageIcon::Question, "Overwrite File?",
            "The file " + utf8(QFileInfo(file).fileName()) + " already exists." + TwoLineBreaks +
                "Overwrite this file?");
        if (answer == Answer::Yes)
            return file;
        if (answer == Answer::Cancel)
            return {};
        // No: the dialog opens again proposing the extended name, so the user can pick another
        // one.
        proposed = file;
    }
}

bool FileCommands::writeMapFile(const fs::path& file)
{
    DesignerState& state = m_shell.state();
    // The thumbnail is made from the map picture as it is drawn now, and is written together with
    // the map.
    const Bytes thumbnail = makeThumbnail(m_shell.mapPicture());
    const std::string error = writeMap(file, state.map, state.palette, thumbnail);
    if (!error.empty()) {
        m_shell.prompts().showMessage(MessageIcon::Error, "Map Not Saved",
                                      "The map could not be saved as " + file.string() + "." + TwoLineBreaks + error);
        return false;
    }
    if (file.filename() != TemporaryMapName) {
        state.recent.add(file.string());
        m_shell.rebuildRecentFilesMenu();
    }
    return true;
}

bool FileCommands::save()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    if (state.CurrentMapPath.empty())
        return saveAs();
    // A failed write returns before MapDirty is touched, so the map still counts as unsaved.
    if (!writeMapFile(state.CurrentMapPath))
        return false;
    state.map.MapDirty = false;
    // The map is on disk under its name, so its recovery copy is no longer needed.
    unsavedWorkDropped();
    return true;
}

bool FileCommands::saveAs()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    // The dialog starts at the current file, or, for an untitled map, in the last folder saved to.
    const QString initial = state.CurrentMapPath.empty() ? pathText(state.lastSaveFolder) : qs(state.CurrentMapPath);
    const QString chosen = saveFileDialog(SaveKind::Map, initial);
    if (chosen.isEmpty())
        return false;
    // cleanPath removes doubled separators and "." and ".." elements before the path becomes the
    // map's name.
    const fs::path file = toPath(QDir::cleanPath(chosen));
    // The save folder is remembered even when the write below fails.
    state.lastSaveFolder = file.parent_path();
    // The map takes the new name only once it is written there.
    if (!writeMapFile(file))
        return false;
    state.CurrentMapPath = file.string();
    state.CurrentMapName = file.filename().string();
    m_shell.updateCaption();
    state.map.MapDirty = false;
    unsavedWorkDropped();
    return true;
}

}  // namespace tavelin
