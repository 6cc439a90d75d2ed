#pragma once

namespace tavelin {

class RandomSource;

// The variant rules on their own, for callers without an edit session (the random map designer).
// allowedFlips is the graphic's AllowedFlips code: 0 as drawn only, 1 also mirrored, 2 also flipped,
// 3 all four variants. currentVariant plays the part of CurrentVariant.

// The variant a placement stores: the current one as far as the graphic allows it.
int placementVariant(int allowedFlips, int& currentVariant);

// Prepares the variant of the next placement by the policy (0 Manual, 1 Random, 2 Sequential).
// Each random draw is preceded by a reseed from the clock (a seeded source just goes on).
void advanceVariant(int allowedFlips, int policy, int& currentVariant, RandomSource& random);

}  // namespace tavelin
