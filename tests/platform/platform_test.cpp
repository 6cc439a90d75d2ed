#include "platform/colourquantiser.h"
#include "platform/giffile.h"
#include "platform/hexpicture.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"
#include "model/binaryio.h"
#include "model/filesystem.h"
#include "support/tempfolder.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavelin {
namespace {

QImage decodeGif(const Bytes& bytes)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "GIF");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(HexPicture, PixelsOfTheHex)
{
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {143, 143, true}, {15, 143, true},  {14, 143, false}, {271, 143, true}, {272, 143, false},
        {143, 32, true},  {143, 31, false}, {143, 254, true}, {143, 255, false}, {79, 32, true},
        {78, 32, false},  {207, 32, true},  {208, 32, false}, {79, 254, true},  {0, 0, false},
        {48, 88, true},   {47, 87, false},  {286, 286, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInsideHexPicture(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// A mirrored or flipped graphic must cover exactly the same pixels, or variants would grow fringes.
TEST(HexPicture, ShapeIsSymmetricAndMatchesTheMask)
{
    const QImage mask = makeHexMask();
    ASSERT_EQ(mask.size(), QSize(HexPictureSize, HexPictureSize));
    int inside = 0;
    for (int y = 0; y < HexPictureSize; ++y)
        for (int x = 0; x < HexPictureSize; ++x) {
            const bool in = isInsideHexPicture(x, y);
            inside += in;
            ASSERT_EQ(in, isInsideHexPicture(286 - x, y));
            ASSERT_EQ(in, isInsideHexPicture(x, 286 - y));
            ASSERT_EQ(mask.pixel(x, y), in ? qRgb(255, 255, 255) : KeyColour);
        }
    // About the area of a 256 x 222 hex (3/4 of the bounding box).
    EXPECT_NEAR(inside, 0.75 * 257 * 223, 300);
}

TEST(HexPicture, SideMidpointsLieOnTheSides)
{
    const QPointF centre = hexCentre();
    for (int side = 1; side <= 6; ++side) {
        const QPointF m = hexSideMidpoint(side);
        const QPointF d = m - centre;
        EXPECT_NEAR(std::hypot(d.x(), d.y()), 111.0, 0.5) << side;
        // Just inside the midpoint is in the hex, just outside is not.
        const QPointF in = m + 2 * hexSideInward(side), out = m - 2 * hexSideInward(side);
        EXPECT_TRUE(isInsideHexPicture(int(in.x()), int(in.y()))) << side;
        EXPECT_FALSE(isInsideHexPicture(int(out.x()), int(out.y()))) << side;
    }
    EXPECT_EQ(hexSideMidpoint(1), QPointF(143.5, 32.5));
    EXPECT_EQ(hexSideMidpoint(4), QPointF(143.5, 254.5));
}

QImage gradientWithKey()
{
    QImage image(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) * 255 / 498));
    for (int y = 50; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixel(x, y, KeyColour);
    // Colours one step from the key must never become the key.
    image.setPixel(10, 10, qRgb(254, 0, 255));
    image.setPixel(11, 10, qRgb(255, 1, 255));
    image.setPixel(12, 10, qRgb(255, 0, 254));
    return image;
}

TEST(Gif, FewColoursRoundTripExactly)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(KeyColour);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            image.setPixel(x, y, qRgb((x % 10) * 20, (y % 10) * 20, 100));
    const QImage back = decodeGif(encodeGif(image));
    ASSERT_EQ(back.size(), image.size());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST(Gif, ManyColoursKeepTheKeyExactAndNothingElseBecomesIt)
{
    const QImage image = gradientWithKey();
    const Bytes bytes = encodeGif(image);
    ASSERT_FALSE(bytes.empty());
    const QImage back = decodeGif(bytes);
    ASSERT_EQ(back.size(), image.size());
    double error = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
            ASSERT_EQ(isKeyColour(a), isKeyColour(b)) << x << "," << y;
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // A fair approximation: on average a few steps per channel.
    EXPECT_LT(error / (3.0 * image.width() * image.height()), 6.0);
    // The same picture always gives the same bytes.
    EXPECT_EQ(encodeGif(image), bytes);
    const IndexedPicture indexed = quantisePicture(image);
    EXPECT_LE(indexed.colours.size(), 256u);
    EXPECT_EQ(indexed.colours[0], KeyColour);
}

TEST(Gif, WriteIsAtomicAndReportsFailure)
{
    test::TempFolder folder;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    EXPECT_EQ(writeGif(folder / "a.gif", image), "");
    const PictureReadResult read = readPicture(folder / "a.gif");
    ASSERT_EQ(read.status, PictureReadStatus::Ok);
    EXPECT_EQ(read.image.pixel(3, 3), qRgb(10, 20, 30));
    EXPECT_NE(writeGif(folder / "no-such-folder" / "a.gif", image), "");
    EXPECT_NE(writeGif(folder / "b.gif", QImage()), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "b.gif"));
}

TEST(Pictures, MissingAndUndecodableAreToldApart)
{
    test::TempFolder folder;
    EXPECT_EQ(readPicture(folder / "none.gif").status, PictureReadStatus::Missing);
    folder.write("bad.gif", "GIF89a but not really a picture");
    EXPECT_EQ(readPicture(folder / "bad.gif").status, PictureReadStatus::Undecodable);
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    EXPECT_EQ(writePicture(folder / "p.png", image, "PNG"), "");
    const PictureReadResult read = readPicture(folder / "p.png");
    ASSERT_EQ(read.status, PictureReadStatus::Ok);
    EXPECT_EQ(read.image.size(), QSize(5, 4));
    EXPECT_NE(writePicture(folder / "missing" / "p.png", image, "PNG"), "");
}

// GIF pictures of the palettes take a quicker decoder than Qt's: a picture must read exactly as Qt
// reads it, whatever its size and colours, and a damaged file must still be told apart.
TEST(PictureFiles, GifsReadAsQtReadsThem)
{
    test::TempFolder folder;
    QRandomGenerator random(42);
    for (const QSize size : {QSize(287, 287), QSize(1, 1), QSize(37, 5), QSize(3, 200)}) {
        QImage picture(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, random.bounded(4) == 0 ? KeyColour : (0xFF000000u | random.generate()));
        const std::filesystem::path file = folder / "p.gif";
        ASSERT_EQ(writeGif(file, picture), "");
        QImageReader qt(QString::fromStdString(file.string()));
        const QImage expected = qt.read().convertToFormat(QImage::Format_ARGB32);
        const PictureReadResult read = readPicture(file);
        ASSERT_EQ(read.status, PictureReadStatus::Ok);
        EXPECT_EQ(read.image, expected) << size.width() << "x" << size.height();
    }
    Bytes bytes;
    ASSERT_TRUE(readWholeFile(folder / "p.gif", bytes));
    bytes.resize(20);
    ASSERT_EQ(writeFileAtomically(folder / "cut.gif", bytes), "");
    EXPECT_EQ(readPicture(folder / "cut.gif").status, PictureReadStatus::Undecodable);
}

// A GIF whose pixels name colours beyond its colour table (a damaged or hostile file) is not
// taken by the quicker decoder, wherever in a row such a pixel lies: it reads as Qt reads it.
TEST(PictureFiles, IndicesBeyondTheColourTableReadAsQtReadsThem)
{
    test::TempFolder folder;
    for (const int at : {5, 17, 35}) {  // among the first sixteen pixels of the row, the next sixteen, after them
        // Three colours make a table of four entries, numbered by value: the lone white pixel
        // takes the third.
        QImage picture(37, 3, QImage::Format_ARGB32);
        picture.fill(qRgb(10, 200, 30));
        for (int x = 0; x < picture.width(); x += 2)
            picture.setPixel(x, 0, qRgb(0, 0, 255));
        picture.setPixel(at, 1, qRgb(250, 250, 250));
        Bytes bytes = encodeGif(picture);
        ASSERT_GE(bytes.size(), 13u + 12u);
        ASSERT_EQ(bytes[10] & 0x87, 0x81) << "a global table of four entries";
        // Cut the table to two entries: the third colour's index now lies beyond it.
        bytes[10] = std::uint8_t(bytes[10] & ~0x07);
        bytes.erase(bytes.begin() + 13 + 6, bytes.begin() + 13 + 12);
        const std::filesystem::path file = folder / "beyond.gif";
        ASSERT_EQ(writeFileAtomically(file, bytes), "");
        const QImage expected = decodeGif(bytes);
        const PictureReadResult read = readPicture(file);
        if (expected.isNull()) {
            EXPECT_EQ(read.status, PictureReadStatus::Undecodable) << at;
            continue;
        }
        // Taking the first table entry for the lost colour would show here.
        ASSERT_NE(expected.pixel(at, 1), qRgb(0, 0, 255)) << at;
        ASSERT_EQ(read.status, PictureReadStatus::Ok) << at;
        EXPECT_EQ(read.image, expected) << at;
    }
}

// A small file declaring a huge picture is refused before a decoder allocates anything for it: the
// GIF's screen or any of its frames, a PNG's header.
TEST(PictureFiles, AHugeDeclaredSizeIsRefusedUndecoded)
{
    test::TempFolder folder;
    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(qRgb(10, 20, 30));
    const Bytes gif = encodeGif(small);
    const std::uint8_t frame[] = {0x2C, 0, 0, 0, 0, 8, 0, 8, 0};
    const auto frameAt = std::size_t(std::search(gif.begin(), gif.end(), std::begin(frame), std::end(frame)) - gif.begin());
    ASSERT_LT(frameAt, gif.size());
    auto setSize = [](Bytes& bytes, std::size_t at, int width, int height) {
        bytes[at] = std::uint8_t(width), bytes[at + 1] = std::uint8_t(width >> 8);
        bytes[at + 2] = std::uint8_t(height), bytes[at + 3] = std::uint8_t(height >> 8);
    };
    Bytes hugeScreen = gif, hugeFrame = gif;
    setSize(hugeScreen, 6, 30000, 30000);
    setSize(hugeFrame, frameAt + 5, 30000, 20);

    // A PNG's size is in its header chunk, which carries a checksum of its own.
    Bytes png;
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        png.assign(buffer.data().begin(), buffer.data().end());
    }
    auto putBig = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
    };
    putBig(16, 30000);
    putBig(20, 30000);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    putBig(29, ~crc);

    const struct {
        const char* name;
        const Bytes& bytes;
        QSize declared;
    } cases[] = {{"screen.gif", hugeScreen, {30000, 30000}},
                 {"frame.gif", hugeFrame, {30000, 20}},
                 {"header.png", png, {30000, 30000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(writeFileAtomically(folder / c.name, c.bytes), "");
        const PictureReadResult read = readPicture(folder / c.name, MaxPalettePictureSide);
        EXPECT_EQ(read.status, PictureReadStatus::TooLarge);
        EXPECT_EQ(read.declared, c.declared);
        EXPECT_TRUE(read.image.isNull());
    }
    // The wider bound of other pictures still holds their area to what a decoder may take.
    Bytes wide = gif;
    setSize(wide, 6, 16000, 16000);
    ASSERT_EQ(writeFileAtomically(folder / "wide.gif", wide), "");
    EXPECT_EQ(readPicture(folder / "wide.gif").status, PictureReadStatus::TooLarge);
    ASSERT_EQ(writeFileAtomically(folder / "small.gif", gif), "");
    EXPECT_EQ(readPicture(folder / "small.gif", 8).status, PictureReadStatus::Ok) << "the bound itself is allowed";
    EXPECT_EQ(readPicture(folder / "small.gif", 7).status, PictureReadStatus::TooLarge);
}

TEST(KeyColour, BecomesTransparentOnce)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, KeyColour);
    image.setPixel(1, 0, qRgb(254, 0, 255));
    image.setPixel(2, 0, qRgba(255, 0, 255, 0)); // a GIF's transparent magenta
    const QImage alpha = keyColourToAlpha(image);
    EXPECT_EQ(alpha.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(alpha.pixel(0, 0)), 0);
    EXPECT_EQ(alpha.pixel(1, 0), qRgb(254, 0, 255));
    EXPECT_EQ(qAlpha(alpha.pixel(2, 0)), 0);
    EXPECT_TRUE(keyColourToAlpha(QImage()).isNull());
}

// Opaque pictures take a quicker way than pictures with translucent pixels of their own; both must
// give exactly Qt's premultiplied form with the key colour cleared, and leave the source alone.
TEST(KeyColour, GivesQtsPremultipliedFormForOpaqueAndTranslucentPictures)
{
    // Rows of four pixels, and of eleven: the odd pixel is then in the groups of four or after them.
    for (const QPoint odd : {QPoint(2, 1), QPoint(6, 2), QPoint(9, 1)})
    for (const int alpha : {255, 200, 0}) {
        QImage image(odd.x() < 4 ? 4 : 11, odd.x() < 4 ? 2 : 3, QImage::Format_ARGB32);
        image.fill(qRgb(10, 200, 30));
        image.setPixel(1, 0, KeyColour);
        image.setPixel(image.width() - 1, image.height() - 1, KeyColour);
        image.setPixel(odd, qRgba(90, 180, 250, alpha));
        QImage expected = image.copy();
        expected.setPixel(1, 0, 0);
        expected.setPixel(image.width() - 1, image.height() - 1, 0);
        expected = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage before = image.copy();
        EXPECT_EQ(keyColourToAlpha(image), expected) << alpha << " at " << odd.x() << "," << odd.y();
        EXPECT_EQ(image, before) << "the source picture is not changed";
    }
}

// A freshly decoded picture handed over as the last reference is changed where it lies: loading a
// palette must not hold every picture twice while it decodes.
TEST(KeyColour, TheLastReferenceIsChangedInPlace)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(3, 4, KeyColour);
    const uchar* pixels = image.constBits();
    const QImage alpha = keyColourToAlpha(std::move(image));
    EXPECT_EQ(alpha.constBits(), pixels);
    EXPECT_EQ(alpha.pixel(3, 4), 0u);
    EXPECT_EQ(alpha.pixel(0, 0), qRgb(10, 200, 30));
}

} // namespace
} // namespace tavelin
