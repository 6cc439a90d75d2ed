/*
 * Maps a path's six-side mask (bit k-1 for side k) to a configuration 0..23 plus a mirror/flip
 * variant, and back. SideConfigs is looked up directly by mask; configurationMask rebuilds a
 * configuration's drawn mask from its tooltip text in Sides, and maskInVariant turns that mask by
 * the variant's side swaps. For example mask 11 (sides 1, 2, 4) reads {8, 0}, and configuration 8
 * is "1-2-4", which configurationMask turns back into 11.
 */
#include "pathconfig.h"

namespace tavelin {

namespace {

// mask -> configuration / variant, for masks 0..63.
constexpr std::array<PathConfiguration, 64> SideConfigs = {{
    {0, 0},  {1, 0},  {2, 0},  {3, 0},  {2, 2},  {11, 0}, {15, 0}, {4, 0},  {1, 2},  {14, 0}, {11, 2},
    {8, 0},  {3, 2},  {8, 2},  {4, 2},  {5, 0},  {2, 3},  {11, 1}, {22, 0}, {21, 3}, {23, 2}, {13, 0},
    {19, 0}, {18, 2}, {3, 3},  {8, 3},  {21, 0}, {9, 0},  {10, 2}, {12, 0}, {16, 0}, {6, 0},  {2, 1},
    {3, 1},  {23, 0}, {10, 0}, {22, 2}, {21, 2}, {19, 2}, {16, 2}, {11, 3}, {8, 1},  {13, 2}, {12, 2},
    {21, 1}, {9, 1},  {18, 0}, {6, 2},  {15, 1}, {4, 1},  {19, 3}, {16, 3}, {19, 1}, {18, 3}, {20, 0},
    {17, 2}, {4, 3},  {5, 1},  {18, 1}, {6, 3},  {16, 1}, {6, 1},  {17, 0}, {7, 0},
}};

constexpr std::array<const char*, 24> Sides = {
    "",      "0-1",   "0-2",       "1-2",   "1-2-3", "1-2-3-4", "1-2-3-4-5", "1-2-3-4-5-6",
    "1-2-4", "1-2-4-5", "1-2-6",   "1-3",   "1-3-4-5", "1-3-5", "1-4",     "2-3",
    "2-3-4-5", "2-3-4-5-6", "2-3-4-6", "2-3-5", "2-3-5-6", "2-4-5", "2-5",  "2-6",
};

// Exchanges the bits a and b (single-bit values) of mask and keeps all other bits: swapBits(2, 2,
// 32) gives 32.
int swapBits(int mask, int a, int b)
{
    const bool hasA = (mask & a) != 0;
    const bool hasB = (mask & b) != 0;
    mask &= ~(a | b);
    return mask | (hasA ? b : 0) | (hasB ? a : 0);
}

} // namespace

PathConfiguration PathSideConfig(int mask)
{
    if (mask < 0 || mask > 63)
        return {};
    return SideConfigs[std::size_t(mask)];
}

int configurationMask(int configuration)
{
    if (configuration <= 0 || configuration > 23)
        return 0;
    int mask = 0;
    // Digits 1 to 6 set bits 0 to 5; the '0' of "0-1" (the hex centre) and the dashes add nothing,
    // so "0-1" gives 1.
    for (const char* c = Sides[std::size_t(configuration)]; *c; ++c)
        if (*c >= '1' && *c <= '6')
            mask |= 1 << (*c - '1');
    return mask;
}

int mirrorMask(int mask)
{
    return swapBits(swapBits(mask, 2, 32), 4, 16);
}

int flipMask(int mask)
{
    return swapBits(swapBits(swapBits(mask, 1, 8), 2, 4), 32, 16);
}

// Mirroring and flipping each undo themselves; variant 3 applies both, which takes side k to side
// k+3 or k-3 (1 to 4, 2 to 5, 6 to 3).
int maskInVariant(int mask, int variant)
{
    if (variant & 1)
        mask = mirrorMask(mask);
    if (variant & 2)
        mask = flipMask(mask);
    return mask;
}

const char* configurationSides(int configuration)
{
    if (configuration < 0 || configuration > 23)
        return "";
    return Sides[std::size_t(configuration)];
}

} // namespace tavelin
