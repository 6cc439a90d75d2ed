#include "renderfixture.h"

#include "render/composer.h"
#include "platform/scaling.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

namespace tavelin::test {
namespace {

// A premultiplied picture with noise inside the hex and transparency outside: every pixel differs
// from its mirror images, so any shift or asymmetry shows.
QImage noisyHex(quint32 seed)
{
    QRandomGenerator random(seed);
    QImage picture(HexPictureSize, HexPictureSize, QImage::Format_ARGB32);
    for (int y = 0; y < HexPictureSize; ++y)
        for (int x = 0; x < HexPictureSize; ++x)
            picture.setPixel(x, y, isInsideHexPicture(x, y) ? (0xFF000000u | random.generate()) : KeyColour);
    return storePicture(picture);
}

std::vector<QPoint> coveredPixels(const QImage& target, QRgb background)
{
    std::vector<QPoint> covered;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            if (target.pixel(x, y) != background)
                covered.emplace_back(x, y);
    return covered;
}

TEST(Scaling, CommutesExactlyWithMirroringAndFlipping)
{
    const QImage picture = noisyHex(7);
    for (const QSize size : {QSize(144, 144), QSize(102, 102), QSize(37, 37), QSize(290, 300), QSize(61, 23)}) {
        const QImage scaled = scalePicture(picture, size);
        ASSERT_EQ(scaled.size(), size);
        for (int variant = 1; variant <= 3; ++variant)
            EXPECT_EQ(scalePicture(variantPicture(picture, variant), size), variantPicture(scaled, variant))
                << size.width() << "x" << size.height() << " variant " << variant;
    }
    EXPECT_EQ(scalePicture(picture, picture.size()).cacheKey(), picture.cacheKey()) << "no copy at the same size";
}

TEST(Scaling, AveragesTheAreaUnderEachPixel)
{
    QImage picture(4, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(0, 0, qRgb(200, 100, 40));
    picture.setPixel(1, 0, qRgb(200, 100, 40));
    picture.setPixel(0, 1, qRgb(200, 100, 40));
    picture.setPixel(1, 1, qRgb(200, 100, 40));
    const QImage half = scalePicture(picture, QSize(2, 1));
    EXPECT_EQ(half.pixel(0, 0), qRgb(200, 100, 40));
    EXPECT_EQ(half.pixel(1, 0), qRgb(0, 0, 0));
    const QImage third = scalePicture(picture, QSize(3, 1));  // the middle pixel straddles the edge
    EXPECT_EQ(third.pixel(1, 0), qRgb(100, 50, 20));
}

// Every alpha from clear to opaque, in valid premultiplied form (no channel above the alpha).
QImage translucentNoise(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int kind = int(random.bounded(4));
            const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : int(random.bounded(256));
            auto channel = [&] { return alpha == 0 ? 0 : int(random.bounded(alpha + 1)); };
            picture.setPixel(x, y, qRgba(channel(), channel(), channel(), alpha));
        }
    return picture;
}

// A turned picture drawn straight onto the target leaves exactly the pixels the painter leaves when
// it draws the turned copy: opaque, clear and translucent pixels over a noisy target, and wherever
// the picture is cut off by the target's edges.
TEST(Scaling, TurnedPicturesDrawnInPlaceAsThePainterDrawsTheirCopies)
{
    // Noise, and a picture like a hex: runs of opaque and of clear pixels of odd lengths, with
    // translucent pixels between them, so that runs start and end anywhere in a group of four.
    QImage blocks(37, 23, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x) {
            const int run = (x + 2 * y) % 13;
            blocks.setPixel(x, y, run < 6 ? qRgba(200, 30 + y, x, 255) : run < 11 ? 0u : qRgba(60, 20, 10, 100));
        }
    const QImage ground = translucentNoise({60, 50}, 4);
    for (const QImage& picture : {translucentNoise({37, 23}, 3), blocks})
    for (const QPoint at : {QPoint(5, 7), QPoint(-9, 3), QPoint(40, -6), QPoint(30, 40), QPoint(-36, -22),
                            QPoint(60, 10), QPoint(0, 0)}) {
        for (int variant = 0; variant < 4; ++variant) {
            QImage expected = ground.copy();
            QPainter painter(&expected);
            painter.drawImage(at, variantPicture(picture, variant));
            painter.end();
            QImage drawn = ground.copy();
            drawPictureVariant(drawn, at, ComposedPicture{picture, picture.rect()}, variant);
            EXPECT_EQ(drawn, expected) << "at " << at.x() << "," << at.y() << " variant " << variant;
        }
    }
}

// Drawing only the part of a scaled picture that is not fully transparent leaves exactly the pixels
// that drawing the whole picture leaves, as drawn and turned: pictures transparent but for a band,
// a spot, a single pixel, nothing at all, or nowhere, over a noisy target, and wherever the target
// clips them.
TEST(Scaling, TheUsedPartOfAPictureDrawsAsTheWholePicture)
{
    struct Case {
        const char* name;
        QRect painted;  // where the picture is not transparent (empty: nowhere)
        QRect alsoPainted = {};
    };
    const QSize side(41, 37);
    const Case cases[] = {
        {"a band along the top", QRect(0, 0, 41, 6)},
        {"a spot in the middle", QRect(12, 9, 10, 14)},
        {"one pixel at the lower right", QRect(40, 36, 1, 1)},
        {"everywhere", QRect(QPoint(0, 0), side)},
        {"nowhere", QRect()},
        // A cross: rows in the middle reach further left and right than the top and bottom ones.
        {"a cross", QRect(15, 0, 8, 37), QRect(0, 14, 41, 6)},
        {"two spots, the lower one wider", QRect(18, 3, 4, 4), QRect(2, 25, 38, 5)},
    };
    const QImage ground = translucentNoise({60, 50}, 4);
    for (const Case& c : cases) {
        QImage picture(side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(c.painted.topLeft(), translucentNoise(c.painted.size(), 7));
            if (!c.alsoPainted.isEmpty())
                painter.drawImage(c.alsoPainted.topLeft(), translucentNoise(c.alsoPainted.size(), 8));
        }
        CompositionCache cache;
        const ComposedPicture composed = cache.composeUsed(picture, side, 0);
        EXPECT_EQ(composed.image, picture) << c.name;
        // Noise has transparent pixels of its own: the used part lies within the painted one.
        EXPECT_TRUE(c.painted.united(c.alsoPainted).contains(composed.used) || composed.used.isEmpty()) << c.name;
        for (const QPoint at : {QPoint(5, 7), QPoint(-9, 3), QPoint(40, -6), QPoint(30, 40), QPoint(-36, -22)}) {
            QImage expected = ground.copy();
            QPainter(&expected).drawImage(at, picture);
            QImage drawn = ground.copy();
            {
                QPainter painter(&drawn);
                drawUsedPart(painter, at, composed);
            }
            EXPECT_EQ(drawn, expected) << c.name << " at " << at.x() << "," << at.y();
            for (int variant = 1; variant < 4; ++variant) {
                QImage turnedExpected = ground.copy();
                QPainter(&turnedExpected).drawImage(at, variantPicture(picture, variant));
                QImage turned = ground.copy();
                drawPictureVariant(turned, at, composed, variant);
                EXPECT_EQ(turned, turnedExpected) << c.name << " at " << at.x() << "," << at.y() << " variant " << variant;
            }
        }
    }
}

class Compose : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new ProgramFolder;
        s_folder->writePalette("Basic", PaletteKind::Standalone, 2, 0);
        s_loaded = new LoadedPalette(s_folder->path());
        ASSERT_TRUE(s_loaded->load("Basic"));
    }
    static void TearDownTestSuite()
    {
        delete s_loaded;
        delete s_folder;
    }
    static ProgramFolder* s_folder;
    static LoadedPalette* s_loaded;
};
ProgramFolder* Compose::s_folder = nullptr;
LoadedPalette* Compose::s_loaded = nullptr;

constexpr QRgb Ground = qRgb(0, 0, 0);

TEST_F(Compose, KeyColouredPixelsNeverReachTheTarget)
{
    // Terrain 1 is marked; whatever the size and variant, outside the hex the target stays as it was.
    for (int side : {287, 144, 102, 53}) {
        for (int variant = 0; variant < 4; ++variant) {
            QImage target(side + 20, side + 20, QImage::Format_ARGB32_Premultiplied);
            target.fill(Ground);
            ComposeGraphic(target, s_loaded->store, 0, 1, 10 + ((variant & 1) ? side : 0),
                           10 + ((variant & 2) ? side : 0), (variant & 1) ? -side : side, (variant & 2) ? -side : side);
            EXPECT_EQ(target.pixel(10, 10), Ground);
            EXPECT_EQ(target.pixel(10 + side - 1, 10 + side - 1), Ground);
            EXPECT_EQ(target.pixel(10 + side / 2, 10 + 2), Ground) << "above the hex's top side";
            // No trace of the key colour anywhere: every changed pixel is a blend of the ground and
            // the hex's own colours, none of which has much blue.
            for (const QPoint& p : coveredPixels(target, Ground))
                ASSERT_LT(qBlue(target.pixel(p)), 45)
                    << side << " variant " << variant << " at " << p.x() << "," << p.y();
        }
    }
}

TEST_F(Compose, VariantThreeIsThePictureTurnedHalfwayRound)
{
    const QImage& picture = *s_loaded->store.picture(0, 1);
    const QImage turned = picture.transformed(QTransform().rotate(180));
    ASSERT_EQ(turned.size(), picture.size());
    QImage target(HexPictureSize, HexPictureSize, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    ComposeGraphic(target, s_loaded->store, 0, 1, HexPictureSize, HexPictureSize, -HexPictureSize, -HexPictureSize);
    EXPECT_EQ(target, turned.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The mark moved to the lower right, without a one-pixel shift.
    EXPECT_EQ(target.pixel(286 - 60, 286 - 70), qRgb(250, 250, 10));
    EXPECT_EQ(target.pixel(286 - 100, 286 - 90), picture.pixel(100, 90));
}

TEST_F(Compose, MirroredPaintsCoverExactlyTheSamePixels)
{
    for (int side : {287, 144, 102, 85, 37}) {
        std::vector<QPoint> first;
        for (int variant = 0; variant < 4; ++variant) {
            QImage target(side, side, QImage::Format_ARGB32_Premultiplied);
            target.fill(Ground);
            ComposeGraphic(target, s_loaded->store, 3, 2, (variant & 1) ? side : 0, (variant & 2) ? side : 0,
                           (variant & 1) ? -side : side, (variant & 2) ? -side : side);
            const std::vector<QPoint> covered = coveredPixels(target, Ground);
            if (variant == 0)
                first = covered;
            else
                EXPECT_EQ(covered, first) << "side " << side << " variant " << variant;
        }
        EXPECT_FALSE(first.empty());
    }
}

TEST_F(Compose, MirroredPaintCoversColumnsBelowItsStartingEdge)
{
    // x = S, w = -S covers columns S - 1 down to 0: the picture's first column lands in column S - 1.
    const QImage& picture = *s_loaded->store.picture(0, 1);
    QImage target(HexPictureSize, HexPictureSize, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    ComposeGraphic(target, s_loaded->store, 0, 1, HexPictureSize, 0, -HexPictureSize, HexPictureSize);
    for (int y = 0; y < HexPictureSize; y += 7)
        for (int x = 0; x < HexPictureSize; x += 5)
            ASSERT_EQ(target.pixel(HexPictureSize - 1 - x, y), picture.pixel(x, y)) << x << "," << y;
}

TEST_F(Compose, NumbersBeyondThePaletteDrawTheMissingGraphicPicture)
{
    EXPECT_EQ(graphicPicture(s_loaded->store, 0, 99), &s_loaded->store.missingPicture());
    EXPECT_EQ(graphicPicture(s_loaded->store, 0, 0), nullptr);
    EXPECT_EQ(graphicPicture(s_loaded->store, 5, 1), graphicPicture(s_loaded->store, 4, 1))
        << "upper paths use the Paths group";
    EXPECT_EQ(graphicPicture(s_loaded->store, GraphicKind::CliffSide, 7), nullptr);
    EXPECT_EQ(graphicPicture(s_loaded->store, 55, 0), &hexMaskPicture());
}

TEST_F(Compose, CacheComposesEachPictureOncePerSizeAndVariant)
{
    CompositionCache cache;
    const QImage& picture = *s_loaded->store.picture(0, 1);
    const QImage a = cache.compose(picture, QSize(100, 100), 2);
    const QImage b = cache.compose(picture, QSize(100, 100), 2);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(cache.size(), 2u) << "the variant and the scaled picture as drawn";
    EXPECT_EQ(a, variantPicture(scalePicture(picture, QSize(100, 100)), 2));
}

}  // namespace
}  // namespace tavelin::test
