// `recovery list` and `recovery discard` on a state folder of the test's own.

#include "cli/clifixture.h"

#include "model/privatefiles.h"
#include "model/privatefolder.h"
#include "model/recoverystore.h"

namespace tavelin::test {
namespace {

namespace fs = std::filesystem;

// state is given to the CLI as XDG_STATE_HOME, so its recovery copies live in
// state/korvane-map/recovery, which is the path folder() returns.
struct RecoveryCli : CliFixture {
    TempFolder state;
    fs::path folder() const { return state / "korvane-map/recovery"; }

    // Running the CLI through /usr/bin/env sets XDG_STATE_HOME only in the child process, leaving
    // the test's own environment untouched; --home names the fixture's program folder.
    ProcessResult recovery(const std::vector<std::string>& args)
    {
        std::vector<std::string> line{"XDG_STATE_HOME=" + state.path().string(), KORVANE_CLI, "--home",
                                      home.path().string(), "recovery"};
        line.insert(line.end(), args.begin(), args.end());
        return runProgram("/usr/bin/env", line);
    }

    // A copy a killed designer left behind.
    fs::path leaveCopy(const std::string& slot, const std::string& original, std::int64_t savedAt)
    {
        // A left copy is a pair of files with the same slot name: the encoded map (.vrx) and a
        // .recovery sidecar holding the original path (empty for an untitled map), the palette
        // name and savedAt. Both are written with writePrivateFile into a folder made by
        // makePrivateFolder.
        PaletteTables palette = makePalette("Basic");
        MapModel map = makeMap(palette);
        EXPECT_EQ(makePrivateFolder(folder()), "");
        const Bytes bytes = encodeMap(map, palette, {});
        const std::string sidecar = encodeRecoveryInfo({original, "", "Basic", savedAt});
        EXPECT_EQ(writePrivateFile(folder() / (slot + ".vrx"), bytes), "");
        EXPECT_EQ(writePrivateFile(folder() / (slot + ".recovery"), Bytes(sidecar.begin(), sidecar.end())), "");
        return folder() / (slot + ".vrx");
    }
};

// When the state folder does not exist, list prints nothing, succeeds, and does not create
// korvane-map.
TEST_F(RecoveryCli, NothingToListWithoutAFolderAndNoneIsMade)
{
    const ProcessResult r = recovery({"list"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(state / "korvane-map"));
}

TEST_F(RecoveryCli, ListsCopiesAndDiscardsOnlyThoseLeftBehind)
{
    const fs::path untitled = leaveCopy("map-11-1", "", 1000);
    const fs::path named = leaveCopy("map-12-1", "/maps/ridge.vrx", 2000);
    // A RecoverySlot written by this test stands for a designer that is still running: its copy is
    // listed with the others, but discard must refuse it.
    RecoverySlot running(folder());
    ASSERT_EQ(running.problem(), "");
    ASSERT_EQ(running.write(Bytes(10, 0), {"/maps/live.vrx", "", "Basic", 3000}), "");

    ProcessResult r = recovery({"list"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each line holds the time text, a tab, the original path or Untitled, a tab, and the copy's
    // path; here the lines come in the order 1000, 2000, 3000.
    EXPECT_EQ(r.out, recoveryTimeText(1000) + "\tUntitled\t" + untitled.string() + "\n" + recoveryTimeText(2000) +
                         "\t/maps/ridge.vrx\t" + named.string() + "\n" + recoveryTimeText(3000) +
                         "\t/maps/live.vrx\t" + running.mapPath().string() + "\n");

    // One copy by its path; the copy of a running designer is refused.
    r = recovery({"discard", named.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "discarded " + named.string() + "\n");
    EXPECT_FALSE(fs::exists(named));
    r = recovery({"discard", running.mapPath().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(fs::exists(running.mapPath()));

    // "all" removes only the copy still left behind (the untitled one) and reports only that copy;
    // the running slot's copy survives and is all that a second listing shows.
    r = recovery({"discard", "all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "discarded " + untitled.string() + "\n");
    EXPECT_TRUE(fs::exists(running.mapPath()));
    r = recovery({"list"});
    EXPECT_EQ(r.out, recoveryTimeText(3000) + "\t/maps/live.vrx\t" + running.mapPath().string() + "\n");
}

// discard answers status 1 with "is not a recovery copy" for a map in home, a non-.vrx file inside
// the recovery folder, the settings file and the folder itself, and none of them is deleted.
TEST_F(RecoveryCli, NeverDeletesWhatIsNoRecoveryCopy)
{
    leaveCopy("map-11-1", "", 1000);
    const fs::path map = writeBasicMap("mine.vrx", [](MapModel&) {});
    const fs::path notes = state.write("korvane-map/recovery/notes.txt", "mine");
    for (const fs::path& path : {map, notes, home / "tavelin.ini", folder()}) {
        const ProcessResult r = recovery({"discard", path.string()});
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_NE(r.err.find("is not a recovery copy"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::exists(map));
    EXPECT_TRUE(fs::exists(notes));
    // A missing path and an extra word after list are usage errors, so both give status 1.
    EXPECT_EQ(recovery({"discard"}).status, 1);
    EXPECT_EQ(recovery({"list", "extra"}).status, 1);
}

// fs::permissions replaces the mode by default, so the folder becomes open to others; list then
// refuses with status 2 and "not used", and discard all leaves the copy in place.
TEST_F(RecoveryCli, AFolderOthersCanReachIsNotRead)
{
    leaveCopy("map-11-1", "", 1000);
    fs::permissions(folder(), fs::perms::owner_all | fs::perms::others_all);
    ProcessResult r = recovery({"list"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not used"), std::string::npos) << r.err;
    r = recovery({"discard", "all"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(fs::exists(folder() / "map-11-1.vrx"));
}

}  // namespace
}  // namespace tavelin::test
