#include "app/commands/paletteloading.h"

#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "editing/editsession.h"

namespace tavelin {

PaletteReadStatus loadPalette(DesignerShell& shell, const std::string& name, int previousBase, bool loadPictures)
{
    DesignerState& state = shell.state();
    PaletteReadOptions options;
    options.IndexOnly = !loadPictures;
    options.PreviousBase = previousBase;
    options.messages = &shell.prompts();
    const GraphicsProgress progress = [&shell](const std::string& caption, int done, int total) {
        shell.showProgress(qs(caption), done, total);
    };
    const PaletteReadStatus status = readPaletteWithGraphics(name, state.palette, state.map, state.graphics, options,
                                                             "Loading " + name + " Graphics...", progress);
    shell.endProgress();
    if (status != PaletteReadStatus::Ok)
        return status;
    // The pictures not drawn yet are decoded on a thread of their own while the user works; during
    // start-up only once the first map has been painted (the main window starts it).
    if (loadPictures && !state.StartingUp)
        state.graphics.decodeInBackground();
    else if (!loadPictures)
        state.graphics.endHoldersAtPalette(state.palette);
    if (state.map.UseCount.lastValue() < state.palette.UseSpan + 20)
        state.map.UseCount.enlarge(state.palette.UseSpan + 20);
    shell.session().paletteLoaded();
    return status;
}

}  // namespace tavelin
