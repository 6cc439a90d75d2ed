// Paths given as a map that are there but cannot be read: the reader says what is wrong, with the
// full path, and never blocks on a named pipe.

#include "model/binaryio.h"
#include "model/mapfile.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

struct UnreadableFileTest : ::testing::Test {
    test::TempFolder folder;

    // A map path of each kind, and the end of the sentence "The file PATH ..." it must give.
    struct Case {
        fs::path path;
        std::string problem;
    };

    std::vector<Case> cases() const
    {
        fs::create_directory(folder / "folder.vrx");
        ::mkfifo((folder / "pipe.vrx").c_str(), 0600);
        fs::create_symlink("loop-b.vrx", folder / "loop-a.vrx");
        fs::create_symlink("loop-a.vrx", folder / "loop-b.vrx");
        // A sparse file one byte above the limit: nothing of it is ever read.
        const fs::path large = folder.write("large.vrx", "");
        fs::resize_file(large, MaxWholeFileBytes + 1);
        return {{folder / "folder.vrx", "is a folder."},
                {folder / "pipe.vrx", "is a named pipe, not a file."},
                {"/dev/null", "is a device, not a file."},
                {folder / "loop-a.vrx", "cannot be read: its symbolic links lead round in a loop."},
                {large, "is larger than 256 MB."}};
    }
};

TEST_F(UnreadableFileTest, EachKindOfPathSaysWhatIsWrongWithTheFullPath)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.path.string());
        Bytes bytes{1, 2, 3};
        const FileReadProblem problem = readWholeFileExplained(c.path, bytes);
        EXPECT_FALSE(problem.missing);
        EXPECT_EQ(problem.problem, c.problem);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(fileReadProblem(c.path).problem, c.problem);

        test::RecordingMessages messages;
        MapReadContext context;
        context.messages = &messages;
        PaletteTables palette;
        MapModel map;
        EXPECT_EQ(readMap(c.path, map, palette, context).status, MapReadStatus::Unreadable);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Cannot Read File");
        EXPECT_EQ(messages.messages[0].text,
                  "The file " + c.path.string() + " " + c.problem + "\n\nPlease check and try again.");
    }
}

TEST_F(UnreadableFileTest, MissingFilesAndDanglingLinksAreMissingAndReadableFilesAreRead)
{
    fs::create_symlink("nowhere.vrx", folder / "dangling.vrx");
    folder.write("plain.txt", "three");
    for (const fs::path& missing : {folder / "gone.vrx", folder / "dangling.vrx", folder / "plain.txt/inside"}) {
        const FileReadProblem problem = fileReadProblem(missing);
        EXPECT_TRUE(problem.missing) << missing;
        EXPECT_EQ(problem.problem, "") << missing;
    }
    Bytes bytes;
    EXPECT_TRUE(readWholeFileExplained(folder / "plain.txt", bytes).ok());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "three");
    // The limit is the caller's: a file exactly at it is read.
    EXPECT_TRUE(readWholeFileExplained(folder / "plain.txt", bytes, 5).ok());
    EXPECT_EQ(readWholeFileExplained(folder / "plain.txt", bytes, 4).problem, "is larger than 4 bytes.");
}

// Root reads every file, so the check runs as an ordinary user in a child process when the tests
// run as root.
TEST_F(UnreadableFileTest, AFileWithoutReadPermissionSaysPermissionDenied)
{
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const fs::path locked = folder.write("locked.vrx", "map");
    fs::permissions(locked, fs::perms::none);
    const std::string expected = "cannot be read: permission denied.";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        Bytes bytes;
        ::_exit(readWholeFileExplained(locked, bytes).problem == expected && bytes.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tavelin
