// What the CLI does with damaged files and with output targets it must not replace.

#include "model/mapfile.h"
#include "support/palettefixture.h"
#include "support/runprocess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct HostileCliTest : ::testing::Test {
    test::TempFolder home;
    fs::path map;

    void SetUp() override
    {
        test::writeStandardPalettes(home / "Palettes");
        PaletteTables palette = test::makePalette("Basic", 30, 7);
        palette.StandardBase = 1;
        MapModel model = test::makeMap(palette);
        model.Grid(3, 5).Terrain = 2;
        map = home / "valley.vrx";
        ASSERT_EQ(writeMap(map, model, palette, {}), "");
    }

    test::ProcessResult cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--home", home.path().string()});
        return test::runProgram(KORVANE_CLI, args);
    }

    fs::path cutMap(const std::string& name, std::size_t length)
    {
        const std::string whole = contentOf(map);
        return home.write(name, whole.substr(0, length));
    }
};

TEST_F(HostileCliTest, ADamagedMapStopsEveryCommandUnlessForced)
{
    const fs::path cut = cutMap("cut.vrx", 12);
    const fs::path half = cutMap("half.vrx", contentOf(map).size() / 2);
    const fs::path out = home / "out.vrx";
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
    EXPECT_FALSE(fs::exists(out));

    const test::ProcessResult forced = cli({"--force", "convert", half.string(), out.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("Damaged Map File"), std::string::npos);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(cli({"info", out.string()}).status, 0);
}

TEST_F(HostileCliTest, AStandardPaletteThatCannotBeReadStopsTheProgram)
{
    for (const std::string& content : {std::string(), std::string("not a palette")}) {
        SCOPED_TRACE(content);
        home.write("Palettes/Basic/Palette.pal", content);
        const test::ProcessResult r = cli({"info", map.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Korvane Map is not installed properly."), std::string::npos) << r.err;
    }
}

TEST_F(HostileCliTest, OutputTargetsThatMustNotBeReplacedAreRefused)
{
    const fs::path fifo = home / "pipe.vrx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path readOnly = home.write("locked.vrx", "old");
    fs::permissions(readOnly, fs::perms::owner_read);
    const fs::path nowhere = home / "no-such-folder/out.vrx";

    struct Case {
        fs::path target;
        std::string message;
    };
    for (const Case& c : {Case{fifo, "Cannot write " + fifo.string() + ": it is not a regular file."},
                          Case{readOnly, "The file " + readOnly.string() + " is read-only."},
                          Case{nowhere, "Cannot write " + nowhere.string() + ": No such file or directory"}}) {
        SCOPED_TRACE(c.target.string());
        const test::ProcessResult r = cli({"convert", map.string(), c.target.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(".tmp"), std::string::npos) << r.err;
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(contentOf(readOnly), "old");

    // A symbolic link is followed: the file it points to gets the map, the link stays.
    const fs::path real = home.write("maps/real.vrx", "old");
    const fs::path link = home / "link.vrx";
    fs::create_symlink(real, link);
    ASSERT_EQ(cli({"convert", map.string(), link.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(real).substr(2, 6), "VamorV");
}

} // namespace
} // namespace tavelin
