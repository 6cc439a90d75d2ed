#include "renderfixture.h"

#include "model/maprecords.h"
#include "render/addondrawing.h"
#include "render/composer.h"
#include "render/largerenderer.h"
#include "platform/scaling.h"
#include "render/screenrenderer.h"
#include "support/memoryuse.h"

#include <QPainter>

namespace tavelin::test {
namespace {

// A picture whose every pixel tells its position, opaque, premultiplied.
QImage positionPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return picture;
}

double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// A large add-on drawn from the region it needs shows what the whole scaled picture would, in each
// variant and turn, and wherever it is cut by the visible area.
TEST(AddOnDrawing, ALargeAddOnShowsWhatTheWholeScaledPictureWould)
{
    const QImage picture = positionPicture(64, 48);
    const QSize size(1600, 1200);  // on the map
    ASSERT_GT((long long)size.width() * size.height(), CachedAddOnPixels);
    for (int variant = 0; variant < 16; ++variant) {
        const QSize scaled = (variant & 4) != 0 ? size.transposed() : size;  // along the picture's sides
        for (const QPoint at : {QPoint(-700, -500), QPoint(0, 0), QPoint(-1300, -1000)}) {
            SCOPED_TRACE(std::to_string(variant) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
            QImage drawn(400, 300, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::black);
            CompositionCache cache;
            {
                QPainter painter(&drawn);
                drawAddOnPicture(painter, cache, picture, QRect(at, size), variant, drawn.rect());
            }
            EXPECT_EQ(cache.size(), 0u);  // nothing of that size is kept
            QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::black);
            {
                QPainter painter(&expected);
                painter.drawImage(at, addOnVariantPicture(scalePicture(picture, scaled), variant));
            }
            EXPECT_LT(meanDifference(drawn, expected), 3.0);
        }
    }
}

// A picture of 3 x 2 pixels named by letters, turned clockwise and then mirrored and flipped as the
// map sees it. Two ways to one result show the order: a half turn is a mirror and a flip, and a
// quarter turn mirrored is three quarters flipped.
TEST(AddOnDrawing, TurnsComeBeforeTheMirrorAndTheFlip)
{
    const std::string letters = "abcdef";
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, qRgb(10 * i, 50, 100));
    const auto rows = [&](const QImage& image) {
        std::string text;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                text += letters[std::size_t(qRed(image.pixel(x, y)) / 10)];
            text += y + 1 < image.height() ? " " : "";
        }
        return text;
    };
    ASSERT_EQ(rows(picture), "abc def");
    struct Case {
        int turns;
        bool mirror, flip;
        const char* seen;
    };
    const Case cases[] = {
        {0, false, false, "abc def"}, {1, false, false, "da eb fc"}, {2, false, false, "fed cba"},
        {3, false, false, "cf be ad"}, {0, true, true, "fed cba"},   {1, true, false, "ad be cf"},
        {3, false, true, "ad be cf"},  {1, false, true, "fc eb da"}, {2, true, false, "def abc"},
        {-1, false, false, "cf be ad"}, {5, false, false, "da eb fc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turns) + (c.mirror ? " mirrored" : "") + (c.flip ? " flipped" : ""));
        EXPECT_EQ(rows(addOnVariantPicture(picture, addOnVariant(c.mirror, c.flip, c.turns))), c.seen);
    }
    // Every 32-bit format turns as it is; others are turned as premultiplied pictures.
    EXPECT_EQ(rows(turnedPicture(picture.convertToFormat(QImage::Format_RGB32), 1)), "da eb fc");
    EXPECT_EQ(rows(turnedPicture(picture.convertToFormat(QImage::Format_RGB888), 3)), "cf be ad");
    EXPECT_TRUE(turnedPicture(QImage(), 1).isNull());
}

TEST(AddOnDrawing, PictureOperationsRefuseSizesNoDrawingNeeds)
{
    const QImage picture = positionPicture(100, 100);
    EXPECT_TRUE(scalePicture(picture, QSize(1000000, 1000000)).isNull());
    EXPECT_TRUE(scalePicture(picture, QSize(100000, 400)).isNull());
    EXPECT_FALSE(scalePicture(picture, QSize(300, 200)).isNull());
    EXPECT_EQ(boundedPixels(std::nan("")), 0.0);
    EXPECT_EQ(boundedPixels(1e300), double(1 << 24));
    EXPECT_EQ(boundedPixels(-1e300), -double(1 << 24));
}

TEST(AddOnDrawing, ScalesAreKeptWithinWhatTheMapCanShow)
{
    struct Case {
        int width;
        float scale, expected;
        bool changed;
    };
    const Case cases[] = {
        {100, 1e4f, 81.92f, true},  {100, -2e9f, -81.92f, true}, {100, 81.92f, 81.92f, false},
        {4000, 3.0f, 2.048f, true}, {0, 1e4f, 8192.0f, true},    {100, std::nanf(""), 1.0f, true},
        {100, 0.5f, 0.5f, false},   {-300, 30.0f, 27.3067f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.scale));
        AddOnRecord record;
        record.ImageWidth = Integer(c.width);
        record.ImageHeight = 10;
        record.ScaleX = c.scale;
        record.Title = "kept";
        EXPECT_EQ(clampAddOnScale(record), c.changed);
        EXPECT_NEAR(record.ScaleX, c.expected, 1e-3);
        EXPECT_EQ(record.ScaleY, 1.0f);
        EXPECT_EQ(record.Title, "kept");
    }
}

// The faults seen: an add-on record with a scale of 1e4 (a picture of 100 x 100) crashed the
// renderers after 3 GB; 500 add-ons of 4000 x 4000 pixels took 6 GB (200 show it). Drawn now only where they
// show, they take no more memory than a normal map.
class LargeAddOns : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.writePalette("Basic", PaletteKind::Standalone, 3, 1);
        m_loaded = std::make_unique<LoadedPalette>(m_folder.path());
        ASSERT_TRUE(m_loaded->load("Basic"));
    }

    void addAddOns(int count, float scale)
    {
        for (int i = 1; i <= count; ++i) {
            AddOn addOn;
            addOn.record.ImageWidth = 100;
            addOn.record.ImageHeight = 100;
            addOn.record.ScaleX = scale;
            addOn.record.ScaleY = -scale;
            addOn.record.AnchorColumn = Integer(i % 15);
            addOn.record.AnchorRow = Integer(i % 17);
            m_loaded->map.AddOns.push_back(addOn);
            m_loaded->store.setAddOnPicture(i, storePicture(positionPicture(100, 100)));
        }
    }

    ProgramFolder m_folder;
    std::unique_ptr<LoadedPalette> m_loaded;
};

TEST_F(LargeAddOns, RenderInBoundedMemory)
{
    struct Case {
        int count;
        float scale;
    };
    // Sizes straight in the model, as no file can give them any more: the renderers stand on their own.
    for (const Case& c : {Case{1, 1e4f}, Case{1, 2e9f}, Case{200, 40.0f}}) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.scale));
        m_loaded->map.AddOns.clear();
        addAddOns(c.count, c.scale);
        const long before = residentMemoryMb();
        resetPeakMemory();
        {
            LargeRenderer large(m_loaded->map, m_loaded->palette, m_loaded->store);
            const QImage low = large.renderLargeMap(QRect(0, 0, HalfMapWidth, HalfMapHeight), 2, {});
            EXPECT_FALSE(low.isNull());
            ScreenRenderer screen(m_loaded->map, m_loaded->palette, m_loaded->store);
            screen.setViewSize(QSize(800, 600));
            screen.UpdateMapSeq();
        }
        // A low-resolution render holds a few pictures of 1537 x 1888 (11 MB each); the scaled
        // pictures kept for the screen take at most 192 MB.
        EXPECT_LT(peakMemoryMb() - before, 320);
    }
}

}  // namespace
}  // namespace tavelin::test
