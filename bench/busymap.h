/*
 * Builds a deterministic, densely filled map for the benchmarks from a seeded generator.
 * paintBusyMap draws every cell of columns -2..16 and rows -1..17 layer by layer from one Lcg, so
 * the same seed and palette give the same map, and any change to the order or number of draws
 * changes every later cell. Side masks are derived only after all cells are painted, because each
 * depends on its six neighbours' final layers. Four add-on records and a tiled background are then
 * attached, and their pictures are loaded through the GraphicsStore.
 */
#pragma once

// A busy map for the benchmarks: every layer of every hex used with the Advanced palette, rivers,
// roads and railways, walls and cliffs on their sides, elevations, all four add-on pictures of the
// program folder, a tiled background, and every kind of hex text.

#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"

#include <cstdint>

namespace tavelin::bench {

// A small deterministic generator, so that every run draws the same map.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) {}
    int below(int n)
    {
        // A 32-bit linear congruential step; unsigned arithmetic wraps modulo 2^32.
        m_state = m_state * 1664525u + 1013904223u;
        // The low eight bits, which have the shortest period, are dropped before the modulo, so
        // the result is in 0..n-1. The state still advances when n <= 0, which returns 0.
        return n <= 0 ? 0 : int((m_state >> 8) % std::uint32_t(n));
    }
    // True for draws 0..percent-1; for example, chance(15) holds for 15 of the 100 possible draws.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint32_t m_state;
};

// Picks a path type 1..GroupCount and then one of its 24 slots. For example, type 3 with slot draw
// 5 gives (3-1)*24+1+5 = 54. An empty group yields type 1.
inline Integer pathSlot(const PaletteTables& palette, int group, Lcg& lcg)
{
    const int type = 1 + lcg.below(palette.GroupCount[std::size_t(group)]);
    return Integer((type - 1) * 24 + 1 + lcg.below(24));
}

// Side masks of a layer: the sides whose neighbour does not have the layer.
inline void setSideMasks(MapModel& map, int layer, Integer HexCell::*mask)
{
    for (int col = -2; col <= 16; ++col)
        for (int row = -1; row <= 17; ++row) {
            HexCell& cell = map.Grid(col, row);
            // Cells without the layer keep whatever mask they already had.
            if (layerValue(cell, layer) == 0)
                continue;
            int bits = 0;
            for (int side = 1; side <= 6; ++side) {
                const HexPos n = neighbour({col, row}, side);
                if (layerValue(map.Grid(n.col, n.row), layer) == 0)
                    bits |= sideBit(side);
            }
            // The mask is replaced, not merged, so a cell whose six neighbours all have the layer
            // gets 0.
            cell.*mask = Integer(bits);
        }
}

inline void paintBusyMap(MapModel& map, const PaletteTables& palette, GraphicsStore& store, std::uint32_t seed = 1)
{
    Lcg lcg(seed);
    const auto count = [&palette](int group) { return palette.GroupCount[std::size_t(group)]; };
    for (int col = -2; col <= 16; ++col)
        for (int row = -1; row <= 17; ++row) {
            HexCell& c = map.Grid(col, row);
            auto set = [&](int layer, int value) { changeLayerValue(map, c, layer, Integer(value)); };
            set(Layer::Terrain, 1 + lcg.below(count(Layer::Terrain)));
            c.TerrainFlip = Integer(lcg.below(4));
            if (lcg.chance(15))
                set(Layer::Water, 1 + lcg.below(count(Layer::Water)));
            if (lcg.chance(12)) {
                set(Layer::NaturalPaths, pathSlot(palette, Layer::NaturalPaths, lcg));
                c.NaturalFlip = Integer(lcg.below(4));
                c.NaturalHeight = Integer(lcg.below(3));
            }
            if (lcg.chance(40)) {
                const int feature = 1 + lcg.below(count(Layer::Features));
                set(Layer::Features, feature);
                c.FeatureFlip = Integer(lcg.below(4));
                // Features take CF and height from the palette's entry for the chosen graphic,
                // while lower and upper paths get random CF and height.
                c.FeatureCF = palette.graphic(Layer::Features, feature).CF;
                c.FeatureHeight = palette.graphic(Layer::Features, feature).Height;
            }
            if (lcg.chance(15)) {
                set(Layer::LowerPaths, pathSlot(palette, Layer::LowerPaths, lcg));
                c.LowerFlip = Integer(lcg.below(4));
                c.LowerCF = Integer(lcg.below(60));
                c.LowerHeight = Integer(lcg.below(2));
            }
            if (lcg.chance(10)) {
                set(Layer::UpperPaths, pathSlot(palette, 4, lcg));
                c.UpperFlip = Integer(lcg.below(4));
                c.UpperCF = Integer(lcg.below(90));
            }
            if (lcg.chance(12)) {
                set(Layer::Details, 1 + lcg.below(count(Layer::Details)));
                c.DetailFlip = Integer(lcg.below(4));
            }
            if (lcg.chance(12))
                set(Layer::Walls, 1 + lcg.below(count(Layer::Walls)));
            if (lcg.chance(35)) {
                set(Layer::Levels, 1 + lcg.below(count(Layer::Levels)));
                c.LevelFlip = Integer(lcg.below(4));
            }
            if (lcg.chance(5))
                c.HexNote = "note";
        }
    // A separate pass that runs only after every cell has all its layers.
    for (int col = -2; col <= 16; ++col)
        for (int row = -1; row <= 17; ++row)
            noteBeyondStandard(map, palette, map.Grid(col, row));
    // The cliff mask comes from the Levels layer and the bank mask from Water. Both need every
    // neighbour's layer to be final.
    setSideMasks(map, Layer::Water, &HexCell::WaterSides);
    setSideMasks(map, Layer::Walls, &HexCell::WallSides);
    setSideMasks(map, Layer::Levels, &HexCell::CliffSides);
    setSideMasks(map, Layer::NaturalPaths, &HexCell::NaturalSides);

    struct Placed {
        const char* file;
        int width, height;
        int col, row;
        float scale;
    };
    // Each entry is a picture file with its pixel size, anchor hex and horizontal scale; the
    // factory's scale is negative.
    const Placed placed[] = {{"Crater.gif", 460, 400, 3, 3, 1.0f},
                             {"Factory Complex.gif", 520, 420, 10, 5, -1.0f},
                             {"Fortress.gif", 520, 480, 7, 8, 1.2f},
                             {"Runway.gif", 900, 170, 4, 13, 1.0f}};
    for (const Placed& p : placed) {
        AddOn addOn;
        addOn.record.Title = p.file;
        addOn.record.FileName = p.file;
        addOn.record.ImageWidth = Integer(p.width);
        addOn.record.ImageHeight = Integer(p.height);
        addOn.record.ScaleX = p.scale;
        addOn.record.ScaleY = 1.0f;
        addOn.record.AnchorColumn = Integer(p.col);
        addOn.record.AnchorRow = Integer(p.row);
        addOn.record.CF = 40;
        addOn.record.Height = 2;
        map.AddOns.push_back(addOn);
    }
    // Runs after all four records are pushed, so each add-on's picture can be loaded.
    store.loadAddOnPictures(map);
    map.Properties.MapBackground = "Grassland.gif";
    // The background is used only if the store could load the picture.
    map.Properties.UseBackground = store.loadBackground("Grassland.gif");
    map.Properties.MapTitle = "Busy Map";
    map.Properties.MapCredits = "Benchmarks";
    map.Properties.ShowBldgText = 1;
    // Leaves the freshly painted map marked as unchanged, with no pending undo.
    map.MapDirty = false;
    map.UndoPending = false;
}

}  // namespace tavelin::bench
