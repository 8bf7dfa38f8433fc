/*
 * Turns a 64-bit seed into four state words and draws numbers from them. Both Range overloads and
 * Value take their bits from Next, so the order of calls decides which number each caller gets.
 */
#include "platform/engine/random.h"

namespace jv {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // SplitMix advances x on every call, so the four words differ and even seed 0 avoids the
    // all-zero state, which xoshiro never leaves.
    for (auto& s : s_) s = SplitMix(x);
}

std::uint64_t RandomGenerator::Next() {
    // xoshiro256**
    std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float RandomGenerator::Value() {
    constexpr std::uint64_t kMax = (1ull << 24) - 1;
    return static_cast<float>(static_cast<double>(Next() >> 40) / static_cast<double>(kMax));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Guard the ends against rounding so the range stays inclusive and closed.
    if (minInclusive <= maxInclusive) {
        if (v < minInclusive) v = minInclusive;
        if (v > maxInclusive) v = maxInclusive;
    }
    return v;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough and cheap.
    std::uint64_t r = static_cast<std::uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
    // r stays below span: for Range(5, 15), a draw of 2^63 gives r = 5 and the result 10.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

}  // namespace jv
