// The palette editor's palette commands: save, edit another palette, save as, delete, and remove
// unused graphics. Copies and deletes go through the safe palette folder functions, which refuse
// any name that could reach outside the palettes folder.

#include "app/dialogs/choosepalettedialog.h"
#include "app/paletteeditor/paletteeditorwindow.h"
#include "app/paletteeditor/paletteitemfields.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/numbers.h"
#include "palette/palettefolders.h"
#include "palette/paletteindex.h"
#include "palette/paletteprune.h"

#include <QApplication>
#include <QComboBox>

namespace tavelin {

std::string PaletteEditorWindow::choosePalette(int mode)
{
    ChoosePaletteDialog dialog(ChoosePaletteDialog::Mode(mode), m_setup.palettesFolder, qs(m_tables->CurrentPalette),
                               m_prompts, this);
    m_prompts.exec(dialog);
    return utf8(dialog.result());
}

bool PaletteEditorWindow::savePaletteChanges()
{
    const std::string name = m_tables->CurrentPalette;
    if (name.empty())
        return false;
    if (isStandardPaletteName(name)) {
        // Standard maps rely on the standard palettes: only the maintainers' code, kept in the
        // settings, unlocks them. Without one set they cannot be changed at all.
        const std::string code = m_prompts.InputBox(
            "The Standard palettes (Basic, Intermediate and Advanced) cannot be changed, as they are required to be "
            "sure standard maps work properly.",
            "Cannot Change Standard Palette", "");
        if (m_setup.overrideCode.empty() || code != m_setup.overrideCode)
            return false;
    }
    if (equalsNoCase(name, m_setup.mapPalette))
        m_mapPaletteChanged = true;
    // A standard palette the map's palette builds on gives the map's palette its first graphics.
    if ((equalsNoCase(name, BasicPaletteName) && m_setup.mapStandardBase >= 1) ||
        (equalsNoCase(name, IntermediatePaletteName) && m_setup.mapStandardBase >= 2)) {
        m_mapPaletteChanged = true;
        m_basePaletteChanged = true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string error = writePalette(m_setup.palettesFolder, name, *m_tables);
    QApplication::restoreOverrideCursor();
    if (!error.empty()) {
        m_prompts.showMessage(MessageIcon::Error, "Error",
                              "The palette " + name + " could not be saved." + TwoLineBreaks + error);
        return false;
    }
    setChanged(false);
    return true;
}

void PaletteEditorWindow::editAnotherPalette()
{
    const std::string name = m_tables->CurrentPalette;
    if (m_changed && !equalsNoCase(name, BasicPaletteName)) {
        // No and Cancel both go on to the choice of a palette without saving; that choice can still
        // be cancelled, and the changes stay in the editor then.
        const Answer answer = m_prompts.ask(MessageIcon::Question, "Save Changes?",
                                            "The current palette " + name + " has changed." + TwoLineBreaks +
                                                "Save changes before loading a new palette?");
        if (answer == Answer::Yes)
            savePaletteChanges();
    }
    const std::string chosen = choosePalette(ChoosePaletteDialog::Load);
    if (chosen.empty())
        return;
    loadForEditing(chosen, true);
    showPalette();
}

void PaletteEditorWindow::savePaletteAs()
{
    const std::string name = choosePalette(ChoosePaletteDialog::SaveAs);
    // A copy never replaces a standard palette: they are required for standard maps to open.
    if (name.empty() || isStandardPaletteName(name))
        return;
    if (!isPaletteFolderName(name)) {
        m_prompts.showMessage(MessageIcon::Information, "Palette Name Refused", refusedPaletteNameMessage(name));
        return;
    }
    if (equalsNoCase(name, m_tables->CurrentPalette)) {
        // The palette itself under another spelling: replacing it with a copy of itself would delete
        // it first. Its changes are saved instead.
        savePaletteChanges();
        return;
    }
    std::filesystem::path existing;
    if (findPaletteFolder(m_setup.palettesFolder, name, existing).ok()) {
        const Answer answer = m_prompts.ask(MessageIcon::Question, "Replace Palette?",
                                            "The palette " + name + " already exists." + TwoLineBreaks +
                                                "Are you sure you want to replace it with a copy of this palette?");
        if (answer != Answer::Yes)
            return;
        showWaiting("Deleting Old Palette...\nPlease Wait.");
        const PaletteFolderResult deleted = deletePalette(m_setup.palettesFolder, name);
        hideWaiting();
        if (!deleted.ok()) {
            reportFolderError(deleted.error);
            return;
        }
    }
    showWaiting("Saving Palette...\nPlease Wait.");
    const PaletteFolderResult copied = copyPalette(m_setup.palettesFolder, m_tables->CurrentPalette, name);
    hideWaiting();
    if (!copied.ok()) {
        reportFolderError(copied.error);
    } else {
        m_tables->CurrentPalette = name;
        setWindowTitle(qs("Palette Management - " + name));
        savePaletteChanges();
        showFirstGroup();
        setChanged(false);
    }
    m_kind->setEnabled(m_tables->PaletteType == PaletteKind::Standalone);
}

void PaletteEditorWindow::deleteAPalette()
{
    const std::string name = choosePalette(ChoosePaletteDialog::Delete);
    if (name.empty() || isStandardPaletteName(name))
        return;
    // The palette being edited is in use as much as the map's.
    if (equalsNoCase(name, m_setup.mapPalette) || equalsNoCase(name, m_tables->CurrentPalette)) {
        m_prompts.beep();
        m_prompts.showMessage(MessageIcon::Information, "Cannot Delete",
                              "You cannot delete the palette currently in use. Please change palettes first.");
        return;
    }
    showWaiting("Deleting Palette...\nPlease Wait.");
    const PaletteFolderResult deleted = deletePalette(m_setup.palettesFolder, name);
    hideWaiting();
    if (!deleted.ok())
        reportFolderError(deleted.error);
}

void PaletteEditorWindow::removeUnusedGraphics()
{
    const std::string name = m_tables->CurrentPalette;
    if (equalsNoCase(name, BasicPaletteName)) {
        m_prompts.showMessage(MessageIcon::Information, "Sorry",
                              "You cannot remove unused graphics of the Default (Basic) palette.");
        return;
    }
    const Answer answer = m_prompts.ask(
        MessageIcon::Question, "Delete Unused Graphics?",
        "Continuing will remove from the current palette " + name +
            " any graphics that are not actually used by the palette." + TwoLineBreaks +
            "This is useful to compact the size of a palette you'd like to send someone, or post on the Net.");
    if (answer != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The unsaved tables count too: nothing they name goes.
    const UnusedGraphicsReport report =
        tavelin::removeUnusedGraphics(m_setup.palettesFolder, name, m_tables.get(), false);
    QApplication::restoreOverrideCursor();
    m_fields->refreshFiles();
    if (!report.ok())
        m_prompts.showMessage(MessageIcon::Error, "Error",
                              "Error " + std::to_string(report.error) + " occurred." + TwoLineBreaks + report.message);
    setInfo(QString(" %1 unused graphics removed.").arg(report.removed.size()));
    if (report.ok() || !report.removed.empty())
        m_prompts.showMessage(MessageIcon::Information, "Unused Graphics Removed",
                              removedFilesText(name, report.removed));
}

std::string removedFilesText(const std::string& palette, const std::vector<std::string>& removed)
{
    if (removed.empty())
        return "No unused graphics were found in the palette " + palette + ": no file was removed.";
    std::string text = std::to_string(removed.size()) + (removed.size() == 1 ? " file was" : " files were") +
                       " removed from the palette " + palette + ":\n";
    // A long list is cut short so that the message still fits on the screen.
    constexpr std::size_t MaxListed = 25;
    for (std::size_t i = 0; i < removed.size() && i < MaxListed; ++i)
        text += "\n" + removed[i];
    if (removed.size() > MaxListed)
        text += "\n... and " + std::to_string(removed.size() - MaxListed) + " more.";
    return text;
}

}  // namespace tavelin
