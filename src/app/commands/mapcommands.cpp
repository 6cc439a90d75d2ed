/*
 * The commands that replace or change the whole map, all working on the shell's DesignerState.
 * Each command first calls the edit session's mapFocusLost, then changes the map, palette or
 * graphics, and most end with the session's mapReplaced and a redraw. A clear from the menu is
 * recorded in m_clears as a ClearStep keyed by the undo snapshot ids just before and after it.
 * Undo and redo note the snapshot id before the session moves, and crossedClear then puts back the
 * properties, add-ons, pictures and file name that the snapshots do not hold.
 */
#include "app/commands/mapcommands.h"

#include "app/dialogs/backgrounddialog.h"
#include "app/dialogs/choosepalettedialog.h"
#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/commands/filecommands.h"
#include "app/dialogs/mappropertiesdialog.h"
#include "app/paletteeditor/paletteeditorwindow.h"
#include "app/commands/paletteloading.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/dialogs/randommapdialog.h"
#include "app/dialogs/statisticsdialog.h"
#include "editing/editsession.h"
#include "editing/statistics.h"
#include "editing/transforms.h"
#include "model/clearing.h"
#include "model/filesystem.h"
#include "model/hexgrid.h"
#include "model/numbers.h"
#include "model/undostore.h"

namespace tavelin {

// The picture is loaded only when the properties say a background is in use and its name, trimmed
// of blanks, is not empty; in every other case any loaded background is dropped, so a map switched
// to a plain colour shows none.
void MapCommands::loadMapBackground()
{
    DesignerState& state = m_shell.state();
    const MapProperties& p = state.map.Properties;
    if (p.UseBackground && !trimmed(p.MapBackground).empty())
        state.graphics.loadBackground(trimmed(p.MapBackground));
    else
        state.graphics.clearBackground();
}

namespace {

// Whether a clear would take anything away: a cell holding something, or an add-on.
bool holdsAnything(const MapModel& map)
{
    // Add-ons count even when every cell is empty.
    if (!map.AddOns.empty())
        return true;
    // Scans the stored columns and rows inclusively and compares each cell with a default-built
    // HexCell; the first cell that differs ends the scan.
    for (int col = StoredFirstColumn; col <= StoredLastColumn; ++col)
        for (int row = StoredFirstRow; row <= StoredLastRow; ++row)
            if (!(map.Grid(col, row) == HexCell{}))
                return true;
    return false;
}

}  // namespace

// kind takes the ClearKind values; StartUp skips every question and never becomes an undo step.
void MapCommands::clearMap(int kind)
{
    DesignerState& state = m_shell.state();
    Prompts& prompts = m_shell.prompts();
    m_shell.session().mapFocusLost();
    if (kind != ClearKind::StartUp) {
        // Read before mayReplaceMap runs, so the later question depends on whether the map was
        // dirty when the command began: a dirty map has already been asked about there and is not
        // asked about twice.
        const bool askedAboutWork = state.map.MapDirty;
        if (!m_files.mayReplaceMap("Save it before clearing this map?"))
            return;
        // Clearing a saved map loses nothing on disk, but the work in front of the user is gone
        // at a keystroke: the clears that keep the map's settings ask first.
        if (!askedAboutWork && kind != ClearKind::NewMap && holdsAnything(state.map) &&
            prompts.ask(MessageIcon::Question, "Clear Map?", "Clear the whole map?") != Answer::Yes)
            return;
    }
    // Kept so that a palette change during a New Map clear can be detected below and the clear
    // made non-undoable.
    const std::string paletteBefore = state.palette.CurrentPalette;
    // Only New Map offers the start-up palette, and only when a different palette is loaded;
    // Cancel here abandons the clear even after mayReplaceMap has agreed.
    if (kind == ClearKind::NewMap && state.palette.CurrentPalette != state.StartupPalette) {
        const Answer answer =
            prompts.ask(MessageIcon::Question, "Use Which Palette?",
                        "The current palette (" + state.palette.CurrentPalette +
                            ") is not the same as your Startup palette (" + state.StartupPalette + ")." + TwoLineBreaks +
                            "Load default Startup palette? (No keeps current palette)");
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::Yes) {
            const std::string previous = state.palette.CurrentPalette;
            // On a failed load only the palette name is put back, and only if the load left it
            // empty; the palette's other tables stay as loadPalette left them.
            if (loadPalette(m_shell, state.StartupPalette, state.palette.StandardBase) != PaletteReadStatus::Ok &&
                state.palette.CurrentPalette.empty())
                state.palette.CurrentPalette = previous;  // the start-up palette is missing: keep the loaded one
        }
    }

    // A clear from the menu is an undo step: the map before it is a snapshot, and what snapshots
    // do not hold is kept here. A change of palette cannot be undone that way (the snapshots are
    // read with the loaded palette's tables), so it starts undo over as a fresh start does.
    bool undoable = kind != ClearKind::StartUp && state.palette.CurrentPalette == paletteBefore;
    // Filled only for an undoable clear; before and after are snapshot ids that crossedClear later
    // matches.
    ClearStep step;
    if (undoable) {
        state.undo.checkpoint(state.map, state.palette);
        // Edits that could not be stored cannot be brought back either.
        undoable = !state.map.UndoPending;
        // The id of the snapshot that now holds the map as it was before the clear.
        step.before = state.undo.snapshotId();
        step.extrasBefore = extrasOfMap();
    }

    // The cleared map is untitled, so the next save has to ask for a name.
    state.CurrentMapPath.clear();
    state.CurrentMapName.clear();
    // The new-map defaults come from the settings file each time, not from the settings already
    // held in memory.
    const NewMapSettings defaults = readNewMapSettings(state.ini());
    tavelin::clearMap(kind, state.map, state.palette, defaults, state.folders.app);
    state.graphics.clearAddOnPictures();
    // New Map and start-up also reset the background and the view, and StartUp always takes this
    // branch.
    if (kind == ClearKind::NewMap || kind == ClearKind::StartUp) {
        loadMapBackground();
        state.view.showBackground = true;
        m_shell.viewOptionsChanged();
        // A new map takes the view settings of the settings file again.
        const AppSettings reread = readAppSettings(state.ini(), ScreenInfo{}, state.folders.app, "");
        state.settings.Zoom = reread.Zoom;
        state.settings.Printing.CurrentPrinter = reread.Printing.CurrentPrinter;
        state.settings.NewMap = reread.NewMap;
        state.settings.HexLOSType = reread.HexLOSType;
        state.settings.HexLOSSize = reread.HexLOSSize;
        state.settings.WhiteLOSSize = reread.WhiteLOSSize;
        state.settings.BaseElevNum = reread.BaseElevNum;
        state.markers = lineOfSightMarkers(reread);
        state.BaseElevNum = reread.BaseElevNum;
    }
    m_shell.session().mapReplaced();
    m_shell.redrawWholeMap(true);
    m_shell.updateCaption();
    if (undoable) {
        // Marking the cleared map as pending makes the checkpoint write a snapshot of it; if the
        // id stays the same as before, nothing was written.
        state.map.UndoPending = true;
        state.undo.checkpoint(state.map, state.palette);
        step.after = state.undo.snapshotId();
        // A snapshot that could not be written leaves the clear pending like any edit, and the
        // map before it is not kept as a step of its own.
        if (step.after != step.before) {
            step.extrasAfter = extrasOfMap();
            m_clears.push_back(std::move(step));
            // Steps older than UndoDepth are dropped from the front, since undo can no longer
            // reach their snapshots.
            if (m_clears.size() > std::size_t(UndoDepth))
                m_clears.pop_front();
        }
    } else {
        // A clear that cannot be undone starts undo over from the cleared map, and every recorded
        // clear step goes with it because its snapshot ids can no longer be reached.
        state.undo.reset(state.map, state.palette);
        m_clears.clear();
    }
    m_shell.updateUndoItems();
}

// Copies everything a clear changes beyond what the undo snapshots keep, including the current
// dirty flag and file name.
MapCommands::MapExtras MapCommands::extrasOfMap() const
{
    DesignerState& state = m_shell.state();
    MapExtras extras;
    extras.properties = state.map.Properties;
    extras.addOns = state.map.AddOns;
    // One picture per add-on, numbered from 1; a missing picture is stored as a null QImage so
    // that index i always belongs to add-on i + 1.
    for (int n = 1; n <= state.map.addOnCount(); ++n) {
        const QImage* picture = state.graphics.addOnPicture(n);
        extras.addOnPictures.push_back(picture ? *picture : QImage());
    }
    extras.levelValue = state.map.LevelValue;
    extras.beyondBasic = state.map.BeyondBasic;
    extras.beyondIntermediate = state.map.BeyondIntermediate;
    extras.dirty = state.map.MapDirty;
    extras.path = state.CurrentMapPath;
    extras.name = state.CurrentMapName;
    return extras;
}

// The counterpart of extrasOfMap, putting a saved side of a clear back into the open map and
// showing it.
void MapCommands::restoreExtras(const MapExtras& extras)
{
    DesignerState& state = m_shell.state();
    state.map.Properties = extras.properties;
    state.map.AddOns = extras.addOns;
    // Pictures are cleared first so that add-ons of the side being left do not keep theirs; null
    // images are set back as they were saved.
    state.graphics.clearAddOnPictures();
    for (std::size_t i = 0; i < extras.addOnPictures.size(); ++i)
        state.graphics.setAddOnPicture(int(i) + 1, extras.addOnPictures[i]);
    state.map.LevelValue = extras.levelValue;
    state.map.BeyondBasic = extras.beyondBasic;
    state.map.BeyondIntermediate = extras.beyondIntermediate;
    state.map.MapDirty = extras.dirty;
    state.CurrentMapPath = extras.path;
    state.CurrentMapName = extras.name;
    // The background is reloaded from the restored properties, since the clear may have changed or
    // dropped it.
    loadMapBackground();
    m_shell.session().mapReplaced();
    m_shell.redrawWholeMap(true);
    m_shell.updateCaption();
}

void MapCommands::crossedClear(std::uint64_t from)
{
    // to is the snapshot the undo or redo arrived at; equal ids mean the session did not move and
    // nothing is restored.
    const std::uint64_t to = m_shell.state().undo.snapshotId();
    if (to == from)
        return;
    // Only a step whose two ids are exactly the ends of the move matches: with before 7 and after
    // 8, an undo from 8 to 7 restores extrasBefore, a redo from 7 to 8 restores extrasAfter, and a
    // move from 8 to 6 restores nothing.
    for (const ClearStep& step : m_clears) {
        if (from == step.after && to == step.before) {
            restoreExtras(step.extrasBefore);
            return;
        }
        if (from == step.before && to == step.after) {
            restoreExtras(step.extrasAfter);
            return;
        }
    }
}

void MapCommands::undo()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    // Pending edits become the snapshot undo starts from, so that a clear just behind them is seen.
    state.undo.checkpoint(state.map, state.palette);
    // Taken after the checkpoint, so from is the snapshot that holds the edits just made.
    const std::uint64_t from = state.undo.snapshotId();
    m_shell.session().undo();
    crossedClear(from);
    m_shell.updateUndoItems();
}

void MapCommands::redo()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    // Redo starts from the current snapshot id as it stands, without writing a checkpoint first.
    const std::uint64_t from = state.undo.snapshotId();
    m_shell.session().redo();
    crossedClear(from);
    m_shell.updateUndoItems();
}

// Any value other than 0 and 1 rotates.
void MapCommands::transform(int which)
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    if (which == 0)
        mirrorMap(state.map);
    else if (which == 1)
        flipMap(state.map);
    else
        rotateMap(state.map);
    m_shell.redrawWholeMap(false);
    m_shell.updateUndoItems();
}

// A clean map may be replaced without a question; on a dirty one only Yes goes on, and
// FileCommands is told that the unsaved work was dropped.
bool MapCommands::mayReplaceWithRandomMap()
{
    DesignerState& state = m_shell.state();
    if (!state.map.MapDirty)
        return true;
    const Answer answer = m_shell.prompts().ask(MessageIcon::Question, "Clear Map?",
                                                std::string("The current map has not been saved.") + TwoLineBreaks +
                                                    "Clear map and create random map?");
    if (answer != Answer::Yes)
        return false;
    m_files.unsavedWorkDropped();
    return true;
}

// Builds the map from randomWorkingValues and gives it the undo store; the caller decides which
// values those are and has already asked about unsaved work.
void MapCommands::generateRandomMap()
{
    DesignerState& state = m_shell.state();
    tavelin::createRandomMap(state.map, state.palette, state.randomWorkingValues, state.random, &state.undo);
    // Pictures and the background are reset after the new map exists, so the background follows
    // the properties the new map has.
    state.graphics.clearAddOnPictures();
    loadMapBackground();
    state.CurrentMapPath.clear();
    state.CurrentMapName.clear();
    m_shell.updateCaption();
    EditSession& session = m_shell.session();
    session.mapReplaced();
    m_shell.redrawWholeMap(true);
    session.resetHexInfoPanel();
    m_shell.updateUndoItems();
}

// The dialog gets mayReplaceWithRandomMap as a callback, so the question about unsaved work is
// asked from inside the dialog before it finishes.
void MapCommands::createRandomMap()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    RandomMapDialog dialog(
        state.randomDialogValues, [this] { return mayReplaceWithRandomMap(); }, m_shell.dialogParent());
    m_shell.prompts().exec(dialog);
    if (dialog.outcome() == RandomMapDialog::Cancelled)
        return;
    // Created keeps the chosen values both for the dialog and as working values, and stores each
    // one under RandomMap as 0Value, 1Value and so on.
    if (dialog.outcome() == RandomMapDialog::Created) {
        state.randomDialogValues = dialog.values();
        state.randomWorkingValues = state.randomDialogValues;
        std::vector<IniEntry> entries;
        for (int i = 0; i < int(state.randomDialogValues.size()); ++i)
            entries.push_back(
                {"RandomMap", std::to_string(i) + "Value", std::to_string(state.randomDialogValues[std::size_t(i)])});
        // A failed write only warns; the map is still generated.
        if (const std::string error = state.ini().writeTexts(entries); !error.empty())
            m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                          "The random map settings could not be stored." + std::string(TwoLineBreaks) +
                                              error);
    } else {
        // The remaining outcome draws lucky working values and leaves the dialog's values
        // untouched.
        drawLuckyValues(state.randomWorkingValues, state.random);
    }
    generateRandomMap();
}

void MapCommands::randomWithLastSettings()
{
    m_shell.session().mapFocusLost();
    if (!mayReplaceWithRandomMap())
        return;
    // Uses randomWorkingValues as they are, which after a lucky map are the values drawn after it.
    generateRandomMap();
}

void MapCommands::feelingLucky()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    if (!mayReplaceWithRandomMap())
        return;
    drawLuckyValues(state.randomWorkingValues, state.random);
    generateRandomMap();
    // The next "Random with Last Settings" makes a lucky map of its own.
    drawLuckyValues(state.randomWorkingValues, state.random);
}

void MapCommands::statistics()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    // The statistics are computed once, before the dialog opens, and do not change while it is
    // shown.
    StatisticsDialog dialog(mapStatistics(state.map, state.palette), m_shell.dialogParent());
    m_shell.prompts().exec(dialog);
}

namespace {

// Stepping up through the standard palettes keeps every graphic a map uses.
bool isStandardUpgrade(const std::string& from, const std::string& to)
{
    // Names compare without regard to case; basic to intermediate or advanced, and intermediate to
    // advanced, count as upgrades, while the same name or any step down does not.
    const bool toHigher = equalsNoCase(to, "intermediate") || equalsNoCase(to, "advanced");
    return (equalsNoCase(from, "basic") && toHigher) ||
           (equalsNoCase(from, "intermediate") && equalsNoCase(to, "advanced"));
}

}  // namespace

void MapCommands::changeMapPalette()
{
    DesignerState& state = m_shell.state();
    PaletteTables& palette = state.palette;
    m_shell.session().mapFocusLost();
    m_shell.setInfoText(" Select Palette for use on this map.");
    const std::string remembered = palette.CurrentPalette;
    QString chosen;
    bool reload = false;
    {
        // The dialog lives only inside this block, so it is closed before any palette is loaded.
        ChoosePaletteDialog dialog(ChoosePaletteDialog::ChangeMapPalette, state.folders.palettes, qs(remembered),
                                   m_shell.prompts(), m_shell.dialogParent());
        m_shell.prompts().exec(dialog);
        chosen = dialog.result();
        // Reload counts only when a palette was chosen.
        reload = !chosen.isEmpty() && dialog.reloadGraphics();
        // The start-up palette is stored even when the map's palette then stays as it is.
        if (!chosen.isEmpty() && dialog.useAsStartup()) {
            state.StartupPalette = utf8(chosen);
            if (const std::string error =
                    state.ini().writeText("MapProperties", "StartupPalette", state.StartupPalette);
                !error.empty())
                m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                              "The start-up palette could not be stored." + std::string(TwoLineBreaks) +
                                                  error);
        }
    }
    const std::string name = utf8(chosen);
    // An empty name means the dialog was cancelled; choosing the loaded palette again does
    // something only with Reload Graphics.
    if (name.empty() || (name == remembered && !reload))
        return;
    // Only a dirty map that is not stepping up through the standard palettes is warned about.
    if (state.map.MapDirty && !isStandardUpgrade(remembered, name)) {
        const Answer answer = m_shell.prompts().ask(
            MessageIcon::Question, "Are You Sure?",
            std::string("Changing to a new palette can result in an existing map design not having the graphics "
                        "available, or the correct graphics.") +
                TwoLineBreaks +
                "It is best to change palettes when beginning a new map design, if possible. Continue to choose a new "
                "palette anyway?");
        if (answer != Answer::Yes)
            return;
    }
    // "Reload Graphics" forgets what is loaded, so that the palette and its bases are read again.
    const int savedType = palette.PaletteType;
    const int savedBase = palette.StandardBase;
    if (reload) {
        palette.PaletteType = 0;
        palette.StandardBase = 0;
    }
    // Taken after the reload reset, so Reload Graphics always passes 0 here and picturesLoaded is
    // false.
    const int previousBase = palette.StandardBase;
    // A standard palette already loaded as the base of the previous one has its pictures in place.
    const bool picturesLoaded =
        (equalsNoCase(name, "basic") && previousBase > 0) || (equalsNoCase(name, "intermediate") && previousBase > 1);
    if (loadPalette(m_shell, name, previousBase, !picturesLoaded) != PaletteReadStatus::Ok) {
        // The old name, type and base, from before the reload reset, come back only when the
        // failed load left the palette unnamed.
        if (palette.CurrentPalette.empty()) {
            palette.CurrentPalette = remembered;
            palette.PaletteType = savedType;
            palette.StandardBase = savedBase;
        }
        return;
    }
    m_shell.session().mapReplaced();
    m_shell.redrawWholeMap(true);
}

void MapCommands::paletteManagement()
{
    DesignerState& state = m_shell.state();
    PaletteTables& palette = state.palette;
    m_shell.session().mapFocusLost();
    // The editor is given the map's palette, its standard base, the stored override code and the
    // basic and intermediate counts.
    PaletteEditorWindow::Setup setup;
    setup.palettesFolder = state.folders.palettes;
    setup.mapPalette = palette.CurrentPalette;
    setup.mapStandardBase = palette.StandardBase;
    setup.overrideCode = state.ini().readText("PaletteEditor", "StandardPaletteCode", "");
    setup.BasicCount = palette.BasicCount;
    setup.IntermediateCount = palette.IntermediateCount;
    bool changed = false;
    bool baseChanged = false;
    {
        // Scoped so the editor is closed before the palette is loaded again.
        PaletteEditorWindow editor(std::move(setup), m_shell.prompts(), m_shell.dialogParent());
        m_shell.prompts().exec(editor);
        changed = editor.mapPaletteChanged();
        baseChanged = editor.basePaletteChanged();
    }
    if (!changed)
        return;
    // A changed base palette is read and loaded again with everything built on it.
    const std::string name = palette.CurrentPalette;
    if (baseChanged) {
        palette.PaletteType = 0;
        palette.StandardBase = 0;
    }
    // With a changed base, -1 is passed instead of the base that was just reset to 0.
    const int previousBase = baseChanged ? -1 : palette.StandardBase;
    loadPalette(m_shell, name, previousBase);
    // The load result is not checked; an emptied name is put back and the map is redrawn in either
    // case.
    if (palette.CurrentPalette.empty())
        palette.CurrentPalette = name;
    m_shell.session().mapReplaced();
    m_shell.redrawWholeMap(true);
}

bool MapCommands::background()
{
    DesignerState& state = m_shell.state();
    // Nothing is shown while the program is starting up.
    if (state.StartingUp)
        return false;
    MapProperties& p = state.map.Properties;
    const BackgroundDialog::Current current{state.graphics.background(), p.UseBackground, qs(p.MapBackground),
                                            colorOf(p.MapColor)};
    BackgroundDialog dialog(state.folders.backgrounds, current, m_shell.prompts(), m_shell.dialogParent());
    if (m_shell.prompts().exec(dialog) != QDialog::Accepted)
        return false;

    const QString file = dialog.selectedFile();
    // The file name is stored even when a plain colour was chosen; UseBackground alone decides
    // whether it is drawn.
    p.MapBackground = utf8(file);
    p.MapColor = storedColor(dialog.color());
    // A picture is only in use when one is chosen and can be found.
    p.UseBackground = !dialog.plainColor() && !file.isEmpty() &&
                      findFileNoCase(state.folders.backgrounds, p.MapBackground).has_value();
    if (dialog.useAsStartup()) {
        // With a plain colour the stored default background is empty, and since the name is
        // cleared in the properties, the open map drops its file name too.
        if (dialog.plainColor())
            p.MapBackground.clear();
        const std::vector<IniEntry> entries{{"MapSettings", "MapBackground", p.MapBackground},
                                            {"MapSettings", "MapColor", std::to_string(p.MapColor)}};
        if (const std::string error = state.ini().writeTexts(entries); !error.empty())
            m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                          "The start-up background could not be stored." + std::string(TwoLineBreaks) +
                                              error);
    }
    // The map counts as changed even when the dialog was accepted with the same values.
    state.map.MapDirty = true;
    loadMapBackground();
    state.view.showBackground = true;
    m_shell.viewOptionsChanged();
    m_shell.redrawWholeMap(true);
    return true;
}

void MapCommands::applyMapProperties(const MapPropertiesDialog& dialog)
{
    DesignerState& state = m_shell.state();
    ProgramWideProperties wide;
    // The dialog writes the map's properties and the program-wide values; the markers are built
    // from the first three and BaseElevNum from the fourth.
    dialog.SetMapPropValues(state.map.Properties, wide);
    state.markers = {wide.HexLOSType, wide.HexLOSSize, wide.WhiteLOSSize};
    state.BaseElevNum = wide.BaseElevNum;
}

void MapCommands::mapProperties()
{
    DesignerState& state = m_shell.state();
    m_shell.session().mapFocusLost();
    // The dialog starts from the current markers and base elevation.
    const ProgramWideProperties wide{Integer(state.markers.HexLOSType), Integer(state.markers.HexLOSSize),
                                     Integer(state.markers.WhiteLOSSize), Integer(state.BaseElevNum)};
    const QImage& back = state.graphics.background();
    // A background is offered to the dialog only when it is in use and a picture is actually
    // loaded.
    const bool backgroundShown = state.map.Properties.UseBackground && !back.isNull();
    MapPropertiesDialog dialog(state.map.Properties, wide, backgroundShown ? &back : nullptr, m_shell.prompts(),
                               m_shell.dialogParent());
    // Set as Default applies the dialog to the open map at once, even if the dialog is later
    // cancelled, then writes the values read back from the state; the dialog is both sender and
    // context, so the captured references are used only while it exists.
    QObject::connect(&dialog, &MapPropertiesDialog::defaultsRequested, &dialog, [this, &state, &dialog] {
        applyMapProperties(dialog);
        const ProgramWideProperties now{Integer(state.markers.HexLOSType), Integer(state.markers.HexLOSSize),
                                        Integer(state.markers.WhiteLOSSize), Integer(state.BaseElevNum)};
        const std::string error = state.ini().writeTexts(mapPropertyDefaultEntries(state.map.Properties, now));
        if (!error.empty())
            m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                          "The default map properties could not be stored." +
                                              std::string(TwoLineBreaks) + error);
    });
    // Only OK marks the map changed and redraws it.
    if (m_shell.prompts().exec(dialog) != QDialog::Accepted)
        return;
    applyMapProperties(dialog);
    state.map.MapDirty = true;
    m_shell.redrawWholeMap(false);
}

}  // namespace tavelin
