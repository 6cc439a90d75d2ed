/*
 * Builds a fixed 9 by 6 sample hex map in memory and paints it into one image from the palette
 * pictures on disk. Each cell holds the picture names and numbers of every layer. layPath walks a
 * path hex by hex and sets the matching side bit on both hexes of each side it crosses.
 * drawSampleMap fills the cells, then paints each layer in its own pass over the whole map,
 * finishing it before the next starts, and Pictures reads each file once for all passes.
 */
#include "preview.h"

#include "canvas.h"

#include "model/pathconfig.h"
#include "platform/hexpicture.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"

#include <QPainter>

#include <array>
#include <map>

namespace tavelin::palettegen {

namespace {

namespace fs = std::filesystem;

// Map size in hexes: columns run left to right and rows top to bottom, and odd columns are drawn
// half a row lower.
constexpr int Columns = 9, Rows = 6;

// One hex of the sample map; an empty string or a zero means nothing of that layer is drawn there.
struct Cell {
    int level = 0;      // Levels graphic number
    std::string terrain, feature, detail, wall;
    int water = 0;      // Water graphic number
    int detailVariant = 0;
    // Side bits for each path layer: bit s-1 set means a path of that layer leaves through side s.
    // The three layers are painted in separate passes.
    std::array<int, 3> pathMask{};          // natural, lower, upper
    // The configuration number and ".gif" are appended when painting; a later path in the same
    // layer overwrites an earlier stem.
    std::array<std::string, 3> pathStem{};  // segment file stem
};

// Cells are indexed [column][row]. Every access goes through contains, because layPath and maskOf
// step past the edges.
struct Map {
    std::array<std::array<Cell, Rows>, Columns> cells;
    bool contains(int c, int r) const { return c >= 0 && c < Columns && r >= 0 && r < Rows; }
};

// Sides 1..6 run clockwise from north: N, NE, SE, S, SW, NW, and side must be 1..6. Odd columns
// sit half a row lower, so the diagonal neighbours depend on the column: side 2 from (4,2) is
// (5,1), but from (5,2) it is (6,2).
bool neighbour(int c, int r, int side, int& nc, int& nr)
{
    const int d = c % 2;
    static const int dc[] = {0, 1, 1, 0, -1, -1};
    const int dr[] = {-1, -1 + d, d, 1, d, -1 + d};
    nc = c + dc[side - 1];
    nr = r + dr[side - 1];
    return true;
}

// Lays a path from a hex through the given sides, one hex a side; hexes off the map are skipped.
void layPath(Map& map, int layer, const std::string& stem, int c, int r, const std::vector<int>& sides)
{
    // Each side is marked on both hexes: bit s-1 on the hex being left, and the opposite side's
    // bit on the hex entered. The walk goes on even when a hex is off the map. Example: the
    // river's first step from (3,1) through side 4 sets side 4 on (3,1), and side 1, bit (4+2)%6 =
    // 0, on (3,2).
    for (const int s : sides) {
        int nc, nr;
        neighbour(c, r, s, nc, nr);
        if (map.contains(c, r)) {
            map.cells[std::size_t(c)][std::size_t(r)].pathMask[std::size_t(layer)] |= 1 << (s - 1);
            map.cells[std::size_t(c)][std::size_t(r)].pathStem[std::size_t(layer)] = stem;
        }
        if (map.contains(nc, nr)) {
            map.cells[std::size_t(nc)][std::size_t(nr)].pathMask[std::size_t(layer)] |= 1 << ((s + 2) % 6);
            map.cells[std::size_t(nc)][std::size_t(nr)].pathStem[std::size_t(layer)] = stem;
        }
        c = nc;
        r = nr;
    }
}

// Loads palette pictures by path relative to the folder, with the key colour turned to alpha, and
// caches whatever comes back, so each file is read at most once. The returned reference stays
// valid because std::map never moves its elements on insertion.
class Pictures {
public:
    explicit Pictures(fs::path folder) : m_folder(std::move(folder)) {}
    const QImage& get(const std::string& relative)
    {
        auto it = m_cache.find(relative);
        if (it == m_cache.end()) {
            const PictureReadResult read = readPicture(m_folder / relative);
            it = m_cache.emplace(relative, keyColourToAlpha(read.image)).first;
        }
        return it->second;
    }

private:
    fs::path m_folder;
    std::map<std::string, QImage> m_cache;
};

} // namespace

QImage drawSampleMap(const fs::path& palettesFolder)
{
    Map map;
    // A hill of levels 1..3 in the north-east, a hollow in the south-west.
    const std::pair<std::pair<int, int>, int> levels[] = {
        {{5, 0}, 1}, {{6, 0}, 2}, {{7, 0}, 1}, {{5, 1}, 1}, {{6, 1}, 3}, {{7, 1}, 2}, {{8, 1}, 1}, {{6, 2}, 1},
        {{7, 2}, 1}, {{0, 4}, 11}, {{1, 4}, 11}, {{0, 5}, 12}, {{1, 5}, 11}};
    // Levels 11 and 12 name sublevels 1 and 2 (see levelFile); they form the hollow.
    for (const auto& [at, level] : levels)
        map.cells[std::size_t(at.first)][std::size_t(at.second)].level = level;
    map.cells[6][1].terrain = "Basic/Terrain/Snow.gif";
    map.cells[7][1].terrain = "Basic/Terrain/Sand.gif";
    map.cells[5][0].terrain = "Basic/Terrain/Paved.gif";
    map.cells[0][5].terrain = "Basic/Terrain/Swamp.gif";
    map.cells[3][5].terrain = "Basic/Terrain/Mud.gif";
    // A lake.
    for (const auto& [c, r, w] : {std::tuple{2, 0, 3}, {3, 0, 5}, {2, 1, 2}, {3, 1, 4}, {4, 0, 2}})
        map.cells[std::size_t(c)][std::size_t(r)].water = w;
    // Woods, rough and buildings.
    map.cells[0][0].feature = "Basic/Features/LightWoods.gif";
    map.cells[0][1].feature = "Basic/Features/HeavyWoods.gif";
    map.cells[1][1].feature = "Basic/Features/HeavyWoods.gif";
    map.cells[1][2].feature = "Basic/Features/DenseWoods.gif";
    map.cells[8][4].feature = "Basic/Features/Rough.gif";
    map.cells[6][4].feature = "Basic/Features/MediumBldg1.gif";
    map.cells[7][4].feature = "Basic/Features/HeavyBldg2.gif";
    map.cells[7][3].feature = "Basic/Features/LightBldg1.gif";
    map.cells[8][3].feature = "Basic/Features/HardenedBldg2.gif";
    for (const auto& [c, r] : {std::pair{6, 4}, {7, 4}, {7, 5}})
        map.cells[std::size_t(c)][std::size_t(r)].wall = "Basic/Walls/StoneWall.gif";
    // A river from the lake to the south edge, a road with a junction and a railroad.
    layPath(map, 0, "Basic/Natural/River", 3, 1, {4, 5, 4, 3, 4, 4});
    // Row 6 lies off the map, so the stream's first hex is skipped and only (5,5) is marked, on
    // side 4, for the first step.
    layPath(map, 0, "Basic/Natural/Stream", 5, 6, {1, 6, 1, 5, 6});
    layPath(map, 1, "Basic/Paths/PavedRoad", -1, 3, {3, 2, 3, 2, 3, 2, 1, 2, 3, 2});
    layPath(map, 1, "Basic/Paths/PavedRoad", 5, 2, {4, 4, 3, 4, 4});
    layPath(map, 1, "Basic/Paths/DirtRoad", 0, -1, {4, 3, 4, 5});
    layPath(map, 2, "Basic/Paths/Railroad", -1, 5, {2, 3, 2, 3, 2, 3, 4, 4});
    layPath(map, 2, "Basic/Paths/Railroad", 3, 3, {1, 6});
    map.cells[2][3].detail = "Basic/Details/MediumBridgeNS.gif";
    map.cells[2][3].detailVariant = 0;

    Pictures pictures(palettesFolder);
    // Leaves one column of margin around the hexes: 10*192+1 = 1921 by 7*222+1 = 1555 pixels,
    // halved at the end.
    const int width = (Columns + 1) * 192 + 1, height = (Rows + 1) * 222 + 1;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(179, 255, 179));
    QPainter painter(&image);
    // Hex centres lie at ((c+1)*192, (r+0.5, plus 0.5 for odd c)*222). Subtracting 143, about half
    // of 287, gives the corner of a picture centred there. Example: (1,0) has centre (384, 222)
    // and corner (241, 79).
    const auto topLeft = [](int c, int r) {
        return QPoint((c + 1) * 192 - 143, int((r + 0.5 + (c % 2) * 0.5) * 222) - 143);
    };
    const auto each = [&](auto draw) {
        for (int c = 0; c < Columns; ++c)
            for (int r = 0; r < Rows; ++r)
                draw(c, r, map.cells[std::size_t(c)][std::size_t(r)]);
    };
    // A null picture is skipped and the map is still drawn. Variant bit 1 mirrors left to right
    // and bit 2 top to bottom; both work on a copy.
    const auto put = [&](int c, int r, const std::string& relative, int variant) {
        const QImage& p = pictures.get(relative);
        if (!p.isNull())
            painter.drawImage(topLeft(c, r), variant ? p.mirrored(variant & 1, variant & 2) : p);
    };
    // 2 gives "Level2.gif"; 12 gives "Sublevel2.gif".
    const auto levelFile = [](int n) { return "Basic/Levels/" + std::string(n > 10 ? "Sublevel" : "Level") + std::to_string(n > 10 ? n - 10 : n) + ".gif"; };
    // Sets bit s-1 when the neighbour across side s is on the map and passes `has`; an off-map
    // neighbour never sets a bit.
    const auto maskOf = [&](int c, int r, auto has) {
        int mask = 0;
        for (int s = 1; s <= 6; ++s) {
            int nc, nr;
            neighbour(c, r, s, nc, nr);
            if (map.contains(nc, nr) && has(map.cells[std::size_t(nc)][std::size_t(nr)]))
                mask |= 1 << (s - 1);
        }
        return mask;
    };

    // Pictures 287 pixels wide are spaced 192 apart, so neighbouring pictures overlap. Painting
    // hex by hex would let a lower layer of one hex cover an upper layer of the hex before it, so
    // each layer is its own full pass.
    each([&](int c, int r, Cell& cell) { if (cell.level) put(c, r, levelFile(cell.level), 0); });
    each([&](int c, int r, Cell& cell) { if (!cell.terrain.empty()) put(c, r, cell.terrain, 0); });
    each([&](int c, int r, Cell& cell) {
        if (cell.water) {
            put(c, r, "Basic/Water/Water" + std::to_string(cell.water) + ".gif", 0);
            // Banks go on every side whose neighbour has no water or lies off the map. Example:
            // water across sides 1 and 4 gives mask 9 and dry = 54, so banks are drawn on sides 2,
            // 3, 5 and 6.
            const int dry = 63 & ~maskOf(c, r, [](const Cell& n) { return n.water != 0; });
            for (int s = 1; s <= 6; ++s)
                if (dry & (1 << (s - 1)))
                    put(c, r, "Basic/Sides/Banks/" + std::to_string(s) + ".gif", 0);
        }
    });
    each([&](int c, int r, Cell& cell) {
        if (!cell.level)
            return;
        // A cliff is drawn in the hex on each side facing a lower stored level number; off-map
        // sides get none. Example: (6,1) at 3 beside (6,0) at 2 gets a cliff on side 1.
        const int lower = maskOf(c, r, [&](const Cell& n) { return n.level < cell.level; });
        for (int s = 1; s <= 6; ++s)
            if (lower & (1 << (s - 1)))
                put(c, r, "Basic/Sides/Cliffs/" + std::to_string(s) + ".gif", 0);
    });
    const auto paths = [&](int layer) {
        each([&](int c, int r, Cell& cell) {
            const int mask = cell.pathMask[std::size_t(layer)];
            if (!mask)
                return;
            // The side mask selects a segment configuration and a variant. Configuration 7 becomes
            // the file suffix "07", and put applies the variant as mirroring.
            const PathConfiguration config = PathSideConfig(mask);
            const std::string k = (config.configuration < 10 ? "0" : "") + std::to_string(config.configuration);
            put(c, r, cell.pathStem[std::size_t(layer)] + k + ".gif", config.variant);
        });
    };
    // Natural paths go under walls and features; roads and railroads go over them.
    paths(0);
    each([&](int c, int r, Cell& cell) { if (!cell.wall.empty()) put(c, r, cell.wall, 0); });
    each([&](int c, int r, Cell& cell) { if (!cell.feature.empty()) put(c, r, cell.feature, 0); });
    paths(1);
    paths(2);
    each([&](int c, int r, Cell& cell) {
        if (cell.wall.empty())
            return;
        // Wall sides are drawn only where the neighbour has no wall, so the walls of (6,4), (7,4)
        // and (7,5) are outlined around the group and not between its hexes.
        const int open = 63 & ~maskOf(c, r, [](const Cell& n) { return !n.wall.empty(); });
        for (int s = 1; s <= 6; ++s)
            if (open & (1 << (s - 1)))
                put(c, r, "Basic/Sides/Walls/" + std::to_string(s) + ".gif", 0);
    });
    each([&](int c, int r, Cell& cell) { if (!cell.detail.empty()) put(c, r, cell.detail, cell.detailVariant); });
    // Thin hex lines, as the designer draws them over everything.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 120), 2));
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            painter.drawPolygon(hexPolygon().translated(topLeft(c, r)));
    painter.end();
    // Halved with smoothing to 960 by 777 pixels.
    return image.scaled(width / 2, height / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tavelin::palettegen
