#include "model/undostore.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavelin {
namespace {

struct UndoTest : ::testing::Test {
    test::TempFolder folder;
    test::RecordingMessages messages;
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    UndoStore undo{folder.path(), messages};

    // One edit: terrain n in hex (n, 0), with its use count, as painting does.
    void paint(int n)
    {
        changeLayerValue(map, map.Grid(n % 15, 0), Layer::Terrain, Integer(n % 12 + 1));
        map.UndoPending = true;
    }
    int terrainAt(int n) const { return map.Grid(n % 15, 0).Terrain; }
};

TEST_F(UndoTest, UndoPushesPendingEditsFirstSoRedoBringsThemBack)
{
    undo.reset(map, palette);
    EXPECT_FALSE(undo.canUndo());
    paint(3);
    EXPECT_TRUE(undo.undo(map, palette));
    EXPECT_EQ(terrainAt(3), 0);
    EXPECT_EQ(map.UseCount.count(4, Layer::Terrain), 0);
    EXPECT_FALSE(map.UndoPending);
    EXPECT_TRUE(undo.canRedo());
    EXPECT_TRUE(undo.redo(map, palette));
    EXPECT_EQ(terrainAt(3), 4);
    EXPECT_EQ(map.UseCount.count(4, Layer::Terrain), 1);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.redo(map, palette));
    EXPECT_EQ(messages.beeps, 1);
}

TEST_F(UndoTest, ElevenCheckpointsForgetTheFirstState)
{
    undo.reset(map, palette);
    for (int n = 1; n <= 11; ++n) {
        paint(n);
        undo.checkpoint(map, palette);
    }
    EXPECT_EQ(undo.position(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(undo.undo(map, palette)) << i;
    // The oldest kept state has the first two edits; the cleared map is gone.
    EXPECT_EQ(terrainAt(1), 2);
    EXPECT_EQ(terrainAt(2), 3);
    EXPECT_EQ(terrainAt(3), 0);
    EXPECT_FALSE(undo.undo(map, palette));
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(undo.position(), 0);
    // Redo walks all the way forward again.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(undo.redo(map, palette));
    EXPECT_EQ(terrainAt(11), 12);
}

TEST_F(UndoTest, SlotsWrapAndACheckpointAfterUndoDropsTheRedoPositions)
{
    undo.reset(map, palette);
    for (int n = 1; n <= 12; ++n) {
        paint(n);
        undo.checkpoint(map, palette);
    }
    // Twelve pushes after slot 0: the slot numbers went round once.
    EXPECT_EQ(undo.slotAt(9), 12 % 10);
    EXPECT_EQ(undo.slotAt(0), 3);
    undo.undo(map, palette);
    undo.undo(map, palette);
    paint(13);
    undo.checkpoint(map, palette);
    EXPECT_EQ(undo.top(), undo.position());
    EXPECT_FALSE(undo.canRedo());
    undo.undo(map, palette);
    EXPECT_EQ(terrainAt(13), 0);
    EXPECT_EQ(terrainAt(10), 11);
}

TEST_F(UndoTest, ACheckpointWithoutChangesStoresNothing)
{
    undo.reset(map, palette);
    undo.checkpoint(map, palette);
    EXPECT_EQ(undo.position(), 0);
    paint(1);
    undo.checkpoint(map, palette);
    undo.checkpoint(map, palette);
    EXPECT_EQ(undo.position(), 1);
}

TEST_F(UndoTest, OnlyCellsAndUseCountsAreRestored)
{
    undo.reset(map, palette);
    paint(2);
    map.AddOns.push_back({});
    map.Properties.MapTitle = "Changed";
    map.LevelValue.set(1, 9);
    map.MapDirty = true;
    undo.undo(map, palette);
    EXPECT_EQ(terrainAt(2), 0);
    EXPECT_EQ(map.addOnCount(), 1);
    EXPECT_EQ(map.Properties.MapTitle, "Changed");
    EXPECT_EQ(map.LevelValue[1], 9);
    EXPECT_TRUE(map.MapDirty);
}

TEST_F(UndoTest, UseCountsAreReadWithTheCurrentGroupCounts)
{
    undo.reset(map, palette);
    paint(5);  // terrain 6
    undo.checkpoint(map, palette);
    // Another palette with fewer terrain graphics is loaded before the undo.
    palette = test::makePalette("Small", 4, 1);
    paint(7);
    undo.undo(map, palette);
    EXPECT_EQ(terrainAt(5), 6);
    EXPECT_EQ(map.UseCount.count(6, Layer::Terrain), 0);  // beyond the 4 counts now stored
    EXPECT_EQ(map.UseCount.count(8, Layer::Terrain), 0);
}

TEST_F(UndoTest, EditsAfterAnUndoReplaceTheRedoFuture)
{
    undo.reset(map, palette);
    paint(1);
    undo.checkpoint(map, palette);
    paint(2);
    EXPECT_TRUE(undo.undo(map, palette));  // the second edit is stored, then undone
    EXPECT_TRUE(undo.canRedo(map));
    paint(4);  // a new edit, not yet a snapshot
    EXPECT_FALSE(undo.canRedo(map));
    // Redo keeps the new edit: it is stored as the newest snapshot and nothing is left to redo.
    EXPECT_FALSE(undo.redo(map, palette));
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(terrainAt(4), 5);
    EXPECT_EQ(terrainAt(2), 0);
    EXPECT_FALSE(map.UndoPending);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.position(), 2);
    // Undo then goes back to the state before the new edit.
    EXPECT_TRUE(undo.undo(map, palette));
    EXPECT_EQ(terrainAt(4), 0);
    EXPECT_EQ(terrainAt(1), 2);
}

TEST_F(UndoTest, AFailedRestoreIsReportedAndLeavesMapAndPositionAsTheyWere)
{
    undo.reset(map, palette);
    paint(1);
    undo.checkpoint(map, palette);
    std::filesystem::remove(undo.snapshotPath(0));
    EXPECT_FALSE(undo.undo(map, palette));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "No Such File");
    EXPECT_EQ(messages.messages[0].text,
              "The file " + undo.snapshotPath(0).string() + " does not exist.\n\nPlease check and try again.");
    EXPECT_EQ(undo.position(), 1);  // still the position that matches the map
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(terrainAt(1), 2);

    // Pending edits are stored before the undo: when its restore fails, they stay on the map as
    // the newest snapshot.
    std::filesystem::remove(undo.snapshotPath(1));
    paint(2);
    EXPECT_FALSE(undo.undo(map, palette));
    EXPECT_EQ(undo.position(), 2);
    EXPECT_EQ(terrainAt(2), 3);
    EXPECT_FALSE(map.UndoPending);

    // A damaged or cut-short snapshot: the same, with its own message.
    const Bytes good = encodeSnapshot(map, palette);
    undo.reset(map, palette);
    paint(3);
    undo.checkpoint(map, palette);
    EXPECT_TRUE(undo.undo(map, palette));
    for (const std::string& damaged :
         {std::string("\x05\x00Vamor", 7), std::string(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))}) {
        folder.write("UndoFile1", damaged);
        messages.messages.clear();
        EXPECT_FALSE(undo.redo(map, palette));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Damaged Undo File");
        EXPECT_EQ(undo.position(), 0);
        EXPECT_EQ(terrainAt(3), 0);
        EXPECT_EQ(terrainAt(2), 3);
    }
}

TEST_F(UndoTest, ASnapshotThatCannotBeWrittenMovesNothing)
{
    undo.reset(map, palette);
    paint(1);
    undo.checkpoint(map, palette);
    // The folder becomes a file: nothing can be written into it any more.
    std::filesystem::remove_all(folder.path());
    std::ofstream(folder.path()) << "not a folder";
    paint(2);
    undo.checkpoint(map, palette);
    EXPECT_EQ(undo.position(), 1);
    EXPECT_TRUE(map.UndoPending);  // kept for the next checkpoint
    EXPECT_FALSE(undo.lastWriteError().empty());
    // Undo would lose the edit that cannot be stored for Redo: it refuses and says why.
    EXPECT_FALSE(undo.undo(map, palette));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Undo");
    EXPECT_EQ(terrainAt(2), 3);
    EXPECT_EQ(undo.position(), 1);
}

TEST_F(UndoTest, ResetAndDeleteRemoveEverySnapshotFile)
{
    undo.reset(map, palette);
    for (int n = 1; n <= 4; ++n) {
        paint(n);
        undo.checkpoint(map, palette);
    }
    folder.write("UndoFile7");
    folder.write("keep.vrx");
    undo.reset(map, palette);
    EXPECT_TRUE(std::filesystem::exists(undo.snapshotPath(0)));
    EXPECT_FALSE(std::filesystem::exists(undo.snapshotPath(1)));
    EXPECT_FALSE(std::filesystem::exists(folder / "UndoFile7"));
    undo.deleteSnapshots();
    EXPECT_FALSE(std::filesystem::exists(undo.snapshotPath(0)));
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.vrx"));
}

TEST_F(UndoTest, SnapshotsOfGarbageOrTruncatedFilesDoNotCrash)
{
    const Bytes good = encodeSnapshot(map, palette);
    for (std::size_t length : {std::size_t(0), std::size_t(5), std::size_t(15), good.size() / 3, good.size() - 1}) {
        MapModel target = test::makeMap(palette);
        const Bytes part(good.begin(), good.begin() + std::ptrdiff_t(length));
        // Cells cut short are refused; use counts cut short read as 0, as when the palette
        // has more graphics than when the snapshot was stored.
        EXPECT_EQ(decodeSnapshot(part, target, palette), length == good.size() - 1) << length;
        EXPECT_FALSE(target.LoadingMap);
    }
}

} // namespace
} // namespace tavelin
