/*
 * Checks how the AI judges card effects: which intent an effect has, whether its cost can be paid,
 * which debuff it applies and what score it earns in a given state. Most tests are tables whose
 * rows are run through a new MatchFixture, so no state passes from row to row. For battle
 * abilities, scoreBattleCase sets up the common board, lets the row add its targets and calls the
 * evaluator. A score of -1 means that the ability should not be used, be it for lack of targets,
 * cells or payment.
 */
#include "ai/ai_effect_evaluator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ai/ai_goal_manager.h"
#include "ai/ai_personality.h"
#include "model/buff_debuff.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::makeUnitCard;
using testing::MatchFixture;
using testing::packagedCard;
using testing::UnitCardRecipe;

// A unit card whose threat level is fixed by its AI tag, so that no inference decides it.
std::shared_ptr<const CardModel> threatCard(int threatLevel, UnitCardRecipe recipe = {}) {
    return makeUnitCard(recipe, [threatLevel](CardModel& card) {
        // The tags are optional on a card, so they have to be created before the level can be
        // written.
        card.aiTags.emplace();
        card.aiTags->threatLevel = threatLevel;
    });
}

// The first effect of a packaged card with the given trigger.
CardEffect packagedEffect(std::string_view path, std::string_view trigger) {
    // Holding the card in a local keeps its effects alive during the loop; the match is returned
    // as a copy.
    const auto card = packagedCard(path);
    for (const CardEffect& effect : card->effects)
        if (effect.trigger == trigger)
            return effect;
    // A packaged card that no longer has the trigger fails the test here, and no unrelated effect
    // gets scored in its place.
    throw std::logic_error("no such effect");
}

TEST(AIEffectEvaluator, IntentComesFromTheHintElseFromTheEffectId) {
    struct Case {
        const char* effect;
        const char* intent;
    };
    // Several ids contain a word that belongs to another intent. "prevent_damage" is control and
    // "aura_damage_reduction" is buff, while "effect_damage" is damage; "stealth_vision" is
    // detection, while "stealth_buildup" is stealth. A plain search for "damage" or "stealth"
    // would get these wrong, so the narrower cases have to win over the general word.
    // "Line_AOE_Damage" shows that capitals do not matter.
    const Case cases[] = {
        {R"({"trigger":"battle_ability","effect":"heal_target"})", "heal"},
        {R"({"trigger":"battle_ability","effect":"prevent_damage"})", "control"},
        {R"({"trigger":"battle_ability","effect":"prevent_damage_to_defender"})", "control"},
        {R"({"trigger":"on_play","effect":"destroy_lumenar_socket"})", "control"},
        {R"({"trigger":"on_play","effect":"destroy_two_lumenar_sockets"})", "control"},
        {R"({"trigger":"passive","effect":"aura_damage_reduction"})", "buff"},
        {R"({"trigger":"battle_ability","effect":"effect_damage"})", "damage"},
        {R"({"trigger":"battle_ability","effect":"Line_AOE_Damage"})", "damage"},
        {R"({"trigger":"on_play","effect":"destroy_unit"})", "damage"},
        {R"({"trigger":"passive","effect":"thorns"})", "damage"},
        {R"({"trigger":"battle_ability","effect":"apply_debuff"})", "debuff"},
        {R"({"trigger":"battle_ability","effect":"poison"})", "debuff"},
        {R"({"trigger":"battle_ability","effect":"freeze"})", "debuff"},
        {R"({"trigger":"battle_ability","effect":"apply_buff"})", "buff"},
        {R"({"trigger":"battle_ability","effect":"apply_shield"})", "buff"},
        {R"({"trigger":"passive","effect":"aura_manifest_fire"})", "buff"},
        {R"({"trigger":"battle_ability","effect":"rally"})", "buff"},
        {R"({"trigger":"battle_ability","effect":"summon_token"})", "summon"},
        {R"({"trigger":"on_play","effect":"increase_max_flow"})", "resource"},
        {R"({"trigger":"on_play","effect":"refund_flow"})", "resource"},
        {R"({"trigger":"activated_ability","effect":"draw_cards"})", "resource"},
        {R"({"trigger":"activated_ability","effect":"sacrifice_hp_draw"})", "resource"},
        {R"({"trigger":"on_play","effect":"return_to_hand"})", "control"},
        {R"({"trigger":"battle_ability","effect":"push_back"})", "control"},
        {R"({"trigger":"battle_ability","effect":"immobilize"})", "control"},
        {R"({"trigger":"passive","effect":"stealth_vision"})", "detection"},
        {R"({"trigger":"passive","effect":"invisibility_vision"})", "detection"},
        {R"({"trigger":"battle_ability","effect":"stealth_buildup"})", "stealth"},
        {R"({"trigger":"battle_ability","effect":"become_invisible"})", "stealth"},
        {R"({"trigger":"passive","effect":"trap_detection"})", "detection"},
        {R"({"trigger":"on_play","effect":"reveal_area"})", "detection"},
        {R"({"trigger":"on_play","effect":"shuffle_deck"})", "utility"},
        // A text intent in the hint wins over the id; any other kind of entry is ignored.
        {R"({"trigger":"battle_ability","effect":"deal_damage","ai_hint":{"intent":"heal"}})", "heal"},
        {R"({"trigger":"battle_ability","effect":"deal_damage","ai_hint":{"intent":3}})", "damage"},
        {R"({"trigger":"battle_ability","effect":"deal_damage","ai_hint":{"priority":40}})", "damage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIEffectEvaluator::inferIntent(effectFromJson(c.effect)), c.intent) << c.effect;
}

TEST(AIEffectEvaluator, CostIsAffordableByFlowHandOrAlways) {
    struct Case {
        const char* cost;  // the cost keys of an effect
        int flow;
        int handSize;
        bool affordable;
    };
    // For a variable Flow cost the minimum counts and not the amount: with min 2, Flow 1 fails and
    // Flow 2 passes, though the amount is 1. Without a minimum one Flow is enough even for amount
    // 5, but zero is not. In the legacy form, pay_flow without an amount is free, a discard
    // without an amount means one card, and an unknown type or a plain text cost blocks nothing.
    const Case cases[] = {
        {R"("cost_config":{"type":"pay_flow","amount":3})", 3, 0, true},
        {R"("cost_config":{"type":"pay_flow","amount":3})", 2, 9, false},
        {R"("cost_config":{"type":"pay_flow_variable","amount":1,"params":{"min":2}})", 1, 0, false},
        {R"("cost_config":{"type":"pay_flow_variable","amount":1,"params":{"min":2}})", 2, 0, true},
        {R"("cost_config":{"type":"pay_flow_variable","amount":5})", 1, 0, true},
        {R"("cost_config":{"type":"pay_flow_variable","amount":5})", 0, 0, false},
        // A discard needs a card left over: the hand must be larger than the amount.
        {R"("cost_config":{"type":"discard_card","amount":1})", 0, 1, false},
        {R"("cost_config":{"type":"discard_card","amount":1})", 0, 2, true},
        {R"("cost_config":{"type":"sacrifice_hp","amount":5})", 0, 0, true},
        {R"("cost_config":{"type":"tap"})", 0, 0, true},
        // A structured type of another kind leaves the decision to the legacy cost.
        {R"("cost_config":{"type":"pay_gold","amount":1},"cost":{"type":"pay_flow","amount":4})", 3, 0, false},
        {R"("cost_config":{"type":"pay_gold","amount":9})", 0, 0, true},
        {R"("cost":{"type":"pay_flow","amount":4})", 4, 0, true},
        {R"("cost":{"type":"pay_flow"})", 0, 0, true},
        {R"("cost":{"type":"pay_flow_variable","params":{"min":3}})", 2, 0, false},
        {R"("cost":{"type":"pay_flow_variable"})", 0, 0, false},
        {R"("cost":{"type":"discard_card"})", 0, 1, false},
        {R"("cost":{"type":"discard_card"})", 0, 2, true},
        {R"("cost":{"type":"discard_card","amount":2})", 0, 2, false},
        {R"("cost":{"type":"pay_gold","amount":50})", 0, 0, true},
        {R"("cost":"discard_card")", 0, 0, true},
        {R"("int_value":1)", 0, 0, true},
    };
    for (const Case& c : cases) {
        MatchFixture match;
        // Flow and hand size are both set for each row, so a row can show that the resource it
        // does not ask for has no say: Flow 2 with nine cards still cannot pay 3 Flow.
        match.flow(Player::player2, c.flow)
            .hand(Player::player2, std::vector<std::shared_ptr<const CardModel>>(c.handSize, makeUnitCard()));
        // The row holds bare keys, so the opening part ends in a comma and the brace is added
        // after it.
        const CardEffect effect =
            effectFromJson(std::string(R"({"trigger":"battle_ability","effect":"apply_buff",)") + c.cost + "}");
        EXPECT_EQ(AIEffectEvaluator::canAffordAbilityCost(effect, match.state(), Player::player2), c.affordable)
            << c.cost << " with Flow " << c.flow << " and " << c.handSize << " cards";
    }
}

TEST(AIEffectEvaluator, DebuffNameIsTheNameOfTheFirstValueWhenItIsAMap) {
    struct Case {
        const char* values;
        // Empty when the effect has no usable name, which is a normal result and not an error.
        std::optional<std::string> name;
    };
    // The first value present decides, in the order int_value, value_map, value, and there is no
    // second try. An int_value of 2 therefore hides the name "Weakened" in the map after it, and a
    // value_map without a name hides "Frostbite" in value. A display name among the stat changes
    // does not count either.
    const Case cases[] = {
        {R"("value_map":{"name":"Weakened","atk":-2})", "Weakened"},
        {R"("value":{"name":"Frostbite"})", "Frostbite"},
        {R"("int_value":2,"value_map":{"name":"Weakened"})", std::nullopt},
        {R"("value_map":{"atk":-2},"value":{"name":"Frostbite"})", std::nullopt},
        {R"("value":"Weakened")", std::nullopt},
        {R"("stat_mods":{"stat_changes":{"atk":-1},"display_name":"Sapped"})", std::nullopt},
        {R"("description":"no value")", std::nullopt},
    };
    for (const Case& c : cases) {
        const CardEffect effect =
            effectFromJson(std::string(R"({"trigger":"battle_ability","effect":"apply_debuff",)") + c.values + "}");
        EXPECT_EQ(AIEffectEvaluator::getDebuffName(effect), c.name) << c.values;
    }
}

// Battle-ability scores for hand-built states. The computer plays player2; its champion stands at (2, 7).
struct BattleCase {
    const char* name;
    CardEffect effect;
    // Builds the state and returns the ability's targets.
    std::function<std::vector<UnitRef>(MatchFixture&)> targets;
    double expected;
    // Cells on which a summon could be placed. The other intents in these tables leave the list
    // empty.
    std::vector<Position> placements{};
    // Not owned by the row; null selects the default weights.
    const AIPersonality* personality = nullptr;
};

double scoreBattleCase(const BattleCase& c) {
    MatchFixture match;
    // Three Flow is enough for the packaged healer's cost of 1, and falls short in the rows that
    // ask for 4 or 5.
    match.flow(Player::player2, 3);
    // The champion has to stand before the row's own function runs, as several rows read
    // match->player2.champion to wound it or to target it.
    match.placeChampion(Player::player2, {2, 7});
    // The caster counts as one of player2's units, which matters for the summon rows.
    auto caster = match.place({.owner = Player::player2, .at = {3, 3}});
    const auto targets = c.targets(match);
    // Left empty, so no unit has a plan that could sway the score.
    AIGoalManager goals;
    return AIEffectEvaluator::scoreBattleAbility(targets, Player::player2, c.effect, goals, c.personality, c.placements,
                                                 match.state(), *caster);
}

TEST(AIEffectEvaluator, HealIsWorthTheHpRestoredMostOnAWoundedChampion) {
    const CardEffect healer = packagedEffect("minor_arcana/unit_white_014", "battle_ability");  // heals 4, 1 Flow
    const CardEffect hinted = effectFromJson(R"({"trigger":"battle_ability","effect":"heal_target","int_value":4,
                                                  "ai_hint":{"priority":10}})");
    const CardEffect unpriced = effectFromJson(R"({"trigger":"battle_ability","effect":"heal_target"})");
    auto woundedChampion = [](MatchFixture& match) {
        // Low enough to earn the bonus for units below 30% on top of the champion's factor.
        match->player2.champion->currentHp = 2;
        return std::vector<UnitRef>{match->player2.champion};
    };
    // The owner is a parameter so that the same wounded unit can be offered as an enemy.
    auto unitAt = [](int hp, Player owner = Player::player2) {
        return [hp, owner](MatchFixture& match) {
            auto unit = match.place({.card = {.hp = 10}, .owner = owner, .at = {5, 5}});
            unit->currentHp = hp;
            return std::vector<UnitRef>{unit};
        };
    };
    // A unit earns 8 for each HP really restored: 4 x 8 = 32 at 5 of 10, but 3 x 8 = 24 at 7 of
    // 10, where just three are missing. Below 30% another 20 is added, so 2 of 10 gives 32 + 20 =
    // 52. The champion's 32 is tripled before that bonus, 96 + 20 = 116, and the hint of 10 then
    // doubles the whole sum to 232.
    const BattleCase cases[] = {
        {"champion at 2 of 10: 8 x 4 x 3 + 20", healer, woundedChampion, 116},
        {"the hint priority 10 doubles it", hinted, woundedChampion, 232},
        {"unit at 5 of 10", healer, unitAt(5), 32},
        {"only 3 HP missing", healer, unitAt(7), 24},
        {"no value heals 3", unpriced, unitAt(5), 24},
        {"unit below 30%", healer, unitAt(2), 52},
        {"unit at 80% is passed over", healer, unitAt(8), -1},
        {"an enemy is passed over", healer, unitAt(2, Player::player1), -1},
        {"no target", healer, [](MatchFixture&) { return std::vector<UnitRef>{}; }, -1},
        {"the best of several", healer,
         [](MatchFixture& match) {
             // The weaker choice comes first on purpose. It is worth 24 and the other 32, so
             // neither taking the first target nor adding both up would give the expected 32.
             auto light = match.place({.card = {.hp = 10}, .owner = Player::player2, .at = {5, 5}});
             light->currentHp = 7;
             auto heavy = match.place({.card = {.hp = 10}, .owner = Player::player2, .at = {5, 6}});
             heavy->currentHp = 4;
             return std::vector<UnitRef>{light, heavy};
         },
         32},
    };
    // A failing row is reported by its name and the remaining rows still run.
    for (const BattleCase& c : cases)
        EXPECT_DOUBLE_EQ(scoreBattleCase(c), c.expected) << c.name;
}

TEST(AIEffectEvaluator, DamageDebuffSummonAndBuffScoresFollowTheirTargets) {
    const CardEffect damage = effectFromJson(R"({"trigger":"battle_ability","effect":"deal_damage"})");
    const CardEffect debuff = effectFromJson(
        R"({"trigger":"battle_ability","effect":"apply_debuff","value_map":{"name":"Weakened","atk":-2}})");
    // The discard makes the hand size matter: two cards can pay for it, one cannot.
    const CardEffect summon = packagedEffect("minor_arcana/unit_black_009", "battle_ability");  // discards 1
    const CardEffect buff = effectFromJson(R"({"trigger":"battle_ability","effect":"apply_buff"})");
    AIPersonality keen = AIPersonality::defaultPersonality();
    // The two weights are moved in opposite directions, so mixing them up would show: the
    // champion's 120 becomes 180 and the castle's 60 becomes 30.
    keen.targeting.championPriority = 1.5;
    keen.targeting.castlePriority = 0.5;

    auto none = [](MatchFixture&) { return std::vector<UnitRef>{}; };
    auto enemyChampion = [](MatchFixture& match) {
        // Placed through the general call so that the card, and with it threat level 5, can be
        // chosen here. The debuff row for the champion counts on that level for its extra 10.
        return std::vector<UnitRef>{match.place(
            {.cardRef = threatCard(5), .at = {9, 7}, .placement = {.category = UnitCategory::champion, .zIndex = 15}})};
    };
    auto enemyCastle = [](MatchFixture& match) {
        return std::vector<UnitRef>{match.placeCastle(Player::player1, {13, 7})};
    };
    // Attack and threat are separate parameters, because a debuff score looks at both while the
    // damage rows vary the threat alone.
    auto enemyUnit = [](Position at, int atk = 1, int threat = 5) {
        return [at, atk, threat](MatchFixture& match) {
            return std::vector<UnitRef>{match.place({.cardRef = threatCard(threat, {.atk = atk}), .at = at})};
        };
    };
    auto threats = [](std::vector<int> levels) {
        return [levels](MatchFixture& match) {
            std::vector<UnitRef> units;
            // The index serves as the second coordinate, which gives each unit a cell of its own
            // in row 9.
            for (std::size_t i = 0; i < levels.size(); ++i)
                units.push_back(match.place({.cardRef = threatCard(levels[i]), .at = {9, static_cast<int>(i)}}));
            return units;
        };
    };
    auto withCards = [](int count, int ownUnits) {
        // Summon rows need cards and a crowd but no targets, so the returned list is empty and the
        // cells come from the row's placements.
        return [count, ownUnits](MatchFixture& match) {
            match.hand(Player::player2, std::vector<std::shared_ptr<const CardModel>>(count, makeUnitCard()));
            // These units come on top of the champion and the caster: with one more there are
            // three, and the summon drops from 35 to 25.
            for (int i = 0; i < ownUnits; ++i)
                match.place({.owner = Player::player2, .at = {1, 5 + i}});
            return std::vector<UnitRef>{};
        };
    };
    const std::vector<Position> cell{{4, 3}};
    // Damage to a plain unit is 15 plus 3 for each threat level: 30 at level 5, 15 + 24 = 39 at
    // level 8. A debuff starts at 40, or 80 for a champion, and adds twice the threat level. A
    // unit with attack 5 at (3, 8), one step from our champion at (2, 7), earns 20 and 30 more;
    // with attack 4 at (4, 8), two steps away, it earns neither.
    const BattleCase cases[] = {
        {"damage: no target", damage, none, -1},
        {"damage: champion", damage, enemyChampion, 120},
        {"damage: champion, keen", damage, enemyChampion, 180, {}, &keen},
        {"damage: castle", damage, enemyCastle, 60},
        {"damage: castle, keen", damage, enemyCastle, 30, {}, &keen},
        {"damage: threat 5 unit", damage, enemyUnit({9, 3}), 30},
        {"damage: the most threatening unit", damage, threats({3, 8, 6}), 15 + 24},
        {"damage: the champion over any unit", damage,
         [&](MatchFixture& match) {
             // A unit of threat 10 would give 15 + 30 = 45, and it comes first in the list, yet
             // the champion's 120 wins.
             auto units = threats({10})(match);
             units.push_back(enemyChampion(match).front());
             return units;
         },
         120},
        {"debuff: no target", debuff, none, -1},
        {"debuff: champion", debuff, enemyChampion, 80 + 10},
        {"debuff: far unit", debuff, enemyUnit({9, 3}), 40 + 10},
        {"debuff: far unit of threat 2", debuff, enemyUnit({9, 3}, 1, 2), 40 + 4},
        {"debuff: the unweakened of two", debuff,
         [](MatchFixture& match) {
             // With threat 9 this unit would give 40 + 18 = 58 and win. It drops out because it
             // already bears the name that the effect would apply.
             auto weakened = match.place({.cardRef = threatCard(9), .at = {9, 3}});
             weakened->debuffs.push_back(BuffDebuffInstance{.id = "bd_1", .name = "Weakened"});
             auto fresh = match.place({.cardRef = threatCard(1), .at = {9, 4}});
             // A debuff of another name does not rule the unit out, so it scores 40 + 2 x 1 = 42.
             fresh->debuffs.push_back(BuffDebuffInstance{.id = "bd_2", .name = "Burning"});
             return std::vector<UnitRef>{weakened, fresh};
         },
         40 + 2},
        {"debuff: strong unit next to our champion", debuff, enemyUnit({3, 8}, 5), 40 + 20 + 30 + 10},
        {"debuff: unit just out of our champion's reach", debuff, enemyUnit({4, 8}, 4), 40 + 10},
        {"debuff: every target already weakened", debuff,
         [](MatchFixture& match) {
             auto unit = match.place({.cardRef = threatCard(5), .at = {9, 3}});
             // When the sole target already carries the debuff, nothing is left to gain and the
             // result is -1, as with an empty target list.
             unit->debuffs.push_back(BuffDebuffInstance{.id = "bd_1", .name = "Weakened"});
             return std::vector<UnitRef>{unit};
         },
         -1},
        {"summon: no cell", summon, withCards(2, 0), -1},
        {"summon: champion and caster", summon, withCards(2, 0), 35, cell},
        {"summon: more than two units", summon, withCards(2, 1), 25, cell},
        {"summon: its discard cannot be paid", summon, withCards(1, 0), -1, cell},
        {"buff: no target", buff, none, -1},
        {"buff: a unit", buff, enemyUnit({9, 3}), 20},
        {"buff: our champion", buff, [](MatchFixture& match) { return std::vector<UnitRef>{match->player2.champion}; },
         35},
    };
    for (const BattleCase& c : cases)
        EXPECT_DOUBLE_EQ(scoreBattleCase(c), c.expected) << c.name;
}

TEST(AIEffectEvaluator, OtherIntentsScoreTheirHintPriorityAndUnpaidCostsScoreMinusOne) {
    auto none = [](MatchFixture&) { return std::vector<UnitRef>{}; };
    auto woundedChampion = [](MatchFixture& match) {
        // Wounded so that the heal would score well if it could be paid. The -1 then comes from
        // the cost alone, 4 against the 3 Flow of the fixture.
        match->player2.champion->currentHp = 2;
        return std::vector<UnitRef>{match->player2.champion};
    };
    // These intents need no targets. A numeric priority is the score itself, fractions included,
    // as 2.5 shows; a missing priority or one given as text counts as 10. The cost is still
    // checked, so the hint of 40 is lost when 5 Flow are asked for.
    const BattleCase cases[] = {
        {"control with hint", effectFromJson(R"({"trigger":"battle_ability","effect":"push_back",
                                                "ai_hint":{"priority":40}})"),
         none, 40},
        {"resource without hint", effectFromJson(R"({"trigger":"battle_ability","effect":"gain_flow"})"), none, 10},
        {"detection with a text priority", effectFromJson(R"({"trigger":"battle_ability","effect":"reveal_area",
                                                             "ai_hint":{"priority":"high"}})"),
         none, 10},
        {"utility with hint", effectFromJson(R"({"trigger":"battle_ability","effect":"shuffle_deck",
                                                "ai_hint":{"priority":2.5}})"),
         none, 2.5},
        {"heal the side cannot pay", effectFromJson(R"({"trigger":"battle_ability","effect":"heal_target",
                                                       "int_value":4,"cost_config":{"type":"pay_flow","amount":4}})"),
         woundedChampion, -1},
        {"control the side cannot pay", effectFromJson(R"({"trigger":"battle_ability","effect":"push_back",
                                                          "ai_hint":{"priority":40},
                                                          "cost":{"type":"pay_flow","amount":5}})"),
         none, -1},
    };
    for (const BattleCase& c : cases)
        EXPECT_DOUBLE_EQ(scoreBattleCase(c), c.expected) << c.name;
}

// Stealth scores of a player2 unit at (3, 3) of speed 1 (an ambush reaches 3 cells).
TEST(AIEffectEvaluator, StealthFollowsTheUnitsPlan) {
    // An ambush is recognised from the unit's own card: an effect at the start of the battle phase
    // that requires being unseen. The rows without this effect show that an enemy champion in
    // reach is not enough.
    const CardEffect ambush = effectFromJson(R"({"trigger":"on_battle_phase_start","effect":"apply_buff",
        "effect_condition":{"type":"not_visible_to_enemies"}})");
    AIPersonality planner = AIPersonality::defaultPersonality();
    // Doubles the planned and the ambush scores against a null personality: 40 becomes 80 and 17.5
    // becomes 35.
    planner.strategy.stealthPlanningWeight = 1.0;
    struct Case {
        const char* name;
        std::vector<CardEffect> effects;
        std::function<void(MatchFixture&, UnitOnBoard&, AIGoalManager&)> setUp;
        double expected;
        const AIPersonality* personality = nullptr;
    };
    auto goalIn = [](StealthApproachPhase phase) {
        return [phase](MatchFixture&, UnitOnBoard& unit, AIGoalManager& goals) {
            AIUnitGoal goal;
            // The phase is what the rows vary: activateStealth gives 40, while a plan that is
            // already advancing falls back to 8.
            goal.phase = phase;
            goals.setGoal(unit.instanceId, goal);
        };
    };
    auto enemyChampionAt = [](Position at, int hp = 10) {
        return [at, hp](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
            // The HP is overwritten after placing, so that a champion with 0 HP can still stand on
            // its cell.
            match.placeChampion(Player::player1, at)->currentHp = hp;
        };
    };
    // Reach is measured by the larger of the two coordinate differences. From (3, 3) the cell (6,
    // 6) is 3 away and within reach, whereas (7, 3) is 4 away and is not, though it is nearer when
    // the steps along both axes are added up. A fallen champion does not count as prey.
    const Case cases[] = {
        {"already stealthed",
         {},
         [](MatchFixture&, UnitOnBoard& unit, AIGoalManager& goals) {
             // The status settles the score at 2, with a goal on record as well.
             unit.addStatusEffect("Stealthed");
             goals.setGoal(unit.instanceId, AIUnitGoal{});
         },
         2},
        {"plan asks for stealth now", {}, goalIn(StealthApproachPhase::activateStealth), 40},
        {"plan asks for stealth now, keen planner", {}, goalIn(StealthApproachPhase::activateStealth), 80, &planner},
        {"plan already advancing", {}, goalIn(StealthApproachPhase::advancing), 8},
        {"ambush with the enemy champion in reach", {ambush}, enemyChampionAt({6, 6}), 17.5},
        {"ambush with the enemy champion in reach, keen planner", {ambush}, enemyChampionAt({6, 6}), 35, &planner},
        {"ambush with the enemy champion out of reach", {ambush}, enemyChampionAt({7, 3}), 8},
        {"ambush with a fallen enemy champion", {ambush}, enemyChampionAt({6, 6}, 0), 8},
        {"ambush with the enemy castle in reach",
         {ambush},
         [](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
             // The enemy castle is as good a prey as the champion and gives the same 17.5.
             match.placeCastle(Player::player1, {5, 5});
         },
         17.5},
        {"ambush with only a plain unit in reach",
         {ambush},
         [](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
             // One step away, so the low score comes from the kind of unit and not from the
             // distance.
             match.place({.at = {4, 4}});
         },
         8},
        {"ambush with our own champion in reach",
         {ambush},
         [](MatchFixture& match, UnitOnBoard&, AIGoalManager&) {
             // Also within reach, but on the same side as the ambusher, so it must not raise the
             // score.
             match.placeChampion(Player::player2, {4, 4});
         },
         8},
        {"enemy champion in reach but no ambush", {}, enemyChampionAt({6, 6}), 8},
    };
    for (const Case& c : cases) {
        MatchFixture match;
        // The row's effects go onto the card itself, since the scoring call receives the unit and
        // no separate effect.
        auto unit = match.place({.card = {.speed = 1, .effects = c.effects}, .owner = Player::player2, .at = {3, 3}});
        AIGoalManager goals;
        // Called without a null check, so each row has to supply a function. It runs after the
        // unit is placed because goals are stored under the unit's instance id.
        c.setUp(match, *unit, goals);
        EXPECT_DOUBLE_EQ(
            AIEffectEvaluator::scoreStealthAbility(*unit, match.state(), Player::player2, c.personality, goals),
            c.expected)
            << c.name;
    }
}

TEST(AIEffectEvaluator, AnAlreadyStealthedUnitsStealthAbilityLosesToAnyRealAttack) {
    MatchFixture match;
    auto unit = match.place({.owner = Player::player2, .at = {3, 3}});
    unit->addStatusEffect("Stealthed");
    AIGoalManager goals;
    // Goes through the general entry point, unlike the table above, so it also shows that a
    // stealth effect reaches the stealth scoring. The empty lists of targets and cells do not lead
    // to -1 here.
    const double score = AIEffectEvaluator::scoreBattleAbility(
        {}, Player::player2, effectFromJson(R"({"trigger":"battle_ability","effect":"stealth_buildup"})"), goals,
        nullptr, {}, match.state(), *unit);
    // Two stays above the -1 of an unusable ability, yet far below the 30 that damage to a unit of
    // threat 5 earns.
    EXPECT_DOUBLE_EQ(score, 2.0);
}

}  // namespace
}  // namespace quorvane
