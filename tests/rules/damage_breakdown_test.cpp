/*
 * Checks that the breakdown acts as an insertion-ordered map: a kind already held keeps its first
 * damage and its place, a missing kind gives `end()`, and equality depends on the order of the
 * kinds as well as on the pairs.
 */
#include "rules/damage_breakdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

std::vector<std::string> kindsOf(const DamageBreakdown& breakdown) {
    std::vector<std::string> kinds;
    for (const auto& [kind, damage] : breakdown)
        kinds.push_back(kind);
    return kinds;
}

TEST(DamageBreakdownTest, KeepsKindsInOrderAndTheFirstDamageOfARepeatedKind) {
    DamageBreakdown breakdown;
    breakdown.emplace("slash", 3);
    breakdown.emplace("fire", 1);
    // slash already holds 3, so this 9 is dropped and slash stays at the front.
    breakdown.emplace("slash", 9);
    breakdown.emplace("ice", 2);
    breakdown.emplace("a_kind_named_beyond_a_short_text", 4);  // past the kinds held inline
    EXPECT_EQ(kindsOf(breakdown),
              (std::vector<std::string>{"slash", "fire", "ice", "a_kind_named_beyond_a_short_text"}));
    EXPECT_EQ(breakdown.find("slash")->second, 3);
    EXPECT_EQ(breakdown.find("shock"), breakdown.end());
    EXPECT_EQ(breakdown,
              (DamageBreakdown{{"slash", 3}, {"fire", 1}, {"ice", 2}, {"a_kind_named_beyond_a_short_text", 4}}));
    // Same four pairs with fire and slash swapped: a comparison that ignored order would fail
    // here.
    EXPECT_NE(breakdown,
              (DamageBreakdown{{"fire", 1}, {"slash", 3}, {"ice", 2}, {"a_kind_named_beyond_a_short_text", 4}}));
    EXPECT_EQ((DamageBreakdown{{"slash", 3}, {"slash", 5}}), (DamageBreakdown{{"slash", 3}}));
}

}  // namespace
}  // namespace quorvane
