#pragma once

#include <cstdint>
#include <random>

namespace tavelin {

// The random numbers of the editing rules (random variants, random maps, lucky values). Tests and
// the CLI's --seed give a seed so that the same seed gives the same map; otherwise it is seeded
// from the clock.
class RandomSource {
public:
    RandomSource();                                  // seeded from the clock
    explicit RandomSource(std::uint64_t seed) : m_engine(seed) {}

    // A uniform number in [0, 1).
    double next();
    // Seeds again from the clock, unless a fixed seed was given (then the sequence just goes on,
    // so seeded runs stay repeatable).
    void reseedFromClock();
    bool isSeeded() const { return m_seeded; }

private:
    std::mt19937_64 m_engine;
    bool m_seeded = true;
};

} // namespace tavelin
