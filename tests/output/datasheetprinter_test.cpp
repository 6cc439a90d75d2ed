#include "output/datasheetprinter.h"

#include "output/outputfixture.h"
#include "support/runprocess.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

struct DataSheetPrinterTest : ::testing::Test {
    test::ProgramFolder folder;
    std::unique_ptr<test::LoadedPalette> loaded;
    test::TempFolder out;

    void SetUp() override
    {
        test::writeOutputProgramFolder(folder);
        loaded = std::make_unique<test::LoadedPalette>(folder.path());
        ASSERT_TRUE(loaded->load("Basic"));
        MapModel& map = loaded->map;
        // Terrain 2 has a height of 2 (game data); feature 3 with no CF or height has none.
        for (int row = 0; row < 6; ++row) {
            map.Grid(4, row).Terrain = 2;
            map.Grid(5, row).Feature = 3;
        }
        map.Properties.MapTitle = "Ridge";
    }

    // The page of a PDF as a picture, 72 pixels to the inch.
    QImage pageImage(const fs::path& pdf, int page)
    {
        const std::string p = std::to_string(page);
        const test::ProcessResult r = test::runProgram(
            "pdftoppm", {"-png", "-r", "72", "-f", p, "-l", p, "-singlefile", pdf.string(), (out / "page").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return QImage(QString::fromStdString((out / "page.png").string()));
    }

    // The crater add-on (420 x 300) anchored at 0303, mirrored and turned as asked, with its picture
    // loaded; the data sheet of the map is then printed to `name` in the output folder.
    fs::path printWithCrater(float scaleX, int quarterTurns, const char* name)
    {
        MapModel& map = loaded->map;
        AddOn addOn;
        addOn.record.Title = "Crater";
        addOn.record.FileName = "crater.gif";
        addOn.record.ImageWidth = 420;
        addOn.record.ImageHeight = 300;
        addOn.record.ScaleX = scaleX;
        addOn.record.ScaleY = 1.0f;
        addOn.record.QuarterTurns = Integer(quarterTurns);
        addOn.record.AnchorColumn = 3;
        addOn.record.AnchorRow = 3;
        map.AddOns.push_back(addOn);
        loaded->store.loadAddOnPictures(map);
        const fs::path pdf = out / name;
        EXPECT_EQ(saveMapDataSheetPdf(map, loaded->palette, loaded->store, "ridge.vrx", QPageSize::Letter, pdf), "");
        return pdf;
    }
};

std::string pdfText(const fs::path& pdf, int page)
{
    const std::string p = std::to_string(page);
    return test::runProgram("pdftotext", {"-f", p, "-l", p, pdf.string(), "-"}).out;
}

std::string pageSize(const fs::path& pdf, int page)
{
    const std::string p = std::to_string(page);
    const std::string info = test::runProgram("pdfinfo", {"-f", p, "-l", p, pdf.string()}).out;
    const std::string key = "Page    " + p + " size:";
    const std::size_t at = info.find(key);
    if (at == std::string::npos)
        return info;
    const std::size_t value = info.find_first_not_of(' ', at + key.size());
    return info.substr(value, info.find(" pts", value) - value);
}

// How many pixels of the strip between x0 and x1 are (almost) the colour; PDF pictures are JPEG.
int pixelsNear(const QImage& image, int x0, int x1, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1 && x < image.width(); ++x)
            n += test::near(image.pixel(x, y), colour, 8) ? 1 : 0;
    return n;
}

// The way a print job calls it: after a landscape map sheet, on a new portrait page of the same job.
TEST_F(DataSheetPrinterTest, FollowsMapSheetsOnANewPortraitPage)
{
    const fs::path pdf = out / "job.pdf";
    QPdfWriter writer(QString::fromStdString(pdf.string()));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                     QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    QPainter painter(&writer);
    painter.drawText(QPointF(500, 500), QStringLiteral("Map sheet 1"));
    const QTransform before = painter.transform();
    const DataSheetPrinted printed = printMapDataSheet(painter, writer, loaded->map, loaded->palette, loaded->store,
                                                       "/maps/ridge.vrx", DataSheetStart::NewPage);
    EXPECT_EQ(painter.transform(), before);
    ASSERT_TRUE(painter.end());

    EXPECT_TRUE(printed.ok);
    EXPECT_EQ(printed.pages, 1);
    EXPECT_NEAR(printed.usableWidth, 8.0 - 0.4, 1e-6);
    EXPECT_NEAR(printed.usableHeight, 10.5 - 0.4, 1e-6);
    EXPECT_EQ(pageSize(pdf, 1), "792 x 612");
    EXPECT_EQ(pageSize(pdf, 2), "612 x 792");
    EXPECT_NE(pdfText(pdf, 1).find("Map sheet 1"), std::string::npos);
    const std::string sheet = pdfText(pdf, 2);
    for (const char* text : {"Map Data Sheet", "Ridge", "/maps/ridge.vrx", "Graphic 0.2", "0501, 0502", "Page 1"})
        EXPECT_NE(sheet.find(text), std::string::npos) << text;
    EXPECT_EQ(sheet.find("Graphic 3.3"), std::string::npos);

    // The graphic column shows the terrain's own picture; the feature without data is not drawn.
    const QImage page = pageImage(pdf, 2);
    ASSERT_FALSE(page.isNull());
    const int x1 = int((0.25 + 0.2) * 72), x2 = int((0.25 + 0.9) * 72);
    EXPECT_GT(pixelsNear(page, x1, x2, test::graphicColour(Layer::Terrain, 2)), 400);
    EXPECT_EQ(pixelsNear(page, 0, page.width(), test::graphicColour(Layer::Features, 3)), 0);
}

// An empty map prints the header, the column header row and the footer: one page.
TEST_F(DataSheetPrinterTest, EmptyMapPrintsHeaderAndFooterOnly)
{
    clearAllCells(loaded->map, loaded->palette);
    const fs::path pdf = out / "empty.pdf";
    ASSERT_EQ(saveMapDataSheetPdf(loaded->map, loaded->palette, loaded->store, "empty.vrx", QPageSize::A4, pdf), "");
    const test::ProcessResult info = test::runProgram("pdfinfo", {pdf.string()});
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    const std::string text = pdfText(pdf, 1);
    for (const char* expected : {"Map Data Sheet", "Hex Locations:", "Printed by Korvane Map", "Page 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Graphic 0."), std::string::npos);
}

// An add-on wider than tall fills the picture's width from the top; mirrored, its right side is
// the image's left.
TEST_F(DataSheetPrinterTest, AddOnPicturesKeepTheirShapeAndMirroring)
{
    const fs::path pdf = printWithCrater(-1.0f, 0, "addon.pdf");
    EXPECT_NE(pdfText(pdf, 1).find("Crater"), std::string::npos);

    // The crater image is a disc whose red grows to the right and blue downwards: mirrored, the
    // reddest part of the disc lies on the picture's left.
    const QImage page = pageImage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    const int x1 = int((0.25 + 0.2) * 72), x2 = int((0.25 + 0.9) * 72);
    int reddestX = -1, reddest = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = x1; x < x2; ++x) {
            const QRgb p = page.pixel(x, y);
            if (std::abs(qGreen(p) - 90) < 12 && qRed(p) > reddest) {
                reddest = qRed(p);
                reddestX = x;
            }
        }
    ASSERT_GE(reddestX, 0);
    EXPECT_LT(reddestX, (x1 + x2) / 2);
}

// Turned a quarter clockwise, the crater's red side (the picture's right) lies at the bottom.
TEST_F(DataSheetPrinterTest, ATurnedAddOnsPictureStandsTurned)
{
    const fs::path pdf = printWithCrater(1.0f, 1, "turned.pdf");
    const QImage page = pageImage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    const int x1 = int((0.25 + 0.2) * 72), x2 = int((0.25 + 0.9) * 72);
    QRect disc;
    int reddestY = -1, reddest = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = x1; x < x2; ++x) {
            const QRgb p = page.pixel(x, y);
            if (std::abs(qGreen(p) - 90) >= 12 || std::max(qRed(p), qBlue(p)) < 120)
                continue;  // not the crater's disc
            disc |= QRect(x, y, 1, 1);
            if (qRed(p) > reddest) {
                reddest = qRed(p);
                reddestY = y;
            }
        }
    ASSERT_FALSE(disc.isEmpty());
    EXPECT_GT(reddestY, disc.center().y());
}

}  // namespace
}  // namespace tavelin
