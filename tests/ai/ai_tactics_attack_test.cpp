/*
 * Exercises how AITactics picks an attack: which enemy to hit, with which damage kind, and whether
 * a support card aims only at allies. Small builders turn a recipe into a unit on the board, and
 * each case hands an attacker and its possible targets straight to the static functions. A target
 * comes either from a rule that settles the matter at once or from a sum of named terms, printed
 * to the decision log. AttackLogLines captures that log, so a test can tell which path led to the
 * result and what each term contributed.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "model/card_model.h"
#include "model/card_stats.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;
using testing::UnitCardRecipe;
using UnitPtr = std::shared_ptr<UnitOnBoard>;

// Collects the decision log's printed lines while it lives.
class AttackLogLines {
public:
    // The hook keeps a pointer to this object, so the object must stay where it was created. The
    // hook that was active before is kept for the destructor.
    AttackLogLines() {
        previous_ = Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); });
    }
    // Puts the earlier hook back, so no later log line reaches a destroyed object. Nested
    // instances therefore have to end in the reverse order of their creation.
    ~AttackLogLines() { Log::setCaptureHook(previous_); }

    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

// A unit of a new card; the computer's units stand at (7, 7), the enemy's next to them.
struct AttackTestUnit {
    UnitCardRecipe card{};
    Position at{6, 7};
    UnitCategory category = UnitCategory::unit;
    // When empty, the unit keeps the HP its constructor gives it; 0 makes a fallen unit.
    std::optional<std::int64_t> currentHp{};
    Player owner = Player::player1;
    // Handed to makeUnitCard to change the card beyond what the recipe can express, such as its
    // cost or AI tags.
    std::function<void(CardModel&)> adjust{};
};

// Builds the card and the unit from one name, which serves as card id, card name and unit id. Any
// id or name set in the recipe is overwritten, and the name is what the decision log prints.
UnitPtr unitOf(std::string name, AttackTestUnit placed) {
    placed.card.id = name;
    placed.card.name = name;
    auto card = testing::makeUnitCard(placed.card, placed.adjust);
    auto unit =
        std::make_shared<UnitOnBoard>(card, name, placed.owner, placed.at, UnitPlacement{.category = placed.category});
    // Set after construction, so a unit can be wounded or fallen while its card still states full
    // HP.
    if (placed.currentHp)
        unit->currentHp = *placed.currentHp;
    return unit;
}

// Cost matters for the value of a kill: the expected breakdowns give +4.8 at cost 2 and +2.4 at
// cost 1.
std::function<void(CardModel&)> costing(int cost) {
    return [cost](CardModel& card) { card.cost = cost; };
}
// AI tags as a card file writes them.
std::function<void(CardModel&)> attackTagged(std::string_view tagsJson) {
    // Parsed here and captured by value: the returned function runs later and must not depend on
    // the text behind the string_view.
    AITags tags = AITags::fromJson(json::parse(tagsJson, "ai_tags"));
    return [tags](CardModel& card) { card.aiTags = tags; };
}

// The computer's plain attacker: ATK 4, DEF 0 (role attacker), 10 HP.
UnitPtr raider(UnitCategory category = UnitCategory::unit) {
    return unitOf("Raider",
                  {.card = {.atk = 4, .def = 0}, .at = {7, 7}, .category = category, .owner = Player::player2});
}

// An enemy unit at 3 of 10 HP, cost 2: the raider kills it.
UnitPtr goblin(std::string name = "Goblin", Position at = {6, 7}) {
    return unitOf(std::move(name), {.card = {.atk = 0, .def = 0}, .at = at, .currentHp = 3, .adjust = costing(2)});
}

// Full HP and no defence; the attack value alone decides how dangerous its counter is to a raider
// with 10 HP.
UnitPtr ogre(int atk) {
    return unitOf("Ogre", {.card = {.atk = atk, .def = 0}});
}

// Stands on the other side of the raider from the default position, so it can share a target list
// with a goblin without sharing its square.
UnitPtr enemyChampion(int atk, std::int64_t hp = 10) {
    return unitOf("Enemy Champion",
                  {.card = {.atk = atk, .def = 0}, .at = {8, 7}, .category = UnitCategory::champion, .currentHp = hp});
}

// The adjust step replaces the id that unitOf derived from the name, while the name stays Castle
// and appears as such in the log.
UnitPtr castle() {
    return unitOf("Castle", {.card = {.atk = 0, .def = 0, .isCastle = true, .isStructure = true},
                             .at = {7, 8},
                             .category = UnitCategory::building,
                             .adjust = [](CardModel& card) { card.id = "castle_jack_diamonds"; }});
}

// Starts from the default personality, so each test states only the priorities it depends on.
AIPersonality personalityWith(const std::function<void(AIPersonality&)>& adjust) {
    AIPersonality personality = AIPersonality::defaultPersonality();
    adjust(personality);
    return personality;
}

// Gives the attacker a single target per case and compares the complete log, which fixes the size
// and order of the terms and also proves that those which do not apply are left out.
TEST(AITacticsAttack, EachScoringTermAppearsUnderItsNameWhenItApplies) {
    // Castle priority 0.4 lies below the 0.5 at which a castle is taken without scoring. The
    // castle term is then 120 × 0.4 = 48.
    const AIPersonality lowCastle = personalityWith([](AIPersonality& p) { p.targeting.castlePriority = 0.4; });
    struct Case {
        const char* what;
        UnitPtr attacker;
        UnitPtr target;
        const AIPersonality* personality;
        std::string chosen;
        std::string breakdown;
    };
    // The expected numbers follow from the units. Damage efficiency is 5 × damage / current HP, so
    // 4 damage on 3 HP gives 6.7. The low HP term is 18 × the missing share, so 3 of 10 HP gives
    // 12.6. Threat counts 3.6 per level, so a tagged level of 8 gives 28.8. A counter of 9 leaves
    // the raider 1 of 10 HP and is risky; one of 12 kills it.
    const Case cases[] = {
        {"a kill on a wounded unit", raider(), goblin(), nullptr, "Goblin (score: 83.1)",
         "will_kill: +36.0, kill_value: +4.8, threat_level: +18.0, low_hp_target: +12.6, damage_efficiency: +6.7, "
         "unit_priority: +5.0"},
        {"damage exactly the target's HP kills", raider(),
         unitOf("Goblin", {.card = {.atk = 0, .def = 0}, .currentHp = 4, .adjust = costing(2)}), nullptr,
         "Goblin (score: 79.6)",
         "will_kill: +36.0, kill_value: +4.8, threat_level: +18.0, low_hp_target: +10.8, damage_efficiency: +5.0, "
         "unit_priority: +5.0"},
        {"a counter that leaves the attacker below 30 %", raider(), ogre(9), nullptr, "Ogre (score: 24.7)",
         "threat_level: +25.2, risky_counter: -7.5, damage_efficiency: +2.0, unit_priority: +5.0"},
        {"a counter that kills the attacker", raider(), ogre(12), nullptr, "Ogre (score: 6.2)",
         "threat_level: +25.2, suicide_attack: -26.0, damage_efficiency: +2.0, unit_priority: +5.0"},
        {"a risky counter on a champion", raider(UnitCategory::champion), ogre(9), nullptr, "Ogre (score: -5.3)",
         "threat_level: +25.2, risky_counter: -37.5, damage_efficiency: +2.0, unit_priority: +5.0"},
        {"a counter that kills our champion", raider(UnitCategory::champion), ogre(12), nullptr, "Ogre (score: -967.8)",
         "threat_level: +25.2, champion_suicide_attack: -1000.0, damage_efficiency: +2.0, unit_priority: +5.0"},
        {"a castle below the castle rule", raider(), castle(), &lowCastle, "Castle (score: 68.0)",
         "is_castle: +48.0, threat_level: +18.0, damage_efficiency: +2.0"},
        {"a must-remove unit", raider(),
         unitOf("Warlock",
                {.card = {.atk = 0, .def = 0}, .adjust = attackTagged(R"({"threat_level": 2, "must_remove": true})")}),
         nullptr, "Warlock (score: 64.2)",
         "threat_level: +7.2, must_remove: +50.0, damage_efficiency: +2.0, unit_priority: +5.0"},
        {"a support unit", raider(),
         unitOf("Cleric", {.card = {.atk = 1, .def = 1, .effects = {makeEffect("passive", "heal_ally")}}}), nullptr,
         "Cleric (score: 32.5)",
         "threat_level: +18.0, target_support: +8.0, damage_efficiency: +1.5, unit_priority: +5.0"},
        {"a finisher on a wounded unit",
         unitOf("Assassin", {.card = {.hp = 3, .atk = 5, .def = 3}, .at = {7, 7}, .owner = Player::player2}),
         unitOf("Goblin", {.card = {.atk = 0, .def = 0}, .currentHp = 3, .adjust = costing(1)}), nullptr,
         "Goblin (score: 92.3)",
         "will_kill: +36.0, kill_value: +2.4, threat_level: +18.0, low_hp_target: +12.6, finisher_low_hp: +10.0, "
         "damage_efficiency: +8.3, unit_priority: +5.0"},
        {"a control unit on a high threat",
         unitOf("Jailer", {.card = {.atk = 3, .def = 3, .effects = {makeEffect("passive", "stun_on_hit")}},
                           .at = {7, 7},
                           .owner = Player::player2}),
         unitOf("Dragon", {.card = {.atk = 0, .def = 0}, .adjust = attackTagged(R"({"threat_level": 8})")}), nullptr,
         "Dragon (score: 45.3)",
         "threat_level: +28.8, control_high_threat: +10.0, damage_efficiency: +1.5, unit_priority: +5.0"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so the captured lines belong to this one decision.
        AttackLogLines log;
        // A lone living target is chosen even at a negative total, such as -967.8: the penalties
        // rank targets against each other and do not forbid an attack.
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*c.attacker, c.personality, {c.target}), c.target) << c.what;
        EXPECT_EQ(log.lines, (std::vector<std::string>{"[AIController] CHOSEN: " + c.chosen,
                                                       "[AIController]   Breakdown: " + c.breakdown}))
            << c.what;
    }
}

// Covers the choices made before any scoring: a living enemy champion first, then a castle if its
// priority is at least 0.5. A champion as attacker takes the enemy champion this way only if it
// kills it or survives the return blow.
TEST(AITacticsAttack, ChampionAndCastleRulesComeBeforeScoring) {
    const AIPersonality castleHalf = personalityWith([](AIPersonality& p) { p.targeting.castlePriority = 0.5; });
    // Just under the limit the castle has to compete on points: 120 × 0.49 + 20 = 78.8, which is
    // not enough against the goblin.
    const AIPersonality castleBelowHalf = personalityWith([](AIPersonality& p) { p.targeting.castlePriority = 0.49; });
    const std::string blocked =
        "[AIController] CHAMPION ATTACK BLOCKED: Attacking Enemy Champion would kill our champion!";
    struct Case {
        const char* what;
        UnitPtr attacker;
        std::vector<UnitPtr> targets;
        const AIPersonality* personality;
        std::size_t chosen;  // index into targets
        bool logsBlocked;
    };
    // For a raider with ATK 4 and 10 HP the limits are exact: an enemy champion at 4 HP dies, a
    // return blow of 9 is survived and one of 10 is not. Where the rule should win, the goblin
    // often comes first in the list, so a pick by position would fail. In the last row the fallen
    // champion must be dropped before the champion rule can take it.
    const Case cases[] = {
        {"a unit always takes the champion", raider(), {goblin(), enemyChampion(20)}, nullptr, 1, false},
        {"our champion takes a champion it kills, whatever the return blow",
         raider(UnitCategory::champion),
         {goblin(), enemyChampion(20, 4)},
         nullptr,
         1,
         false},
        {"our champion takes a champion whose blow it survives",
         raider(UnitCategory::champion),
         {goblin(), enemyChampion(9)},
         nullptr,
         1,
         false},
        {"our champion does not trade itself",
         raider(UnitCategory::champion),
         {enemyChampion(10), goblin()},
         nullptr,
         1,
         true},
        {"the castle at castle priority 0.5", raider(), {goblin(), castle()}, &castleHalf, 1, false},
        {"the castle is scored below 0.5", raider(), {goblin(), castle()}, &castleBelowHalf, 0, false},
        {"equal scores keep the first", raider(), {goblin("Goblin A"), goblin("Goblin B", {7, 6})}, nullptr, 0, false},
        {"fallen targets are passed over",
         raider(),
         {unitOf("Fallen Champion", {.category = UnitCategory::champion, .currentHp = 0}), goblin()},
         nullptr,
         1,
         false},
    };
    for (const Case& c : cases) {
        AttackLogLines log;
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*c.attacker, c.personality, c.targets), c.targets[c.chosen])
            << c.what;
        // The message has to appear only in the case where the rule holds our champion back; the
        // other cases must not log it.
        EXPECT_EQ(log.has(blocked), c.logsBlocked) << c.what;
    }

    // The blocked champion is still scored: its return blow weighs against it.
    AttackLogLines log;
    const UnitPtr champion = enemyChampion(10);
    // The block only stops the automatic pick. As the sole candidate the champion is still
    // returned, at 200 + 25.2 + 2 - 1000 = -772.8. The temporary raider lives until the end of the
    // full expression, so passing it by reference is valid.
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider(UnitCategory::champion), nullptr, {champion}), champion);
    EXPECT_EQ(log.lines.back(),
              "[AIController]   Breakdown: is_champion: +200.0, threat_level: +25.2, champion_suicide_attack: "
              "-1000.0, damage_efficiency: +2.0");
}

// Separates two reasons for returning no target: nobody in the list is alive, or a personality
// that puts objectives first sees only ordinary units.
TEST(AITacticsAttack, NoTargetWhenNoneLivesOrTheObjectivesComeFirst) {
    // High champion priority together with low unit priority makes a side that saves its attacks
    // for objectives.
    const AIPersonality objectives = personalityWith([](AIPersonality& p) {
        p.targeting.championPriority = 2.0;
        p.targeting.unitPriority = 0.7;
    });
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider(), nullptr, {}), nullptr);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(
                  *raider(), nullptr,
                  {unitOf("Fallen", {.currentHp = 0}),
                   unitOf("Fallen Champion", {.category = UnitCategory::champion, .currentHp = 0})}),
              nullptr);
    // With nothing to attack, the combined call still returns a choice, whose target is null.
    EXPECT_EQ(AITactics::chooseBestAttackWithManifest(*raider(), nullptr, {}).target, nullptr);

    // Only ordinary units in reach: the objectives-first side holds back; a high-value unit is still hit.
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider(), &objectives, {goblin(), ogre(3)}), nullptr);
    // Each of these lifts the restraint for a different reason: attack value, tagged threat level
    // or the must-remove mark.
    const UnitPtr highValue[] = {
        ogre(6),  // base ATK above 5
        unitOf("Seer", {.adjust = attackTagged(R"({"threat_level": 8})")}),
        unitOf("Marked", {.adjust = attackTagged(R"({"must_remove": true})")}),
    };
    // Asks only that some target is returned, not which one: a single high-value unit in reach is
    // enough to end the restraint.
    for (const UnitPtr& target : highValue)
        EXPECT_NE(AITactics::chooseBestAttackTarget(*raider(), &objectives, {goblin(), target}), nullptr)
            << target->card->name;
    // With the same champion priority, a unit priority of 0.8 instead of 0.7 is already too high
    // for the restraint, so the goblin is attacked.
    const AIPersonality unitsStillCount = personalityWith([](AIPersonality& p) {
        p.targeting.championPriority = 2.0;
        p.targeting.unitPriority = 0.8;
    });
    EXPECT_NE(AITactics::chooseBestAttackTarget(*raider(), &unitsStillCount, {goblin()}), nullptr);
}

// Keeps the board the same and changes only the priorities, so a different choice can come from
// nothing but the personality.
TEST(AITacticsAttack, PersonalitiesWeighTheSameStateDifferently) {
    // Priority 6 raises the champion term to 1200, which outweighs the suicide penalty: 1200 +
    // 25.2 + 2 - 1000 = 227.2, against -772.8 without a personality.
    const AIPersonality championHunter = personalityWith([](AIPersonality& p) { p.targeting.championPriority = 6.0; });
    // Here the castle gets 120 × 0.45 + 20 = 74 points and the sturdy unit 20 + 5 × 1 = 25.
    const AIPersonality castleMinded = personalityWith([](AIPersonality& p) {
        p.targeting.castlePriority = 0.45;
        p.targeting.unitPriority = 1.0;
    });
    // The castle stays at 74, but a unit priority of 12 lifts the sturdy unit to 20 + 5 × 12 = 80.
    const AIPersonality unitMinded = personalityWith([](AIPersonality& p) {
        p.targeting.castlePriority = 0.45;
        p.targeting.unitPriority = 12.0;
    });
    // Our champion facing a champion that would kill it: 200 × priority against the suicide penalty.
    const UnitPtr champion = enemyChampion(10);
    const UnitPtr weak = goblin();
    const UnitPtr ourChampion = raider(UnitCategory::champion);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*ourChampion, nullptr, {champion, weak}), weak);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*ourChampion, &championHunter, {champion, weak}), champion);

    // A castle below the castle rule (54 + 20) against a sturdy unit (20 + 5 × unit priority).
    const UnitPtr keep = castle();
    const UnitPtr sturdy = ogre(3);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider(), &castleMinded, {keep, sturdy}), keep);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider(), &unitMinded, {keep, sturdy}), sturdy);
}

// Each kind the attacker lists is rated by the damage left after the target's defence against that
// kind, at 10 points per damage plus 20 for a kill. With no more than one usable kind there is
// nothing to weigh, and no decision is logged.
TEST(AITacticsAttack, DamageKindIsTheHardestHittingOne) {
    auto striker = [](tsl::ordered_map<std::string, int> atk, std::vector<std::string> kinds) {
        return unitOf("Striker", {.card = {.manifestAtk = std::move(atk), .basicAttackManifests = std::move(kinds)},
                                  .at = {7, 7},
                                  .owner = Player::player2});
    };
    // Against the first striker, slash does 5 - 4 = 1 and fire does 3. Fire also uses up the
    // golem's 3 HP, so it scores 30 + 20 = 50.
    const UnitPtr target = unitOf("Golem", {.card = {.manifestDef = {{"slash", 4}}}, .currentHp = 3});
    // With 20 HP neither kind kills, so the tie between equal damages is not disturbed by a kill
    // bonus. Fire wins it as the first entry of the basic attack list, even though slash comes
    // first in the attack map.
    const UnitPtr sturdy = unitOf("Wall", {.card = {.hp = 20}});
    struct Case {
        const char* what;
        UnitPtr attacker;
        UnitPtr target;
        // Empty means that no particular kind is named and the default attack is used.
        std::optional<std::string> kind;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the kind the defence does not blunt",
         striker({{"slash", 5}, {"fire", 3}}, {"slash", "fire"}),
         target,
         "fire",
         {"[AIController] CHOSEN: fire (dmg: 3) (score: 50.0)",
          "[AIController]   Breakdown: damage: +30.0, kill_bonus: +20.0"}},
        {"equal damage keeps the first listed kind",
         striker({{"slash", 3}, {"fire", 3}}, {"fire", "slash"}),
         sturdy,
         "fire",
         {"[AIController] CHOSEN: fire (dmg: 3) (score: 30.0)", "[AIController]   Breakdown: damage: +30.0"}},
        {"only a kind that reaches the target, though another hits harder",
         unitOf("Archer", {.card = {.attackRange = 1,
                                    .manifestAtk = {{"slash", 5}, {"magic", 2}},
                                    .basicAttackManifests = {"slash", "magic"}},
                           .at = {7, 7},
                           .owner = Player::player2,
                           .adjust =
                               [](CardModel& card) {
                                   // With this entry magic reaches the wall three squares away,
                                   // from (7, 7) to (4, 7). Slash has no entry and stays at the
                                   // card's range of 1, so its higher attack does not count. The
                                   // stats must already exist when adjust runs.
                                   card.stats->manifestAttackConfigs =
                                       tsl::ordered_map<std::string, ManifestAttackConfig>{
                                           {"magic", {3, true, "bolt", {}}}};
                               }}),
         unitOf("Far Wall", {.card = {.hp = 20}, .at = {4, 7}}),
         "magic",
         {}},
        {"a single kind gives the default attack", striker({{"slash", 5}}, {"slash"}), target, std::nullopt, {}},
        {"no per-kind attack gives the default attack", raider(), target, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        AttackLogLines log;
        EXPECT_EQ(AITactics::chooseBestAttackManifest(*c.attacker, *c.target), c.kind) << c.what;
        // An empty expected list is also a requirement: where one kind or none is left to choose
        // from, nothing may be logged.
        EXPECT_EQ(log.lines, c.log) << c.what;
    }

    // The combined call joins both decisions: it picks the target, then the kind that works best
    // against it, here fire for the same reason as in the first case.
    const AttackChoice choice = AITactics::chooseBestAttackWithManifest(
        *striker({{"slash", 5}, {"fire", 3}}, {"slash", "fire"}), nullptr, {target});
    EXPECT_EQ(choice.target, target);
    EXPECT_EQ(choice.manifest, "fire");
}

// A card counts as ally-focused when it is a support card, names at least one ally target and
// names nothing else except any. A single enemy-side entry such as unit is enough to rule it out.
TEST(AITacticsAttack, AllyFocusedSupportNamesOnlyAllies) {
    // Builds a card whose effects decide whether it is support, with optional explicit target
    // preferences. Without them the card's tags are left alone, and the preferences inferred from
    // the role apply.
    auto card = [](std::vector<std::string> effects, std::optional<std::vector<std::string>> preferences) {
        testing::UnitCardRecipe recipe{.atk = 1, .def = 1};
        for (const std::string& id : effects)
            recipe.effects.push_back(makeEffect("passive", id));
        return testing::makeUnitCard(recipe, [&](CardModel& c) {
            if (preferences) {
                // The tags are optional, so they are created from an empty object before the
                // preference can be set through them.
                c.aiTags = AITags::fromJson(Json::object());
                c.aiTags->targetPreference = preferences;
            }
        });
    };
    using Prefs = std::vector<std::string>;
    struct Case {
        const char* what;
        std::shared_ptr<const CardModel> card;
        bool allyFocused;
    };
    // The any entry is neutral: beside ally_king it does no harm, but alone it does not make a
    // card ally-focused. The last row shows that naming an ally is not enough without the support
    // role.
    const Case cases[] = {
        {"support with the role's inferred preferences", card({"heal_ally"}, std::nullopt), false},
        {"support that names only an ally unit", card({"heal_ally"}, Prefs{"ally_unit"}), true},
        {"support that also names an ally champion and any", card({"heal_ally"}, Prefs{"ally_king", "any"}), true},
        {"support that also hits units", card({"heal_ally"}, Prefs{"ally_unit", "unit"}), false},
        {"support without allies", card({"heal_ally"}, Prefs{"any"}), false},
        {"not support", card({}, Prefs{"ally_unit"}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AITactics::isAllyFocusedSupport(*c.card), c.allyFocused) << c.what;
}

}  // namespace
}  // namespace quorvane
