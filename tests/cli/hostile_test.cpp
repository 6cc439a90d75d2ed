// What the CLI does with damaged files and with output targets it must not replace.

#include "clifixture.h"
#include "support/tempfolder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

using test::contentOf;

// Fixture that writes one map, valley.vrx, under `home` before each test, so every test starts
// from a file that can be read and then damages, converts or edits it.
struct HostileCliTest : test::CliFixture {
    fs::path map;

    void SetUp() override
    {
        // The base fixture's SetUp runs before anything here is written under `home`.
        CliFixture::SetUp();
        PaletteTables palette = test::makePalette("Basic", 30, 7);
        palette.StandardBase = 1;
        MapModel model = test::makeMap(palette);
        model.Grid(3, 5).Terrain = 2;
        map = home / "valley.vrx";
        // writeMap returns an empty string when it succeeds; the ASSERT stops the test at this
        // point if the map could not be written, because every test below reads it.
        ASSERT_EQ(writeMap(map, model, palette, {}), "");
    }

    // Writes the first `length` bytes of the good map as `name` and returns the new path; substr
    // clamps the count, so a length past the end gives a whole copy.
    fs::path cutMap(const std::string& name, std::size_t length)
    {
        const std::string whole = contentOf(map);
        return home.write(name, whole.substr(0, length));
    }
};

TEST_F(HostileCliTest, ADamagedMapStopsEveryCommandUnlessForced)
{
    // A 12-byte stub and a cut at half the file: the expected message is built from each file's
    // own fs::file_size, so both reported lengths are checked.
    const fs::path cut = cutMap("cut.vrx", 12);
    const fs::path half = cutMap("half.vrx", contentOf(map).size() / 2);
    const fs::path out = home / "out.vrx";
    // Each of the two damaged files goes through four commands; every run must exit with 2, name
    // the file and its byte length, and point to --force.
    for (const fs::path& damaged : {cut, half}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"info", damaged.string()}, {"dump", damaged.string()},
              {"convert", damaged.string(), out.string()}, {"stats", damaged.string()}}) {
            SCOPED_TRACE(args[0] + " " + damaged.string());
            const test::ProcessResult r = cli(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("Damaged Map File: The map file " + damaged.filename().string() +
                                 " is damaged: it ends after " + std::to_string(fs::file_size(damaged)) + " bytes."),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
        }
    }
    // convert was refused for both damaged files, so its output path must not exist at all, not
    // even partly written.
    EXPECT_FALSE(fs::exists(out));

    // With --force the same conversion of the half file exits 0 but still warns on stderr, and the
    // map it writes must then pass info without error.
    const test::ProcessResult forced = cli({"--force", "convert", half.string(), out.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("Damaged Map File"), std::string::npos);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(cli({"info", out.string()}).status, 0);
}

TEST_F(HostileCliTest, AStandardPaletteThatCannotBeReadStopsTheProgram)
{
    // An empty index and text that is not a palette are both written in place of Basic's
    // Palette.pal; each must stop info with status 2 and the installation message.
    for (const std::string& content : {std::string(), std::string("not a palette")}) {
        SCOPED_TRACE(content);
        // Overwrites the same index on each pass, so the second case replaces the first.
        home.write("Palettes/Basic/Palette.pal", content);
        const test::ProcessResult r = cli({"info", map.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Korvane Map is not installed properly."), std::string::npos) << r.err;
    }
}

TEST_F(HostileCliTest, OutputTargetsThatMustNotBeReplacedAreRefused)
{
    const fs::path fifo = home / "pipe.vrx";
    // A named pipe: under POSIX, opening it for writing waits for a reader, so convert must refuse
    // it before trying to replace it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path readOnly = home.write("locked.vrx", "old");
    // Only the owner's read bit is left, so the owner may not write the file.
    fs::permissions(readOnly, fs::perms::owner_read);
    // The folder no-such-folder is never created, so the write fails with the system's text for
    // ENOENT, which the expected message ends with.
    const fs::path nowhere = home / "no-such-folder/out.vrx";

    struct Case {
        fs::path target;
        std::string message;
    };
    // Each target must fail with status 2 and its own message, and ".tmp" must not appear anywhere
    // in stderr.
    for (const Case& c : {Case{fifo, "Cannot write " + fifo.string() + ": it is not a regular file."},
                          Case{readOnly, "The file " + readOnly.string() + " is read-only."},
                          Case{nowhere, "Cannot write " + nowhere.string() + ": No such file or directory"}}) {
        SCOPED_TRACE(c.target.string());
        const test::ProcessResult r = cli({"convert", map.string(), c.target.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(".tmp"), std::string::npos) << r.err;
    }
    // After the three refusals the pipe is still a pipe and the read-only file still holds "old":
    // none of them was replaced.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(contentOf(readOnly), "old");

    // A symbolic link is followed: the file it points to gets the map, the link stays.
    const fs::path real = home.write("maps/real.vrx", "old");
    const fs::path link = home / "link.vrx";
    fs::create_symlink(real, link);
    ASSERT_EQ(cli({"convert", map.string(), link.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    // Six bytes from offset 2 must read VamorV, text that "old" does not contain, so the file
    // behind the link now holds the converted map.
    EXPECT_EQ(contentOf(real).substr(2, 6), "VamorV");
}

// Map paths that are there but cannot be read: every command says what is wrong with the full path.
TEST_F(HostileCliTest, MapPathsThatCannotBeReadSayWhatIsWrong)
{
    // A folder whose name ends in .vrx like a map.
    const fs::path folder = home / "folder.vrx";
    fs::create_directory(folder);
    const fs::path fifo = home / "pipe.vrx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path loop = home / "loop.vrx";
    // A link that points at itself; resolving it fails with ELOOP, which the CLI must word as a
    // loop of links.
    fs::create_symlink(loop, loop);
    // A script that exists and can be read, so any failure of edit comes from the map path.
    const fs::path script = home.write("script.txt", "terrain 1 0101\n");
    const fs::path out = home / "out.vrx";

    struct Case {
        fs::path path;
        std::string problem;
    };
    // Three kinds of unreadable path, each run through five commands (multi takes the map as
    // ul=PATH); every run must give the same full-path message, status 2, and never call the path
    // missing.
    for (const Case& c : {Case{folder, "is a folder."}, Case{fifo, "is a named pipe, not a file."},
                          Case{loop, "cannot be read: its symbolic links lead round in a loop."}}) {
        const std::string message =
            "Cannot Read File: The file " + c.path.string() + " " + c.problem + " Please check and try again.";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"info", c.path.string()},
              {"convert", c.path.string(), out.string()},
              {"render", c.path.string(), "-o", (home / "out.png").string()},
              {"edit", c.path.string(), "-o", out.string(), "--script", script.string()},
              {"multi", "-o", (home / "out.jpg").string(), "ul=" + c.path.string()}}) {
            SCOPED_TRACE(args[0] + " " + c.path.string());
            const test::ProcessResult r = cli(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("does not exist"), std::string::npos) << r.err;
        }
    }
    // None of the fifteen runs may have written the output map.
    EXPECT_FALSE(fs::exists(out));

    // An edit script that is a folder is not taken for a missing one.
    const test::ProcessResult r = cli({"edit", map.string(), "-o", out.string(), "--script", folder.string()});
    EXPECT_EQ(r.status, 2);
    // The script error keeps the same wording as for a map path, with the folder's full path.
    EXPECT_NE(r.err.find("The file " + folder.string() + " is a folder."), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(HostileCliTest, APaletteNameLeadingOutOfThePalettesFolderIsRefused)
{
    // "Basic/../Basic" leads back to Basic itself and is still refused, so the check is made on
    // the name and not on where it leads.
    for (const std::string name : {"../Palettes/Basic", "Basic/../Basic", ".."}) {
        SCOPED_TRACE(name);
        const test::ProcessResult r = cli({"palette", "dump", name});
        // Any nonzero status is accepted here; only the message and the absence of "does not
        // exist" are fixed.
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("Palette Name Refused: The palette name \"" + name + "\" is refused"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("does not exist"), std::string::npos) << r.err;
    }
}

// SIGTERM while `edit` runs its script (read from a pipe, so that the signal comes while the script
// is half read and the snapshot folder exists): the command ends with 128 + 15, removes its
// snapshot folder, and the target keeps its whole old content with no temporary beside it.
TEST_F(HostileCliTest, SigtermDuringEditLeavesNothingBehind)
{
    const test::TempFolder scratch;  // the command's temporary folder
    const fs::path script = home / "script.fifo";
    ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
    // The target starts as a copy of the good map, and its content is kept in `old` for comparison
    // after the signal.
    const fs::path out = home.write("out/target.vrx", contentOf(map));
    const std::string old = contentOf(out);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, TMPDIR points the command's temporary folder at scratch and stderr goes to
    // err.txt, so the parent can watch the one and print the other when a check fails.
    if (child == 0) {
        ::setenv("TMPDIR", scratch.path().c_str(), 1);
        const int err = ::open((home / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::execl(KORVANE_CLI, KORVANE_CLI, "--home", home.path().c_str(), "edit", map.c_str(), "-o", out.c_str(),
                "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    {
        std::ofstream feed(script);  // opens once the command opens the script
        // The stream stays open until after waitpid, so the command never reads the end of the
        // script and is still inside it when the signal comes.
        feed << "tool 0\ngraphic 1\npress 3 3\n" << std::flush;
        // The snapshot folder exists once the map was read and the script runs.
        const auto started = std::chrono::steady_clock::now();
        // Polls every 10 ms, for at most 20 seconds, until something appears in scratch; the
        // ASSERT after it prints err.txt if nothing ever did.
        while (fs::is_empty(scratch.path()) && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(fs::is_empty(scratch.path())) << contentOf(home / "err.txt");
        ASSERT_EQ(::kill(child, SIGTERM), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The command must end through exit with 128 + SIGTERM, that is 143, and not be killed by
        // the signal, which WIFEXITED tells apart.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << contentOf(home / "err.txt");
    }
    // An empty scratch folder after the exit means the snapshot folder was removed.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
    EXPECT_EQ(contentOf(out), old);
    // The target's folder must hold target.vrx and nothing else, so no temporary file was left
    // beside it.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"target.vrx"});
}

} // namespace
} // namespace tavelin
