#pragma once

// Small palettes drawn by the tests themselves: solid-coloured hex pictures (and a few marked ones)
// written as GIF files into a temporary program folder, loaded through the graphics store.

#include "model/mapmodel.h"
#include "palette/graphicsstore.h"
#include "palette/paletteindex.h"
#include "platform/giffile.h"
#include "platform/hexpicture.h"
#include "platform/keycolour.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <memory>
#include <string>

namespace tavelin::test {

// Every render test needs a QGuiApplication for fonts; the offscreen platform needs no display.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "render_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

// The colour of graphic n of group g in the test palettes: distinct for every group and number.
inline QRgb graphicColour(int group, int n, int palette = 0)
{
    return qRgb(20 + 23 * group, 30 + 19 * n, 40 + 60 * palette);
}

// A hex picture: `inside` within the hex, the key colour outside. A marked picture also has a small
// block of `mark` in its upper left part, so that its variants can be told apart.
inline QImage hexPictureOf(QRgb inside, bool marked = false, QRgb mark = qRgb(250, 250, 10))
{
    QImage picture(HexPictureSize, HexPictureSize, QImage::Format_ARGB32);
    for (int y = 0; y < HexPictureSize; ++y)
        for (int x = 0; x < HexPictureSize; ++x) {
            QRgb c = isInsideHexPicture(x, y) ? inside : KeyColour;
            if (marked && x >= 60 && x < 100 && y >= 70 && y < 90)
                c = mark;
            picture.setPixel(x, y, c);
        }
    return picture;
}

// A side edge picture: a band 14 pixels deep inside the hex along side n, the key colour elsewhere.
inline QImage sidePictureOf(int side, QRgb colour)
{
    QImage picture(HexPictureSize, HexPictureSize, QImage::Format_ARGB32);
    const QPointF mid = hexSideMidpoint(side), inward = hexSideInward(side);
    for (int y = 0; y < HexPictureSize; ++y)
        for (int x = 0; x < HexPictureSize; ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            const double depth = (p.x() - mid.x()) * inward.x() + (p.y() - mid.y()) * inward.y();
            picture.setPixel(x, y, isInsideHexPicture(x, y) && depth >= 0 && depth < 14 ? colour : KeyColour);
        }
    return picture;
}

inline QRgb sideColour(int family, int side)
{
    return qRgb(200, 10 + 40 * family, 10 + 30 * side);
}

// A program folder with palettes written on demand.
class ProgramFolder {
public:
    const std::filesystem::path& path() const { return m_folder.path(); }
    std::filesystem::path palettes() const { return m_folder.path() / "Palettes"; }

    void writePicture(const std::filesystem::path& file, const QImage& picture) const
    {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_EQ(writeGif(file, picture), "") << file;
    }

    // Writes a palette: graphic groups with `graphics` graphics, path groups with `paths` path
    // types (all 24 segments of a type share one picture), the first base counts belonging to the
    // base palette the kind names. Pictures are written for the palette's own numbers only, in the
    // colours graphicColour(group, n, paletteIndex). Levels graphic n has level n.
    void writePalette(const std::string& name, int kind, int graphics, int paths, int baseGraphics = 0,
                      int basePaths = 0, int paletteIndex = 0, bool sides = true) const
    {
        PaletteTables t = makePalette(name, graphics, paths);
        t.PaletteType = kind;
        for (int g = 0; g < GroupCountMax; ++g) {
            const auto gi = std::size_t(g);
            if (g == 5)
                continue;
            t.BaseCount[gi] = isPathGroup(g) ? basePaths : baseGraphics;
            if (g == Layer::Levels)
                for (int n = 1; n <= graphics; ++n)
                    t.PaletteGraphics[gi][n].Height = Integer(n);
            if (isPathGroup(g)) {
                for (int p = 1; p <= paths; ++p)
                    for (auto& file : t.PathGraphics[gi][p].SegmentFiles)
                        file = "p" + std::to_string(p) + ".gif";
            }
        }
        ASSERT_EQ(tavelin::writePalette(palettes(), name, t), "");
        const auto folder = palettes() / name;
        for (int g = 0; g < GroupCountMax; ++g) {
            if (g == 5)
                continue;
            const auto dir = folder / GroupFolders[std::size_t(g)];
            if (isPathGroup(g)) {
                for (int p = basePaths + 1; p <= paths; ++p)
                    writePicture(dir / ("p" + std::to_string(p) + ".gif"),
                                 hexPictureOf(graphicColour(g, p, paletteIndex), true));
            } else {
                for (int n = baseGraphics + 1; n <= graphics; ++n)
                    writePicture(dir / ("g" + std::to_string(n) + ".gif"),
                                 hexPictureOf(graphicColour(g, n, paletteIndex),
                                              (g == Layer::Terrain || g == Layer::Levels) && n == 1));
            }
        }
        if (sides) {
            const char* families[] = {"Cliffs", "Banks", "Walls"};
            for (int f = 0; f < 3; ++f)
                for (int side = 1; side <= 6; ++side)
                    writePicture(folder / "Sides" / families[f] / (std::to_string(side) + ".gif"),
                                 sidePictureOf(side, sideColour(f, side)));
        }
    }

    void writeMissingPicture(QRgb colour) const { writePicture(path() / "na.gif", hexPictureOf(colour)); }

private:
    TempFolder m_folder;
};

// A loaded palette and an empty map for it.
struct LoadedPalette {
    explicit LoadedPalette(const std::filesystem::path& programFolder) : store(programFolder) {}

    bool load(const std::string& name, const GraphicsProgress& progress = {})
    {
        PaletteReadOptions options;
        options.PreviousBase = palette.StandardBase;
        const bool ok = readPaletteWithGraphics(name, palette, map, store, options, "Loading " + name + " Graphics...",
                                                progress) == PaletteReadStatus::Ok;
        clearAllCells(map, palette);
        return ok;
    }

    PaletteTables palette;
    MapModel map;
    GraphicsStore store;
};

// Is the pixel (almost) this colour? Scaled pictures blend at their edges, so probes stay inside.
inline bool near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Every layer with variants, side masks, text of every kind, add-ons across the quarters' edges
// (column 7's centre line is x = 1536, row 8 of the even columns is centred on y = 1887) and a
// tiled background. `seed` varies the pattern so that different maps look different.
inline void paintBusyMap(MapModel& m, GraphicsStore& store, int seed = 0)
{
    for (int col = -1; col <= 15; ++col)
        for (int row = -1; row <= 17; ++row) {
            HexCell& c = m.Grid(col, row);
            const int k = col * 7 + row * 3 + 40 + seed * 5;
            changeLayerValue(m, c, Layer::Terrain, Integer(k % 3 + 1));
            c.TerrainFlip = Integer(k % 4);
            if (k % 5 == 0) {
                changeLayerValue(m, c, Layer::Water, Integer(k % 3 + 1));
                c.WaterSides = Integer(k % 64);
            }
            if (k % 4 == 1) {
                changeLayerValue(m, c, Layer::Features, Integer(k % 3 + 1));
                c.FeatureFlip = Integer(k % 4);
                c.FeatureCF = Integer(k % 120);
                c.FeatureHeight = Integer(k % 4);
            }
            if (k % 6 == 2) {
                changeLayerValue(m, c, Layer::LowerPaths, Integer(k % 24 + 1));
                c.LowerFlip = Integer(k % 4);
                c.LowerHeight = 1;
            }
            if (k % 9 == 3) {
                changeLayerValue(m, c, Layer::Walls, 1);
                c.WallSides = Integer((k * 5) % 64);
            }
            if (k % 7 == 4) {
                changeLayerValue(m, c, Layer::Levels, Integer(k % 3 + 1));
                c.CliffSides = Integer((k * 3) % 64);
                c.LevelFlip = Integer(k % 4);
            }
            if (k % 11 == 5)
                changeLayerValue(m, c, Layer::Details, 2);
        }
    for (auto [col, row, scale] : {std::tuple{7, 7, 1.3f}, {7, 8, -0.8f}, {2, 15, 1.0f}}) {
        AddOn addOn;
        addOn.record.Title = "Crater";
        addOn.record.FileName = "crater.gif";
        addOn.record.ImageWidth = 420;
        addOn.record.ImageHeight = 300;
        addOn.record.ScaleX = scale;
        addOn.record.ScaleY = std::fabs(scale);
        addOn.record.OffsetHoriz = 0.3f;
        addOn.record.OffsetVert = 0.4f;
        addOn.record.AnchorColumn = Integer(col);
        addOn.record.AnchorRow = Integer(row);
        addOn.record.CF = 50;
        addOn.record.Height = 2;
        m.AddOns.push_back(addOn);
    }
    store.loadAddOnPictures(m);
    m.Properties.MapBackground = "tile.bmp";
    m.Properties.UseBackground = true;
    store.loadBackground("tile.bmp");
    m.Properties.MapTitle = "Busy Map " + std::to_string(seed);
    m.Properties.MapCredits = "Output tests";
    m.Properties.ShowBldgText = 1;
    m.Properties.TextStyles[2] = {7, 2, 0};  // large outlined hex numbers
}

}  // namespace tavelin::test
