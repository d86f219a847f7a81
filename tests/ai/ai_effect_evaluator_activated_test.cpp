/*
 * Checks the scores the AI gives to activated abilities on hand-built boards. Each test lists rows
 * of an effect, an optional change to the match and the expected score, and scoreActivatedCases
 * plays them through a new fixture one by one. The small helper functions return lambdas that
 * change the hand, the Flow, the enemies or the goals. A score of -1 marks an ability that is not
 * to be used, while 0 marks one that can be paid but has nothing to gain.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_effect_evaluator.h"
#include "ai/ai_goal_manager.h"
#include "ai/ai_personality.h"
#include "rules/activated_ability.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::makeUnitCard;
using testing::MatchFixture;
using testing::packagedCard;

// The computer plays player2 with one unit at (2, 7) that owns the ability; by default it has Flow 5 of
// 10, a hand of 3 and sees nothing.
struct ActivatedCase {
    const char* name;
    CardEffect effect;
    // May be null, in which case the default state is scored as it is.
    std::function<void(MatchFixture&, UnitOnBoard&, AIGoalManager&)> setUp;
    double expected;
    // A raw pointer that the row does not own; the personality has to outlive the scoring call.
    // Null selects the default behaviour.
    const AIPersonality* personality = nullptr;
};

void scoreActivatedCases(const std::vector<ActivatedCase>& cases) {
    for (const ActivatedCase& c : cases) {
        MatchFixture match;
        match.flow(Player::player2, 5)
            .hand(Player::player2, std::vector<std::shared_ptr<const CardModel>>(3, makeUnitCard()));
        auto unit = match.place({.owner = Player::player2, .at = {2, 7}});
        AIGoalManager goals;
        // Runs after the defaults are in place, so a row can replace the hand or the Flow and can
        // reach the unit that owns the ability.
        if (c.setUp)
            c.setUp(match, *unit, goals);
        // The ability is derived from the same effect that is passed beside it, so the two agree
        // on cost and hint.
        const ActivatedAbility ability = ActivatedAbility::fromEffect(c.effect);
        EXPECT_DOUBLE_EQ(AIEffectEvaluator::scoreActivatedAbility(ability, Player::player2, c.effect, goals,
                                                                  c.personality, match.state(), *unit),
                         c.expected)
            << c.name;
    }
}

auto handOf(int cards) {
    return [cards](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
        // This replaces the three default cards and does not add to them; the row that cannot pay
        // its discard with one card depends on that.
        match.hand(Player::player2, std::vector<std::shared_ptr<const CardModel>>(cards, makeUnitCard()));
    };
}

auto flowAndHand(int flow, int cap, int cards) {
    // Captures by value, because the lambda runs long after flowAndHand has returned.
    return [=](MatchFixture& match, UnitOnBoard& unit, AIGoalManager& goals) {
        match.flow(Player::player2, flow, cap);
        handOf(cards)(match, unit, goals);
    };
}

// An enemy unit at (5, 7); `seen` marks its cell as seen by player2.
auto enemyUnit(bool seen) {
    return [seen](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
        // No owner is named, and the fixture then places the unit on the side facing player2.
        match.place({.at = {5, 7}});
        if (seen)
            match.sees(Player::player2, {{5, 7}});
    };
}

TEST(AIEffectEvaluatorActivated, ResourceAbilitiesWantASmallHandOrSpareFlow) {
    const CardEffect draw = packagedCard("minor_arcana/unit_black_050")->effects.front();  // draws, pays 2 HP
    // The effect is taken by position from a packaged card, so the test stops here if that card's
    // first effect becomes another one, before misleading scores appear.
    ASSERT_EQ(draw.effect, "draw_cards");
    const CardEffect gainFlow = effectFromJson(R"({"trigger":"activated_ability","effect":"gain_flow"})");
    const CardEffect lowFlowGain =
        effectFromJson(R"({"trigger":"activated_ability","effect":"gain_flow","ai_hint":{"prefer_when":"low_flow"}})");
    // The rows sit on both sides of each limit. Drawing is worth 18 with 3 cards, 10 with 4 or 5,
    // and 0 with 6. Gaining Flow scores 15 at 5 of 10 but 0 at 6 of 10, and 0 with two cards. The
    // low_flow hint makes 2 of 3 worth 20, yet a full 3 of 3 stays at 0.
    scoreActivatedCases({
        {"draw with 3 cards", draw, handOf(3), 18},
        {"draw with 4 cards", draw, handOf(4), 10},
        {"draw with 5 cards", draw, handOf(5), 10},
        {"draw with 6 cards", draw, handOf(6), 0},
        {"Flow 5 of 10, 3 cards", gainFlow, flowAndHand(5, 10, 3), 15},
        {"Flow 6 of 10, 3 cards", gainFlow, flowAndHand(6, 10, 3), 0},
        {"Flow 5 of 10, 2 cards", gainFlow, flowAndHand(5, 10, 2), 0},
        {"Flow 2 of 3 preferring low Flow", lowFlowGain, flowAndHand(2, 3, 3), 20},
        {"Flow 2 of 3 without that preference", gainFlow, flowAndHand(2, 3, 3), 0},
        {"Flow 3 of 3 preferring low Flow", lowFlowGain, flowAndHand(3, 3, 3), 0},
        {"Flow 2 of 3 preferring low Flow, 2 cards", lowFlowGain, flowAndHand(2, 3, 2), 0},
    });
}

TEST(AIEffectEvaluatorActivated, BoardAbilitiesNeedAWoundedAllyOrASeenEnemy) {
    auto activated = [](const char* id) {
        // The effect id is spliced between two raw strings; the second one supplies the closing
        // quote and brace.
        return effectFromJson(std::string(R"({"trigger":"activated_ability","effect":")") + id + R"("})");
    };
    auto ownUnitAt = [](int hp) {
        return [hp](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
            // The ally has 10 HP at most, so the rows at 6 and 7 lie on either side of the healing
            // limit. It stands beside the unit that owns the ability, which stays unhurt.
            match.place({.card = {.hp = 10}, .owner = Player::player2, .at = {1, 7}})->currentHp = hp;
        };
    };
    scoreActivatedCases({
        {"heal with an ally at 6 of 10", activated("heal_target"), ownUnitAt(6), 20},
        {"heal with an ally at 7 of 10", activated("heal_target"), ownUnitAt(7), 0},
        {"heal with nobody wounded", activated("heal_target"), nullptr, 0},
        {"heal with a wounded enemy", activated("heal_target"),
         [](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
             // At 1 HP this unit would be well below the limit, so a score of 0 shows that enemies
             // are left out of the search.
             match.place({.at = {5, 7}})->currentHp = 1;
         },
         0},
        {"buff", activated("apply_buff"), nullptr, 15},
        {"damage with a seen enemy", activated("deal_damage"), enemyUnit(true), 15},
        {"damage with an enemy in the fog", activated("deal_damage"), enemyUnit(false), 0},
        {"damage with a concealed enemy", activated("deal_damage"),
         [](MatchFixture& match, UnitOnBoard& unit, AIGoalManager& goals) {
             // The cell is seen, exactly as in the row that scores 15. The status added next is
             // therefore the sole reason for the 0.
             enemyUnit(true)(match, unit, goals);
             // The lookup goes by cell, so the unit has to be placed first.
             match->getUnitAt({5, 7})->addStatusEffect("Stealthed");
         },
         0},
        {"debuff with a seen enemy", activated("apply_debuff"), enemyUnit(true), 18},
        {"debuff with nothing seen", activated("apply_debuff"), nullptr, 0},
        {"token with a seen enemy", activated("summon_token"), enemyUnit(true), 18},
        {"token with nothing seen", activated("summon_token"), nullptr, 10},
        {"other summon", activated("summon_skeleton"), enemyUnit(true), 12},
        {"utility", activated("shuffle_deck"), nullptr, 5},
        {"control", activated("push_back"), nullptr, 5},
    });
}

TEST(AIEffectEvaluatorActivated, StealthAndDetectionFollowThePersonality) {
    auto personalityWith = [](double stealthAwareness, double invisibilityAwareness) {
        AIPersonality personality = AIPersonality::defaultPersonality();
        personality.territory.stealthAwareness = stealthAwareness;
        personality.territory.invisibilityAwareness = invisibilityAwareness;
        // Kept at 1.0 in the custom personalities, so that the detection rows differ by awareness
        // alone.
        personality.strategy.stealthPlanningWeight = 1.0;
        return personality;
    };
    // These are named locals because the rows keep pointers to them until scoring is done.
    const AIPersonality unaware = personalityWith(0.0, 0.0);
    const AIPersonality watchful = personalityWith(2.0, 2.0);
    const AIPersonality mixed = personalityWith(1.0, 0.2);
    const CardEffect detect = effectFromJson(R"({"trigger":"activated_ability","effect":"reveal_area"})");
    const CardEffect stealth = effectFromJson(R"({"trigger":"activated_ability","effect":"stealth_buildup"})");
    auto planned = [](MatchFixture&, UnitOnBoard& unit, AIGoalManager& goals) {
        AIUnitGoal goal;
        goal.phase = StealthApproachPhase::activateStealth;
        // Goals are stored by instance id, so the plan must be set on the very unit that is
        // scored.
        goals.setGoal(unit.instanceId, goal);
    };
    // The detection rows fit 15 times the mean of the two awareness values, held between 0.3 and
    // 1.5: a mean of 0.6 gives 9, 0 gives 4.5 and 2 gives 22.5. Planned stealth gives 80 at
    // planning weight 1.0 and 40 by default; without a plan it is 8, even for the watchful
    // personality.
    scoreActivatedCases({
        {"detection, awareness 0 and 0", detect, nullptr, 4.5, &unaware},
        {"detection, awareness 2 and 2", detect, nullptr, 22.5, &watchful},
        {"detection, awareness 1 and 0.2", detect, nullptr, 9, &mixed},
        {"detection, default personality", detect, nullptr, 7.5},
        {"stealth with a plan", stealth, planned, 80, &watchful},
        {"stealth with a plan, default personality", stealth, planned, 40},
        {"stealth without a plan", stealth, nullptr, 8, &watchful},
    });
}

TEST(AIEffectEvaluatorActivated, UnpaidOrRefusedAbilitiesScoreMinusOne) {
    // The fixture gives 5 Flow, so a cost of 6 fails and a cost of 5 passes with the same 15 as a
    // free buff. One card cannot pay a discard of one, since a card has to be left over.
    scoreActivatedCases({
        {"Flow cost above the Flow", effectFromJson(R"({"trigger":"activated_ability","effect":"apply_buff",
                            "cost_config":{"type":"pay_flow","amount":6}})"),
         nullptr, -1},
        {"discard with one card", effectFromJson(R"({"trigger":"activated_ability","effect":"draw_cards",
                            "cost_config":{"type":"discard_card","amount":1}})"),
         handOf(1), -1},
        {"a hint that says never",
         effectFromJson(R"({"trigger":"activated_ability","effect":"apply_buff","ai_hint":{"prefer_when":"never"}})"),
         nullptr, -1},
        {"the Flow cost exactly paid", effectFromJson(R"({"trigger":"activated_ability","effect":"apply_buff",
                            "cost_config":{"type":"pay_flow","amount":5}})"),
         nullptr, 15},
    });
}

}  // namespace
}  // namespace quorvane
