/*
 * Tests for LargeRenderer. They check that the four quarter renders fit the whole image pixel for
 * pixel, that background tiles repeat from the image origin at full and half resolution, that a
 * plain map colour fills the image, and that side graphics land on the hex side named in the side
 * mask. The suite builds one program folder before any test runs. It holds a palette, a tiled
 * background picture and a round add-on. SetUp loads a fresh palette before each test, so map
 * edits in one test never reach another.
 */
#include "renderfixture.h"

#include "platform/imagefiles.h"
#include "render/largerenderer.h"
#include "platform/scaling.h"
#include "render/textstyle.h"

namespace tavelin::test {
namespace {

// A background picture whose every pixel tells its position, so misplaced tiles show.
QImage backgroundPicture()
{
    // The sizes 101 and 71 divide neither the quarter split nor the tile period of the
    // half-resolution image, so a tile drawn from the wrong origin gives other pixels. Red is 2x
    // (at most 200) and green is 3y (at most 210), so within one tile each pixel's colour tells
    // its position.
    QImage back(101, 71, QImage::Format_ARGB32);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            back.setPixel(x, y, qRgb(2 * x, 3 * y, 128 + (x ^ y) % 100));
    return back;
}

class LargeMap : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is shared by every test and lives until TearDownTestSuite deletes it.
        s_folder = new ProgramFolder;
        s_folder->writePalette("Basic", PaletteKind::Standalone, 3, 1);
        std::filesystem::create_directories(s_folder->path() / "Backgrounds");
        // writePicture reports a failure as a non-empty message, so an empty string means the
        // picture was written.
        ASSERT_EQ(writePicture(s_folder->path() / "Backgrounds" / "tile.bmp", backgroundPicture(), "BMP"), "");
        // The add-on is a 420×300 picture with a disc of radius 140 centred at (210, 150). Every
        // pixel outside the disc is KeyColour.
        QImage addOn(420, 300, QImage::Format_ARGB32);
        for (int y = 0; y < addOn.height(); ++y)
            for (int x = 0; x < addOn.width(); ++x)
                addOn.setPixel(x, y,
                               (x - 210) * (x - 210) + (y - 150) * (y - 150) < 140 * 140 ? qRgb(x % 256, 90, y % 256)
                                                                                         : KeyColour);
        s_folder->writePicture(s_folder->path() / "Add-Ons" / "crater.gif", addOn);
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override
    {
        m_loaded = std::make_unique<LoadedPalette>(s_folder->path());
        ASSERT_TRUE(m_loaded->load("Basic"));
    }

    MapModel& map() { return m_loaded->map; }
    LargeRenderer renderer() { return LargeRenderer(m_loaded->map, m_loaded->palette, m_loaded->store); }

    // The shared busy map (every layer, side masks, add-ons across the quarters' edges, a tiled
    // background, text of every kind), with its own title and first hex number.
    void paintBusyMap()
    {
        MapModel& m = map();
        tavelin::test::paintBusyMap(m, m_loaded->store);
        // The busy map has to turn the background on for this fixture's seam test to cover the
        // tiled background.
        ASSERT_TRUE(m.Properties.UseBackground);
        m.Properties.MapTitle = "Seam Test";
        m.Properties.MapCredits = "Quarters";
        setFirstHex(m.Properties, "1601");
    }

    static ProgramFolder* s_folder;
    std::unique_ptr<LoadedPalette> m_loaded;
};
ProgramFolder* LargeMap::s_folder = nullptr;

// The full image at reduction 1 drawn in one piece equals the four quarter renders put together:
// no seam, no duplicated column at x = 1536 or row at y = 1888, in every line style.
TEST_F(LargeMap, QuartersMeetTheWholeImageWithoutASeam)
{
    paintBusyMap();
    LargeMapOptions options;
    // Marker numbers on both sides of zero, together with a negative base elevation, exercise the
    // signed cases of the options.
    options.markers = {2, 9, -11};
    options.BaseElevNum = -2;
    for (int lineType = 1; lineType <= 5; ++lineType) {
        map().Properties.HexLineType = Integer(lineType);
        // A width of 3 lets a line that straddles a quarter edge show up if it is drawn twice or
        // cut off.
        map().Properties.HexLineWidth = 3;
        LargeRenderer r = renderer();
        const QImage whole = r.UpdateLargeMapSeq({0, 0, FullMapWidth, FullMapHeight, 1}, options);
        for (int view = 0; view < 4; ++view) {
            const LargeWindow w = previewWindow(view);
            const QImage quarter = r.UpdateLargeMapSeq(w, options);
            ASSERT_EQ(quarter.size(), QSize(HalfMapWidth, HalfMapHeight));
            // A quarter image always has the half-map size, but its window can run past the right
            // or bottom edge of the full image. Only the overlapping rows and columns are
            // compared.
            const int rows = std::min(w.height, FullMapHeight - w.startY);
            const int cols = std::min(w.width, FullMapWidth - w.startX);
            int differences = 0;
            QPoint first(-1, -1);
            for (int y = 0; y < rows; ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(quarter.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y + w.startY)) + w.startX;
                for (int x = 0; x < cols; ++x)
                    if (a[x] != b[x] && differences++ == 0)
                        first = QPoint(x + w.startX, y + w.startY);
            }
            EXPECT_EQ(differences, 0) << "line type " << lineType << ", quarter " << view << ", first at " << first.x()
                                      << "," << first.y();
        }
    }
}

TEST_F(LargeMap, BackgroundTilesAreAnchoredAtTheImageOrigin)
{
    map().Properties.UseBackground = true;
    ASSERT_TRUE(m_loaded->store.loadBackground("tile.bmp"));
    map().Properties.HexLineType = 0;
    map().Properties.TextStyles[2].TextType = 0;
    LargeMapOptions options;
    options.footer = options.title = false;
    const QImage back = backgroundPicture();

    // Quarter 3 is the lower-right one, so its pixel (x, y) lies at (x + QuarterSplitX, y +
    // QuarterSplitY) in the whole image. Tiling from the origin then gives the background pixel at
    // those coordinates modulo 101 and 71.
    const QImage lowerRight = renderer().UpdateLargeMapSeq(previewWindow(3), options);
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {100, 50}, {777, 1234}, {1536, 1886}})
        EXPECT_EQ(lowerRight.pixel(x, y), back.pixel((x + QuarterSplitX) % 101, (y + QuarterSplitY) % 71))
            << x << "," << y;

    // At half resolution the tiles repeat every floor(size / 2) pixels from the origin.
    const QImage half = renderer().UpdateLargeMapSeq(previewWindow(4), options);
    // Here the period is floor(101 / 2) = 50 across and floor(71 / 2) = 35 down.
    for (auto [x, y] : {std::pair{3, 4}, {120, 300}, {900, 1500}})
        EXPECT_EQ(half.pixel(x, y), half.pixel(x + 50, y + 35)) << x << "," << y;
    // The first tile pixel has to match the stored picture scaled to 51×36.
    EXPECT_EQ(half.pixel(0, 0), scalePicture(storePicture(back), QSize(51, 36)).pixel(0, 0));
}

TEST_F(LargeMap, PlainColourWithoutABackgroundImage)
{
    map().Properties.MapColor = 0x123456;
    map().Properties.HexLineType = 0;
    map().Properties.TextStyles[2].TextType = 0;
    LargeMapOptions options;
    options.footer = options.title = false;
    const QImage image = renderer().UpdateLargeMapSeq({100, 100, 300, 200, 1}, options);
    EXPECT_EQ(image.size(), QSize(300, 200));
    // MapColor keeps red in its low byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(image.pixel(150, 100), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(image.dotsPerMeterX(), CanvasDotsPerMeter);
}

TEST_F(LargeMap, SideGraphicsStandOnTheirSides)
{
    map().Properties.HexLineType = 0;
    map().Properties.TextStyles[2].TextType = 0;
    map().Properties.ShowElevText = 3;
    map().Properties.ShowWaterText = 3;
    LargeMapOptions options;
    options.footer = options.title = false;
    HexCell& hex = map().Grid(5, 6);
    // The window starts at (900, 1300) and is 500 pixels square, at reduction 1. Hex (5, 6)'s
    // picture position is shifted into these canvas coordinates.
    const LargeWindow window{900, 1300, 500, 500, 1};
    const QPoint picture = window.toCanvas(largeHexPicturePosition(5, 6, 1));
    auto bandPixel = [&](int side) {
        // Each probe sits 7 pixels inward from the midpoint of a side, inside the band that a side
        // graphic covers.
        const QPointF p = hexSideMidpoint(side) + hexSideInward(side) * 7.0;
        return picture + QPoint(int(p.x()), int(p.y()));
    };
    // Cliffs go with an elevation graphic, banks with water, wall sides with a wall graphic.
    const int layers[3] = {Layer::Levels, Layer::Water, Layer::Walls};
    for (int family = 0; family < 3; ++family) {
        for (int side = 1; side <= 6; ++side) {
            // The cell is reset on every pass, so exactly one layer value and one side bit are
            // set.
            hex = HexCell{};
            layerValue(hex, layers[family]) = 1;
            Integer& mask = family == 0 ? hex.CliffSides : family == 1 ? hex.WaterSides : hex.WallSides;
            mask = Integer(sideBit(side));
            const QImage image = renderer().UpdateLargeMapSeq(window, options);
            // A probe shows the family's side colour exactly when it is the side that was set, so
            // a graphic on the wrong side or on several sides fails.
            for (int probe = 1; probe <= 6; ++probe)
                EXPECT_EQ(image.pixel(bandPixel(probe)) == sideColour(family, probe), probe == side)
                    << "family " << family << " side " << side << " probe " << probe;
        }
    }
}

}  // namespace
}  // namespace tavelin::test
