// Palettes that build on the standard palettes: which base palettes a read reads again, and which
// pictures it loads.

#include "palettefixture.h"

#include <gtest/gtest.h>

namespace tavelin::palettetest {
namespace {

using Load = GraphicsLoads::Load;

// The loadGraphics calls a read should make: the caption, and the palette CurrentPalette named at
// the moment of the call.
const Load BasicLoad{"Loading Basic Graphics...", "Basic"};
const Load IntermediateLoad{"Loading Intermediate Graphics...", "Intermediate"};

// Besides the standard pair, OnInter (tag 3, one entry a group) builds on Intermediate and OnBasic
// (tag 4, two a group) builds on Basic.
class PaletteBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeStandardPalettes(palettes());
        writeTestPalette(palettes(), "OnInter", 3, 1, PaletteKind::BuildsOnIntermediate, IntermediateCounts);
        writeTestPalette(palettes(), "OnBasic", 4, 2, PaletteKind::BuildsOnBasic, BasicCounts);
    }

    fs::path palettes() const { return temp.path() / "Palettes"; }

    // previousBase and indexOnly go into the read options; each loadGraphics call is recorded in
    // loads and each message in messages.
    PaletteReadStatus read(const std::string& name, int previousBase, bool indexOnly)
    {
        return readPalette(palettes(), name, *loaded.tables, *loaded.map,
                           loads.options(*loaded.tables, previousBase, indexOnly, &messages));
    }

    // Marks a record of Basic's and one of Intermediate's own, to see whether a read replaces them.
    void markBaseRecords()
    {
        // Entry 1 lies in Basic's three entries and entry 4 in Intermediate's own entries 4 and 5,
        // so each marker shows whether that base was read again.
        loaded.tables->PaletteGraphics[0][1].Description = "basic marker";
        loaded.tables->PaletteGraphics[0][4].Description = "intermediate marker";
    }

    TempFolder temp;
    Loaded loaded;
    GraphicsLoads loads;
    RecordingMessages messages;
    PaletteTables& tables() { return *loaded.tables; }
};

TEST_F(PaletteBaseTest, IntermediateRightAfterBasicReadsNoBasicAndLoadsNoPictures)
{
    // Reading Basic records its counts and sets StandardBase to 1, which the next read is given as
    // previousBase.
    ASSERT_EQ(read("Basic", 0, false), PaletteReadStatus::Ok);
    EXPECT_EQ(tables().BasicCount, BasicCounts);
    EXPECT_EQ(tables().StandardBase, 1);
    markBaseRecords();

    // With Basic already loaded, Intermediate reads only its own records: the Basic marker stays,
    // entry 4 holds Intermediate's tag 2, and no pictures are loaded.
    ASSERT_EQ(read("Intermediate", tables().StandardBase, false), PaletteReadStatus::Ok);
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(tables().graphic(0, 1).Description, "basic marker");
    EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(2, 0, 4));
    EXPECT_EQ(tables().path(4, 5), samplePath(2, 4, 5));
    EXPECT_EQ(tables().GroupCount, IntermediateCounts);
    EXPECT_EQ(tables().BaseCount, BasicCounts);
    EXPECT_EQ(tables().BasicCount, BasicCounts);
    EXPECT_EQ(tables().IntermediateCount, IntermediateCounts);
    EXPECT_EQ(tables().PaletteType, PaletteKind::BuildsOnBasic);
    EXPECT_EQ(tables().StandardBase, 2);
    EXPECT_EQ(tables().CurrentPalette, "Intermediate");
}

TEST_F(PaletteBaseTest, OnIntermediateWithBasicLoadedReadsIntermediateButNotBasic)
{
    ASSERT_EQ(read("Basic", 0, false), PaletteReadStatus::Ok);
    markBaseRecords();
    tables().CurrentPalette = "OnInter";

    // previousBase 1 says Basic is loaded, so only Intermediate is read again, loading its
    // pictures once while CurrentPalette names it; CurrentPalette then returns to OnInter.
    ASSERT_EQ(read("OnInter", 1, false), PaletteReadStatus::Ok);
    EXPECT_EQ(loads.loads, std::vector<Load>{IntermediateLoad});
    EXPECT_EQ(tables().graphic(0, 1).Description, "basic marker");
    EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(2, 0, 4));
    EXPECT_EQ(tables().graphic(0, 6), sampleGraphic(3, 0, 6));
    EXPECT_EQ(tables().path(2, 6), samplePath(3, 2, 6));
    EXPECT_EQ(tables().GroupCount, IntermediateCounts + groupCounts(1));
    EXPECT_EQ(tables().BaseCount, IntermediateCounts);
    EXPECT_EQ(tables().PaletteType, PaletteKind::BuildsOnIntermediate);
    EXPECT_EQ(tables().StandardBase, 2);
    EXPECT_EQ(tables().CurrentPalette, "OnInter");
    EXPECT_EQ(tables().PaletteTotal, 6 * 1 + 2 * 24);
}

TEST_F(PaletteBaseTest, PreviousBaseBelowOneReadsBothBasesAgain)
{
    // Any previousBase below 1 rereads both bases in order, Basic then Intermediate, replacing
    // both markers with sample records.
    for (int previousBase : {-1, 0}) {
        SCOPED_TRACE(previousBase);
        loads.loads.clear();
        // Index-only reads fill the tables without any picture loads, so loads holds only what the
        // read under test calls.
        ASSERT_EQ(read("Basic", 0, true), PaletteReadStatus::Ok);
        ASSERT_EQ(read("Intermediate", 1, true), PaletteReadStatus::Ok);
        markBaseRecords();
        tables().CurrentPalette = "OnInter";

        ASSERT_EQ(read("OnInter", previousBase, false), PaletteReadStatus::Ok);
        EXPECT_EQ(loads.loads, (std::vector<Load>{BasicLoad, IntermediateLoad}));
        EXPECT_EQ(tables().graphic(0, 1), sampleGraphic(1, 0, 1));
        EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(2, 0, 4));
        EXPECT_EQ(tables().BaseCount, IntermediateCounts);
        EXPECT_EQ(tables().CurrentPalette, "OnInter");
    }
}

TEST_F(PaletteBaseTest, PreviousBaseTwoReadsNeitherBase)
{
    ASSERT_EQ(read("Basic", 0, true), PaletteReadStatus::Ok);
    ASSERT_EQ(read("Intermediate", 1, true), PaletteReadStatus::Ok);
    markBaseRecords();
    // previousBase 2 says both bases are loaded, so neither is read: both markers stay and no
    // pictures load.
    ASSERT_EQ(read("OnInter", 2, false), PaletteReadStatus::Ok);
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(tables().graphic(0, 1).Description, "basic marker");
    EXPECT_EQ(tables().graphic(0, 4).Description, "intermediate marker");
    EXPECT_EQ(tables().graphic(0, 6), sampleGraphic(3, 0, 6));
    EXPECT_EQ(tables().PaletteType, PaletteKind::BuildsOnIntermediate);
}

TEST_F(PaletteBaseTest, IndexOnlyLoadsNoPictures)
{
    // IndexOnly still reads both bases and the palette's own records and fills both standard
    // counts, but calls loadGraphics for none.
    ASSERT_EQ(read("OnInter", 0, true), PaletteReadStatus::Ok);
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(tables().graphic(0, 1), sampleGraphic(1, 0, 1));
    EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(2, 0, 4));
    EXPECT_EQ(tables().graphic(0, 6), sampleGraphic(3, 0, 6));
    EXPECT_EQ(tables().BasicCount, BasicCounts);
    EXPECT_EQ(tables().IntermediateCount, IntermediateCounts);
}

TEST_F(PaletteBaseTest, OnBasicReadsBasicOnlyWhenNoStandardPaletteIsLoaded)
{
    // With nothing loaded, OnBasic reads Basic and loads its pictures once; StandardBase becomes
    // 1.
    ASSERT_EQ(read("OnBasic", 0, false), PaletteReadStatus::Ok);
    EXPECT_EQ(loads.loads, std::vector<Load>{BasicLoad});
    EXPECT_EQ(tables().graphic(0, 1), sampleGraphic(1, 0, 1));
    EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(4, 0, 4));
    EXPECT_EQ(tables().PaletteType, PaletteKind::BuildsOnBasic);
    EXPECT_EQ(tables().StandardBase, 1);
    EXPECT_EQ(tables().BaseCount, BasicCounts);

    // StandardBase is 1 now: the same palette again reads no base.
    loads.loads.clear();
    markBaseRecords();
    ASSERT_EQ(read("OnBasic", 0, false), PaletteReadStatus::Ok);
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(tables().graphic(0, 1).Description, "basic marker");

    // With Intermediate loaded (StandardBase 2) Basic is not read either; its records stay.
    ASSERT_EQ(read("Intermediate", 1, true), PaletteReadStatus::Ok);
    markBaseRecords();
    ASSERT_EQ(read("OnBasic", 2, false), PaletteReadStatus::Ok);
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(tables().graphic(0, 1).Description, "basic marker");
    EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(4, 0, 4));
    EXPECT_EQ(tables().StandardBase, 1);

    // After the caller reset StandardBase, Basic is read again; IndexOnly loads no pictures.
    tables().StandardBase = 0;
    // With StandardBase reset to 0, Basic is read again and its records replace the marker, but
    // IndexOnly keeps pictures unloaded.
    ASSERT_EQ(read("OnBasic", -1, true), PaletteReadStatus::Ok);
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(tables().graphic(0, 1), sampleGraphic(1, 0, 1));
}

TEST_F(PaletteBaseTest, MissingBaseShowsItsMessageAndTheOwnRecordsAreStillRead)
{
    // Basic is loaded and then removed, so the reread that StandardBase 0 asks for finds no index:
    // one message names the path, the marker stays, and OnBasic's own records and kind are still
    // set.
    ASSERT_EQ(read("Basic", 0, true), PaletteReadStatus::Ok);
    markBaseRecords();
    fs::remove_all(palettes() / "Basic");
    tables().StandardBase = 0;  // as "Reload Graphics" leaves it
    tables().CurrentPalette = "Before";
    ASSERT_EQ(read("OnBasic", -1, false), PaletteReadStatus::Ok);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "No Such File");
    EXPECT_EQ(messages.messages[0].text,
              "The file " + palettes().string() + "/Basic/Palette.pal does not exist.\n\nPlease check and try again.");
    EXPECT_TRUE(loads.loads.empty());
    EXPECT_EQ(tables().graphic(0, 1).Description, "basic marker");
    EXPECT_EQ(tables().graphic(0, 4), sampleGraphic(4, 0, 4));
    EXPECT_EQ(tables().BaseCount, BasicCounts);
    EXPECT_EQ(tables().CurrentPalette, "OnBasic");
    EXPECT_EQ(tables().PaletteType, PaletteKind::BuildsOnBasic);
}

TEST_F(PaletteBaseTest, StandardPalettesThatBuildOnThemselvesDoNotLoop)
{
    // Basic now claims to build on Intermediate and Intermediate on itself; each read must end,
    // either Ok or Damaged.
    writeTestPalette(palettes(), "Basic", 1, 3, PaletteKind::BuildsOnIntermediate);
    writeTestPalette(palettes(), "Intermediate", 2, 2, PaletteKind::BuildsOnIntermediate, BasicCounts);
    // Read as their headers say, these index files end early (Intermediate was written on Basic's
    // counts): a damaged file is reported, and nothing loops.
    EXPECT_EQ(read("Basic", 0, false), PaletteReadStatus::Ok);
    for (const char* name : {"Intermediate", "OnInter"}) {
        const PaletteReadStatus status = read(name, -1, false);
        EXPECT_TRUE(status == PaletteReadStatus::Ok || status == PaletteReadStatus::Damaged) << name;
    }
}

TEST_F(PaletteBaseTest, ReadsWithoutAMessageSinkStaySilent)
{
    // Default options have no message sink: a missing palette gives only the Missing status, and a
    // good one still reads.
    PaletteReadOptions options;
    EXPECT_EQ(readPalette(palettes(), "Nothing", tables(), *loaded.map, options), PaletteReadStatus::Missing);
    EXPECT_EQ(readPalette(palettes(), "OnInter", tables(), *loaded.map, options), PaletteReadStatus::Ok);
}

class StandardCountsTest : public ::testing::Test {
protected:
    fs::path palettes() const { return temp.path() / "Palettes"; }
    StandardCountsResult readCounts()
    {
        // Reads the counts of both standard palettes into the tables, reporting any missing index
        // to messages.
        return readStandardPaletteCounts(palettes(), *loaded.tables, *loaded.map, messages);
    }
    TempFolder temp;
    Loaded loaded;
    RecordingMessages messages;
};

TEST_F(StandardCountsTest, BothPresentGiveTheCountsAndResetTheKind)
{
    // With both present, the counts are filled and PaletteType and StandardBase are reset to 0.
    writeStandardPalettes(palettes());
    const StandardCountsResult result = readCounts();
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(loaded.tables->BasicCount, BasicCounts);
    EXPECT_EQ(loaded.tables->IntermediateCount, IntermediateCounts);
    EXPECT_EQ(loaded.tables->PaletteType, 0);
    EXPECT_EQ(loaded.tables->StandardBase, 0);
}

TEST_F(StandardCountsTest, MissingBasicIsReported)
{
    // Only Intermediate is written, so BasicMissing is set and an error names Basic's index path.
    writeTestPalette(palettes(), "Intermediate", 2, 2, PaletteKind::BuildsOnBasic, BasicCounts);
    const StandardCountsResult result = readCounts();
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.BasicMissing);
    EXPECT_FALSE(result.IntermediateMissing);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.messages[0].title, "Missing Basic Palette");
    EXPECT_EQ(messages.messages[0].text, "Palette " + palettes().string() + "/Basic/Palette.pal not found");
    EXPECT_EQ(loaded.tables->StandardBase, 0);
}

TEST_F(StandardCountsTest, MissingIntermediateIsReported)
{
    // The folder "basic" is found in lowercase, so only Intermediate is reported missing, and
    // Basic's counts are still read.
    writeTestPalette(palettes(), "basic", 1, 3);
    const StandardCountsResult result = readCounts();
    EXPECT_FALSE(result.BasicMissing);
    EXPECT_TRUE(result.IntermediateMissing);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.messages[0].title, "Missing Intermediate Palette");
    EXPECT_EQ(messages.messages[0].text, "Palette " + palettes().string() + "/Intermediate/Palette.pal not found");
    EXPECT_EQ(loaded.tables->BasicCount, BasicCounts);
    EXPECT_EQ(loaded.tables->PaletteType, 0);
    EXPECT_EQ(loaded.tables->StandardBase, 0);
}

TEST_F(StandardCountsTest, BothMissing)
{
    // With neither present, both flags are set and the two messages come in order, Basic first.
    const StandardCountsResult result = readCounts();
    EXPECT_TRUE(result.BasicMissing);
    EXPECT_TRUE(result.IntermediateMissing);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].title, "Missing Basic Palette");
    EXPECT_EQ(messages.messages[1].title, "Missing Intermediate Palette");
}

}  // namespace
}  // namespace tavelin::palettetest
