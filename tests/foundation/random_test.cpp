/*
 * Pins the seeded generator down from three sides: exact outputs for fixed seeds, the bounds and
 * repeatability of its draws, and the evenness of its shuffles. The tests build their own
 * generators, so no test shifts another's sequence.
 */
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <map>

namespace quorvane {
namespace {

// These values pin the algorithm: a change here means two builds would deal different cards.
TEST(Random, GoldenValuesForSeed42) {
    Random random(42);
    std::vector<std::uint64_t> raw;
    for (int i = 0; i < 3; ++i)
        raw.push_back(random.nextUint64());
    EXPECT_EQ(raw,
              (std::vector<std::uint64_t>{1546998764402558742ULL, 6990951692964543102ULL, 12544586762248559009ULL}));

    // A fresh generator, so these draws start the sequence again instead of following the raw
    // values above.
    Random ints(42);
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i)
        drawn.push_back(ints.nextInt(10));
    EXPECT_EQ(drawn, (std::vector<int>{2, 2, 9, 3, 6, 4, 4, 7}));

    Random deck(2024);
    std::vector<int> cards{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    deck.shuffle(cards);
    EXPECT_EQ(cards, (std::vector<int>{5, 4, 6, 0, 2, 9, 7, 1, 3, 8}));
}

TEST(Random, RangesAndSameSeedSameSequence) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int value = a.nextInt(6);
        ASSERT_EQ(value, b.nextInt(6));
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        double real = a.nextDouble();
        // Drawn just to keep b in step; without it the next nextInt comparison would be one draw
        // off.
        b.nextDouble();
        ASSERT_GE(real, 0.0);
        ASSERT_LT(real, 1.0);
    }
    EXPECT_EQ(a.nextInt(1), 0);
    EXPECT_EQ(a.nextInt(0), 0);
}

TEST(Random, ShuffleKeepsEveryCardAndReachesEveryOrder) {
    Random random(99);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> cards{1, 2, 3};
        random.shuffle(cards);
        ++seen[cards];
    }
    // Three cards have 3! = 6 orders, so 6000 shuffles should give about 1000 each.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
}  // namespace quorvane
