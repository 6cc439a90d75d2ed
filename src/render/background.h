#pragma once

#include "render/geometry.h"

#include <QImage>

namespace tavelin {

struct MapProperties;

// A background image is in use when the map names one that was found and it is loaded.
bool backgroundInUse(const MapProperties& properties, const QImage& back);

// The background of a full-resolution render: MapColor, with the background image tiled over it at
// 1 / D of its size. The tiling is anchored at the full image's origin, so the renders of a map in
// quarters meet without a seam.
void DrawBackground(QImage& canvas, const MapProperties& properties, const QImage& back, const LargeWindow& window);

// A 287 x 287 square filled with the background image tiled from its corner at its own size (or
// with MapColor when no image is in use): the hex tile and the graphic preview's background are
// cut from it.
QImage backgroundSquare(const MapProperties& properties, const QImage& back);

}  // namespace tavelin
