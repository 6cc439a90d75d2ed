/*
 * Checks the map geometry the renderer works from: the zoomed screen view and its unit-to-pixel
 * conversion, hex centres in units, hex picture positions at reductions 1 and 2, the hex ranges
 * each render window covers, and hex-line drawing with markers, dash patterns and widths. The
 * pixel tests paint onto canvases from makeCanvas and then read single pixels. Their expected
 * coordinates follow from the positions checked in the first tests.
 */
#include "renderfixture.h"

#include "render/geometry.h"
#include "render/hexlines.h"
#include "render/textstyle.h"

#include <QPainter>

namespace tavelin::test {
namespace {

TEST(Geometry, ViewValuesOfTheScreenMap)
{
    EXPECT_EQ(manualZoomMapSize(10), QSize(1230, 1420));
    EXPECT_EQ(manualZoomMapSize(3), QSize(370, 427));
    for (int zoom = 3; zoom <= 10; ++zoom) {
        const ViewGeometry v = ViewGeometry::forMapSize(manualZoomMapSize(zoom));
        // An even picture side keeps HalfHexPixels an exact half, which the centring check below
        // adds to the whole-pixel picture position.
        EXPECT_EQ(v.HexPixels % 2, 0);
        EXPECT_NEAR(v.UnitPixelsX, v.UnitPixelsY, 0.1) << "hexes keep their shape";
        // The hex picture is centred on the hex centre.
        for (auto [col, row] : {std::pair{0, 0}, {1, 0}, {7, 9}, {-1, 17}, {16, -2}}) {
            // The centre is exact while the picture position is in whole pixels, so the two may
            // differ only by rounding; the cases include negative columns and rows.
            const QPointF centre = v.toPixels(hexCentreUnits(col, row));
            const QPoint at = v.hexPicturePosition(col, row);
            EXPECT_NEAR(at.x() + v.HalfHexPixels, centre.x(), 0.6) << zoom << ": " << col << "," << row;
            EXPECT_NEAR(at.y() + v.HalfHexPixels, centre.y(), 0.6) << zoom << ": " << col << "," << row;
        }
        const QPointF p(123.25, 456.5);
        // Converting to units and back returns the same point; only x is compared.
        EXPECT_NEAR(v.toPixels(v.toUnits(p)).x(), p.x(), 1e-9);
    }
    // Column c sits at x = (c + 1) × 0.866025404 units and odd columns sit half a unit lower, so
    // (1, 0) lies at (1.732..., 1.0) and (-1, 0) at (0, 1.0).
    EXPECT_EQ(hexCentreUnits(0, 0), QPointF(0.866025404, 0.5));
    EXPECT_EQ(hexCentreUnits(1, 0), QPointF(2 * 0.866025404, 1.0));
    EXPECT_EQ(hexCentreUnits(-1, 0), QPointF(0.0, 1.0)) << "negative odd columns sit lower too";
}

TEST(Geometry, FullResolutionPositions)
{
    struct Case {
        int col, row, reduction;
        QPoint picture;
    };
    // At reduction 1 a column step is 192 pixels, odd columns drop 111 and a row step is 222: (14,
    // 16) gives 49 + 14 × 192 = 2737 and -32 + 16 × 222 = 3520. At reduction 2 the steps are 96,
    // 55 and 111, so (1, 0) gives 24 + 96 = 120 and -16 + 55 = 39.
    const Case cases[] = {
        {0, 0, 1, {49, -32}}, {1, 0, 1, {241, 79}}, {-1, 0, 1, {-143, 79}},    {14, 16, 1, {2737, 3520}},
        {0, 0, 2, {24, -16}}, {1, 0, 2, {120, 39}}, {14, 16, 2, {1368, 1760}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largeHexPicturePosition(c.col, c.row, c.reduction), c.picture)
            << c.col << "," << c.row << " D=" << c.reduction;
    }
    // At reduction 2 the 287-pixel side becomes 144, not 143.
    EXPECT_EQ(largePictureSide(1), 287);
    EXPECT_EQ(largePictureSide(2), 144);
    // The picture's centre pixel is the hex centre.
    EXPECT_EQ(largeHexPicturePosition(5, 7, 1) + QPoint(143, 143), largeHexCentre(5, 7, 1).toPoint());
}

TEST(Geometry, RenderWindowsCoverTheirHexes)
{
    struct Case {
        LargeWindow window;
        HexRange range;
    };
    // LargeWindow reads start x, start y, width, height, reduction. A 1537 by 1888 window covers
    // columns -2 to 16 and rows -2 to 18 at reduction 2, but only a quarter at reduction 1, where
    // neighbouring quarters overlap in columns 6 to 8 and rows 7 to 10.
    const Case cases[] = {
        {{0, 0, 1537, 1888, 2}, {-2, 16, -2, 18}},
        {{0, 0, 1537, 1888, 1}, {-2, 8, -2, 10}},
        {{1536, 0, 1537, 1888, 1}, {6, 16, -2, 10}},
        {{0, 1888, 1537, 1888, 1}, {-2, 8, 7, 18}},
    };
    for (const Case& c : cases) {
        const HexRange r = largeHexRange(c.window);
        EXPECT_EQ(std::tie(r.firstCol, r.lastCol, r.firstRow, r.lastRow),
                  std::tie(c.range.firstCol, c.range.lastCol, c.range.firstRow, c.range.lastRow))
            << c.window.startX << "," << c.window.startY << " D=" << c.window.reduction;
    }
}

// drawBackHex draws the top and the two right-hand sides of a hex; its neighbours draw the rest.
TEST(HexLines, BackHexSidesAtBothReductions)
{
    for (int d : {1, 2}) {
        QImage canvas = makeCanvas(QSize(400, 400), Qt::white);
        {
            // The painter lives in its own scope, so it has ended before any pixel is read.
            QPainter painter(&canvas);
            painter.setPen(QPen(Qt::black, 1));
            drawBackHex(painter, 200, 200, d, {});
        }
        // a is half the hex's corner-to-corner width and b half its height, in pixels, at each
        // reduction.
        const int a = d == 1 ? 128 : 64, b = d == 1 ? 111 : 55;
        auto black = [&](int x, int y) { return canvas.pixel(x, y) == qRgb(0, 0, 0); };
        EXPECT_TRUE(black(200, 200 - b)) << "top side, D=" << d;
        EXPECT_TRUE(black(200 + a, 200)) << "east corner, D=" << d;
        EXPECT_TRUE(black(200 + a / 2, 200 + b)) << "south-east end, D=" << d;
        EXPECT_FALSE(black(200 - a, 200)) << "the west corner is the neighbour's, D=" << d;
        EXPECT_FALSE(black(200, 200 + b)) << "the bottom side is the neighbour's, D=" << d;
        // Empty markers put nothing at the centre.
        EXPECT_FALSE(black(200, 200)) << "no marker, D=" << d;
    }
}

TEST(HexLines, MarkersAndNoLines)
{
    MapProperties p;
    p.HexLineColor = 0x00FF00;
    const LargeWindow window{0, 0, 600, 600, 1};
    auto render = [&](const LineOfSightMarkers& markers) {
        QImage canvas = makeCanvas(window.rect().size(), QColor(128, 128, 128));
        DrawLargeHexLines(canvas, p, markers, window);
        return canvas;
    };
    // Hex (1, 0) is centred at (384, 222).
    const QImage dot = render({1, 9, 9});
    // Hex (1, 0)'s centre is its picture position (241, 79) plus 143. This marker draws a black
    // dot reaching at least 3 pixels right of the centre but not 8.
    EXPECT_EQ(dot.pixel(384, 222), qRgb(0, 0, 0));
    EXPECT_EQ(dot.pixel(384 + 3, 222), qRgb(0, 0, 0));
    EXPECT_EQ(dot.pixel(384 + 8, 222), qRgb(128, 128, 128));
    EXPECT_EQ(dot.pixel(384, 222 - 111), qRgb(0, 255, 0)) << "the top side in the line colour";

    // This marker draws a black cross reaching 14 pixels up and right, over a white dot that shows
    // between its arms.
    const QImage cross = render({2, 5, -15});
    EXPECT_EQ(cross.pixel(384, 222 - 14), qRgb(0, 0, 0));
    EXPECT_EQ(cross.pixel(384 + 14, 222), qRgb(0, 0, 0));
    EXPECT_EQ(cross.pixel(384 + 4, 222 + 4), qRgb(255, 255, 255)) << "the white dot behind the cross";

    p.HexLineType = 0;
    // With HexLineType 0 neither lines nor markers are drawn, even when a marker is given.
    EXPECT_TRUE(render({1, 9, -9}).pixel(384, 222) == qRgb(128, 128, 128)) << "no lines, no markers";
}

TEST(HexLines, DashPatternsRunAroundTheHex)
{
    MapProperties p;
    const LargeWindow window{0, 0, 600, 600, 1};
    struct Case {
        int lineType;
        std::string pattern;  // the first pixels of hex (1, 0)'s top side, from its west end
    };
    // The top side of hex (1, 0) starts 64 pixels left of its centre x of 384, at y 111, so each
    // pattern is read from the side's west end.
    const Case cases[] = {
        {2, std::string(18, '#') + std::string(6, '.') + std::string(6, '#')},
        {3, "###...###...###"},
        {4, "#########......###......###"},
        {5, "#########...###...###...####"},
    };
    for (const Case& c : cases) {
        p.HexLineType = Integer(c.lineType);
        QImage canvas = makeCanvas(window.rect().size(), Qt::white);
        DrawLargeHexLines(canvas, p, {}, window);
        std::string seen;
        for (std::size_t i = 0; i < c.pattern.size(); ++i)
            seen += canvas.pixel(384 - 64 + int(i), 111) == qRgb(0, 0, 0) ? '#' : '.';
        EXPECT_EQ(seen, c.pattern) << "line type " << c.lineType;
    }
}

TEST(HexLines, LineWidthAtBothReductions)
{
    MapProperties p;
    p.HexLineWidth = 6;
    // Width 6 at reduction 1 halves to 3 at reduction 2.
    for (auto [d, width] : {std::pair{1, 6}, {2, 3}}) {
        const LargeWindow window{0, 0, 600, 600, d};
        QImage canvas = makeCanvas(window.rect().size(), Qt::white);
        DrawLargeHexLines(canvas, p, {}, window);
        // Across the top side of hex (1, 0): a run of `width` black pixels.
        const int x = 384 / d, top = (222 - 111) / d;
        int run = 0;
        for (int y = top - 10; y <= top + 10; ++y)
            run += canvas.pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_EQ(run, width) << "D=" << d;
    }
}

}  // namespace
}  // namespace tavelin::test
