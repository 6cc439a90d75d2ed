// Where tavelin-cli finds its program folder when it is not named: a copy of the program outside
// the build tree, without and with installed data beside it.

#include "support/palettefixture.h"
#include "support/runprocess.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for the programs a test starts, and puts them back.
class Environment {
public:
    // set calls keep before changing the variable, so its value from before the test is recorded
    // and the destructor can restore it; the 1 passed to setenv replaces any existing value.
    void set(const char* name, const std::string& value)
    {
        keep(name);
        setenv(name, value.c_str(), 1);
    }
    void unset(const char* name)
    {
        keep(name);
        unsetenv(name);
    }
    // The environment is a member of the fixture, so this runs at the end of each test: each
    // recorded variable is written back with its saved value, or removed if it did not exist.
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // getenv's pointer may not survive a later setenv, so the value is copied into a std::string
    // at once; nullopt records a variable that was not set.
    void keep(const char* name)
    {
        const char* value = std::getenv(name);
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Each test runs a copy of the CLI placed at root/usr/bin/tavelin-cli, with HOME pointing at an
// empty folder in the same temporary root, so the search for a program folder only finds what the
// test puts there.
struct ProgramFolderCliTest : ::testing::Test {
    test::TempFolder root;
    Environment environment;
    // Members are initialised in declaration order, so root already exists when program and home
    // are built from it.
    fs::path program = root / "usr/bin/tavelin-cli";
    fs::path home = root / "home";

    void SetUp() override
    {
        fs::create_directories(program.parent_path());
        fs::copy_file(KORVANE_CLI, program);
        fs::create_directories(home);
        // Removing XDG_DATA_HOME and TAVELIN_HOME keeps the running user's settings out, so the
        // user's folder is found under HOME/.local/share.
        environment.set("HOME", home.string());
        environment.unset("XDG_DATA_HOME");
        environment.unset("TAVELIN_HOME");
    }
};

// With nothing installed, the command exits with status 2 and names both places it searched: the
// share folder beside the copy's bin folder and the user's folder. The last check shows that the
// search creates neither.
TEST_F(ProgramFolderCliTest, WithoutAProgramFolderNothingIsCreatedAndTheUserIsToldWhereItLooked)
{
    const test::ProcessResult r = test::runProgram(program.string(), {"palette", "list"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no program folder found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((root / "usr/share/korvane-map").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((home / ".local/share/korvane-map").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--home DIR"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(home / ".local"));
}

// The palettes are written where the error above shows the program looks for installed data; a
// listing then succeeds and copies the palettes into the user's folder.
TEST_F(ProgramFolderCliTest, AnInstalledCopySeedsTheUsersFolder)
{
    test::writeStandardPalettes(root / "usr/share/korvane-map/Palettes");
    const test::ProcessResult r = test::runProgram(program.string(), {"palette", "list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Intermediate"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(home / ".local/share/korvane-map/Palettes/Basic"));

    // $XDG_DATA_HOME, when set, is where the user's data lives.
    environment.set("XDG_DATA_HOME", (root / "data").string());
    // Once XDG_DATA_HOME is set, a second run seeds root/data/korvane-map instead of the folder
    // under HOME.
    EXPECT_EQ(test::runProgram(program.string(), {"palette", "list"}).status, 0);
    EXPECT_TRUE(fs::is_directory(root / "data/korvane-map/Palettes/Advanced"));
}

} // namespace
} // namespace tavelin
