#pragma once

#include "app/common/designershell.h"
#include "app/shell/mainmenu.h"
#include "editing/editview.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QShortcut;

namespace tavelin {

class AboutDialog;
class AddOnCommands;
class FileCommands;
class GraphicBox;
class HelpCommands;
class ImageCommands;
class PrintCommands;
class RecoveryCopies;
class RegionCommands;
class MapCommands;
class MapView;
class PreviewWindow;
class Prompts;
class ScreenPrompts;
class SingleInstance;
class ToolPanel;
struct ProgramFolders;
struct ViewOptions;

// What a designer is started with. The defaults are those of the program; tests give a program
// folder, a scripted answerer for the message boxes and dialogs, and a seed.
struct DesignerOptions {
    std::filesystem::path programFolder;  // empty: $TAVELIN_HOME, the executable's folder, the user's
    Prompts* prompts = nullptr;           // null: message boxes and dialogs on the screen
    std::optional<std::uint64_t> randomSeed;
    bool singleInstance = true;
    int handOffTimeoutMs = 3000;  // how long a second launch tries to reach the running copy
    bool registerFileType = true;
    // Where recovery copies go; empty: the user's state folder.
    std::filesystem::path recoveryFolder;
};

enum class StartUpResult {
    Running,    // the main window is shown
    HandedOff,  // another copy runs; the command line went to it
    Failed,     // not installed properly: the messages were shown
};

struct WindowPlacement;

// The main window's restored rectangle in pixels on the available screen area: the stored one
// (twips) kept within the area, its top edge and title bar on screen; with no stored rectangle (a
// first start) most of the area, centred.
QRect restoredWindowRect(const WindowPlacement& stored, bool hasRectangle, const QRect& available);

// The designer's main window: the tool panel on the left, the map in the middle, the graphic box on
// the right, the status bar with the panels "Info" and "Hex", and the menu bar. It owns the state of
// the designer and the edit session, hands mouse and button events to the session, shows what the
// session asks to be redrawn, and lets the command classes carry out the menu commands.
class MainWindow : public QMainWindow, public DesignerShell, public RedrawSink {
    Q_OBJECT
public:
    explicit MainWindow(DesignerOptions options = {});
    ~MainWindow() override;

    // Start-up: the program folder, the single-instance check, the settings, the palettes, the
    // window placement and the first map. Runs once, after construction.
    StartUpResult startUp(const QStringList& arguments);

    // "E&xit": asks, then closes the window (which asks about unsaved work).
    void exitCommand();
    // The full-map preview: while it shows, a close request closes it instead of the program.
    void setPreviewWindow(QWidget* preview) { m_preview = preview; }

    // The parts of the window, for the panels that build on it and for tests.
    const MainMenu& menu() const { return m_menu; }
    MapView& mapView() { return *m_mapView; }
    ToolPanel& toolPanel() { return *m_toolPanel; }
    GraphicBox& graphicBox() { return *m_graphicBox; }
    PreviewWindow& previewWindow() { return *m_previewWindow; }
    FileCommands& fileCommands() { return *m_files; }
    MapCommands& mapCommands() { return *m_mapCommands; }
    HelpCommands& helpCommands() { return *m_help; }
    AddOnCommands& addOnCommands() { return *m_addOns; }
    ImageCommands& imageCommands() { return *m_images; }
    PrintCommands& printCommands() { return *m_print; }
    RegionCommands& regionCommands() { return *m_regions; }
    // The open map's recovery copies; exists once the designer has started.
    RecoveryCopies* recoveryCopies() { return m_recovery.get(); }
    SingleInstance* singleInstance() const { return m_instance; }
    // The text of the status-bar panel keyed "Info" or "Hex".
    QString statusPanelText(const QString& key) const;
    // The centred "Loading Palette..." frame shown while a palette's pictures load after start-up.
    QFrame* paletteProgressFrame() const { return m_progressFrame; }

    // --- DesignerShell ---
    DesignerState& state() override { return *m_state; }
    EditSession& session() override { return *m_session; }
    Prompts& prompts() override { return *m_prompts; }
    QWidget* dialogParent() override { return this; }
    void updateCaption() override;
    void redrawWholeMap(bool rebuildBackground) override;
    void viewOptionsChanged() override;
    void rebuildRecentFilesMenu() override;
    void updateUndoItems() override;
    void updateTipsItem() override;
    void setInfoText(const QString& text) override;
    void showProgress(const QString& caption, int done, int total) override;
    void endProgress() override;
    QImage mapPicture() const override;

    // --- RedrawSink: what the edit session asks of the view and the panels ---
    void UpdateHex(int col, int row, bool blankFirst) override;
    void UpdateClearHex(int col, int row) override;
    void Update7hexes(int col, int row) override;
    void DrawSurroundHexes(int col, int row) override;
    void UpdateMapSeq(bool rebuildBackground) override;
    void restartRefreshTimer(int milliseconds) override;
    void stopRefreshTimer() override;
    void showGuideLine(MapPoint from, MapPoint to) override;
    void eraseGuideLine(MapPoint from, MapPoint to) override;
    void showHexStatus(std::string_view statusText, std::string_view tooltip) override;
    void DrawHexOutline(double x, double y, bool show) override;
    void setMapCursor(MapCursor cursor) override;
    void showMeasure(const MeasureOverlay& overlay) override;
    void hideMeasure() override;
    void showSelection(const HexSelection& shown) override;
    void offerSelectSame(HexPos hex) override;
    void showPasteGhost(HexPos target, const std::vector<HexPos>& landing) override;
    void hidePasteGhost() override;
    void enableUndo() override;
    void setupToolPanel(int tool) override;
    void toolPanelChanged() override;
    void runBackgroundDialog() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void connectMenu();
    void connectPanels();
    void updateHelpItems();
    // Copy, Cut and Escape's "Select None" / "End Pasting" follow the selection and the stamp.
    void updateRegionItems();
    void escapeCommand();
    void toggleView(QAction* item, bool ViewOptions::*option, bool rebuildBackground);
    void refreshDelayCommand();
    void connectHexInfo();
    void connectZoom();
    void showZoomPanel();
    void saveZoomDefaults();
    void openPreview(int view);
    void previewClosed();

    // Start-up and shutdown (lifecycle.cpp).
    StartUpResult runStartUp(const QStringList& arguments);
    void createState(const ProgramFolders& folders);
    void readStartUpSettings();
    void startRecoveryCopies();
    bool loadStartUpPalette(const std::filesystem::path& commandLineFile);
    void placeWindow();
    bool closeRequest();
    void writeSettingsAtExit();
    void firstPaint();
    void afterFirstPaint();
    void handOffArrived(const QString& path);
    void processHandOffs();

    DesignerOptions m_options;
    std::unique_ptr<ScreenPrompts> m_screenPrompts;
    Prompts* m_prompts = nullptr;
    std::unique_ptr<DesignerState> m_state;
    std::unique_ptr<EditSession> m_session;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<MapCommands> m_mapCommands;
    std::unique_ptr<HelpCommands> m_help;
    std::unique_ptr<AddOnCommands> m_addOns;
    std::unique_ptr<ImageCommands> m_images;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<RegionCommands> m_regions;
    std::unique_ptr<RecoveryCopies> m_recovery;

    MainMenu m_menu;
    ToolPanel* m_toolPanel = nullptr;
    MapView* m_mapView = nullptr;
    GraphicBox* m_graphicBox = nullptr;
    PreviewWindow* m_previewWindow = nullptr;
    QLabel* m_infoPanel = nullptr;
    QLabel* m_hexPanel = nullptr;
    QFrame* m_progressFrame = nullptr;
    QProgressBar* m_progress = nullptr;
    QElapsedTimer m_progressClock;
    QString m_infoBeforeProgress;
    QTimer m_refreshTimer;  // the auto-refresh delay
    QShortcut* m_escape = nullptr;  // Esc: ends pasting or clears the selection (not while measuring)

    AboutDialog* m_splash = nullptr;  // the About window while starting up
    SingleInstance* m_instance = nullptr;
    std::deque<QString> m_handOffs;
    QPointer<QWidget> m_preview;
    bool m_started = false;
    QElapsedTimer m_startClock;
    bool m_afterFirstPaintDone = false;
    // How long the work left for after the first paint waits for it at most.
    static constexpr int AfterStartBackstopMs = 1000;
};

}  // namespace tavelin
