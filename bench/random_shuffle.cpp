/*
 * Times shuffling 100 integers in place with a fixed-seed generator.
 */
#include <benchmark/benchmark.h>

#include <numeric>

#include "foundation/random.h"

namespace {

void BM_ShuffleDeckOf100(benchmark::State& state) {
    quorvane::Random random(1);
    std::vector<int> deck(100);
    std::iota(deck.begin(), deck.end(), 0);
    for (auto _ : state) {
        // Each iteration shuffles the order the last one left, so no reset is timed.
        random.shuffle(deck);
        benchmark::DoNotOptimize(deck.data());
    }
}
BENCHMARK(BM_ShuffleDeckOf100);

}  // namespace
