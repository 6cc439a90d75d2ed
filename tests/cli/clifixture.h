#pragma once

// tavelin-cli run as a user runs it, on a temporary program folder with the small standard
// palettes, and a second folder for what the commands write.

#include "model/mapfile.h"
#include "support/palettefixture.h"
#include "support/runprocess.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavelin::test {

struct CliFixture : ::testing::Test {
    TempFolder home;  // the program folder, given with --home
    TempFolder out;

    void SetUp() override { writeStandardPalettes(home / "Palettes"); }

    ProcessResult cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--home", home.path().string()});
        return runProgram(KORVANE_CLI, args);
    }

    std::string outPath(const std::string& name) const { return (out / name).string(); }

    // Writes `name` into the program folder: a map of Basic graphics painted by `paint`, its use
    // counts as the designer keeps them. The test palettes have no pictures: the missing-graphic
    // picture stands in for them.
    std::filesystem::path writeBasicMap(const std::string& name, const std::function<void(MapModel&)>& paint)
    {
        PaletteTables palette = makePalette("Basic", 12, 3);
        palette.StandardBase = 1;
        MapModel map = makeMap(palette);
        paint(map);
        rebuildUseCount(map, palette);
        const std::filesystem::path file = home / name;
        EXPECT_EQ(writeMap(file, map, palette, {}), "");
        return file;
    }
};

}  // namespace tavelin::test
