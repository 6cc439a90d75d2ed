#include "editing/randomsource.h"

#include <chrono>

namespace tavelin {

namespace {

std::uint64_t clockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

RandomSource::RandomSource() : m_engine(clockSeed()), m_seeded(false) {}

double RandomSource::next()
{
    // 53 random bits give every double in [0, 1) its fair share.
    return double(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

void RandomSource::reseedFromClock()
{
    if (!m_seeded)
        m_engine.seed(clockSeed());
}

} // namespace tavelin
