#pragma once

#include "model/palettetables.h"
#include "palette/paletteindex.h"

#include <QImage>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace tavelin {

struct MapModel;

// Loading progress: the caption, the pictures loaded so far and the number to load. Called on the
// thread that runs the load, after every picture, so that the designer can move its progress bar
// and let pending window events run.
using GraphicsProgress = std::function<void(const std::string& caption, int done, int total)>;

// The three families of side edge pictures, each with one picture for sides 1..6.
enum class SideFamily { Cliff = 0, Bank = 1, Wall = 2 };

// What a load did, for the palette check and for tests.
struct GraphicsLoadReport {
    int pictures = 0;     // holders filled with a picture of their own file
    int missing = 0;      // holders given the missing-graphic picture (no name, or no such file)
    int undecodable = 0;  // holders whose file did not decode; they keep what they had
};

// Every decoded picture of the loaded palette, the side edge lists, the add-on pictures and the map
// background. Pictures are held premultiplied (QImage::Format_ARGB32_Premultiplied) with the key
// colour already turned into full transparency, so that drawing is a plain alpha copy.
//
// Each palette group has an array of picture holders indexed by graphic number (path groups: by
// path slot). Element 0 always exists; the others are created when a palette is loaded and
// destroyed when a palette with fewer graphics is loaded, so every array ends at LayerLimit of its
// group.
//
// In lazy mode a load only finds the file of every holder; a picture is decoded the first time it
// is asked for (holders of one file share one decode), so that a command drawing one map decodes
// only the pictures that map uses. `prefetch` decodes what a map uses on every core first, and
// `decodeInBackground` decodes the rest on a thread of its own while the window is already shown.
// Lazy or not, a holder ends up with the same picture.
class GraphicsStore {
public:
    // programFolder holds "na.gif", "Palettes/", "Backgrounds/" and "Add-Ons/".
    explicit GraphicsStore(std::filesystem::path programFolder);
    ~GraphicsStore();
    GraphicsStore(const GraphicsStore&) = delete;
    GraphicsStore& operator=(const GraphicsStore&) = delete;

    // Lazy mode (off by default): loads leave the decoding to the first use.
    void setLazy(bool lazy) { m_lazy = lazy; }
    bool lazy() const { return m_lazy; }

    // The folder of the decoded-picture cache (see picturecache.h); nothing (the default) turns the
    // cache off. With a folder, a load serves each palette folder's pictures from its cache file
    // when that file is valid for the palette's picture files, and once every picture of a palette
    // folder was decoded without a valid cache, the cache file is written again on a thread of its
    // own (the end of the store waits for it). Takes effect with the next load.
    void setPictureCacheFolder(std::optional<std::filesystem::path> folder) { m_cacheFolder = std::move(folder); }

    const std::filesystem::path& programFolder() const { return m_programFolder; }
    std::filesystem::path palettesFolder() const { return m_programFolder / "Palettes"; }

    // Loads the pictures of the palette the tables name (CurrentPalette) for every graphic number
    // above BaseCount, so the base palette's pictures stay when an add-on palette is loaded on top.
    // Recomputes LayerLimit and UseSpan, and refreshes the side edge lists (kept when the palette
    // builds on another and the cliff list is complete). An empty caption loads without progress.
    // Decoding runs on several threads; the result does not depend on their timing.
    GraphicsLoadReport LoadNewGraphics(const std::string& caption, PaletteTables& tables,
                                       const GraphicsProgress& progress = {});
    // Ends every holder array at LayerLimit of its group (an empty path group keeps its holders),
    // so that graphics the loaded palette does not have draw as the missing-graphic picture. A
    // load does it; a switch to a palette whose pictures are loaded already (its standard base)
    // reads only the index and calls it on its own.
    void endHoldersAtPalette(const PaletteTables& tables);

    // The hook for PaletteReadOptions::loadGraphics: base palettes read on the way to an add-on
    // palette load their pictures into this store.
    std::function<void(const std::string& caption)> graphicsLoader(PaletteTables& tables,
                                                                   GraphicsProgress progress = {});

    // The picture of graphic (or path slot) `number` of a group: nullptr when there is no such
    // holder; a null image when the holder exists but holds no picture. Decodes a picture not yet
    // decoded; safe to call from several threads at once.
    const QImage* picture(int group, int number) const;
    // The same picture scaled to the half-resolution hex as a drawing scales it, for drawings at
    // that size: served by the decoded-picture cache when it holds it, otherwise scaled from the
    // full-size picture, which is decoded for it but not kept when it was not decoded already.
    // nullptr when the holder shows no picture of its own file (a missing or undecodable one).
    // Safe to call from several threads at once.
    const QImage* halfResolutionPicture(int group, int number) const;

    // Decodes, on every core, the pictures of every graphic the map's hexes use and that are not
    // decoded yet; for a half-resolution drawing (halfResolution), their half-resolution pictures
    // instead.
    void prefetch(const MapModel& map, bool halfResolution = false) const;
    // Decodes, on every core, the pictures of these holders of a group not decoded yet (a tool's
    // buttons, before they are painted).
    void prefetchHolders(int group, const std::vector<int>& numbers) const;
    // Decodes every picture not decoded yet, on every core, with progress by holder; the report
    // counts every holder of the palette loaded last.
    GraphicsLoadReport decodeAll(const std::string& caption = {}, const GraphicsProgress& progress = {}) const;
    // Decodes every picture not decoded yet on one thread of its own; a load or the end of the
    // store stops it first.
    void decodeInBackground();
    // How many holders still wait for their picture to be decoded.
    int pendingPictures() const;
    // How many holders have a picture that the decoded-picture cache served.
    int picturesFromCache() const;
    // The highest holder number of a group (0 when only element 0 exists).
    int lastHolder(int group) const;

    // Side edge picture of a family for side 1..6; a null image when the list lacks it.
    const QImage& sidePicture(SideFamily family, int side) const;
    // How many pictures a side list holds (6 when complete).
    int sideCount(SideFamily family) const;

    // The missing-graphic picture: the program folder's "na.gif", or a built-in one when that file
    // is missing or does not decode.
    const QImage& missingPicture() const;

    // Add-on pictures, numbered from 1 like the add-on list.
    // Loads the picture of add-on `number` from a file; false (and no picture) when it cannot be read.
    bool loadAddOnPicture(int number, const std::filesystem::path& file);
    // Loads the picture of add-on `number` by its file name in the program folder's "Add-Ons".
    bool loadAddOnPictureNamed(int number, const std::string& fileName);
    void setAddOnPicture(int number, QImage picture);
    // Deleting an add-on: the pictures of the later add-ons move down by one.
    void removeAddOnPicture(int number);
    // Replaces every add-on picture by the pictures the map's add-on list names.
    void loadAddOnPictures(const MapModel& map);
    void clearAddOnPictures() { m_addOns.clear(); }
    // nullptr when the add-on has no picture.
    const QImage* addOnPicture(int number) const;

    // The program folder's own pictures: the footer logos (353 x 51 and 177 x 26) and the wall
    // button of the data sheet, key colour made transparent; null when the file is missing. Read
    // when the store is made; call again after the program folder's pictures change.
    void loadProgramPictures();
    const QImage& largeLogo() const { return m_largeLogo; }
    const QImage& smallLogo() const { return m_smallLogo; }
    const QImage& wallButton() const { return m_wallButton; }

    // The map background image (`Back`) from the program folder's "Backgrounds"; false and no
    // image when the file is missing or does not decode.
    bool loadBackground(const std::string& fileName);
    void clearBackground() { m_background = QImage(); }
    const QImage& background() const { return m_background; }

private:
    struct Job;
    struct Decode;
    struct Holder;
    struct CacheSlot;
    void decodeJobs(std::vector<Job>& jobs, const std::string& caption, int total,
                    const GraphicsProgress& progress) const;
    void decodeAllOf(std::vector<std::shared_ptr<Decode>> decodes, const std::function<void(int)>& finished) const;
    void stopBackground();
    void refreshMissingPicture();
    GraphicsLoadReport countHolders() const;
    void attachCache(const std::filesystem::path& paletteFolder, const std::vector<std::shared_ptr<Decode>>& decodes);
    // Cache files to write now: those of palette folders whose pictures are all decoded, not served
    // from a sound cache, and not written yet.
    // Claims them, so that each is written once.
    static std::vector<std::shared_ptr<CacheSlot>> cachesToWrite(const std::vector<std::shared_ptr<CacheSlot>>& cacheFiles);
    void writeCachesInBackground() const;
    static void writeCaches(const std::vector<std::shared_ptr<CacheSlot>>& cacheFiles);

    std::filesystem::path m_programFolder;
    bool m_lazy = false;
    std::array<std::vector<Holder>, GroupCountMax> m_holders;
    int m_missingHolders = 0;                      // holders of the last load given the missing-graphic picture
    std::array<std::array<QImage, 7>, 3> m_sides;  // [family][side 1..6]
    QImage m_missing;
    std::vector<QImage> m_addOns;  // add-on n at n - 1
    QImage m_background;
    QImage m_largeLogo, m_smallLogo, m_wallButton;
    std::optional<std::filesystem::path> m_cacheFolder;
    std::vector<std::shared_ptr<CacheSlot>> m_cacheSlots;  // one per palette folder loaded
    mutable std::mutex m_cacheWritersMutex;
    mutable std::vector<std::jthread> m_cacheWriters;
    std::jthread m_decoder;  // decodeInBackground's thread, last so that it goes first
};

// A picture turned into the store's form: key colour made transparent, premultiplied alpha. Pass a
// freshly decoded picture with std::move and it is changed in place, without a copy.
QImage storePicture(QImage decoded);

// The built-in missing-graphic picture: a grey hex with a red cross, transparent outside the hex.
QImage builtInMissingPicture();

// Reads a palette as readPalette does and loads its pictures into the store: base palettes on the
// way (with their own captions), then the palette itself with `caption`. Unless IndexOnly is set.
PaletteReadStatus readPaletteWithGraphics(const std::string& name, PaletteTables& tables, MapModel& map,
                                          GraphicsStore& store, PaletteReadOptions options, const std::string& caption,
                                          const GraphicsProgress& progress = {});

}  // namespace tavelin
