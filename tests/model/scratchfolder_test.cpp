/*
 * Checks that a ScratchFolder makes a private folder for this process under the system temporary
 * folder and removes it when it goes out of scope. On creation it also clears leftover folders of
 * its prefix whose lock file nobody holds. The tests also check that removeScratchFoldersOf
 * deletes only the folders of the given process id. Each test first points TMPDIR at its own
 * temporary folder through TemporaryFolderOverride, so every folder that is made or scanned lands
 * there.
 */
#include "model/scratchfolder.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

// Points the system's temporary folder at a test folder while it lives.
class TemporaryFolderOverride {
public:
    explicit TemporaryFolderOverride(const fs::path& folder)
    {
        // An unset TMPDIR leaves m_old empty, so the destructor unsets the variable rather than
        // setting it to an empty text. A TMPDIR that was set but empty is also restored as unset.
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderOverride()
    {
        if (m_old.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

TEST(ScratchFolder, IsPrivateNamedAfterTheProcessAndRemovedAtTheEnd)
{
    test::TempFolder temp;
    TemporaryFolderOverride override(temp.path());
    fs::path made;
    {
        ScratchFolder scratch("korvane-edit-");
        made = scratch.path();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.parent_path(), temp.path());
        // The name must start with the prefix, this process id and a dash. For process 4711 that
        // is the prefix followed by "4711-". rfind with position 0 returns 0 only when the name
        // starts that way.
        EXPECT_EQ(made.filename().string().rfind("korvane-edit-" + std::to_string(::getpid()) + "-", 0), 0u);
        // Masking with perms::all keeps only the permission bits, which must be read, write and
        // search for the owner alone.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // The block has closed by now, so the destructor has already run and must have removed the
    // folder.
    EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchFolder, RemovesFoldersOfKilledCommandsAndKeepsLiveOnes)
{
    test::TempFolder temp;
    TemporaryFolderOverride override(temp.path());
    // A killed command's folder: its lock file is held by nobody.
    temp.write("korvane-edit-4242-aaaaaa/.lock", "");
    temp.write("korvane-edit-4242-aaaaaa/UndoFile1", "snapshot");
    // A running command's folder: its lock is held.
    const fs::path liveLock = temp.write("korvane-edit-4343-bbbbbb/.lock", "");
    // The descriptor stays open until the end of the test, so the lock is still held while the
    // scratch folder scans the temporary folder.
    const int held = ::open(liveLock.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Another prefix is not this command's business.
    temp.write("korvane-multi-4444-cccccc/.lock", "");

    {
        ScratchFolder scratch("korvane-edit-");
        EXPECT_FALSE(fs::exists(temp / "korvane-edit-4242-aaaaaa"));
        EXPECT_TRUE(fs::exists(temp / "korvane-edit-4343-bbbbbb"));
        EXPECT_TRUE(fs::exists(temp / "korvane-multi-4444-cccccc"));
    }
    ::close(held);
}

TEST(ScratchFolder, ATerminationRemovesOnlyTheFoldersOfThisProcess)
{
    test::TempFolder temp;
    TemporaryFolderOverride override(temp.path());
    ScratchFolder edit("korvane-edit-");
    ScratchFolder multi("korvane-multi-");
    // Neither of these folders matches this process: the first belongs to process 1, and the
    // second has an "x" instead of a dash after the id.
    temp.write("korvane-edit-1-dddddd/.lock", "");
    temp.write("korvane-test-" + std::to_string(::getpid()) + "x/keep", "");

    removeScratchFoldersOf(::getpid());
    EXPECT_FALSE(fs::exists(edit.path()));
    EXPECT_FALSE(fs::exists(multi.path()));
    EXPECT_TRUE(fs::exists(temp / "korvane-edit-1-dddddd"));
    EXPECT_TRUE(fs::exists(temp / ("korvane-test-" + std::to_string(::getpid()) + "x")));
}

} // namespace
} // namespace tavelin
