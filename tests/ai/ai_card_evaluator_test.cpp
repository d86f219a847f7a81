/*
 * Checks what the evaluator reads from a card alone, with no match: role, threat, must-remove,
 * priority, target preferences and movement style. Tags on the card take precedence, and otherwise
 * the answers are inferred from its type, cost, rarity, stats and effects. The answers build on
 * one another: the role supplies default targets and movement, and a high threat makes a card a
 * must-remove. A changed role rule can therefore break expectations in several tests. Most tests
 * use hand-built cards to pin one rule per row, and the last one runs all the answers over
 * packaged cards.
 */
#include "ai/ai_card_evaluator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/json.h"
#include "model/card_model.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeCardWithoutStats;
using testing::makeEffect;
using testing::makeUnitCard;
using testing::packagedCard;
using CardPtr = std::shared_ptr<const CardModel>;

// ATK and DEF may be left unset, which is not the same input as 0. The default HP of 10 keeps a
// unit clear of the finisher rule, which the tests trigger with HP 3. `adjust` reaches the fields
// the recipe does not set here, such as tags, rarity and speed.
CardPtr unitWith(std::optional<int> atk, std::optional<int> def, int hp = 10, std::vector<std::string> effects = {},
                 const std::function<void(CardModel&)>& adjust = {}) {
    testing::UnitCardRecipe recipe{.hp = hp, .atk = atk, .def = def};
    for (const std::string& id : effects)
        recipe.effects.push_back(makeEffect("passive", id));
    return makeUnitCard(recipe, adjust);
}

// Each pair is an effect id and its description. The description matters because words in it, such
// as "lethal", can decide the role.
CardPtr spellWith(std::vector<std::pair<std::string, std::string>> effects) {
    auto card = std::make_shared<CardModel>();
    card->id = "spell_hand_built";
    card->name = "Hand-built Spell";
    card->type = "spell";
    for (auto& [id, description] : effects) {
        CardEffect effect = makeEffect("on_play", id);
        effect.description = description;
        card->effects.push_back(std::move(effect));
    }
    return card;
}

// Makes a card with nothing set but its id, name and type. It gets no stats unless `adjust` adds
// them, so it also serves for the cases where stat terms must drop out.
CardPtr ofType(std::string type, const std::function<void(CardModel&)>& adjust = {}) {
    auto card = std::make_shared<CardModel>();
    card->id = type + "_hand_built";
    card->name = type;
    // Moved from last, because the id and the name above still need the text.
    card->type = std::move(type);
    // Calling an empty std::function throws, and the default argument is empty.
    if (adjust)
        adjust(*card);
    return card;
}

// AI tags as a card file writes them.
std::function<void(CardModel&)> evaluatorTagged(std::string_view tagsJson) {
    // Parsed at once and captured by value, since the returned function outlives this call and
    // perhaps the text behind the view. Applying it replaces all the card's AI tags.
    AITags tags = AITags::fromJson(json::parse(tagsJson, "ai_tags"));
    return [tags](CardModel& card) { card.aiTags = tags; };
}

// For units the rules run in this order: high ATK with low DEF, high DEF with low ATK, healing or
// buff effects, finisher, control effects, then plain ATK against DEF. Several rows satisfy two
// rules at once to fix which comes first. ATK 5, DEF 3, HP 3 is a finisher, for example, but
// becomes support once it has a healing effect.
TEST(AICardEvaluatorRole, InferredFromTypeStatsAndEffectsInRuleOrder) {
    struct Case {
        const char* what;
        CardPtr card;
        AIRole role;
    };
    // A spell's effects are taken in order and the first that decides wins: "draw_card" makes it
    // utility although a lethal blow follows, while "teleport" decides nothing and is passed over.
    // An unknown role tag gives attacker and does not return to inference: ATK 0 with DEF 5 would
    // otherwise be a defender.
    const Case cases[] = {
        {"ATK 4, DEF 2 before healing", unitWith(4, 2, 10, {"heal_self"}), AIRole::attacker},
        {"DEF 3, ATK 2 before healing", unitWith(2, 3, 10, {"heal_self"}), AIRole::defender},
        {"a debuff counts as a buff", unitWith(3, 2, 10, {"apply_debuff"}), AIRole::support},
        {"healing before the finisher rule", unitWith(5, 3, 3, {"heal_ally"}), AIRole::support},
        {"ATK 5, HP 3", unitWith(5, 3, 3), AIRole::finisher},
        {"control effect", unitWith(3, 3, 10, {"stun_on_hit"}), AIRole::control},
        {"ATK above DEF", unitWith(3, 1), AIRole::attacker},
        {"DEF above ATK", unitWith(1, 2), AIRole::defender},
        {"ATK equals DEF", unitWith(std::nullopt, std::nullopt), AIRole::utility},
        {"no stats", makeCardWithoutStats(), AIRole::utility},
        {"trap", ofType("trap"), AIRole::control},
        {"equipment", ofType("equipment", [](CardModel& c) { c.itemConfig = ItemConfig{}; }), AIRole::support},
        {"possessed item is no equipment",
         ofType("equipment",
                [](CardModel& c) {
                    // The config has to exist before its field can be set.
                    c.itemConfig = ItemConfig{};
                    c.itemConfig->possessed = true;
                }),
         AIRole::utility},
        {"first spell effect decides", spellWith({{"draw_card", ""}, {"deal_damage", "lethal"}}), AIRole::utility},
        {"lethal in any case", spellWith({{"deal_damage", "A LeThAl blow."}}), AIRole::finisher},
        {"finish", spellWith({{"destroy_unit", "Finish off a wounded unit."}}), AIRole::finisher},
        {"plain damage spell", spellWith({{"deal_damage", "Deal 3 damage."}}), AIRole::control},
        {"socket destruction", spellWith({{"destroy_lumenar_socket", "lethal"}}), AIRole::control},
        {"gambit", spellWith({{"poker_gambit", ""}}), AIRole::utility},
        {"structure", spellWith({{"summon_structure", ""}}), AIRole::support},
        {"debuff spell", spellWith({{"apply_debuff", ""}}), AIRole::control},
        {"shield spell", spellWith({{"Shield_Ally", ""}}), AIRole::support},
        {"flow spell", spellWith({{"steal_flow", ""}}), AIRole::utility},
        {"undecided effects are passed", spellWith({{"teleport", ""}, {"heal_all", ""}}), AIRole::support},
        {"no deciding effect", spellWith({{"teleport", ""}}), AIRole::utility},
        {"tag names a role", unitWith(5, 0, 10, {}, evaluatorTagged(R"({"role": "defender"})")), AIRole::defender},
        {"tag role is case-sensitive", unitWith(0, 5, 10, {}, evaluatorTagged(R"({"role": "Support"})")),
         AIRole::attacker},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AICardEvaluator::getRole(*c.card), c.role) << c.what;
}

// Inference starts from 5, or from 8 for a major arcana, and adds 2 for high ATK and 1 each for a
// finisher, a control effect and legendary rarity. ATK 5 alone gives 7, and with the finisher's HP
// of 3 it gives 8. Both tagged and inferred values are held within 1 to 10.
TEST(AICardEvaluatorThreat, TagsAreClampedAndInferenceAddsItsTerms) {
    auto majorLegendary = [](CardModel& card) {
        card.isMajorArcana = true;
        card.rarity = "legendary";
    };
    struct Case {
        const char* what;
        CardPtr card;
        int threat;
        bool mustRemove;
    };
    // A threat of 9 or more makes a card a must-remove even when its tag says false; 8 does not.
    // The first row has ATK 9 to show that a threat tag shuts out the stat terms.
    const Case cases[] = {
        {"tag 0", unitWith(9, 0, 10, {}, evaluatorTagged(R"({"threat_level": 0})")), 1, false},
        {"tag 15", unitWith(0, 0, 10, {}, evaluatorTagged(R"({"threat_level": 15})")), 10, true},
        {"must_remove false does not stop the threat rule",
         unitWith(0, 0, 10, {}, evaluatorTagged(R"({"threat_level": 9, "must_remove": false})")), 9, true},
        {"must_remove false", unitWith(0, 0, 10, {}, evaluatorTagged(R"({"threat_level": 2, "must_remove": false})")),
         2, false},
        {"must_remove tag", unitWith(0, 0, 10, {}, evaluatorTagged(R"({"threat_level": 2, "must_remove": true})")), 2,
         true},
        {"plain", unitWith(3, 3), 5, false},
        {"ATK 5", unitWith(5, 3), 7, false},
        {"ATK 5 finisher", unitWith(5, 3, 3), 8, false},
        {"control effect", unitWith(1, 1, 10, {"freeze_target"}), 6, false},
        {"rarity must be exactly legendary", unitWith(1, 1, 10, {}, [](CardModel& c) { c.rarity = "Legendary"; }), 5,
         false},
        {"8 + 2 + 1 + 1 clamps to 10", unitWith(6, 1, 10, {"stun"}, majorLegendary), 10, true},
        {"no stats", makeCardWithoutStats(), 5, false},
        {"no stats, legendary major", ofType("unit", majorLegendary), 9, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AICardEvaluator::getThreatLevel(*c.card), c.threat) << c.what;
        EXPECT_EQ(AICardEvaluator::getMustRemove(*c.card), c.mustRemove) << c.what;
    }
}

TEST(AICardEvaluatorPriority, TagsAreClampedAndInferenceAddsEachTermOnce) {
    // ATK and DEF stay unset, so HP alone makes up the stat sum and each row can set its ratio to
    // cost exactly. `stats` then switches on stealth or sight where a row needs it.
    auto with = [](int cost, std::string rarity, int hp, std::function<void(CardStats&)> stats = {}) {
        return unitWith(std::nullopt, std::nullopt, hp, {}, [=](CardModel& card) {
            card.cost = cost;
            card.rarity = rarity;
            if (stats)
                stats(*card.stats);
        });
    };
    struct Case {
        const char* what;
        CardPtr card;
        int priority;
    };
    // Stats must exceed three times the cost to add a point: 12 over 4 is exactly 3 and stays at
    // 5, 13 over 4 is 3.25 and gives 6. The common card of cost 1 loses a point for its rarity and
    // another for its cost. At cost 0 a single point of HP is enough for the value term, which
    // makes up for the low cost and gives 5; without stats the result is 4.
    const Case cases[] = {
        {"tag 0", unitWith(0, 0, 10, {}, evaluatorTagged(R"({"priority": 0})")), 1},
        {"tag 12", unitWith(0, 0, 10, {}, evaluatorTagged(R"({"priority": 12})")), 10},
        {"stats sum 12 over cost 4 is not above 3", with(4, "rare", 12), 5},
        {"stats sum 13 over cost 4 is above 3", with(4, "rare", 13), 6},
        {"rarity is lower-cased", with(5, "LEGENDARY", 10), 8},
        {"epic", with(4, "epic", 4), 6},
        {"common and cheap", with(1, "common", 2), 3},
        {"cost 0 with any positive stat", with(0, "rare", 1), 5},
        {"stealth and one point for both sight ranges",
         with(4, "rare", 4,
              [](CardStats& s) {
                  // Stealth adds one point and the two sight ranges share another, so 5 becomes 7
                  // and not 8.
                  s.stealth = true;
                  s.stealthVisionRange = 2;
                  s.invisibilityVisionRange = 1;
              }),
         7},
        {"invisibility sight alone", with(4, "rare", 4, [](CardStats& s) { s.invisibilityVisionRange = 1; }), 6},
        {"no stats, no stat terms", ofType("unit", [](CardModel& c) { c.cost = 0; }), 4},
        {"major arcana",
         ofType("unit",
                [](CardModel& c) {
                    c.isMajorArcana = true;
                    c.cost = 3;
                }),
         8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AICardEvaluator::getPriority(*c.card), c.priority) << c.what;
}

TEST(AICardEvaluatorPreferences, TagTextsAreLowerCasedAndRolesGiveDefaults) {
    using P = AITargetPreference;
    struct Case {
        const char* what;
        CardPtr card;
        std::vector<P> preferences;
    };
    // An unknown text such as "foe" becomes `any` and is not dropped. An empty list in the tag is
    // an answer of its own and stays empty, although this unit would otherwise get the attacker's
    // defaults.
    const Case cases[] = {
        {"tag texts",
         unitWith(0, 0, 10, {},
                  evaluatorTagged(
                      R"({"target_preference": ["King", "ALLY_KING", "castle", "building", "ally_unit", "foe"]})")),
         {P::champion, P::allyChampion, P::castle, P::building, P::allyUnit, P::any}},
        {"empty tag list", unitWith(5, 0, 10, {}, evaluatorTagged(R"({"target_preference": []})")), {}},
        {"attacker", unitWith(5, 0), {P::champion, P::castle, P::unit}},
        {"finisher", unitWith(5, 3, 3), {P::champion, P::castle, P::unit}},
        {"defender", unitWith(0, 5), {P::allyUnit, P::allyChampion}},
        {"control", ofType("trap"), {P::unit, P::building, P::champion}},
        {"utility", makeCardWithoutStats(), {P::any}},
        {"tagged role", unitWith(5, 0, 10, {}, evaluatorTagged(R"({"role": "consumable"})")), {P::any}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AICardEvaluator::getTargetPreferences(*c.card), c.preferences) << c.what;
}

TEST(AICardEvaluatorMovement, TagOrRoleDecidesAndUtilityUnitsFlankWhenFast) {
    using M = AIMovementStyle;
    // Equal ATK and DEF with no effects make the role utility, the one for which speed is tested
    // here.
    auto utilityWithSpeed = [](int speed) {
        return unitWith(2, 2, 10, {}, [speed](CardModel& c) { c.stats->speed = speed; });
    };
    struct Case {
        const char* what;
        CardPtr card;
        M style;
    };
    // The edge for flanking lies between speed 4 and 5. An unknown movement text gives aggressive,
    // here on a unit whose stats make it a defender.
    const Case cases[] = {
        {"tag", unitWith(5, 0, 10, {}, evaluatorTagged(R"({"movement": "stationary"})")), M::stationary},
        {"tag is case-sensitive", unitWith(0, 5, 10, {}, evaluatorTagged(R"({"movement": "Defensive"})")),
         M::aggressive},
        {"attacker", unitWith(5, 0), M::aggressive},
        {"support", unitWith(3, 2, 10, {"heal_self"}), M::defensive},
        {"control", ofType("trap"), M::cautious},
        {"utility at speed 5", utilityWithSpeed(5), M::flanking},
        {"utility at speed 4", utilityWithSpeed(4), M::cautious},
        {"equipment role by tag", unitWith(5, 0, 10, {}, evaluatorTagged(R"({"role": "equipment"})")), M::stationary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AICardEvaluator::getMovementStyle(*c.card), c.style) << c.what;
}

TEST(AICardEvaluatorPackaged, PackagedCardsReadAsTheirStatsEffectsAndTagsSay) {
    using P = AITargetPreference;
    // The rows below fill these fields by position. Threat and priority are both int, so swapping
    // them would still compile.
    struct Case {
        const char* path;
        AIRole role;
        int threat;
        int priority;
        bool mustRemove;
        AIMovementStyle movement;
        std::vector<P> preferences;
    };
    // These figures depend on the packaged cards, so a change to a card's stats, effects or tags
    // can call for a new row here. The last card is a control card that prefers units only, unlike
    // the three default targets of that role, so its list comes from a tag.
    const Case cases[] = {
        // Major arcana, legendary, cost 5, no flat ATK: threat 8 + 1, priority 8 + 2 + 1 + 1 clamped.
        {"major_arcana/major_13_death", AIRole::utility, 9, 10, true, AIMovementStyle::cautious, {P::any}},
        {"minor_arcana/unit_white_023",
         AIRole::support,
         5,
         6,
         false,
         AIMovementStyle::defensive,
         {P::allyUnit, P::allyChampion}},
        {"minor_arcana/unit_white_024",
         AIRole::attacker,
         5,
         4,
         false,
         AIMovementStyle::aggressive,
         {P::champion, P::castle, P::unit}},
        {"minor_arcana/trap_snare_net",
         AIRole::control,
         6,
         3,
         false,
         AIMovementStyle::cautious,
         {P::unit, P::building, P::champion}},
        {"minor_arcana/spell_neutral_fire_totem",
         AIRole::support,
         5,
         5,
         false,
         AIMovementStyle::defensive,
         {P::allyUnit, P::allyChampion}},
        {"minor_arcana/item_health_potion",
         AIRole::support,
         5,
         3,
         false,
         AIMovementStyle::defensive,
         {P::allyUnit, P::allyChampion}},
        // Tagged: role and must-remove from the tags, threat inferred (8 + 1).
        {"major_arcana/major_12_the_hanged_man",
         AIRole::support,
         9,
         6,
         true,
         AIMovementStyle::defensive,
         {P::allyUnit, P::allyChampion}},
        {"minor_arcana/spell_black_052", AIRole::control, 5, 8, false, AIMovementStyle::cautious, {P::unit}},
    };
    // The path is printed with each failed expectation, since six checks share one loop.
    for (const Case& c : cases) {
        const CardPtr card = packagedCard(c.path);
        EXPECT_EQ(AICardEvaluator::getRole(*card), c.role) << c.path;
        EXPECT_EQ(AICardEvaluator::getThreatLevel(*card), c.threat) << c.path;
        EXPECT_EQ(AICardEvaluator::getPriority(*card), c.priority) << c.path;
        EXPECT_EQ(AICardEvaluator::getMustRemove(*card), c.mustRemove) << c.path;
        EXPECT_EQ(AICardEvaluator::getMovementStyle(*card), c.movement) << c.path;
        EXPECT_EQ(AICardEvaluator::getTargetPreferences(*card), c.preferences) << c.path;
    }
}

}  // namespace
}  // namespace quorvane
