// Printing map sheets into PDF files, checked with the PDF's own data: pages and their size, the
// image placed on each page at SW x SH inches, centred, and which part of the map it shows.

#include "outputfixture.h"

#include "output/printing.h"
#include "render/textstyle.h"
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
            const std::vector<PdfImage> images = pdf.mapImages(page);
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
    // The sheet's image holds the map's pictures; its lines and text are drawn over it.
    LargeRenderer r = renderer();
    LargeMapOptions options;
    options.linesAndText = false;
    const auto sheet = [&](int i) {
        const PixelWindow w = fullResolutionSheetWindow(job.layout, i);
        return r.UpdateLargeMapSeq({w.x, w.y, w.width, w.height, 1}, options);
    };
    const double fourth = meanDifference(printed, sheet(4));
    EXPECT_LT(fourth, 4.0);
    for (const int other : {1, 2, 3, 5})
        EXPECT_GT(meanDifference(printed, sheet(other)), fourth + 4.0) << "sheet " << other;
}

// A column of a page picture's grey levels from `top` to `bottom`.
std::vector<int> greyColumn(const QImage& picture, int x, int top, int bottom)
{
    std::vector<int> column;
    for (int y = top; y <= bottom; ++y)
        column.push_back(qGray(picture.pixel(x, y)));
    return column;
}

// A dark line crossing a column of grey levels near `near`: where its darkest run begins and ends.
struct LineProfile {
    int first = -1, last = -1;
};
LineProfile lineAcross(const std::vector<int>& column, int near)
{
    int darkest = near;
    for (int i = std::max(near - 8, 0); i <= std::min(near + 8, int(column.size()) - 1); ++i)
        if (column[std::size_t(i)] < column[std::size_t(darkest)])
            darkest = i;
    const int level = column[std::size_t(darkest)];
    const auto dark = [&](int i) { return i >= 0 && i < int(column.size()) && column[std::size_t(i)] <= level + 30; };
    LineProfile line{darkest, darkest};
    while (dark(line.first - 1))
        --line.first;
    while (dark(line.last + 1))
        ++line.last;
    return line;
}

TEST_F(Printing, LinesAndTextAreDrawnAtThePrintersResolution)
{
    // Four-inch hexes on letter portrait: the middle sheet, rendered from 439 x 539 map pixels and
    // printed 7.9 x 9.7 inches (55 map pixels to the inch).
    PrintJob job = letterJob(PrintOrientation::Portrait, MapSizeType::FourInchHexes);
    job.layout.highResolution = true;
    ASSERT_EQ(job.layout.rows, 7);
    ASSERT_EQ(job.layout.columns, 7);
    job.layout.pageChoice = 25;
    const auto file = m_out / "fourinch.pdf";
    ASSERT_EQ(print(job, file), "");
    const PixelWindow w = fullResolutionSheetWindow(job.layout, 25);
    const PageRect sheet = centredSheetRect(job.layout);

    // The top side of hex 0809 (an even column: its centre is at 192 x 8, 222 x 9).
    const int hexX = 192 * 8, sideY = 222 * 9 - 111;
    ASSERT_TRUE(QRect(w.x, w.y, w.width, w.height).adjusted(100, 100, -100, -100).contains(hexX, sideY));
    // Where today's render draws that line: its rows in the sheet's render, the centre in inches.
    LargeRenderer r = renderer();
    const QImage render = r.UpdateLargeMapSeq({w.x, w.y, w.width, w.height, 1}, LargeMapOptions{});
    const LineProfile drawn = lineAcross(greyColumn(render, hexX - w.x, 0, render.height() - 1), sideY - w.y);
    const double pixelsToInches = sheet.height / w.height;
    const double lineCentre = 0.25 + sheet.top + (drawn.first + drawn.last + 1) / 2.0 * pixelsToInches;
    const double lineWidth = (drawn.last - drawn.first + 1) * pixelsToInches;
    EXPECT_EQ(drawn.last - drawn.first + 1, map().Properties.HexLineWidth);

    // Printed at 300 dpi the line stands there, as wide.
    const int dpi = 300;
    const QImage page = pdfPagePicture(file, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const int x = int(std::lround((0.25 + sheet.left + (hexX - w.x + 0.5) * sheet.width / w.width) * dpi));
    const int top = int(std::lround((0.25 + sheet.top) * dpi));
    const LineProfile printed =
        lineAcross(greyColumn(page, x, top, top + int(sheet.height * dpi) - 1), int(std::lround(lineCentre * dpi)) - top);
    EXPECT_NEAR((top + (printed.first + printed.last + 1) / 2.0) / dpi, lineCentre, 1.5 / dpi);
    EXPECT_NEAR((printed.last - printed.first + 1) / double(dpi), lineWidth, 2.0 / dpi);

    // A slanting side of the hex is a straight edge: the centres of its dark run in each printer
    // row keep to a straight line within a printer pixel or two. Scaled up with the render's
    // pixels it would be a staircase of five-pixel steps.
    const auto onPage = [&](double mapX, double mapY) {
        return QPointF((0.25 + sheet.left + (mapX - w.x) * sheet.width / w.width) * dpi,
                       (0.25 + sheet.top + (mapY - w.y) * sheet.height / w.height) * dpi);
    };
    const QPointF from = onPage(hexX + 64, sideY), to = onPage(hexX + 128, sideY + 111);
    std::vector<QPointF> centres;
    for (int y = int(from.y() + 0.2 * (to.y() - from.y())); y <= int(from.y() + 0.8 * (to.y() - from.y())); ++y) {
        const double ideal = from.x() + (y - from.y()) * (to.x() - from.x()) / (to.y() - from.y());
        int first = -1, last = -1;
        for (int x = int(ideal) - 25; x <= int(ideal) + 25; ++x)
            if (qGray(page.pixel(x, y)) < 40) {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first >= 0)
            centres.push_back({(first + last) / 2.0, double(y)});
    }
    ASSERT_GT(centres.size(), 50u);
    // The least-squares line through the centres, and how far they stray from it either way.
    double sy = 0, sx = 0, syy = 0, sxy = 0;
    for (const QPointF& c : centres) {
        sy += c.y(), sx += c.x(), syy += c.y() * c.y(), sxy += c.x() * c.y();
    }
    const double n = double(centres.size());
    const double slope = (n * sxy - sx * sy) / (n * syy - sy * sy), offset = (sx - slope * sy) / n;
    double below = 0, above = 0;
    for (const QPointF& c : centres) {
        below = std::min(below, c.x() - (offset + slope * c.y()));
        above = std::max(above, c.x() - (offset + slope * c.y()));
    }
    EXPECT_LT(above - below, 2.5);

    // The hex numbers are the page's text, at the size the render gives them; a number of
    // another sheet is not.
    const std::vector<PdfWord> words = pdfWords(file, 1);
    const auto word = [&words](const std::string& text) {
        return std::find_if(words.begin(), words.end(), [&text](const PdfWord& w) { return w.text == text; });
    };
    ASSERT_NE(word("0809"), words.end());
    const QFont numbers = hexTextStyle(map().Properties.TextStyles[2], 1).font;
    EXPECT_NEAR(word("0809")->box.width(), textWidth(numbers, "0809") * pixelsToInches, 0.1 * textWidth(numbers, "0809") * pixelsToInches);
    EXPECT_EQ(word("0101"), words.end());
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
    EXPECT_EQ(pdf.mapImages(1).size(), 1u);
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
