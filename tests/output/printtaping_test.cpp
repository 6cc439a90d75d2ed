// Prints that tape together, checked in the PDF: sheets that repeat a strip of the map, the marks
// and labels in their margins, the assembly page before them, and the poster on one page.

#include "outputfixture.h"

#include "output/printing.h"
#include "support/pdffacts.h"

namespace tavelin::test {
namespace {

class TapingPrint : public OutputTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OutputTest::SetUp());
        paintBusyMap(m_loaded->map, m_loaded->store);
    }

    // Letter landscape, the standard size, high resolution, the information sheet off.
    static PrintJob job(double overlap, bool marks = false)
    {
        PrintJob job;
        job.layout.orientation = PrintOrientation::Landscape;
        job.layout.printInfoSheet = false;
        job.layout.highResolution = true;
        job.layout.overlap = overlap;
        job.layout.alignmentMarks = marks;
        job.mapTitle = "Ridge";
        relayout(job);
        return job;
    }
    static void relayout(PrintJob& job)
    {
        setPrintableArea(job.layout, pdfPageLayout(QPageSize(QPageSize::Letter), job.layout.orientation));
        applyMapSize(job.layout);
        layoutFromMapSize(job.layout);
    }

    std::string print(const PrintJob& job, const std::filesystem::path& file)
    {
        LargeRenderer r = renderer();
        return printMapToPdf(file, pdfPageLayout(QPageSize(QPageSize::Letter), job.layout.orientation), r, job);
    }
};

// A page picture's rectangle of inches on the printable area of letter landscape (0.25 in from the
// paper's edge), at `dpi`.
QRect onLetterPage(const PageRect& r, int dpi)
{
    return QRect(QPoint(int(std::lround((0.25 + r.left) * dpi)), int(std::lround((0.25 + r.top) * dpi))),
                 QPoint(int(std::lround((0.25 + r.left + r.width) * dpi)) - 1,
                        int(std::lround((0.25 + r.top + r.height) * dpi)) - 1));
}

TEST_F(TapingPrint, NeighbouringSheetsRepeatTheOverlap)
{
    for (const bool high : {true, false}) {
        SCOPED_TRACE(high ? "high" : "medium");
        PrintJob sheets = job(0.5);
        sheets.layout.highResolution = high;
        const auto file = m_out / "overlap.pdf";
        ASSERT_EQ(print(sheets, file), "");
        const PdfFacts pdf = pdfFacts(file);
        ASSERT_EQ(pdf.pages.size(), 6u);
        ASSERT_EQ(pdf.mapImages().size(), 6u);
        // Each sheet spans 9.20 x 7.67 inches of paper.
        for (const PdfImage& image : pdf.mapImages()) {
            EXPECT_NEAR(image.xPpi, image.width / 9.2045, 1.0);
            EXPECT_NEAR(image.yPpi, image.height / 7.6667, 1.0);
        }
        // 0.5 inch of a 22-inch map: the right strip of sheet 1 is the left strip of sheet 2, and
        // the bottom strip of sheet 1 the top strip of sheet 3, to the pixel of the map's pictures
        // (each sheet's edges are whole pixels of the map: 0.006 inch).
        const QImage first = pdfPageImage(file, 1), second = pdfPageImage(file, 2), third = pdfPageImage(file, 3);
        ASSERT_FALSE(first.isNull() || second.isNull() || third.isNull());
        const int strip = int(std::lround(0.5 * first.height() / 7.6667));
        const auto across = [&](int shift) {
            return meanDifference(first.copy(first.width() - strip + shift, 0, strip, first.height()),
                                  second.copy(0, 0, strip, second.height()));
        };
        const auto down = [&](int shift) {
            return meanDifference(first.copy(0, first.height() - strip + shift, first.width(), strip),
                                  third.copy(0, 0, third.width(), strip));
        };
        EXPECT_LT(std::min({across(-1), across(0), across(1)}), 2.0);
        EXPECT_LT(std::min({down(-1), down(0), down(1)}), 2.0);

        // The hex lines and text drawn over the pictures repeat with them: the printed strips
        // match as the page shows them, and every word of the strip stands at the same place of
        // the map on both sheets; a strip a few pixels off does not match.
        const int dpi = 150;
        const PageRect sheet = centredSheetRect(sheets.layout);
        const QRect map = onLetterPage(sheet, dpi);
        const QImage page1 = pdfPagePicture(file, 1, dpi), page2 = pdfPagePicture(file, 2, dpi),
                     page3 = pdfPagePicture(file, 3, dpi);
        const int band = int(std::lround(0.5 * dpi));
        const int stripLeft = int(std::lround((0.25 + sheet.left + sheet.width - 0.5) * dpi));
        const int stripTop = int(std::lround((0.25 + sheet.top + sheet.height - 0.5) * dpi));
        const auto printedAcross = [&](int shift) {
            return meanDifference(page1.copy(stripLeft + shift, map.top(), band, map.height()),
                                  page2.copy(map.left(), map.top(), band, map.height()));
        };
        const auto printedDown = [&](int shift) {
            return meanDifference(page1.copy(map.left(), stripTop + shift, map.width(), band),
                                  page3.copy(map.left(), map.top(), map.width(), band));
        };
        // (The strips stand at different fractions of a page pixel on the two pages: an edge
        // drawn at 150 dpi differs a little where the map's pixels are the same.)
        EXPECT_LT(std::min({printedAcross(-1), printedAcross(0), printedAcross(1)}), 4.0);
        EXPECT_LT(std::min({printedDown(-1), printedDown(0), printedDown(1)}), 4.0);
        for (const int off : {-5, 5}) {
            EXPECT_GT(printedAcross(off), 8.0) << off;
            EXPECT_GT(printedDown(off), 8.0) << off;
        }
        // Words wholly in the strip (a word cut by a sheet's edge is drawn as shapes, not text).
        int found = 0;
        const auto expectRepeated = [&](int page, QPointF move, const QRectF& strip) {
            const std::vector<PdfWord> there = pdfWords(file, page);
            for (const PdfWord& word : pdfWords(file, 1)) {
                if (!strip.contains(word.box))
                    continue;
                ++found;
                const QRectF expected = word.box.translated(move);
                const bool repeated = std::any_of(there.begin(), there.end(), [&](const PdfWord& other) {
                    return other.text == word.text && std::abs(other.box.left() - expected.left()) < 0.01 &&
                           std::abs(other.box.top() - expected.top()) < 0.01;
                });
                EXPECT_TRUE(repeated) << word.text << " of sheet 1 at " << word.box.left() << ", " << word.box.top()
                                      << " not on sheet " << page;
            }
        };
        const QRectF paperMap(0.25 + sheet.left, 0.25 + sheet.top, sheet.width, sheet.height);
        const double step = sheet.width - 0.5, stepDown = sheet.height - 0.5;
        expectRepeated(2, {-step, 0}, paperMap.adjusted(step, 0, 0, 0));
        expectRepeated(3, {0, -stepDown}, paperMap.adjusted(0, stepDown, 0, 0));
        EXPECT_GE(found, 3);
    }
}

TEST_F(TapingPrint, MarksNameEachSheetAndStayOffTheMap)
{
    PrintJob marked = job(0.5, true);
    const auto file = m_out / "marked.pdf";
    ASSERT_EQ(print(marked, file), "");
    ASSERT_EQ(pdfFacts(file).pages.size(), 6u);
    const std::string third = pdfText(file, 3);
    EXPECT_NE(third.find("Row 2, Column 1"), std::string::npos) << third;
    EXPECT_NE(third.find("Sheet 3 of 6"), std::string::npos) << third;
    EXPECT_NE(third.find("Ridge"), std::string::npos) << third;
    const std::string first = pdfText(file, 1);
    EXPECT_NE(first.find("Row 1, Column 1"), std::string::npos) << first;
    EXPECT_EQ(first.find("Row 2"), std::string::npos) << first;
    // A chosen page keeps its place in the whole: page 4 alone is still "Sheet 4 of 6".
    marked.layout.pageChoice = 4;
    ASSERT_EQ(print(marked, m_out / "page4.pdf"), "");
    const std::string fourth = pdfText(m_out / "page4.pdf", 1);
    EXPECT_NE(fourth.find("Row 2, Column 2"), std::string::npos) << fourth;
    EXPECT_NE(fourth.find("Sheet 4 of 6"), std::string::npos) << fourth;

    // The same sheet without marks: the map area is the same to the pixel, the margin is not.
    const auto plainFile = m_out / "plain.pdf";
    ASSERT_EQ(print(job(0.5), plainFile), "");
    const int dpi = 100;
    const QImage withMarks = pdfPagePicture(file, 3, dpi), without = pdfPagePicture(plainFile, 3, dpi);
    ASSERT_EQ(withMarks.size(), without.size());
    const QRect map = onLetterPage(centredSheetRect(marked.layout), dpi);
    EXPECT_LT(meanDifference(withMarks.copy(map), without.copy(map)), 0.01);
    EXPECT_GT(meanDifference(withMarks, without), 0.01);
    // Sheet 3 has a neighbour to its right: a tick in the top margin where that neighbour's map
    // begins, 0.5 inch inside the right edge; and a corner mark continuing the left edge.
    const auto inkAt = [&withMarks](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(withMarks.pixel(x + dx, y)) < 160)
                    return true;
        return false;
    };
    const int tickX = int(std::lround((0.25 + 10.5 / 2 + 9.2045 / 2 - 0.5) * dpi));
    EXPECT_TRUE(inkAt(tickX, map.top() - 12, map.top() - 2));
    EXPECT_TRUE(inkAt(map.left(), map.top() - 12, map.top() - 2));
    EXPECT_FALSE(inkAt(map.left() + 150, map.top() - 12, map.top() - 2));
}

TEST_F(TapingPrint, TheAssemblyPageComesFirst)
{
    PrintJob guided = job(0.5, true);
    guided.layout.assemblyGuide = true;
    const auto file = m_out / "guided.pdf";
    ASSERT_EQ(print(guided, file), "");
    const PdfFacts pdf = pdfFacts(file);
    ASSERT_EQ(pdf.pages.size(), 7u);
    // A portrait page with the small map, then the six landscape sheets.
    EXPECT_NEAR(pdf.pages[0].width(), 8.5, 0.01);
    EXPECT_NEAR(pdf.pages[0].height(), 11, 0.01);
    EXPECT_EQ(pdf.imagesOn(1).size(), 1u);
    for (std::size_t page = 1; page < 7; ++page)
        EXPECT_NEAR(pdf.pages[page].width(), 11, 0.01) << page;
    const std::string text = pdfText(file, 1);
    for (const char* expected : {"Assembly Guide: Ridge", "Row 1, Column 1", "Row 3, Column 2", "Sheet 6",
                                 "Overlap: 0.50\"", "22.00\" high by 17.91\" wide"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_NE(pdfText(file, 2).find("Sheet 1 of 6"), std::string::npos);

    // Not for a single trial sheet.
    guided.layout.singleSheet = true;
    ASSERT_EQ(print(guided, file), "");
    EXPECT_EQ(pdfFacts(file).pages.size(), 1u);
}

TEST_F(TapingPrint, APosterIsOnePageAtTrueSize)
{
    PrintJob poster = job(0.5, true);
    poster.layout.poster = true;
    poster.layout.highResolution = false;
    poster.layout.printInfoSheet = true;
    poster.infoSheet = mapInformationSheet(m_loaded->map, m_loaded->palette, m_loaded->store, "/maps/busy.vrx");
    relayout(poster);
    const auto file = m_out / "poster.pdf";
    ASSERT_EQ(print(poster, file), "");
    const PdfFacts pdf = pdfFacts(file);
    ASSERT_GE(pdf.pages.size(), 2u);
    // The page is the map (17.91 x 22 inches) and 0.5 inch on every side, in whole points.
    EXPECT_NEAR(pdf.pages[0].width(), 18.90, 0.01);
    EXPECT_NEAR(pdf.pages[0].height(), 23.00, 0.01);
    ASSERT_EQ(pdf.mapImages(1).size(), 1u);
    EXPECT_EQ(pdf.mapImages(1)[0].width, 1537);
    EXPECT_NEAR(pdf.mapImages(1)[0].xPpi, 1537 / 17.909, 1.0);
    // The information sheet after it is on the job's paper.
    EXPECT_NEAR(pdf.pages[1].width(), 8.5, 0.01);
    EXPECT_NEAR(pdf.pages[1].height(), 11, 0.01);
    // Crop marks reach out from the map's corners into the margin, and no further than the page.
    const int dpi = 20;
    const QImage page = pdfPagePicture(file, 1, dpi);
    const QRect ink = inkBox(page);
    EXPECT_NEAR(ink.left(), (0.5 - 0.125 - 0.3) * dpi, 1);
    EXPECT_NEAR(ink.top(), (0.5 - 0.125 - 0.3) * dpi, 1);
    EXPECT_NEAR(ink.bottom(), (22.5 + 0.125 + 0.3) * dpi, 1);
}

TEST_F(TapingPrint, RunawayJobsAreRefusedBeforeAnythingRenders)
{
    PrintJob huge = job(0.0);
    huge.layout.mapType = MapSizeType::Custom;
    huge.layout.customHeight = 1000;
    relayout(huge);
    const auto file = m_out / "huge.pdf";
    EXPECT_EQ(print(huge, file),
              "The map cannot be printed: the map would print on 9750 pages; one print job holds at most 2000.");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tavelin::test
