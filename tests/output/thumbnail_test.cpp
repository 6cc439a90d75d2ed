#include "outputfixture.h"

#include "output/imagesurface.h"
#include "output/thumbnail.h"
#include "render/screenrenderer.h"
#include "render/textstyle.h"

#include <QBuffer>
#include <QImageReader>

namespace tavelin::test {
namespace {

QImage decode(const Bytes& bytes)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    return reader.read();
}

class Thumbnail : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.writePalette("Basic", PaletteKind::Standalone, 3, 1);
        m_loaded = std::make_unique<LoadedPalette>(m_folder.path());
        ASSERT_TRUE(m_loaded->load("Basic"));
    }

    ProgramFolder m_folder;
    std::unique_ptr<LoadedPalette> m_loaded;
};

// The thumbnail is the sheet, corner to corner: the first and the last sheet hex stand at its
// corners, in the same proportion as on the sheet (13.856 x 17 map units).
TEST_F(Thumbnail, IsTheSheetAreaOfTheScreenMap)
{
    MapModel& map = m_loaded->map;
    changeLayerValue(map, map.Grid(0, 0), Layer::Terrain, 2);
    changeLayerValue(map, map.Grid(14, 16), Layer::Terrain, 3);
    changeLayerValue(map, map.Grid(7, 8), Layer::Terrain, 2);
    const Bytes bytes = mapThumbnail(map, m_loaded->palette, m_loaded->store);
    const QImage picture = decode(bytes);
    ASSERT_EQ(picture.size(), QSize(360, 440));
    for (auto [col, row, graphic] : {std::tuple{0, 0, 2}, {14, 16, 3}, {7, 8, 2}}) {
        const QPointF centre = hexCentreUnits(col, row);
        // A little below the centre, clear of the first hex number; JPG blurs the colours a little.
        const QPoint at(int(centre.x() / SheetRight * 360), int(centre.y() / SheetBottom * 440) + 6);
        EXPECT_TRUE(near(picture.pixel(at), graphicColour(0, graphic), 12)) << col << "," << row;
    }
    // Away from the painted hexes the sheet shows the map colour, up to its edges.
    EXPECT_TRUE(near(picture.pixel(180, 100), colourOf(map.Properties.MapColor).rgb(), 12));
}

TEST_F(Thumbnail, IsAJpgOf72DotsPerInchThatTheMapFileCarries)
{
    const Bytes bytes = mapThumbnail(m_loaded->map, m_loaded->palette, m_loaded->store);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(jpgDensityOf(bytes), (JpgDensity{1, 72, 72}));
    EXPECT_LT(bytes.size(), std::size_t(MaxThumbnailBytes));

    TempFolder out;
    const auto file = out / "thumb.vrx";
    ASSERT_EQ(writeMap(file, m_loaded->map, m_loaded->palette, bytes), "");
    const MapHeader header = readMapHeader(file);
    ASSERT_TRUE(header.valid);
    EXPECT_EQ(header.thumbnail, bytes);
    EXPECT_EQ(decode(header.thumbnail).size(), QSize(360, 440));
}

// Cut from any screen map picture, whatever the zoom: the sheet frame's corners fall on the
// thumbnail's corners.
TEST_F(Thumbnail, CutFromAScreenMapOfAnySize)
{
    for (const int zoom : {3, 6, 10}) {
        ScreenRenderer screen(m_loaded->map, m_loaded->palette, m_loaded->store);
        screen.setViewSize(manualZoomMapSize(zoom));
        screen.UpdateMapSeq();
        const QRect sheet = thumbnailSourceRect(screen.image().size());
        const QRectF frame(screen.geometry().toPixels({0, 0}), screen.geometry().toPixels({SheetRight, SheetBottom}));
        EXPECT_LE(std::abs(sheet.left() - frame.left()), 1.0) << zoom;
        EXPECT_LE(std::abs(sheet.top() - frame.top()), 1.0) << zoom;
        EXPECT_LE(std::abs(sheet.left() + sheet.width() - frame.right()), 1.5) << zoom;
        EXPECT_LE(std::abs(sheet.top() + sheet.height() - frame.bottom()), 1.5) << zoom;
        EXPECT_EQ(thumbnailPicture(screen.image()).size(), QSize(360, 440)) << zoom;
    }
}

}  // namespace
}  // namespace tavelin::test
