#pragma once

#include "model/binaryio.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace tavelin {

struct MapModel;
struct PaletteTables;
class GraphicsStore;
struct ViewSwitches;

// The map picture a saved map carries for the Open dialog: the sheet area of the screen map
// stretched to 360 x 440 pixels, as a JPG stamped 72 dots per inch.
inline constexpr QSize ThumbnailSize{360, 440};
inline constexpr int ThumbnailQuality = 75;

// The sheet area of a screen map picture: from 1/18 of its width and 1/36 of its height, 16/18 of
// its width by 17/18 of its height.
QRect thumbnailSourceRect(QSize screenMap);

// The thumbnail picture cut from a screen map picture.
QImage thumbnailPicture(const QImage& screenMap);

// The thumbnail picture as the JPG bytes a map file stores; empty when it cannot be encoded.
Bytes encodeThumbnail(const QImage& picture);

// Draws the screen map as the designer shows it at manual zoom 6 (with the given View switches) and
// makes its thumbnail bytes.
Bytes mapThumbnail(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store);
Bytes mapThumbnail(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                   const ViewSwitches& switches);

}  // namespace tavelin
