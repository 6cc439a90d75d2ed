/*
 * Checks that makePrivateFolder, privateFolderProblem and the PrivateFolder class agree on whether
 * a path may serve as a private folder: an empty string means usable, and any other string names
 * the reason it is refused. The first test plants a different thing at the path for each case,
 * then calls all four entry points in turn and compares their answers and the mode left behind.
 * The second, run only as root, checks that a folder owned by another user is refused and left
 * unchanged. The third checks that PrivateFolder::openFile returns a descriptor only for a regular
 * file of ours directly inside the folder, and -1 otherwise.
 */
#include "model/privatefolder.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin::test {
namespace {

namespace fs = std::filesystem;

// Masking with 07777 keeps the permission and special bits and drops the file type. lstat reads a
// link's own mode rather than its target's.
mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Another user's folder can only be made by root.
bool canGiveAway()
{
    return ::geteuid() == 0;
}

TEST(PrivateFolder, MadeOrClosedWhenOursRefusedOtherwise)
{
    TempFolder temp;
    const fs::path elsewhere = temp / "elsewhere";
    fs::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);

    struct Case {
        const char* what;
        void (*plant)(const fs::path& folder, const fs::path& elsewhere);
        std::string problem;  // empty: usable
        mode_t mode;          // of the folder afterwards (0: not looked at)
    };
    const Case cases[] = {
        {"missing, parents too", [](const fs::path&, const fs::path&) {}, "", 0700},
        {"ours and open to all",
         [](const fs::path& f, const fs::path&) {
             fs::create_directories(f);
             ::chmod(f.c_str(), 0777);
         },
         "", 0700},
        {"a link to a folder of ours",
         [](const fs::path& f, const fs::path& e) {
             fs::create_directories(f.parent_path());
             fs::create_directory_symlink(e, f);
         },
         "is a link", 0},
        {"a file",
         [](const fs::path& f, const fs::path&) {
             fs::create_directories(f.parent_path());
             std::ofstream(f) << "x";
         },
         "is not a folder", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered root, and the folder sits two levels below it, so the
        // first case also shows that missing parents are created.
        const fs::path folder = temp / ("case" + std::to_string(n++)) / "sub" / "korvane-map";
        c.plant(folder, elsewhere);
        // makePrivateFolder runs first and may repair the folder, for example 0777 down to 0700.
        // The calls after it only look, so they must then report the same answer.
        EXPECT_EQ(makePrivateFolder(folder), c.problem);
        EXPECT_EQ(privateFolderProblem(folder), c.problem);
        EXPECT_EQ(PrivateFolder(folder).open(), c.problem.empty());
        EXPECT_EQ(PrivateFolder(folder).problem(), c.problem);
        if (c.mode) {
            EXPECT_EQ(modeOf(folder), c.mode);
        }
    }
    // elsewhere is the link target in the third case; its 0755 shows that no chmod went through
    // the link.
    EXPECT_EQ(modeOf(elsewhere), 0755u) << "a folder behind a link is never changed";
}

TEST(PrivateFolder, AnotherUsersFolderIsNeverUsedNorChanged)
{
    if (!canGiveAway())
        GTEST_SKIP() << "needs root to make another user's folder";
    TempFolder temp;
    const fs::path folder = temp / "korvane-map";
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    // Ownership goes to a uid other than ours; the assert stops the test if chown fails, since
    // nothing after it would mean anything.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_EQ(makePrivateFolder(folder), "belongs to another user");
    // Refused and not closed: the mode is still the 0777 set above.
    EXPECT_EQ(modeOf(folder), 0777u);
    EXPECT_FALSE(PrivateFolder(folder).open());

    // Given back but left open to others: only looking does not close it.
    ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(privateFolderProblem(folder), "is open to other users");
    EXPECT_FALSE(PrivateFolder(folder).open());
}

TEST(PrivateFolder, OnlyRegularFilesOfOursAreOpened)
{
    TempFolder temp;
    const fs::path folder = temp / "private";
    // An empty answer means the folder was made and is usable.
    ASSERT_EQ(makePrivateFolder(folder), "");
    std::ofstream(folder / "mine") << "mine";
    std::ofstream(temp / "victim") << "victim";
    fs::create_symlink(temp / "victim", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "sub");
    if (canGiveAway()) {
        // The file owned by another user can only be planted as root, so without root that name
        // falls under the missing case.
        std::ofstream(folder / "planted") << "planted";
        ASSERT_EQ(::chown((folder / "planted").c_str(), 65534, 65534), 0);
    }

    const PrivateFolder opened(folder);
    ASSERT_TRUE(opened.open());
    const int mine = opened.openFile("mine");
    EXPECT_GE(mine, 0);
    ::close(mine);
    // A named pipe is not waited on: the call returns at once.
    for (const char* name : {"link", "fifo", "sub", "planted", "missing", "../victim", ""})
        EXPECT_EQ(opened.openFile(name), -1) << name;
}

}  // namespace
}  // namespace tavelin::test
