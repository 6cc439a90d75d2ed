/*
 * ScreenRenderer paints into m_image, which starts each redraw as a copy of m_background, and
 * grows m_dirty as it draws; takeDirtyRect hands the collected rectangle to the caller and clears
 * it. UpdateMapSeq redraws the whole view through the shared layer passes with the screen's
 * PassTarget, then add-ons and the hex grid, while UpdateHex and its callers repaint single hexes
 * layer by layer. Scaled pictures come from m_cache, which setViewSize empties when the hex size
 * changes.
 */
#include "render/screenrenderer.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"
#include "platform/scaling.h"
#include "render/addondrawing.h"
#include "render/textstyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavelin {

// RenderSources keeps references, so the map, palette and store must outlive the renderer.
ScreenRenderer::ScreenRenderer(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store)
    : m_sources{map, palette, store}
{
}

void ScreenRenderer::setViewSize(QSize size)
{
    // Keeps the view geometry and images at least 1 by 1 pixel.
    size = size.expandedTo(QSize(1, 1));
    // Compared before m_view is replaced; a resize that keeps the same HexPixels keeps the cached
    // pictures.
    if (m_view.HexPixels != ViewGeometry::forMapSize(size).HexPixels)
        m_cache.clear();  // the scaled pictures of the old zoom are not drawn any more
    m_view = ViewGeometry::forMapSize(size);
    // The saved marker pixels belong to the old image, so they must not be put back.
    m_markerShown = false;
    CopyBitmap();
    m_image = m_background;
    m_dirty = QRect(QPoint(0, 0), size);
}

QRect ScreenRenderer::takeDirtyRect()
{
    const QRect dirty = m_dirty & QRect(QPoint(0, 0), m_view.size);
    m_dirty = QRect();
    return dirty;
}

PassTarget ScreenRenderer::passTarget(QPainter& painter)
{
    PassTarget target;
    target.painter = &painter;
    target.range = ScreenHexRange;
    target.pictureSide = m_view.HexPixels;
    // Captures this, so the target reads the current m_view and must not outlive the renderer.
    target.position = [this](int col, int row) { return m_view.hexPicturePosition(col, row); };
    target.drawElevation = m_switches.ShowLevelsMenu;
    target.banksNeedWaterGraphics = true;
    return target;
}

void ScreenRenderer::UpdateMapSeq()
{
    // The background is rebuilt only when the view size no longer matches it.
    if (m_background.size() != m_view.size)
        CopyBitmap();
    m_sources.store.prefetch(m_sources.map);
    m_image = m_background;
    {
        QPainter painter(&m_image);
        PassTarget target = passTarget(painter);
        // The painter is captured by reference; this is sound because runLayerPasses runs inside
        // the painter's scope.
        target.afterUpperPaths = [this, &painter] { drawLevelNumbers(painter); };
        runLayerPasses(m_sources, m_cache, target);
        drawAddOns(painter);
    }
    // Called after the painter's scope closes, since DrawHexGrid opens its own QPainter on m_image
    // and a QImage can have only one active painter.
    DrawHexGrid();
    // A whole-map redraw forgets the marker without putting anything back.
    m_markerShown = false;
    m_marker = QPointF();
    m_dirty = QRect(QPoint(0, 0), m_view.size);
}

void ScreenRenderer::drawLevelNumbers(QPainter& painter)
{
    const MapModel& map = m_sources.map;
    const int levelOrder = map.Properties.LevelOrder;
    // Numbers stand in for the elevation graphics: they appear for level order 2, or whenever
    // levels are hidden, the same cases UpdateHex uses.
    if (levelOrder != 2 && m_switches.ShowLevelsMenu)
        return;
    if (!anyElevationGraphic(map, ScreenHexRange))
        return;
    for (int col = ScreenHexRange.firstCol; col <= ScreenHexRange.lastCol; ++col)
        for (int row = ScreenHexRange.firstRow; row <= ScreenHexRange.lastRow; ++row) {
            // LevelValue maps a cell's level index to the number shown; 0 shows nothing.
            const int value = map.LevelValue[map.Grid(col, row).Level];
            if (value != 0)
                drawLevelNumber(painter, col, row, value);
        }
}

void ScreenRenderer::drawLevelNumber(QPainter& painter, int col, int row, int value)
{
    const QFont font = canvasFont(12, true);
    const QString text = QString::number(value);
    const QPointF centre = m_view.toPixels(hexCentreUnits(col, row));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Offsets the top-left by half the text's size, so the number is centred on the hex centre.
    printText(painter, centre - QPointF(textWidth(font, text) / 2, textHeight(font, text) / 2), text);
}

void ScreenRenderer::drawAddOns(QPainter& painter)
{
    const MapModel& map = m_sources.map;
    if (m_switches.HideAddOns)
        return;
    const double unit = m_view.UnitPixelsX;
    // Add-ons are numbered from 1 for the graphics store but stored from index 0 in AddOns.
    for (int i = 1; i <= map.addOnCount(); ++i) {
        const AddOn& addOn = map.AddOns[std::size_t(i) - 1];
        const QImage* picture = m_sources.store.addOnPicture(i);
        if (!addOn.AddOnEnabled || !picture)
            continue;
        const AddOnRecord& r = addOn.record;
        // For example, ImageWidth 2, ScaleX 111 and unit 40 give 40 pixels; a negative scale gives
        // a negative size, which selects a mirrored variant before the absolute value is taken.
        double width = boundedPixels(r.ImageWidth * double(r.ScaleX) / 222.0 * unit);
        double height = boundedPixels(r.ImageHeight * double(r.ScaleY) / 222.0 * unit);
        const int variant = addOnVariant(width < 0, height < 0, r.QuarterTurns);
        width = std::fabs(width);
        height = std::fabs(height);
        // Turned sideways, the picture's width runs down the map.
        if (addOnSideways(r))
            std::swap(width, height);
        const QSize size(int(nearest(width)), int(nearest(height)));
        // A picture that rounds to zero width or height is skipped.
        if (size.isEmpty())
            continue;
        const double x = (r.AnchorColumn + 1 + double(r.OffsetHoriz)) * UnitColumnStep;
        const double y = r.AnchorRow + columnShift(r.AnchorColumn) + 0.5 - double(r.OffsetVert);
        // Both directions use the pixels per unit across, as the add-on's shape is kept.
        const QPoint at(int(nearest(boundedPixels((x + 0.8660254035688773) * unit - width / 2))),
                        int(nearest(boundedPixels((y + 0.5) * unit - height / 2))));
        // Drawing is limited to the image's rectangle, so add-ons reaching past the view are cut
        // there.
        drawAddOnPicture(painter, m_cache, *picture, QRect(at, size), variant, m_image.rect());
    }
}

void ScreenRenderer::UpdateHex(int col, int row, bool blankFirst)
{
    if (blankFirst)
        UpdateClearHex(col, row);
    const MapModel& map = m_sources.map;
    const HexCell& cell = map.Grid(col, row);
    const int levelOrder = map.Properties.LevelOrder;
    const QPoint at = m_view.hexPicturePosition(col, row);
    const QSize size(m_view.HexPixels, m_view.HexPixels);

    QPainter painter(&m_image);
    // Kinds or numbers with no picture in the store are skipped without drawing.
    auto draw = [&](int kind, int number, int variant) {
        if (const QImage* picture = graphicPicture(m_sources.store, kind, number))
            drawUsedPart(painter, at,
                         m_cache.composeUsed(*picture, size, drawnVariant(m_sources.store, *picture, variant)));
    };
    auto layer = [&](int l) {
        // A layer value of 0 means the layer is empty in this hex.
        const int value = layerValue(cell, l);
        if (value > 0)
            draw(l, value, layerVariant(cell, l));
    };
    auto sides = [&](int kind, int mask) {
        for (int side = 1; side <= 6; ++side)
            if ((mask & sideBit(side)) != 0)
                draw(kind, side, 0);
    };

    // Level order 1 puts terrain under the elevation graphic, while orders 0 and 2 draw it after;
    // elevation graphics appear only for orders 0 and 1 with levels shown.
    if (levelOrder == 1)
        layer(Layer::Terrain);
    if ((levelOrder == 0 || levelOrder == 1) && m_switches.ShowLevelsMenu)
        layer(Layer::Levels);
    if (levelOrder != 1)
        layer(Layer::Terrain);
    // Side pictures are drawn only where they can show: cliffs on a hex with a level, banks with
    // water, and walls after the upper paths when the hex has a wall.
    if (cell.Level != 0)
        sides(GraphicKind::CliffSide, cell.CliffSides);
    if (cell.Water != 0) {
        layer(Layer::Water);
        sides(GraphicKind::BankSide, cell.WaterSides);
    }
    layer(Layer::NaturalPaths);
    layer(Layer::Walls);
    layer(Layer::Features);
    layer(Layer::LowerPaths);
    layer(Layer::UpperPaths);
    if (cell.Wall != 0)
        sides(GraphicKind::WallSide, cell.WallSides);
    layer(Layer::Details);
    if (levelOrder == 2 || !m_switches.ShowLevelsMenu) {
        const int value = map.LevelValue[cell.Level];
        if (value != 0)
            drawLevelNumber(painter, col, row, value);
    }
    // Only this hex's picture square is marked, so neighbours' stubs drawn later add their own
    // areas.
    markDirty(m_view.hexPictureRect(col, row));
}

void ScreenRenderer::UpdateClearHex(int col, int row)
{
    // Clipped to the image, so a hex partly off the view restores only its visible pixels.
    const QRect rect = m_view.hexPictureRect(col, row) & m_image.rect();
    if (rect.isEmpty())
        return;
    // Every pixel the hex can cover gets the background back, so that an erased hex matches its
    // surroundings whatever the background is and wherever its tiles fall.
    const QPoint at = m_view.hexPicturePosition(col, row);
    // Only pixels where the hex mask's alpha is nonzero are restored, which leaves the square's
    // corners, belonging to neighbouring hexes, untouched.
    const QImage mask = m_cache.compose(hexMaskPicture(), QSize(m_view.HexPixels, m_view.HexPixels), 0);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // The mask is indexed from the hex picture's top-left, so row y of the image reads mask
        // row y - at.y().
        const auto* footprint = reinterpret_cast<const QRgb*>(mask.constScanLine(y - at.y()));
        const auto* back = reinterpret_cast<const QRgb*>(m_background.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qAlpha(footprint[x - at.x()]) != 0)
                line[x] = back[x];
    }
    markDirty(rect);
}

void ScreenRenderer::Update7hexes(int col, int row)
{
    renderHexes(update7hexesCells(col, row));
}

void ScreenRenderer::renderHexes(const std::vector<HexPos>& hexes)
{
    for (const HexPos& hex : hexes) {
        // Each hex is repainted over what is there, without blanking, and its outline and
        // neighbour stubs are redrawn on top.
        UpdateHex(hex.col, hex.row, false);
        DrawSurroundHexes(hex.col, hex.row);
    }
}

}  // namespace tavelin
