/*
 * Checks the card effects that fire around an attack: pushes and curses when it starts, thorns
 * when the defender is struck, poison and other debuffs when it hits. The helpers place units on a
 * match and call CombatTriggerSystem with a fixed turn and phase. The results describe moves,
 * debuffs and messages without applying them, so a test that needs an earlier debuff in place adds
 * it to the defender itself. Packaged cards check real card data, and handmade effects cover the
 * edge cases.
 */
#include "rules/combat_trigger_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/virtual_clock.h"
#include "model/card_model.h"
#include "model/match_id_source.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::MatchFixture;
using testing::packagedCard;

// Adds the stack cap to what makeEffect builds. Left out, the cap stays unset, which curse and
// poison treat differently: a curse then gets a cap of 1, a poison none.
CardEffect effectWith(std::string trigger, std::string id, std::optional<Json> value,
                      std::optional<int> maxStacks = std::nullopt) {
    CardEffect effect = makeEffect(std::move(trigger), std::move(id), std::move(value));
    effect.maxStacks = maxStacks;
    return effect;
}

// Default cells put the attacker directly below the defender, so a push goes up the board towards
// row 0. The id "striker" ends up as a debuff's source card, the name "Striker" in the messages.
UnitRef attackerIn(MatchFixture& match, std::vector<CardEffect> effects, Position at = {8, 7}) {
    return match.place({.card = {.id = "striker", .name = "Striker", .effects = std::move(effects)}, .at = at});
}

UnitRef defenderIn(MatchFixture& match, Position at = {7, 7}, std::vector<CardEffect> effects = {}) {
    return match.place({.card = {.id = "target", .name = "Target", .effects = std::move(effects)},
                        .owner = Player::player2,
                        .at = at});
}

// What the combat executor passes: a board cell that no unit stands on.
CombatTriggerSystem::CellTest freeCellsOf(MatchFixture& match) {
    return [&match](Position cell) {
        return cell.row >= 0 && cell.row < 15 && cell.col >= 0 && cell.col < 15 && !match->getUnitAt(cell);
    };
}

// 4 is the turn and 5 the battle phase; the debuff checks below expect these very numbers, so
// change them together.
OnAttackResult onAttack(MatchFixture& match, const UnitRef& attacker, const UnitRef& defender) {
    return CombatTriggerSystem::processOnAttackEffects(*attacker, *defender, freeCellsOf(match), 4, 5,
                                                       match.context().ids);
}

// Damage defaults to 3 because on-hit effects need damage above zero; passing 0 stands for a hit
// that did nothing.
OnHitResult onHit(MatchFixture& match, const UnitRef& attacker, const UnitRef& defender, std::int64_t damage = 3) {
    return CombatTriggerSystem::processOnHitEffects(*attacker, 4, 5, damage, *defender, match.context().ids);
}

TEST(CombatTriggerTest, PackagedWingBuffetPushesTheTargetOneCellAway) {
    MatchFixture match;
    auto griffin = match.place({.cardRef = packagedCard("minor_arcana/unit_white_012"), .at = {8, 7}});
    auto target = defenderIn(match);
    // The push direction runs from the attacker at row 8 to the target at row 7, so one step
    // further is row 6.
    OnAttackResult result = onAttack(match, griffin, target);
    EXPECT_TRUE(result.pushed);
    EXPECT_TRUE(result.hasEffects());
    EXPECT_EQ(result.newPosition, Position(6, 7));
    EXPECT_TRUE(result.debuffs.empty());
    EXPECT_EQ(result.messages, std::vector<std::string>{"Dawn Griffin pushed Target back 1 tile(s)"});
    EXPECT_EQ(target->position, Position(7, 7)) << "the executor moves the defender";
}

TEST(CombatTriggerTest, PushStopsBeforeTheFirstRefusedCellAndCountsTheLargerDifference) {
    struct Case {
        const char* name;
        Position attacker;
        Position defender;
        Json value;
        std::optional<Position> blocker;
        std::optional<Position> expected;  // none: not pushed
        const char* message;
    };
    // Each step moves by the sign of the row and column differences, so the offset (-2, -1) in the
    // knight's row becomes (-1, -1) and ends at (6, 6). The count in the message is the larger of
    // the two differences, which makes two diagonal steps "2" and not 4. A push does not jump over
    // a blocker, and the 3.9 in the map is cut to 3.
    const Case cases[] = {
        {"second step occupied", {8, 7}, {7, 7}, 2, Position{5, 7}, Position{6, 7}, "back 1 tile(s)"},
        {"along the row only", {7, 5}, {7, 6}, 2, std::nullopt, Position{7, 8}, "back 2 tile(s)"},
        {"diagonal moves row and column", {9, 9}, {8, 8}, 2, std::nullopt, Position{6, 6}, "back 2 tile(s)"},
        {"knight's offset moves diagonally", {9, 8}, {7, 7}, 1, std::nullopt, Position{6, 6}, "back 1 tile(s)"},
        {"first cell occupied", {8, 7}, {7, 7}, 3, Position{6, 7}, std::nullopt, ""},
        {"board edge", {1, 7}, {0, 7}, 1, std::nullopt, std::nullopt, ""},
        {"distance from a map",
         {8, 7},
         {7, 7},
         Json{{"distance", 3.9}},
         std::nullopt,
         Position{4, 7},
         "back 3 tile(s)"},
        {"zero distance", {8, 7}, {7, 7}, 0, std::nullopt, std::nullopt, ""},
        {"negative distance", {8, 7}, {7, 7}, -2, std::nullopt, std::nullopt, ""},
        {"text value keeps the default 1", {8, 7}, {7, 7}, "3", std::nullopt, Position{6, 7}, "back 1 tile(s)"},
    };
    for (const Case& c : cases) {
        // A new match per row, so that no unit or blocker is left over from the row before.
        MatchFixture match;
        auto attacker = attackerIn(match, {makeEffect("on_attack", "push_back", c.value)}, c.attacker);
        auto defender = defenderIn(match, c.defender);
        if (c.blocker)
            match.place({.card = {.id = "rock"}, .at = *c.blocker});
        OnAttackResult result = onAttack(match, attacker, defender);
        EXPECT_EQ(result.pushed, c.expected.has_value()) << c.name;
        EXPECT_EQ(result.newPosition, c.expected) << c.name;
        // A push that cannot move is no effect at all: no flag, no cell and no message.
        EXPECT_EQ(result.hasEffects(), c.expected.has_value()) << c.name;
        if (c.expected)
            EXPECT_EQ(result.messages, std::vector<std::string>{std::string("Striker pushed Target ") + c.message})
                << c.name;
        else
            EXPECT_TRUE(result.messages.empty()) << c.name;
    }
}

TEST(CombatTriggerTest, EveryPushStartsFromTheOriginalCellAndTheLastMovingOneWins) {
    MatchFixture match;
    // The push of 3 alone would end at (4, 7). The push of 1 starts again from (7, 7) and replaces
    // it with (6, 7); chained, the two would reach (3, 7). The push of 0 moves nothing, so it
    // neither clears the earlier result nor adds a message.
    auto attacker = attackerIn(match, {makeEffect("on_attack", "push_back", 3), makeEffect("on_attack", "push_back", 1),
                                       makeEffect("on_attack", "push_back", 0)});
    auto defender = defenderIn(match);
    OnAttackResult result = onAttack(match, attacker, defender);
    EXPECT_EQ(result.newPosition, Position(6, 7));
    EXPECT_EQ(result.messages, (std::vector<std::string>{"Striker pushed Target back 3 tile(s)",
                                                         "Striker pushed Target back 1 tile(s)"}));
}

TEST(CombatTriggerTest, CurseLowersAllNineManifestsForTwoTurns) {
    MatchFixture match;
    // The value 2 is the size of the penalty and 3 the stack cap. deal_damage shares the trigger
    // but is not handled at this stage, so it leaves no message.
    auto attacker =
        attackerIn(match, {effectWith("on_attack", "curse", 2, 3), makeEffect("on_attack", "deal_damage", 5)});
    auto defender = defenderIn(match);
    OnAttackResult result = onAttack(match, attacker, defender);
    EXPECT_FALSE(result.pushed);
    EXPECT_TRUE(result.hasEffects());
    // Stops the test here if the list has another size, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(result.debuffs.size(), 1u);
    const BuffDebuffInstance& curse = result.debuffs.front();
    // The id is generated, so just its prefix is fixed here; that ids differ is checked at the
    // end.
    EXPECT_TRUE(curse.id.starts_with("bd_")) << curse.id;
    EXPECT_EQ(curse.type, BuffDebuffType::debuff);
    EXPECT_EQ(curse.category, BuffDebuffCategory::curse);
    EXPECT_EQ(curse.name, "Cursed");
    EXPECT_EQ(curse.description, "All ATK manifests reduced by 2");
    EXPECT_EQ(curse.sourceCardId, "striker");
    EXPECT_EQ(curse.sourceName, "Striker");
    EXPECT_EQ(curse.iconId, "debuff_curse");
    EXPECT_EQ(curse.durationMode, DurationMode::turnBased);
    EXPECT_EQ(curse.remainingDuration, 2);
    EXPECT_EQ(curse.maxDuration, 2);
    EXPECT_EQ(curse.stacks, 1);
    EXPECT_EQ(curse.maxStacks, 3);
    EXPECT_TRUE(curse.canBeDispelled);
    EXPECT_TRUE(curse.visibleToEnemy);
    EXPECT_EQ(curse.appliedTurn, 4);
    EXPECT_EQ(curse.appliedBattlePhase, 5);
    EXPECT_EQ(curse.applyVfxId, "curse_apply");
    // The curse works through manifest attack alone, so general stats and manifest defence must
    // stay untouched.
    EXPECT_TRUE(curse.statModifiers.empty());
    EXPECT_TRUE(curse.manifestDefModifiers.empty());
    EXPECT_EQ(curse.manifestAtkModifiers, (StatMap{{"slash", -2},
                                                   {"stab", -2},
                                                   {"crush", -2},
                                                   {"fire", -2},
                                                   {"shock", -2},
                                                   {"magic", -2},
                                                   {"poison", -2},
                                                   {"psychic", -2},
                                                   {"void", -2}}));
    EXPECT_EQ(result.messages,
              std::vector<std::string>{"Striker cursed Target (-2 to all ATK manifests until end of next turn)"});

    // Stands at (7, 6) because the first attacker already holds (8, 7). With neither value nor cap
    // given, both fall back to 1.
    auto plain = attackerIn(match, {makeEffect("on_attack", "curse")}, {7, 6});
    OnAttackResult defaults = onAttack(match, plain, defender);
    ASSERT_EQ(defaults.debuffs.size(), 1u);
    EXPECT_EQ(defaults.debuffs.front().maxStacks, 1);
    EXPECT_EQ(defaults.debuffs.front().manifestAtkModifiers.at("void"), -1);
    // Two curses from separate calls need separate ids, or they could not be told apart on one
    // defender.
    EXPECT_NE(defaults.debuffs.front().id, curse.id);
}

TEST(CombatTriggerTest, PackagedThornsAnswerOnlyAdjacentAttackers) {
    MatchFixture match;
    auto attacker = attackerIn(match, {});
    auto fiend =
        match.place({.cardRef = packagedCard("minor_arcana/unit_black_004"), .owner = Player::player2, .at = {7, 7}});
    // Its passive "counter_damage" is not a when-attacked effect.
    WhenAttackedResult adjacent = CombatTriggerSystem::processWhenAttackedEffects(*attacker, 1, *fiend);
    EXPECT_EQ(adjacent.damage, 1);
    EXPECT_EQ(adjacent.messages, std::vector<std::string>{"Thorn Fiend dealt 1 counter damage to Striker"});
    WhenAttackedResult distant = CombatTriggerSystem::processWhenAttackedEffects(*attacker, 2, *fiend);
    EXPECT_EQ(distant.damage, 0);
    EXPECT_TRUE(distant.messages.empty());
}

TEST(CombatTriggerTest, WhenAttackedAmountsAddUp) {
    MatchFixture match;
    auto attacker = attackerIn(match, {});
    auto defender =
        defenderIn(match, {7, 7},
                   {makeEffect("when_attacked", "thorns", 2), makeEffect("when_attacked", "counter_damage", 1.9),
                    makeEffect("when_attacked", "counter_damage"), makeEffect("when_attacked", "heal", 4)});
    // 2, then 1.9 cut to 1, then 1 for the effect without a value, add up to 4. The heal has the
    // right trigger but is not a counter effect, so it adds neither damage nor a message. Distance
    // 0 still counts as close enough.
    WhenAttackedResult result = CombatTriggerSystem::processWhenAttackedEffects(*attacker, 0, *defender);
    EXPECT_EQ(result.damage, 4);
    // Each effect writes its own line with its own amount, even where two lines come out the same.
    EXPECT_EQ(result.messages, (std::vector<std::string>{"Target dealt 2 counter damage to Striker",
                                                         "Target dealt 1 counter damage to Striker",
                                                         "Target dealt 1 counter damage to Striker"}));
}

TEST(CombatTriggerTest, IntValueReadsNumbersAndTheFirstNumericAmountKey) {
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3. In a map a key whose value is
    // not a number is passed over, so "value": "x" leaves the 5.5 under "damage" to be read, and a
    // name outside the known keys, like heal_amount, gives nothing. 1e300 does not fit in 64 bits,
    // so it yields no value instead of an undefined conversion.
    const std::pair<Json, std::optional<std::int64_t>> cases[] = {
        {3, 3},
        {2.9, 2},
        {-2.9, -2},
        {Json{{"amount", 4}, {"value", 9}}, 4},
        {Json{{"value", "x"}, {"damage", 5.5}, {"distance", 1}}, 5},
        {Json{{"distance", 2}}, 2},
        {Json{{"heal_amount", 2}}, std::nullopt},
        {"3", std::nullopt},
        {true, std::nullopt},
        {Json::array({1}), std::nullopt},
        {1e300, std::nullopt},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(CombatTriggerSystem::getIntValue(value), expected) << value.dump();
}

TEST(CombatTriggerTest, PackagedPlagueBitePoisonsOnceAndStillReportsLaterHits) {
    MatchFixture match;
    auto rat = match.place({.cardRef = packagedCard("minor_arcana/unit_black_002"), .at = {8, 7}});
    auto defender = defenderIn(match);

    // A hit with no damage sets off no on-hit effect, so the poison is neither applied nor
    // reported.
    EXPECT_FALSE(onHit(match, rat, defender, 0).hasEffects());
    EXPECT_TRUE(onHit(match, rat, defender, 0).messages.empty());

    OnHitResult first = onHit(match, rat, defender);
    EXPECT_TRUE(first.hasEffects());
    EXPECT_TRUE(first.poisoned);
    EXPECT_EQ(first.poisonStacks, 1);
    EXPECT_EQ(first.messages, std::vector<std::string>{"Plague Rat poisoned Target"});
    ASSERT_EQ(first.debuffs.size(), 1u);
    const BuffDebuffInstance& poison = first.debuffs.front();
    EXPECT_EQ(poison.category, BuffDebuffCategory::poison);
    EXPECT_EQ(poison.name, "Poisoned");
    // The source is the card's own id, without the folder part used to look it up.
    EXPECT_EQ(poison.sourceCardId, "unit_black_002");
    EXPECT_EQ(poison.iconId, "debuff_poison");
    EXPECT_EQ(poison.durationMode, DurationMode::permanent);
    // A permanent debuff has no turns to count down, so the duration is unset rather than 0.
    EXPECT_EQ(poison.remainingDuration, std::nullopt);
    EXPECT_EQ(poison.maxStacks, 3);
    EXPECT_EQ(poison.dotDamage, 1);
    EXPECT_EQ(poison.dotManifest, std::nullopt);
    EXPECT_EQ(poison.tickVfxId, "poison_tick");
    EXPECT_EQ(poison.appliedTurn, 4);

    // The hit above merely returned the poison; the defender carries it from here on, and that is
    // what the next hit finds.
    defender->addDebuff(poison);
    OnHitResult again = onHit(match, rat, defender);
    // poisoned and the message report that the bite worked, while the empty list says there is
    // nothing new to add. The poison already present came from the same card and has a cap of 3.
    EXPECT_TRUE(again.poisoned);
    EXPECT_TRUE(again.debuffs.empty());
    EXPECT_EQ(again.messages, std::vector<std::string>{"Plague Rat poisoned Target"});
}

TEST(CombatTriggerTest, PoisonFromTheSameCardAddsAnotherDebuffOnlyWhenItsStackCapIsOneOrLess) {
    struct Case {
        const char* name;
        std::optional<std::string> existingSource;  // none: no poison on the defender
        // This is the cap on the poison already on the defender. The attacker's own effect has
        // none, so the outcome depends on the existing debuff.
        std::optional<std::int64_t> existingCap;
        bool adds;
    };
    // The rule needs both parts to hold before it withholds a new debuff: the same source card,
    // and a cap that is unset or above 1. With a cap of 1, or with a poison from another card, a
    // separate debuff is returned.
    const Case cases[] = {
        {"no poison yet", std::nullopt, std::nullopt, true},
        {"same card, no cap", "striker", std::nullopt, false},
        {"same card, cap 3", "striker", 3, false},
        {"same card, cap 1", "striker", 1, true},
        {"another card's poison", "other", std::nullopt, true},
    };
    for (const Case& c : cases) {
        MatchFixture match;
        // The amount sits in a map here, so the 2 expected below is read from its "damage" key.
        auto attacker = attackerIn(match, {effectWith("on_hit", "poison", Json{{"damage", 2}})});
        auto defender = defenderIn(match);
        if (c.existingSource)
            defender->addDebuff({.id = "bd_old",
                                 .type = BuffDebuffType::debuff,
                                 .category = BuffDebuffCategory::poison,
                                 .name = "Old poison",
                                 .sourceCardId = c.existingSource,
                                 .maxStacks = c.existingCap});
        OnHitResult result = onHit(match, attacker, defender);
        EXPECT_TRUE(result.poisoned) << c.name;
        // The size is asserted before front() is read. A failure ends the whole test, so later
        // rows are not run.
        ASSERT_EQ(result.debuffs.size(), c.adds ? 1u : 0u) << c.name;
        if (c.adds) {
            EXPECT_EQ(result.debuffs.front().dotDamage, 2) << c.name;
            EXPECT_EQ(result.debuffs.front().maxStacks, std::nullopt) << c.name;
        }
    }
}

TEST(CombatTriggerTest, ApplyDebuffBuildsTheDescribedDebuffFromOnHitAndPassiveEffects) {
    MatchFixture match;
    // Two entries are mistyped on purpose: the text under "note" in stat_modifiers and the number
    // 3 in removed_abilities. Each is dropped by itself while its neighbours are kept.
    const Json description = {{"name", "Frostbite"},
                              {"category", "spiritual"},
                              {"duration_mode", "battleBased"},
                              {"duration", 3},
                              {"stat_modifiers", {{"move", -1}, {"note", "x"}}},
                              {"manifest_atk_modifiers", {{"fire", -2}}},
                              {"manifest_def_modifiers", {{"shock", -1}}},
                              {"removed_abilities", {"flying", 3}},
                              {"dot_damage", 1},
                              {"dot_manifest", "magic"},
                              {"description", "Chilled to the bone"},
                              {"icon_id", "debuff_frost"},
                              {"stacks", 2},
                              {"max_stacks", 4},
                              {"apply_vfx", "frost_apply"},
                              {"tick_vfx", "frost_tick"},
                              {"expire_vfx", "frost_expire"}};
    // Just the passive effect yields a debuff. "Weakness" is plain text and not a map, so it
    // describes nothing, and the on_attack effect belongs to the earlier stage. A single message
    // and a single debuff prove both are left out.
    auto attacker = attackerIn(
        match, {makeEffect("passive", "apply_debuff", description), makeEffect("on_hit", "apply_debuff", "Weakness"),
                makeEffect("on_attack", "apply_debuff", description)});
    auto defender = defenderIn(match);
    OnHitResult result = onHit(match, attacker, defender);
    // A described debuff is not poison, even though it deals damage over time, so the poison flag
    // and count stay at rest.
    EXPECT_FALSE(result.poisoned);
    EXPECT_EQ(result.poisonStacks, 0);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Striker applied Frostbite to Target"});
    ASSERT_EQ(result.debuffs.size(), 1u);
    const BuffDebuffInstance& debuff = result.debuffs.front();
    EXPECT_EQ(debuff.type, BuffDebuffType::debuff);
    EXPECT_EQ(debuff.category, BuffDebuffCategory::spiritual);
    EXPECT_EQ(debuff.durationMode, DurationMode::battleBased);
    // The one "duration" entry fills both the remaining and the maximum duration.
    EXPECT_EQ(debuff.remainingDuration, 3);
    EXPECT_EQ(debuff.maxDuration, 3);
    // "note" is gone because its value is no number; "move" survives.
    EXPECT_EQ(debuff.statModifiers, (StatMap{{"move", -1}}));
    EXPECT_EQ(debuff.manifestAtkModifiers, (StatMap{{"fire", -2}}));
    EXPECT_EQ(debuff.manifestDefModifiers, (StatMap{{"shock", -1}}));
    EXPECT_EQ(debuff.removedAbilities, std::vector<std::string>{"flying"});
    EXPECT_TRUE(debuff.grantedAbilities.empty());
    EXPECT_EQ(debuff.dotDamage, 1);
    EXPECT_EQ(debuff.dotManifest, "magic");
    EXPECT_EQ(debuff.description, "Chilled to the bone");
    EXPECT_EQ(debuff.iconId, "debuff_frost");
    EXPECT_EQ(debuff.stacks, 2);
    EXPECT_EQ(debuff.maxStacks, 4);
    EXPECT_EQ(debuff.applyVfxId, "frost_apply");
    EXPECT_EQ(debuff.tickVfxId, "frost_tick");
    EXPECT_EQ(debuff.expireVfxId, "frost_expire");
    EXPECT_EQ(debuff.sourceCardId, "striker");
    EXPECT_EQ(debuff.sourceName, "Striker");
    EXPECT_EQ(debuff.appliedTurn, 4);
    EXPECT_EQ(debuff.appliedBattlePhase, 5);
}

TEST(CombatTriggerTest, DebuffDescriptionNamesAreExactAndMistypedKeysCountAsAbsent) {
    VirtualClock clock;
    MatchIdSource ids{clock};
    // Every value here has the wrong type or an unknown spelling. "Curse" fails on its capital
    // letter, and "battle_based" is not the accepted "battleBased".
    const Json description = {{"name", 7},
                              {"category", "Curse"},
                              {"duration_mode", "battle_based"},
                              {"duration", "3"},
                              {"stat_modifiers", Json::array({1})},
                              {"stacks", 2.5},
                              {"dot_damage", "2"},
                              {"icon_id", false}};
    // This function takes the battle phase before the turn, the opposite of the on-attack and
    // on-hit calls: 2 ends up as the phase and 3 as the turn. The differing numbers make a swap
    // visible.
    BuffDebuffInstance debuff = CombatTriggerSystem::createDebuffFromValue(2, 3, "card", "Card", description, ids);
    EXPECT_EQ(debuff.name, "Debuff");
    // Unknown names fall back to fixed defaults, magical and turn-based, instead of rejecting the
    // debuff.
    EXPECT_EQ(debuff.category, BuffDebuffCategory::magical);
    EXPECT_EQ(debuff.durationMode, DurationMode::turnBased);
    // The text "3" is not read as a number, so a turn-based debuff can come out with no duration
    // at all.
    EXPECT_EQ(debuff.remainingDuration, std::nullopt);
    EXPECT_TRUE(debuff.statModifiers.empty());
    // 2.5 is not cut to 2 as getIntValue would do: a fractional stack count is treated as absent,
    // which leaves the default of 1.
    EXPECT_EQ(debuff.stacks, 1);
    // Absent numbers and icons stay unset rather than becoming 0 or an empty text, so a reader of
    // the debuff can tell them from real values.
    EXPECT_EQ(debuff.dotDamage, std::nullopt);
    EXPECT_EQ(debuff.iconId, std::nullopt);
    EXPECT_EQ(debuff.appliedTurn, 3);
    EXPECT_EQ(debuff.appliedBattlePhase, 2);
    EXPECT_TRUE(debuff.canBeDispelled);
    EXPECT_TRUE(debuff.visibleToEnemy);
}

}  // namespace
}  // namespace quorvane
