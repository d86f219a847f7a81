// Whole seeded matches of two computer seats, driven through the match controller in virtual time: the
// time of one whole match (the median of several runs), with the console lines switched off and with every
// line formatted into a buffer, the allocations of one match, and the peak memory of 100 matches in a row
// (target: one match under 10 ms). Every run plays the same seeds, so that runs and builds compare.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "bench_support.h"
#include "controller/self_play_match.h"
#include "foundation/asset_bundle.h"
#include "foundation/in_process_run.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "foundation/virtual_clock.h"
#include "model/card_model.h"

// Every allocation of this program is counted, so that a match's allocations can be read off.
namespace {
std::atomic<std::uint64_t> allocationCount{0};

void* countedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using namespace quorvane;

constexpr int kRepetitions = 5;
// Each run plays seeds 1 to kSeedsPerRun, one match per iteration.
constexpr int kSeedsPerRun = 20;

void ensureSelfPlayApp() {
    bench::ensureCoreApplication();
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `body` under a fresh virtual clock installed as the process-wide clock; the matches are driven
// in-process on it, as headless matches are.
template <typename Body>
void withVirtualClock(Body&& body) {
    ensureSelfPlayApp();
    auto clock = std::make_shared<VirtualClock>();
    auto previous = Clock::setInstance(clock);
    body(*clock);
    Clock::setInstance(previous);
}

void BM_SelfPlayMatchSilent(benchmark::State& bench) {
    withVirtualClock([&](VirtualClock& clock) {
        Log::setEnabled(false);
        bench::packagedCardPool();
        std::uint64_t seed = 1;  // every run starts again from seed 1
        int cycles = 0;
        const std::uint64_t allocationsBefore = allocationCount.load();
        for (auto _ : bench) {
            const auto result =
                runInProcess(clock, selfplay::playSelfMatch(bench::packagedCardPool(), {.seed = seed++}));
            cycles += result.cycles;
            benchmark::DoNotOptimize(result.winner);
        }
        bench.counters["cycles_per_match"] = benchmark::Counter(cycles, benchmark::Counter::kAvgIterations);
        bench.counters["allocations_per_match"] = benchmark::Counter(
            static_cast<double>(allocationCount.load() - allocationsBefore), benchmark::Counter::kAvgIterations);
        Log::setEnabled(true);
    });
}
BENCHMARK(BM_SelfPlayMatchSilent)->Unit(benchmark::kMillisecond)->Iterations(kSeedsPerRun)->Repetitions(kRepetitions);

// Every console line of the match is formatted and handed on, as a screen that captures the battle log.
void BM_SelfPlayMatchWithLines(benchmark::State& bench) {
    withVirtualClock([&](VirtualClock& clock) {
        bench::packagedCardPool();
        std::size_t bytes = 0;
        const std::uint64_t allocationsBefore = allocationCount.load();
        auto previous = Log::setCaptureHook([&](const std::string& line) { bytes += line.size() + 1; });
        std::uint64_t seed = 1;
        for (auto _ : bench) {
            const auto result = runInProcess(
                clock, selfplay::playSelfMatch(
                           bench::packagedCardPool(),
                           {.seed = seed++, .diagnostics = [](const std::string& line) { Log::text(line); }}));
            benchmark::DoNotOptimize(result.winner);
        }
        bench.counters["log_bytes_per_match"] =
            benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
        bench.counters["allocations_per_match"] = benchmark::Counter(
            static_cast<double>(allocationCount.load() - allocationsBefore), benchmark::Counter::kAvgIterations);
        Log::setCaptureHook(previous);
    });
}
BENCHMARK(BM_SelfPlayMatchWithLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSeedsPerRun)
    ->Repetitions(kRepetitions);

void BM_SelfPlayHundredMatchesPeakMemory(benchmark::State& bench) {
    withVirtualClock([&](VirtualClock& clock) {
        Log::setEnabled(false);
        const long before = peakResidentKb();
        for (auto _ : bench) {
            for (std::uint64_t seed = 1; seed <= 100; ++seed)
                benchmark::DoNotOptimize(
                    runInProcess(clock, selfplay::playSelfMatch(bench::packagedCardPool(), {.seed = seed})));
        }
        bench.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
        bench.counters["peak_rss_growth_kb"] = static_cast<double>(peakResidentKb() - before);
        Log::setEnabled(true);
    });
}
BENCHMARK(BM_SelfPlayHundredMatchesPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
