/*
 * Checks how AI hints in card JSON are read, interpreted and written. AITags keeps the hints as
 * read, and its methods interpret them on request, with a fixed fallback for an unknown text and a
 * fixed range for numbers. AIConditions is tested apart, by asking whether it holds for a set of
 * board facts. The last test writes tags out in full and reads them back.
 */
#include "model/card_ai_tags.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

AITags tagsFrom(const char* text) {
    return AITags::fromJson(Json::parse(text));
}

TEST(AITagsParsing, HintTextsParseExactlyWithFixedFallbacks) {
    EXPECT_EQ(tagsFrom(R"({"role": "support"})").roleEnum(), AIRole::support);
    // Matching is exact, including case. "Attacker" gets its role through the fallback, as
    // "Support" on the next line shows by also ending as attacker.
    EXPECT_EQ(tagsFrom(R"({"role": "Attacker"})").roleEnum(), AIRole::attacker);
    EXPECT_EQ(tagsFrom(R"({"role": "Support"})").roleEnum(), AIRole::attacker);
    EXPECT_EQ(tagsFrom("{}").roleEnum(), AIRole::attacker);
    EXPECT_EQ(tagsFrom(R"({"movement": "flank"})").movementEnum(), AIMovementStyle::aggressive);
    EXPECT_EQ(tagsFrom(R"({"movement": "stationary"})").movementEnum(), AIMovementStyle::stationary);
    EXPECT_EQ(tagsFrom(R"({"cast_timing": "midgame"})").castTimingEnum(), AICastTiming::midgame);
    EXPECT_EQ(tagsFrom(R"({"cast_timing": "Late"})").castTimingEnum(), AICastTiming::any);
    EXPECT_EQ(tagsFrom("{}").castTimingEnum(), AICastTiming::any);
    EXPECT_EQ(displayForm(AIRole::finisher), "AIRole.finisher");
}

TEST(AITagsParsing, TargetPreferencesAreMatchedInLowerCase) {
    // Unlike roles, these ignore case: "KING" is lowered to "king" and means champion.
    AITags tags = tagsFrom(R"({"target_preference": ["KING", "Ally_Unit", "enemy", "castle", "ally_king"]})");
    std::vector<AITargetPreference> preferences;
    for (const auto& text : *tags.targetPreference)
        preferences.push_back(aiTargetPreferenceFromText(text));
    EXPECT_EQ(preferences,
              (std::vector{AITargetPreference::champion, AITargetPreference::allyUnit, AITargetPreference::any,
                           AITargetPreference::castle, AITargetPreference::allyChampion}));
}

TEST(AITagsMeaning, PriorityThreatAndMustRemove) {
    // Values are held within 1 to 10: 15 becomes 10 and 0 becomes 1. An absent priority stays
    // absent instead of taking a default.
    EXPECT_EQ(tagsFrom(R"({"priority": 15})").usedPriority(), 10);
    EXPECT_EQ(tagsFrom(R"({"priority": 0})").usedPriority(), 1);
    EXPECT_FALSE(tagsFrom("{}").usedPriority().has_value());
    EXPECT_EQ(tagsFrom(R"({"threat_level": -3})").usedThreatLevel(), 1);
    // A threat level of 9 is enough by itself and 8 is not; the explicit flag works without a
    // threat level.
    EXPECT_TRUE(tagsFrom(R"({"threat_level": 9})").marksMustRemove());
    EXPECT_FALSE(tagsFrom(R"({"threat_level": 8})").marksMustRemove());
    EXPECT_TRUE(tagsFrom(R"({"must_remove": true})").marksMustRemove());
}

TEST(AITagsMeaning, CastConditions) {
    auto champion = [](int hp, int maxHp) {
        AIConditionFacts facts;
        facts.enemyChampionHp = hp;
        facts.enemyChampionMaxHp = maxHp;
        return facts;
    };
    // The limit is a fraction and the comparison is strict: 12 of 25 is 0.48 and holds, 13 of 25
    // is 0.52 and fails, and 10 of 20 is exactly 0.5 and fails too.
    AIConditions belowHalf = AIConditions::fromJson(Json::parse(R"({"enemy_king_hp_percent_below": 0.5})"));
    EXPECT_TRUE(belowHalf.holdsFor(champion(12, 25)));
    EXPECT_FALSE(belowHalf.holdsFor(champion(13, 25)));
    EXPECT_FALSE(belowHalf.holdsFor(champion(10, 20)));
    EXPECT_TRUE(belowHalf.holdsFor(AIConditionFacts{}));  // no enemy champion on the board

    auto board = [](int flow, int allies, int opponentSockets) {
        AIConditionFacts facts;
        facts.ownFlow = flow;
        facts.ownUnitCount = allies;
        facts.opponentOccupiedSockets = opponentSockets;
        return facts;
    };
    EXPECT_TRUE(AIConditions::fromJson(Json::object()).holdsFor(AIConditionFacts{}));
    // Both bounds must hold at once: 0 and 1 allies fall short of the minimum, 2 and 3 exceed the
    // maximum.
    AIConditions impossible = AIConditions::fromJson(Json::parse(R"({"min_allies": 2, "max_allies": 1})"));
    for (int allies = 0; allies < 4; ++allies)
        EXPECT_FALSE(impossible.holdsFor(board(0, allies, 0)));

    // min_flow admits its own value, 3. Both conditions must hold, so flow 3 without a filled
    // socket fails, as does flow 2 with one.
    AIConditions flowAndSockets =
        AIConditions::fromJson(Json::parse(R"({"min_flow": 3, "opponent_has_sockets": true})"));
    EXPECT_FALSE(flowAndSockets.holdsFor(board(3, 0, 0)));
    EXPECT_FALSE(flowAndSockets.holdsFor(board(2, 0, 1)));
    EXPECT_TRUE(flowAndSockets.holdsFor(board(3, 0, 1)));
}

TEST(AITagsJson, WritesEveryKeyAndReadsBack) {
    AITags tags = tagsFrom(R"({"role": "control", "priority": 4.5, "conditions": {"max_friendly_hp_percent": 1},
                               "item_ai": {"use_when": {"hp_below": 3}, "activate_priority": 2},
                               "activation_conditions": {"turn": 2}})");
    Json written = tags.toJson();
    // Five keys were given, yet all thirteen are written. The next lines compare dumped text
    // because Json equality treats 1 and 1.0 as the same: priority 4.5 has become the integer 4,
    // and the limit 1 a floating-point number.
    EXPECT_EQ(written.size(), 13u);
    EXPECT_EQ(written["priority"].dump(), "4");
    EXPECT_EQ(written["conditions"]["max_friendly_hp_percent"].dump(), "1.0");
    EXPECT_EQ(written["item_ai"].size(), 5u);
    EXPECT_EQ(AITags::fromJson(written), tags);
}

}  // namespace
}  // namespace quorvane
