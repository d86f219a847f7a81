/*
 * Expands a 64-bit seed into four state words and derives integers, fractions and booleans from
 * one stream of 64-bit draws. Each draw advances the shared state, so the order and number of
 * calls decide later results.
 */
#include "foundation/random.h"

#include <random>

namespace quorvane {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t entropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random() : Random(entropySeed()) {}

// Each splitmix64 call advances `seed` itself, so the four words differ and even seed 0 cannot
// give the all-zero state, from which the generator would never leave.
Random::Random(std::uint64_t seed) {
    for (auto& word : state_)
        word = splitmix64(seed);
}

std::uint64_t Random::nextUint64() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::nextInt(int max) {
    if (max <= 1)
        return 0;
    // Rejection keeps every value equally likely: draws in the incomplete top band are thrown away.
    const std::uint64_t range = static_cast<std::uint64_t>(max);
    // `limit` is a multiple of `range`. For max 6 the remainder is 3, so the top four draws are
    // rejected and one call may use several draws.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    std::uint64_t draw;
    do {
        draw = nextUint64();
    } while (draw >= limit);
    return static_cast<int>(draw % range);
}

double Random::nextDouble() {
    // The largest 53-bit value gives 1 - 2^-53, so 1.0 is never reached.
    return static_cast<double>(nextUint64() >> 11) * 0x1.0p-53;
}

bool Random::nextBool() {
    return (nextUint64() >> 63) != 0;
}

}  // namespace quorvane
