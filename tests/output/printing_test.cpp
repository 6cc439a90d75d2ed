// Printing map sheets into PDF files, checked with the PDF's own data: pages and their size, the
// image placed on each page at SW x SH inches, centred, and which part of the map it shows.

#include "outputfixture.h"

#include "output/printing.h"
#include "support/pdffacts.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace tavelin::test {
namespace {

class Printing : public OutputTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OutputTest::SetUp());
        paintBusyMap(m_loaded->map, m_loaded->store);
    }

    // A job on letter paper with the PDF's quarter-inch margins, laid out as the dialog does it.
    static PrintJob letterJob(PrintOrientation orientation, MapSizeType type = MapSizeType::Standard)
    {
        PrintJob job;
        job.layout.orientation = orientation;
        job.layout.mapType = type;
        job.layout.printInfoSheet = false;
        setPrintableArea(job.layout, pdfPageLayout(QPageSize(QPageSize::Letter), orientation));
        applyMapSize(job.layout);
        layoutFromMapSize(job.layout);
        return job;
    }

    std::string print(const PrintJob& job, const std::filesystem::path& file)
    {
        LargeRenderer r = renderer();
        return printMapToPdf(file, pdfPageLayout(QPageSize(QPageSize::Letter), job.layout.orientation), r, job);
    }
};

// Where an image of w x h inches centred on the printable area of a letter landscape page stands,
// in pixels of a page picture at `dpi`.
QRect centredOnLetterLandscape(double w, double h, int dpi)
{
    const double left = 0.25 + (10.5 - w) / 2, top = 0.25 + (8 - h) / 2;
    return QRect(QPoint(int(std::lround(left * dpi)), int(std::lround(top * dpi))),
                 QPoint(int(std::lround((left + w) * dpi)) - 1, int(std::lround((top + h) * dpi)) - 1));
}

void expectBoxNear(const QRect& actual, const QRect& expected, int tolerance)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

TEST_F(Printing, EveryMethodPrintsItsPagesAtScale)
{
    struct Case {
        const char* name;
        PrintOrientation orientation;
        MapSizeType type;
        bool high, single;
        int page;
        int pages;
        QSize image;           // the pixels of each placed image
        double width, height;  // inches on paper
    };
    const Case cases[] = {
        // Six renders of 1536 x 1258 pixels, each 8.95 x 7.33 inches.
        {"full resolution, several sheets",
         PrintOrientation::Landscape,
         MapSizeType::Standard,
         true,
         false,
         0,
         6,
         {1536, 1258},
         22 * MapAspect / 2,
         22.0 / 3},
        {"full resolution, page 4",
         PrintOrientation::Landscape,
         MapSizeType::Standard,
         true,
         false,
         4,
         1,
         {1536, 1258},
         22 * MapAspect / 2,
         22.0 / 3},
        {"full resolution, single sheet",
         PrintOrientation::Landscape,
         MapSizeType::Standard,
         true,
         true,
         0,
         1,
         {1785, 1356},
         10.4,
         7.9},
        {"half resolution, several sheets",
         PrintOrientation::Landscape,
         MapSizeType::Standard,
         false,
         false,
         0,
         6,
         {768, 629},
         22 * MapAspect / 2,
         22.0 / 3},
        {"half resolution, single sheet",
         PrintOrientation::Landscape,
         MapSizeType::Standard,
         false,
         true,
         0,
         1,
         {892, 678},
         10.4,
         7.9},
        // Fit to 1 Sheet prints from the half-resolution render even when High is chosen.
        {"fit to one sheet",
         PrintOrientation::Landscape,
         MapSizeType::FitToOneSheet,
         true,
         false,
         0,
         1,
         {1537, 1888},
         8 * MapAspect,
         8},
        {"portrait",
         PrintOrientation::Portrait,
         MapSizeType::Standard,
         true,
         false,
         0,
         9,
         {1024, 1258},
         22 * MapAspect / 3,
         22.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintJob job = letterJob(c.orientation, c.type);
        job.layout.highResolution = c.high;
        job.layout.singleSheet = c.single;
        job.layout.pageChoice = c.page;
        const auto file = m_out / "map.pdf";
        ASSERT_EQ(print(job, file), "");
        const PdfFacts pdf = pdfFacts(file);
        ASSERT_TRUE(pdf.read);
        ASSERT_EQ(int(pdf.pages.size()), c.pages);
        const QSizeF paper = c.orientation == PrintOrientation::Landscape ? QSizeF(11, 8.5) : QSizeF(8.5, 11);
        for (int page = 1; page <= c.pages; ++page) {
            EXPECT_NEAR(pdf.pages[std::size_t(page) - 1].width(), paper.width(), 0.01);
            EXPECT_NEAR(pdf.pages[std::size_t(page) - 1].height(), paper.height(), 0.01);
            const std::vector<PdfImage> images = pdf.imagesOn(page);
            ASSERT_EQ(images.size(), 1u) << "page " << page;
            EXPECT_NEAR(images[0].width, c.image.width(), 1);
            EXPECT_NEAR(images[0].height, c.image.height(), 1);
            // pdfimages states the resolution as placed, rounded: the image spans exactly the sheet.
            EXPECT_NEAR(images[0].xPpi, images[0].width / c.width, 1.0);
            EXPECT_NEAR(images[0].yPpi, images[0].height / c.height, 1.0);
        }
        if (c.orientation == PrintOrientation::Landscape && !c.single) {
            // Each sheet is centred on the printable area.
            expectBoxNear(inkBox(pdfPagePicture(file, 1, 40)), centredOnLetterLandscape(c.width, c.height, 40), 1);
        }
        if (c.single) {
            // The single sheet stands 0.05 inch inside the printable area.
            expectBoxNear(inkBox(pdfPagePicture(file, 1, 40)), QRect(12, 12, 416, 316), 1);
        }
    }
}

TEST_F(Printing, APageChoicePrintsThatSheetOfTheMap)
{
    // Page 4 of 3 rows x 2 columns is row 2, column 2 of the map.
    PrintJob job = letterJob(PrintOrientation::Landscape);
    job.layout.highResolution = true;
    job.layout.pageChoice = 4;
    const auto file = m_out / "page4.pdf";
    ASSERT_EQ(print(job, file), "");
    const QImage printed = pdfPageImage(file, 1);
    ASSERT_FALSE(printed.isNull());
    LargeRenderer r = renderer();
    LargeMapOptions options;
    options.creditLine = job.render.creditLine;
    const auto sheet = [&](int i) {
        const PixelWindow w = fullResolutionSheetWindow(job.layout, i);
        return r.UpdateLargeMapSeq({w.x, w.y, w.width, w.height, 1}, options);
    };
    const double fourth = meanDifference(printed, sheet(4));
    EXPECT_LT(fourth, 4.0);
    for (const int other : {1, 2, 3, 5})
        EXPECT_GT(meanDifference(printed, sheet(other)), fourth + 4.0) << "sheet " << other;
}

TEST_F(Printing, TheInformationSheetFollowsInTheSameJob)
{
    int calls = 0;
    PrintJob job = letterJob(PrintOrientation::Landscape);
    job.layout.printInfoSheet = true;
    job.infoSheet = [&calls](QPainter& painter, QPagedPaintDevice& device, bool afterMapSheets) {
        ++calls;
        if (afterMapSheets && !device.newPage())
            return std::string("no page");
        painter.fillRect(QRectF(0, 0, 300, 300), Qt::black);
        return std::string();
    };
    const auto file = m_out / "withinfo.pdf";
    ASSERT_EQ(print(job, file), "");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pdfFacts(file).pages.size(), 7u);
    EXPECT_TRUE(pdfFacts(file).imagesOn(7).empty());

    // The information sheet alone: no map is rendered.
    job.layout.printMapSheets = false;
    ASSERT_EQ(print(job, file), "");
    EXPECT_EQ(calls, 2);
    const PdfFacts alone = pdfFacts(file);
    EXPECT_EQ(alone.pages.size(), 1u);
    EXPECT_TRUE(alone.images.empty());

    // An information sheet that fails fails the print.
    job.infoSheet = [](QPainter&, QPagedPaintDevice&, bool) { return std::string("no data sheet"); };
    EXPECT_EQ(print(job, m_out / "failed.pdf"), "no data sheet");
    EXPECT_FALSE(std::filesystem::exists(m_out / "failed.pdf"));
}

TEST_F(Printing, TheMapDataSheetPrintsOnPortraitPagesAfterTheSheets)
{
    PrintJob job = letterJob(PrintOrientation::Landscape);
    job.layout.printInfoSheet = true;
    job.layout.pageChoice = 2;
    job.infoSheet = mapInformationSheet(m_loaded->map, m_loaded->palette, m_loaded->store, "/maps/busy.vrx");
    const auto file = m_out / "sheets.pdf";
    ASSERT_EQ(print(job, file), "");
    const PdfFacts pdf = pdfFacts(file);
    ASSERT_GE(pdf.pages.size(), 2u);
    EXPECT_NEAR(pdf.pages[0].width(), 11, 0.01);
    EXPECT_EQ(pdf.imagesOn(1).size(), 1u);
    for (std::size_t page = 1; page < pdf.pages.size(); ++page) {
        EXPECT_NEAR(pdf.pages[page].width(), 8.5, 0.01) << "page " << page + 1;
        EXPECT_NEAR(pdf.pages[page].height(), 11, 0.01) << "page " << page + 1;
    }

    // Alone, it starts on the job's first page.
    job.layout.printMapSheets = false;
    ASSERT_EQ(print(job, file), "");
    const PdfFacts alone = pdfFacts(file);
    EXPECT_EQ(alone.pages.size(), pdf.pages.size() - 1);
    EXPECT_NEAR(alone.pages[0].width(), 8.5, 0.01);
}

TEST_F(Printing, ProgressCountsTheRenders)
{
    PrintJob job = letterJob(PrintOrientation::Landscape);
    job.layout.highResolution = true;
    std::vector<std::pair<int, int>> seen;
    job.progress = [&seen](int done, int total) { seen.push_back({done, total}); };
    ASSERT_EQ(print(job, m_out / "progress.pdf"), "");
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.front(), std::make_pair(0, 6));
    EXPECT_EQ(seen.back(), std::make_pair(6, 6));
}

TEST_F(Printing, FailuresAreReportedAndEarlierFilesKept)
{
    PrintJob job = letterJob(PrintOrientation::Landscape);
    EXPECT_NE(print(job, m_out / "no such folder" / "map.pdf"), "");
    EXPECT_FALSE(std::filesystem::exists(m_out / "no such folder"));

    // A layout OK would refuse prints nothing and keeps the file that was there.
    const auto file = m_out / "kept.pdf";
    ASSERT_EQ(print(job, file), "");
    const Bytes before = bytesOf(file);
    PrintJob tooLarge = job;
    tooLarge.layout.SW = 20;
    const std::string error = print(tooLarge, file);
    EXPECT_NE(error.find("larger than the printable area"), std::string::npos) << error;
    EXPECT_EQ(bytesOf(file), before);

    // Nothing chosen: nothing printed, no file.
    PrintJob nothing = job;
    nothing.layout.printMapSheets = false;
    EXPECT_EQ(print(nothing, m_out / "nothing.pdf"),
              "Nothing was printed into " + (m_out / "nothing.pdf").string() + ".");
    EXPECT_FALSE(std::filesystem::exists(m_out / "nothing.pdf"));
}

TEST(PrintingTexts, CreditLineAndPaper)
{
    EXPECT_EQ(printedCreditLine("").rfind("Designed and Printed using Korvane Map, Korvane Map is made by", 0), 0u);
    EXPECT_EQ(printedCreditLine("").back(), '.');
    const std::string withSite = printedCreditLine("https://korvane.example");
    EXPECT_EQ(withSite.substr(withSite.size() - 24), " https://korvane.example");

    EXPECT_EQ(paperNamed("A4").id(), QPageSize::A4);
    EXPECT_EQ(paperNamed("tabloid").id(), QPageSize::Tabloid);
    EXPECT_FALSE(paperNamed("folio").isValid());

    PrintLayout layout;
    setPrintableArea(layout, pdfPageLayout(QPageSize(QPageSize::Letter), PrintOrientation::Landscape));
    EXPECT_NEAR(layout.PW, 10.5, 1e-6);
    EXPECT_NEAR(layout.PH, 8.0, 1e-6);
}

}  // namespace
}  // namespace tavelin::test
