/*
 * Checks how free memory is read: availableMemoryOf turns /proc/meminfo-style text into megabytes
 * kept to two decimals, taking an exactly named MemAvailable line or, when there is none, adding
 * MemFree, Buffers and Cached; FreeMemory reads such a file from a path or the machine's own.
 */
#include "platform/freememory.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace tavelin {
namespace {

// The head of a real /proc/meminfo.
constexpr const char* Sample = "MemTotal:        8038152 kB\n"
                               "MemFree:          512000 kB\n"
                               "MemAvailable:    4194816 kB\n"
                               "Buffers:          102400 kB\n"
                               "Cached:          2048000 kB\n"
                               "SwapCached:            0 kB\n";

TEST(FreeMemory, MegabytesToTwoDecimals)
{
    struct Case {
        const char* text;
        std::optional<double> megabytes;
    };
    const Case cases[] = {
        {Sample, 4096.5},                                              // 4194816 / 1024
        {"MemAvailable: 1000 kB\n", 0.98},                             // 0.9765... kept to two decimals
        {"MemTotal: 5 kB\nMemAvailable:\t2048 kB", 2.0},               // tab, no final line break
        {"MemFree: 1024 kB\nBuffers: 512 kB\nCached: 512 kB\n", 2.0},  // an old kernel's figures
        {"MemAvailableX: 2048 kB\nMemFree: 1024 kB\n", 1.0},           // only the exact name counts
        {"MemTotal: 8038152 kB\n", std::nullopt},
        {"MemAvailable: lots\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = availableMemoryOf(c.text);
        // Presence is asserted first, so a missing figure stops the case before the optional is
        // dereferenced.
        ASSERT_EQ(got.has_value(), c.megabytes.has_value()) << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.megabytes) << c.text;
        }
    }
}

TEST(FreeMemory, ReadsTheFileAndZeroWithoutOne)
{
    test::TempFolder folder;
    folder.write("meminfo", Sample);
    // Sample's MemAvailable of 4194816 kB gives 4096.5, the same figure as the text case.
    EXPECT_DOUBLE_EQ(FreeMemory(folder / "meminfo"), 4096.5);
    // A missing file gives 0, not an empty result.
    EXPECT_EQ(FreeMemory(folder / "none"), 0);
    // This machine's own table has the figure.
    EXPECT_GT(FreeMemory(), 0);
}

}  // namespace
}  // namespace tavelin
