#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace tavelin {

class LargeRenderer;
struct LargeMapOptions;
struct MapModel;
struct PaletteTables;
class GraphicsStore;

// The map preview over the main window's panels: one quarter of the full-resolution map, or the
// whole map at half resolution, with scroll bars, drag-scrolling with the left button, the arrow
// and page keys, and "Close Preview" (or Esc) to return to the map.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void setSources(const MapModel& map, const PaletteTables& palette, const GraphicsStore& graphics);
    // Renders and shows a view: 0 upper left, 1 upper right, 2 lower left, 3 lower right, 4 the
    // whole map at half resolution.
    void showView(int view, const LargeMapOptions& options);
    int view() const { return m_view; }
    const QImage& picture() const { return m_picture; }
    QScrollArea* scrollArea() const { return m_area; }
    QLabel* canvas() const { return m_canvas; }
    QPushButton* closeButton() const { return m_close; }
    bool dragging() const { return m_dragging; }

    // The window caption's suffix of a view: " - Full Map Preview", " - Upper Left Preview", ...
    static QString captionOf(int view);

signals:
    void closed();
    void hint(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endDrag();
    bool scrollByKey(int key);

    std::unique_ptr<LargeRenderer> m_renderer;
    QScrollArea* m_area = nullptr;
    QLabel* m_canvas = nullptr;
    QPushButton* m_close = nullptr;
    QImage m_picture;
    int m_view = 4;
    bool m_dragging = false;
    QPoint m_pressAt;  // in canvas coordinates
};

}  // namespace tavelin
