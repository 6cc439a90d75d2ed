/*
 * Runs the command-line program's render and multi commands on small generated maps and checks the
 * pictures they write by reading each file's header bytes directly. readPictureHeader tells JPG,
 * PNG and BMP apart by their leading bytes and pulls out width, height and, for JPG, a JFIF
 * density; bigEndian assembles the multi-byte fields it needs. Each test walks a table of cases,
 * runs cli through the CliFixture, and compares exit status, error text and header values. filesIn
 * then counts what was left in the output folder. The last test pulls out the thumbnail embedded
 * in maps written by four other commands and checks it the same way.
 */
#include "clifixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

// What a picture file's header says: its format, size and, for JPG, the JFIF density in dots
// per inch. Read by hand, so that these tests need no image library.
struct PictureHeader {
    std::string format;
    int width = 0, height = 0;
    // Stays 0 unless the file is a JPG whose JFIF block gives equal horizontal and vertical
    // densities in dots per inch.
    int dpi = 0;
};

// Reads `count` bytes from `at` onwards, most significant first; for example bytes 0x01 0x2C give
// 1 << 8 | 0x2C = 300. The caller must keep `at + count` within `b`, since nothing here checks the
// bounds.
int bigEndian(const Bytes& b, std::size_t at, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i)
        v = v << 8 | b[at + std::size_t(i)];
    return v;
}

std::optional<PictureHeader> readPictureHeader(const fs::path& file)
{
    Bytes b;
    // The 30-byte minimum keeps every fixed offset read below (up to byte 23) inside the buffer;
    // shorter or unreadable files give no header.
    if (!readWholeFile(file, b) || b.size() < 30)
        return std::nullopt;
    PictureHeader h;
    if (b[0] == 0xFF && b[1] == 0xD8) {
        h.format = "JPG";
        // The five bytes compared include the terminating zero of the JFIF identifier; a units
        // byte of 1 means dots per inch, and the density is kept only when both axes agree.
        if (std::memcmp(b.data() + 6, "JFIF", 5) == 0 && b[13] == 1 && bigEndian(b, 14, 2) == bigEndian(b, 16, 2))
            h.dpi = bigEndian(b, 14, 2);
        // The frame header of the first start-of-frame segment holds the size.
        for (std::size_t at = 2; at + 9 < b.size();) {
            // Every segment must start with 0xFF; anything else means the walk has lost its place,
            // so the file is treated as unreadable.
            if (b[at] != 0xFF)
                return std::nullopt;
            const int marker = b[at + 1];
            if (marker >= 0xC0 && marker <= 0xC3) {
                // After the marker come a two-byte length and a one-byte precision, so height sits
                // at `at + 5` and width at `at + 7`.
                h.height = bigEndian(b, at + 5, 2);
                h.width = bigEndian(b, at + 7, 2);
                return h;
            }
            // The stored length counts its own two bytes but not the marker, hence the extra 2 to
            // reach the next segment.
            at += 2 + std::size_t(bigEndian(b, at + 2, 2));
        }
        // Running out of segments before a frame header means no size could be found.
        return std::nullopt;
    }
    if (std::memcmp(b.data(), "\x89PNG", 4) == 0) {
        h.format = "PNG";
        // The PNG header chunk puts width at byte 16 and height at byte 20, each four bytes
        // big-endian.
        h.width = bigEndian(b, 16, 4);
        h.height = bigEndian(b, 20, 4);
        return h;
    }
    if (b[0] == 'B' && b[1] == 'M') {
        h.format = "BMP";
        // BMP fields are little-endian; only the low two bytes of width and height are read.
        h.width = b[18] | b[19] << 8;
        // The height is negative for a picture stored top row first, so its magnitude is taken.
        h.height = std::abs(int(std::int16_t(b[22] | b[23] << 8)));
        return h;
    }
    return std::nullopt;
}

// Lists the folder's entry names without descending into subfolders; the tests only use the count.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct RenderCliTest : test::CliFixture {
    // A small map of Basic graphics; `seed` moves its one terrain graphic and names it.
    fs::path writeMapFile(const std::string& name, int seed = 0)
    {
        // Different seeds give maps that differ in one terrain hex and in title, so the multi
        // tests can tell the pieces apart and check that an input is left unchanged.
        return writeBasicMap(name, [seed](MapModel& map) {
            map.Grid(2 + seed, 5).Terrain = 3;
            map.Grid(7, 8).Feature = 5;
            map.Grid(7, 8).FeatureCF = 30;
            map.Properties.MapTitle = "Map " + std::to_string(seed);
        });
    }
};

TEST_F(RenderCliTest, RenderWritesEachFormatAtItsSize)
{
    const std::string map = writeMapFile("valley.vrx").string();
    struct Case {
        const char* file;
        std::vector<std::string> options;
        const char* format;
        int width, height, dpi;
    };
    // Sizes keep the full picture's 1537:1888 ratio inside the asked box: 800x1000 gives 800 wide
    // and 1888 * 800 / 1537 ≈ 983 high, and 1537x500 is bound by height, giving 1537 * 500 / 1888
    // ≈ 407 wide. High resolution gives 3073x3775 and doubles the stamped density from 86 to 172.
    // The upper-case `.BMP` shows the extension is matched without regard to case.
    const std::vector<Case> cases = {
        {"low.png", {}, "PNG", 1537, 1888, 0},
        {"low.jpg", {"--size", "low"}, "JPG", 1537, 1888, 86},
        {"high.jpg", {"--size", "high", "--quality", "80"}, "JPG", 3073, 3775, 172},
        {"small.jpg", {"--size", "800x1000"}, "JPG", 800, 983, 86},
        {"small.png", {"--size", "1537x500", "--no-footer", "--no-title"}, "PNG", 407, 500, 0},
        {"map.BMP", {"--no-title"}, "BMP", 1537, 1888, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", map, "-o", outPath(c.file)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const test::ProcessResult r = cli(args);
        // A failed run makes the header checks meaningless, so this case stops the test.
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.file;
        const std::optional<PictureHeader> h = readPictureHeader(out / c.file);
        ASSERT_TRUE(h) << c.file;
        EXPECT_EQ(h->format, c.format) << c.file;
        EXPECT_EQ(h->width, c.width) << c.file;
        EXPECT_EQ(h->height, c.height) << c.file;
        // Only JPG headers carry a density here; for the other formats `dpi` stays 0.
        if (h->format == "JPG") {
            EXPECT_EQ(h->dpi, c.dpi) << c.file;
        }
    }
    // Only the pictures: nothing half-written is left beside them.
    EXPECT_EQ(filesIn(out.path()).size(), cases.size());
}

TEST_F(RenderCliTest, RenderRefusesWhatItCannotDo)
{
    const std::string map = writeMapFile("valley.vrx").string();
    home.write("junk.vrx", "not a map at all");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    // Status 1 is a refused command line, which also prints the usage text; status 2 is a failure
    // while reading the map or writing the output.
    const std::vector<Case> cases = {
        {{"render", map, "-o", outPath("a.bmp"), "--size", "high"}, 1, "always low resolution"},
        {{"render", map, "-o", outPath("a.bmp"), "--size", "300x400"}, 1, "always low resolution"},
        {{"render", map, "-o", outPath("a.gif")}, 1, ".bmp, .jpg or .png"},
        {{"render", map, "-o", outPath("a.jpg"), "--size", "2000x3000"}, 1, "within 10x10 and 1537x1888"},
        {{"render", map, "-o", outPath("a.jpg"), "--size", "5x5"}, 1, "within 10x10 and 1537x1888"},
        {{"render", map, "-o", outPath("a.jpg"), "--size", "huge"}, 1, "low, high or WIDTHxHEIGHT"},
        {{"render", map, "-o", outPath("a.jpg"), "--quality", "0"}, 1, "1 to 100"},
        {{"render", map, "-o", outPath("a.jpg"), "--quality", "101"}, 1, "1 to 100"},
        {{"render", map, "-o", outPath("a.jpg"), "--colour"}, 1, "unexpected --colour"},
        {{"render", map}, 1, "needs MAP and -o OUT"},
        {{"render", (home / "none.vrx").string(), "-o", outPath("a.jpg")}, 2, "The file none.vrx does not exist."},
        {{"render", (home / "junk.vrx").string(), "-o", outPath("a.jpg")}, 2, "is not a Korvane Tavelin data file"},
        {{"render", map, "-o", outPath("no folder/a.jpg")}, 2, "tavelin-cli: "},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errText;
        // The expected text is searched for as a substring of the error output, not compared
        // whole.
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
        if (c.status == 1) {
            EXPECT_NE(r.err.find("Usage: tavelin-cli"), std::string::npos);
        }
    }
    // No case, not even the ones that read a valid map, may leave a file in the output folder.
    EXPECT_EQ(filesIn(out.path()).size(), 0u);
}

TEST_F(RenderCliTest, MultiBuildsTheMatrix)
{
    const std::string a = writeMapFile("a.vrx", 0).string();
    const std::string b = writeMapFile("b.vrx", 1).string();
    struct Case {
        const char* file;
        std::vector<std::string> args;
        int width, height;
    };
    // Width and height follow the occupied slots: two maps side by side make 3073 wide and two
    // stacked make 3775 high, in each case twice the single size less 1. With --hires one map is
    // already 3073x3775, and two stacked reach 7550.
    const std::vector<Case> cases = {
        // The bottom row moves up: one row of two maps.
        {"row.jpg", {"ll=" + a + ":flip", "lr=" + b + ":mirror:flip", "--titles"}, 3073, 1888},
        {"column.jpg", {"ur=" + a, "lr=" + b, "--renumber", "all0101", "--quality", "90"}, 1537, 3775},
        {"four.jpg", {"ul=" + a, "ur=" + b, "ll=" + b, "lr=" + a, "--renumber", "original"}, 3073, 3775},
        {"one-high.jpg", {"lr=" + a, "--hires"}, 3073, 3775},
        {"two-high.jpg", {"ul=" + a, "ll=" + b, "--hires"}, 3073, 7550},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"multi", "-o", outPath(c.file)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::ProcessResult r = cli(args);
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.file;
        const std::optional<PictureHeader> h = readPictureHeader(out / c.file);
        ASSERT_TRUE(h) << c.file;
        EXPECT_EQ(h->width, c.width) << c.file;
        EXPECT_EQ(h->height, c.height) << c.file;
        // Stamped for the printed sheet size at both resolutions.
        EXPECT_EQ(h->dpi, 172) << c.file;
    }
    EXPECT_EQ(filesIn(out.path()).size(), cases.size());
    // The maps read are left as they were, and the program folder holds no temporary map.
    EXPECT_FALSE(fs::exists(home / TemporaryMapName));
    EXPECT_EQ(readMapHeader(a).title, "Map 0");
}

TEST_F(RenderCliTest, MultiRefusesWhatItCannotDo)
{
    const std::string a = writeMapFile("a.vrx").string();
    home.write("junk.vrx", "not a map at all");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errText;
    };
    // Unlike render, multi writes only .jpg, and a slot may hold at most one map and must name a
    // file.
    const std::vector<Case> cases = {
        {{"multi", "-o", outPath("m.jpg")}, 1, "at least one map"},
        {{"multi", "-o", outPath("m.png"), "ul=" + a}, 1, "must end in .jpg"},
        {{"multi", "ul=" + a}, 1, "needs -o OUT.jpg"},
        {{"multi", "-o", outPath("m.jpg"), "ul=" + a, "ul=" + a}, 1, "slot ul is given twice"},
        {{"multi", "-o", outPath("m.jpg"), "ul="}, 1, "slot ul needs a map file"},
        {{"multi", "-o", outPath("m.jpg"), "ul=" + a, "--renumber", "odd"}, 1, "original, continuous or all0101"},
        {{"multi", "-o", outPath("m.jpg"), "up=" + a}, 1, "unexpected up="},
        {{"multi", "-o", outPath("m.jpg"), "ul=" + a, "--quality", "x"}, 1, "1 to 100"},
        {{"multi", "-o", outPath("m.jpg"), "ul=" + a, "lr=" + (home / "none.vrx").string()},
         2,
         "The file none.vrx does not exist."},
        {{"multi", "-o", outPath("m.jpg"), "ul=" + (home / "junk.vrx").string()},
         2,
         "is not a Korvane Tavelin data file"},
        {{"multi", "-o", outPath("no folder/m.jpg"), "ul=" + a}, 2, "tavelin-cli: "},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errText;
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
    }
    EXPECT_EQ(filesIn(out.path()).size(), 0u);
}

// Every command that writes a map gives it a thumbnail drawn from the map as written.
TEST_F(RenderCliTest, WrittenMapsCarryAThumbnail)
{
    const std::string in = writeMapFile("in.vrx").string();
    // Two lines of the script set tool and graphic, and the third presses hex 4 4.
    const fs::path script = home.write("script.txt", "tool 0\ngraphic 2\npress 4 4\n");
    const std::vector<std::vector<std::string>> commands = {
        {"convert", in, outPath("converted.vrx")},
        {"edit", "new", "-o", outPath("edited.vrx"), "--script", script.string()},
        {"random", "-o", outPath("random.vrx"), "--seed", "3"},
        {"transform", in, "-o", outPath("turned.vrx"), "--rotate"},
    };
    // All four commands must succeed before any of their outputs are checked.
    for (const std::vector<std::string>& args : commands) {
        const test::ProcessResult r = cli(args);
        ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_EQ(r.err, "") << args[0];
    }
    EXPECT_TRUE(readMapHeader(in).thumbnail.empty());  // the input is left alone
    for (const char* name : {"converted.vrx", "edited.vrx", "random.vrx", "turned.vrx"}) {
        const MapHeader header = readMapHeader(out / name);
        ASSERT_TRUE(header.valid) << name;
        // The thumbnail bytes are written to their own file so readPictureHeader can read them as
        // a picture.
        const fs::path jpg = out / (std::string(name) + ".jpg");
        {
            // The stream is a temporary inside its own block, so it is closed and flushed before
            // the file is read back.
            std::ofstream(jpg, std::ios::binary)
                .write(reinterpret_cast<const char*>(header.thumbnail.data()),
                       std::streamsize(header.thumbnail.size()));
        }
        const std::optional<PictureHeader> h = readPictureHeader(jpg);
        ASSERT_TRUE(h) << name;
        EXPECT_EQ(h->format, "JPG") << name;
        // Every written map gets a 360x440 thumbnail stamped at 72 dots per inch, whichever
        // command wrote it.
        EXPECT_EQ(h->width, 360) << name;
        EXPECT_EQ(h->height, 440) << name;
        EXPECT_EQ(h->dpi, 72) << name;
    }
}

}  // namespace
}  // namespace tavelin
