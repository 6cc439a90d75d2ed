#pragma once

// The busy map as a map of a general tile-map program (Tiled's TMX format), for comparing our
// whole-process export with that program's command-line rasterizer on the same work: the same
// hex grid (flat-topped hexes 256 x 222 in columns 192 apart, odd columns half a hex lower), one
// tile layer per map layer with the same 287 x 287 pictures in the same mirrored and flipped
// variants and in the same order, the bank, cliff and wall side pictures, the tiled background
// image under them, the add-on pictures at their places and the hex numbers as text. The pictures
// are written beside the TMX file as PNG files (the decoded pictures, key colour already
// transparent), since the tile-map program knows nothing of our palettes. The other hex texts,
// the title and the footer are left out, so the peer draws somewhat less than we do.

#include "model/mapmodel.h"
#include "palette/graphicsstore.h"
#include "render/composer.h"
#include "render/geometry.h"

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavelin::bench {

// Writes `file` (a .tmx) and its pictures into the folder `file` + ".tiles"; an error text or "".
inline std::string writeTmxMap(const std::filesystem::path& file, const MapModel& map, const GraphicsStore& store)
{
    namespace fs = std::filesystem;
    const fs::path tiles = fs::path(file.string() + ".tiles");
    std::error_code ec;
    fs::create_directories(tiles, ec);
    if (ec)
        return "cannot make " + tiles.string() + ": " + ec.message();

    constexpr int firstCol = -1, lastCol = 15, firstRow = 0, lastRow = 16;
    constexpr int columns = lastCol - firstCol + 1, rows = lastRow - firstRow + 1;
    constexpr int side = 287;
    // Tiled draws a tile larger than its cell from the cell's bottom-left corner: move it so that
    // the hex in the middle of the picture lies on the cell.
    const int offsetX = -(side - FullHexWidth) / 2;
    const int offsetY = (side - FullHexHeight) / 2;
    // Our full image starts at the centre line of column -1, the tile map at that column's left edge.
    const double shiftX = FullHexWidth / 2.0;

    std::map<std::pair<int, int>, int> tileIds;  // (group, number) -> tile id
    std::ostringstream tileset;
    auto tileOf = [&](int group, int number) -> int {
        const auto key = std::make_pair(group, number);
        if (auto it = tileIds.find(key); it != tileIds.end())
            return it->second;
        const QImage* picture = graphicPicture(store, group, number);
        if (picture == nullptr || picture->isNull())
            return -1;
        const int id = int(tileIds.size());
        const std::string name = "g" + std::to_string(group) + "-" + std::to_string(number) + ".png";
        if (!picture->save(QString::fromStdString((tiles / name).string()), "PNG"))
            return -1;
        tileIds.emplace(key, id);
        tileset << "  <tile id=\"" << id << "\"><image width=\"" << picture->width() << "\" height=\""
                << picture->height() << "\" source=\"" << tiles.filename().string() << "/" << name << "\"/></tile>\n";
        return id;
    };

    // The layers in the order our full-resolution render draws them: the nine layer passes (the
    // first two swapped by the level order, elevations only when it draws them), bank and cliff
    // sides after the water and natural paths' passes, wall sides after the upper paths.
    const int levelOrder = map.Properties.LevelOrder;
    const bool elevation = levelOrder == 0 || levelOrder == 1;
    struct Drawn {
        std::string name;
        int kind;  // GraphicKind
        int side;  // 1..6 for side pictures, 0 for a layer's graphics
    };
    std::vector<Drawn> drawn;
    const int first = levelOrder == 0 ? Layer::Levels : Layer::Terrain;
    const int second = levelOrder == 0 ? Layer::Terrain : Layer::Levels;
    static const char* const layerNames[Layer::Count] = {"Terrain", "Water",   "Natural paths", "Features", "Lower paths",
                                                          "Upper paths", "Details", "Walls", "Levels"};
    const auto sides = [&drawn](const char* name, int kind) {
        for (int side = 1; side <= 6; ++side)
            drawn.push_back({std::string(name) + " " + std::to_string(side), kind, side});
    };
    for (int layer : {first, second, int(Layer::Water), int(Layer::NaturalPaths), int(Layer::Walls), int(Layer::Features),
                      int(Layer::LowerPaths), int(Layer::UpperPaths), int(Layer::Details)}) {
        if (layer != Layer::Levels || elevation)
            drawn.push_back({layerNames[layer], layer, 0});
        if (layer == Layer::NaturalPaths) {
            sides("Bank sides", GraphicKind::BankSide);
            sides("Cliff sides", GraphicKind::CliffSide);
        } else if (layer == Layer::UpperPaths) {
            sides("Wall sides", GraphicKind::WallSide);
        }
    }
    const auto sideMaskOf = [](const HexCell& cell, int kind) {
        return kind == GraphicKind::BankSide ? cell.WaterSides : kind == GraphicKind::CliffSide ? cell.CliffSides : cell.WallSides;
    };

    std::ostringstream layers;
    int layerId = 1;
    for (const Drawn& d : drawn) {
        layers << " <layer id=\"" << layerId++ << "\" name=\"" << d.name << "\" width=\"" << columns << "\" height=\"" << rows
               << "\">\n  <data encoding=\"csv\">\n";
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int col = firstCol; col <= lastCol; ++col) {
                HexCell cell = map.Grid(col, row);
                std::uint32_t gid = 0;
                if (d.side == 0) {
                    if (const int number = layerValue(cell, d.kind); number > 0)
                        if (const int id = tileOf(d.kind, number); id >= 0) {
                            const int variant = layerFlip(cell, d.kind) & 3;
                            gid = std::uint32_t(id + 1) | ((variant & 1) != 0 ? 0x80000000u : 0u) |
                                  ((variant & 2) != 0 ? 0x40000000u : 0u);
                        }
                } else if ((sideMaskOf(cell, d.kind) & sideBit(d.side)) != 0) {
                    if (const int id = tileOf(d.kind, d.side); id >= 0)
                        gid = std::uint32_t(id + 1);
                }
                layers << gid << (row == lastRow && col == lastCol ? "" : ",");
            }
            layers << "\n";
        }
        layers << "  </data>\n </layer>\n";
    }

    // Add-ons as tile objects of their own tileset entries, scaled as placed.
    std::ostringstream objects;
    int objectId = 1;
    const int addOnBase = 100000;
    for (std::size_t i = 0; i < map.AddOns.size(); ++i) {
        const QImage* picture = store.addOnPicture(int(i) + 1);
        if (picture == nullptr || picture->isNull())
            continue;
        const int id = addOnBase + int(i);
        const std::string name = "addon" + std::to_string(i + 1) + ".png";
        if (!picture->save(QString::fromStdString((tiles / name).string()), "PNG"))
            continue;
        tileset << "  <tile id=\"" << id << "\"><image width=\"" << picture->width() << "\" height=\""
                << picture->height() << "\" source=\"" << tiles.filename().string() << "/" << name << "\"/></tile>\n";
        const auto& r = map.AddOns[i].record;
        const QPointF centre = largeHexCentre(r.AnchorColumn, r.AnchorRow, 1);
        const double w = picture->width() * std::abs(r.ScaleX), h = picture->height() * std::abs(r.ScaleY);
        const std::uint32_t gid = std::uint32_t(id + 1) | (r.ScaleX < 0 ? 0x80000000u : 0u) | (r.ScaleY < 0 ? 0x40000000u : 0u);
        objects << "  <object id=\"" << objectId++ << "\" gid=\"" << gid << "\" x=\"" << shiftX + centre.x() - w / 2 << "\" y=\""
                << centre.y() + h / 2 << "\" width=\"" << w << "\" height=\"" << h << "\"/>\n";
    }
    // The hex numbers, as the map prints them near each hex's top edge.
    for (int col = 0; col <= 14; ++col)
        for (int row = 0; row <= 16; ++row) {
            const QPointF centre = largeHexCentre(col, row, 1);
            char label[8];
            std::snprintf(label, sizeof label, "%02d%02d", col + 1, row + 1);
            objects << "  <object id=\"" << objectId++ << "\" x=\"" << shiftX + centre.x() - 40 << "\" y=\"" << centre.y() - 105
                    << "\" width=\"80\" height=\"30\"><text fontfamily=\"DejaVu Sans\" pixelsize=\"22\" halign=\"center\">"
                    << label << "</text></object>\n";
        }

    std::string background;
    if (const QImage& image = store.background(); !image.isNull()) {
        if (image.save(QString::fromStdString((tiles / "background.png").string()), "PNG"))
            background = " <imagelayer id=\"" + std::to_string(layerId++) + "\" name=\"Background\" repeatx=\"1\" repeaty=\"1\">\n  <image source=\"" +
                         tiles.filename().string() + "/background.png\" width=\"" + std::to_string(image.width()) + "\" height=\"" +
                         std::to_string(image.height()) + "\"/>\n </imagelayer>\n";
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"hexagonal\" renderorder=\"right-down\" width=\"" << columns << "\" height=\""
        << rows << "\" tilewidth=\"" << FullHexWidth << "\" tileheight=\"" << FullHexHeight << "\" hexsidelength=\""
        << FullHexWidth / 2 << "\" staggeraxis=\"x\" staggerindex=\"" << ((firstCol & 1) != 0 ? "even" : "odd")
        << "\" infinite=\"0\" nextlayerid=\"" << layerId + 1 << "\" nextobjectid=\"" << objectId << "\">\n"
        << " <tileset firstgid=\"1\" name=\"Busy\" tilewidth=\"" << side << "\" tileheight=\"" << side << "\" tilecount=\""
        << tileIds.size() + map.AddOns.size() << "\" columns=\"0\">\n  <tileoffset x=\"" << offsetX << "\" y=\"" << offsetY
        << "\"/>\n  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n"
        << tileset.str() << " </tileset>\n"
        << background << layers.str() << " <objectgroup id=\"" << layerId << "\" name=\"Add-ons and hex numbers\">\n"
        << objects.str() << " </objectgroup>\n</map>\n";
    out.close();
    if (!out)
        return "cannot write " + file.string();
    return {};
}

} // namespace tavelin::bench
