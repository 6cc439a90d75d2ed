/*
 * Turns a map into the small JPG picture a saved map carries. A ScreenRenderer draws the map at a
 * fixed manual zoom, thumbnailSourceRect picks the sheet area of that picture, thumbnailPicture
 * cuts that area out and stretches it, and encodeThumbnail stores the result as JPG bytes.
 */
#include "output/thumbnail.h"

#include "model/numbers.h"
#include "output/imagesurface.h"
#include "render/screenrenderer.h"

namespace tavelin {

namespace {

// Large enough that the thumbnail is a smooth reduction of it, small enough to draw quickly.
constexpr int ThumbnailZoom = 6;

}  // namespace

QRect thumbnailSourceRect(QSize screenMap)
{
    const double w = screenMap.width(), h = screenMap.height();
    // Example: a 1800 x 3600 picture gives left 100 and top 100.
    const int left = int(nearest(w / 18)), top = int(nearest(h / 36));
    // The right edge is at 17/18 of the width and the bottom at 35/36 of the height. For 1800 x
    // 3600 that is 1700 and 3500, a 1600 x 3400 area.
    const int right = int(nearest(w / 18 + w * 16 / 18)), bottom = int(nearest(h / 36 + h * 17 / 18));
    // Clipping to the picture keeps a rounded edge from reaching outside it. A zero-size picture
    // gives an empty rectangle.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top)) & QRect(QPoint(0, 0), screenMap);
}

QImage thumbnailPicture(const QImage& screenMap)
{
    const QRect sheet = thumbnailSourceRect(screenMap.size());
    if (sheet.isEmpty())
        return {};
    // IgnoreAspectRatio makes the result exactly ThumbnailSize, whatever the shape of the cut
    // area.
    return screenMap.copy(sheet).scaled(ThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Bytes encodeThumbnail(const QImage& picture)
{
    return encodeImage(picture, ImageFileFormat::Jpg, ThumbnailQuality, ThumbnailDpi);
}

Bytes mapThumbnail(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                   const ViewSwitches& switches)
{
    ScreenRenderer screen(map, palette, store);
    screen.setSwitches(switches);
    screen.setViewSize(manualZoomMapSize(ThumbnailZoom));
    // The picture is taken only after the switches and view size are set and UpdateMapSeq has run.
    screen.UpdateMapSeq();
    return encodeThumbnail(thumbnailPicture(screen.image()));
}

Bytes mapThumbnail(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store)
{
    return mapThumbnail(map, palette, store, ViewSwitches{});
}

}  // namespace tavelin
