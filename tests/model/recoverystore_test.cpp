/*
 * Covers the recovery store: the sidecar text that describes a map copy, reading and writing
 * private files without following links, the life of a RecoverySlot, and the listing and handling
 * of copies left behind. A live RecoverySlot keeps a map file (.vrx) and a sidecar (.recovery)
 * under its slot name. listRecoveryCopies scans the folder and reports each copy oldest first,
 * marking whether it is running and naming any damage. Along the way it removes half-written
 * temporaries and stray locks. adopt, discardRecoveryCopy and moveRecoveryCopyAside each act on
 * one listed copy, so a caller lists first and then acts.
 */
#include "model/recoverystore.h"

#include "model/mapfile.h"
#include "model/privatefiles.h"
#include "model/privatefolder.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

fs::perms permissionsOf(const fs::path& path)
{
    // symlink_status reads a link's own permissions. Masking with perms::all leaves only the
    // permission bits, so the result compares directly with values such as owner_all.
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A map with one painted hex, as the bytes of its file.
Bytes paintedMap(Integer terrain)
{
    // Only the terrain of hex (4,5) varies, so for example paintedMap(3) and paintedMap(4) give
    // different bytes, and a test can tell which write was kept.
    PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    map.Grid(4, 5).Terrain = terrain;
    return encodeMap(map, palette, {});
}

// The files a designer killed in the middle of its work leaves: a copy and its sidecar under slot
// `slot`, and no one holding its lock.
void leaveCopy(const fs::path& folder, const std::string& slot, const Bytes& map, const RecoveryInfo& info)
{
    ASSERT_EQ(makePrivateFolder(folder), "");
    ASSERT_EQ(writePrivateFile(folder / (slot + ".vrx"), map), "");
    ASSERT_EQ(writePrivateFile(folder / (slot + ".recovery"), textBytes(encodeRecoveryInfo(info))), "");
}

TEST(RecoveryInfo, SurvivesEveryCharacterAPathMayHold)
{
    RecoveryInfo info;
    // The sidecar is made of key=value lines with backslash escapes, so a backslash and a line
    // break in a path are the characters most likely to break a round trip.
    info.original = "/maps/odd\\name\nwith a line break.vrx";
    info.title = "Höhe 112 = \"the ridge\"";
    info.palette = "Advanced";
    info.savedAt = 1765630000;
    const std::optional<RecoveryInfo> back = decodeRecoveryInfo(encodeRecoveryInfo(info));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->original, info.original);
    EXPECT_EQ(back->title, info.title);
    EXPECT_EQ(back->palette, info.palette);
    EXPECT_EQ(back->savedAt, info.savedAt);
}

TEST(RecoveryInfo, AnythingButAWholeSidecarIsRefused)
{
    // The fields go in the order original, title, palette, savedAt, as the later slot writes also
    // show.
    const std::string whole = encodeRecoveryInfo({"/m.vrx", "T", "Basic", 12});
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another header", "korvane-map recovery 9\nsaved=1\n"},
        {"cut short inside a line", whole.substr(0, whole.size() - 1)},
        {"no time", "korvane-map recovery 1\noriginal=/m.vrx\n"},
        {"a time that is no number", "korvane-map recovery 1\nsaved=12a\n"},
        {"a time too long for a number", "korvane-map recovery 1\nsaved=9999999999999999999999\n"},
        {"an unknown escape", "korvane-map recovery 1\noriginal=a\\qb\nsaved=1\n"},
        {"a line without a value", "korvane-map recovery 1\nsaved=1\nrubbish\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodeRecoveryInfo(c.text)) << c.what;
    // The whole text is accepted, so each refusal above comes from its own flaw; the cut-short
    // case differs from it by the final newline alone.
    EXPECT_TRUE(decodeRecoveryInfo(whole));
    // A later version's extra keys are passed over.
    EXPECT_TRUE(decodeRecoveryInfo(whole + "colour=red\n"));
}

TEST(PrivateFiles, AreReadAndWrittenWithoutFollowingLinks)
{
    test::TempFolder temp;
    const fs::path folder = temp / "private";
    ASSERT_EQ(makePrivateFolder(folder), "");
    const fs::path outside = temp.write("outside.txt", "keep me");

    // A link where a file is written is replaced, and what it pointed to is left alone.
    fs::create_symlink(outside, folder / "copy.vrx");
    // Writing replaces the link itself with a regular file and never writes through it.
    EXPECT_EQ(writePrivateFile(folder / "copy.vrx", textBytes("new")), "");
    EXPECT_FALSE(fs::is_symlink(folder / "copy.vrx"));
    EXPECT_EQ(test::contentOf(outside), "keep me");
    EXPECT_EQ(test::contentOf(folder / "copy.vrx"), "new");
    // The written file has mode 0600.
    EXPECT_EQ(permissionsOf(folder / "copy.vrx"), fs::perms::owner_read | fs::perms::owner_write);

    Bytes read;
    EXPECT_TRUE(readPrivateFile(folder / "copy.vrx", 100, read));
    EXPECT_EQ(read, textBytes("new"));
    // The limit of 2 is below the 3 bytes of "new", so the read is refused.
    EXPECT_FALSE(readPrivateFile(folder / "copy.vrx", 2, read)) << "larger than allowed";
    fs::create_symlink(outside, folder / "link.vrx");
    EXPECT_FALSE(readPrivateFile(folder / "link.vrx", 100, read));
    ASSERT_EQ(::mkfifo((folder / "fifo.vrx").c_str(), 0600), 0);
    // The FIFO is refused at once, so the test does not hang.
    EXPECT_FALSE(readPrivateFile(folder / "fifo.vrx", 100, read)) << "a FIFO is not waited on";
    EXPECT_FALSE(readPrivateFile(folder / "missing.vrx", 100, read));
}

TEST(RecoverySlot, KeepsOneCopyWhileItLivesAndLeavesNothing)
{
    test::TempFolder temp;
    const fs::path folder = temp / "state/korvane-map/recovery";
    {
        // Constructing the slot creates the folder and its parent, both with mode 0700.
        RecoverySlot slot(folder);
        ASSERT_EQ(slot.problem(), "");
        EXPECT_EQ(slot.mapPath().parent_path(), folder);
        // The folder and the program's own folder above it are private.
        EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all);
        EXPECT_EQ(permissionsOf(folder.parent_path()), fs::perms::owner_all);
        EXPECT_TRUE(listRecoveryCopies(folder).empty());

        // The second write replaces the first: the listing finds one copy, its savedAt is 200 and
        // its bytes are those of paintedMap(4).
        EXPECT_EQ(slot.write(paintedMap(3), {"/maps/a.vrx", "A", "Basic", 100}), "");
        EXPECT_EQ(slot.write(paintedMap(4), {"/maps/a.vrx", "A", "Basic", 200}), "");
        const std::vector<RecoveryCopy> copies = listRecoveryCopies(folder);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(copies[0].running);
        EXPECT_EQ(copies[0].map, slot.mapPath());
        EXPECT_EQ(copies[0].info.original, "/maps/a.vrx");
        EXPECT_EQ(copies[0].info.savedAt, 200);
        EXPECT_EQ(test::bytesOf(slot.mapPath()), paintedMap(4));

        // A running designer's copy is never judged or moved, even when it looks odd.
        fs::remove(slot.sidecarPath());
        // With the sidecar gone, a copy that is not running would count as damaged; because this
        // one is running, its damage stays empty and its map stays in place.
        EXPECT_EQ(listRecoveryCopies(folder).at(0).damage, "");
        EXPECT_TRUE(fs::exists(slot.mapPath()));

        // After discard the listing is empty, yet the slot can still write; that last copy goes
        // when the slot is destroyed, as the check after the block shows.
        slot.discard();
        EXPECT_TRUE(listRecoveryCopies(folder).empty());
        EXPECT_EQ(slot.write(paintedMap(5), {"", "", "Basic", 300}), "");
    }
    EXPECT_TRUE(fs::is_empty(folder)) << "a clean end leaves no copy and no lock";
}

TEST(RecoverySlot, AnUnusableFolderIsReportedAndNothingIsWritten)
{
    test::TempFolder temp;
    const fs::path file = temp.write("recovery", "not a folder");
    // Given a file instead of a folder, the slot reports a problem and its write fails without
    // touching the file.
    RecoverySlot slot(file);
    EXPECT_NE(slot.problem(), "");
    EXPECT_NE(slot.write(paintedMap(1), {}), "");
    EXPECT_EQ(test::contentOf(file), "not a folder");
}

TEST(RecoveryCopies, ACopyLeftBehindIsFoundAndCanBeTakenOver)
{
    test::TempFolder temp;
    const fs::path folder = temp / "recovery";
    // By name, map-1-100 sorts first, but its savedAt is 50 against 20 for map-2-100. The listing
    // puts map-2-100 first, so the order follows savedAt.
    leaveCopy(folder, "map-1-100", paintedMap(7), {"/maps/old.vrx", "Old", "Basic", 50});
    leaveCopy(folder, "map-2-100", paintedMap(8), {"", "", "Basic", 20});
    // A write that was killed before its rename, and the lock of a designer that left no copy.
    temp.write("recovery/.map-1-100.vrx.tmp123456", "half");
    temp.write("recovery/map-3-100.lock", "");
    // Files that are not ours are never looked at.
    temp.write("recovery/notes.txt", "mine");

    const std::vector<RecoveryCopy> copies = listRecoveryCopies(folder);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].slot, "map-2-100") << "oldest first";
    EXPECT_EQ(copies[1].info.original, "/maps/old.vrx");
    for (const RecoveryCopy& copy : copies) {
        EXPECT_FALSE(copy.running);
        EXPECT_EQ(copy.damage, "");
    }
    // Listing cleans up the half-written temporary and the orphaned lock, but leaves the unrelated
    // notes.txt alone.
    EXPECT_FALSE(fs::exists(folder / ".map-1-100.vrx.tmp123456"));
    EXPECT_FALSE(fs::exists(folder / "map-3-100.lock"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    // Taking one over moves its map into the new slot: it is safe until that designer ends.
    {
        RecoverySlot slot(folder);
        // The adopted copy now belongs to a live slot, so it lists as running next to the
        // untouched map-2-100.
        ASSERT_EQ(slot.adopt(copies[1]), "");
        EXPECT_EQ(test::bytesOf(slot.mapPath()), paintedMap(7));
        const std::vector<RecoveryCopy> now = listRecoveryCopies(folder);
        ASSERT_EQ(now.size(), 2u);
        EXPECT_TRUE(now[1].running);
        EXPECT_EQ(now[1].info.original, "/maps/old.vrx");
    }
    // The adopted copy went with the slot at the end of the block, so discarding map-2-100 leaves
    // nothing.
    EXPECT_EQ(discardRecoveryCopy(copies[0]), "");
    EXPECT_TRUE(listRecoveryCopies(folder).empty());
}

TEST(RecoveryCopies, ADamagedCopyIsNamedAndMovedAsideWhole)
{
    const Bytes map = paintedMap(2);
    const std::string sidecar = encodeRecoveryInfo({"/maps/m.vrx", "M", "Basic", 5});
    const struct {
        const char* what;
        Bytes map;
        std::string sidecar;  // "-": none
        bool withMap;
    } cases[] = {
        {"a map cut short", Bytes(map.begin(), map.begin() + std::ptrdiff_t(map.size() / 2)), sidecar, true},
        {"not a map", textBytes("hello"), sidecar, true},
        {"a garbled sidecar", map, "korvane-map recovery 1\nsaved=x\n", true},
        {"no sidecar", map, "-", true},
        {"no map", {}, sidecar, false},
    };
    // Each case gets a fresh temporary folder, so files moved aside by one case do not affect the
    // next.
    for (const auto& c : cases) {
        test::TempFolder temp;
        const fs::path folder = temp / "recovery";
        ASSERT_EQ(makePrivateFolder(folder), "");
        if (c.withMap) {
            ASSERT_EQ(writePrivateFile(folder / "map-9-9.vrx", c.map), "");
        }
        if (c.sidecar != "-") {
            ASSERT_EQ(writePrivateFile(folder / "map-9-9.recovery", textBytes(c.sidecar)), "");
        }
        const std::vector<RecoveryCopy> copies = listRecoveryCopies(folder);
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_NE(copies[0].damage, "") << c.what;

        fs::path movedTo;
        ASSERT_EQ(moveRecoveryCopyAside(copies[0], movedTo), "") << c.what;
        // Damaged copies go to a damaged subfolder with mode 0700. Whichever of the two files
        // exist are moved, and the map keeps its exact bytes.
        EXPECT_EQ(movedTo, folder / "damaged");
        EXPECT_EQ(permissionsOf(movedTo), fs::perms::owner_all);
        EXPECT_EQ(fs::exists(movedTo / "map-9-9.vrx"), c.withMap) << c.what;
        EXPECT_EQ(fs::exists(movedTo / "map-9-9.recovery"), c.sidecar != "-") << c.what;
        if (c.withMap) {
            EXPECT_EQ(test::bytesOf(movedTo / "map-9-9.vrx"), c.map) << c.what;
        }
        // Once a copy is moved aside the listing no longer reports it, so the damaged subfolder is
        // not scanned for copies.
        EXPECT_TRUE(listRecoveryCopies(folder).empty()) << c.what;
    }
}

}  // namespace
}  // namespace tavelin
