#pragma once

#include <QRect>

class QImage;
class QPainter;

namespace tavelin {

class CompositionCache;

// Add-ons up to this many pixels are scaled whole once and kept in the composition cache; larger
// ones are drawn straight from their picture, only where they meet the visible area, so that
// neither time nor memory grows with an add-on's drawn size.
inline constexpr long long CachedAddOnPixels = 1024LL * 1024LL;

// A pixel coordinate or size computed from a map's values, kept where an int holds it (a value
// that is not a number is 0).
double boundedPixels(double pixels);

// Draws an add-on picture over `placement` (its whole rectangle on the map in the painter's device
// coordinates, which may reach far beyond the device) in an add-on variant (addOnVariant: turned
// clockwise by bits 2 and 3, then mirrored by bit 0 and flipped by bit 1), where it meets
// `visible`. Turned sideways, the picture's width runs down the placement.
void drawAddOnPicture(QPainter& painter, CompositionCache& cache, const QImage& picture, const QRect& placement,
                      int variant, const QRect& visible);

} // namespace tavelin
