/*
 * Keeps the variant a placement uses within what the graphic allows. placementVariant clears the
 * bits of the current variant that the graphic's AllowedFlips code forbids, and advanceVariant
 * moves the variant on by the policy. The session methods run both on the session's own variant
 * and random source.
 */
#include "editing/variants.h"

#include "editing/editsession.h"
#include "editing/randomsource.h"

namespace tavelin {

// Bit 1 of a variant is treated as mirrored and bit 2 as flipped. Code 1 drops bit 2 (3 becomes
// 1), code 2 drops bit 1 (3 becomes 2), and code 3 and unknown codes leave v as it is.
int placementVariant(int allowedFlips, int& v)
{
    switch (allowedFlips) {
    case 0:
        v = 0;
        break;
    case 1:
        if (v == 2)
            v = 0;
        else if (v == 3)
            v = 1;
        break;
    case 2:
        if (v == 1)
            v = 0;
        else if (v == 3)
            v = 2;
        break;
    default:
        break;
    }
    return v;
}

void advanceVariant(int allowedFlips, int policy, int& v, RandomSource& random)
{
    // Clamped to choices - 1 so that a draw never names a variant past the last.
    auto draw = [&random](int choices) {
        random.reseedFromClock();
        const int r = int(random.next() * choices);
        return r < choices ? r : choices - 1;
    };
    const bool randomly = policy == VariantPolicyKind::Random;
    const bool sequentially = policy == VariantPolicyKind::Sequential;
    switch (allowedFlips) {
    case 0:
        v = 0;
        break;
    case 1:
        if (randomly)
            v = draw(2);
        else if (sequentially)
            v = v + 1 > 1 ? 0 : v + 1;
        else
            placementVariant(1, v);
        break;
    case 2:
        if (randomly)
            v = draw(2) * 2;
        else if (sequentially)
            v = v + 2 > 2 ? 0 : v + 2;
        else
            placementVariant(2, v);
        break;
    case 3:
        // Under Manual, code 3 keeps v, since all four variants are allowed.
        if (randomly)
            v = draw(4);
        else if (sequentially)
            v = v + 1 > 3 ? 0 : v + 1;
        break;
    default:
        break;
    }
}

int EditSession::PlacementVariant(int layer, int graphic)
{
    placementVariant(allowedFlips(layer, graphic), m_currentVariant);
    toolPanelChangedOrHeld();  // FlipBtn(CurrentVariant) is shown selected
    return m_currentVariant;
}

void EditSession::AdvanceVariant(int layer, int graphic)
{
    advanceVariant(allowedFlips(layer, graphic), m_variantPolicy, m_currentVariant, m_random);
    toolPanelChangedOrHeld();
}

}  // namespace tavelin
