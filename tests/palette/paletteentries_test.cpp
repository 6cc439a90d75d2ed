/*
 * Tests the entry editing functions on in-memory tables built by makeTables: adding, cloning,
 * swapping and deleting entries in a graphic group and in a path group, the cap on entries per
 * group, and a change of palette kind. Each step is checked through the list of descriptions, so
 * the order of entries after every edit is visible. No files are read or written.
 */
#include "palettefixture.h"

#include "palette/paletteentries.h"

#include <gtest/gtest.h>

namespace tavelin::palettetest {
namespace {

// Collects the descriptions of entries 1 through GroupCount of one group, reading path records for
// a path group and graphic records otherwise, so one comparison shows both the count and the
// order.
std::vector<std::string> descriptions(const PaletteTables& t, int group)
{
    std::vector<std::string> list;
    for (int n = 1; n <= t.GroupCount[std::size_t(group)]; ++n)
        list.push_back(isPathGroup(group) ? t.path(group, n).Description : t.graphic(group, n).Description);
    return list;
}

TEST(PaletteEntriesTest, AddCloneMoveAndDeleteInAGraphicAndAPathGroup)
{
    // Group 0 is a graphic group and group 4 a path group; makeTables(1, 2) gives each two sample
    // entries tagged 1, hence the "1.0.n" and "1.4.n" descriptions.
    for (const int group : {0, 4}) {
        SCOPED_TRACE(group);
        auto t = makeTables(1, 2);
        const std::string a = group == 4 ? "Path 1.4.1" : "Graphic 1.0.1";
        const std::string b = group == 4 ? "Path 1.4.2" : "Graphic 1.0.2";
        const std::string added = group == 4 ? "New Path" : "New Hex";

        // An add appends a blank record with a default description after the existing two, so it
        // becomes entry 3.
        ASSERT_TRUE(addPaletteEntry(*t, group));
        EXPECT_EQ(descriptions(*t, group), (std::vector<std::string>{a, b, added}));
        if (group == 0) {
            PaletteGraphic expected;
            expected.Description = "New Hex";
            expected.AllowedFlips = 3;
            EXPECT_EQ(t->graphic(0, 3), expected);
        } else {
            PathGraphic expected;
            expected.Description = "New Path";
            EXPECT_EQ(t->path(4, 3), expected);
        }
        EXPECT_EQ(t->LayerLimit[std::size_t(group)], group == 4 ? 72 : 3);

        ASSERT_TRUE(clonePaletteEntry(*t, group, 1));
        EXPECT_EQ(descriptions(*t, group), (std::vector<std::string>{a, b, added, a}));
        // Swapping entry 1 with the one below turns {a, b, added, a} into {b, a, added, a}; entry
        // 4 has no entry below it and entry 0 is before the first, so both swaps fail.
        ASSERT_TRUE(swapPaletteEntries(*t, group, 1));
        EXPECT_EQ(descriptions(*t, group), (std::vector<std::string>{b, a, added, a}));
        EXPECT_FALSE(swapPaletteEntries(*t, group, 4));  // the last has no neighbour below
        EXPECT_FALSE(swapPaletteEntries(*t, group, 0));

        // Deleting entry 2 drops the first a and closes the gap; deleting entry 3 then drops the
        // last a, after which entry 3 is past the count of 2, so a further delete or clone of it
        // fails.
        ASSERT_TRUE(deletePaletteEntry(*t, group, 2));
        EXPECT_EQ(descriptions(*t, group), (std::vector<std::string>{b, added, a}));
        ASSERT_TRUE(deletePaletteEntry(*t, group, 3));
        EXPECT_EQ(descriptions(*t, group), (std::vector<std::string>{b, added}));
        EXPECT_FALSE(deletePaletteEntry(*t, group, 3));
        EXPECT_FALSE(clonePaletteEntry(*t, group, 3));
        // A deleted last entry leaves no stale record behind for a later add.
        EXPECT_EQ(t->graphic(group, 3), PaletteGraphic{});
        EXPECT_EQ(t->path(group, 3), PathGraphic{});
    }
}

TEST(PaletteEntriesTest, AFullGroupTakesNoMoreEntries)
{
    // makeTables(1, 0) leaves the groups empty, so exactly limit adds succeed (20 for group 2, 150
    // for group 3) and the next add or clone is refused without changing the count.
    for (const int group : {3, 2}) {
        SCOPED_TRACE(group);
        auto t = makeTables(1, 0);
        const int limit = groupEntryLimit(group);
        EXPECT_EQ(limit, group == 2 ? 20 : 150);
        for (int i = 0; i < limit; ++i)
            ASSERT_TRUE(addPaletteEntry(*t, group));
        EXPECT_FALSE(addPaletteEntry(*t, group));
        EXPECT_FALSE(clonePaletteEntry(*t, group, 1));
        EXPECT_EQ(t->GroupCount[std::size_t(group)], limit);
    }
}

TEST(PaletteEntriesTest, AChangeOfKindTakesTheBaseCountsAndRecords)
{
    // The base is tagged 1 and t is tagged 5, so after takeBaseRecords a record equal to
    // sampleGraphic(1, ...) shows it came from the base and replaced t's own.
    auto base = makeTables(1, 3);  // a Basic of 3 a group
    auto t = makeTables(5, 2);     // standalone, 2 a group
    t->BasicCount = BasicCounts;
    t->IntermediateCount = IntermediateCounts;

    // Switching to BuildsOnBasic takes BaseCount from BasicCount; takeBaseRecords then copies the
    // base's records and grows group 0 from 2 to the base's 3.
    setPaletteKind(*t, PaletteKind::BuildsOnBasic);
    EXPECT_EQ(t->PaletteType, PaletteKind::BuildsOnBasic);
    EXPECT_EQ(t->BaseCount, BasicCounts);
    takeBaseRecords(*t, *base);
    EXPECT_EQ(t->GroupCount[0], 3);  // grew to its base
    EXPECT_EQ(t->graphic(0, 2), sampleGraphic(1, 0, 2));
    EXPECT_EQ(t->path(2, 3), samplePath(1, 2, 3));

    // Each kind brings its own BaseCount; Standalone clears it to zeros, yet the grown GroupCount
    // of 3 is kept.
    setPaletteKind(*t, PaletteKind::BuildsOnIntermediate);
    EXPECT_EQ(t->BaseCount, IntermediateCounts);
    setPaletteKind(*t, PaletteKind::Standalone);
    EXPECT_EQ(t->BaseCount, PaletteTables::GroupArray{});
    EXPECT_EQ(t->GroupCount[0], 3);
}

}  // namespace
}  // namespace tavelin::palettetest
