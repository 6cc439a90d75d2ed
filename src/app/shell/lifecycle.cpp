// The main window's life: start-up in its fixed order, the hand-off from a second launch, the close
// request and the settings written at exit.

#include "app/dialogs/aboutdialog.h"
#include "app/common/designerstate.h"
#include "app/shell/fileassociation.h"
#include "app/commands/filecommands.h"
#include "app/view/graphicbox.h"
#include "app/commands/helpcommands.h"
#include "app/shell/mainwindow.h"
#include "app/commands/mapcommands.h"
#include "app/view/mapview.h"
#include "app/commands/paletteloading.h"
#include "app/commands/recoverycopies.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/shell/singleinstance.h"
#include "app/commands/thumbnail.h"
#include "app/dialogs/tipofdaydialog.h"
#include "app/view/toolpanel.h"
#include "editing/editsession.h"
#include "model/clearing.h"
#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/programfolder.h"
#include "model/programinfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include <iostream>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// How long the start takes until the first map is on the screen: off unless asked for
// (QT_LOGGING_RULES="korvane.startup.info=true"); bench/wholeprocess reads it.
Q_LOGGING_CATEGORY(startUpLog, "korvane.startup", QtWarningMsg)

constexpr int TwipsPerPixel = 15;  // at 96 dpi; Qt's pixels are device independent

// The whole command line is one map path (a file manager passes it as one argument; an unquoted
// path with blanks arrives in pieces). A relative path is taken from the folder the program was
// started in, so that it still names the same file in the copy it is handed to.
QString commandLineOf(const QStringList& arguments)
{
    const QString line = arguments.join(' ').trimmed();
    if (line.isEmpty())
        return line;
    return QFileInfo(line).absoluteFilePath();
}

// The map named on the command line: only a path holding ".vrx" where something is. One that
// cannot be read (a folder, no permission) is kept, so that the map reader says what is wrong.
fs::path commandLineFileOf(const QString& commandLine)
{
    if (!commandLine.contains(".vrx", Qt::CaseInsensitive))
        return {};
    const fs::path file = toPath(commandLine);
    return fileReadProblem(file).missing ? fs::path() : file;
}

}  // namespace

QRect restoredWindowRect(const WindowPlacement& stored, bool hasRectangle, const QRect& available)
{
    if (!hasRectangle) {
        // A first start: most of the screen, centred.
        const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
        return QRect(available.x() + (available.width() - size.width()) / 2,
                     available.y() + (available.height() - size.height()) / 2, size.width(), size.height());
    }
    // Sizes from the settings file are bounded by the screen before anything is allocated for them,
    // and the window's top edge, where its title bar is, stays on the screen.
    const auto pixels = [](Long twips) { return twips / TwipsPerPixel; };
    const int width = int(std::clamp<Long>(pixels(stored.ScreenWidth), std::min(320, available.width()), available.width()));
    const int height =
        int(std::clamp<Long>(pixels(stored.ScreenHeight), std::min(240, available.height()), available.height()));
    const int left = int(std::clamp<Long>(pixels(stored.ScreenLeft), available.left(), available.right() + 1 - width));
    const int top = int(std::clamp<Long>(pixels(stored.ScreenTop), available.top(), available.bottom() + 1 - height));
    return QRect(left, top, width, height);
}

StartUpResult MainWindow::startUp(const QStringList& arguments)
{
    m_startClock.start();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const StartUpResult result = runStartUp(arguments);
    QGuiApplication::restoreOverrideCursor();
    return result;
}

void MainWindow::createState(const ProgramFolders& folders)
{
    m_state = std::make_unique<DesignerState>(folders, *m_prompts, m_options.randomSeed);
    m_session = std::make_unique<EditSession>(m_state->map, m_state->palette, m_state->undo, m_state->random, *this,
                                              *m_prompts, *m_prompts);
    m_mapView->setSources(m_state->map, m_state->palette, m_state->graphics);
    m_toolPanel->setSources(m_state->palette, *m_session);
    m_graphicBox->setSession(*m_session);
    connectMenu();
    connectPanels();
}

StartUpResult MainWindow::runStartUp(const QStringList& arguments)
{
    // The program folder: settings, palettes, maps, work files.
    std::string error;
    fs::path app = m_options.programFolder;
    if (app.empty()) {
        ProgramFolder found = findProgramFolder("");
        app = found.folder;
        error = found.error;
        // Told once: the folder remembers that it was.
        for (const std::string& notice : found.notices)
            m_prompts->showMessage(MessageIcon::Information, ProgramTitle, notice);
    } else if (!fs::is_directory(app)) {
        error = "the program folder " + app.string() + " does not exist";
    }
    if (!error.empty()) {
        m_prompts->showMessage(MessageIcon::Error, "Error",
                               std::string(ProgramTitle) + " is not installed properly." + TwoLineBreaks + error);
        return StartUpResult::Failed;
    }
    const QString commandLine = commandLineOf(arguments);
    QCoreApplication::setApplicationName(ProgramTitle);

    // One copy per program folder: a second launch hands its command line over and ends.
    if (m_options.singleInstance) {
        m_instance = new SingleInstance(app, this);
        if (m_instance->claim() == SingleInstance::Role::AlreadyRunning) {
            if (!SingleInstance::sendPath(m_instance->serverName(), commandLine, m_options.handOffTimeoutMs))
                m_prompts->showMessage(MessageIcon::Warning, "Error Finding Window", "Window not found");
            return StartUpResult::HandedOff;
        }
        connect(m_instance, &SingleInstance::pathReceived, this, &MainWindow::handOffArrived, Qt::QueuedConnection);
    }

    createState(ProgramFolders::of(app));
    DesignerState& s = *m_state;
    AboutDialog splash(true, {}, *m_prompts, this);
    m_splash = &splash;
    struct SplashEnds {
        AboutDialog*& splash;
        ~SplashEnds() { splash = nullptr; }
    } splashEnds{m_splash};
    splash.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    std::error_code ec;
    fs::create_directories(s.folders.maps, ec);
    readStartUpSettings();

    // The two standard palettes must be installed; their counts decide what a saved map records.
    const StandardCountsResult standard = readStandardPaletteCounts(s.folders.palettes, s.palette, s.map, *m_prompts);
    if (!standard.ok()) {
        m_prompts->beep();
        m_prompts->showMessage(MessageIcon::Error, "Error",
                               std::string(ProgramTitle) + " is not installed properly." + TwoLineBreaks +
                                   "Please re-install and contact Korvane Software if you continue to have problems.");
        return StartUpResult::Failed;
    }
    const fs::path commandLineFile = commandLineFileOf(commandLine);
    if (!loadStartUpPalette(commandLineFile))
        return StartUpResult::Failed;
    updateCaption();

    setFirstHex(s.map.Properties, "0101");
    s.view = ViewOptions{};
    viewOptionsChanged();
    placeWindow();

    bool opened = false;
    if (!commandLineFile.empty() && !fileReadProblem(commandLineFile).missing)
        opened = m_files->readMapFile(commandLineFile);
    if (!opened)
        m_mapCommands->clearMap(ClearKind::StartUp);

    m_session->start();
    s.map.MapDirty = false;
    s.map.UndoPending = false;
    // A map read has reset undo and drawn the map already.
    if (!opened) {
        s.undo.reset(s.map, s.palette);
        redrawWholeMap(true);
    }
    updateUndoItems();

    s.StartingUp = false;
    if (!s.pictureCacheProblem.empty()) {
        std::cerr << s.pictureCacheProblem << "\n";
        setInfoText(qs(s.pictureCacheProblem));
    }
    m_splash = nullptr;
    splash.hide();
    m_started = true;
    raise();
    activateWindow();
    // Work a designer that ended unsaved left behind comes before anything else.
    startRecoveryCopies();
    if (s.ShowTips)
        m_help->showTips();
    if (!m_handOffs.empty())
        QTimer::singleShot(0, this, &MainWindow::processHandOffs);
    // What the first screen does not need waits until the map has been painted, so that it does
    // not compete with the start for the processor; a window that is not painted soon (a hidden
    // or minimized start) does not hold it back for long.
    connect(m_mapView, &MapView::painted, this, &MainWindow::firstPaint, Qt::SingleShotConnection);
    QTimer::singleShot(AfterStartBackstopMs, this, &MainWindow::afterFirstPaint);
    return StartUpResult::Running;
}

void MainWindow::firstPaint()
{
    qCInfo(startUpLog, "map on the screen %lld ms after the start-up began", m_startClock.elapsed());
    QTimer::singleShot(0, this, &MainWindow::afterFirstPaint);
}

void MainWindow::afterFirstPaint()
{
    if (m_afterFirstPaintDone)
        return;
    m_afterFirstPaintDone = true;
    // The pictures not drawn yet are decoded on a thread of their own while the user works.
    m_state->graphics.decodeInBackground();
    // An installed copy has the package's desktop entry, MIME type and icon; a build tree or a
    // portable copy registers itself for the user.
    if (m_options.registerFileType && installedDataFolder().empty())
        registerFileType(QCoreApplication::applicationFilePath());
}

void MainWindow::startRecoveryCopies()
{
    // [Main] AutoSaveSeconds: how often a map with unsaved edits is copied; 0 turns copies off.
    constexpr int DefaultSeconds = 60, MostSeconds = 24 * 60 * 60;
    const int seconds = std::clamp(m_state->ini().load().readInt("Main", "AutoSaveSeconds", DefaultSeconds), 0,
                                   MostSeconds);
    m_recovery = std::make_unique<RecoveryCopies>(*this, *m_files, m_options.recoveryFolder, seconds);
    m_files->setRecoveryCopies(m_recovery.get());
    m_recovery->offerLeftCopies();
}

void MainWindow::readStartUpSettings()
{
    DesignerState& s = *m_state;
    ScreenInfo screen;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screen.WidthTwips = primary->geometry().width() * TwipsPerPixel;
        screen.HeightTwips = primary->geometry().height() * TwipsPerPixel;
    }
    const IniFile ini = s.ini();
    const IniText text = ini.load();
    s.settings = readAppSettings(text, screen, s.folders.app, "");
    s.MapOpenPath = s.settings.MapOpenPath;
    s.StartupPalette = s.settings.StartupPalette;
    s.markers = lineOfSightMarkers(s.settings);
    s.BaseElevNum = s.settings.BaseElevNum;
    s.ShowTips = s.settings.TipOfDay != 0;
    updateTipsItem();
    s.recent.setEntries(s.settings.RecentFiles);
    s.recent.rebuild();
    rebuildRecentFilesMenu();

    std::array<std::int16_t, RandomValueCount> stored{};
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = s.settings.RandomValues[i];
    s.randomDialogValues = randomValuesFromSettings(stored);
    s.randomWorkingValues = s.randomDialogValues;

    RefreshSettings& refresh = m_session->refresh();
    refresh.AutoRefresh = s.settings.Refresh.AutoRefresh != 0;
    refresh.RefreshDelay = s.settings.Refresh.Delay;
    refresh.LocalRefresh = s.settings.Refresh.LocalRefresh != 0;
    m_menu.autoRefresh->setChecked(refresh.AutoRefresh);
    m_menu.localRefresh->setChecked(refresh.LocalRefresh);

    s.help.webSite = text.readText("Help", "WebSite", "");
    s.help.supportEmail = text.readText("Help", "SupportEmail", "");
    updateHelpItems();
}

bool MainWindow::loadStartUpPalette(const fs::path& commandLineFile)
{
    DesignerState& s = *m_state;
    auto installed = [&s](const std::string& name) {
        return isPlainName(name) && findPathNoCase(s.folders.palettes, name + "/" + PaletteIndexFileName);
    };
    std::string name = s.StartupPalette;
    if (!commandLineFile.empty()) {
        name = readMapPaletteName(commandLineFile);
        if (name.empty())
            name = s.StartupPalette;
    }
    if (!installed(name))
        name = BasicPaletteName;
    s.palette.PaletteType = 0;
    s.palette.StandardBase = 0;
    if (installed(name) && loadPalette(*this, name, 0) == PaletteReadStatus::Ok)
        return true;
    // A palette that cannot be read gives way to Basic.
    if (name != BasicPaletteName && installed(BasicPaletteName) &&
        loadPalette(*this, BasicPaletteName, 0) == PaletteReadStatus::Ok)
        return true;
    m_prompts->showMessage(MessageIcon::Information, "No Default Palette", "Default Palette is not available");
    return false;
}

void MainWindow::placeWindow()
{
    const WindowPlacement& w = m_state->settings.Window;
    setWindowState(Qt::WindowNoState);
    QRect available(0, 0, 1024, 768);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        available = primary->availableGeometry();
    const QRect rect = restoredWindowRect(w, m_state->settings.WindowRectangleStored, available);
    move(rect.topLeft());
    resize(rect.size());
    if (w.WindowState == 2)
        showMaximized();
    else
        show();
    // The panels take their places now rather than at the next turn of the event loop, so that the
    // first map is drawn once, at the size it is shown at. Two rounds: the map area's width limit
    // follows its height, which the first round gives it.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// --- the hand-off from a second launch ---

void MainWindow::handOffArrived(const QString& path)
{
    m_handOffs.push_back(path);
    processHandOffs();
}

void MainWindow::processHandOffs()
{
    if (m_handOffs.empty())
        return;
    // A map is not replaced under a dialog or while the designer is still starting: it waits.
    if (!m_started || QApplication::activeModalWidget()) {
        QTimer::singleShot(300, this, &MainWindow::processHandOffs);
        return;
    }
    const QString path = m_handOffs.front();
    m_handOffs.pop_front();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    m_files->receiveHandOff(path);
    updateUndoItems();
    if (!m_handOffs.empty())
        QTimer::singleShot(0, this, &MainWindow::processHandOffs);
}

// --- closing ---

bool MainWindow::closeRequest()
{
    if (m_preview && m_preview->isVisible()) {
        m_preview->close();
        return false;
    }
    DesignerState& s = *m_state;
    m_session->mapFocusLost();
    if (s.map.MapDirty) {
        const Answer answer = m_prompts->ask(MessageIcon::Question, "Save Map First?",
                                             std::string("The current map has not been saved.") + TwoLineBreaks +
                                                 "Save it before exiting the program?");
        if (answer == Answer::Cancel || (answer == Answer::Yes && !m_files->saveBeforeGoingOn()))
            return false;
    }
    // A clean exit leaves no recovery copy.
    if (m_recovery)
        m_recovery->finish();
    s.undo.deleteSnapshots();
    std::error_code ec;
    fs::remove(s.folders.app / ThumbnailWorkFile, ec);
    writeSettingsAtExit();
    if (TipOfDayDialog* tips = m_help->tipsWindow())
        tips->close();
    return true;
}

void MainWindow::writeSettingsAtExit()
{
    DesignerState& s = *m_state;
    ExitSettings exit;
    exit.RecentFiles = s.recent.entries();
    const RefreshSettings& refresh = m_session->refresh();
    exit.Refresh.AutoRefresh = refresh.AutoRefresh ? -1 : 0;
    exit.Refresh.Delay = float(refresh.RefreshDelay);
    exit.Refresh.LocalRefresh = refresh.LocalRefresh ? 1 : 0;
    exit.MapOpenPath = s.MapOpenPath;
    exit.Window.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    // A minimized window keeps the rectangle it had before; a maximized one writes none.
    const QRect rect = isMinimized() ? normalGeometry() : QRect(pos(), size());
    exit.Window.ScreenLeft = rect.x() * TwipsPerPixel;
    exit.Window.ScreenTop = rect.y() * TwipsPerPixel;
    exit.Window.ScreenWidth = rect.width() * TwipsPerPixel;
    exit.Window.ScreenHeight = rect.height() * TwipsPerPixel;
    if (const std::string error = writeExitSettings(s.ini(), exit); !error.empty())
        m_prompts->showMessage(MessageIcon::Warning, "Settings Not Saved",
                               "The settings could not be written to " + s.ini().path().string() + "." + TwoLineBreaks +
                                   error);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_started || !m_state) {
        event->accept();
        return;
    }
    if (closeRequest())
        event->accept();
    else
        event->ignore();
}

}  // namespace tavelin
