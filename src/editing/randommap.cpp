#include "editing/randommap.h"

#include "editing/randomsource.h"
#include "editing/sidemasks.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "model/undostore.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace tavelin {

namespace {

// The sheet holds 248 hexes, so one percent of it is 2.48 hexes.
constexpr double HexesPerPercent = 2.48;

// Rings around a centre reach this far; what remains of a group after that is left out.
constexpr int LastRing = 17;

// Fixed graphic numbers of the standard palettes the generator paints with.
constexpr int ShallowWater = 2;
constexpr int LightWoodsGraphic = 1;
constexpr int HeavyWoodsGraphic = 2;
constexpr int RoughGraphic = 4;
constexpr int SublevelGraphicOffset = 10;  // Levels graphics 11..20 are sublevels 1..10

constexpr std::array<RandomValueRange, 11> Ranges = {
    {{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 10}, {0, 100}, {1, 10}, {0, 10}, {1, 10}, {1, 10}}};

constexpr std::array<const char*, 11> Captions = {
    "  Light Woods %:",      "  Heavy Woods %:", "  Rough %:",        "  Lake Area %:",      "  Hills/Mountain %:",
    "  Maximum Elevation:",  "  Shoreline %:",   "  # Woods groups:", "  Maximum Sublevel:", "  Group Lakes:",
    "  # Elevations groups:"};

bool isOdd(int v)
{
    return (v & 1) != 0;
}

int nearestInt(double v)
{
    return int(nearest(v));
}

enum class Sea { None, Right, Left };

// Paints one random map. F, the variant of every feature and level placed, is drawn anew after
// each placement on a sheet hex.
class Generator {
public:
    Generator(MapModel& map, const PaletteTables& palette, const RandomValues& values, RandomSource& random)
        : m_map(map), m_palette(palette), m_v(values), m_random(random)
    {
    }

    void run()
    {
        shoreline();
        lakes();
        banks();
        hillsAndDepressions();
        cliffs();
        woods();
        rough();
    }

private:
    double r() { return m_random.next(); }
    int drawColumn() { return nearestInt(r() * 14); }
    int drawRow() { return nearestInt(r() * 16); }
    bool hasWater(int col, int row) const { return m_map.Grid(col, row).Water != 0; }

    // Whether a drawn centre can still be dry. Centres are drawn again while they land in water;
    // once no hex of the drawing area is dry, the step has nothing left to do.
    bool anyDryHex(int firstColumn, int lastColumn) const
    {
        for (int col = firstColumn; col <= lastColumn; ++col)
            for (int row = 0; row <= 16; ++row)
                if (!hasWater(col, row))
                    return true;
        return false;
    }

    // Place: puts a graphic into a hex that has no water and nothing in the layer. Only sheet hexes
    // take it, except that the shoreline runs on into the border hexes. Counts as placed only on the
    // sheet.
    bool place(int col, int row, int layer, int graphic, bool shorelineWater = false)
    {
        const bool sheet = isSheetHex(col, row);
        const bool border = shorelineWater && col >= -2 && col <= 16 && row >= -1 && row + (isOdd(col) ? 1 : 0) <= 17;
        if (!sheet && !border)
            return false;
        HexCell& cell = m_map.Grid(col, row);
        if (cell.Water != 0)
            return false;
        if (layer == Layer::Features) {
            if (cell.Feature != 0)
                return false;
            changeLayerValue(m_map, cell, layer, Integer(graphic));
            cell.FeatureFlip = Integer(m_flip);
            cell.FeatureHeight = m_palette.graphic(Layer::Features, graphic).Height;
        } else if (layer == Layer::Levels) {
            if (cell.Level != 0)
                return false;
            changeLayerValue(m_map, cell, layer, Integer(graphic));
            cell.LevelFlip = Integer(m_flip);
            cell.LevelAux = Integer(graphic);
        } else {
            changeLayerValue(m_map, cell, Layer::Water, Integer(graphic));
        }
        if (!sheet)
            return false;
        m_flip = int(std::floor(r() * 4));
        return true;
    }

    // Visits the hexes around (a, b) ring by ring; the six sides of each ring are taken in a random
    // order. Stops when `visit` returns false.
    void rings(int a, int b, const std::function<bool(int col, int row)>& visit)
    {
        for (int g = 1; g <= LastRing; ++g) {
            std::array<double, 6> keys{};
            for (double& k : keys)
                k = r();
            std::array<int, 6> sides{};
            std::iota(sides.begin(), sides.end(), 1);
            std::stable_sort(sides.begin(), sides.end(),
                             [&keys](int s, int t) { return keys[std::size_t(s - 1)] < keys[std::size_t(t - 1)]; });
            for (const int side : sides) {
                for (int j = 1; j <= g; ++j) {
                    int m = 0;
                    int row = 0;
                    // clang-format off
                    switch (side) {
                    case 1: m = a - j + 1; row = b + j / 2 - g; break;
                    case 2: m = a - g; row = b + j - g / 2 - 1; break;
                    case 3: m = a + j - g - 1; row = b + (j + g) / 2; break;
                    case 4: m = a + j - 1; row = b + g - (j - 1) / 2; break;
                    case 5: m = a + g; row = b + (g + 3) / 2 - j; break;
                    default: m = a + g - j + 1; row = b - (j + g - 1) / 2; break;
                    }
                    // clang-format on
                    // The rows above are those beside an odd centre column; beside an even one, odd columns
                    // sit half a hex lower, so the same place has a row number one less.
                    if (isOdd(a + m) && isOdd(m))
                        row -= 1;
                    if (!visit(m, row))
                        return;
                }
            }
        }
    }

    // Grows a patch of two graphics A and B out from (a, b) until both counts are used up; each hex
    // takes A or B at random in proportion to what is left of them.
    void blob(int a, int b, int layer, int graphicA, int graphicB, int countA, int countB)
    {
        auto choose = [&]() {
            if (countA == 0)
                return false;
            if (countB == 0)
                return true;
            return nearestInt(r() * (countA + countB)) < countA;
        };
        // The centre uses up its count even when it is refused.
        if (choose()) {
            place(a, b, layer, graphicA);
            --countA;
        } else {
            place(a, b, layer, graphicB);
            --countB;
        }
        if (countA + countB < 1)
            return;
        rings(a, b, [&](int col, int row) {
            if (choose()) {
                if (place(col, row, layer, graphicA))
                    --countA;
            } else if (place(col, row, layer, graphicB)) {
                --countB;
            }
            return countA + countB >= 1;
        });
    }

    // A cone of elevation levels: the peak at the centre, falling towards level 1 at the foot.
    // Depressions use the sublevel graphics.
    void hill(int a, int b, int peak, int size, int kind)
    {
        const int offset = SublevelGraphicOffset * kind;
        place(a, b, Layer::Levels, peak + offset);
        int n = size - 1;
        if (n <= 0)
            return;
        rings(a, b, [&](int col, int row) {
            const int level = std::max(nearestInt(double(peak) * n / size), 1);
            if (place(col, row, Layer::Levels, level + offset))
                --n;
            return n > 0;
        });
    }

    void shoreline()
    {
        int n = nearestInt(m_v[RandomValue::Shoreline] * HexesPerPercent);
        if (n <= 0)
            return;

        // A wandering line from the top edge down: each step goes down-left, down or down-right,
        // never turning straight from one slant to the other.
        struct Point {
            int x, y;
        };
        std::array<Point, 37> line{};
        line[0] = {0, -2};
        int s = 1;
        int smallest = 0, largest = 0;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Point p = line[i - 1];
            const int e = isOdd(p.x) ? 1 : 0;
            line[i] = s == 0 ? Point{p.x - 1, p.y + e} : s == 1 ? Point{p.x, p.y + 1} : Point{p.x + 1, p.y + e};
            if (i == 1 || line[i].x < smallest)
                smallest = line[i].x;
            if (i == 1 || line[i].x > largest)
                largest = line[i].x;
            const int k = int(std::floor(r() * 4));
            const int proposal = k == 0 ? 0 : k == 3 ? 2 : 1;
            s = std::abs(proposal - s) == 2 ? 1 : proposal;
        }

        // The line sweeps in from the sea's side, a column further each pass, until the sea is as
        // large as asked.
        m_sea = std::floor(r() * 2) == 0 ? Sea::Right : Sea::Left;
        int d = m_sea == Sea::Right ? 16 - smallest : -largest - 2;
        const int step = m_sea == Sea::Right ? -1 : 1;
        while (n > 0) {
            for (const Point& p : line) {
                const int col = d + p.x;
                const int row = isOdd(col) ? p.y : p.y + 1;
                if (place(col, row, Layer::Water, ShallowWater, true) && --n == 0)
                    break;
            }
            d += step;
            // Past the far edge nothing more can be placed: a sea larger than the sheet ends here.
            if ((m_sea == Sea::Right && d + largest < -2) || (m_sea == Sea::Left && d + smallest > 16))
                break;
        }

        // The water deepens away from the shore: one graphic deeper every two hexes of a row.
        for (int row = -1; row <= 17; ++row) {
            int k = 0;
            const int first = m_sea == Sea::Right ? -1 : 16;
            const int last = m_sea == Sea::Right ? 16 : -2;
            const int dir = m_sea == Sea::Right ? 1 : -1;
            for (int col = first; col != last + dir; col += dir) {
                HexCell& cell = m_map.Grid(col, row);
                if (cell.Water == 0)
                    continue;
                changeLayerValue(m_map, cell, Layer::Water, Integer(k / 2 + ShallowWater));
                ++k;
            }
        }
    }

    void lakes()
    {
        const int lakeCount = m_v[RandomValue::LakeGroups];
        int remaining = nearestInt(m_v[RandomValue::LakeArea] * HexesPerPercent);
        for (int m = 1; m <= lakeCount; ++m) {
            int a = 0, b = 0, size = 0;
            do {
                if (!anyDryHex(0, 14))
                    return;
                a = drawColumn();
                b = drawRow();
                size = nearestInt(double(remaining) / (lakeCount - m + 1) * (0.75 + r() / 2));
                if (m == lakeCount)
                    size = remaining;
                if (size < 1)
                    return;
            } while (hasWater(a, b));
            blob(a, b, Layer::Water, ShallowWater, ShallowWater, size, 0);
            remaining -= size;
        }
    }

    void banks()
    {
        for (int col = -1; col <= 16; ++col)
            for (int row = -1; row <= 17; ++row)
                if (hasWater(col, row))
                    UpdateWaterSides(m_map, col, row, false);
    }

    // `groups` hills (kind 0) or depressions (kind 1) of `total` hexes in all, the first reaching
    // `highest`, the others a random height up to it.
    void buildHills(int kind, int highest, int total, int groups)
    {
        const int shore = m_v[RandomValue::Shoreline];
        const int firstColumn = m_sea == Sea::Left ? nearestInt(shore / 100.0 * 1.6) : 0;
        const int lastColumn = m_sea == Sea::Right ? nearestInt(14 - shore / 100.0 * 1.6) : 14;
        int remaining = total;
        for (int l = 1; l <= groups; ++l) {
            int peak = 0, a = 0, b = 0, size = 0;
            do {
                if (!anyDryHex(firstColumn, lastColumn))
                    return;
                peak = l == 1 ? highest : nearestInt(std::floor(std::sqrt(r()) * highest) + 1);
                a = nearestInt(r() * (lastColumn - firstColumn) + firstColumn);
                b = drawRow();
                size = nearestInt(double(remaining) / (groups - l + 1) * (0.75 + r() / 2));
                if (l == groups)
                    size = remaining;
                if (size < 1)
                    return;
            } while (hasWater(a, b));
            hill(a, b, peak, size, kind);
            remaining -= size;
        }
    }

    void hillsAndDepressions()
    {
        const int h = nearestInt(m_v[RandomValue::Hills] * HexesPerPercent);
        const int highest = m_v[RandomValue::MaxElevation];
        const int deepest = m_v[RandomValue::MaxSublevel];
        const int groups = m_v[RandomValue::ElevationGroups];
        if (highest == 0 && deepest == 0)
            return;
        if (highest == 0) {
            buildHills(1, deepest, h, groups);
        } else if (deepest == 0) {
            buildHills(0, highest, h, groups);
        } else if (groups == 1) {
            if (highest >= deepest)
                buildHills(0, highest, h, 1);
            else
                buildHills(1, deepest, h, 1);
        } else {
            // Hexes and groups are shared in proportion to the greatest height and depth.
            const double share = double(deepest) / (highest + deepest);
            const int lowHexes = nearestInt(share * h);
            int lowGroups = nearestInt(share * groups);
            if (lowGroups == groups)
                lowGroups -= 1;
            if (lowGroups == 0)
                lowGroups = 1;
            buildHills(0, highest, h - lowHexes, groups - lowGroups);
            buildHills(1, deepest, lowHexes, lowGroups);
        }
    }

    void cliffs()
    {
        for (int col = -1; col <= 16; ++col)
            for (int row = -1; row <= 17; ++row)
                if (m_map.Grid(col, row).Level != 0)
                    UpdateCliffSides(m_map, col, row);
    }

    void woods()
    {
        const int groups = m_v[RandomValue::WoodsGroups];
        int light = nearestInt(m_v[RandomValue::LightWoods] * HexesPerPercent);
        int heavy = nearestInt(m_v[RandomValue::HeavyWoods] * HexesPerPercent);
        for (int j = 1; j <= groups; ++j) {
            int a = 0, b = 0, lightSize = 0, heavySize = 0;
            do {
                if (!anyDryHex(0, 14))
                    return;
                a = drawColumn();
                b = drawRow();
                lightSize = nearestInt(double(light) / (groups - j + 1) * (0.6 + r() * 0.8));
                heavySize = nearestInt(double(heavy) / (groups - j + 1) * (0.6 + r() * 0.8));
                if (j == groups) {
                    lightSize = light;
                    heavySize = heavy;
                }
                if (lightSize < 1 && heavySize < 1)
                    return;
            } while (hasWater(a, b));
            blob(a, b, Layer::Features, LightWoodsGraphic, HeavyWoodsGraphic, lightSize, heavySize);
            light -= lightSize;
            heavy -= heavySize;
        }
    }

    void rough()
    {
        int remaining = nearestInt(m_v[RandomValue::Rough] * HexesPerPercent);
        // Rough lies in small patches of about two hexes.
        const int groups = remaining / 2;
        for (int i = 1; i <= groups; ++i) {
            int a = 0, b = 0, size = 0;
            do {
                if (!anyDryHex(0, 14))
                    return;
                a = drawColumn();
                b = drawRow();
                size = std::max(nearestInt(double(remaining) / (groups - i + 1) * (0.75 + r() / 2)), 1);
                if (i == groups)
                    size = remaining;
                if (size < 1)
                    return;
            } while (hasWater(a, b));
            blob(a, b, Layer::Features, RoughGraphic, RoughGraphic, size, 0);
            remaining -= size;
        }
    }

    MapModel& m_map;
    const PaletteTables& m_palette;
    const RandomValues& m_v;
    RandomSource& m_random;
    int m_flip = 0;
    Sea m_sea = Sea::None;
};

}  // namespace

RandomValueRange randomValueRange(int index)
{
    return index >= 0 && index < int(Ranges.size()) ? Ranges[std::size_t(index)] : RandomValueRange{0, 0};
}

const char* randomValueCaption(int index)
{
    return index >= 0 && index < int(Captions.size()) ? Captions[std::size_t(index)] : "";
}

RandomValues randomValuesFromSettings(const std::array<std::int16_t, 11>& stored)
{
    RandomValues values{};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int fallback = i == 0 ? 10 : i == 1 ? 5 : 0;
        // A value the slider cannot show becomes the slider's nearest end, so that the generator
        // works with what the dialog shows: the group counts start at 1 group, not at none.
        const RandomValueRange range = randomValueRange(int(i));
        values[i] = std::clamp(stored[i] < 0 ? fallback : int(stored[i]), range.min, range.max);
    }
    return values;
}

int randomValueEntry(int index, std::string_view text, int sliderValue)
{
    const double typed = std::fabs(NumberOf(text));
    const RandomValueRange range = randomValueRange(index);
    if (typed > range.max + 0.5)
        return sliderValue;
    const int value = nearestInt(typed);
    return value < range.min || value > range.max ? sliderValue : value;
}

RandomDesignerTotals randomDesignerTotals(const RandomValues& v)
{
    using namespace RandomValue;
    RandomDesignerTotals t;
    t.featureWaterArea = v[LightWoods] + v[HeavyWoods] + v[Rough] + v[LakeArea] + v[Shoreline];
    t.elevationWaterArea = v[Hills] + v[LakeArea] + v[Shoreline];
    t.featureWaterOver = t.featureWaterArea > 100;
    t.elevationWaterOver = t.elevationWaterArea > 100;
    t.hillsAndShoreOver = v[Hills] + v[Shoreline] > 100;
    t.createEnabled = !t.featureWaterOver && !t.elevationWaterOver && !t.hillsAndShoreOver;
    return t;
}

void drawLuckyValues(RandomValues& v, RandomSource& random)
{
    using namespace RandomValue;
    auto r = [&random]() { return random.next(); };
    auto draw = [&r](int outOf) { return int(std::floor(r() * outOf)); };

    v[Shoreline] = draw(5) != 0 ? 0 : nearestInt(5 + r() * 15);
    if (draw(2) != 0) {
        v[LakeArea] = 0;
    } else {
        v[LakeArea] = nearestInt((8 + r() * 8) * (100 - v[Shoreline]) / 100);
        v[LakeGroups] = std::max(nearestInt(v[LakeArea] / 8.0), 1);
    }
    const int open = 100 - v[LakeArea] - v[Shoreline];
    v[LightWoods] = nearestInt(r() * 20 * open / 100);
    v[HeavyWoods] = nearestInt(r() * 20 * open / 100);
    v[WoodsGroups] = std::min(std::max(nearestInt((v[LightWoods] + v[HeavyWoods]) / 5.0 * (0.6 + r() * 0.8)), 1), 10);
    // The area left for rough is reckoned with the rough value being replaced; a large old value
    // would make it negative, and a negative percentage means none.
    v[Rough] = std::max(nearestInt(r() * 5 * (open - v[HeavyWoods] - v[Rough]) / 100), 0);
    if (draw(2) != 0) {
        v[Hills] = 0;
        return;
    }
    v[Hills] = nearestInt(1 + r() * 30);
    v[ElevationGroups] = std::max(nearestInt(v[Hills] / 8.0), 1);
    v[MaxElevation] = std::min(nearestInt(1 + v[Hills] / 100.0 * 5 + r() * 3), 10);
    v[MaxSublevel] = draw(3) != 0 ? 0 : std::min(nearestInt(1 + v[Hills] / 100.0 * 5 + r() * 3), 10);
}

void paintRandomMap(MapModel& map, const PaletteTables& palette, const RandomValues& values, RandomSource& random)
{
    Generator(map, palette, values, random).run();
}

void createRandomMap(MapModel& map, const PaletteTables& palette, const RandomValues& values, RandomSource& random,
                     UndoStore* undo)
{
    map.AddOns.clear();
    resetLevelValue(map, palette);

    if (undo)
        undo->checkpoint(map, palette);
    clearAllCells(map, palette);
    map.Properties.UseBackground = !trimmed(map.Properties.MapBackground).empty();
    random.reseedFromClock();

    paintRandomMap(map, palette, values, random);

    // A generated map is work not saved anywhere yet: replacing or closing it asks first.
    map.MapDirty = true;
    map.BeyondBasic = false;
    map.BeyondIntermediate = false;
    map.UndoPending = true;
    if (undo)
        undo->checkpoint(map, palette);
    map.Properties.MapTitle.clear();
    map.Properties.MapCredits.clear();
    map.Properties.MapDescription.clear();
}

}  // namespace tavelin
