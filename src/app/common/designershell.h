#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace tavelin {

class EditSession;
class Prompts;
struct DesignerState;

// What the menu commands and dialogs need of the main window. The main window implements it; the
// commands never reach into its widgets.
class DesignerShell {
public:
    virtual ~DesignerShell() = default;

    virtual DesignerState& state() = 0;
    virtual EditSession& session() = 0;
    virtual Prompts& prompts() = 0;
    // The parent of the dialogs.
    virtual QWidget* dialogParent() = 0;

    // The caption: the program title alone, or followed by " - " and the open map's file name.
    virtual void updateCaption() = 0;
    // A whole-map redraw for a reason outside the edit session (a map read, cleared, generated or
    // transformed, a palette or background change); a path step in progress is dropped.
    virtual void redrawWholeMap(bool rebuildBackground) = 0;
    // The View menu's switches changed (the check marks follow them).
    virtual void viewOptionsChanged() = 0;
    virtual void rebuildRecentFilesMenu() = 0;
    // "&Undo" and "&Redo" follow the undo store.
    virtual void updateUndoItems() = 0;
    // The check mark of "&Tip of the Day" follows ShowTips.
    virtual void updateTipsItem() = 0;
    // The status-bar panel "Info".
    virtual void setInfoText(const QString& text) = 0;
    // Progress while palette pictures load: on the About window during start-up, afterwards in the
    // "Loading Palette..." frame centred over the main window, its bar captioned with `caption`.
    // Pending window events run, user input waits.
    virtual void showProgress(const QString& caption, int done, int total) = 0;
    virtual void endProgress() = 0;
    // The screen map picture as it is shown now (the map file's thumbnail is cut from it); a null
    // image while the map view has none.
    virtual QImage mapPicture() const = 0;
};

}  // namespace tavelin
