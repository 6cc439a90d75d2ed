/*
 * Tests writing and reading a palette's index file in a temporary Palettes folder. The index is a
 * length-prefixed header text, a total, then one count per group with that group's fixed-size
 * records after it. The fixture's read helper passes options to readPalette and collects every
 * message shown, so a test can check both the returned status and the text the user would see. The
 * cases cover field-exact round trips, byte offsets, add-on palettes that store only their own
 * records, case-insensitive lookup, refused names, wrong-type and truncated files, oversized or
 * negative counts, and the LevelValue and WaterDepth arrays rebuilt from graphic heights.
 */
#include "palettefixture.h"

#include "model/binaryio.h"
#include "model/programinfo.h"

#include <gtest/gtest.h>

#include <random>

namespace tavelin::palettetest {
namespace {

// Each test gets a fresh TempFolder, so the palettes written by one test never reach another.
class PaletteIndexTest : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path palettes() const { return temp.path() / "Palettes"; }
    // The index file name comes from PaletteIndexFileName, so tests that rename the file on disk
    // check that lookup ignores case.
    fs::path indexFile(const std::string& name) const { return palettes() / name / PaletteIndexFileName; }

    // By default only the index is read (IndexOnly true) with no previous standard base; pass 1 as
    // previousBase to read as if Basic were already loaded.
    PaletteReadStatus read(const std::string& name, Loaded& loaded, int previousBase = 0, bool indexOnly = true)
    {
        PaletteReadOptions options;
        options.PreviousBase = previousBase;
        options.IndexOnly = indexOnly;
        // Every message readPalette raises goes to the recorder, so tests can assert how many
        // messages were shown and what each says.
        options.messages = &messages;
        return readPalette(palettes(), name, *loaded.tables, *loaded.map, options);
    }

    RecordingMessages messages;
};

// Exactly as wide as the fields, with Windows-1252 characters beyond ASCII.
PaletteGraphic fullGraphic()
{
    // Each text field is filled to its exact width, and bytes beyond ASCII check the Windows-1252
    // encoding and the fixed widths together.
    PaletteGraphic g;
    g.Description = "Café € ‘quoted’ — ßÿ 123456789";  // 30 characters
    g.FileName = std::string(26, 'f') + ".gif";
    // Height and MoveMod sit at the two limits of a 16-bit integer, so a wrong sign or width in
    // the encoding would show.
    g.Height = -32768;
    g.MoveMod = 32767;
    g.ToHitMod = -3;
    g.AllowedFlips = 3;
    g.HexText = "Ärger … œ 12345678";
    g.HexText += "9X";  // 20 characters
    // 99 plus one accented character makes the 100 characters of GameRules.
    g.GameRules = std::string(99, 'r') + "é";
    g.CF = 150;
    return g;
}

PathGraphic fullPath()
{
    // A path record filled like fullGraphic: the 29 'd's plus "™" are 30 characters, and ToHitMod
    // takes the lowest 16-bit value.
    PathGraphic p;
    p.Description = std::string(29, 'd') + "™";
    // Each segment name uses its own letter, so a segment written into the wrong slot would not
    // compare equal.
    for (int k = 0; k < SegmentFileCount; ++k)
        p.SegmentFiles[std::size_t(k)] = std::string(26, char('a' + k)) + ".gif";
    p.Height = -5;
    p.MoveMod = 4;
    p.ToHitMod = -32768;
    p.PathSpare = 12345;
    p.HexText = std::string(19, 'h') + "š";
    p.GameRules = "Œuvre " + std::string(94, 'g');
    p.CF = 99;
    return p;
}

TEST_F(PaletteIndexTest, StandalonePaletteRoundTripsEveryField)
{
    auto written = makeTables(5, 4);
    written->GroupCount[0] = MaxGraphicsPerGroup;
    for (int n = 1; n <= MaxGraphicsPerGroup; ++n)
        written->PaletteGraphics[0][n] = sampleGraphic(5, 0, n);
    // The last slot of group 0 and of path group 4 hold the full-width records, so the highest
    // index in each table is checked.
    written->PaletteGraphics[0][MaxGraphicsPerGroup] = fullGraphic();
    written->GroupCount[4] = MaxPathTypes;
    for (int n = 1; n <= MaxPathTypes; ++n)
        written->PathGraphics[4][n] = samplePath(5, 4, n);
    written->PathGraphics[4][MaxPathTypes] = fullPath();
    written->PaletteGraphics[3][2] = fullGraphic();
    written->PathGraphics[2][1] = fullPath();
    ASSERT_EQ(writePalette(palettes(), "Mine", *written), "");

    Loaded loaded;
    // A name already in CurrentPalette shows that a good read replaces it with the name that was
    // read.
    loaded.tables->CurrentPalette = "Before";
    ASSERT_EQ(read("Mine", loaded), PaletteReadStatus::Ok);
    const PaletteTables& t = *loaded.tables;
    EXPECT_EQ(t.GroupCount, written->GroupCount);
    EXPECT_EQ(t.BaseCount, PaletteTables::GroupArray{});
    EXPECT_EQ(t.PaletteType, PaletteKind::Standalone);
    EXPECT_EQ(t.StandardBase, 0);
    EXPECT_EQ(t.CurrentPalette, "Mine");
    // Index 0 and any unused slots are compared too, so a read must leave nothing behind that was
    // not written.
    for (int g = 0; g < GroupCountMax; ++g) {
        for (int n = 0; n <= MaxGraphicsPerGroup; ++n)
            EXPECT_EQ(t.PaletteGraphics[std::size_t(g)][n], written->PaletteGraphics[std::size_t(g)][n])
                << g << "/" << n;
        for (int n = 0; n <= MaxPathTypes; ++n)
            EXPECT_EQ(t.PathGraphics[std::size_t(g)][n], written->PathGraphics[std::size_t(g)][n]) << g << "/" << n;
    }
    EXPECT_EQ(t.graphic(0, MaxGraphicsPerGroup), fullGraphic());
    EXPECT_EQ(t.path(4, MaxPathTypes), fullPath());

    // Each path type counts as 24 in the total and each graphic as 1. With group 0 full and group
    // 4 full of paths, group 4 adds MaxPathTypes * 24.
    int total = 0;
    for (int g = 0; g < GroupCountMax; ++g)
        total += written->GroupCount[std::size_t(g)] * (isPathGroup(g) ? 24 : 1);
    EXPECT_EQ(t.PaletteTotal, total);
    EXPECT_EQ(t.LayerLimit[0], MaxGraphicsPerGroup);
    EXPECT_EQ(t.LayerLimit[4], MaxPathTypes * 24);
    EXPECT_EQ(t.LayerLimit[2], 4 * 24);
    EXPECT_EQ(t.UseSpan, MaxPathTypes * 24 + 10);
}

TEST_F(PaletteIndexTest, RecordsHaveTheirFixedSizesAndOffsets)
{
    // One graphic in group 3 and one path in group 2, with every other group empty, so the record
    // offsets follow from the counts alone.
    auto tables = makeTables(1, 0);
    tables->GroupCount[3] = 1;
    tables->PaletteGraphics[3][1] = fullGraphic();
    tables->GroupCount[2] = 1;
    tables->PathGraphics[2][1] = fullPath();
    const Bytes bytes = encodePaletteIndex(*tables);
    const std::string header = std::string(PaletteHeaderStandalone) + VersionTag();
    // Header: a 2-byte length plus its text. Then a 2-byte total and one 2-byte count for each
    // group, followed by exactly one record of each kind.
    ASSERT_EQ(bytes.size(), 2 + header.size() + 2 + 9 * 2 + PaletteGraphicRecordBytes + PathGraphicRecordBytes);

    // Group 2 (a path record) comes first, after the counts of groups 0 and 1.
    const std::size_t path = 2 + header.size() + 2 + 2 + 2 + 2;
    // Height begins at byte 780 of a path record, after the 30-character description and the
    // segment file names; four 2-byte integers follow it.
    ByteReader at = readerAt(bytes, path + 780);
    EXPECT_EQ(at.readInteger(), -5);      // Height
    EXPECT_EQ(at.readInteger(), 4);       // MoveMod
    EXPECT_EQ(at.readInteger(), -32768);  // ToHitMod
    EXPECT_EQ(at.readInteger(), 12345);   // PathSpare
    // Adding up the fields: 780 plus 8 bytes of integers, 20 of HexText and 100 of GameRules puts
    // CF at byte 908.
    EXPECT_EQ(readerAt(bytes, path + 908).readInteger(), 99);
    // Byte 29 is the last of the 30 description bytes, where fullPath put its single non-ASCII
    // character.
    EXPECT_EQ(bytes[path + 29], 0x99);  // "™" in Windows-1252

    // The graphic record follows the path record and group 3's 2-byte count.
    const std::size_t graphic = path + PathGraphicRecordBytes + 2;  // after group 3's count
    EXPECT_EQ(bytes[graphic + 3], 0xE9);                            // "é"
    EXPECT_EQ(bytes[graphic + 5], 0x80);                            // "€"
    EXPECT_EQ(bytes[graphic + 7], 0x91);                            // "‘"
    // In "Café € ‘…", the é is byte 3, € byte 5 and ‘ byte 7, one byte each. The four integers
    // begin after the 30-byte Description and the 30-byte FileName.
    ByteReader fields = readerAt(bytes, graphic + 60);
    EXPECT_EQ(fields.readInteger(), -32768);
    EXPECT_EQ(fields.readInteger(), 32767);
    EXPECT_EQ(fields.readInteger(), -3);
    EXPECT_EQ(fields.readInteger(), 3);
    // After the integers at 60, HexText takes bytes 68 to 87 and GameRules 88 to 187, so CF is at
    // 188.
    EXPECT_EQ(readerAt(bytes, graphic + 188).readInteger(), 150);
    EXPECT_EQ(bytes[graphic + 68], 0xC4);  // "Ä" of HexText
}

TEST_F(PaletteIndexTest, AddOnPaletteStoresOnlyItsOwnRecordsAndCountsIncludeTheBase)
{
    // The own counts are the same for both add-ons; only the base they build on differs.
    const auto own = groupCounts(2);
    writeTestPalette(palettes(), "OnBasic", 7, 2, PaletteKind::BuildsOnBasic, BasicCounts);
    writeTestPalette(palettes(), "OnInter", 8, 2, PaletteKind::BuildsOnIntermediate, IntermediateCounts);

    struct Case {
        const char* name;
        const char* header;
        PaletteTables::GroupArray base;
    };
    for (const Case& c : {Case{"OnBasic", PaletteHeaderOnBasic, BasicCounts},
                          Case{"OnInter", PaletteHeaderOnIntermediate, IntermediateCounts}}) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = test::bytesOf(indexFile(c.name));
        ByteReader in(bytes);
        const std::string header = std::string(c.header) + VersionTag();
        EXPECT_EQ(in.readShortText(), header);
        int total = 0;
        std::size_t records = 0;
        for (int g = 0; g < GroupCountMax; ++g) {
            total += own[std::size_t(g)] * (isPathGroup(g) ? 24 : 1);
            records += std::size_t(own[std::size_t(g)]) *
                       (isPathGroup(g) ? PathGraphicRecordBytes : PaletteGraphicRecordBytes);
        }
        // The stored total covers only the palette's own records, not those of its base.
        EXPECT_EQ(in.readInteger(), total);
        for (int g = 0; g < GroupCountMax; ++g) {
            const auto i = std::size_t(g);
            // The stored count includes the base's graphics, but only the own records follow it,
            // so the reader skips just those.
            EXPECT_EQ(in.readInteger(), c.base[i] + own[i]) << "count of group " << g;
            in.skip(std::size_t(own[i]) * (isPathGroup(g) ? PathGraphicRecordBytes : PaletteGraphicRecordBytes));
        }
        // Skipping exactly the own records of each group must land on the end of the file, with no
        // read past it.
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_FALSE(in.pastEnd());
        EXPECT_EQ(bytes.size(), 2 + header.size() + 2 + 9 * 2 + records);
    }
    // The first own record of the Basic add-on is its graphic BasicCount + 1.
    const Bytes bytes = test::bytesOf(indexFile("OnBasic"));
    // Header, total and group 0's count come before the first record.
    const std::size_t first = 2 + std::string(PaletteHeaderOnBasic).size() + VersionTag().size() + 2 + 2;
    ByteReader description = readerAt(bytes, first);
    // The own records start numbering after the base's, so this description belongs to a number
    // above the Basic graphics of group 0.
    EXPECT_EQ(description.readFixedText(30), sampleGraphic(7, 0, 4).Description);
}

TEST_F(PaletteIndexTest, StandalonePaletteWithEmptyGroupsWritesCountZeroAndNoRecords)
{
    // Only group 3 has a graphic, so groups 0 to 2 must be written as count 0 with no bytes after
    // them.
    auto tables = makeTables(1, 0);
    tables->GroupCount[3] = 1;
    tables->PaletteGraphics[3][1] = sampleGraphic(1, 3, 1);
    ASSERT_EQ(writePalette(palettes(), "Sparse", *tables), "");
    const Bytes bytes = test::bytesOf(indexFile("Sparse"));
    const std::string header = std::string(PaletteHeaderStandalone) + VersionTag();
    // One graphic record in all, and no room left for records of the empty groups.
    EXPECT_EQ(bytes.size(), 2 + header.size() + 2 + 9 * 2 + PaletteGraphicRecordBytes);
    ByteReader in(bytes);
    EXPECT_EQ(in.readShortText(), header);
    // Total, then the counts of groups 0, 1 and 2 are zero, and group 3 holds one graphic.
    EXPECT_EQ(in.readInteger(), 1);  // total
    EXPECT_EQ(in.readInteger(), 0);
    EXPECT_EQ(in.readInteger(), 0);
    EXPECT_EQ(in.readInteger(), 0);
    EXPECT_EQ(in.readInteger(), 1);

    Loaded loaded;
    ASSERT_EQ(read("Sparse", loaded), PaletteReadStatus::Ok);
    EXPECT_EQ(loaded.tables->GroupCount, tables->GroupCount);
    EXPECT_EQ(loaded.tables->graphic(3, 1), sampleGraphic(1, 3, 1));
}

TEST_F(PaletteIndexTest, WritingReplacesTheIndexFileWhateverItsCase)
{
    // The index file is given a differently cased name on disk before a second write to a
    // differently cased palette name.
    writeTestPalette(palettes(), "Mine", 1, 1);
    fs::rename(indexFile("Mine"), palettes() / "Mine" / "palette.PAL");
    writeTestPalette(palettes(), "mine", 2, 2);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(palettes() / "Mine"))
        files.push_back(entry.path().filename().string());
    // The write went into the existing "Mine" folder and replaced the differently cased index
    // file, leaving one file under its old name.
    EXPECT_EQ(files, std::vector<std::string>{"palette.PAL"});
    EXPECT_FALSE(fs::exists(palettes() / "mine"));
    Loaded loaded;
    ASSERT_EQ(read("MINE", loaded), PaletteReadStatus::Ok);
    EXPECT_EQ(loaded.tables->GroupCount, groupCounts(2));
}

TEST_F(PaletteIndexTest, WritingRefusesNamesThatAreNotPlain)
{
    const auto tables = makeTables(1, 1);
    // Empty, dot names and names with either slash would step out of or onto the palettes folder,
    // so each write must return an error text.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "../escape"})
        EXPECT_NE(writePalette(palettes(), name, *tables), "") << name;
    // "../escape" must create nothing beside the Palettes folder.
    EXPECT_FALSE(fs::exists(temp.path() / "escape"));
}

TEST_F(PaletteIndexTest, MissingFileShowsItsMessageAndEmptiesCurrentPalette)
{
    Loaded loaded;
    loaded.tables->CurrentPalette = "Old";
    loaded.tables->GroupCount[0] = 4;
    // A missing file clears CurrentPalette, but the loaded counts stay as they were.
    EXPECT_EQ(read("Nowhere", loaded), PaletteReadStatus::Missing);
    ASSERT_EQ(messages.messages.size(), 1u);
    const RecordedMessage& m = messages.messages[0];
    EXPECT_EQ(m.icon, MessageIcon::Information);
    EXPECT_EQ(m.title, "No Such File");
    EXPECT_EQ(m.text, "The file " + palettes().string() +
                          "/Nowhere/Palette.pal does not exist.\n\n"
                          "Please check and try again.");
    EXPECT_EQ(loaded.tables->CurrentPalette, "");
    EXPECT_EQ(loaded.tables->GroupCount[0], 4);
}

TEST_F(PaletteIndexTest, MessagePathsEndTheFolderWithOneSlash)
{
    // A trailing slash on the folder must not double in the message path.
    EXPECT_EQ(paletteIndexPathText("/x/Palettes/", "A"), "/x/Palettes/A/Palette.pal");
    EXPECT_EQ(paletteIndexPathText("/x/Palettes", "A"), "/x/Palettes/A/Palette.pal");
}

// A folder without an index file is missing; a name that would lead out of the palettes folder is
// refused as such, not reported as a missing file.
TEST_F(PaletteIndexTest, FolderWithoutIndexAndNamesThatAreNotPlainCountAsMissing)
{
    fs::create_directories(palettes() / "Empty");
    writeTestPalette(palettes(), "Real", 1, 1);
    struct Case {
        const char* name;
        const char* title;
    };
    // An empty name reports as a missing file, while names with dots or either slash are refused
    // by name. Both still return Missing.
    for (const Case c : {Case{"Empty", "No Such File"}, Case{"", "No Such File"}, Case{".", "Palette Name Refused"},
                         Case{"..", "Palette Name Refused"}, Case{"../Palettes/Real", "Palette Name Refused"},
                         Case{"Real/", "Palette Name Refused"}, Case{"Real\\", "Palette Name Refused"}}) {
        Loaded loaded;
        messages.messages.clear();
        EXPECT_EQ(read(c.name, loaded), PaletteReadStatus::Missing) << c.name;
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, c.title) << c.name;
        // Refused names share the text from refusedPaletteNameMessage, followed by the usual
        // closing line.
        if (std::string_view(c.title) == "Palette Name Refused") {
            EXPECT_EQ(messages.messages[0].text, refusedPaletteNameMessage(c.name) + "\n\nPlease check and try again.");
        }
    }
}

TEST_F(PaletteIndexTest, FolderAndIndexFileAreFoundIgnoringCase)
{
    // Both the folder and the index file name differ in case from the name used to read.
    writeTestPalette(palettes(), "MyPal", 4, 2);
    fs::rename(indexFile("MyPal"), palettes() / "MyPal" / "PALETTE.PAL");
    Loaded loaded;
    ASSERT_EQ(read("mypal", loaded), PaletteReadStatus::Ok);
    // CurrentPalette takes the name as typed, not the folder's spelling on disk.
    EXPECT_EQ(loaded.tables->CurrentPalette, "mypal");
    EXPECT_EQ(loaded.tables->graphic(0, 1), sampleGraphic(4, 0, 1));
}

TEST_F(PaletteIndexTest, WrongTypeShowsTheFirstThirteenCharacters)
{
    // The header differs from a real one only in the case of its first letter, and it runs past 13
    // characters.
    ByteWriter out;
    out.writeShortText("vamorPaletteV1.01 and more");
    out.writeInteger(0);
    writeBytes(indexFile("Odd"), out.bytes());
    Loaded loaded;
    loaded.tables->CurrentPalette = "Old";
    loaded.tables->GroupCount[1] = 2;
    // The message quotes the header's first 13 characters, as Left$(a$, 13).
    EXPECT_EQ(read("Odd", loaded), PaletteReadStatus::WrongType);
    ASSERT_EQ(messages.messages.size(), 1u);
    const RecordedMessage& m = messages.messages[0];
    EXPECT_EQ(m.title, "Wrong File Type");
    EXPECT_EQ(m.text, "The file " + palettes().string() +
                          "/Odd/Palette.pal is not a Korvane Tavelin palette file.\n\n"
                          "Left$(a$, 13) = vamorPaletteV\n\nPlease check and try again.");
    // Unlike a missing file, a wrong type keeps CurrentPalette as well as the counts.
    EXPECT_EQ(loaded.tables->CurrentPalette, "Old");
    EXPECT_EQ(loaded.tables->GroupCount[1], 2);
}

TEST_F(PaletteIndexTest, WrongTypeOfShortAndNonAsciiHeaders)
{
    struct Case {
        Bytes bytes;
        std::string left;
    };
    // An empty file shows nothing; a length past the end shows the bytes there are; a negative
    // length shows nothing. Bytes 0xE9 and 0x80 appear decoded as Windows-1252, cut at 13
    // characters.
    const Case cases[] = {
        {{}, ""},
        {{5, 0, 'V', 'a', 'm'}, "Vam"},  // the length promises more than there is
        {{0xFF, 0xFF, 'V'}, ""},         // a negative length
        {{14, 0, 'V', 'a', 'm', 'o', 'r', 'P', 'a', 'l', 'e', 't', 't', 0xE9, 0x80, 'X'}, "VamorPaletté€"},
    };
    for (const Case& c : cases) {
        writeBytes(indexFile("Odd"), c.bytes);
        Loaded loaded;
        messages.messages.clear();
        EXPECT_EQ(read("Odd", loaded), PaletteReadStatus::WrongType);
        ASSERT_EQ(messages.messages.size(), 1u);
        // Only the quoted part is checked, since the path in the message is not part of the case.
        EXPECT_NE(messages.messages[0].text.find("Left$(a$, 13) = " + c.left + "\n\n"), std::string::npos)
            << messages.messages[0].text;
    }
}

TEST_F(PaletteIndexTest, HeaderTestIsCaseSensitive)
{
    writeTestPalette(palettes(), "Basic", 1, 3);
    // "addon" in lower case is no add-on: the palette reads as standalone.
    ByteWriter out;
    // The record after this header is a description padded with spaces to a full graphic record.
    out.writeShortText("VamorPaletteaddonV1.01");
    out.writeInteger(1);
    out.writeInteger(1);
    ByteWriter record;
    const PaletteGraphic g = sampleGraphic(9, 0, 1);
    record.writeFixedText(g.Description, 30);
    out.writeRaw(record.bytes());
    // Spaces fill the record after the 30-byte description up to PaletteGraphicRecordBytes.
    out.writeRaw(Bytes(PaletteGraphicRecordBytes - 30, 0x20));
    for (int g = 1; g < GroupCountMax; ++g)
        out.writeInteger(0);
    writeBytes(indexFile("Lower"), out.bytes());

    Loaded loaded;
    GraphicsLoads loads;
    ASSERT_EQ(readPalette(palettes(), "Lower", *loaded.tables, *loaded.map,
                          loads.options(*loaded.tables, 0, false, &messages)),
              PaletteReadStatus::Ok);
    // Read with IndexOnly false through GraphicsLoads; no loads are recorded for this palette.
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(loaded.tables->PaletteType, PaletteKind::Standalone);
    EXPECT_EQ(loaded.tables->StandardBase, 0);
    EXPECT_EQ(loaded.tables->BaseCount, PaletteTables::GroupArray{});
    EXPECT_EQ(loaded.tables->GroupCount[0], 1);
    EXPECT_EQ(loaded.tables->graphic(0, 1).Description, g.Description);
    // "Lower" is no standard name, so the Basic counts stay empty.
    EXPECT_EQ(loaded.tables->BasicCount, PaletteTables::GroupArray{});
}

TEST_F(PaletteIndexTest, StandardNameTestIgnoresCase)
{
    writeTestPalette(palettes(), "BASIC", 1, 3);
    writeTestPalette(palettes(), "intermediate", 2, 2, PaletteKind::BuildsOnBasic, BasicCounts);

    Loaded loaded;
    // Reading the standard palette in another case still records its counts as BasicCount and sets
    // StandardBase to 1.
    ASSERT_EQ(read("basic", loaded), PaletteReadStatus::Ok);
    EXPECT_EQ(loaded.tables->BasicCount, BasicCounts);
    EXPECT_EQ(loaded.tables->StandardBase, 1);
    EXPECT_EQ(loaded.tables->PaletteType, PaletteKind::Standalone);

    // With Basic as the previous base, Intermediate keeps BasicCount, stores its own counts and
    // raises StandardBase to 2.
    ASSERT_EQ(read("InterMEDIATE", loaded, 1), PaletteReadStatus::Ok);
    EXPECT_EQ(loaded.tables->IntermediateCount, IntermediateCounts);
    EXPECT_EQ(loaded.tables->BasicCount, BasicCounts);
    EXPECT_EQ(loaded.tables->StandardBase, 2);
    EXPECT_EQ(loaded.tables->PaletteType, PaletteKind::BuildsOnBasic);
    EXPECT_EQ(loaded.tables->CurrentPalette, "InterMEDIATE");
}

TEST_F(PaletteIndexTest, CountsBeyondTheTablesKeepTheFirstRecordsAndStayInStep)
{
    // A hand-built standalone index whose counts exceed what the tables hold.
    ByteWriter out;
    out.writeShortText(std::string(PaletteHeaderStandalone) + VersionTag());
    out.writeInteger(0);
    auto writeGraphic = [&](const PaletteGraphic& g) {
        out.writeFixedText(g.Description, 30);
        out.writeFixedText(g.FileName, 30);
        for (Integer v : {g.Height, g.MoveMod, g.ToHitMod, g.AllowedFlips})
            out.writeInteger(v);
        out.writeFixedText(g.HexText, 20);
        out.writeFixedText(g.GameRules, 100);
        out.writeInteger(g.CF);
    };
    // 200 graphics in group 0, more than the 150 the tables keep.
    out.writeInteger(200);
    for (int n = 1; n <= 200; ++n)
        writeGraphic(sampleGraphic(1, 0, n));
    out.writeInteger(1);
    writeGraphic(sampleGraphic(1, 1, 1));
    out.writeInteger(25);  // group 2: 25 path types, 5 more than the tables hold
    for (int n = 1; n <= 25; ++n) {
        ByteWriter path;
        path.writeFixedText("Path " + std::to_string(n), 30);
        out.writeRaw(path.bytes());
        // Path records are a description padded with spaces to PathGraphicRecordBytes.
        out.writeRaw(Bytes(PathGraphicRecordBytes - 30, 0x20));
    }
    out.writeInteger(1);
    writeGraphic(sampleGraphic(1, 3, 1));
    for (int g = 4; g < GroupCountMax; ++g)
        out.writeInteger(0);
    writeBytes(indexFile("Big"), out.bytes());

    Loaded loaded;
    ASSERT_EQ(read("Big", loaded), PaletteReadStatus::Ok);
    const PaletteTables& t = *loaded.tables;
    // The count is clamped to the table size, yet all 200 records were passed over, since group 1
    // still reads correctly after them.
    EXPECT_EQ(t.GroupCount[0], MaxGraphicsPerGroup);
    EXPECT_EQ(t.graphic(0, 150), sampleGraphic(1, 0, 150));
    // The records past the table size are dropped, not written into a slot past its end.
    EXPECT_EQ(t.graphic(0, 151), PaletteGraphic{});
    EXPECT_EQ(t.GroupCount[1], 1);
    EXPECT_EQ(t.graphic(1, 1), sampleGraphic(1, 1, 1));
    EXPECT_EQ(t.GroupCount[2], MaxPathTypes);
    EXPECT_EQ(t.path(2, 20).Description, "Path 20");
    EXPECT_EQ(t.GroupCount[3], 1);
    EXPECT_EQ(t.graphic(3, 1), sampleGraphic(1, 3, 1));
    EXPECT_EQ(t.LayerLimit[0], 150);
}

TEST_F(PaletteIndexTest, NegativeCountsReadAsEmptyGroups)
{
    // Each count is negative, and only the total follows the header with no records.
    ByteWriter out;
    out.writeShortText(std::string(PaletteHeaderStandalone) + VersionTag());
    out.writeInteger(-4);
    out.writeInteger(-7);
    out.writeInteger(-32768);
    for (int g = 2; g < GroupCountMax; ++g)
        out.writeInteger(-1);
    writeBytes(indexFile("Neg"), out.bytes());
    Loaded loaded;
    ASSERT_EQ(read("Neg", loaded), PaletteReadStatus::Ok);
    // Negative group counts read as zero, while the total keeps its stored value.
    EXPECT_EQ(loaded.tables->GroupCount, PaletteTables::GroupArray{});
    EXPECT_EQ(loaded.tables->PaletteTotal, -4);
    // With no graphics, the two arrays end at index 10, the same margin of 10 as in the LevelValue
    // test at the end.
    EXPECT_EQ(loaded.map->LevelValue.lastIndex(), 10);
    EXPECT_EQ(loaded.map->WaterDepth.lastIndex(), 10);
}

// An index file cut short is reported as damaged, wherever it ends, and nothing of it is read: the
// tables keep what they held, as for a missing palette.
TEST_F(PaletteIndexTest, ATruncatedFileIsReportedDamagedAndNotRead)
{
    writeStandardPalettes(palettes());
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case c : {Case{"Whole", PaletteKind::Standalone}, Case{"OnBasic", PaletteKind::BuildsOnBasic},
                         Case{"OnIntermediate", PaletteKind::BuildsOnIntermediate}}) {
        SCOPED_TRACE(c.name);
        // Each add-on is written against the counts of the base it builds on.
        const PaletteTables::GroupArray base = c.kind == PaletteKind::BuildsOnIntermediate ? IntermediateCounts
                                               : c.kind == PaletteKind::BuildsOnBasic     ? BasicCounts
                                                                                          : PaletteTables::GroupArray{};
        writeTestPalette(palettes(), c.name, 3, 3, c.kind, base);
        const Bytes whole = test::bytesOf(indexFile(c.name));
        // The header length is taken from the low byte of its 2-byte prefix, so the cuts start
        // just after the header.
        const std::size_t headerEnd = 2 + std::size_t(whole[0]);
        // Every cut length is tried for the first 400 bytes after the header, then every 97th, up
        // to one byte short of the file.
        for (std::size_t length = headerEnd; length < whole.size(); length += (length < headerEnd + 400 ? 1 : 97)) {
            writeBytes(indexFile("Cut"), Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
            // As start-up leaves them: the standard palettes' counts known, Basic loaded.
            Loaded loaded;
            ASSERT_EQ(read("Intermediate", loaded), PaletteReadStatus::Ok);
            ASSERT_EQ(read("Basic", loaded, 1), PaletteReadStatus::Ok);
            const auto before = std::make_unique<PaletteTables>(*loaded.tables);
            messages.messages.clear();
            // The cut file is read with Basic as the previous base, as an add-on would be.
            ASSERT_EQ(read("Cut", loaded, 1), PaletteReadStatus::Damaged) << length;
            ASSERT_EQ(messages.messages.size(), 1u) << length;
            EXPECT_EQ(messages.messages[0].title, "Damaged Palette File");
            EXPECT_EQ(messages.messages[0].text,
                      "The palette file " + paletteIndexPathText(palettes(), "Cut") + " is damaged: it ends after " +
                          std::to_string(length) + " bytes." + TwoLineBreaks + "Please check and try again.");
            // After a damaged read, counts, base counts, name and records all match the snapshot
            // taken before it.
            EXPECT_EQ(loaded.tables->GroupCount, before->GroupCount) << length;
            EXPECT_EQ(loaded.tables->BaseCount, before->BaseCount) << length;
            EXPECT_EQ(loaded.tables->CurrentPalette, "Basic") << length;
            EXPECT_EQ(loaded.tables->graphic(0, 1), before->graphic(0, 1)) << length;
        }
        writeBytes(indexFile("Cut"), whole);
        Loaded loaded;
        // The same bytes uncut read cleanly, so the damage comes only from the cut.
        EXPECT_EQ(read("Cut", loaded), PaletteReadStatus::Ok) << "the whole file reads";
    }
    // Bytes after the last record are no damage.
    Bytes longer = test::bytesOf(indexFile("Whole"));
    // One extra byte after the last record.
    longer.push_back(7);
    writeBytes(indexFile("Cut"), longer);
    Loaded loaded;
    EXPECT_EQ(read("Cut", loaded), PaletteReadStatus::Ok);
}

// A palette built on a standard palette whose index file is not a palette is not read either: its
// tables would hold whatever was there.
TEST_F(PaletteIndexTest, AnUnreadableBasePaletteFailsThePaletteBuiltOnIt)
{
    writeStandardPalettes(palettes());
    writeBytes(indexFile("Basic"), Bytes{});
    Loaded loaded;
    EXPECT_EQ(read("Intermediate", loaded), PaletteReadStatus::WrongType);
}

TEST_F(PaletteIndexTest, GarbageAfterAValidHeaderNeverCrashes)
{
    // A fixed seed makes the garbage the same on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        ByteWriter out;
        const char* headers[] = {PaletteHeaderStandalone, PaletteHeaderOnBasic, PaletteHeaderOnIntermediate};
        // A valid header is followed by up to 6000 random bytes.
        out.writeShortText(std::string(headers[round % 3]) + "V1.01");
        const std::size_t size = random() % 6000;
        Bytes garbage(size);
        for (auto& b : garbage)
            b = std::uint8_t(random());
        out.writeRaw(garbage);
        writeBytes(indexFile("Junk"), out.bytes());
        Loaded loaded;
        // Garbage that claims more records than it holds is a damaged file, and nothing is read.
        const PaletteReadStatus status = read("Junk", loaded);
        // With a valid header the result is only Ok or Damaged, never a crash or a wrong type.
        EXPECT_TRUE(status == PaletteReadStatus::Ok || status == PaletteReadStatus::Damaged);
        if (status == PaletteReadStatus::Damaged) {
            EXPECT_EQ(loaded.tables->GroupCount, PaletteTables::GroupArray{});
        }
        for (int g = 0; g < GroupCountMax; ++g) {
            EXPECT_GE(loaded.tables->GroupCount[std::size_t(g)], 0);
            // Whatever the bytes claim, each count ends between 0 and the size of its table.
            EXPECT_LE(loaded.tables->GroupCount[std::size_t(g)], isPathGroup(g) ? MaxPathTypes : MaxGraphicsPerGroup);
        }
    }
}

TEST_F(PaletteIndexTest, LevelValueAndWaterDepthAreRecreatedFromTheHeights)
{
    auto tables = makeTables(1, 0);
    // Heights in group 8 feed LevelValue and heights in group 1 feed WaterDepth.
    tables->GroupCount[8] = 3;
    tables->GroupCount[1] = 2;
    for (int n = 1; n <= 3; ++n)
        tables->PaletteGraphics[8][n].Height = Integer(n * 2 - 3);  // -1, 1, 3
    tables->PaletteGraphics[1][1].Height = 2;
    tables->PaletteGraphics[1][2].Height = 5;
    ASSERT_EQ(writePalette(palettes(), "Levels", *tables), "");

    Loaded loaded;
    // Larger arrays filled with 9s show that the read resizes them and overwrites every entry.
    loaded.map->LevelValue.recreate(40);
    loaded.map->WaterDepth.recreate(40);
    for (int n = 0; n <= 40; ++n) {
        loaded.map->LevelValue.set(n, 9);
        loaded.map->WaterDepth.set(n, 9);
    }
    ASSERT_EQ(read("Levels", loaded), PaletteReadStatus::Ok);
    const MapModel& map = *loaded.map;
    // Three graphics in group 8 plus 10 gives a last index of 13. Entry n holds graphic n's height
    // and entry 0 is 0.
    EXPECT_EQ(map.LevelValue.lastIndex(), 13);
    EXPECT_EQ(map.LevelValue[0], 0);
    EXPECT_EQ(map.LevelValue[1], -1);
    EXPECT_EQ(map.LevelValue[2], 1);
    EXPECT_EQ(map.LevelValue[3], 3);
    // Entries past the group's count are 0, not the 9s set before the read.
    EXPECT_EQ(map.LevelValue[4], 0);
    // Two graphics in group 1 plus 10 gives 12, and the entries hold the heights 2 and 5.
    EXPECT_EQ(map.WaterDepth.lastIndex(), 12);
    EXPECT_EQ(map.WaterDepth[0], 0);
    EXPECT_EQ(map.WaterDepth[1], 2);
    EXPECT_EQ(map.WaterDepth[2], 5);
    EXPECT_EQ(map.WaterDepth[3], 0);
}

}  // namespace
}  // namespace tavelin::palettetest
