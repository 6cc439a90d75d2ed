/*
 * Renders a small palette's maps through ScreenRenderer and LargeRenderer and checks probed
 * pixels, bounding boxes and whole-image equality against the colours the fixture painted. The
 * suite writes the "Basic" palette (three graphics and one path type per group) and a
 * missing-graphic picture once, into a folder shared by every Screen test. Each test then reloads
 * the palette into a fresh LoadedPalette, so map edits never carry over. Many tests render the map
 * both with UpdateMapSeq and with single-hex UpdateHex calls and require identical images.
 */
#include "renderfixture.h"

#include "render/largerenderer.h"
#include "render/screenrenderer.h"

namespace tavelin::test {
namespace {

// Chosen apart from every graphicColour value, so a probe that finds it can only be seeing the
// missing-graphic picture.
constexpr QRgb MissingColour = qRgb(9, 99, 199);
const QRgb TerrainColour = graphicColour(Layer::Terrain, 2);
const QRgb ElevationColour = graphicColour(Layer::Levels, 2);
const QRgb WaterColour = graphicColour(Layer::Water, 2);

// Fixture owning one LoadedPalette per test while the palette files on disk are shared by the
// whole suite.
class Screen : public ::testing::Test {
protected:
    // The folder is created once and freed in TearDownTestSuite; the tests only read from it.
    static void SetUpTestSuite()
    {
        s_folder = new ProgramFolder;
        s_folder->writePalette("Basic", PaletteKind::Standalone, 3, 1);
        s_folder->writeMissingPicture(MissingColour);
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    // Each test gets its own map and store, so edits and add-on pictures made in one test never
    // reach the next.
    void SetUp() override
    {
        m_loaded = std::make_unique<LoadedPalette>(s_folder->path());
        ASSERT_TRUE(m_loaded->load("Basic"));
        // The grid test below looks for pure qRgb(255, 0, 0) on a hex side, which this value
        // produces.
        m_loaded->map.Properties.HexLineColor = 0x0000FF;  // red, to tell the grid apart
    }

    MapModel& map() { return m_loaded->map; }
    HexCell& cell(int col, int row) { return m_loaded->map.Grid(col, row); }
    // Every screen renderer is sized at manual zoom 10 unless a test resizes it afterwards, as the
    // first-hex-number test does for zooms 3 to 10.
    ScreenRenderer screen(ViewSwitches switches = {})
    {
        ScreenRenderer renderer(m_loaded->map, m_loaded->palette, m_loaded->store);
        renderer.setSwitches(switches);
        renderer.setViewSize(manualZoomMapSize(10));
        return renderer;
    }
    LargeRenderer large() { return LargeRenderer(m_loaded->map, m_loaded->palette, m_loaded->store); }
    // Add-on 1 showing the picture at its own size, anchored at 0708.
    void placeAddOn(const QImage& picture)
    {
        // Store slot 1 gets the picture and the record's size matches it, so with the default
        // scale the add-on covers exactly the picture's pixels.
        m_loaded->store.setAddOnPicture(1, storePicture(picture));
        AddOn addOn;
        addOn.record.ImageWidth = picture.width();
        addOn.record.ImageHeight = picture.height();
        addOn.record.AnchorColumn = 7;
        addOn.record.AnchorRow = 8;
        map().AddOns.push_back(addOn);
    }

    // The colour left of a hex's centre, clear of the level number.
    static QRgb besideCentre(const ScreenRenderer& r, int col, int row)
    {
        const QPointF c = r.geometry().toPixels(hexCentreUnits(col, row));
        // Twenty-five pixels left of the centre is still inside the hex's solid colour but away
        // from any level number drawn at the centre.
        return r.image().pixel(int(c.x()) - 25, int(c.y()));
    }
    static int whitePixelsAtCentre(const ScreenRenderer& r, int col, int row)
    {
        const QPointF c = r.geometry().toPixels(hexCentreUnits(col, row));
        int white = 0;
        // Counts exact white pixels in a 21 by 21 square around the centre; the level number test
        // treats more than five as a number being shown.
        for (int y = int(c.y()) - 10; y <= int(c.y()) + 10; ++y)
            for (int x = int(c.x()) - 10; x <= int(c.x()) + 10; ++x)
                white += r.image().pixel(x, y) == qRgb(255, 255, 255);
        return white;
    }
    void paintTerrainAndElevation(int col, int row)
    {
        changeLayerValue(map(), cell(col, row), Layer::Terrain, 2);
        changeLayerValue(map(), cell(col, row), Layer::Levels, 2);
    }

    static ProgramFolder* s_folder;
    std::unique_ptr<LoadedPalette> m_loaded;
};
ProgramFolder* Screen::s_folder = nullptr;

// The single-hex order and the whole-map passes agree for a hex on its own, and follow LevelOrder
// and the View switch for elevation graphics.
TEST_F(Screen, LevelOrderAndTheElevationSwitch)
{
    // seen is the colour beside the centre; number says whether the white level number should
    // appear.
    struct Case {
        int levelOrder;
        bool showLevels;
        QRgb seen;
        bool number;
    };
    const Case cases[] = {
        {0, true, TerrainColour, false}, {1, true, ElevationColour, false}, {2, true, TerrainColour, true},
        {0, false, TerrainColour, true}, {1, false, TerrainColour, true},
    };
    // The cell keeps the same terrain and elevation for every case; only LevelOrder and the switch
    // change.
    paintTerrainAndElevation(4, 5);
    for (const Case& c : cases) {
        map().Properties.LevelOrder = Integer(c.levelOrder);
        ViewSwitches switches;
        switches.ShowLevelsMenu = c.showLevels;
        switches.ShowHexMenu = false;
        ScreenRenderer whole = screen(switches);
        // The whole map is rendered into one renderer and the lone hex into another, so each case
        // also checks that both paths paint the same image.
        whole.UpdateMapSeq();
        ScreenRenderer single = screen(switches);
        single.UpdateHex(4, 5, true);
        EXPECT_EQ(besideCentre(whole, 4, 5), c.seen) << "LevelOrder " << c.levelOrder << " show " << c.showLevels;
        EXPECT_EQ(whitePixelsAtCentre(whole, 4, 5) > 5, c.number) << "LevelOrder " << c.levelOrder;
        EXPECT_TRUE(whole.image() == single.image()) << "LevelOrder " << c.levelOrder << " show " << c.showLevels;
    }
}

TEST_F(Screen, ElevationGraphicsAreDrawnAtFullResolutionWhateverTheViewSwitch)
{
    paintTerrainAndElevation(4, 5);
    // Turns elevation text on for the full-resolution render, whose expected colours match the
    // screen cases with levels shown.
    map().Properties.ShowElevText = 3;
    const LargeWindow window = previewWindow(4);
    const QPointF c = largeHexCentre(4, 5, 2);
    for (auto [levelOrder, seen] : {std::pair{0, TerrainColour}, {1, ElevationColour}, {2, TerrainColour}}) {
        map().Properties.LevelOrder = Integer(levelOrder);
        const QImage image = large().UpdateLargeMapSeq(window, {});
        // The probe sits 40 pixels left of and 10 above the centre, clear of the elevation text.
        EXPECT_EQ(image.pixel(int(c.x()) - 40, int(c.y()) - 10), seen) << "LevelOrder " << levelOrder;
    }
}

TEST_F(Screen, CliffSidesLieUnderTheWaterOnlyInASingleHexRedraw)
{
    HexCell& hex = cell(6, 6);
    changeLayerValue(map(), hex, Layer::Levels, 1);
    changeLayerValue(map(), hex, Layer::Water, 2);
    // Side 1's cliff band sits inside the hex, so whether it shows depends on whether it is drawn
    // above or below the water.
    hex.CliffSides = Integer(sideBit(1));
    ViewSwitches switches;
    switches.ShowHexMenu = false;
    ScreenRenderer whole = screen(switches);
    whole.UpdateMapSeq();
    ScreenRenderer single = screen(switches);
    single.UpdateHex(6, 6, true);

    const ViewGeometry& v = whole.geometry();
    const QPoint at = v.hexPicturePosition(6, 6);
    const double scale = double(v.HexPixels) / HexPictureSize;
    // The probe is 7 hex-picture pixels, half of sidePictureOf's 14-pixel band depth, below y =
    // 32.5, then scaled from HexPictureSize to the view's HexPixels.
    const QPoint band = at + QPoint(int(HexPictureCentre * scale), int((32.5 + 7) * scale));
    // Tolerance 8 because the scaled picture blends colours; the whole-map pass shows the cliff
    // band, the single-hex redraw shows water over it.
    EXPECT_TRUE(near(whole.image().pixel(band), sideColour(0, 1), 8));
    EXPECT_TRUE(near(single.image().pixel(band), WaterColour, 8));
}

TEST_F(Screen, NumbersBeyondThePaletteShowTheMissingGraphic)
{
    // Set directly to 77, well beyond the palette's three terrain graphics.
    cell(2, 3).Terrain = 77;
    ViewSwitches switches;
    switches.ShowHexMenu = false;
    ScreenRenderer whole = screen(switches);
    whole.UpdateMapSeq();
    EXPECT_EQ(besideCentre(whole, 2, 3), MissingColour);
    ScreenRenderer single = screen(switches);
    single.UpdateHex(2, 3);
    EXPECT_TRUE(whole.image() == single.image());
}

// A graphic missing from the palette shows the missing-graphic picture the right way up, whatever
// variant the hex asks for: on the screen, after a single-hex redraw and in the full-resolution render.
TEST(MissingGraphic, IsDrawnAsItIsInEveryVariant)
{
    ProgramFolder folder;
    folder.writePalette("Basic", PaletteKind::Standalone, 3, 1);
    // The mark block is x 60..99, y 70..89, so a mirrored or flipped copy moves the block away
    // from the point (80, 80) the checks probe.
    const QRgb mark = qRgb(250, 250, 10);  // in the picture's upper left part only
    folder.writePicture(folder.path() / "na.gif", hexPictureOf(MissingColour, true, mark));
    LoadedPalette loaded(folder.path());
    ASSERT_TRUE(loaded.load("Basic"));
    // Variants 0 to 3 go to columns 2, 4, 6 and 8 of row 3, one hex each, all with the same
    // out-of-range terrain.
    for (int variant = 0; variant < 4; ++variant) {
        HexCell& cell = loaded.map.Grid(2 + 2 * variant, 3);
        cell.Terrain = 77;  // beyond the palette
        cell.TerrainFlip = Integer(variant);
    }
    ViewSwitches switches;
    switches.ShowHexMenu = false;
    ScreenRenderer whole(loaded.map, loaded.palette, loaded.store);
    whole.setSwitches(switches);
    whole.setViewSize(manualZoomMapSize(10));
    whole.UpdateMapSeq();
    // This renderer never gets a whole-map pass; each loop below redraws only its own hex into it.
    ScreenRenderer single(loaded.map, loaded.palette, loaded.store);
    single.setSwitches(switches);
    single.setViewSize(manualZoomMapSize(10));
    const QImage render = LargeRenderer(loaded.map, loaded.palette, loaded.store).UpdateLargeMapSeq(previewWindow(4), {});
    const double scale = double(whole.geometry().HexPixels) / HexPictureSize;
    for (int variant = 0; variant < 4; ++variant) {
        const int col = 2 + 2 * variant;
        single.UpdateHex(col, 3);
        // Picture pixel (80, 80) scaled to the screen falls inside the mark block only when the
        // picture is drawn unturned.
        const QPoint onScreen = whole.geometry().hexPicturePosition(col, 3) + QPoint(int(80 * scale), int(80 * scale));
        EXPECT_EQ(whole.image().pixel(onScreen), mark) << "variant " << variant;
        EXPECT_EQ(single.image().pixel(onScreen), mark) << "variant " << variant;
        // In the full-resolution render, offset (40, 40) from the hex picture must likewise land
        // on the mark in every variant.
        const QPoint inRender = largeHexPicturePosition(col, 3, 2) + QPoint(40, 40);
        EXPECT_EQ(render.pixel(inRender), mark) << "variant " << variant;
    }
}

TEST_F(Screen, MirroredElevationLooksTheSameAfterASingleHexRedraw)
{
    // LevelOrder 1 puts the elevation graphic where it is seen, so a wrongly mirrored redraw would
    // change the image.
    map().Properties.LevelOrder = 1;
    HexCell& hex = cell(3, 3);
    changeLayerValue(map(), hex, Layer::Levels, 1);
    hex.LevelFlip = 1;
    ViewSwitches switches;
    switches.ShowHexMenu = false;
    ScreenRenderer whole = screen(switches);
    whole.UpdateMapSeq();
    ScreenRenderer single = screen(switches);
    single.UpdateHex(3, 3);
    EXPECT_TRUE(whole.image() == single.image());
}

TEST_F(Screen, HiddenAndDisabledAddOnsAreLeftOffTheScreenOnly)
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(qRgb(240, 20, 220));
    placeAddOn(picture);
    const QPointF c = hexCentreUnits(7, 8);

    // Renders the whole map with the add-on's enabled flag and the HideAddOns switch set, and
    // reports whether the pixel 10 right of and 10 below hex 0708's centre has the add-on's
    // colour.
    auto onScreen = [&](bool enabled, bool hidden) {
        map().AddOns[0].AddOnEnabled = enabled;
        ViewSwitches switches;
        switches.HideAddOns = hidden;
        ScreenRenderer r = screen(switches);
        r.UpdateMapSeq();
        const QPointF p = r.geometry().toPixels(c);
        return r.image().pixel(int(p.x()) + 10, int(p.y()) + 10) == qRgb(240, 20, 220);
    };
    EXPECT_TRUE(onScreen(true, false));
    EXPECT_FALSE(onScreen(false, false));
    EXPECT_FALSE(onScreen(true, true));

    // Still disabled, the add-on must appear in the full-resolution render, probed 60 right of and
    // 30 below the hex centre there.
    map().AddOns[0].AddOnEnabled = false;
    const QImage image = large().UpdateLargeMapSeq(previewWindow(4), {});
    const QPointF p = largeHexCentre(7, 8, 2);
    EXPECT_EQ(image.pixel(int(p.x()) + 60, int(p.y()) + 30), qRgb(240, 20, 220));
}

// A turned add-on covers its picture's sides exchanged (odd turns) and shows its picture turned
// clockwise, then mirrored and flipped in the map's own directions, on the screen and in full-size
// renders (images and printing). The picture is blue with a red mark in its top-left corner and a
// green one in its top-right, so that each of the eight ways it can lie is told apart.
TEST_F(Screen, ATurnedAddOnLiesTurnedOnTheScreenAndInRenders)
{
    const QRgb blue = qRgb(20, 40, 230), red = qRgb(230, 30, 30), green = qRgb(30, 200, 40);
    QImage picture(60, 30, QImage::Format_ARGB32);
    picture.fill(blue);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            picture.setPixel(x, y, red);
            picture.setPixel(59 - x, y, green);
        }
    placeAddOn(picture);

    // The rectangle the add-on's colours cover within `around`.
    const auto covered = [&](const QImage& image, QRect around) {
        // An empty QRect united with each matching pixel grows to the bounding box of all pixels
        // within 12 of blue, red or green.
        QRect box;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (near(p, blue, 12) || near(p, red, 12) || near(p, green, 12))
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    // The colour a sixth of the way in from corner c of the box (0 top left, then clockwise).
    const auto atCorner = [](const QImage& image, QRect box, int c) {
        // A sixth inwards keeps the probe off blended edges: for a 240 by 120 box it is 40 and 20
        // pixels in, inside the 80 by 60 red or green block of a scale-4 picture.
        const int dx = box.width() / 6, dy = box.height() / 6;
        const bool right = c == 1 || c == 2, bottom = c == 2 || c == 3;
        return image.pixel(right ? box.right() - dx : box.left() + dx, bottom ? box.bottom() - dy : box.top() + dy);
    };
    // Where a corner of the picture ends up: turned clockwise, then mirrored and flipped.
    const auto cornerOf = [](int c, int turns, bool mirror, bool flip) {
        // Example: red starts at corner 0; one turn moves it to 1 (top right), and mirroring then
        // gives 1 ^ 1 = 0, top left again.
        c = (c + turns) % 4;
        if (mirror)
            c ^= 1;  // 0 <-> 1, 2 <-> 3
        if (flip)
            c = 3 - c;  // 0 <-> 3, 1 <-> 2
        return c;
    };

    for (int variant = 0; variant < 16; ++variant) {
        // The sixteen variants take turns from bits 2 and 3, mirroring from bit 0 and flipping
        // from bit 1.
        const int turns = variant >> 2;
        const bool mirror = (variant & 1) != 0, flip = (variant & 2) != 0;
        SCOPED_TRACE(std::to_string(turns) + " turns" + (mirror ? ", mirrored" : "") + (flip ? ", flipped" : ""));
        AddOnRecord& r = map().AddOns[0].record;
        // A negative scale mirrors or flips; the magnitude 4 makes the 60 by 30 picture 240 by
        // 120, or 120 by 240 after an odd number of turns.
        r.ScaleX = mirror ? -4.0f : 4.0f;
        r.ScaleY = flip ? -4.0f : 4.0f;
        r.QuarterTurns = Integer(turns);
        const QSize onMap = turns % 2 == 0 ? QSize(240, 120) : QSize(120, 240);

        const QPointF full = largeHexCentre(7, 8, 1);
        // A 400-pixel window around the anchor hex holds the whole 240-pixel box, and rendering at
        // scale 1 lets the box be checked to the pixel.
        const QRect window(int(full.x()) - 200, int(full.y()) - 200, 400, 400);
        const QImage rendered = large().renderLargeMap(window, 1, {});
        const QRect box = covered(rendered, rendered.rect());
        EXPECT_EQ(box.size(), onMap);
        const QPointF centre = full - QPointF(window.topLeft());
        EXPECT_NEAR(box.left() + box.width() / 2.0, centre.x(), 1.5) << "centred on its hex";
        EXPECT_NEAR(box.top() + box.height() / 2.0, centre.y(), 1.5);

        ScreenRenderer shown = screen();
        shown.UpdateMapSeq();
        const QPoint c = shown.geometry().toPixels(hexCentreUnits(7, 8)).toPoint();
        const QRect screenBox = covered(shown.image(), QRect(c - QPoint(80, 80), QSize(160, 160)));
        // On the screen the add-on is smaller, so only its orientation is checked: wider than tall
        // for even turns.
        EXPECT_EQ(screenBox.width() > screenBox.height(), turns % 2 == 0);

        for (const auto& [image, area] : {std::pair{rendered, box}, std::pair{shown.image(), screenBox}}) {
            for (int corner = 0; corner < 4; ++corner) {
                // The corner the picture's red corner lands on must be red, the one its green
                // corner lands on green, and the other two blue.
                const QRgb expected = corner == cornerOf(0, turns, mirror, flip)   ? red
                                      : corner == cornerOf(1, turns, mirror, flip) ? green
                                                                                  : blue;
                EXPECT_TRUE(near(atCorner(image, area, corner), expected, 12)) << "corner " << corner;
            }
        }
    }
}

TEST_F(Screen, GridFollowsTheHexesSwitch)
{
    ViewSwitches switches;
    switches.ShowHexMenu = false;
    ScreenRenderer bare = screen(switches);
    bare.UpdateMapSeq();
    // With the hex switch off and no graphics, nothing may be drawn over the background at all.
    EXPECT_TRUE(bare.image() == bare.backgroundPicture()) << "an empty map without hexes is its background";

    ScreenRenderer grid = screen();
    grid.UpdateMapSeq();
    const ViewGeometry& v = grid.geometry();
    // The middle of hex (5, 5)'s top side carries the outline colour.
    const QPointF top = v.toPixels(hexCentreUnits(5, 5) - QPointF(0, 0.5));
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy)
        red = red || grid.image().pixel(int(top.x()), int(top.y()) + dy) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
    // The first hex number stands in hex (0, 0): dark pixels around its centre.
    const QPointF first = v.toPixels(hexCentreUnits(0, 0));
    int dark = 0;
    for (int y = int(first.y()) - 6; y <= int(first.y()) + 6; ++y)
        for (int x = int(first.x()) - 20; x <= int(first.x()) + 20; ++x)
            dark += qGray(grid.image().pixel(x, y)) < 60;
    // More than twenty dark pixels in a 41 by 13 box around hex (0, 0)'s centre count as its
    // number being drawn.
    EXPECT_GT(dark, 20);
}

TEST_F(Screen, TheFirstHexNumberStaysInsideItsHexAtEveryZoom)
{
    for (int zoom = 3; zoom <= 10; ++zoom) {
        // The number's pixels: where the map differs from the same map without one.
        const std::string firstHex = map().Properties.FirstHex;
        // FirstHex is cleared for one render and restored for the next, so every differing pixel
        // belongs to the number.
        map().Properties.FirstHex.clear();
        ScreenRenderer bare = screen();
        bare.setViewSize(manualZoomMapSize(zoom));
        bare.UpdateMapSeq();
        map().Properties.FirstHex = firstHex;
        ScreenRenderer r = screen();
        r.setViewSize(manualZoomMapSize(zoom));
        r.UpdateMapSeq();
        const ViewGeometry& v = r.geometry();
        const QPointF centre = v.toPixels(hexCentreUnits(0, 0));
        QRect text;
        for (int y = 0; y < r.image().height(); ++y)
            for (int x = 0; x < r.image().width(); ++x)
                if (r.image().pixel(x, y) != bare.image().pixel(x, y))
                    text |= QRect(x, y, 1, 1);
        ASSERT_FALSE(text.isEmpty()) << zoom;
        // Inside the hex's flat top and bottom sides, and well clear of its corners.
        EXPECT_LT(text.top(), centre.y()) << zoom;
        // The number must start below the top side, half a unit above the centre, end above the
        // bottom side, and stay under 0.85 of a unit wide.
        EXPECT_GT(text.top(), centre.y() - 0.5 * v.UnitPixelsY) << zoom;
        EXPECT_LT(text.bottom(), centre.y() + 0.5 * v.UnitPixelsY) << zoom;
        EXPECT_LE(text.width(), 0.85 * v.UnitPixelsX) << zoom;
        if (zoom == 10) {
            EXPECT_GE(text.width(), 22) << "at full size the type is not made smaller";
        }
    }
}

TEST_F(Screen, ErasingAHexBringsBackTheBackground)
{
    changeLayerValue(map(), cell(5, 5), Layer::Terrain, 2);
    ViewSwitches switches;
    switches.ShowHexMenu = false;
    ScreenRenderer r = screen(switches);
    r.UpdateMapSeq();
    ASSERT_EQ(besideCentre(r, 5, 5), TerrainColour);
    r.UpdateClearHex(5, 5);
    EXPECT_TRUE(r.image() == r.backgroundPicture());
    // Clearing a hex marks the whole view dirty; the later take returning only the hex's picture
    // rect shows the first take left nothing behind.
    EXPECT_EQ(r.takeDirtyRect(), QRect(QPoint(0, 0), r.viewSize()));
    r.UpdateHex(5, 5);
    EXPECT_EQ(r.takeDirtyRect(), r.geometry().hexPictureRect(5, 5));
}

TEST_F(Screen, SelectedHexMarkerComesOffWithoutATrace)
{
    changeLayerValue(map(), cell(5, 5), Layer::Terrain, 2);
    ScreenRenderer r = screen();
    r.UpdateMapSeq();
    const QImage before = r.image();
    const QPointF c = hexCentreUnits(5, 5);
    r.DrawHexOutline(c.x(), c.y(), true);
    EXPECT_TRUE(r.markerShown());
    EXPECT_FALSE(r.image() == before);
    // Outlining the same hex again must not add a second marker, or removing it once would leave a
    // trace in the image.
    r.DrawHexOutline(c.x(), c.y(), true);  // moved onto the same hex: still one marker
    r.DrawHexOutline(0, 0, false);
    EXPECT_FALSE(r.markerShown());
    EXPECT_TRUE(r.image() == before);
}

TEST(Update7hexes, CellsInDrawingOrder)
{
    using V = std::vector<HexPos>;
    // Cells come sorted by column, then row; even column 4 takes rows 4 and 5 from its
    // neighbouring columns, odd column 3 takes rows 5 and 6.
    EXPECT_EQ(update7hexesCells(4, 5), (V{{3, 4}, {3, 5}, {4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}}));
    EXPECT_EQ(update7hexesCells(3, 5), (V{{2, 5}, {2, 6}, {3, 4}, {3, 5}, {3, 6}, {4, 5}, {4, 6}}));
    // At the grid's edges the cells stay within columns -2..16 and rows -2..17.
    EXPECT_EQ(update7hexesCells(-2, -2), (V{{-2, -2}, {-2, -1}, {-1, -2}}));
    EXPECT_EQ(update7hexesCells(16, 17), (V{{15, 16}, {15, 17}, {16, 16}, {16, 17}}));
}

}  // namespace
}  // namespace tavelin::test
