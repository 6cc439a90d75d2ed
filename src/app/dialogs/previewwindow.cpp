/*
 * Shows a rendered map picture in a scroll area laid over the parent widget, which it follows in
 * size through an event filter on that parent. setSources must come first: it builds the
 * LargeRenderer, and showView does nothing without one. showView renders the chosen view, scrolls
 * to the top-left and raises the window; keys and left-button drags on the canvas move the scroll
 * bars. Hiding drops the picture and emits closed, and focus changes on the canvas and Close
 * button emit hint texts.
 */
#include "app/dialogs/previewwindow.h"

#include "render/largerenderer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tavelin {

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName("Picture1");
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    m_close = new QPushButton("Close Preview", this);
    m_close->setObjectName("Command1");
    top->addWidget(m_close);
    top->addStretch(1);
    layout->addLayout(top);
    m_area = new QScrollArea(this);
    // Not resizable: the canvas keeps the picture's own size, so the bars range over the whole
    // picture.
    m_area->setWidgetResizable(false);
    m_canvas = new QLabel;
    m_canvas->setObjectName("LargeMap");
    // Strong focus lets the canvas receive the scrolling keys once it is clicked or focused by
    // showView.
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    m_canvas->setMouseTracking(false);
    m_area->setWidget(m_canvas);
    m_area->verticalScrollBar()->setSingleStep(111);   // half a hex
    m_area->horizontalScrollBar()->setSingleStep(96);  // half a column
    layout->addWidget(m_area, 1);
    // The canvas and the Close button send their focus, key and mouse events through eventFilter.
    m_canvas->installEventFilter(this);
    m_close->installEventFilter(this);
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    // The preview covers the panels of the main window and follows their size.
    if (parent)
        parent->installEventFilter(this);
    hide();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setSources(const MapModel& map, const PaletteTables& palette, const GraphicsStore& graphics)
{
    m_renderer = std::make_unique<LargeRenderer>(map, palette, graphics);
}

QString PreviewWindow::captionOf(int view)
{
    static const char* const captions[] = {" - Upper Left Preview", " - Upper Right Preview", " - Lower Left Preview",
                                           " - Lower Right Preview", " - Full Map Preview"};
    // Any view outside 0 to 4 gets an empty suffix.
    return view >= 0 && view <= 4 ? QString(captions[view]) : QString();
}

void PreviewWindow::showView(int view, const LargeMapOptions& options)
{
    if (!m_renderer)
        return;
    m_view = view;
    // A drag left over from the previous view is ended before the new one is rendered.
    endDrag();
    // The wait cursor covers only the rendering and is restored before the picture is placed on
    // the canvas.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_picture = m_renderer->UpdateLargeMapSeq(previewWindow(view), options);
    QGuiApplication::restoreOverrideCursor();
    m_canvas->setPixmap(QPixmap::fromImage(m_picture));
    m_canvas->resize(m_picture.size());
    // The window takes the parent's full rectangle each time a view is shown.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
    // Every view starts scrolled to its top-left corner.
    m_area->horizontalScrollBar()->setValue(0);
    m_area->verticalScrollBar()->setValue(0);
    m_canvas->setFocus(Qt::OtherFocusReason);
    emit hint(" Move preview using scrollbars or left mouse button.");
}

bool PreviewWindow::scrollByKey(int key)
{
    // Page keys move a frame, arrow keys half a hex or half a column, within the bars' range.
    QScrollBar* h = m_area->horizontalScrollBar();
    QScrollBar* v = m_area->verticalScrollBar();
    // Clamped so that a step near either end stops at the end: at value 50, an up step of 111
    // gives 0.
    auto move = [](QScrollBar* bar, int by) {
        bar->setValue(std::clamp(bar->value() + by, bar->minimum(), bar->maximum()));
    };
    switch (key) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_PageUp:
        move(v, -v->pageStep());
        return true;
    case Qt::Key_PageDown:
        move(v, v->pageStep());
        return true;
    case Qt::Key_Up:
        move(v, -v->singleStep());
        return true;
    case Qt::Key_Down:
        move(v, v->singleStep());
        return true;
    case Qt::Key_Left:
        move(h, -h->singleStep());
        return true;
    case Qt::Key_Right:
        move(h, h->singleStep());
        return true;
    default:
        return false;
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (!scrollByKey(event->key()))
        QWidget::keyPressEvent(event);
}

void PreviewWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    endDrag();
    // The rendered map is large: it is let go as soon as the preview closes.
    m_picture = QImage();
    m_canvas->clear();
    // Shrunk so the scroll area has nothing left to scroll while the window is hidden.
    m_canvas->resize(10, 10);
    emit closed();
}

void PreviewWindow::endDrag()
{
    // The cursor is reset only when a drag had set it.
    if (m_dragging)
        m_canvas->unsetCursor();
    m_dragging = false;
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the parent are watched only for its size, and they are always passed on.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        emit hint(watched == m_close ? " Close Preview and return to main screen view."
                                     : " Move preview using scrollbars or left mouse button.");
        break;
    case QEvent::FocusOut:
        if (watched == m_canvas)
            endDrag();
        break;
    case QEvent::KeyPress:
        // Arrow, page and Escape keys are handled here before the canvas or the Close button sees
        // them; other keys go on, so Escape hides the window even while Close has focus.
        if (scrollByKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    case QEvent::MouseButtonPress:
        // Only a left press on the canvas starts a drag; it also takes focus, so the keys work
        // afterwards.
        if (watched == m_canvas && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_canvas->setFocus(Qt::MouseFocusReason);
            m_dragging = true;
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_canvas->setCursor(Qt::SizeAllCursor);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == m_canvas && m_dragging) {
            // The canvas moves with the bars, so the point under the pointer stays under it.
            const QPoint moved = static_cast<QMouseEvent*>(event)->position().toPoint() - m_pressAt;
            QScrollBar* h = m_area->horizontalScrollBar();
            QScrollBar* v = m_area->verticalScrollBar();
            // Example: the pointer moves 20 pixels right of the press point, so the horizontal bar
            // goes back 20 and the canvas shifts 20 right, bringing the press point back under the
            // pointer.
            h->setValue(std::clamp(h->value() - moved.x(), h->minimum(), h->maximum()));
            v->setValue(std::clamp(v->value() - moved.y(), v->minimum(), v->maximum()));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only a release that ends a drag is swallowed; other releases go on to the watched
        // widget.
        if (watched == m_canvas && m_dragging) {
            endDrag();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavelin
