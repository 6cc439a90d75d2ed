/*
 * Draws the map's nine graphic layers and its bank, cliff and wall side graphics onto a
 * PassTarget. runLayerPasses first gathers every picture the passes will use and hands them to the
 * cache's prepare. It then runs one drawLayer per layer in a fixed order, with side graphics
 * placed after water and after upper paths. drawLayer groups hexes by value and variant, so each
 * picture is looked up and composed once per group. The target supplies the hex range, the picture
 * size, the hex positions and a painter, plus optionally a canvas for drawing flips directly.
 * LevelOrder decides whether elevation is drawn first, second or not at all.
 */
#include "render/layerpasses.h"

#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"
#include "platform/hexpicture.h"
#include "render/composer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <vector>

namespace tavelin {

namespace {

// One hex to draw in a layer: its graphic value, its flip variant 0..3 and its grid position.
struct Placement {
    int value;
    int variant;
    int col;
    int row;
};

// The cell's side bits for a side-graphic kind; any other kind has none, so drawSideGraphics draws
// nothing for it.
int sideMask(const HexCell& cell, int kind)
{
    switch (kind) {
    case GraphicKind::CliffSide:
        return cell.CliffSides;
    case GraphicKind::BankSide:
        return cell.WaterSides;
    case GraphicKind::WallSide:
        return cell.WallSides;
    default:
        return 0;
    }
}

// The picture a pass draws for a layer's value. At the half-resolution hex, the one the
// decoded-picture cache holds at that size when it holds it: it is the full-size picture scaled as
// the pass would scale it, and neither that picture's decoding nor its reading is then needed.
const QImage* passPicture(const RenderSources& sources, const PassTarget& target, int layer, int value)
{
    // Only positive values at the half-size picture side try the half-resolution pictures.
    // Otherwise, or when the half-size picture is missing, graphicPicture's result is used, and
    // callers handle a null one.
    if (target.pictureSide == HalfHexPictureSize && value > 0)
        if (const QImage* half = sources.store.halfResolutionPicture(groupOfLayer(layer), value))
            return half;
    return graphicPicture(sources.store, layer, value);
}

// One layer over the whole range. The hexes holding each value are found in one sweep of the grid
// rather than through the use counts, so that a hex is drawn even when its value lies beyond the
// loaded palette (it shows the missing-graphic picture) or the counts are out of step with the grid.
void drawLayer(const RenderSources& sources, CompositionCache& cache, const PassTarget& target, int layer)
{
    std::vector<Placement> placements;
    const HexRange& r = target.range;
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            const HexCell& cell = sources.map.Grid(col, row);
            const int value = layerValue(cell, layer);
            if (value > 0)
                placements.push_back({value, layerVariant(cell, layer), col, row});
        }
    }
    // Highest value first, variants 0 to 3, hexes in column order.
    std::stable_sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        // Higher values are drawn first, so lower values end up on top where hexes overlap. The
        // stable sort keeps the sweep's column-then-row order within each value and variant.
        return a.value != b.value ? a.value > b.value : a.variant < b.variant;
    });
    const QSize size(target.pictureSide, target.pictureSide);
    // Each turn of the loop handles one run of equal value and variant, finding and composing its
    // picture once. Example: value 5 with variants 0 and 1, then value 3 with variant 0, gives
    // three runs.
    for (std::size_t i = 0; i < placements.size();) {
        const int value = placements[i].value;
        std::size_t end = i;
        while (end < placements.size() && placements[end].value == value &&
               placements[end].variant == placements[i].variant)
            ++end;
        if (const QImage* picture = passPicture(sources, target, layer, value)) {
            // drawnVariant may settle on a different variant than the hexes asked for, and the
            // whole run uses that result.
            const int variant = drawnVariant(sources.store, *picture, placements[i].variant);
            // With a canvas and a flip, only the unflipped scaled picture is composed, and the
            // flip is applied while drawing straight into the image. Without a canvas, or for
            // variant 0, the cache composes the flipped picture and the painter draws its used
            // part.
            if (target.canvas && variant != 0) {
                const ComposedPicture scaled = cache.composeUsed(*picture, size, 0);
                for (std::size_t k = i; k < end; ++k)
                    drawPictureVariant(*target.canvas, target.position(placements[k].col, placements[k].row), scaled,
                                       variant);
            } else {
                const ComposedPicture composed = cache.composeUsed(*picture, size, variant);
                for (std::size_t k = i; k < end; ++k)
                    drawUsedPart(*target.painter, target.position(placements[k].col, placements[k].row), composed);
            }
        }
        // A run whose picture is missing is skipped but still moves the index on.
        i = end;
    }
}

}  // namespace

int layerVariant(const HexCell& cell, int layer)
{
    switch (layer) {
    case 0:
        return cell.TerrainFlip & 3;
    case 1:
        return cell.WaterFlip & 3;
    case 2:
        return cell.NaturalFlip & 3;
    case 3:
        return cell.FeatureFlip & 3;
    case 4:
        return cell.LowerFlip & 3;
    case 5:
        return cell.UpperFlip & 3;
    case 6:
        return cell.DetailFlip & 3;
    case 7:
        return cell.WallFlip & 3;
    case 8:
        return cell.LevelFlip & 3;
    default:
        return 0;
    }
}

bool anyElevationGraphic(const MapModel& map, const HexRange& range)
{
    // Stops at the first hex with a non-zero Level; an empty range gives false.
    for (int col = range.firstCol; col <= range.lastCol; ++col)
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            if (map.Grid(col, row).Level != 0)
                return true;
    return false;
}

void drawSideGraphics(const RenderSources& sources, CompositionCache& cache, const PassTarget& target, int kind)
{
    const QSize size(target.pictureSide, target.pictureSide);
    const HexRange& r = target.range;
    // Each of the six side pictures is looked up and composed once. The range is then swept once
    // per side, and the picture is drawn wherever the cell's mask has that side's bit. A side
    // whose picture is missing is skipped entirely.
    for (int side = 1; side <= 6; ++side) {
        const QImage* picture = graphicPicture(sources.store, kind, side);
        if (!picture)
            continue;
        const ComposedPicture composed = cache.composeUsed(*picture, size, 0);
        for (int col = r.firstCol; col <= r.lastCol; ++col)
            for (int row = r.firstRow; row <= r.lastRow; ++row)
                if ((sideMask(sources.map.Grid(col, row), kind) & sideBit(side)) != 0)
                    drawUsedPart(*target.painter, target.position(col, row), composed);
    }
}

void runLayerPasses(const RenderSources& sources, CompositionCache& cache, const PassTarget& target)
{
    const int levelOrder = sources.map.Properties.LevelOrder;
    // Only LevelOrder 0 and 1 draw elevation: with 0 it goes under terrain, and with 1 right after
    // it. With any other value, Levels still fills the second slot but is neither prepared nor
    // drawn.
    const bool elevation = target.drawElevation && (levelOrder == 0 || levelOrder == 1);
    const int first = levelOrder == 0 ? Layer::Levels : Layer::Terrain;
    const int second = levelOrder == 0 ? Layer::Terrain : Layer::Levels;
    const auto& limit = sources.palette.LayerLimit;

    // The nine whole-map passes, one layer each; the first two swap with LevelOrder.
    const std::array<int, 9> passLayers = {first,         second,          Layer::Water,      Layer::NaturalPaths,
                                           Layer::Walls,  Layer::Features, Layer::LowerPaths, Layer::UpperPaths,
                                           Layer::Details};

    // Every picture the passes draw, scaled first on every core.
    std::vector<const QImage*> pictures;
    const HexRange& r = target.range;
    std::array<bool, 3> sidesUsed = {};
    constexpr std::array<int, 3> sideKinds = {GraphicKind::BankSide, GraphicKind::CliffSide, GraphicKind::WallSide};
    const QSize size(target.pictureSide, target.pictureSide);
    // The pre-scan follows the passes: the same layers, the same elevation rule and the same
    // passPicture. This way prepare sees the pictures drawLayer will ask for, each listed once per
    // hex that uses it.
    for (int col = r.firstCol; col <= r.lastCol; ++col)
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            const HexCell& cell = sources.map.Grid(col, row);
            for (int layer : passLayers)
                if (const int value = layerValue(cell, layer); value > 0 && (layer != Layer::Levels || elevation))
                    pictures.push_back(passPicture(sources, target, layer, value));
            for (std::size_t k = 0; k < sideKinds.size(); ++k)
                sidesUsed[k] = sidesUsed[k] || sideMask(cell, sideKinds[k]) != 0;
        }
    // All six side pictures of a kind are gathered only when some hex in the range has any bit of
    // that kind.
    for (std::size_t k = 0; k < sideKinds.size(); ++k)
        for (int side = 1; side <= 6 && sidesUsed[k]; ++side)
            pictures.push_back(graphicPicture(sources.store, sideKinds[k], side));
    cache.prepare(pictures, size);

    // Passes run in passLayers order, and each layer draws over the ones before it.
    for (int pass = 0; pass < 9; ++pass) {
        const int layer = passLayers[std::size_t(pass)];
        if (layer != Layer::Levels || elevation)
            drawLayer(sources, cache, target, layer);

        // After water come banks, unless the target needs water graphics and the water layer's
        // limit is below 1. Cliffs follow only when some hex in the range has an elevation
        // graphic, which is checked even when elevation itself is not drawn.
        if (pass == 2) {
            if (!target.banksNeedWaterGraphics || limit[Layer::Water] >= 1)
                drawSideGraphics(sources, cache, target, GraphicKind::BankSide);
            if (anyElevationGraphic(sources.map, target.range))
                drawSideGraphics(sources, cache, target, GraphicKind::CliffSide);
        } else if (pass == 7) {
            if (target.afterUpperPaths)
                target.afterUpperPaths();
            if (limit[Layer::Walls] >= 1)
                drawSideGraphics(sources, cache, target, GraphicKind::WallSide);
        }
    }
}

}  // namespace tavelin
