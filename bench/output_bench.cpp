// The renderers and the image output on a busy map with the Advanced palette of the build tree's
// program folder. Every benchmark reports the median of its runs (median_ms) and its ratio to a
// floor measured in the same run (floor_ms): filling an image of the same size, or, for the
// palette load, reading the palette files' bytes.
//
// KORVANE_BENCH_BUSY_MAP=FILE.vrx also writes the busy map to FILE.vrx, to look at it with the CLI.
// KORVANE_BENCH_TMX=FILE.tmx writes it as a Tiled map (bench/tmxmap.h), for the peer row of
// bench/wholeprocess.

#include "busymap.h"
#include "tmxmap.h"

#include "model/binaryio.h"
#include "model/mapfile.h"
#include "model/recoverystore.h"
#include "output/imageexport.h"
#include "output/imagesurface.h"
#include "output/multimap.h"
#include "output/thumbnail.h"
#include "palette/graphicsstore.h"
#include "palette/paletteindex.h"
#include "render/largerenderer.h"
#include "render/screenrenderer.h"
#include "render/textstyle.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavelin;
namespace fs = std::filesystem;

const fs::path ProgramFolder = KORVANE_PROGRAM_DIR;

// The Advanced palette loaded with its pictures, and the busy map.
struct World {
    SilentMessages messages;
    PaletteTables palette;
    MapModel map;
    GraphicsStore store{ProgramFolder};

    World()
    {
        PaletteReadOptions options;
        options.messages = &messages;
        if (readPaletteWithGraphics(AdvancedPaletteName, palette, map, store, options, "") != PaletteReadStatus::Ok) {
            std::cerr << "The Advanced palette is not in " << ProgramFolder
                      << ": build the standard_palettes target.\n";
            std::exit(2);
        }
        clearAllCells(map, palette);
        bench::paintBusyMap(map, palette, store);
    }
};

World& world()
{
    static World w;
    return w;
}

// A private folder for the files the benchmarks write, removed at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

template <typename Work> double medianMilliseconds(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

// Times every iteration and reports the median and its ratio to the floor.
template <typename Work> void measure(benchmark::State& state, double floorMs, Work work)
{
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(millisecondsSince(start));
    }
    const double m = median(times);
    state.counters["median_ms"] = m;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? m / floorMs : 0.0;
}

// Filling an image of the size the benchmark produces: what any drawing of it costs at least.
double fillFloor(QSize size)
{
    QImage image = makeCanvas(size, Qt::white);
    return medianMilliseconds(15, [&image] {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.bits());
    });
}

void BM_ScreenRedrawZoom10(benchmark::State& state)
{
    World& w = world();
    ScreenRenderer screen(w.map, w.palette, w.store);
    screen.setViewSize(manualZoomMapSize(10));
    screen.UpdateMapSeq();  // the pictures scaled to the zoom once, as after the designer's first draw
    state.SetLabel(std::to_string(screen.viewSize().width()) + "x" + std::to_string(screen.viewSize().height()));
    measure(state, fillFloor(screen.viewSize()), [&screen] { screen.UpdateMapSeq(); });
}
BENCHMARK(BM_ScreenRedrawZoom10)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_FullResolutionRender(benchmark::State& state)
{
    World& w = world();
    LargeRenderer renderer(w.map, w.palette, w.store);
    const LargeWindow whole{0, 0, FullMapWidth, FullMapHeight, 1};
    LargeMapOptions options;
    renderer.UpdateLargeMapSeq(whole, options);
    measure(state, fillFloor({FullMapWidth, FullMapHeight}),
            [&] { benchmark::DoNotOptimize(renderer.UpdateLargeMapSeq(whole, options).constBits()); });
}
BENCHMARK(BM_FullResolutionRender)->Unit(benchmark::kMillisecond)->Iterations(15);

// The same whole map as every full-resolution output renders it: the four quarters into the
// 3073 x 3775 surface, the right-hand ones on a second core.
void BM_FullResolutionRenderTwoCores(benchmark::State& state)
{
    World& w = world();
    LargeRenderer renderer(w.map, w.palette, w.store);
    const LargeMapOptions options;
    QImage surface = makeImageSurface({FullMapWidth, FullMapHeight});
    renderQuartersIntoSurface(renderer, surface, {0, 0}, options);
    measure(state, fillFloor({FullMapWidth, FullMapHeight}), [&] {
        renderQuartersIntoSurface(renderer, surface, {0, 0}, options);
        benchmark::DoNotOptimize(surface.constBits());
    });
}
BENCHMARK(BM_FullResolutionRenderTwoCores)->Unit(benchmark::kMillisecond)->Iterations(15);

// The Save as Image command end to end: four quarter renders, the JPG encoding at the default
// quality, the density stamp and the file written.
void BM_HighResolutionJpgExport(benchmark::State& state)
{
    World& w = world();
    ScratchFolder scratch;
    ImageExportOptions options;
    options.format = ImageFileFormat::Jpg;
    options.size = ImageSizeChoice::High;
    options.quality = 25;
    const fs::path file = scratch.path() / "busy.jpg";
    measure(state, fillFloor({FullMapWidth, FullMapHeight}), [&] {
        if (!saveMapImage(w.map, w.palette, w.store, file, options).empty())
            state.SkipWithError("the export failed");
    });
}
BENCHMARK(BM_HighResolutionJpgExport)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor of a whole-process export: encoding the busy map's full-resolution picture as a JPG at
// the default quality, in memory (bench/wholeprocess compares its commands with it).
void BM_JpgEncodeFloor(benchmark::State& state)
{
    World& w = world();
    LargeRenderer renderer(w.map, w.palette, w.store);
    const QImage picture = renderer.UpdateLargeMapSeq({0, 0, FullMapWidth, FullMapHeight, 1}, LargeMapOptions{});
    measure(state, fillFloor({FullMapWidth, FullMapHeight}), [&] {
        benchmark::DoNotOptimize(encodeImage(picture, ImageFileFormat::Jpg, 25, HighResolutionDpi).size());
    });
}
BENCHMARK(BM_JpgEncodeFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

// Four busy maps read from files, rendered in quarters into a 6146 x 7550 picture and saved, with
// the open map kept and read back.
void BM_FourMapMultiMapHighRes(benchmark::State& state)
{
    World& w = world();
    ScratchFolder scratch;
    MultiMapOptions options;
    options.highResolution = true;
    options.titles = true;
    options.quality = 25;
    for (int k = 0; k < 4; ++k) {
        MapModel map = w.map;
        clearAllCells(map, w.palette);
        map.AddOns.clear();
        bench::paintBusyMap(map, w.palette, w.store, std::uint32_t(k + 2));
        const fs::path file = scratch.path() / ("map" + std::to_string(k) + ".vrx");
        writeMap(file, map, w.palette, {});
        options.matrix[std::size_t(k)].path = file;
    }
    w.store.loadAddOnPictures(w.map);
    MultiMapWorkspace workspace{w.map, w.palette, w.store, {}, scratch.path()};
    workspace.reader.appFolder = ProgramFolder;
    workspace.reader.palettesFolder = ProgramFolder / "Palettes";
    workspace.reader.messages = &w.messages;
    const fs::path out = scratch.path() / "multi.jpg";
    measure(state, fillFloor({2 * FullMapWidth, 2 * FullMapHeight}), [&] {
        if (!saveMultiMapImage(workspace, options, out).empty())
            state.SkipWithError("the multi-map image failed");
    });
}
BENCHMARK(BM_FourMapMultiMapHighRes)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the Advanced palette from scratch, its bases included, without a picture cache:
// argument 0 decodes every picture (an eager load, as the palette check makes), argument 1 is the
// lazy load the designer and the CLI make, which finds every picture's file and leaves the
// decoding to the picture's first use.
void BM_LoadAdvancedPalette(benchmark::State& state)
{
    const bool lazy = state.range(0) != 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ProgramFolder / "Palettes"))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    const double floor = medianMilliseconds(5, [&files] {
        for (const fs::path& file : files) {
            Bytes bytes;
            readWholeFile(file, bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
    });
    int pictures = 0;
    measure(state, floor, [&] {
        SilentMessages messages;
        PaletteTables palette;
        MapModel map;
        GraphicsStore store(ProgramFolder);
        store.setLazy(lazy);
        PaletteReadOptions options;
        options.messages = &messages;
        readPaletteWithGraphics(
            AdvancedPaletteName, palette, map, store, options, "Loading Advanced Graphics...",
            [&pictures](const std::string&, int done, int) { pictures = std::max(pictures, done); });
    });
    state.SetLabel(std::to_string(files.size()) + " files" + (lazy ? ", decoded at first use" : ", all decoded"));
}
BENCHMARK(BM_LoadAdvancedPalette)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same load with a warm decoded-picture cache (made by a first load before the timing):
// argument 0 serves every picture from the mapped cache file (checksums of all pixels checked),
// argument 1 is the lazy load the designer and the CLI make, which only checks the cache file
// against one stat per picture file and leaves the pictures to their first use.
// KORVANE_BENCH_CACHE_FOLDER=FOLDER makes and keeps the cache files in FOLDER (for bench/wholeprocess,
// whose CLI runs then find them); otherwise a temporary folder is used and removed.
void BM_LoadAdvancedPaletteWarmCache(benchmark::State& state)
{
    const bool lazy = state.range(0) != 0;
    const char* keep = std::getenv("KORVANE_BENCH_CACHE_FOLDER");
    char pattern[] = "/tmp/korvane-bench-cache-XXXXXX";
    const fs::path cacheFolder = keep ? fs::path(keep) : ::mkdtemp(pattern) ? fs::path(pattern) : fs::path();
    if (cacheFolder.empty()) {
        state.SkipWithError("no temporary folder for the cache");
        return;
    }
    auto load = [&] {
        SilentMessages messages;
        PaletteTables palette;
        MapModel map;
        GraphicsStore store(ProgramFolder);
        store.setLazy(lazy);
        store.setPictureCacheFolder(cacheFolder);
        PaletteReadOptions options;
        options.messages = &messages;
        readPaletteWithGraphics(AdvancedPaletteName, palette, map, store, options, "");
        return store.pendingPictures();
    };
    {
        GraphicsStore store(ProgramFolder);  // a first load that decodes everything writes the cache
        store.setPictureCacheFolder(cacheFolder);
        SilentMessages messages;
        PaletteTables palette;
        MapModel map;
        PaletteReadOptions options;
        options.messages = &messages;
        readPaletteWithGraphics(AdvancedPaletteName, palette, map, store, options, "");
    }
    const double floor = medianMilliseconds(5, [] {
        for (const auto& entry : fs::recursive_directory_iterator(ProgramFolder / "Palettes"))
            benchmark::DoNotOptimize(entry.is_regular_file());
    });
    int pending = 0;
    measure(state, floor, [&] { pending = load(); });
    state.SetLabel(lazy ? std::to_string(pending) + " pictures left to first use" : "every picture from the cache");
    std::error_code ignored;
    if (!keep)
        fs::remove_all(cacheFolder, ignored);
}
BENCHMARK(BM_LoadAdvancedPaletteWarmCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pause a recovery copy costs the designer's GUI thread on the busy map: the snapshot of the
// map as the bytes of its file and the comparison with the copy written last (target: under
// 20 ms). The floor is copying the busy map's model, which any snapshot needs at least.
void BM_RecoveryCopyPause(benchmark::State& state)
{
    World& w = world();
    const Bytes previous = takeRecoverySnapshot(w.map, w.palette, "/maps/busy.vrx", 0).map;
    const double floor = medianMilliseconds(15, [&w] {
        MapModel copy = w.map;
        benchmark::DoNotOptimize(copy.Grid(0, 0));
    });
    measure(state, floor, [&] {
        RecoverySnapshot snapshot = takeRecoverySnapshot(w.map, w.palette, "/maps/busy.vrx", 1);
        benchmark::DoNotOptimize(snapshot.map == previous);
    });
}
BENCHMARK(BM_RecoveryCopyPause)->Unit(benchmark::kMillisecond)->Iterations(40);

// What the writer thread does with the snapshot meanwhile: the copy and its sidecar, each written
// in full, flushed to disk and renamed into place. The floor is writing the same bytes unflushed.
void BM_RecoveryCopyWrite(benchmark::State& state)
{
    World& w = world();
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "recovery";
    RecoverySlot slot(folder);
    const RecoverySnapshot snapshot = takeRecoverySnapshot(w.map, w.palette, "/maps/busy.vrx", 1);
    const double floor = medianMilliseconds(5, [&] {
        std::ofstream(folder / "plain.vrx", std::ios::binary)
            .write(reinterpret_cast<const char*>(snapshot.map.data()), std::streamsize(snapshot.map.size()));
    });
    measure(state, floor, [&] { benchmark::DoNotOptimize(slot.write(snapshot.map, snapshot.info)); });
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (const char* busyMap = std::getenv("KORVANE_BENCH_BUSY_MAP")) {
        World& w = world();
        const std::string error = writeMap(busyMap, w.map, w.palette, mapThumbnail(w.map, w.palette, w.store));
        std::cerr << (error.empty() ? std::string("Wrote the busy map to ") + busyMap : error) << "\n";
    }
    if (const char* tmx = std::getenv("KORVANE_BENCH_TMX"); tmx != nullptr && *tmx != 0) {
        World& w = world();
        const std::string error = tavelin::bench::writeTmxMap(tmx, w.map, w.store);
        std::cerr << (error.empty() ? std::string("Wrote the busy map as a tile map to ") + tmx : error) << "\n";
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
