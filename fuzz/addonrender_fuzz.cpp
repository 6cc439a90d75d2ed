// Feeds arbitrary bytes to the map reader and draws what was read, add-ons above all, with the
// full-resolution renderer (a window at half resolution) and the screen renderer: no size in a
// map file may crash a renderer or make it allocate without bound.

#include "model/mapfile.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "model/scratchfolder.h"
#include "palette/graphicsstore.h"
#include "render/largerenderer.h"
#include "render/screenrenderer.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace tavelin;

namespace {

PaletteTables smallPalette()
{
    PaletteTables t;
    t.CurrentPalette = "Basic";
    for (int g = 0; g < GroupCountMax; ++g)
        t.GroupCount[std::size_t(g)] = g == 5 ? 0 : (isPathGroup(g) ? 2 : 4);
    t.BasicCount = t.GroupCount;
    t.IntermediateCount = t.GroupCount;
    t.StandardBase = 1;
    t.computeLayerLimits();
    return t;
}

// An add-on picture with a transparent part and every pixel distinct enough to show misplacement.
QImage addOnPicture()
{
    QImage picture(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 7 == 0 ? qRgba(0, 0, 0, 0) : qRgb(x * 6, y * 11, 90));
    return storePicture(picture);
}

struct Setup {
    std::unique_ptr<QGuiApplication> application;
    ScratchFolder scratch{"korvane-addonfuzz-"};
    std::filesystem::path folder = scratch.path();
    QImage picture;

    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "addonrender_fuzz";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
        std::filesystem::create_directories(folder / "Add-Ons");
        std::ofstream(folder / "Add-Ons/a.gif") << "x";
        picture = addOnPicture();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    SilentMessages silent;
    PaletteTables palette = smallPalette();
    MapModel map;
    clearAllCells(map, palette);
    recreateLevelAndDepthTables(map, palette);
    GraphicsStore store(setup.folder);

    MapReadContext context;
    context.appFolder = setup.folder;
    context.palettesFolder = setup.folder / "Palettes";
    context.messages = &silent;
    context.addOnImageFound = [&store](int number, const std::filesystem::path&) {
        store.setAddOnPicture(number, setup.picture);
    };
    if (readMapBytes({data, size}, "fuzz.vrx", map, palette, context).status != MapReadStatus::Ok)
        return 0;

    LargeRenderer large(map, palette, store);
    LargeMapOptions options;
    options.footer = false;
    const QImage window = large.UpdateLargeMapSeq({300, 400, 320, 280, 2}, options);
    if (window.isNull())
        __builtin_trap();
    ScreenRenderer screen(map, palette, store);
    screen.setViewSize(QSize(160, 184));
    screen.UpdateMapSeq();
    return 0;
}
