/*
 * Builds the main window with its panels, status bar and palette-loading frame, and routes menu
 * actions, panel signals and the refresh timer to the command objects and the edit session. The
 * constructor makes only what needs no map state. The designer state and session are created later
 * at start-up, and connectMenu and connectPanels must run after them because their lambdas reach
 * the session. After most commands and mouse actions, the Undo and Redo items are brought up to
 * date from the undo store. The window also acts as the session's redraw sink and shell,
 * forwarding drawing to the map view and text to the status panels.
 */
#include "app/shell/mainwindow.h"

#include "app/dialogs/aboutdialog.h"
#include "app/commands/addoncommands.h"
#include "app/common/appicon.h"
#include "app/common/designerstate.h"
#include "app/commands/filecommands.h"
#include "app/view/graphicbox.h"
#include "app/commands/helpcommands.h"
#include "app/view/hexinfobox.h"
#include "app/commands/imagecommands.h"
#include "app/commands/printcommands.h"
#include "app/commands/recoverycopies.h"
#include "app/commands/regioncommands.h"
#include "app/commands/mapcommands.h"
#include "app/view/mapview.h"
#include "app/dialogs/previewwindow.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/common/recentfiles.h"
#include "app/shell/singleinstance.h"
#include "app/view/toolpanel.h"
#include "app/view/zoompanel.h"
#include "editing/editsession.h"
#include "model/numbers.h"
#include "model/programinfo.h"
#include "render/largerenderer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdio>

namespace tavelin {

// Prompts passed in the options are used but not owned. Otherwise screen prompts are made and
// owned by m_screenPrompts, and m_prompts points at whichever is in use.
MainWindow::MainWindow(DesignerOptions options) : m_options(std::move(options))
{
    if (m_options.prompts) {
        m_prompts = m_options.prompts;
    } else {
        m_screenPrompts = std::make_unique<ScreenPrompts>(this);
        m_prompts = m_screenPrompts.get();
    }
    // FileCommands comes first because MapCommands and ImageCommands take a reference to it.
    m_files = std::make_unique<FileCommands>(*this);
    m_mapCommands = std::make_unique<MapCommands>(*this, *m_files);
    m_help = std::make_unique<HelpCommands>(*this);

    setWindowTitle(ProgramTitle);
    setWindowIcon(appIcon());
    // RegionCommands takes the map view that buildLayout creates, so the layout must exist before
    // it.
    buildLayout();
    m_images = std::make_unique<ImageCommands>(*this, *m_files);
    m_print = std::make_unique<PrintCommands>(*this);
    m_regions = std::make_unique<RegionCommands>(*this, *m_mapView);
    // The menu is only built here. Its actions are connected in connectMenu, once the session
    // exists.
    m_menu = buildMainMenu(*menuBar(), *this);
    // Esc is the menu's "End Measuring" while measuring; otherwise, while there is a paste to end
    // or a selection to clear, this key (listed among the map's keys).
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // updateRegionItems turns the shortcut on and off.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &MainWindow::escapeCommand);
    // Single shot, so each restartRefreshTimer call schedules one refreshTimerFired, and a restart
    // pushes a pending tick back.
    m_refreshTimer.setSingleShot(true);
}

MainWindow::~MainWindow()
{
    // The panels go first: the focus and paint events of their last moments must not reach the edit
    // session, which is gone before the window's own widgets are.
    m_refreshTimer.stop();
    // The unique_ptr deletes the detached container, with the panels and the preview window inside
    // it, at the end of this body, before the members such as the session are destroyed.
    std::unique_ptr<QWidget> panels(takeCentralWidget());
}

void MainWindow::buildLayout()
{
    // Tool panel, map view and graphic box sit side by side, and stretch factor 1 gives the map
    // view all spare width.
    auto* centre = new QWidget(this);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    m_toolPanel = new ToolPanel(centre);
    m_mapView = new MapView(centre);
    m_graphicBox = new GraphicBox(centre);
    layout->addWidget(m_toolPanel);
    layout->addWidget(m_mapView, 1);
    layout->addWidget(m_graphicBox);
    setCentralWidget(centre);
    // Parented to the central widget, so the preview window is deleted with the panels in the
    // destructor.
    m_previewWindow = new PreviewWindow(centre);
    setPreviewWindow(m_previewWindow);

    // Info takes the stretchable left part of the status bar and Hex the permanent right part.
    // statusPanelText uses the same two names as keys.
    m_infoPanel = new QLabel(this);
    m_infoPanel->setObjectName("Info");
    m_hexPanel = new QLabel(this);
    m_hexPanel->setObjectName("Hex");
    m_hexPanel->setMinimumWidth(160);
    statusBar()->addWidget(m_infoPanel, 1);
    statusBar()->addPermanentWidget(m_hexPanel);

    // The palette-loading frame: centred over the window, its bar captioned with what loads.
    m_progressFrame = new QFrame(this);
    m_progressFrame->setObjectName("LoadPaletteFrame");
    m_progressFrame->setFrameShape(QFrame::Panel);
    m_progressFrame->setFrameShadow(QFrame::Raised);
    m_progressFrame->setAutoFillBackground(true);
    auto* caption = new QLabel("Loading Palette...", m_progressFrame);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_progress = new QProgressBar(m_progressFrame);
    m_progress->setObjectName("Progress");
    m_progress->setAlignment(Qt::AlignCenter);
    auto* frameLayout = new QVBoxLayout(m_progressFrame);
    frameLayout->setContentsMargins(16, 12, 16, 16);
    frameLayout->addWidget(caption);
    frameLayout->addWidget(m_progress);
    // A fixed size lets showProgress centre the frame from its own width and height. It stays
    // hidden until a load begins outside the splash.
    m_progressFrame->setFixedSize(360, 84);
    m_progressFrame->hide();
}

// Any key other than "Info" or "Hex" gives an empty string.
QString MainWindow::statusPanelText(const QString& key) const
{
    if (key == "Info")
        return m_infoPanel->text();
    if (key == "Hex")
        return m_hexPanel->text();
    return {};
}

void MainWindow::connectMenu()
{
    const MainMenu& m = m_menu;
    // Clear item n runs clearMap(n), so the item order in buildMainMenu is the clear kind.
    for (int kind = 0; kind < int(m.clearItems.size()); ++kind)
        connect(m.clearItems[std::size_t(kind)], &QAction::triggered, this,
                [this, kind] { m_mapCommands->clearMap(kind); });
    connect(m.open, &QAction::triggered, this, [this] { m_files->open(); });
    connect(m.openTop, &QAction::triggered, this, [this] { m_files->open(); });
    connect(m.createRandom, &QAction::triggered, this, [this] { m_mapCommands->createRandomMap(); });
    connect(m.randomLast, &QAction::triggered, this, [this] { m_mapCommands->randomWithLastSettings(); });
    connect(m.lucky, &QAction::triggered, this, [this] { m_mapCommands->feelingLucky(); });
    connect(m.save, &QAction::triggered, this, [this] { m_files->save(); });
    connect(m.saveAs, &QAction::triggered, this, [this] { m_files->saveAs(); });
    connect(m.saveImage, &QAction::triggered, this, [this] { m_images->saveMapAsImage(); });
    connect(m.saveMultiImage, &QAction::triggered, this, [this] { m_images->saveMultiMapAsImage(); });
    connect(m.print, &QAction::triggered, this, [this] { m_print->print(); });
    connect(m.statistics, &QAction::triggered, this, [this] { m_mapCommands->statistics(); });
    // Recent entries are numbered from 1, so slot 0 opens entry 1, the same position
    // rebuildRecentFilesMenu captions it with.
    for (int i = 0; i < int(m.recent.size()); ++i)
        connect(m.recent[std::size_t(i)], &QAction::triggered, this, [this, i] { m_files->openRecent(i + 1); });
    // Exit asks first and then goes through close(), so closeEvent and its unsaved-map question
    // still run.
    connect(m.exit, &QAction::triggered, this, &MainWindow::exitCommand);

    connect(m.undo, &QAction::triggered, this, [this] { m_mapCommands->undo(); });
    connect(m.redo, &QAction::triggered, this, [this] { m_mapCommands->redo(); });
    connect(m.cut, &QAction::triggered, this, [this] { m_regions->cut(); });
    connect(m.copy, &QAction::triggered, this, [this] { m_regions->copy(); });
    connect(m.paste, &QAction::triggered, this, [this] { m_regions->paste(); });
    connect(m.copyLayerOnly, &QAction::toggled, this, [this](bool on) { m_regions->setCurrentLayerOnly(on); });
    // Besides choosing the tool, this shows the Select tool's hint in the Info panel.
    connect(m.selectTool, &QAction::triggered, this, [this] {
        m_session->toolClick(Tool::Select);
        setInfoText(ToolPanel::toolHint(Tool::Select));
    });
    connect(m.selectAll, &QAction::triggered, this, [this] { m_session->selectAll(); });
    // Select None shares the Escape handler: it ends a paste if one is under way and otherwise
    // clears the selection.
    connect(m.selectNone, &QAction::triggered, this, &MainWindow::escapeCommand);
    connect(m.fillAtPointer, &QAction::triggered, this, [this] { m_regions->fillAtPointer(); });
    for (int i = 0; i < int(m.transforms.size()); ++i)
        connect(m.transforms[std::size_t(i)], &QAction::triggered, this, [this, i] { m_mapCommands->transform(i); });

    connect(m.useGraphicBackground, &QAction::triggered, this, [this] { m_mapCommands->background(); });
    connect(m.noMapBackground, &QAction::triggered, this, [this] { m_mapCommands->background(); });

    connect(m.zoom, &QAction::triggered, this, [this] {
        m_session->mapFocusLost();
        m_session->toolClick(Tool::Zoom);
    });
    connect(m.measure, &QAction::triggered, this, [this] { m_session->toolClick(Tool::Measure); });
    connect(m.endMeasure, &QAction::triggered, this, [this] { m_session->endMeasure(); });
    // For a checkable item, triggered passes the new checked state. It is written straight into
    // the session's refresh settings, which writeSettingsAtExit stores.
    connect(m.autoRefresh, &QAction::triggered, this, [this](bool on) {
        m_session->mapFocusLost();
        m_session->refresh().AutoRefresh = on;
    });
    connect(m.refreshDelay, &QAction::triggered, this, &MainWindow::refreshDelayCommand);
    connect(m.localRefresh, &QAction::triggered, this, [this](bool on) {
        m_session->mapFocusLost();
        m_session->refresh().LocalRefresh = on;
    });
    // Only Show Background rebuilds the map background when toggled. Hexes and level graphics
    // redraw without rebuilding it.
    connect(m.showBackground, &QAction::triggered, this,
            [this] { toggleView(m_menu.showBackground, &ViewOptions::showBackground, true); });
    connect(m.showHexes, &QAction::triggered, this,
            [this] { toggleView(m_menu.showHexes, &ViewOptions::showHexes, false); });
    connect(m.showLevels, &QAction::triggered, this,
            [this] { toggleView(m_menu.showLevels, &ViewOptions::showLevels, false); });

    // Example: Upper Right is slot 2, so it opens view 1, and Full Map, slot 0, opens view 4.
    for (int i = 0; i < int(m.previews.size()); ++i)  // the full map first, then the four quarters
        connect(m.previews[std::size_t(i)], &QAction::triggered, this, [this, i] { openPreview(i == 0 ? 4 : i - 1); });

    connect(m.mapProperties, &QAction::triggered, this, [this] { m_mapCommands->mapProperties(); });
    connect(m.changePalette, &QAction::triggered, this, [this] { m_mapCommands->changeMapPalette(); });
    connect(m.paletteManagement, &QAction::triggered, this, [this] { m_mapCommands->paletteManagement(); });

    // Just opening the Help menu, before any item is chosen, tells the session the map lost focus.
    connect(m.help, &QMenu::aboutToShow, this, [this] { m_session->mapFocusLost(); });
    connect(m.tipOfDay, &QAction::triggered, this, [this] { m_help->tipOfDay(); });
    connect(m.usersGuide, &QAction::triggered, this, [this] { m_help->usersGuide(); });
    connect(m.keyboardShortcuts, &QAction::triggered, this, [this] { m_help->keyboardShortcuts(); });
    connect(m.webSite, &QAction::triggered, this, [this] { m_help->webSite(); });
    connect(m.checkUpdates, &QAction::triggered, this, [this] { m_help->checkUpdates(); });
    connect(m.graphicsSite, &QAction::triggered, this, [this] { m_help->graphicsSite(); });
    connect(m.email, &QAction::triggered, this, [this] { m_help->email(); });
    connect(m.about, &QAction::triggered, this, [this] { m_help->about(); });

    // Whatever a menu command did, the Undo and Redo items follow the undo store.
    for (QMenu* menu : {m.file, m.clearMap, m.edit, m.mapOptions, m.view})
        connect(menu, &QMenu::triggered, this, [this] { updateUndoItems(); });
}

// Runs from createState after the session and state exist. The lambdas hold the session by
// reference, which the destructor keeps valid by deleting the panels first.
void MainWindow::connectPanels()
{
    EditSession& s = *m_session;
    auto after = [this] { updateUndoItems(); };
    // Mouse events reach the session with button, shift state and map coordinates, and the Undo
    // and Redo items are refreshed after each one.
    connect(m_mapView, &MapView::mousePressed, this, [&s, after](int button, int shift, double x, double y) {
        s.mousePress(button, shift, x, y);
        after();
    });
    connect(m_mapView, &MapView::mouseMoved, this, [&s, after](int buttons, int shift, double x, double y) {
        s.mouseMove(buttons, shift, x, y);
        after();
    });
    connect(m_mapView, &MapView::mouseReleased, this, [&s, after](int button, int shift, double x, double y) {
        s.mouseRelease(button, shift, x, y);
        after();
    });
    // A layout of its own (the window or the panels beside the map changed size) changes the zoom.
    connect(m_mapView, &MapView::redrawnOnItsOwn, this, [this, &s] {
        s.wholeMapRedrawn();
        showZoomPanel();
    });
    connect(m_mapView, &MapView::focusLost, this, [&s, after] {
        s.mapFocusLost();
        after();
    });
    connect(m_toolPanel, &ToolPanel::toolClicked, this, [&s, after](int tool) {
        s.toolClick(tool);
        after();
    });
    connect(m_toolPanel, &ToolPanel::graphicClicked, this, [&s, after](int n) {
        s.graphicClick(n);
        after();
    });
    connect(m_toolPanel, &ToolPanel::graphicRightPressed, this, [&s, after](int n) {
        s.graphicRightPress(n);
        after();
    });
    // A variant change alters what the panels show, so toolPanelChanged runs after it instead of
    // the undo refresh.
    auto panelChanged = [this] { toolPanelChanged(); };
    connect(m_graphicBox, &GraphicBox::variantClicked, this, [&s, panelChanged](int index) {
        s.variantClick(index);
        panelChanged();
    });
    // Policy, fill mode, CF and height entries only update the session, and no refresh follows
    // them here.
    connect(m_graphicBox, &GraphicBox::policyClicked, this, [&s](int index) { s.policyClick(index); });
    connect(m_graphicBox, &GraphicBox::fillModeChosen, this, [&s](bool on) { s.setFillMode(on); });
    connect(m_graphicBox, &GraphicBox::cfChosen, this, [&s](int cf) { s.cfChosen(cf); });
    connect(m_graphicBox, &GraphicBox::heightEntered, this, [&s](const QString& text) { s.heightEntered(utf8(text)); });
    connect(m_graphicBox, &GraphicBox::hint, this, &MainWindow::setInfoText);
    // The Refresh button redraws the whole map and rebuilds its background.
    connect(m_toolPanel, &ToolPanel::refreshClicked, this, [this] {
        m_session->mapFocusLost();
        redrawWholeMap(true);
    });
    connect(m_toolPanel, &ToolPanel::hint, this, &MainWindow::setInfoText);
    // The single-shot timer that restartRefreshTimer starts ends in the session's
    // refreshTimerFired.
    connect(&m_refreshTimer, &QTimer::timeout, this, [&s, after] {
        s.refreshTimerFired();
        after();
    });
    // The panels get their sources only now, because the state holding the map, palette and
    // graphics is created just before this runs.
    m_toolPanel->setPictures(m_state->graphics, m_state->map);
    m_graphicBox->setSources(m_state->map, m_state->palette, m_state->graphics);
    m_previewWindow->setSources(m_state->map, m_state->palette, m_state->graphics);
    connect(m_previewWindow, &PreviewWindow::hint, this, &MainWindow::setInfoText);
    connect(m_previewWindow, &PreviewWindow::closed, this, &MainWindow::previewClosed);
    connectHexInfo();
    connectZoom();
    // Add-on commands are made last, from the tool panel's add-on panel and the graphic box. Until
    // then m_addOns is null, which setupToolPanel and toolPanelChanged check.
    m_addOns = std::make_unique<AddOnCommands>(*this, m_toolPanel->addOnPanel(), *m_graphicBox, *this);
    m_addOns->connectPanel();
}

void MainWindow::connectHexInfo()
{
    EditSession& s = *m_session;
    HexInfoBox& box = m_toolPanel->hexInfoBox();
    // Hex info edits can change both the panels and the undo store, so both are refreshed after
    // each one.
    auto done = [this] {
        toolPanelChanged();
        updateUndoItems();
    };
    connect(&box, &HexInfoBox::lineClicked, this, [&s, done](int line) {
        s.hexListClick(line);
        done();
    });
    connect(&box, &HexInfoBox::cfClicked, this, [&s, done](int index) {
        s.hexCFClick(index);
        done();
    });
    connect(&box, &HexInfoBox::heightCommitted, this, [&s, done](const QString& text) {
        s.hexHeightCommitted(utf8(text));
        done();
    });
    connect(&box, &HexInfoBox::infoButtonClicked, this, [&s, done](int index) {
        s.hexInfoButtonClick(index);
        done();
    });
    connect(&box, &HexInfoBox::printWithMainClicked, this, [&s, done] {
        s.printWithMainClick();
        done();
    });
    connect(&box, &HexInfoBox::printWithSubClicked, this, [&s, done] {
        s.printWithSubClick();
        done();
    });
}

void MainWindow::connectZoom()
{
    ZoomPanel& panel = m_toolPanel->zoomPanel();
    // The lambdas write through this reference into the settings, so the values saveZoomDefaults
    // and start-up use follow the panel.
    ZoomSettings& zoom = m_state->settings.Zoom;
    connect(&panel, &ZoomPanel::zoomTypeChosen, this, [this, &zoom](int type) {
        // During start-up viewOptionsChanged sets the zoom from the settings file itself, so panel
        // signals are ignored then.
        if (m_state->StartingUp)
            return;
        zoom.ZoomType = type;
        m_mapView->setZoom(zoom.ZoomType, zoom.ZoomNumber);
        showZoomPanel();
    });
    connect(&panel, &ZoomPanel::zoomNumberChosen, this, [this, &zoom](int number) {
        // Choosing the number already in use does nothing. Any other number switches the zoom type
        // to Manual.
        if (m_state->StartingUp || number == zoom.ZoomNumber)
            return;
        zoom.ZoomNumber = number;
        zoom.ZoomType = ZoomKind::Manual;
        m_mapView->setZoom(zoom.ZoomType, zoom.ZoomNumber);
        showZoomPanel();
    });
    connect(&panel, &ZoomPanel::hideGraphicInfoChosen, this, [this, &zoom](bool hide) {
        if (m_state->StartingUp)
            return;
        // Stored as 1 or 0, and hiding map graphics hides the graphic box beside the map.
        zoom.HideMapGraphics = hide ? 1 : 0;
        m_graphicBox->setVisible(!hide);
    });
    connect(&panel, &ZoomPanel::saveAsDefault, this, &MainWindow::saveZoomDefaults);
    // Ctrl+wheel on the map zooms by hand.
    connect(m_mapView, &MapView::zoomChanged, this, [this, &zoom](int type, int number) {
        // The view's type and number are copied into the settings and shown in the panel, without
        // calling setZoom again.
        zoom.ZoomType = type;
        zoom.ZoomNumber = number;
        showZoomPanel();
    });
}

void MainWindow::showZoomPanel()
{
    const ZoomSettings& zoom = m_state->settings.Zoom;
    // The panel shows the type and number the map view reports, not the stored ones, with the
    // graphics flag taken from the settings.
    m_toolPanel->zoomPanel().showZoom(m_mapView->zoomType(), m_mapView->zoomNumber(), zoom.HideMapGraphics != 0,
                                      m_mapView->zoomLabel());
}

// Writes the current printer and then the three zoom values. After the first failed write the rest
// are skipped, and that one error is reported.
void MainWindow::saveZoomDefaults()
{
    const AppSettings& settings = m_state->settings;
    const IniFile ini = m_state->ini();
    std::string error = ini.writeText("Printing", "CurrentPrinter", settings.Printing.CurrentPrinter);
    for (const auto& [key, value] :
         {std::pair{"ZoomType", settings.Zoom.ZoomType}, std::pair{"ZoomNumber", settings.Zoom.ZoomNumber},
          std::pair{"HideMapGraphics", settings.Zoom.HideMapGraphics}})
        if (error.empty())
            error = ini.writeText("ZoomSettings", key, std::to_string(value));
    if (!error.empty())
        m_prompts->showMessage(MessageIcon::Warning, "Settings Not Saved",
                               "The zoom settings could not be stored." + std::string(TwoLineBreaks) + error);
}

// Ends map focus and measuring, and captions the window with the view. The File, Edit, View
// Options and Map Options menus and the top-level Open are disabled until previewClosed.
// updateRegionItems then keeps Escape off while the preview is visible.
void MainWindow::openPreview(int view)
{
    m_session->mapFocusLost();
    m_session->endMeasure();
    LargeMapOptions options;
    options.markers = m_state->markers;
    options.BaseElevNum = m_state->BaseElevNum;
    setWindowTitle(QString(ProgramTitle) + PreviewWindow::captionOf(view));
    for (QMenu* menu : {m_menu.file, m_menu.edit, m_menu.view, m_menu.mapOptions})
        menu->setEnabled(false);
    m_menu.openTop->setEnabled(false);
    m_previewWindow->showView(view, options);
    updateRegionItems();
}

// Reverses openPreview by re-enabling the menus, restoring the caption and clearing the Info text.
// Focus then goes back to the current tool's button, except for the Zoom tool or while the Hex
// Info button is selected.
void MainWindow::previewClosed()
{
    for (QMenu* menu : {m_menu.file, m_menu.edit, m_menu.view, m_menu.mapOptions})
        menu->setEnabled(true);
    m_menu.openTop->setEnabled(true);
    updateRegionItems();
    updateCaption();
    setInfoText({});
    const int tool = m_session->CurrentTool();
    if (tool != Tool::Zoom && m_session->selectedToolButton() != Tool::HexInfo)
        if (QAbstractButton* button = m_toolPanel->toolButton(tool))
            button->setFocus();
}

void MainWindow::updateRegionItems()
{
    // Does nothing before the session exists.
    if (!m_session)
        return;
    const bool selected = !m_session->selection().empty();
    const bool pasting = m_session->pasting();
    m_menu.copy->setEnabled(selected);
    m_menu.cut->setEnabled(selected);
    // During a paste the same item reads End Pasting, and escapeCommand ends the paste instead of
    // clearing the selection.
    m_menu.selectNone->setText(pasting ? "End &Pasting" : "Select &None");
    m_menu.selectNone->setEnabled(selected || pasting);
    // While measuring, Esc ends the measuring; while a preview shows, it closes the preview.
    m_escape->setEnabled((selected || pasting) && !m_session->measuring() && !m_previewWindow->isVisible());
}

void MainWindow::escapeCommand()
{
    if (m_session->pasting())
        m_session->endPasting();
    else
        m_session->selectNone();
    setInfoText({});
    updateRegionItems();
}

void MainWindow::exitCommand()
{
    const Answer answer =
        m_prompts->ask(MessageIcon::Question, "Exit Program", std::string("Exit ") + ProgramTitle + "?");
    if (answer == Answer::Yes)
        close();
}

// option points at the ViewOptions flag the item controls. Its checked state goes into the state,
// viewOptionsChanged passes it to the menu and map view, and a full redraw follows.
void MainWindow::toggleView(QAction* item, bool ViewOptions::*option, bool rebuildBackground)
{
    m_session->mapFocusLost();
    // While a map file is read, the item's check is set back to the current state instead of
    // changing it.
    if (option == &ViewOptions::showLevels && m_state->map.LoadingMap) {
        item->setChecked(m_state->view.showLevels);  // ignored while a map file is read
        return;
    }
    m_state->view.*option = item->isChecked();
    viewOptionsChanged();
    redrawWholeMap(rebuildBackground);
}

void MainWindow::refreshDelayCommand()
{
    m_session->mapFocusLost();
    RefreshSettings& refresh = m_session->refresh();
    char current[32];
    // The current delay is offered with one decimal, for example 1.5.
    std::snprintf(current, sizeof current, "%.1f", refresh.RefreshDelay);
    const std::string answer = m_prompts->InputBox(
        "Enter the delay, in seconds, for Auto-Refresh to wait after lifting the mouse button during drawing:",
        "Auto-Refresh Delay", current);
    const double value = NumberOf(answer);
    // Only values above 0.3 seconds are taken. Anything else, a NaN included, leaves the delay and
    // the settings file unchanged.
    if (!(value > 0.3))
        return;
    refresh.RefreshDelay = value;
    // The new delay is used even when storing it fails; a warning is all that follows.
    if (const std::string error = m_state->ini().writeText("Auto-Refresh", "Delay", settingsNumber(value));
        !error.empty())
        m_prompts->showMessage(MessageIcon::Warning, "Settings Not Saved",
                               "The Auto-Refresh delay could not be stored." + std::string(TwoLineBreaks) + error);
}

// --- DesignerShell ---

void MainWindow::updateCaption()
{
    const std::string& name = m_state->CurrentMapName;
    // With no map name the caption is the bare program title, otherwise "title - name".
    setWindowTitle(name.empty() ? QString(ProgramTitle) : QString(ProgramTitle) + " - " + qs(name));
}

// Redraws through the view and then tells the session, unlike UpdateMapSeq, which only redraws.
void MainWindow::redrawWholeMap(bool rebuildBackground)
{
    m_mapView->redrawWholeMap(rebuildBackground);
    m_session->wholeMapRedrawn();
}

void MainWindow::viewOptionsChanged()
{
    const ViewOptions& view = m_state->view;
    m_menu.showBackground->setChecked(view.showBackground);
    m_menu.showHexes->setChecked(view.showHexes);
    m_menu.showLevels->setChecked(view.showLevels);
    m_mapView->setViewOptions(view);
    // Only during start-up does this also apply the zoom stored in the settings.
    if (m_state->StartingUp) {
        // The zoom of the settings file, shown without running the zoom panel's commands.
        ZoomSettings& zoom = m_state->settings.Zoom;
        m_mapView->setZoom(zoom.ZoomType, zoom.ZoomNumber);
        // Read back from the view, so the settings hold the type and number the view reports after
        // setting them.
        zoom.ZoomType = m_mapView->zoomType();
        zoom.ZoomNumber = m_mapView->zoomNumber();
        m_graphicBox->setVisible(zoom.HideMapGraphics == 0);
        showZoomPanel();
    }
}

void MainWindow::rebuildRecentFilesMenu()
{
    const RecentFiles& recent = m_state->recent;
    int shown = 0;
    // Example: with two recent files, slots 1 and 2 are captioned and shown, slots 3 to 5 are
    // hidden, and the separator shows.
    for (int position = 1; position <= int(m_menu.recent.size()); ++position) {
        QAction* item = m_menu.recent[std::size_t(position - 1)];
        const std::string path = recent.entry(position);
        item->setVisible(!path.empty());
        item->setText(path.empty() ? QString() : recentFileCaption(position, qs(path)));
        shown += path.empty() ? 0 : 1;
    }
    m_menu.recentSeparator->setVisible(shown > 0);
}

void MainWindow::updateUndoItems()
{
    if (!m_state)
        return;
    // Undo is on when the store can undo or the map's UndoPending flag is set. Redo asks the store
    // against the current map.
    m_menu.undo->setEnabled(m_state->undo.canUndo() || m_state->map.UndoPending);
    m_menu.redo->setEnabled(m_state->undo.canRedo(m_state->map));
}

void MainWindow::updateTipsItem()
{
    m_menu.tipOfDay->setChecked(m_state->ShowTips);
}

void MainWindow::updateHelpItems()
{
    // A link with no address is left out of the menu rather than offered disabled.
    const bool site = !webSiteUrl(m_state->help).isEmpty();
    m_menu.webSite->setVisible(site);
    m_menu.checkUpdates->setVisible(site);
    m_menu.graphicsSite->setVisible(site);
    m_menu.email->setVisible(!supportMailUrl(m_state->help).isEmpty());
}

void MainWindow::setInfoText(const QString& text)
{
    m_infoPanel->setText(text);
}

void MainWindow::showProgress(const QString& caption, int done, int total)
{
    // While the splash is up it shows the progress; otherwise the frame centred over the window
    // does.
    if (m_splash) {
        m_splash->setProgress(caption, done, total);
    } else {
        if (!m_progressFrame->isVisible()) {
            // Hints of controls that take the focus while pictures load do not outlast the load.
            m_infoBeforeProgress = m_infoPanel->text();
            m_progressFrame->move((width() - m_progressFrame->width()) / 2, (height() - m_progressFrame->height()) / 2);
            m_progressFrame->show();
            m_progressFrame->raise();
        }
        m_progress->setFormat(caption);
        // A total of 0 or less becomes 1, so the range is never empty. done is clamped into it, so
        // done 7 of total 5 shows 5.
        m_progress->setRange(0, std::max(total, 1));
        m_progress->setValue(std::clamp(done, 0, std::max(total, 1)));
    }
    // Pending window events run now and then, so that the window is drawn; input waits.
    if (m_progressClock.isValid() && m_progressClock.elapsed() < 40 && done < total)
        return;
    // Reached on the first call after endProgress, on the last step, or 40 ms after the last
    // processing. Steps 10 ms apart therefore process events about every fourth step.
    m_progressClock.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::endProgress()
{
    // The Info text from before the frame appeared comes back only if the frame was showing. The
    // invalidated clock makes the next progress call process events at once.
    if (m_progressFrame->isVisible())
        setInfoText(m_infoBeforeProgress);
    m_progressFrame->hide();
    m_progressClock.invalidate();
}

QImage MainWindow::mapPicture() const
{
    return m_mapView->image();
}

// --- RedrawSink ---

void MainWindow::UpdateHex(int col, int row, bool blankFirst)
{
    // These redraw-sink calls go straight to the map view, and none of them tells the session of a
    // whole-map redraw.
    m_mapView->redrawHex(col, row, blankFirst);
}

void MainWindow::UpdateClearHex(int col, int row)
{
    m_mapView->clearHex(col, row);
}

void MainWindow::Update7hexes(int col, int row)
{
    m_mapView->redrawSevenHexes(col, row);
}

void MainWindow::DrawSurroundHexes(int col, int row)
{
    m_mapView->outlineHex(col, row);
}

void MainWindow::UpdateMapSeq(bool rebuildBackground)
{
    // Unlike redrawWholeMap, the session is not told, so its wholeMapRedrawn does not run for this
    // redraw.
    m_mapView->redrawWholeMap(rebuildBackground);
}

void MainWindow::restartRefreshTimer(int milliseconds)
{
    // A negative delay becomes 0, so the timer fires at the next turn of the event loop.
    m_refreshTimer.start(std::max(milliseconds, 0));
}

void MainWindow::stopRefreshTimer()
{
    m_refreshTimer.stop();
}

void MainWindow::showGuideLine(MapPoint from, MapPoint to)
{
    m_mapView->showGuideLine(from, to);
}

void MainWindow::eraseGuideLine(MapPoint from, MapPoint to)
{
    m_mapView->eraseGuideLine(from, to);
}

void MainWindow::showHexStatus(std::string_view statusText, std::string_view tooltip)
{
    // The status text fills the Hex panel, and the tooltip becomes the map view's tooltip.
    m_hexPanel->setText(qs(statusText));
    m_mapView->setToolTip(qs(tooltip));
}

void MainWindow::DrawHexOutline(double x, double y, bool show)
{
    m_mapView->drawHexOutline(x, y, show);
}

void MainWindow::setMapCursor(MapCursor cursor)
{
    m_mapView->setMapCursor(cursor);
}

void MainWindow::showMeasure(const MeasureOverlay& overlay)
{
    m_mapView->showMeasure(overlay);
    // The measure label doubles as the Info text, which hideMeasure clears.
    setInfoText(qs(overlay.label));
}

void MainWindow::hideMeasure()
{
    m_mapView->hideMeasure();
    setInfoText({});
}

void MainWindow::showSelection(const HexSelection& shown)
{
    m_mapView->showSelection(shown.hexes());
    // A selection change also updates Copy, Cut, Select None and Escape.
    updateRegionItems();
}

void MainWindow::offerSelectSame(HexPos hex)
{
    m_regions->offerSelectSame(hex);
}

void MainWindow::showPasteGhost(HexPos target, const std::vector<HexPos>& landing)
{
    // The stamp moves as a whole: its anchor from where it was copied to the target.
    const std::optional<CopiedHexes>& stamp = m_session->pasteStamp();
    // Without a stamp nothing is shown.
    if (!stamp)
        return;
    const MapPoint to = hexCentre(target);
    const MapPoint from = hexCentre(stamp->anchor);
    // The offset is target centre minus anchor centre. For example, anchor (100, 50) and target
    // (160, 80) give (60, 30).
    m_mapView->showPasteGhost({to.x - from.x, to.y - from.y}, landing);
    updateRegionItems();
}

void MainWindow::hidePasteGhost()
{
    m_mapView->hidePasteGhost();
    updateRegionItems();
}

void MainWindow::enableUndo()
{
    // Enables Undo without asking the store, and a later updateUndoItems may turn it off again.
    m_menu.undo->setEnabled(true);
}

void MainWindow::setupToolPanel(int tool)
{
    m_toolPanel->setupTool(tool);
    m_graphicBox->refresh();
    // The Zoom tool also shows the current zoom. The add-on tool tells the add-on commands their
    // panel is shown, once they exist.
    if (tool == Tool::Zoom)
        showZoomPanel();
    if (tool == Tool::AddOns && m_addOns)
        m_addOns->panelShown();
}

void MainWindow::toolPanelChanged()
{
    if (m_session->CurrentTool() == Tool::Zoom)
        showZoomPanel();
    m_toolPanel->refresh();
    m_graphicBox->refresh();
    // The graphic box draws a painting tool's graphic; with the add-on tool it shows the selected
    // add-on, which a refresh (after a palette change, say) would otherwise leave blank.
    if (m_session->CurrentTool() == Tool::AddOns && m_addOns)
        m_addOns->showSelectedPreview();
    // End Measuring follows the session's measuring state each time the panels change.
    m_menu.endMeasure->setEnabled(m_session->measuring());
    updateRegionItems();
}

void MainWindow::runBackgroundDialog()
{
    m_mapCommands->background();
    // The session returns to the previous tool once the dialog is done; the panel shows it then.
    QTimer::singleShot(0, this, [this] { toolPanelChanged(); });
}

}  // namespace tavelin
