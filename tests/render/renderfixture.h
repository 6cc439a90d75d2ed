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

}  // namespace tavelin::test
