/*
 * Checks how buffs, debuffs and damage immunity are put on units and taken off again. The tests
 * hand an effect, a target and a source card straight to the executor, without casting a spell,
 * and then read the unit's own lists, the log and the visual effects played. Log and effect lists
 * are compared in order, so the sequence of calls in a test is part of what it expects. The later
 * tests follow the same path on to the overlay badges, with and without a controller, and the last
 * one covers the text parsers alone.
 */
#include "match/buff_debuff_effect_executor.h"

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "model/card_effect.h"
#include "presentation/unit_overlay_controller.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::packagedCard;
using Lines = std::vector<std::string>;

// The value is optional because cleanse, dispel and immunity also work without one. The target is
// just text on the effect: the unit acted on is the one passed to the executor, so both have to be
// kept in step by the caller.
CardEffect statusEffect(std::string id, std::optional<Json> value, std::optional<std::string> target = "target_unit") {
    CardEffect effect = makeEffect("on_play", std::move(id), std::move(value));
    effect.target = std::move(target);
    return effect;
}

// Makes an entry to put on a unit directly, past the executor. The name is copied into both id and
// name, so moving it into the first would leave the second empty.
BuffDebuffInstance instance(std::string name, BuffDebuffType type, BuffDebuffCategory category) {
    return {.id = name, .type = type, .category = category, .name = name};
}

// Squire stands on player 1's side and Orc on player 2's, which gives the tests an ally and an
// enemy when player 1 acts. The units are fresh for each test, so index 0 of a list is the first
// thing that test applied.
class BuffDebuffEffectTest : public ExecutorFixture {
protected:
    BuffDebuffEffectExecutor executor{match.state(), diagnosticsSink()};
    std::shared_ptr<const CardModel> spell = makeSpellCard(2, "white", "rally");
    UnitRef squire = match.place({.card = {.name = "Squire"}, .at = {9, 9}});
    UnitRef orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {3, 3}});
};

TEST_F(BuffDebuffEffectTest, ABuffIsBuiltFromItsValueMapAndItsLineListsTheChanges) {
    // Set before the buff is applied, because the turn is stamped on the buff at that moment and
    // expected there as 3.
    match.turn(3);
    // The map leaves out the duration mode and the category, so turn based and spiritual are the
    // defaults being tested. The def change of 0 is dropped from the log line, which lists just +2
    // atk.
    executor.executeBuff(
        statusEffect("buff_stats", Json{{"name", "Rage"}, {"stats", {{"atk", 2}, {"def", 0}}}, {"duration", 2}}),
        squire, *spell);
    ASSERT_EQ(squire->buffs.size(), 1u);
    const BuffDebuffInstance& rage = squire->buffs[0];
    EXPECT_EQ(rage.durationMode, DurationMode::turnBased);
    EXPECT_EQ(rage.remainingDuration, 2);
    EXPECT_EQ(rage.maxDuration, 2);
    EXPECT_EQ(rage.category, BuffDebuffCategory::spiritual);
    EXPECT_EQ(rage.sourceCardId, "rally");
    EXPECT_EQ(rage.appliedTurn, 3);
    EXPECT_EQ(squire->effectiveAtkWithItems(), 2);

    // The mode "until_next_dawn" is stored as turn based, while the log line still prints the
    // given text with spaces for underscores. The number 7 among the abilities becomes the text
    // "7". Naming an apply effect replaces the usual buff_apply.
    executor.executeBuff(statusEffect("apply_buff", Json{{"name", "Wings"},
                                                         {"stats", {{"speed", -1}}},
                                                         {"abilities", {"flying", 7}},
                                                         {"duration", 1},
                                                         {"duration_mode", "until_next_dawn"},
                                                         {"category", "holy"},
                                                         {"vfx_apply", "wings_vfx"}}),
                         squire, *spell);
    EXPECT_EQ(squire->buffs[1].durationMode, DurationMode::turnBased);
    EXPECT_EQ(squire->buffs[1].grantedAbilities, (std::vector<std::string>{"flying", "7"}));
    EXPECT_EQ(newLog(), (Lines{"  → Applied Rage to Squire (+2 atk) for 2 turn based",
                               "  → Applied Wings to Squire (-1 speed) [flying, 7] for 1 until next dawn"}));
    EXPECT_EQ(played(), (Lines{"buff_apply", "wings_vfx"}));
}

TEST_F(BuffDebuffEffectTest, ADebuffListsItsStatsDamageOverTimeAndBlockedAbilities) {
    // Without a manifest the damage over time is called true damage. The line lists stats, then
    // damage, then blocked abilities, and ends with the duration.
    executor.executeDebuff(statusEffect("debuff_stats", Json{{"name", "Rot"},
                                                             {"stats", {{"atk", -1}}},
                                                             {"dot_damage", 2},
                                                             {"removed_abilities", {"flying"}},
                                                             {"category", "poison"},
                                                             {"duration", 3},
                                                             {"duration_mode", "battle_based"}}),
                           orc, *spell);
    // Nearly everything is missing here: the name falls back to "Debuff", the line has no duration
    // part, and the category "hex" is stored as a curse. The manifest given replaces the word
    // "true" with "fire".
    executor.executeDebuff(
        statusEffect("apply_debuff", Json{{"dot_damage", 1}, {"dot_manifest", "fire"}, {"category", "hex"}}), orc,
        *spell);
    EXPECT_EQ(newLog(), (Lines{"  → Applied Rot to Orc (-1 atk, 2 true damage/tick, blocks: flying) for 3 battle based",
                               "  → Applied Debuff to Orc (1 fire damage/tick)"}));
    ASSERT_EQ(orc->debuffs.size(), 2u);
    EXPECT_EQ(orc->debuffs[0].category, BuffDebuffCategory::poison);
    EXPECT_EQ(orc->debuffs[0].durationMode, DurationMode::battleBased);
    EXPECT_EQ(orc->debuffs[1].category, BuffDebuffCategory::curse);
    // Each of the two debuffs gives its own entry. They are not summed into one number, as their
    // damage differs in kind.
    EXPECT_EQ(orc->calculateDoT().size(), 2u);
    EXPECT_EQ(played(), (Lines{"debuff_apply", "debuff_apply"}));
}

TEST_F(BuffDebuffEffectTest, TheSameNamedBuffMergesIntoStacksUpToItsMaximum) {
    auto burst = packagedCard("spell_neutral_burst_of_speed");  // +2 speed, +1 move for 1 turn
    executor.executeBuff(burst->effects[0], squire, *burst);
    // Winds the timer down by hand so that the second application has something to restore.
    // Without this the duration would read 1 whether or not it had been refreshed.
    squire->buffs[0].remainingDuration = 0;
    executor.executeBuff(burst->effects[0], squire, *burst);
    ASSERT_EQ(squire->buffs.size(), 1u);
    EXPECT_EQ(squire->buffs[0].stacks, 2);
    EXPECT_EQ(squire->buffs[0].remainingDuration, 1);
    EXPECT_EQ(squire->buffs[0].iconId, "buff_burst_of_speed");

    // At a maximum of one stack the second application adds no stack, but it still renews the
    // timer, from the 1 set by hand back to 2. Stacking and refreshing are thus separate outcomes
    // of a merge.
    const CardEffect once = statusEffect("apply_buff", Json{{"name", "Focus"}, {"max_stacks", 1}, {"duration", 2}});
    executor.executeBuff(once, squire, *spell);
    squire->buffs[1].remainingDuration = 1;
    executor.executeBuff(once, squire, *spell);
    EXPECT_EQ(squire->buffs[1].stacks, 1);
    EXPECT_EQ(squire->buffs[1].remainingDuration, 2);
}

TEST_F(BuffDebuffEffectTest, MissingTargetsAndLegacyValuesChangeNothing) {
    // A bare number and an array are not value maps, so they end in the legacy line and put
    // nothing on the unit. The next two calls pass a proper, empty map with no unit, which singles
    // out the missing target as the reason.
    executor.executeBuff(statusEffect("apply_buff", 3), squire, *spell);
    executor.executeDebuff(statusEffect("apply_debuff", Json::array()), orc, *spell);
    executor.executeBuff(statusEffect("apply_buff", Json::object()), nullptr, *spell);
    executor.executeDebuff(statusEffect("apply_debuff", Json::object()), nullptr, *spell);
    executor.executeCleanse(statusEffect("cleanse_debuffs", std::nullopt), Player::player1, nullptr, *spell);
    executor.executeDispel(statusEffect("dispel_buffs", std::nullopt), Player::player1, nullptr, *spell);
    // The fizzle line says "Divine Intervention" although the source card here is another spell,
    // so that wording belongs to the effect.
    executor.executeGrantImmunity(statusEffect("grant_damage_immunity", std::nullopt), Player::player1, nullptr,
                                  *spell);
    EXPECT_EQ(newLog(),
              (Lines{"  → Buff applied (legacy - effect not fully configured)",
                     "  → Debuff applied (legacy - effect not fully configured)", "  → Buff fizzled: no valid target",
                     "  → Debuff fizzled: no valid target", "  → Cleanse fizzled: no valid target",
                     "  → Dispel fizzled: no valid target", "  → Divine Intervention fizzled: no valid target"}));
    EXPECT_TRUE(squire->buffs.empty());
    EXPECT_TRUE(orc->debuffs.empty());
}

TEST_F(BuffDebuffEffectTest, CleanseTakesAnAllysDebuffsAndDispelAnEnemysBuffsByCategory) {
    // The sides are crossed on purpose: player 1 cleanses an enemy, dispels an ally and protects
    // an enemy. All three are refused with a line of their own.
    executor.executeCleanse(statusEffect("cleanse_debuffs", std::nullopt), Player::player1, orc, *spell);
    executor.executeDispel(statusEffect("dispel_buffs", std::nullopt), Player::player1, squire, *spell);
    executor.executeGrantImmunity(statusEffect("grant_damage_immunity", std::nullopt), Player::player1, orc, *spell);
    EXPECT_EQ(newLog(),
              (Lines{"  → Cleanse fizzled: can only cleanse allies", "  → Dispel fizzled: can only dispel enemies",
                     "  → Divine Intervention fizzled: can only target allies"}));

    executor.executeCleanse(statusEffect("cleanse_debuffs", std::nullopt), Player::player1, squire, *spell);
    EXPECT_EQ(newLog(), Lines{"  → Squire had no debuffs to cleanse"});
    // The single entry shows two things: the three refused calls above played nothing, and a
    // cleanse that finds no debuffs still shows its light.
    EXPECT_EQ(played(), Lines{"cleanse_light"});

    orc->addBuff(instance("Guard", BuffDebuffType::buff, BuffDebuffCategory::physical));
    orc->addBuff(instance("Brace", BuffDebuffType::buff, BuffDebuffCategory::physical));
    orc->addBuff(instance("Arcane", BuffDebuffType::buff, BuffDebuffCategory::magical));
    executor.executeDispel(statusEffect("dispel_buffs", Json{{"max_removed", 1}}, "target_enemy_unit"), Player::player1,
                           orc, *spell);
    EXPECT_EQ(newLog(), Lines{"  → Dispelled 2 buff(s) from Orc"});
    ASSERT_EQ(orc->buffs.size(), 1u);
    EXPECT_EQ(orc->buffs[0].name, "Arcane");

    squire->addDebuff(instance("Plague", BuffDebuffType::debuff, BuffDebuffCategory::disease));
    squire->addDebuff(instance("Hex", BuffDebuffType::debuff, BuffDebuffCategory::curse));
    BuffDebuffInstance stuck = instance("Doom", BuffDebuffType::debuff, BuffDebuffCategory::curse);
    // Doom has the same category as Hex, so this flag is the one thing that sets them apart when
    // the cleanse runs.
    stuck.canBeDispelled = false;
    squire->addDebuff(stuck);
    auto purifying = packagedCard("spell_white_039");  // categories ["debuff", "curse"], at most 2
    // Of three debuffs just Hex goes. Plague is a disease, which the card's list does not reach,
    // and Doom can't be dispelled. The limit of 2 is not used up, and 3 - 1 = 2 remain, with
    // Plague still first.
    executor.executeCleanse(purifying->effects[0], Player::player1, squire, *purifying);
    EXPECT_EQ(newLog(), Lines{"  → Cleansed 1 debuff(s) from Squire"});
    ASSERT_EQ(squire->debuffs.size(), 2u);
    EXPECT_EQ(squire->debuffs[0].name, "Plague");
}

TEST_F(BuffDebuffEffectTest, DivineProtectionLastsTheCycleTurnsOrForGood) {
    // The packaged card's protection is stored as battle based with a count of 1, and the log line
    // words that as "until end of cycle".
    auto intervention = packagedCard("spell_white_045");
    executor.executeGrantImmunity(intervention->effects[0], Player::player1, squire, *intervention);
    const BuffDebuffInstance& protection = squire->buffs[0];
    EXPECT_EQ(protection.name, "Divine Protection");
    EXPECT_EQ(protection.durationMode, DurationMode::battleBased);
    EXPECT_EQ(protection.remainingDuration, 1);
    EXPECT_EQ(protection.iconId, "buff_divine_protection");
    EXPECT_TRUE(squire->isDamageImmune());

    // New units are used because a buff of the same name merges into the one already there. On
    // Squire the later durations would meet the first Divine Protection instead of creating their
    // own.
    auto archer = match.place({.card = {.name = "Archer"}, .at = {9, 10}});
    auto monk = match.place({.card = {.name = "Monk"}, .at = {9, 11}});
    CardEffect turns = statusEffect("grant_damage_immunity", std::nullopt);
    // The duration is text on the effect itself, not part of a value map. A number such as "3"
    // becomes that many turns.
    turns.duration = "3";
    executor.executeGrantImmunity(turns, Player::player1, archer, *spell);
    EXPECT_EQ(archer->buffs[0].durationMode, DurationMode::turnBased);
    EXPECT_EQ(archer->buffs[0].remainingDuration, 3);
    turns.duration = "permanent";
    executor.executeGrantImmunity(turns, Player::player1, monk, *spell);
    EXPECT_EQ(monk->buffs[0].durationMode, DurationMode::permanent);
    // A permanent buff holds no remaining duration at all, as opposed to zero, so code that counts
    // durations down has to test for a value first.
    EXPECT_FALSE(monk->buffs[0].remainingDuration.has_value());

    EXPECT_EQ(newLog(), (Lines{"  → Squire gained Divine Protection (damage immunity until end of cycle)",
                               "  → Archer gained Divine Protection (damage immunity for 3 turns)",
                               "  → Monk gained Divine Protection (damage immunity)"}));
    EXPECT_EQ(played(), (Lines{"divine_intervention", "divine_intervention", "divine_intervention"}));
}

TEST_F(BuffDebuffEffectTest, ABuffsShieldMapAddsAShieldAfterTheBuffLine) {
    // The shield is logged on a line of its own, after the buff. With an amount of 0 the buff is
    // still applied, but neither the line nor a shield appears, so the unit ends with one shield
    // from two calls.
    executor.executeBuff(statusEffect("apply_buff", Json{{"name", "Aegis"}, {"shield", {{"amount", 2}}}}), squire,
                         *spell);
    executor.executeBuff(statusEffect("apply_buff", Json{{"name", "Hollow"}, {"shield", {{"amount", 0}}}}), squire,
                         *spell);
    EXPECT_EQ(newLog(),
              (Lines{"  → Applied Aegis to Squire", "  → Also applied 2 shield", "  → Applied Hollow to Squire"}));
    ASSERT_EQ(squire->shields.size(), 1u);
    EXPECT_EQ(squire->shields[0].type, ShieldType::permanent);
    EXPECT_EQ(squire->shields[0].currentValue, 2);
}

TEST_F(BuffDebuffEffectTest, WithoutAnOverlayControllerTheSyncOnlyReportsTheSkip) {
    // Has to come before the buff, as the overlay sync runs as part of applying it.
    match.context().events = nullptr;  // nobody watches the match
    auto sharpen = packagedCard("spell_neutral_sharpen_blade");
    executor.executeBuff(sharpen->effects[0], squire, *sharpen);
    EXPECT_EQ(diagnostics, (Lines{"[BuffDebuff] _syncBuffDebuffOverlays: unit=Squire, controller=NULL",
                                  "[BuffDebuff]   -> Skipped: unitOverlayController is NULL"}));
    // The buff itself must work although the badges were skipped: presentation is optional, the
    // change to the unit is not.
    EXPECT_EQ(squire->getEffectiveManifestAtk("slash"), 2);
}

TEST_F(BuffDebuffEffectTest, AnOverlayControllerGetsABadgeForEveryBuffAndDebuff) {
    UnitOverlayController overlays;
    // The match's event side now holds the address of a local object, so the controller must stay
    // alive for as long as effects are applied in this test.
    testing::presentEvents(match.context())->overlays = &overlays;
    // Built after the controller is attached, so the executor finds it from its first buff on. The
    // fixture's own executor is not used here.
    BuffDebuffEffectExecutor withOverlays{match.state(), diagnosticsSink()};
    withOverlays.executeBuff(
        statusEffect("buff_stats", Json{{"name", "Rage"}, {"stats", {{"atk", 2}}}, {"duration", 2}}), squire, *spell);
    withOverlays.executeDebuff(
        statusEffect("debuff_stats", Json{{"name", "Hollow"}, {"stats", {{"def", -1}}}, {"duration", 2}}), squire,
        *spell);
    ASSERT_EQ(overlays.getOverlaysForUnit(squire->instanceId).size(), 2u);
    // The sync counts all of the unit's badges, not just the newest. After one buff and one debuff
    // the final line therefore reports 2.
    EXPECT_EQ(diagnostics.back(), "[BuffDebuff]   -> Overlay sync complete. Overlays of the unit: 2");
}

TEST(BuffDebuffParsing, UnknownTextsFallBackToTheirDefaults) {
    using E = BuffDebuffEffectExecutor;
    EXPECT_EQ(E::parseDurationMode("end_of_turn"), DurationMode::endOfTurn);
    // Not a known mode, so it becomes turn based. The text is accepted without an error, which
    // means a misspelt mode in card data shows up only as different behaviour.
    EXPECT_EQ(E::parseDurationMode("stacking"), DurationMode::turnBased);
    EXPECT_EQ(E::parseBuffCategory("magical"), BuffDebuffCategory::magical);
    // Buffs and debuffs have separate sets of categories. Poison is valid for a debuff, as the Rot
    // test shows, but unknown to the buff parser, which answers spiritual.
    EXPECT_EQ(E::parseBuffCategory("poison"), BuffDebuffCategory::spiritual);
    EXPECT_EQ(E::parseDebuffCategory("disease"), BuffDebuffCategory::disease);
    // The word "debuff" is not a category of its own and turns into curse, the default for
    // debuffs.
    EXPECT_EQ(E::parseDebuffCategory("debuff"), BuffDebuffCategory::curse);
}

}  // namespace
}  // namespace quorvane
