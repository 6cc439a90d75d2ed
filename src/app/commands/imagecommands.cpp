/*
 * Exports the open map, or a grid of several maps, as one image file, with a progress frame drawn
 * over the main window while the image is built. Each export reads the image settings, runs a
 * modal dialog, writes the choices back to the ini file, adds the designer's marker and
 * base-elevation values, and passes showPercent to the output function as its progress callback.
 * The frame is built once, hidden, and is shown, updated and hidden around each build. The
 * multi-map export also restores the open map and clears its name when that fails.
 */
#include "app/commands/imagecommands.h"

#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/commands/filecommands.h"
#include "app/dialogs/multiimagedialog.h"
#include "app/commands/paletteloading.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/dialogs/saveimagedialog.h"
#include "editing/editsession.h"
#include "model/filesystem.h"
#include "output/multimap.h"
#include "platform/freememory.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tavelin {

namespace {

// The hourglass while an image is built.
class WaitCursor {
public:
    // The override cursor is undone when the object leaves its scope, on every way out of it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Lets the finished bar be seen for a moment; the window is still drawn, input waits.
void pause(int milliseconds)
{
    // A local event loop that a single-shot timer quits, excluding user input events while it
    // runs.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void reportSettingsError(Prompts& prompts, const std::string& error)
{
    if (!error.empty())
        prompts.showMessage(MessageIcon::Warning, "Settings Not Saved",
                            "The image settings could not be stored." + std::string(TwoLineBreaks) + error);
}

}  // namespace

// The frame is built once, hidden, at a fixed 320 by 84, as a child of the dialog parent, which
// owns it and its children.
ImageCommands::ImageCommands(DesignerShell& shell, FileCommands& files) : m_shell(shell), m_files(files)
{
    QWidget* window = m_shell.dialogParent();
    m_frame = new QFrame(window);
    m_frame->setObjectName("MakeImageFrame");
    m_frame->setFrameShape(QFrame::Panel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setAutoFillBackground(true);
    m_caption = new QLabel("Saving Image...", m_frame);
    m_caption->setAlignment(Qt::AlignCenter);
    QFont font = m_caption->font();
    font.setBold(true);
    m_caption->setFont(font);
    m_progress = new QProgressBar(m_frame);
    m_progress->setObjectName("Progress");
    m_progress->setRange(0, 100);
    m_progress->setFormat("%p%");
    m_progress->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->addWidget(m_caption);
    layout->addWidget(m_progress);
    m_frame->setFixedSize(320, 84);
    m_frame->hide();
}

void ImageCommands::showFrame()
{
    QWidget* window = m_shell.dialogParent();
    // Centred in the window's present size; for example, a 1024 by 768 window puts the frame at
    // (352, 342).
    m_frame->move((window->width() - m_frame->width()) / 2, (window->height() - m_frame->height()) / 2);
    m_frame->show();
    m_frame->raise();
    showPercent(0);
}

void ImageCommands::showPercent(int percent)
{
    // Values outside 0 to 100 are clamped. repaint draws at once, and processEvents lets the
    // window paint while the build holds the main thread, without taking user input.
    m_progress->setValue(std::clamp(percent, 0, 100));
    m_frame->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImageCommands::hideFrame()
{
    // The bar stays visible at its last value for 200 ms before the frame is hidden.
    pause(200);
    m_frame->hide();
}

// Only the markers and BaseElevNum come from the state; the rest of LargeMapOptions keeps its
// defaults.
LargeMapOptions ImageCommands::renderValues() const
{
    const DesignerState& state = m_shell.state();
    LargeMapOptions values;
    values.markers = state.markers;
    values.BaseElevNum = state.BaseElevNum;
    return values;
}

void ImageCommands::saveMapAsImage()
{
    DesignerState& state = m_shell.state();
    Prompts& prompts = m_shell.prompts();
    m_shell.session().mapFocusLost();

    // The settings are read from the ini file each time, so the dialog starts with the last stored
    // choices.
    AppSettings read = readAppSettings(state.ini(), ScreenInfo{}, state.folders.app, "");
    // Until an image has been saved, images go beside the map they show.
    if (!state.CurrentMapPath.empty() && !state.ini().load().value("ImageSave", "ImagePath"))
        read.ImageSave.ImagePath = folderText(std::filesystem::path(state.CurrentMapPath).parent_path());
    QString output;
    ImageExportOptions options;
    ImageSaveSettings chosen;
    {
        SaveImageDialog dialog(
            read.ImageSave, state.CurrentMapName, prompts,
            [this](SaveKind kind, const QString& proposed) { return m_files.saveFileDialog(kind, proposed); },
            m_shell.dialogParent());
        prompts.exec(dialog);
        output = dialog.outputPath();
        options = dialog.options();
        chosen = dialog.settings();
    }
    // An empty output means the dialog was cancelled: nothing is stored and nothing is built.
    if (output.isEmpty())
        return;
    const ImageSaveSettings& s = chosen;
    // Stored before the build, so the choices are kept even when the image then fails.
    const std::vector<IniEntry> keys{{"ImageSave", "ImageType", std::to_string(s.ImageType)},
                                     {"ImageSave", "ImageSize", std::to_string(s.ImageSize)},
                                     {"ImageSave", "JPGQuality", std::to_string(s.JPGQuality)},
                                     {"ImageSave", "JPG_Width", std::to_string(s.JPG_Width)},
                                     {"ImageSave", "JPG_Height", std::to_string(s.JPG_Height)},
                                     {"ImageSave", "ImagePath", s.ImagePath}};
    reportSettingsError(prompts, state.ini().writeTexts(keys));

    const LargeMapOptions values = renderValues();
    options.markers = values.markers;
    options.BaseElevNum = values.BaseElevNum;
    std::string error;
    {
        // The cursor and frame are scoped so both are gone before any error message appears.
        WaitCursor wait;
        showFrame();
        error = saveMapImage(state.map, state.palette, state.graphics, toPath(output), options,
                             [this](int percent) { showPercent(percent); });
        hideFrame();
    }
    if (!error.empty())
        prompts.showMessage(MessageIcon::Error, "Image Not Saved",
                            "The image could not be saved as " + utf8(output) + "." + TwoLineBreaks + error);
}

void ImageCommands::saveMultiMapAsImage()
{
    DesignerState& state = m_shell.state();
    Prompts& prompts = m_shell.prompts();
    m_shell.session().mapFocusLost();

    const AppSettings read = readAppSettings(state.ini(), ScreenInfo{}, state.folders.app, "");
    const MultiImageDialog::Places places{state.folders.maps, toPath(qs(state.MapOpenPath)), MemoryInfoFile};
    QString output;
    MultiMapOptions options;
    ImageSaveSettings chosen;
    {
        MultiImageDialog dialog(
            places, read.ImageSave, prompts,
            [this](SaveKind kind, const QString& proposed) { return m_files.saveFileDialog(kind, proposed); },
            m_shell.dialogParent());
        prompts.exec(dialog);
        output = dialog.outputPath();
        options = dialog.options();
        chosen = dialog.settings();
    }
    // Nothing happens for a cancelled dialog or a matrix that holds no maps.
    if (output.isEmpty() || matrixExtent(options.matrix).maps() == 0)
        return;
    // Only the multi-image type, JPG quality and folder are stored here; the single-image size
    // settings are left as they are.
    const std::vector<IniEntry> keys{{"ImageSave", "MultiImageType", std::to_string(chosen.MultiImageType)},
                                     {"ImageSave", "JPGQuality", std::to_string(chosen.JPGQuality)},
                                     {"ImageSave", "ImagePath", chosen.ImagePath}};
    reportSettingsError(prompts, state.ini().writeTexts(keys));

    // The chosen maps are read into the open map one by one, as the designer opens maps; the open
    // map waits in the program folder meanwhile and is read back afterwards.
    MultiMapWorkspace workspace{state.map, state.palette, state.graphics, {}, state.folders.app};
    workspace.reader.appFolder = state.folders.app;
    workspace.reader.palettesFolder = state.folders.palettes;
    workspace.reader.messages = &prompts;
    workspace.reader.switchPalette = [this, &state](const std::string& name) {
        return loadPalette(m_shell, name, state.palette.StandardBase) == PaletteReadStatus::Ok;
    };
    // Each map read is treated as a map opened: its background shown, the hex info panel started
    // again, the file put at the top of the recent files.
    auto mapShown = [this, &state] {
        // The background is switched on only when the map uses one and its picture actually
        // loaded.
        if (state.map.Properties.UseBackground && !state.graphics.background().isNull()) {
            state.view.showBackground = true;
            m_shell.viewOptionsChanged();
        }
        m_shell.session().resetHexInfoPanel();
    };
    // mapRead holds mapShown by reference; both live until this function returns, after
    // saveMultiMapImage has finished calling it.
    workspace.mapRead = [this, &state, &mapShown](const std::filesystem::path& file) {
        mapShown();
        state.recent.add(file.string());
        m_shell.rebuildRecentFilesMenu();
    };
    const LargeMapOptions values = renderValues();
    options.markers = values.markers;
    options.BaseElevNum = values.BaseElevNum;

    std::string error;
    bool openMapKept = false;
    {
        WaitCursor wait;
        showFrame();
        error = saveMultiMapImage(workspace, options, toPath(output), [this](int percent) { showPercent(percent); });
        // The open map could not be read back: it stays in its work file, and the map in memory is
        // another one, which must not be saved under the open map's name.
        openMapKept = fileExists(state.folders.app / TemporaryMapName);
        if (openMapKept) {
            state.CurrentMapPath.clear();
            state.CurrentMapName.clear();
            state.map.MapDirty = true;
        }
        // These run whether or not the open map came back, since the map in memory was replaced
        // during the build either way.
        mapShown();
        m_shell.redrawWholeMap(true);
        m_shell.updateCaption();
        m_shell.updateUndoItems();
        hideFrame();
    }
    // A failed restore is reported instead of the image error, with the error text added after it.
    if (openMapKept)
        prompts.showMessage(MessageIcon::Error, "Map Not Restored",
                            "The open map could not be read back after the image was built. It is kept in " +
                                (state.folders.app / TemporaryMapName).string() + "." + TwoLineBreaks + error);
    else if (!error.empty())
        prompts.showMessage(MessageIcon::Error, "Image Not Saved",
                            "The image could not be saved as " + utf8(output) + "." + TwoLineBreaks + error);
}

}  // namespace tavelin
