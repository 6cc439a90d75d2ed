#pragma once

#include "app/common/designerstate.h"
#include "editing/editview.h"

#include <QCursor>
#include <QImage>
#include <QLineF>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QScrollBar;

namespace tavelin {

struct MapModel;
struct PaletteTables;
class GraphicsStore;
class ScreenRenderer;

// How the map picture is sized to the map area.
namespace ZoomKind {
inline constexpr int WholeMap = 0;  // "Show Whole Map"
inline constexpr int MapWidth = 1;  // "Show Map Width"
inline constexpr int Manual = 2;    // "Manual Zoom:"
}  // namespace ZoomKind
inline constexpr int ZoomMin = 3;
inline constexpr int ZoomMax = 10;

// The map area in the middle of the main window: the screen map drawn by the screen renderer, laid
// out for the zoom mode, with its own scroll bars. It turns mouse presses, moves and releases into
// map units, shows the guide line of a path step, and repaints only what a redraw request changed.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    // What the map is drawn from; set once the designer's state exists.
    void setSources(const MapModel& map, const PaletteTables& palette, const GraphicsStore& graphics);
    void setViewOptions(const ViewOptions& options);

    // The zoom mode and the manual zoom 3..10; a change lays the map out and redraws it.
    void setZoom(int zoomType, int zoomNumber);
    int zoomType() const { return m_zoomType; }
    int zoomNumber() const { return m_zoomNumber; }
    // The map picture's size for the zoom mode in the area as it is now.
    QSize layoutMapSize() const;
    // The map picture's size as drawn now.
    QSize mapSize() const;
    // "( NN% )": the map picture's height against the full-resolution map.
    QString zoomLabel() const;
    // The scroll position (the bars' values).
    QPoint scrollPosition() const;
    QScrollBar* horizontalBar() const { return m_hBar; }
    QScrollBar* verticalBar() const { return m_vBar; }

    // A picture to show in place of the drawn map (null: the drawn map again).
    void setImage(const QImage& image);
    // The screen map as shown now; a null image while there is none.
    QImage image() const;

    // The edit session's redraw requests (see RedrawSink).
    void redrawWholeMap(bool rebuildBackground);
    void redrawHex(int col, int row, bool blankFirst);
    void clearHex(int col, int row);
    void redrawSevenHexes(int col, int row);
    void outlineHex(int col, int row);
    void showGuideLine(MapPoint from, MapPoint to);
    void eraseGuideLine(MapPoint from, MapPoint to);
    bool guideLineShown() const { return m_guideLine.has_value(); }
    // The Measure tool's line, outlines and label over the map (RedrawSink::showMeasure).
    void showMeasure(const MeasureOverlay& overlay);
    void hideMeasure();
    const std::optional<MeasureOverlay>& measureOverlay() const { return m_measure; }
    void drawHexOutline(double x, double y, bool show);
    void setMapCursor(MapCursor cursor);
    MapCursor mapCursor() const { return m_cursorKind; }

    // The selected hexes (or what a drag would select), outlined over the map. Like the guide line
    // and the measure overlay it is drawn on the screen only, never into the map picture.
    void showSelection(std::vector<HexPos> hexes);
    const std::vector<HexPos>& selectionShown() const { return m_selection; }
    // The picture of the hexes being stamped: it covers `sourceUnits` (hexesBounds of the hexes
    // where they were copied); a null picture shows the hexes as tinted outlines.
    void setStampPicture(const QImage& picture, const QRectF& sourceUnits);
    // The stamp under the pointer, moved by `shift` map units from where it was copied, seen
    // through and cut to the hexes it would land on.
    void showPasteGhost(MapPoint shift, std::vector<HexPos> landing);
    void hidePasteGhost();
    bool pasteGhostShown() const { return m_ghostShown; }
    const std::vector<HexPos>& ghostLanding() const { return m_ghostLanding; }
    // The screen map's picture of these hexes (see hexesPicture in hexoverlay.h). Null while there
    // is no map picture.
    QImage hexesPicture(const std::vector<HexPos>& hexes) const;

    // A point of the widget in map units; false outside the map picture.
    bool toMapUnits(QPointF widgetPoint, MapPoint& units) const;
    // A point in map units on the widget.
    QPointF toWidget(MapPoint units) const;

signals:
    // Buttons and modifiers as the edit session takes them (MouseButton, Modifier sums).
    void mousePressed(int button, int shift, double x, double y);
    void mouseMoved(int buttons, int shift, double x, double y);
    void mouseReleased(int button, int shift, double x, double y);
    void focusLost();
    // The view redrew the whole map for a reason of its own (a new size): a path step in progress
    // is dropped.
    void redrawnOnItsOwn();
    // Ctrl+wheel changed the zoom; the zoom panel follows.
    void zoomChanged(int zoomType, int zoomNumber);
    // The map (or the picture given in its place) has been painted on the screen.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize areaSize(bool vBar, bool hBar) const;
    QPoint pictureOrigin() const;
    void placeScrollBars();
    void limitWidth();
    void layOutNow();
    void resizePaused();
    void showDirty();
    void loadCursors(const GraphicsStore& graphics);
    void paintMeasure(QPainter& painter) const;
    void paintSelection(QPainter& painter) const;
    void paintGhost(QPainter& painter) const;

    std::unique_ptr<ScreenRenderer> m_renderer;
    const MapModel* m_map = nullptr;
    ViewOptions m_options;
    QImage m_given;
    std::optional<QLineF> m_guideLine;  // in map units
    std::optional<MeasureOverlay> m_measure;
    std::vector<HexPos> m_selection;
    QImage m_stampPicture;
    QRectF m_stampUnits;
    bool m_ghostShown = false;
    MapPoint m_ghostShift;
    std::vector<HexPos> m_ghostLanding;
    int m_zoomType = ZoomKind::WholeMap;
    int m_zoomNumber = ZoomMin;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    QTimer m_resizeTimer;  // one redraw once a drag-resize pauses
    QCursor m_crossHairs{Qt::CrossCursor};
    QCursor m_hexInfo{Qt::WhatsThisCursor};
    MapCursor m_cursorKind = MapCursor::CrossHairs;
};

}  // namespace tavelin
