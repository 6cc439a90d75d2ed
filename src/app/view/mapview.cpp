/*
 * Shows the screen renderer's map picture in a scrollable widget, draws editing overlays over it
 * (a path guide line, the selection, a paste ghost and a line-of-sight measure), and turns mouse
 * events into signals in map units. The zoom kind and number set the map's pixel size through
 * layoutMapSize. A layout gives that size to the renderer, places the scroll bars and scrolls to
 * the top-left. Partial redraws go through the renderer and repaint only its dirty rectangle,
 * shifted by the scroll position. A picture given with setImage replaces the renderer's map and
 * its overlays and stops the mouse signals; nothing is drawn until setSources creates the
 * renderer.
 */
#include "app/view/mapview.h"

#include "app/common/qtconvert.h"
#include "app/view/hexoverlay.h"
#include "editing/editsession.h"
#include "model/mapmodel.h"
#include "palette/graphicsstore.h"
#include "platform/programpictures.h"
#include "render/geometry.h"
#include "render/screenrenderer.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace tavelin {

namespace {

// Converts Qt's button flags into the sum of MouseButton values that the signals carry. For
// example, Left held with Right gives MouseButton::Left + MouseButton::Right.
int buttonsOf(Qt::MouseButtons buttons)
{
    int sum = 0;
    if (buttons & Qt::LeftButton)
        sum += MouseButton::Left;
    if (buttons & Qt::RightButton)
        sum += MouseButton::Right;
    if (buttons & Qt::MiddleButton)
        sum += MouseButton::Middle;
    return sum;
}

// Works like buttonsOf for keyboard modifiers; other modifiers, such as Meta, add nothing.
int modifiersOf(Qt::KeyboardModifiers modifiers)
{
    int sum = 0;
    if (modifiers & Qt::ShiftModifier)
        sum += Modifier::Shift;
    if (modifiers & Qt::ControlModifier)
        sum += Modifier::Ctrl;
    if (modifiers & Qt::AltModifier)
        sum += Modifier::Alt;
    return sum;
}

// A hex is 0.866025404 times as wide (in column steps) as the map is tall per hex.
constexpr double WidthPerHeight = 0.866025404;

// Loads a cursor picture with its hot spot at the centre. A file that fails to load gives the
// fallback shape instead.
QCursor cursorPicture(const std::filesystem::path& file, Qt::CursorShape fallback)
{
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file.string())) || picture.isNull())
        return QCursor(fallback);
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setObjectName("MapFrame");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(m_crossHairs);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_hBar->setObjectName("MapHScroll");
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_vBar->setObjectName("MapVScroll");
    m_hBar->hide();
    m_vBar->hide();
    // The map moves live while a thumb is dragged.
    connect(m_hBar, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this] { update(); });
    // The first pause waits 10 ms; resizePaused then raises the interval to 500 ms for every later
    // resize.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(10);
    connect(&m_resizeTimer, &QTimer::timeout, this, &MapView::resizePaused);
}

MapView::~MapView() = default;

// Replaces the renderer and passes it the view options stored so far, so options set before the
// sources still apply.
void MapView::setSources(const MapModel& map, const PaletteTables& palette, const GraphicsStore& graphics)
{
    m_map = &map;
    m_renderer = std::make_unique<ScreenRenderer>(map, palette, graphics);
    m_renderer->setSwitches(
            {m_options.showBackground, m_options.showHexes, m_options.showLevels, m_options.hideAddOns});
    loadCursors(graphics);
}

void MapView::loadCursors(const GraphicsStore& graphics)
{
    m_crossHairs = cursorPicture(graphics.programFolder() / CrossHairsCursorFile, Qt::CrossCursor);
    m_hexInfo = cursorPicture(graphics.programFolder() / HexInfoCursorFile, Qt::WhatsThisCursor);
    // Reapplies the current cursor kind so the newly loaded pictures take effect at once.
    setMapCursor(m_cursorKind);
}

void MapView::setViewOptions(const ViewOptions& options)
{
    m_options = options;
    if (m_renderer)
        m_renderer->setSwitches({options.showBackground, options.showHexes, options.showLevels, options.hideAddOns});
}

void MapView::setZoom(int zoomType, int zoomNumber)
{
    m_zoomType = std::clamp(zoomType, ZoomKind::WholeMap, ZoomKind::Manual);
    m_zoomNumber = std::clamp(zoomNumber, ZoomMin, ZoomMax);
    limitWidth();
    // A redraw waits until the renderer has had a layout (a valid view size) and the map is not
    // loading. Otherwise the new zoom takes effect only at the next layout.
    if (m_renderer && m_map && !m_map->LoadingMap && m_renderer->viewSize().isValid()) {
        redrawWholeMap(true);
        emit redrawnOnItsOwn();
    }
}

QSize MapView::areaSize(bool vBar, bool hBar) const
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The room left for the map after the chosen bars take their width and height.
    return {width() - (vBar ? bar : 0), height() - (hBar ? bar : 0)};
}

QSize MapView::layoutMapSize() const
{
    if (m_zoomType == ZoomKind::Manual)
        return manualZoomMapSize(m_zoomNumber);
    if (m_zoomType == ZoomKind::MapWidth) {
        // The vertical bar's room is kept whether or not the map needs it.
        const int w = std::max(areaSize(true, false).width(), 16);
        // The map fills the width and its height follows: a width of 866 gives a height of 1000.
        return {w, int(w / WidthPerHeight)};
    }
    // Whole map: fit the height, unless the width that follows is wider than the widget; then fit
    // the width instead. In a 600 x 1000 widget, the height gives a width of 866, which is too
    // wide, so the map becomes 600 x 692.
    double h = std::max(height(), 16);
    double w = h * WidthPerHeight;
    if (w > width()) {
        w = std::max(width(), 16);
        h = w / WidthPerHeight;
    }
    return {int(w), int(h)};
}

void MapView::setImage(const QImage& image)
{
    m_given = image;
    update();
}

QImage MapView::image() const
{
    if (!m_given.isNull())
        return m_given;
    return m_renderer ? m_renderer->image() : QImage();
}

QSize MapView::mapSize() const
{
    if (!m_given.isNull())
        return m_given.size();
    return m_renderer ? m_renderer->viewSize() : QSize();
}

QString MapView::zoomLabel() const
{
    // The percent grows in proportion to the map's height in pixels. wheelEvent uses the same
    // formula, scaled by 10 instead of 100, for its zoom numbers.
    const double percent = mapSize().height() / 3775.0 * 2.0 / 0.8 / 0.940309 * 100.0;
    return QString("( %1% )").arg(int(std::lround(percent)));
}

QPoint MapView::scrollPosition() const
{
    // A hidden bar counts as scrolled to 0, whatever value it still holds.
    return {m_hBar->isVisible() ? m_hBar->value() : 0, m_vBar->isVisible() ? m_vBar->value() : 0};
}

void MapView::placeScrollBars()
{
    const QSize map = mapSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each bar can make the other needed. The first guess compares against the whole widget; then
    // the horizontal need allows for the vertical bar, and the vertical need for the horizontal
    // one. For example, a map 1 pixel narrower than the widget but too tall gets both bars, once
    // the vertical bar takes its room.
    bool needH = map.width() > width();
    bool needV = map.height() > height();
    needH = map.width() > areaSize(needV, false).width();
    needV = map.height() > areaSize(false, needH).height();
    const QSize inner = areaSize(needV, needH);
    // Without a renderer, one hex counts as 20 pixels.
    const double unitY = m_renderer ? m_renderer->geometry().UnitPixelsY : 20.0;
    const double unitX = m_renderer ? m_renderer->geometry().UnitPixelsX : 20.0;
    m_vBar->setVisible(needV);
    m_hBar->setVisible(needH);
    // The bars stand at the map's right and lower edges when the map is narrower than the area.
    const int shownWidth = std::min(inner.width(), map.width());
    const int shownHeight = std::min(inner.height(), map.height());
    m_vBar->setGeometry(shownWidth, 0, bar, shownHeight);
    m_hBar->setGeometry(0, shownHeight, shownWidth, bar);
    // A range is 0 when the map fits, and never reaches past the map's far edge.
    m_vBar->setRange(0, std::max(map.height() - inner.height(), 0));
    m_vBar->setSingleStep(std::max(int(std::lround(unitY)), 1));  // one hex
    m_vBar->setPageStep(std::max(inner.height(), 1));
    m_hBar->setRange(0, std::max(map.width() - inner.width(), 0));
    m_hBar->setSingleStep(std::max(int(std::lround(unitX * WidthPerHeight)), 1));  // one column
    m_hBar->setPageStep(std::max(inner.width(), 1));
}

QPoint MapView::pictureOrigin() const
{
    return -scrollPosition();
}

void MapView::layOutNow()
{
    if (!m_renderer)
        return;
    m_renderer->setViewSize(layoutMapSize());
    // The bars are placed after the renderer takes its new size, because placeScrollBars reads the
    // map size and unit sizes from it.
    placeScrollBars();
    // Every layout shows the map from its top-left corner.
    m_hBar->setValue(0);
    m_vBar->setValue(0);
}

void MapView::showDirty()
{
    // The dirty rectangle is in map picture pixels; shifting it by the picture origin gives the
    // widget area to repaint.
    const QRect dirty = m_renderer ? m_renderer->takeDirtyRect() : QRect();
    if (!dirty.isEmpty())
        update(dirty.translated(pictureOrigin()));
}

void MapView::redrawWholeMap(bool rebuildBackground)
{
    if (!m_renderer)
        return;
    if (m_renderer->viewSize() != layoutMapSize())
        layOutNow();  // a layout rebuilds the background itself
    else if (rebuildBackground)
        m_renderer->CopyBitmap();
    m_renderer->UpdateMapSeq();
    // The dirty rectangle is taken and dropped, because update() below repaints the whole widget
    // anyway.
    m_renderer->takeDirtyRect();
    m_guideLine.reset();
    update();
}

void MapView::redrawHex(int col, int row, bool blankFirst)
{
    if (!m_renderer)
        return;
    m_renderer->UpdateHex(col, row, blankFirst);
    showDirty();
}

void MapView::clearHex(int col, int row)
{
    if (!m_renderer)
        return;
    m_renderer->UpdateClearHex(col, row);
    showDirty();
}

void MapView::redrawSevenHexes(int col, int row)
{
    if (!m_renderer)
        return;
    m_renderer->Update7hexes(col, row);
    showDirty();
}

void MapView::outlineHex(int col, int row)
{
    if (!m_renderer)
        return;
    m_renderer->DrawSurroundHexes(col, row);
    showDirty();
}

void MapView::showGuideLine(MapPoint from, MapPoint to)
{
    m_guideLine = QLineF(from.x, from.y, to.x, to.y);
    update();
}

// The end points are ignored: there is only one guide line to clear.
void MapView::eraseGuideLine(MapPoint, MapPoint)
{
    m_guideLine.reset();
    update();
}

void MapView::showMeasure(const MeasureOverlay& overlay)
{
    m_measure = overlay;
    update();
}

void MapView::hideMeasure()
{
    m_measure.reset();
    update();
}

void MapView::paintMeasure(QPainter& painter) const
{
    // The passed hexes outlined, green while the line is clear and red from the blocking hex on.
    const double unit = m_renderer->geometry().UnitPixelsY;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    constexpr double Side = 0.57735026;  // half the hex width, in map units
    // These corners start at the right-hand one, unlike HexCorners in hexoverlay.cpp. Scaled by
    // 0.92 about the centre, each outline stays inside its hex, so the outlines of neighbouring
    // hexes do not touch.
    const std::array<QPointF, 6> corners{{{Side, 0}, {Side / 2, 0.5}, {-Side / 2, 0.5}, {-Side, 0}, {-Side / 2, -0.5},
                                          {Side / 2, -0.5}}};
    for (std::size_t i = 0; i < m_measure->hexes.size(); ++i) {
        const MapPoint c = hexCentre(m_measure->hexes[i]);
        QPolygonF outline;
        for (const QPointF& corner : corners)
            outline << toWidget({c.x + corner.x() * 0.92, c.y + corner.y() * 0.92});
        // If the blocked list is shorter than the hex list, the hexes past its end are drawn
        // green.
        const bool blocked = i < m_measure->blocked.size() && m_measure->blocked[i];
        // The pen is at least 2 pixels wide and grows with the zoom: a hex of 56 pixels gives a
        // 4-pixel pen.
        painter.setPen(QPen(blocked ? QColor(220, 30, 30) : QColor(20, 170, 40), std::max(2.0, unit / 14)));
        painter.drawPolygon(outline);
    }
    // A thin line between the centres, dark with a light edge so that it shows on woods and fields.
    const QPointF a = toWidget(m_measure->from);
    const QPointF b = toWidget(m_measure->to);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);

    // The verdict beside the pointer, kept inside the map area.
    const QString label = qs(m_measure->label);
    const QFontMetrics metrics(painter.font());
    QRectF box(toWidget(m_measure->pointer) + QPointF(14, 14),
               QSizeF(metrics.horizontalAdvance(label) + 10, metrics.height() + 6));
    // Past the right edge, the box moves to the left of the pointer, but its left edge never goes
    // below 0. Past the bottom, it moves above the pointer.
    if (box.right() > width() - 2)
        box.moveRight(std::max(box.width(), toWidget(m_measure->pointer).x() - 6));
    if (box.bottom() > height() - 2)
        box.moveBottom(toWidget(m_measure->pointer).y() - 6);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 225, 235));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, label);
}

void MapView::showSelection(std::vector<HexPos> hexes)
{
    // An equal selection skips the repaint, so repeated calls with the same hexes redraw nothing.
    if (hexes == m_selection)
        return;
    m_selection = std::move(hexes);
    update();
}

void MapView::setStampPicture(const QImage& picture, const QRectF& sourceUnits)
{
    // This does not repaint; the picture shows at the next showPasteGhost or paint.
    m_stampPicture = picture;
    m_stampUnits = sourceUnits;
}

void MapView::showPasteGhost(MapPoint shift, std::vector<HexPos> landing)
{
    // A ghost already shown at the same shift over the same hexes is not repainted.
    if (m_ghostShown && shift == m_ghostShift && landing == m_ghostLanding)
        return;
    m_ghostShown = true;
    m_ghostShift = shift;
    m_ghostLanding = std::move(landing);
    update();
}

void MapView::hidePasteGhost()
{
    if (!m_ghostShown)
        return;
    m_ghostShown = false;
    m_ghostLanding.clear();
    update();
}

QImage MapView::hexesPicture(const std::vector<HexPos>& hexes) const
{
    if (!m_renderer)
        return {};
    // Cut from the renderer's current picture, so the result is at the zoom now shown.
    return tavelin::hexesPicture(m_renderer->image(), m_renderer->geometry(), hexes);
}

void MapView::paintSelection(QPainter& painter) const
{
    // A faint tint over the selected hexes and, along the sides where the selection ends, a dark
    // line on a light one: clear on woods, water and fields, and as wide at every zoom.
    const HexOutlines outlines = hexOutlines(m_selection, [this](MapPoint p) { return toWidget(p); });
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outlines.area, QColor(40, 120, 255, 32));
    const QPen light(QColor(255, 255, 255, 230), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The wide light stroke goes first, so the narrower dark one sits on top of it.
    painter.strokePath(outlines.edges, light);
    painter.strokePath(outlines.edges, QPen(QColor(0, 70, 200), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void MapView::paintGhost(QPainter& painter) const
{
    // The copied hexes seen through where they would land, their outline dashed.
    if (m_ghostLanding.empty())
        return;
    const HexOutlines outlines = hexOutlines(m_ghostLanding, [this](MapPoint p) { return toWidget(p); });
    // save and restore keep the clip and the opacity to the picture alone. The edges are drawn
    // after restore, at full opacity and outside the clip, which would otherwise cut away the
    // outer half of each stroke.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(outlines.area, Qt::IntersectClip);
    painter.setOpacity(0.6);
    if (!m_stampPicture.isNull()) {
        // The stamp's source rectangle, moved by the paste shift and mapped to widget pixels.
        const QRectF target(toWidget({m_stampUnits.left() + m_ghostShift.x, m_stampUnits.top() + m_ghostShift.y}),
                            toWidget({m_stampUnits.right() + m_ghostShift.x, m_stampUnits.bottom() + m_ghostShift.y}));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_stampPicture);
    } else {
        // Without a stamp picture, the landing hexes are tinted instead.
        painter.fillPath(outlines.area, QColor(40, 120, 255, 120));
    }
    painter.restore();
    painter.strokePath(outlines.edges, QPen(QColor(255, 255, 255, 220), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.strokePath(outlines.edges, QPen(QColor(20, 20, 20), 1.5, Qt::DashLine, Qt::FlatCap));
}

void MapView::drawHexOutline(double x, double y, bool show)
{
    if (!m_renderer)
        return;
    m_renderer->DrawHexOutline(x, y, show);
    showDirty();
}

void MapView::setMapCursor(MapCursor cursor)
{
    m_cursorKind = cursor;
    setCursor(cursor == MapCursor::HexInfo ? m_hexInfo : m_crossHairs);
}

bool MapView::toMapUnits(QPointF widgetPoint, MapPoint& units) const
{
    // While a given picture is shown, or before a renderer exists, points are not mapped, so no
    // mouse signals go out.
    if (!m_renderer || !m_given.isNull())
        return false;
    const QPointF local = widgetPoint - QPointF(pictureOrigin());
    // Points beyond the map picture's size, such as the margin beside a narrow map, are rejected.
    if (!QRectF(QPointF(0, 0), QSizeF(m_renderer->viewSize())).contains(local))
        return false;
    const QPointF u = m_renderer->geometry().toUnits(local);
    units = {u.x(), u.y()};
    return true;
}

QPointF MapView::toWidget(MapPoint units) const
{
    // Without a renderer, every point maps to (0, 0).
    if (!m_renderer)
        return {};
    return m_renderer->geometry().toPixels(QPointF(units.x, units.y)) + QPointF(pictureOrigin());
}

void MapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    // The map shows only in the area the scroll bars leave, not in the corner square between them.
    painter.setClipRect(
        QRect(0, 0, m_vBar->isVisible() ? m_vBar->x() : width(), m_hBar->isVisible() ? m_hBar->y() : height()));
    // A given picture is drawn alone, without any overlays.
    if (!m_given.isNull()) {
        painter.drawImage(pictureOrigin(), m_given);
        emit painted();
        return;
    }
    if (!m_renderer || m_renderer->image().isNull())
        return;
    painter.drawImage(pictureOrigin(), m_renderer->image());
    if (m_guideLine) {
        // The rubber band of a path step, half a hex wide: a grey band with a light dashed centre,
        // so that it shows on dark and light map colours alike.
        const double width = std::max(1.0, std::round(m_renderer->geometry().UnitPixelsY / 2));
        const QPointF a = toWidget({m_guideLine->x1(), m_guideLine->y1()});
        const QPointF b = toWidget({m_guideLine->x2(), m_guideLine->y2()});
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(128, 128, 128, 200), width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(a, b);
        painter.setPen(QPen(QColor(255, 255, 255, 220), std::max(1.0, width / 3), Qt::DashLine, Qt::FlatCap));
        painter.drawLine(a, b);
    }
    // Each overlay is drawn over the ones before it, so the measure stays on top.
    if (!m_selection.empty())
        paintSelection(painter);
    if (m_ghostShown)
        paintGhost(painter);
    if (m_measure)
        paintMeasure(painter);
    emit painted();
}

void MapView::limitWidth()
{
    // The whole map leaves the width it does not need to the graphic box.
    const int limit = m_zoomType == ZoomKind::WholeMap ? std::max(int(height() * WidthPerHeight) + 1, minimumWidth())
                                                       : QWIDGETSIZE_MAX;
    // A height of 1000 limits the width to 867 pixels; other zoom kinds lift the limit. The width
    // limit is set only when it changes.
    if (maximumWidth() != limit)
        setMaximumWidth(limit);
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width limit follows the new height before the bars are placed for the new size.
    limitWidth();
    placeScrollBars();
    // A drag-resize redraws the map once, after the resizing pauses.
    m_resizeTimer.start();
}

void MapView::resizePaused()
{
    m_resizeTimer.setInterval(500);
    // Only a map size that no longer matches the zoom is redrawn, and never while a map loads or
    // before the first layout.
    if (m_renderer && m_map && !m_map->LoadingMap && m_renderer->viewSize().isValid() &&
        m_renderer->viewSize() != layoutMapSize()) {
        redrawWholeMap(true);
        emit redrawnOnItsOwn();
    }
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    // Pressing takes keyboard focus, so keys go to the map.
    setFocus(Qt::MouseFocusReason);
    MapPoint at;
    // Press and release report the one button that changed; a move reports all buttons held.
    if (toMapUnits(event->position(), at))
        emit mousePressed(buttonsOf(event->button()), modifiersOf(event->modifiers()), at.x, at.y);
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    MapPoint at;
    if (toMapUnits(event->position(), at))
        emit mouseMoved(buttonsOf(event->buttons()), modifiersOf(event->modifiers()), at.x, at.y);
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    MapPoint at;
    if (toMapUnits(event->position(), at))
        emit mouseReleased(buttonsOf(event->button()), modifiersOf(event->modifiers()), at.x, at.y);
}

void MapView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    emit focusLost();
}

void MapView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The stamp is shown where the pointer is: off the map it is not shown until the pointer returns.
    hidePasteGhost();
}

void MapView::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms by hand from the zoom now shown.
        if (steps != 0) {
            int zoom = m_zoomNumber;
            if (m_zoomType != ZoomKind::Manual) {
                // From a fitted zoom, the number starts from the zoom now shown. This is
                // zoomLabel's formula scaled by 10, so a label of 120% gives zoom 12.
                const double percent = mapSize().height() / 3775.0 * 2.0 / 0.8 / 0.940309 * 10.0;
                zoom = std::clamp(int(std::lround(percent)), ZoomMin, ZoomMax);
            }
            const int next = std::clamp(zoom + steps, ZoomMin, ZoomMax);
            // Switching from a fitted zoom emits even when the number stays the same.
            if (next != m_zoomNumber || m_zoomType != ZoomKind::Manual) {
                setZoom(ZoomKind::Manual, next);
                emit zoomChanged(m_zoomType, m_zoomNumber);
            }
        }
        // The event is accepted even without a whole notch, so Ctrl+wheel never scrolls the map.
        event->accept();
        return;
    }
    // Shift, or a map without a vertical bar, scrolls sideways.
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) || !m_vBar->isVisible() ? m_hBar : m_vBar;
    if (bar->isVisible()) {
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        // Only whole notches count: a delta of 240 scrolls back two single steps (two hexes or two
        // columns), and a delta under 120 moves nothing.
        bar->setValue(bar->value() - delta / 120 * bar->singleStep());
    }
    event->accept();
}

}  // namespace tavelin
