/*
 * Tests writeFileAtomically and isTemporaryName. writeFileAtomically replaces a file's whole
 * content and returns an empty string on success or a message for the user on failure.
 * isTemporaryName recognises the hidden temporary names such writes use. Each test works in a
 * fresh TempFolder and compares sorted listings from namesIn, so a leftover temporary shows up as
 * an extra name. The cases cover kept permissions, chains of symbolic links, targets that must be
 * refused, the sweep of stale unlocked temporaries, and a writer killed mid-write.
 */
#include "model/atomicwrite.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

using test::contentOf;

std::string writeText(const fs::path& file, const std::string& text)
{
    // Views the string's characters as bytes without building a second buffer; the returned text
    // is the writer's message, empty when the write succeeded.
    return writeFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so each test can compare against a fixed list whatever order the directory iterator
    // yields.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheFileKeepingItsPermissionsAndLeavesNoTemporary)
{
    test::TempFolder folder;
    const fs::path file = folder.write("map.vrx", "old");
    // Owner read and write only, set before the write, so the check below shows the replacement
    // kept these bits rather than taking new defaults.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(writeText(file, "new"), "");
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"map.vrx"});
}

TEST(AtomicWrite, FollowsSymbolicLinksAndWritesTheFileTheyPointTo)
{
    test::TempFolder folder;
    const fs::path real = folder.write("maps/real.vrx", "old");
    fs::create_directories(folder / "links");
    const fs::path link = folder / "links/link.vrx";
    // The link's target is relative, so it resolves from links/; chain points at link, giving two
    // hops before real.vrx is reached.
    fs::create_symlink("../maps/real.vrx", link);
    const fs::path chain = folder / "chain.vrx";
    fs::create_symlink(link, chain);

    ASSERT_EQ(writeText(chain, "new"), "");
    EXPECT_TRUE(fs::is_symlink(chain));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(real), "new");
    // Only the link remains in links/: it was not swapped for a regular file, and no temporary was
    // left beside it.
    EXPECT_EQ(namesIn(folder / "links"), std::vector<std::string>{"link.vrx"});

    // A link to a file not yet there makes that file, and the link stays.
    const fs::path dangling = folder / "dangling.vrx";
    fs::create_symlink("maps/later.vrx", dangling);
    ASSERT_EQ(writeText(dangling, "made"), "");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(contentOf(folder / "maps/later.vrx"), "made");
}

TEST(AtomicWrite, RefusesTargetsItMustNotReplace)
{
    test::TempFolder folder;
    const fs::path fifo = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sub = folder / "sub.png";
    fs::create_directories(sub);
    const fs::path readOnly = folder.write("locked.vrx", "old");
    fs::permissions(readOnly, fs::perms::owner_read);
    const fs::path loop = folder / "loop.vrx";
    // A link that names itself, which resolution reports as ELOOP.
    fs::create_symlink("loop.vrx", loop);

    struct Case {
        fs::path target;
        std::string message;
    };
    const Case cases[] = {
        {fifo, "Cannot write " + fifo.string() + ": it is not a regular file."},
        {sub, "Cannot write " + sub.string() + ": it is a folder."},
        {readOnly, "The file " + readOnly.string() + " is read-only."},
        {loop, "Cannot write " + loop.string() + ": " + std::strerror(ELOOP)},
        {folder / "missing/x.vrx", "Cannot write " + (folder / "missing/x.vrx").string() + ": " + std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        EXPECT_EQ(writeText(c.target, "new"), c.message);
    }
    // The refused targets are untouched: the FIFO is still a FIFO, the read-only file keeps its
    // text, and no temporary was added to the folder.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(contentOf(readOnly), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"locked.vrx", "loop.vrx", "pipe.png", "sub.png"}));
}

TEST(AtomicWrite, RemovesStaleTemporariesOfItsOwnNamingOnTheNextWrite)
{
    test::TempFolder folder;
    folder.write(".map.vrx.tmp123456", "killed write");
    folder.write(".x.png.tmp7", "killed write");
    folder.write(".keep.tmpabc", "not ours");
    folder.write("plain.tmp123", "not ours");
    folder.write(".tmp123", "not ours");
    // A temporary still being written is held locked by its writer.
    const fs::path busy = folder.write(".other.vrx.tmp42", "being written");
    // The exclusive lock is held until the close below, so the sweep during the next write must
    // treat this temporary as in use and keep it.
    const int fd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_EQ(writeText(folder / "map.vrx", "new"), "");
    // Only the two unlocked names matching the temporary pattern are gone; the names that fail the
    // pattern and the locked one all stay.
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{".keep.tmpabc", ".other.vrx.tmp42", ".tmp123", "map.vrx", "plain.tmp123"}));
    ::close(fd);
}

// A write killed at any moment leaves the whole old or the whole new file, and the next write
// leaves no temporary file behind.
TEST(AtomicWrite, AKilledWriteLeavesTheOldOrTheNewFile)
{
    test::TempFolder folder;
    const fs::path file = folder / "map.vrx";
    const std::string oldContent(1 << 20, 'o');
    // 3 << 19 is 1,572,864 bytes against 1,048,576 for the old content, so a torn file would
    // differ in size as well as in bytes.
    const std::string newContent(3 << 19, 'n');
    ASSERT_EQ(writeText(file, oldContent), "");
    for (int round = 0; round < 25; ++round) {
        // Each round forks a writer and kills it after 2000 + round * 997 % 20000 microseconds
        // (round 3 waits 4991), so the kill lands at a different point of a write each time.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child writes forever, choosing content by the round's parity (round 0 writes the
            // new content), until SIGKILL ends it; it never returns into the test.
            for (;;)
                writeText(file, round % 2 ? oldContent : newContent);
        }
        ::usleep(useconds_t(2000 + round * 997 % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = contentOf(file);
        ASSERT_TRUE(now == oldContent || now == newContent) << "round " << round << ": " << now.size() << " bytes";
    }
    // This write must also sweep the temporaries the killed writers left, so map.vrx ends up alone
    // in the folder.
    ASSERT_EQ(writeText(file, "last"), "");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"map.vrx"});
}

TEST(AtomicWrite, TemporaryNames)
{
    // A match needs a leading dot, a non-empty name, .tmp and one to six digits; seven digits, no
    // dot, no name, no digits or a trailing letter each fail.
    EXPECT_TRUE(isTemporaryName(".map.vrx.tmp948704"));
    EXPECT_TRUE(isTemporaryName(".a.tmp0"));
    EXPECT_FALSE(isTemporaryName(".map.vrx.tmp1234567"));
    EXPECT_FALSE(isTemporaryName("map.vrx.tmp12"));
    EXPECT_FALSE(isTemporaryName(".tmp12"));
    EXPECT_FALSE(isTemporaryName(".map.tmp"));
    EXPECT_FALSE(isTemporaryName(".map.tmp12x"));
}

} // namespace
} // namespace tavelin
