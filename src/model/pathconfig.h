#pragma once

#include <array>

namespace tavelin {

// A path's segment graphics: configuration k (1..23) is the canonical drawing of one set of sides
// ("0-1" ends in the hex centre and leaves through side 1); configuration 0 is only the type's
// button picture. Every other side set is one of these drawn mirrored and/or flipped.
struct PathConfiguration {
    int configuration = 0;
    int variant = 0;  // 0 as drawn, 1 mirrored, 2 flipped, 3 both
    bool operator==(const PathConfiguration&) const = default;
};

// The configuration and variant that draw a side mask (0..63); masks outside give (0, 0).
PathConfiguration PathSideConfig(int mask);

// The side mask drawn by configuration k as drawn (variant 0); "0-1" is mask 1. 0 for k = 0.
int configurationMask(int configuration);

// The side mask a variant turns a mask into: mirroring exchanges sides 2/6 and 3/5, flipping
// exchanges 1/4, 2/3 and 6/5.
int mirrorMask(int mask);
int flipMask(int mask);
int maskInVariant(int mask, int variant);

// The tooltip texts of the configurations: "0-1", "1-2-4", ...; empty for 0.
const char* configurationSides(int configuration);

} // namespace tavelin
