/*
 * Renders windows of the large map image onto a white canvas: background, layer passes, add-ons,
 * hex text, hex lines with markers, then the footer, in that order. drawLargeMap is the shared
 * path; UpdateLargeMapSeq and renderLargeMap only build the canvas or the window around it.
 * drawLinesAndText draws the last three pieces through a painter, for prints whose picture was
 * rendered without them. The composition cache stays between calls, so repeated windows of one map
 * reuse their scaled pictures.
 */
#include "render/largerenderer.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "palette/graphicsstore.h"
#include "platform/hexpicture.h"
#include "platform/scaling.h"
#include "render/addondrawing.h"
#include "render/background.h"
#include "render/footer.h"
#include "render/textstyle.h"

#include <QPainter>

#include <cmath>

namespace tavelin {

LargeWindow previewWindow(int view)
{
    // Any view outside 0..3 gives the whole map at reduction 2.
    switch (view) {
    case 0:
        return {0, 0, HalfMapWidth, HalfMapHeight, 1};
    case 1:
        return {QuarterSplitX, 0, HalfMapWidth, HalfMapHeight, 1};
    case 2:
        return {0, QuarterSplitY, HalfMapWidth, HalfMapHeight, 1};
    case 3:
        return {QuarterSplitX, QuarterSplitY, HalfMapWidth, HalfMapHeight, 1};
    default:
        return {0, 0, HalfMapWidth, HalfMapHeight, 2};
    }
}

LargeRenderer::LargeRenderer(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store)
    : m_sources{map, palette, store}
{
}

QImage LargeRenderer::UpdateLargeMapSeq(const LargeWindow& window, const LargeMapOptions& options)
{
    QImage canvas = makeMapCanvas(QSize(window.width, window.height), Qt::white);
    drawLargeMap(canvas, window, options);
    return canvas;
}

QImage LargeRenderer::renderLargeMap(QRect window, int reduction, const LargeMapOptions& options)
{
    // Any reduction other than 1 renders at 2, so a reduction of 4 renders as 2.
    return UpdateLargeMapSeq({window.x(), window.y(), window.width(), window.height(), reduction == 1 ? 1 : 2},
                             options);
}

void LargeRenderer::drawLargeMap(QImage& canvas, const LargeWindow& window, const LargeMapOptions& options)
{
    const MapModel& map = m_sources.map;
    // Prefetches for half-resolution use exactly when the passes draw half-size hex pictures.
    m_sources.store.prefetch(map, largePictureSide(window.reduction) == HalfHexPictureSize);
    // The background goes straight into the image before the painter opens.
    DrawBackground(canvas, map.Properties, m_sources.store.background(), window);

    QPainter painter(&canvas);
    PassTarget target;
    target.painter = &painter;
    target.canvas = &canvas;
    target.range = largeHexRange(window);
    target.pictureSide = largePictureSide(window.reduction);
    // Maps a hex's picture position, in full-image pixels at this reduction, onto the window's
    // canvas. It holds the window by reference, so the target must not outlive this call.
    target.position = [&window](int col, int row) {
        return window.toCanvas(largeHexPicturePosition(col, row, window.reduction));
    };
    // Elevation is always requested here, which leaves only LevelOrder to switch it off. Bank
    // sides are drawn without checking the water palette.
    target.drawElevation = true;
    target.banksNeedWaterGraphics = false;
    runLayerPasses(m_sources, m_cache, target);
    drawAddOns(painter, window);
    // Without lines and text, the picture stops after the add-ons, and the painter closes when it
    // goes out of scope.
    if (!options.linesAndText)
        return;

    DrawHexInfo(painter, map, m_sources.palette, window, options.renumbering);
    // DrawLargeHexLines writes into the image itself, so the painter is ended first. It is
    // reopened afterwards, which also puts the footer over the lines.
    painter.end();
    DrawLargeHexLines(canvas, map.Properties, options.markers, window);
    painter.begin(&canvas);
    drawFooter(painter, map.Properties, window, options.footer, options.title, options.BaseElevNum, &m_sources.store,
               options.creditLine);
}

void LargeRenderer::drawLinesAndText(QPainter& painter, const LargeWindow& window, const LargeMapOptions& options)
{
    const MapModel& map = m_sources.map;
    DrawHexInfo(painter, map, m_sources.palette, window, options.renumbering, TextPieces::InWindow);
    drawHexLineStrokes(painter, map.Properties, options.markers, window);
    drawFooter(painter, map.Properties, window, options.footer, options.title, options.BaseElevNum, &m_sources.store,
               options.creditLine, TextPieces::InWindow);
}

void LargeRenderer::drawAddOns(QPainter& painter, const LargeWindow& window)
{
    const MapModel& map = m_sources.map;
    const int d = window.reduction;
    const QRect canvasRect(0, 0, painter.device()->width(), painter.device()->height());
    // Add-on pictures are numbered from 1 and records from 0; an add-on with no loaded picture is
    // skipped.
    for (int i = 1; i <= map.addOnCount(); ++i) {
        const QImage* picture = m_sources.store.addOnPicture(i);
        if (!picture)
            continue;
        const AddOnRecord& r = map.AddOns[std::size_t(i) - 1].record;
        // A negative scale gives a negative size. The signs, together with the quarter turns, pick
        // the mirrored variant, and only the magnitude becomes the drawn size.
        const double signedWidth = boundedPixels(r.ImageWidth * double(r.ScaleX) / d);
        const double signedHeight = boundedPixels(r.ImageHeight * double(r.ScaleY) / d);
        const int variant = addOnVariant(signedWidth < 0, signedHeight < 0, r.QuarterTurns);
        QSize size(int(std::fabs(nearest(signedWidth))), int(std::fabs(nearest(signedHeight))));
        // Turned sideways, the picture's width runs down the map.
        if (addOnSideways(r))
            size.transpose();
        if (size.isEmpty())
            continue;
        // Finds the anchor hex's centre. x is one column step per column plus the horizontal
        // offset. y shifts the row by the column's stagger and half a hex down to the centre, and
        // a positive vertical offset moves it up.
        const double x = boundedPixels((r.AnchorColumn + 1 + double(r.OffsetHoriz)) * FullColumnStep / d);
        const double y = boundedPixels((r.AnchorRow + columnShift(r.AnchorColumn) + 0.5 - double(r.OffsetVert)) *
                                       FullHexHeight / d);
        // Takes the top-left corner from the centre, adding 0.2 before rounding. Example: a 100 x
        // 60 picture centred at (500, 300) starts at (450, 270).
        const QPoint at(int(nearest(x - size.width() / 2.0 + 0.2)), int(nearest(y - size.height() / 2.0 + 0.2)));
        drawAddOnPicture(painter, m_cache, *picture, QRect(window.toCanvas(at), size), variant, canvasRect);
    }
}

}  // namespace tavelin
