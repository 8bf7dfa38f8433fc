#pragma once

#include <cstdint>

namespace jv {

// One seeded generator for the whole game. Our own arithmetic (no std::
// distributions) so a seed gives the same numbers on every build.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // [0, 1] inclusive, like the engine's value.
    float Value();
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);

private:
    std::uint64_t s_[4]{};
};

}  // namespace jv
