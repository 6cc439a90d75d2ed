// `tavelin-cli print`: the PDF's pages and the images placed on them for the print methods, the
// options' defaults from the settings file, and what the command refuses.

#include "clifixture.h"
#include "support/pdffacts.h"

namespace tavelin {
namespace {

namespace fs = std::filesystem;

struct PrintCliTest : test::CliFixture {
    std::string writeMapFile()
    {
        const fs::path file = writeBasicMap("ridge.vrx", [](MapModel& map) {
            map.Grid(2, 5).Terrain = 3;
            map.Grid(7, 8).Feature = 5;
            map.Properties.MapTitle = "Ridge";
        });
        return file.string();
    }
};

TEST_F(PrintCliTest, PagesAndSheetsOfEachMethod)
{
    const std::string map = writeMapFile();
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int pages;
        QSizeF paper;  // inches
        QSize image;   // pixels of each placed image
        QSizeF sheet;  // inches it spans on paper
    };
    const double standardWidth = 22 * 0.8140397;
    const std::vector<Case> cases = {
        {"standard, high, landscape",
         {"--landscape", "--no-info", "--high"},
         6,
         {11, 8.5},
         {1536, 1258},
         {standardWidth / 2, 22.0 / 3}},
        {"page 4 alone",
         {"--landscape", "--high", "--page", "4", "--no-info"},
         1,
         {11, 8.5},
         {1536, 1258},
         {standardWidth / 2, 22.0 / 3}},
        {"medium cuts one render",
         {"--landscape", "--medium", "--no-info"},
         6,
         {11, 8.5},
         {768, 629},
         {standardWidth / 2, 22.0 / 3}},
        {"single sheet", {"--landscape", "--single-sheet", "--no-info"}, 1, {11, 8.5}, {892, 678}, {10.4, 7.9}},
        {"fit to one sheet",
         {"--landscape", "--size", "fit", "--high", "--no-info"},
         1,
         {11, 8.5},
         {1537, 1888},
         {8 * 0.8140397, 8}},
        // 11.19 inches high, 7.77 wide: 2 rows, 3 columns.
        {"a4 portrait",
         {"--paper", "a4", "--portrait", "--high", "--no-info"},
         6,
         {8.27, 11.69},
         {1024, 1888},
         {standardWidth / 3, 11}},
        // 2 rows typed with PH 8: the map is 15.8 inches high, 2 columns follow.
        {"two rows typed",
         {"--landscape", "--rows", "2", "--high", "--no-info"},
         4,
         {11, 8.5},
         {1536, 1888},
         {15.8 * 0.8140397 / 2, 7.9}},
        {"custom height",
         {"--landscape", "--size", "11", "--high", "--no-info"},
         2,
         {11, 8.5},
         {3073, 1888},
         {11 * 0.8140397, 5.5}},
        // Sheets sharing half an inch: 3 x 2 sheets of 7.67 x 9.20 inches.
        {"overlap",
         {"--landscape", "--high", "--no-info", "--overlap", "0.5"},
         6,
         {11, 8.5},
         {1579, 1316},
         {(standardWidth + 0.5) / 2, 23.0 / 3}},
        // The map and half an inch around it on one page (whole points: 1361 x 1656).
        {"poster", {"--poster", "--no-info"}, 1, {18.90, 23.0}, {1537, 1888}, {standardWidth, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"print", map, "-o", outPath("map.pdf")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const test::ProcessResult r = cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const test::PdfFacts pdf = test::pdfFacts(out / "map.pdf");
        ASSERT_TRUE(pdf.read);
        ASSERT_EQ(int(pdf.pages.size()), c.pages);
        EXPECT_NEAR(pdf.pages[0].width(), c.paper.width(), 0.01);
        EXPECT_NEAR(pdf.pages[0].height(), c.paper.height(), 0.01);
        ASSERT_EQ(pdf.mapImages().size(), std::size_t(c.pages));
        for (const test::PdfImage& image : pdf.mapImages()) {
            EXPECT_NEAR(image.width, c.image.width(), 1);
            EXPECT_NEAR(image.height, c.image.height(), 1);
            EXPECT_NEAR(image.xPpi, image.width / c.sheet.width(), 1.0);
            EXPECT_NEAR(image.yPpi, image.height / c.sheet.height(), 1.0);
        }
    }
}

TEST_F(PrintCliTest, UnsetChoicesComeFromThePrintingSettings)
{
    const std::string map = writeMapFile();
    // Landscape, fit to one sheet, high resolution, both print choices off (which reads as both on).
    home.write("tavelin.ini", "[Printing]\nPrintOrient=2\nMapType=3\nPrintRes=-1\nPrintMap=0\nPrintInfo=0\n");
    ASSERT_EQ(cli({"print", map, "-o", outPath("fit.pdf"), "--no-info"}).status, 0);
    const test::PdfFacts fit = test::pdfFacts(out / "fit.pdf");
    ASSERT_EQ(fit.pages.size(), 1u);
    EXPECT_NEAR(fit.pages[0].width(), 11, 0.01);

    // A custom height of 30 inches in portrait: 3 rows (10.5 inches each), 4 columns (8 each).
    home.write("tavelin.ini", "[Printing]\nPrintOrient=1\nMapType=2\nCustomHeight=30\nPrintInfo=0\n");
    ASSERT_EQ(cli({"print", map, "-o", outPath("custom.pdf")}).status, 0);
    EXPECT_EQ(test::pdfFacts(out / "custom.pdf").pages.size(), 12u);
    // The command line wins over the settings.
    ASSERT_EQ(cli({"print", map, "-o", outPath("standard.pdf"), "--size", "standard"}).status, 0);
    EXPECT_EQ(test::pdfFacts(out / "standard.pdf").pages.size(), 9u);
}

TEST_F(PrintCliTest, TheInformationSheetFollowsTheMapSheets)
{
    const std::string map = writeMapFile();
    // The settings' PrintInfo (on by default) adds the data sheet on portrait pages.
    ASSERT_EQ(cli({"print", map, "-o", outPath("both.pdf"), "--landscape", "--page", "3"}).status, 0);
    const test::PdfFacts both = test::pdfFacts(out / "both.pdf");
    ASSERT_GE(both.pages.size(), 2u);
    EXPECT_NEAR(both.pages[0].width(), 11, 0.01);
    EXPECT_NEAR(both.pages[1].width(), 8.5, 0.01);

    ASSERT_EQ(cli({"print", map, "-o", outPath("info.pdf"), "--no-map"}).status, 0);
    const test::PdfFacts info = test::pdfFacts(out / "info.pdf");
    EXPECT_EQ(info.pages.size(), both.pages.size() - 1);
    EXPECT_NEAR(info.pages[0].width(), 8.5, 0.01);

    // With the settings' PrintInfo off, --info asks for it.
    home.write("tavelin.ini", "[Printing]\nPrintInfo=0\n");
    ASSERT_EQ(cli({"print", map, "-o", outPath("map.pdf"), "--landscape", "--page", "3"}).status, 0);
    EXPECT_EQ(test::pdfFacts(out / "map.pdf").pages.size(), 1u);
    ASSERT_EQ(cli({"print", map, "-o", outPath("asked.pdf"), "--landscape", "--page", "3", "--info"}).status, 0);
    EXPECT_EQ(test::pdfFacts(out / "asked.pdf").pages.size(), both.pages.size());
}

TEST_F(PrintCliTest, RefusesWhatCannotPrint)
{
    const std::string map = writeMapFile();
    home.write("junk.vrx", "not a map at all");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    const std::vector<Case> cases = {
        {{"print", map, "-o", outPath("a.pdf"), "--paper", "folio"}, 1, "--paper is letter, legal"},
        {{"print", map, "-o", outPath("a.pdf"), "--size", "0"}, 1, "--size is standard, 4in, fit"},
        {{"print", map, "-o", outPath("a.pdf"), "--size", "huge"}, 1, "--size is standard, 4in, fit"},
        {{"print", map, "-o", outPath("a.pdf"), "--rows", "2", "--cols", "2"}, 1, "cannot be given together"},
        {{"print", map, "-o", outPath("a.pdf"), "--rows", "0"}, 1, "whole number from 1"},
        {{"print", map, "-o", outPath("a.pdf"), "--landscape", "--page", "7"}, 1, "page 7 does not exist"},
        {{"print", map, "-o", outPath("a.pdf"), "--single-sheet", "--page", "2"}, 1, "page 2 does not exist"},
        {{"print", map, "-o", outPath("a.pdf"), "--page", "0"}, 1, "--page needs a sheet number"},
        {{"print", map, "-o", outPath("a.pdf"), "--no-map", "--no-info"}, 1, "nothing to print"},
        {{"print", map, "-o", outPath("a.pdf"), "--overlap", "1.5"}, 1, "--overlap needs inches from 0 to 1"},
        {{"print", map, "-o", outPath("a.pdf"), "--overlap", "half"}, 1, "--overlap needs inches from 0 to 1"},
        {{"print", map, "-o", outPath("a.pdf"), "--poster", "--size", "fit"}, 1, "--size fit does not apply"},
        {{"print", map, "-o", outPath("a.pdf"), "--rows", "2", "--poster"}, 1, "--rows does not apply"},
        {{"print", map, "-o", outPath("a.pdf"), "--poster", "--page", "1"}, 1, "--page does not apply"},
        {{"print", map, "-o", outPath("a.pdf"), "--poster", "--size", "250"}, 1, "a poster's map can be at most"},
        // Runaway sizes: the height the Print dialog takes, and the pages of one job.
        {{"print", map, "-o", outPath("a.pdf"), "--size", "99999"}, 1, "the map height in inches (at most 1000)"},
        {{"print", map, "-o", outPath("a.pdf"), "--size", "1000"}, 1, "one print job holds at most 2000"},
        {{"print", map, "-o", outPath("a.pdf"), "--cols", "150"}, 1, "the printed map can be at most 1000.00\""},
        {{"print", map, "-o", outPath("a.png")}, 1, "OUT must end in .pdf"},
        {{"print", map}, 1, "print needs MAP and -o OUT.pdf"},
        {{"print", map, "-o", outPath("a.pdf"), "--colour"}, 1, "unexpected --colour"},
        {{"print", (home / "none.vrx").string(), "-o", outPath("a.pdf")}, 2, "The file none.vrx does not exist."},
        {{"print", (home / "junk.vrx").string(), "-o", outPath("a.pdf")}, 2, "is not a Korvane Tavelin data file"},
        {{"print", map, "-o", outPath("no folder/a.pdf")}, 2, "tavelin-cli: "},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errText;
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST_F(PrintCliTest, MarksGuideAndPosterChoices)
{
    const std::string map = writeMapFile();
    // New settings print the marks: each sheet names its place and the map.
    ASSERT_EQ(cli({"print", map, "-o", outPath("marked.pdf"), "--landscape", "--no-info"}).status, 0);
    const std::string third = test::pdfText(out / "marked.pdf", 3);
    EXPECT_NE(third.find("Row 2, Column 1"), std::string::npos) << third;
    EXPECT_NE(third.find("Sheet 3 of 6"), std::string::npos) << third;
    EXPECT_NE(third.find("Ridge"), std::string::npos) << third;
    ASSERT_EQ(cli({"print", map, "-o", outPath("plain.pdf"), "--landscape", "--no-info", "--no-marks"}).status, 0);
    EXPECT_EQ(test::pdfText(out / "plain.pdf", 3).find("Row"), std::string::npos);

    // The assembly page comes first; a settings file can ask for it and turn the marks off.
    ASSERT_EQ(cli({"print", map, "-o", outPath("guide.pdf"), "--landscape", "--no-info", "--guide"}).status, 0);
    EXPECT_EQ(test::pdfFacts(out / "guide.pdf").pages.size(), 7u);
    EXPECT_NE(test::pdfText(out / "guide.pdf", 1).find("Assembly Guide: Ridge"), std::string::npos);
    home.write("tavelin.ini", "[Printing]\nPrintOrient=2\nPrintInfo=0\nAlignMarks=0\nAssemblyGuide=1\nOverlap=0.5\n");
    ASSERT_EQ(cli({"print", map, "-o", outPath("stored.pdf")}).status, 0);
    const test::PdfFacts stored = test::pdfFacts(out / "stored.pdf");
    ASSERT_EQ(stored.pages.size(), 7u);
    EXPECT_NE(test::pdfText(out / "stored.pdf", 1).find("Overlap: 0.50\""), std::string::npos);
    EXPECT_EQ(test::pdfText(out / "stored.pdf", 4).find("Row"), std::string::npos);
    EXPECT_NEAR(stored.mapImages()[1].yPpi, stored.mapImages()[1].height / (23.0 / 3), 1.0);

    // A poster at four-inch hexes: 55.35 x 68 inches of map on a page an inch larger; the stored
    // overlap and assembly page do not apply to it.
    ASSERT_EQ(cli({"print", map, "-o", outPath("poster.pdf"), "--poster", "--size", "4in"}).status, 0);
    const test::PdfFacts poster = test::pdfFacts(out / "poster.pdf");
    ASSERT_EQ(poster.pages.size(), 1u);
    EXPECT_NEAR(poster.pages[0].width(), 56.35, 0.02);
    EXPECT_NEAR(poster.pages[0].height(), 69.0, 0.01);
}

}  // namespace
}  // namespace tavelin
