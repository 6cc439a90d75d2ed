#include "outputfixture.h"

#include "output/imageexport.h"
#include "render/textstyle.h"

#include <array>
#include <cstring>
#include <thread>

namespace tavelin::test {
namespace {

class ImageExport : public OutputTest {
protected:
    std::string save(const std::filesystem::path& file, const ImageExportOptions& options)
    {
        return saveMapImage(m_loaded->map, m_loaded->palette, m_loaded->store, file, options);
    }
};

// The density a PNG or BMP file records, in dots per inch.
int recordedDpi(const QImage& image)
{
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

TEST_F(ImageExport, SizesAndDensitiesOfEveryChoice)
{
    struct Case {
        const char* file;
        ImageFileFormat format;
        ImageSizeChoice size;
        QSize custom;
        QSize pixels;
        int dpi;
    };
    const Case cases[] = {
        {"high.jpg", ImageFileFormat::Jpg, ImageSizeChoice::High, {}, {3073, 3775}, 172},
        {"low.jpg", ImageFileFormat::Jpg, ImageSizeChoice::Low, {}, {1537, 1888}, 86},
        {"custom.jpg", ImageFileFormat::Jpg, ImageSizeChoice::Custom, {800, 1888}, {800, 983}, 86},
        {"custom-tall.jpg", ImageFileFormat::Jpg, ImageSizeChoice::Custom, {1537, 600}, {488, 600}, 86},
        // A size whose width follows from its height, as the dialog makes it, is kept exactly.
        {"custom-shaped.jpg", ImageFileFormat::Jpg, ImageSizeChoice::Custom, {488, 600}, {488, 600}, 86},
        {"high.png", ImageFileFormat::Png, ImageSizeChoice::High, {}, {3073, 3775}, 172},
        {"custom.png", ImageFileFormat::Png, ImageSizeChoice::Custom, {400, 400}, {326, 400}, 86},
        // A BMP is always the half-resolution render, whatever size was chosen.
        {"high.bmp", ImageFileFormat::Bmp, ImageSizeChoice::High, {}, {1537, 1888}, 86},
        {"custom.bmp", ImageFileFormat::Bmp, ImageSizeChoice::Custom, {400, 400}, {1537, 1888}, 86},
    };
    map().Grid(3, 3).Terrain = 2;
    for (const Case& c : cases) {
        ImageExportOptions options;
        options.format = c.format;
        options.size = c.size;
        options.customSize = c.custom;
        options.quality = 60;
        EXPECT_EQ(exportImageSize(options), c.pixels) << c.file;
        const auto file = m_out / c.file;
        ASSERT_EQ(save(file, options), "") << c.file;
        const Bytes bytes = bytesOf(file);
        ASSERT_GT(bytes.size(), 4u) << c.file;
        const QImage image = readImageFile(file);
        EXPECT_EQ(image.size(), c.pixels) << c.file;
        switch (c.format) {
        case ImageFileFormat::Jpg:
            EXPECT_EQ(bytes[0], 0xFF) << c.file;
            EXPECT_EQ(jpgDensityOf(bytes), (JpgDensity{1, c.dpi, c.dpi})) << c.file;
            break;
        case ImageFileFormat::Png:
            EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG", 4), 0) << c.file;
            EXPECT_EQ(recordedDpi(image), c.dpi) << c.file;
            break;
        case ImageFileFormat::Bmp:
            EXPECT_EQ(std::memcmp(bytes.data(), "BM", 2), 0) << c.file;
            EXPECT_EQ(recordedDpi(image), c.dpi) << c.file;
            break;
        }
    }
    // Nothing but the pictures is left in the folder: no temporary files.
    EXPECT_EQ(filesIn(m_out.path()).size(), std::size(cases));
}

TEST_F(ImageExport, CustomSizesKeepTheMapsShape)
{
    struct Case {
        QSize typed;
        QSize expected;
    };
    // Width entries decide the height and the other way round; both clamp to the half-resolution
    // image and to 10 pixels.
    EXPECT_EQ(customSizeForWidth(5), QSize(10, 12));
    EXPECT_EQ(customSizeForWidth(99999), QSize(1537, 1888));
    EXPECT_EQ(customSizeForWidth(800), QSize(800, 983));
    EXPECT_EQ(customSizeForHeight(600), QSize(488, 600));
    EXPECT_EQ(customSizeForHeight(1), QSize(8, 10));
    for (const Case& c :
         {Case{{1000, 500}, {407, 500}}, Case{{300, 3000}, {300, 369}}, Case{{9999, 9999}, {1537, 1888}}})
        EXPECT_EQ(customSizeWithin(c.typed), c.expected) << c.typed.width() << "x" << c.typed.height();

    // "JPG_Width" and "JPG_Height" from the settings file may be any 16-bit numbers: the picture's
    // size stays within the half-resolution image before anything is allocated.
    for (const QSize stored : {QSize(32767, 32767), QSize(-32768, -32768), QSize(32767, -32768), QSize(0, 0)}) {
        ImageExportOptions fromSettings;
        fromSettings.size = ImageSizeChoice::Custom;
        fromSettings.customSize = stored;
        const QSize size = exportImageSize(fromSettings);
        EXPECT_TRUE(size.width() >= 8 && size.width() <= 1537 && size.height() >= 10 && size.height() <= 1888)
            << stored.width() << "x" << stored.height() << " gives " << size.width() << "x" << size.height();
    }

    // The whole map is scaled down, not cut: the corner hexes of the sheet stand where they are
    // in the half-resolution image, in proportion.
    map().Grid(0, 0).Terrain = 1;
    map().Grid(14, 16).Terrain = 2;
    map().Properties.HexLineType = 0;
    map().Properties.TextStyles[2].TextType = 0;
    ImageExportOptions options;
    options.footer = options.title = false;
    options.size = ImageSizeChoice::Custom;
    options.customSize = {500, 700};
    LargeRenderer r = renderer();
    const QImage custom = buildMapImage(r, options);
    ASSERT_EQ(custom.size(), QSize(500, 614));
    const double scale = 500.0 / 1537;
    for (auto [col, row, group] : {std::tuple{0, 0, 1}, {14, 16, 2}}) {
        const QPointF centre = largeHexCentre(col, row, 2) * scale;
        EXPECT_TRUE(near(custom.pixel(centre.toPoint()), graphicColour(0, group), 3)) << col << "," << row;
    }
}

// The four quarters put together are the whole map drawn in one piece: no seam and no duplicated
// column at x = 1536 or row at y = 1888, with add-ons, text, lines, markers and footer crossing
// the quarters' edges.
TEST_F(ImageExport, HighResolutionQuartersMeetWithoutASeam)
{
    paintBusyMap(map(), store());
    ImageExportOptions options;
    options.size = ImageSizeChoice::High;
    options.markers = {2, 9, -11};
    options.BaseElevNum = -2;
    LargeRenderer r = renderer();
    const QImage assembled = buildMapImage(r, options);
    ASSERT_EQ(assembled.size(), QSize(FullMapWidth, FullMapHeight));

    LargeMapOptions whole;
    whole.markers = options.markers;
    whole.BaseElevNum = options.BaseElevNum;
    const QImage reference = r.UpdateLargeMapSeq({0, 0, FullMapWidth, FullMapHeight, 1}, whole);
    const ImageDifference d = compareRegion(assembled, reference, {0, 0});
    EXPECT_EQ(d.count, 0) << "first at " << d.first.x() << "," << d.first.y();

    // Two renders at once on two threads share the second core's thread, one after the other.
    std::array<QImage, 2> atOnce;
    {
        std::array<std::jthread, 2> threads;
        for (std::size_t t = 0; t < 2; ++t)
            threads[t] = std::jthread([&, t] {
                LargeRenderer own = renderer();
                atOnce[t] = buildMapImage(own, options);
            });
    }
    for (const QImage& image : atOnce)
        EXPECT_EQ(compareRegion(image, reference, {0, 0}).count, 0);
}

// With nothing over the background, every pixel of the high-resolution image is the background
// picture's pixel at its position: the tiles run on across the quarters.
TEST_F(ImageExport, BackgroundTilesLineUpAcrossTheQuarters)
{
    map().Properties.MapBackground = "tile.bmp";
    map().Properties.UseBackground = true;
    ASSERT_TRUE(store().loadBackground("tile.bmp"));
    map().Properties.HexLineType = 0;
    map().Properties.TextStyles[2].TextType = 0;
    ImageExportOptions options;
    options.footer = options.title = false;
    options.size = ImageSizeChoice::High;
    LargeRenderer r = renderer();
    const QImage image = buildMapImage(r, options);
    const QImage back = positionPicture(101, 71);
    int wrong = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back.pixel(x % 101, y % 71) && wrong++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(wrong, 0) << "first at " << first.x() << "," << first.y();
}

// A render lands on the surface exactly where it is placed, also when it reaches beyond the
// surface's edge, and leaves the rest of the surface alone.
TEST_F(ImageExport, RendersArePastedInPlace)
{
    paintBusyMap(map(), store());
    LargeRenderer r = renderer();
    LargeMapOptions options;
    for (const QPoint at : {QPoint(50, 40), QPoint(250, 180)}) {
        QImage surface = makeImageSurface({500, 360});
        const LargeWindow window{700, 900, 300, 200, 1};
        renderIntoSurface(r, surface, at, window, options);
        const QImage render = r.UpdateLargeMapSeq(window, options);
        const QRect inside = QRect(at, render.size()) & surface.rect();
        const ImageDifference d = compareRegion(surface.copy(inside), render, {0, 0});
        EXPECT_EQ(d.count, 0) << at.x() << "," << at.y();
        EXPECT_EQ(surface.pixel(at - QPoint(1, 1)), qRgb(255, 255, 255));
        EXPECT_EQ(surface.dotsPerMeterX(), CanvasDotsPerMeter);
    }
}

TEST_F(ImageExport, FooterAndTitleSwitches)
{
    map().Properties.MapTitle = "Hill 203";
    map().Properties.MapCredits = "Scenario 7";
    LargeRenderer r = renderer();
    auto build = [&r](bool footer, bool title) {
        ImageExportOptions options;
        options.footer = footer;
        options.title = title;
        return buildMapImage(r, options);
    };
    const QImage both = build(true, true);
    // Where two images differ, as a box.
    auto differences = [](const QImage& a, const QImage& b) {
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // The logo stands at the lower left; the title line to its right, above the credit line.
    const QRect logo = differences(both, build(false, true));
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_GE(logo.top(), 1820);
    EXPECT_LE(logo.left(), 25);
    const QRect title = differences(both, build(true, false));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_GE(title.top(), 1800);
    EXPECT_GE(title.left(), 180);
}

TEST_F(ImageExport, QualityChangesTheJpgOnly)
{
    paintBusyMap(map(), store());
    ImageExportOptions options;
    options.quality = 10;
    ASSERT_EQ(save(m_out / "q10.jpg", options), "");
    options.quality = 90;
    ASSERT_EQ(save(m_out / "q90.jpg", options), "");
    EXPECT_LT(bytesOf(m_out / "q10.jpg").size() * 2, bytesOf(m_out / "q90.jpg").size());
}

// A BMP holds the picture's RGB form: an opaque premultiplied picture is written as it stands,
// without a converted copy, and one with translucent pixels is converted first; both give the bytes
// of their RGB form.
TEST(ImageEncoding, BmpBytesAreThoseOfTheRgbForm)
{
    for (const int alpha : {255, 128, 0}) {
        QImage picture(37, 5, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(200, 120, 40));
        picture.setPixel(36, 4, qPremultiply(qRgba(90, 180, 250, alpha)));
        const Bytes expected = encodeImage(picture.convertToFormat(QImage::Format_RGB32), ImageFileFormat::Bmp, 0, 86);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(encodeImage(picture, ImageFileFormat::Bmp, 0, 86), expected) << alpha;
    }
}

TEST_F(ImageExport, AFailedWriteIsReportedAndLeavesNothing)
{
    ImageExportOptions options;
    EXPECT_NE(save(m_out / "no such folder" / "map.jpg", options), "");
    EXPECT_FALSE(std::filesystem::exists(m_out / "no such folder"));

    // A folder where the picture should go: the write fails and the folder stays as it was.
    std::filesystem::create_directories(m_out / "taken.png" / "inside");
    options.format = ImageFileFormat::Png;
    EXPECT_NE(save(m_out / "taken.png", options), "");
    EXPECT_TRUE(std::filesystem::is_directory(m_out / "taken.png" / "inside"));
    EXPECT_EQ(filesIn(m_out.path()), std::vector<std::string>{"taken.png"});
}

}  // namespace
}  // namespace tavelin::test
