#pragma once

#include <QWidget>

#include <array>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace tavelin {

class AddOnPanel;
class EditSession;
class GraphicsStore;
class HexInfoBox;
class ZoomPanel;
struct MapModel;
struct PaletteTables;

// The tool panel on the left of the main window: the palette header and the Refresh button, the
// twelve visible tool buttons, and below them the panel of the current tool: the graphic buttons of
// a painting layer (four a row, scrolling when they do not fit), the zoom panel, the hex info panel,
// or the add-on panel. Clicks go out as the signals below; the main window hands them to the edit
// session (the add-on panel's to the add-on commands).
class ToolPanel : public QWidget {
    Q_OBJECT
public:
    explicit ToolPanel(QWidget* parent = nullptr);

    // What the panel shows; set once the designer's state exists.
    void setSources(const PaletteTables& palette, const EditSession& session);
    void setPictures(const GraphicsStore& graphics, const MapModel& map);

    // The edit session asks for the panel of a tool (RedrawSink::setupToolPanel).
    void setupTool(int tool);
    // The session's panel state changed (RedrawSink::toolPanelChanged).
    void refresh();

    // The tooltip and the "Info" hint of tool button `tool`.
    static QString toolTip(int tool);
    static QString toolHint(int tool);
    // The panel title of a tool ("Available Terrains", "Zoom Settings", ...).
    static QString panelTitle(int tool);

    // For the main window's wiring and for tests.
    QAbstractButton* toolButton(int tool) const;
    // The graphic buttons now shown, "[Clear]" first.
    int graphicButtonCount() const;
    QToolButton* graphicButton(int n) const;
    QString title() const;
    ZoomPanel& zoomPanel() { return *m_zoom; }
    HexInfoBox& hexInfoBox() { return *m_hexInfo; }
    AddOnPanel& addOnPanel() { return *m_addOns; }
    QScrollArea* graphicArea() const { return m_graphicArea; }

signals:
    void toolClicked(int index);
    void graphicClicked(int n);
    void graphicRightPressed(int n);
    void refreshClicked();
    // A control took the focus: its hint for the status bar's "Info" panel.
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGraphics(int tool);
    void paintButtonPictures();
    void showPanelOf(int tool);

    const PaletteTables* m_palette = nullptr;
    const EditSession* m_session = nullptr;
    const GraphicsStore* m_graphics = nullptr;
    const MapModel* m_map = nullptr;
    QLabel* m_header = nullptr;
    QPushButton* m_refresh = nullptr;
    QButtonGroup* m_tools = nullptr;
    QLabel* m_title = nullptr;
    QStackedWidget* m_panels = nullptr;
    QScrollArea* m_graphicArea = nullptr;
    QWidget* m_buttonBox = nullptr;
    QButtonGroup* m_graphicGroup = nullptr;
    std::vector<QToolButton*> m_graphicButtons;
    ZoomPanel* m_zoom = nullptr;
    HexInfoBox* m_hexInfo = nullptr;
    AddOnPanel* m_addOns = nullptr;
    int m_shownTool = -1;
    int m_shownCount = -1;
};

}  // namespace tavelin
