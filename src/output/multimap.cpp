#include "output/multimap.h"

#include "editing/transforms.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace tavelin {

namespace fs = std::filesystem;

MatrixExtent matrixExtent(const MultiMapSlots& matrix)
{
    const bool top = matrix[0].filled() || matrix[1].filled();
    const bool bottom = matrix[2].filled() || matrix[3].filled();
    const bool left = matrix[0].filled() || matrix[2].filled();
    const bool right = matrix[1].filled() || matrix[3].filled();
    return {int(top) + int(bottom), int(left) + int(right)};
}

void compactMatrix(MultiMapSlots& matrix)
{
    auto move = [&matrix](int from, int to) {
        matrix[std::size_t(to)] = matrix[std::size_t(from)];
        matrix[std::size_t(from)] = MultiMapSlot{};
    };
    if (!matrix[0].filled() && !matrix[1].filled()) {
        move(2, 0);
        move(3, 1);
    }
    if (!matrix[0].filled() && !matrix[2].filled()) {
        move(1, 0);
        move(3, 2);
    }
}

int footerSlot(const MultiMapSlots& matrix)
{
    for (const int k : {2, 3, 0})
        if (matrix[std::size_t(k)].filled())
            return k;
    return 1;
}

QSize multiMapImageSize(MatrixExtent extent, bool highResolution)
{
    if (extent.maps() == 0)
        return {};
    if (highResolution)
        return {extent.columns * FullMapWidth, extent.rows * FullMapHeight};
    return {extent.columns * (HalfMapWidth - 1) + 1, extent.rows * (HalfMapHeight - 1) + 1};
}

QPoint multiMapSlotOrigin(int slot, bool highResolution)
{
    const int x = slot % 2, y = slot / 2;
    if (highResolution)
        return {x * FullMapWidth, y * FullMapHeight};
    // Half-resolution sheets overlap by their shared edge line, as the quarters of one map do.
    return {x * (HalfMapWidth - 1), y * (HalfMapHeight - 1)};
}

namespace {

// The progress bar of the build: a fixed share for keeping and restoring the open map and for
// the surface, and a share for each map and each render.
class MultiMapProgress {
public:
    MultiMapProgress(const ImageProgress& progress, int maps, int cells, bool high)
        : m_progress(progress), m_total(maps * (high ? 24 : 18) + cells * (high ? 6 : 4) + 8)
    {
    }
    void add(int steps)
    {
        m_done += steps;
        report();
    }

private:
    void report() const
    {
        if (m_progress)
            m_progress(std::min(100, int(nearest(100.0 * m_done / m_total))));
    }
    const ImageProgress& m_progress;
    int m_total;
    int m_done = 0;
};

// The pictures a map read into the model draws besides the palette's: its add-ons and background.
void loadMapPictures(MultiMapWorkspace& workspace)
{
    workspace.store.loadAddOnPictures(workspace.map);
    if (workspace.map.Properties.UseBackground)
        workspace.store.loadBackground(workspace.map.Properties.MapBackground);
    else
        workspace.store.clearBackground();
}

void setHexNumbering(MapProperties& properties, RenumberMode mode, int slot)
{
    switch (mode) {
    case RenumberMode::Continuous:
        properties.FirstColumnOffset = slot % 2 == 1 ? 16 : 0;
        properties.FirstRowOffset = slot / 2 == 1 ? 17 : 0;
        break;
    case RenumberMode::All0101:
        properties.FirstColumnOffset = 0;
        properties.FirstRowOffset = 0;
        break;
    case RenumberMode::Original:
        break;
    }
}

// What the file of the open map does not carry, put back after it is read again.
struct OpenMapState {
    std::string palette;
    bool MapDirty = false;
    bool UndoPending = false;
    std::vector<bool> addOnEnabled;

    explicit OpenMapState(const MultiMapWorkspace& w)
        : palette(w.palette.CurrentPalette), MapDirty(w.map.MapDirty), UndoPending(w.map.UndoPending)
    {
        for (const AddOn& addOn : w.map.AddOns)
            addOnEnabled.push_back(addOn.AddOnEnabled);
    }
};

// Reads the open map back from its temporary file, with the palette it was drawn with. False when
// it cannot be read; the file is then left where it is.
bool restoreOpenMap(MultiMapWorkspace& workspace, const OpenMapState& state, const fs::path& tempFile)
{
    // A chosen map may have switched the palette. The open map is read back with its own palette
    // loaded, so that a map of Basic graphics drawn under an add-on palette keeps that palette.
    if (workspace.palette.CurrentPalette != state.palette && workspace.reader.switchPalette)
        workspace.reader.switchPalette(state.palette);
    const MapReadResult read = readMap(tempFile, workspace.map, workspace.palette, workspace.reader);
    if (read.status != MapReadStatus::Ok)
        return false;
    loadMapPictures(workspace);
    workspace.map.MapDirty = state.MapDirty;
    workspace.map.UndoPending = state.UndoPending;
    if (state.addOnEnabled.size() == workspace.map.AddOns.size())
        for (std::size_t i = 0; i < state.addOnEnabled.size(); ++i)
            workspace.map.AddOns[i].AddOnEnabled = state.addOnEnabled[i];
    std::error_code ec;
    fs::remove(tempFile, ec);
    return true;
}

}  // namespace

MultiMapResult buildMultiMapImage(MultiMapWorkspace& workspace, const MultiMapOptions& options,
                                  const ImageProgress& progress)
{
    MultiMapResult result;
    MultiMapSlots matrix = options.matrix;
    compactMatrix(matrix);
    const MatrixExtent extent = matrixExtent(matrix);
    if (extent.maps() == 0) {
        result.error = "no map is placed in the matrix";
        return result;
    }
    const int filled =
        int(std::count_if(matrix.begin(), matrix.end(), [](const MultiMapSlot& s) { return s.filled(); }));
    const bool high = options.highResolution;
    MultiMapProgress bar(progress, filled, extent.maps(), high);

    // The open map is kept in a file, and nothing is loaded unless it could be.
    const fs::path tempFile = workspace.workFolder / TemporaryMapName;
    if (workspace.workFolder.empty()) {
        result.error = "no folder to keep the open map in";
        return result;
    }
    const OpenMapState state(workspace);
    if (const std::string error = writeMap(tempFile, workspace.map, workspace.palette, {}); !error.empty()) {
        result.error = "the open map could not be kept while the image is built: " + error;
        return result;
    }
    bar.add(2);

    QImage surface = makeImageSurface(multiMapImageSize(extent, high));
    bar.add(2);

    LargeRenderer renderer(workspace.map, workspace.palette, workspace.store);
    const int footer = footerSlot(matrix);
    for (int k = 0; k < 4; ++k) {
        const MultiMapSlot& slot = matrix[std::size_t(k)];
        if (!slot.filled())
            continue;
        const MapReadResult read = readMap(slot.path, workspace.map, workspace.palette, workspace.reader);
        if (read.status != MapReadStatus::Ok) {
            result.error = "the map " + slot.path.string() + " could not be read";
            break;
        }
        loadMapPictures(workspace);
        if (workspace.mapRead)
            workspace.mapRead(slot.path);
        if (slot.flip)
            flipMap(workspace.map);
        if (slot.mirror)
            mirrorMap(workspace.map);
        setHexNumbering(workspace.map.Properties, options.renumbering, k);
        bar.add(high ? 1 : 2);

        LargeMapOptions render;
        render.footer = k == footer;
        render.title = options.titles;
        render.renumbering =
            options.renumbering == RenumberMode::Continuous ? HexRenumbering::Continuous : HexRenumbering::Normal;
        render.markers = options.markers;
        render.BaseElevNum = options.BaseElevNum;
        const QPoint origin = multiMapSlotOrigin(k, high);
        if (high) {
            renderQuartersIntoSurface(renderer, surface, origin, render, [&] { bar.add(5); });
        } else {
            renderIntoSurface(renderer, surface, origin, previewWindow(4), render);
            bar.add(16);
        }
    }

    if (!restoreOpenMap(workspace, state, tempFile)) {
        const std::string kept = "the open map could not be read back; it is kept in " + tempFile.string();
        result.error = result.error.empty() ? kept : result.error + "; " + kept;
    }
    bar.add(2);
    if (result.ok())
        result.image = std::move(surface);
    return result;
}

std::string saveMultiMapImage(MultiMapWorkspace& workspace, const MultiMapOptions& options, const fs::path& file,
                              const ImageProgress& progress)
{
    MultiMapResult built = buildMultiMapImage(workspace, options, progress);
    if (!built.ok())
        return built.error;
    const std::string error =
        saveImage(file, std::move(built.image), ImageFileFormat::Jpg, options.quality, HighResolutionDpi);
    if (error.empty() && progress)
        progress(100);
    return error;
}

}  // namespace tavelin
