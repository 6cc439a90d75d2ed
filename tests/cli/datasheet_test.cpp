/*
 * Runs the datasheet command on a map too long for one letter page and reads the PDF back with the
 * pdftotext and pdfinfo tools, which must be installed. pdfPages splits the extracted text into
 * pages, pdfInfo pulls one field of the document summary, and occurrences counts a label so each
 * page can be checked for its own column headings. The second test tries each paper size, then a
 * row of refused command lines. It checks exit status 1 for usage errors and 2 for file errors,
 * and that only the three good sheets end up in the output folder.
 */
#include "clifixture.h"

#include <filesystem>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

// The text of each page of a PDF, as pdftotext reads it.
std::vector<std::string> pdfPages(const fs::path& file)
{
    // pdftotext ends each page with a form feed, so each piece before a feed is one page and
    // anything after the last feed is dropped; output with no feed at all gives no pages.
    const test::ProcessResult r = test::runProgram("pdftotext", {"-layout", file.string(), "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed = r.out.find('\f'); feed != std::string::npos; feed = r.out.find('\f', start)) {
        pages.push_back(r.out.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// The value pdfinfo prints after "key:", leading spaces skipped, up to the end of its line; empty
// when the key is absent. For a letter sheet "Page size" gives "612 x 792 pts (letter)".
std::string pdfInfo(const fs::path& file, const std::string& key)
{
    const test::ProcessResult r = test::runProgram("pdfinfo", {file.string()});
    const std::size_t at = r.out.find(key + ":");
    if (at == std::string::npos)
        return {};
    // at + key.size() + 1 is just past the colon.
    const std::size_t value = r.out.find_first_not_of(' ', at + key.size() + 1);
    return r.out.substr(value, r.out.find('\n', value) - value);
}

std::size_t occurrences(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    // Each search restarts one character after the last hit, so matches may overlap: "aa" is found
    // twice in "aaa".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

struct DatasheetCliTest : test::CliFixture {
    // Every terrain graphic of Basic (each has a height) in a row of its own, and a feature of CF 30
    // on twelve hexes: thirteen rows, more than a letter page holds.
    fs::path writeBusyMap()
    {
        // Terrain 1 to 12 run along row 2, one per column, and the feature fills column 3 from row
        // 4 to 15; the notes use a CRLF break so the sheet's line break can be checked.
        return writeBasicMap("busy.vrx", [](MapModel& map) {
            for (int n = 1; n <= 12; ++n)
                map.Grid(n, 2).Terrain = Integer(n);
            for (int row = 4; row < 16; ++row) {
                map.Grid(3, row).Feature = 5;
                map.Grid(3, row).FeatureCF = 30;
            }
            map.Properties.MapTitle = "Hill 112";
            map.Properties.MapCredits = "Scenario book";
            map.Properties.MapDescription = "Night fighting rules apply.\r\nNo air support.";
        });
    }
};

TEST_F(DatasheetCliTest, PrintsHeaderRowsAndPagesAsPdf)
{
    const fs::path map = writeBusyMap();
    const fs::path pdf = out / "sheet.pdf";
    const test::ProcessResult r = cli({"datasheet", map.string(), "-o", pdf.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Without --paper the sheet is letter size.
    EXPECT_EQ(pdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");

    const std::vector<std::string> pages = pdfPages(pdf);
    // Thirteen rows split over exactly two pages.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "2");
    const std::string& first = pages[0];
    EXPECT_NE(first.find("Map Data Sheet"), std::string::npos) << first;
    // The CRLF in the notes comes out as a line break, hence the "\n" after the first sentence.
    for (const char* field : {"Map Title:", "Hill 112", "Source:", "Scenario book", "Filename:", "busy.vrx",
                              "Notes:", "Night fighting rules apply.\n", "No air support."})
        EXPECT_NE(first.find(field), std::string::npos) << field;
    // Column headings, footer and page number repeat on every page, each heading exactly once a
    // page.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* label : {"Graphic:", "Description:", "CF:", "Hgt:", "MP:", "TH:", "Rules:", "Hex Locations:"})
            EXPECT_EQ(occurrences(pages[i], label), 1u) << label;
        EXPECT_NE(pages[i].find("Printed by Korvane Map"), std::string::npos);
        EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos);
    }
    // The map header block is printed on the first page only.
    EXPECT_EQ(pages[1].find("Map Data Sheet"), std::string::npos);
    const std::string all = pages[0] + pages[1];
    // The trailing space keeps "Graphic 0.1 " from also matching 0.10, 0.11 and 0.12, so each of
    // the twelve terrain rows must appear exactly once across both pages.
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(occurrences(all, "Graphic 0." + std::to_string(n) + " "), 1u) << n;
    // These two lines come from the feature painted with CF 30; the hex labels after them are
    // checked as the sheet prints them.
    EXPECT_NE(all.find("Class: Light"), std::string::npos);
    EXPECT_NE(all.find("Capacity: 30 tons"), std::string::npos);
    EXPECT_NE(all.find("0405, 0406, 0407"), std::string::npos);
    EXPECT_NE(all.find("0203"), std::string::npos);
}

TEST_F(DatasheetCliTest, PaperSizesAndRefusals)
{
    const fs::path map = writeBusyMap();
    // A file with the map extension but no map inside, for the refusal below.
    home.write("junk.vrx", "not a map at all");
    const std::pair<const char*, const char*> papers[] = {
        {"a4", "595 x 842 pts (A4)"}, {"legal", "612 x 1008 pts"}, {"a3", "842 x 1191 pts (A3)"}};
    for (const auto& [paper, size] : papers) {
        // Each good run writes its own file, named after its paper.
        const fs::path pdf = out / (std::string(paper) + ".pdf");
        const test::ProcessResult r = cli({"datasheet", map.string(), "-o", pdf.string(), "--paper", paper});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pdfInfo(pdf, "Page size"), size);
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    // Status 1 marks a bad command line and 2 a file that cannot be read or written; each case is
    // matched on a piece of its message.
    const std::vector<Case> cases = {
        {{"datasheet", map.string(), "-o", (out / "x.pdf").string(), "--paper", "b5"}, 1, "letter, legal, tabloid"},
        {{"datasheet", map.string(), "-o", (out / "x.png").string()}, 1, "must end in .pdf"},
        {{"datasheet", map.string()}, 1, "needs MAP and -o OUT.pdf"},
        {{"datasheet", map.string(), "-o", (out / "x.pdf").string(), "--landscape"}, 1, "unexpected --landscape"},
        {{"datasheet", (home / "none.vrx").string(), "-o", (out / "x.pdf").string()},
         2,
         "The file none.vrx does not exist."},
        {{"datasheet", (home / "junk.vrx").string(), "-o", (out / "x.pdf").string()}, 2, "is not a Korvane Tavelin"},
        {{"datasheet", map.string(), "-o", (out / "no folder/x.pdf").string()}, 2, "tavelin-cli: Cannot write "},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errText;
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
    }
    // The three sheets and nothing half-written beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace tavelin
