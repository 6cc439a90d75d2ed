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
        ASSERT_EQ(pdf.images.size(), std::size_t(c.pages));
        for (const test::PdfImage& image : pdf.images) {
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

}  // namespace
}  // namespace tavelin
