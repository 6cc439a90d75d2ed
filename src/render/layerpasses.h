#pragma once

#include "render/geometry.h"

#include <QPoint>

#include <functional>

class QImage;
class QPainter;

namespace tavelin {

struct MapModel;
struct PaletteTables;
struct HexCell;
class GraphicsStore;
class CompositionCache;

// What the map is drawn from.
struct RenderSources {
    const MapModel& map;
    const PaletteTables& palette;
    const GraphicsStore& store;
};

// Where and how the nine layer passes draw: the screen map and the full-resolution canvas differ
// only in these.
struct PassTarget {
    QPainter* painter = nullptr;
    HexRange range;
    int pictureSide = 0;                               // the hex picture's side in pixels
    std::function<QPoint(int col, int row)> position;  // top-left of a hex's picture
    // Full resolution: the image the painter draws on. Pictures in a turned variant are then drawn
    // straight onto it, rather than through turned copies of them.
    QImage* canvas = nullptr;
    bool drawElevation = true;              // elevation graphics in passes 0/1
    bool banksNeedWaterGraphics = false;    // screen: bank sides only with water graphics
    std::function<void()> afterUpperPaths;  // screen: the level numbers
};

// The variant field of a layer (0..3).
int layerVariant(const HexCell& cell, int layer);

// True when a hex of the range holds an elevation graphic.
bool anyElevationGraphic(const MapModel& map, const HexRange& range);

// The whole-map order: nine passes, each drawing one layer over every hex of the range before the
// next begins, with the side graphics after passes 2 and 7. In a pass the values are taken from the
// highest down; each value is composed once per variant and then only copied.
void runLayerPasses(const RenderSources& sources, CompositionCache& cache, const PassTarget& target);

// The side pictures of one family copied to every hex of the range whose side mask has the side.
void drawSideGraphics(const RenderSources& sources, CompositionCache& cache, const PassTarget& target, int kind);

}  // namespace tavelin
