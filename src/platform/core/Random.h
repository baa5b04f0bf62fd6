#pragma once
// Seeded random numbers for every draw the game makes (`--seed`). The generator and the
// conversions are our own, so a seed gives the same draws on every platform.

#include <cstdint>

namespace pepper {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Uniform in [0, 1].
    static float value();
    /// Uniform in [min, max].
    static float Range(float min, float max);
    /// Uniform integer in [min, max) (max exclusive); min when max <= min.
    static int Range(int min, int max);
    static uint32_t Next();
};

}  // namespace pepper
