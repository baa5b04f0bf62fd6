/*
 * Every draw advances one shared generator, so results depend on the seed and on the order and
 * number of calls. Float and integer ranges are both built on Next().
 */
#include "platform/core/Random.h"

namespace pepper {

namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same everywhere.
struct Generator {
    uint32_t s[4];
    void Seed(uint64_t seed) {
        for (auto& v : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            v = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
        }
    }
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};
// A fixed starting seed makes draws repeatable even before Random::Seed() is called.
Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.Seed(0x5EED);
        return x;
    }();
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    gen().Seed(seed);
}
uint32_t Random::Next() {
    return gen().Next();
}
float Random::value() {
    // Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, divides to
    // exactly 1.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}
float Random::Range(float min, float max) {
    return min + (max - min) * value();
}
int Random::Range(int min, int max) {
    // An empty range returns without using up a draw.
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(max - min);
    // Range(3, 7) has a span of 4, so a draw of 10 gives 3 + 2 = 5.
    return min + static_cast<int>(Next() % span);
}

}  // namespace pepper
