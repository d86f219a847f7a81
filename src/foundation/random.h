#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace quorvane {

// The match's seeded generator: xoshiro256** (Blackman and Vigna), its state filled from the seed by
// splitmix64. Its results depend only on the seed, never on the standard library, so two copies of
// this client given the same seed shuffle and roll alike.
class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(std::uint64_t seed);

    std::uint64_t nextUint64();
    // Uniform in [0, max); max must be at least 1 (0 and negatives return 0).
    int nextInt(int max);
    // Uniform in [0, 1), with 53 bits.
    double nextDouble();
    bool nextBool();

    // Fisher-Yates from the last element down: element i swaps with a uniform index in [0, i].
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(nextInt(static_cast<int>(i)));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t state_[4];
};

}  // namespace quorvane
