#include "model/pathconfig.h"

#include <gtest/gtest.h>

namespace tavelin {
namespace {

// Every mask's configuration, drawn in its variant, shows exactly the mask's sides: this is what
// makes a road continuous across hexes for every combination.
TEST(PathSideConfig, EveryMaskIsDrawnByAConfigurationInItsVariant)
{
    for (int mask = 1; mask < 64; ++mask) {
        const PathConfiguration c = PathSideConfig(mask);
        ASSERT_GE(c.configuration, 1) << mask;
        EXPECT_EQ(maskInVariant(configurationMask(c.configuration), c.variant), mask) << "mask " << mask;
    }
    EXPECT_EQ(PathSideConfig(0), (PathConfiguration{0, 0}));
    EXPECT_EQ(PathSideConfig(64), (PathConfiguration{0, 0}));
    EXPECT_EQ(PathSideConfig(-1), (PathConfiguration{0, 0}));
}

TEST(PathSideConfig, KnownSteps)
{
    EXPECT_EQ(PathSideConfig(1), (PathConfiguration{1, 0}));   // "0-1"
    EXPECT_EQ(PathSideConfig(9), (PathConfiguration{14, 0}));  // "1-4"
    EXPECT_EQ(PathSideConfig(8), (PathConfiguration{1, 2}));   // "0-1" flipped
    EXPECT_EQ(PathSideConfig(10), (PathConfiguration{11, 2})); // "1-3" flipped
    EXPECT_EQ(PathSideConfig(36), (PathConfiguration{22, 2})); // "2-5" flipped, not mirrored
    EXPECT_STREQ(configurationSides(14), "1-4");
    EXPECT_EQ(configurationMask(7), 63);
}

TEST(PathSideConfig, MirrorAndFlipExchangeTheRightSides)
{
    EXPECT_EQ(mirrorMask(2), 32);
    EXPECT_EQ(mirrorMask(1 | 8), 1 | 8);
    EXPECT_EQ(flipMask(1), 8);
    EXPECT_EQ(flipMask(2 | 32), 4 | 16);
    for (int mask = 0; mask < 64; ++mask) {
        EXPECT_EQ(mirrorMask(mirrorMask(mask)), mask);
        EXPECT_EQ(flipMask(flipMask(mask)), mask);
    }
}

} // namespace
} // namespace tavelin
