#include "outputfixture.h"

#include "editing/transforms.h"
#include "output/multimap.h"
#include "support/recordingmessages.h"

namespace tavelin::test {
namespace {

namespace fs = std::filesystem;

// A matrix with the given slots filled, each with a map named after its slot.
MultiMapSlots slotsFilled(std::initializer_list<int> filled)
{
    MultiMapSlots matrix;
    for (const int k : filled)
        matrix[std::size_t(k)].path = "map" + std::to_string(k) + ".vrx";
    return matrix;
}

std::vector<std::string> pathsOf(const MultiMapSlots& matrix)
{
    std::vector<std::string> paths;
    for (const MultiMapSlot& slot : matrix)
        paths.push_back(slot.path.string());
    return paths;
}

TEST(MultiMapMatrix, CompactionExtentFooterAndSize)
{
    struct Case {
        std::initializer_list<int> filled;
        std::vector<std::string> compacted;  // paths of slots 0..3 afterwards
        int rows, columns;
        int footer;
        QSize low, high;
    };
    const Case cases[] = {
        // Only the bottom row: it moves up, and the map from slot 2 keeps the footer.
        {{2, 3}, {"map2.vrx", "map3.vrx", "", ""}, 1, 2, 0, {3073, 1888}, {6146, 3775}},
        // Only the right column: it moves left.
        {{1, 3}, {"map1.vrx", "", "map3.vrx", ""}, 2, 1, 2, {1537, 3775}, {3073, 7550}},
        // A single map in slot 3 ends up in slot 0.
        {{3}, {"map3.vrx", "", "", ""}, 1, 1, 0, {1537, 1888}, {3073, 3775}},
        {{1}, {"map1.vrx", "", "", ""}, 1, 1, 0, {1537, 1888}, {3073, 3775}},
        // A diagonal stays: the empty slots inside the matrix stay blank.
        {{0, 3}, {"map0.vrx", "", "", "map3.vrx"}, 2, 2, 3, {3073, 3775}, {6146, 7550}},
        {{0, 1, 2, 3}, {"map0.vrx", "map1.vrx", "map2.vrx", "map3.vrx"}, 2, 2, 2, {3073, 3775}, {6146, 7550}},
        {{}, {"", "", "", ""}, 0, 0, 1, {}, {}},
    };
    for (const Case& c : cases) {
        MultiMapSlots matrix = slotsFilled(c.filled);
        compactMatrix(matrix);
        EXPECT_EQ(pathsOf(matrix), c.compacted);
        const MatrixExtent extent = matrixExtent(matrix);
        EXPECT_EQ(extent.rows, c.rows);
        EXPECT_EQ(extent.columns, c.columns);
        EXPECT_EQ(footerSlot(matrix), c.footer);
        EXPECT_EQ(multiMapImageSize(extent, false), c.low);
        EXPECT_EQ(multiMapImageSize(extent, true), c.high);
    }
    // A move carries both marks and clears the slot it leaves.
    MultiMapSlots marked = slotsFilled({3});
    marked[3].flip = true;
    marked[3].mirror = true;
    compactMatrix(marked);
    EXPECT_TRUE(marked[0].flip && marked[0].mirror);
    EXPECT_FALSE(marked[3].filled() || marked[3].flip || marked[3].mirror);
}

class MultiMap : public OutputTest {
protected:
    static void SetUpTestSuite()
    {
        OutputTest::SetUpTestSuite();
        // A palette that builds on Basic, for an open map that needs nothing beyond Basic.
        s_folder->writePalette("Addon", PaletteKind::BuildsOnBasic, 5, 2, 3, 1, 2, false);
    }

    MapReadContext readerFor(LoadedPalette& loaded)
    {
        MapReadContext context;
        context.appFolder = s_folder->path();
        context.palettesFolder = s_folder->palettes();
        context.messages = &m_messages;
        context.switchPalette = [&loaded](const std::string& name) { return loaded.load(name); };
        return context;
    }

    MultiMapWorkspace workspace()
    {
        return {m_loaded->map, m_loaded->palette, m_loaded->store, readerFor(*m_loaded), s_folder->path()};
    }

    // A map file painted with `palette`: busy, or with a few hexes only.
    fs::path writeSlotMap(const std::string& name, int seed, bool busy, const std::string& palette = "Basic")
    {
        LoadedPalette painter(s_folder->path());
        EXPECT_TRUE(painter.load(palette));
        if (busy) {
            paintBusyMap(painter.map, painter.store, seed);
        } else {
            changeLayerValue(painter.map, painter.map.Grid(1, 1), Layer::Terrain, 1);
            changeLayerValue(painter.map, painter.map.Grid(3, 2 + seed), Layer::Features, 2);
            painter.map.Grid(3, 2 + seed).FeatureFlip = 1;
            changeLayerValue(painter.map, painter.map.Grid(12, 14), Layer::Terrain, Integer(1 + seed % 3));
            painter.map.Properties.MapTitle = "Small " + std::to_string(seed);
            setFirstHex(painter.map.Properties, seed % 2 == 0 ? "1601" : "0518");
        }
        const fs::path file = m_maps / name;
        EXPECT_EQ(writeMap(file, painter.map, painter.palette, {}), "");
        return file;
    }

    // What slot k of the picture must show: the map read on its own, turned as marked, numbered as
    // the mode says and rendered whole.
    QImage expectedSlot(const MultiMapSlot& slot, int k, RenumberMode mode, bool footer, bool titles, bool high)
    {
        LoadedPalette loaded(s_folder->path());
        EXPECT_TRUE(loaded.load("Basic"));
        EXPECT_EQ(readMap(slot.path, loaded.map, loaded.palette, readerFor(loaded)).status, MapReadStatus::Ok);
        loaded.store.loadAddOnPictures(loaded.map);
        if (loaded.map.Properties.UseBackground)
            loaded.store.loadBackground(loaded.map.Properties.MapBackground);
        if (slot.flip)
            flipMap(loaded.map);
        if (slot.mirror)
            mirrorMap(loaded.map);
        MapProperties& p = loaded.map.Properties;
        if (mode == RenumberMode::Continuous) {
            p.FirstColumnOffset = k % 2 == 1 ? 16 : 0;
            p.FirstRowOffset = k / 2 == 1 ? 17 : 0;
        } else if (mode == RenumberMode::All0101) {
            p.FirstColumnOffset = p.FirstRowOffset = 0;
        }
        LargeMapOptions options;
        options.footer = footer;
        options.title = titles;
        options.renumbering = mode == RenumberMode::Continuous ? HexRenumbering::Continuous : HexRenumbering::Normal;
        LargeRenderer renderer(loaded.map, loaded.palette, loaded.store);
        return renderer.UpdateLargeMapSeq(high ? LargeWindow{0, 0, FullMapWidth, FullMapHeight, 1} : previewWindow(4),
                                          options);
    }

    // Compares slot k's part of the picture with the map rendered alone. At half resolution a
    // sheet's last column and row are its neighbour's first ones, so they are left out.
    void expectSlotShows(const QImage& picture, const MultiMapSlot& slot, int k, RenumberMode mode, bool footer,
                         bool titles, bool high)
    {
        QImage expected = expectedSlot(slot, k, mode, footer, titles, high);
        if (!high)
            expected = expected.copy(0, 0, expected.width() - 1, expected.height() - 1);
        const ImageDifference d = compareRegion(expected, picture, multiMapSlotOrigin(k, high));
        EXPECT_EQ(d.count, 0) << "slot " << k << ", first at " << d.first.x() << "," << d.first.y();
    }

    // The open map as a file would hold it, for comparisons.
    Bytes openMapBytes() { return encodeMap(m_loaded->map, m_loaded->palette, {}); }

    RecordingMessages m_messages;
    TempFolder m_maps;
};

TEST_F(MultiMap, FourMapsAtHighResolution)
{
    MultiMapOptions options;
    for (int k = 0; k < 4; ++k)
        options.matrix[std::size_t(k)].path = writeSlotMap("busy" + std::to_string(k) + ".vrx", k, true);
    options.highResolution = true;
    options.titles = true;
    options.renumbering = RenumberMode::Continuous;
    options.quality = 40;

    MultiMapWorkspace w = workspace();
    const MultiMapResult built = buildMultiMapImage(w, options);
    ASSERT_TRUE(built.ok()) << built.error;
    ASSERT_EQ(built.image.size(), QSize(6146, 7550));
    // Only the lower left map carries the footer.
    for (int k = 0; k < 4; ++k)
        expectSlotShows(built.image, options.matrix[std::size_t(k)], k, RenumberMode::Continuous, k == 2, true, true);

    const fs::path out = m_maps / "four.jpg";
    ASSERT_EQ(saveMultiMapImage(w, options, out), "");
    EXPECT_EQ(imageFileSize(out), QSize(6146, 7550));
    EXPECT_EQ(jpgDensityOf(bytesOf(out)), (JpgDensity{1, 172, 172}));
}

TEST_F(MultiMap, CompactionFlipsAndMirrorsAtHalfResolution)
{
    MultiMapOptions options;
    options.matrix[2] = {writeSlotMap("a.vrx", 0, false), true, false};
    options.matrix[3] = {writeSlotMap("b.vrx", 1, false), true, true};
    options.renumbering = RenumberMode::Continuous;
    MultiMapWorkspace w = workspace();
    const MultiMapResult built = buildMultiMapImage(w, options);
    ASSERT_TRUE(built.ok()) << built.error;
    // One row, the maps at the top; the map from slot 2 carries the footer.
    ASSERT_EQ(built.image.size(), QSize(3073, 1888));
    expectSlotShows(built.image, options.matrix[2], 0, RenumberMode::Continuous, true, false, false);
    expectSlotShows(built.image, options.matrix[3], 1, RenumberMode::Continuous, false, false, false);

    // The flip really turned the map: without the marks the picture differs.
    MultiMapOptions plain = options;
    plain.matrix[2].flip = plain.matrix[3].flip = plain.matrix[3].mirror = false;
    const MultiMapResult unturned = buildMultiMapImage(w, plain);
    ASSERT_TRUE(unturned.ok());
    EXPECT_GT(compareRegion(unturned.image, built.image, {0, 0}).count, 1000);

    // Saved at half resolution, still stamped 172 dots per inch.
    const fs::path out = m_maps / "row.jpg";
    ASSERT_EQ(saveMultiMapImage(w, options, out), "");
    EXPECT_EQ(jpgDensityOf(bytesOf(out)), (JpgDensity{1, 172, 172}));
    EXPECT_EQ(imageFileSize(out), QSize(3073, 1888));
}

TEST_F(MultiMap, RenumberingModes)
{
    MultiMapOptions options;
    options.matrix[0].path = writeSlotMap("first.vrx", 0, false);   // FirstHex 1601
    options.matrix[3].path = writeSlotMap("second.vrx", 1, false);  // FirstHex 0518
    MultiMapWorkspace w = workspace();
    std::vector<QImage> pictures;
    for (const RenumberMode mode : {RenumberMode::Original, RenumberMode::Continuous, RenumberMode::All0101}) {
        options.renumbering = mode;
        const MultiMapResult built = buildMultiMapImage(w, options);
        ASSERT_TRUE(built.ok()) << built.error;
        ASSERT_EQ(built.image.size(), QSize(3073, 3775));
        // Slot 2 is empty, so the lower right map carries the footer.
        expectSlotShows(built.image, options.matrix[0], 0, mode, false, false, false);
        expectSlotShows(built.image, options.matrix[3], 3, mode, true, false, false);
        // The empty slots inside the matrix stay blank.
        EXPECT_EQ(built.image.pixel(2300, 900), qRgb(255, 255, 255));
        EXPECT_EQ(built.image.pixel(700, 2800), qRgb(255, 255, 255));
        pictures.push_back(built.image);
    }
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_GT(compareRegion(pictures[i], pictures[i - 1], {0, 0}).count, 0) << "mode " << i;
}

TEST_F(MultiMap, TheOpenMapComesBackAsItWas)
{
    // The open map is drawn under an add-on palette but needs nothing beyond Basic, one of its
    // add-ons is unticked, and it has unsaved changes; the chosen maps need another palette.
    ASSERT_TRUE(m_loaded->load("Addon"));
    paintBusyMap(m_loaded->map, m_loaded->store, 7);
    m_loaded->map.AddOns[1].AddOnEnabled = false;
    m_loaded->map.MapDirty = true;
    m_loaded->map.UndoPending = false;
    const Bytes before = openMapBytes();
    const std::vector<AddOn> addOnsBefore = m_loaded->map.AddOns;

    MultiMapOptions options;
    options.matrix[0].path = writeSlotMap("other.vrx", 2, false, "Other");
    options.matrix[1] = {writeSlotMap("plain.vrx", 3, false), true, true};
    MultiMapWorkspace w = workspace();
    const MultiMapResult built = buildMultiMapImage(w, options);
    ASSERT_TRUE(built.ok()) << built.error;

    EXPECT_EQ(m_loaded->palette.CurrentPalette, "Addon");
    EXPECT_EQ(openMapBytes(), before);
    EXPECT_EQ(m_loaded->map.AddOns, addOnsBefore);
    EXPECT_TRUE(m_loaded->map.MapDirty);
    EXPECT_FALSE(m_loaded->map.UndoPending);
    EXPECT_FALSE(fs::exists(s_folder->path() / TemporaryMapName));
    // The store holds the pictures the open map draws again: its background and add-ons.
    EXPECT_FALSE(m_loaded->store.background().isNull());
    EXPECT_NE(m_loaded->store.addOnPicture(3), nullptr);
    const QImage* terrain = m_loaded->store.picture(Layer::Terrain, 2);
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(near(terrain->pixel(143, 143), graphicColour(0, 2, 0)));
}

TEST_F(MultiMap, NothingIsLoadedWhenTheOpenMapCannotBeKept)
{
    changeLayerValue(m_loaded->map, m_loaded->map.Grid(5, 5), Layer::Terrain, 3);
    const Bytes before = openMapBytes();
    // A folder in the way of the temporary map file.
    fs::create_directories(s_folder->path() / TemporaryMapName / "inside");
    MultiMapOptions options;
    options.matrix[0].path = writeSlotMap("a.vrx", 0, false);
    MultiMapWorkspace w = workspace();
    const fs::path out = m_maps / "never.jpg";
    const std::string error = saveMultiMapImage(w, options, out);
    fs::remove_all(s_folder->path() / TemporaryMapName);
    EXPECT_NE(error, "");
    EXPECT_EQ(openMapBytes(), before);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(MultiMap, AMapThatCannotBeReadStopsTheBuild)
{
    changeLayerValue(m_loaded->map, m_loaded->map.Grid(5, 5), Layer::Terrain, 3);
    m_loaded->map.MapDirty = true;
    const Bytes before = openMapBytes();
    MultiMapOptions options;
    options.matrix[0].path = writeSlotMap("a.vrx", 0, false);
    options.matrix[1].path = m_maps / "missing.vrx";
    MultiMapWorkspace w = workspace();
    const fs::path out = m_maps / "never.jpg";
    EXPECT_NE(saveMultiMapImage(w, options, out), "");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(openMapBytes(), before);
    EXPECT_TRUE(m_loaded->map.MapDirty);
    EXPECT_FALSE(fs::exists(s_folder->path() / TemporaryMapName));
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_EQ(m_messages.messages.back().title, "No Such File");

    // With no map placed nothing is built at all.
    EXPECT_FALSE(buildMultiMapImage(w, MultiMapOptions{}).ok());
}

}  // namespace
}  // namespace tavelin::test
