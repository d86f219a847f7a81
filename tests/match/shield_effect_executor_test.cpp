/*
 * Casts shield effects on one placed unit and compares the ShieldInstance it receives, the match
 * log and the diagnostics. Most effects are built by hand through shieldEffect, and one comes from
 * a packaged card. The executor works on the state of the fixture's match, so successive casts
 * within a test pile up on the same Squire, and newLog hands back just the lines added since it
 * was last asked. The final test needs no match and checks stat naming alone.
 */
#include "match/shield_effect_executor.h"

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "model/card_effect.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::packagedCard;
using Lines = std::vector<std::string>;

StatModTemplate statChanges(tsl::ordered_map<std::string, int> changes) {
    StatModTemplate mods;
    mods.statChanges = std::move(changes);
    return mods;
}

// Passing nullopt as the value leaves the amount to another field, as the stat modifier test does
// with intValue.
CardEffect shieldEffect(std::optional<std::string> target, std::optional<Json> value) {
    CardEffect effect = makeEffect("on_play", "apply_shield", std::move(value));
    effect.target = std::move(target);
    return effect;
}

class ShieldEffectTest : public ExecutorFixture {
protected:
    // match belongs to the base class, so it is already built when this initializer asks for its
    // state.
    ShieldEffectExecutor executor{match.state(), diagnosticsSink()};
    std::shared_ptr<const CardModel> spell = makeSpellCard(2, "white", "aegis");
    UnitRef squire = match.place({.card = {.name = "Squire"}});
};

TEST_F(ShieldEffectTest, AnIntegerGivesAPermanentShieldAndEveryCastAddsAnotherInFront) {
    // Sets the number that appliedBattlePhase must carry later, so the shield has to record the
    // current turn.
    match.turn(4);
    executor.execute(shieldEffect("target_unit", 3), squire, *spell);
    executor.execute(shieldEffect("target_unit", 3), squire, *spell);
    ASSERT_EQ(squire->shields.size(), 2u);
    const ShieldInstance& newest = squire->shields.front();
    EXPECT_EQ(newest.type, ShieldType::permanent);
    EXPECT_EQ(newest.currentValue, 3);
    EXPECT_EQ(newest.maxValue, 3);
    EXPECT_FALSE(newest.remainingDuration.has_value());
    EXPECT_TRUE(newest.isUniversal());
    EXPECT_EQ(newest.appliedBattlePhase, 4);
    EXPECT_EQ(newest.sourceCardId, "aegis");
    // Both casts are identical, so the id is what tells the two shields apart.
    EXPECT_NE(newest.id, squire->shields.back().id);
    EXPECT_EQ(newLog(), (Lines{"  → Applied 3 shield to Squire", "  → Applied 3 shield to Squire"}));
    EXPECT_EQ(played(), (Lines{"shield_apply", "shield_apply"}));
    EXPECT_EQ(diagnostics.back(), "[ShieldEffect]   -> Applied 3 permanent shield to Squire");
}

TEST_F(ShieldEffectTest, AValueMapGivesTheKindDurationFilterAndGrants) {
    executor.execute(shieldEffect("target_ally", Json{{"amount", 2}, {"shield_type", "timed"}, {"duration", 2}}),
                     squire, *spell);
    EXPECT_EQ(squire->shields.front().type, ShieldType::timed);
    EXPECT_EQ(squire->shields.front().remainingDuration, 2);

    // The same duration of 2 is kept by a timed shield but dropped by a decaying one. The "bad"
    // entry holds a string instead of a number and must vanish from the grants without spoiling
    // the "fire" entry beside it.
    executor.execute(shieldEffect("target_ally", Json{{"amount", 2},
                                                      {"shield_type", "decaying"},
                                                      {"duration", 2},
                                                      {"manifest_filter", {"fire"}},
                                                      {"granted_manifest_def", {{"fire", 2}, {"bad", "x"}}},
                                                      {"granted_abilities", {"taunt", "flying"}}}),
                     squire, *spell);
    const ShieldInstance& decaying = squire->shields.front();
    EXPECT_EQ(decaying.type, ShieldType::decaying);
    EXPECT_FALSE(decaying.remainingDuration.has_value());
    EXPECT_EQ(decaying.manifestFilter, std::vector<std::string>{"fire"});
    EXPECT_EQ(decaying.grantedManifestDef, (StatMap{{"fire", 2}}));
    EXPECT_EQ(newLog(),
              (Lines{"  → Applied 2 shield to Squire", "  → Applied 2 shield to Squire (+2 Fire DEF, taunt, flying)"}));

    auto blessing = packagedCard("spell_white_043");  // Protection Blessing: 4 permanent, +1 atk, +1 def
    executor.execute(blessing->effects[0], squire, *blessing);
    EXPECT_EQ(newLog(), Lines{"  → Applied 4 shield to Squire (+1 atk, +1 def)"});
    EXPECT_EQ(squire->shields.front().displayName, "Protection Blessing");
}

TEST_F(ShieldEffectTest, StatModifiersAddToTheGrantsInTheirOwnMaps) {
    CardEffect effect = shieldEffect("target_unit", std::nullopt);
    effect.intValue = 3;
    // The keys are split by kind: fireDef 1 becomes "fire" 1 in grantedManifestDef, while hp 2
    // stays under its own name in grantedStats. slashAtk 0 grants nothing and reaches neither map.
    effect.statMods = statChanges({{"fireDef", 1}, {"hp", 2}, {"slashAtk", 0}});
    executor.execute(effect, squire, *spell);
    // hp is named first although fireDef was given first, because plain stats are written before
    // the manifest defences.
    EXPECT_EQ(newLog(), Lines{"  → Applied 3 shield to Squire (+2 hp, +1 Fire DEF)"});
    EXPECT_EQ(squire->shields.front().grantedStats, (StatMap{{"hp", 2}}));
    EXPECT_EQ(squire->shields.front().grantedManifestDef, (StatMap{{"fire", 1}}));
    // The count is taken before zero entries are dropped, so slashAtk is one of the 3.
    EXPECT_EQ(diagnostics[1], "[ShieldEffect]   -> Found stat_mods with 3 stat changes");
}

TEST_F(ShieldEffectTest, NoAmountFizzlesFirstAndOtherTargetTextsDoNothing) {
    // Both the amount and the target are unusable here. The log names the amount, which shows that
    // it is checked before the target.
    executor.execute(shieldEffect("target_unit", 0), nullptr, *spell);
    CardEffect onlyMods = shieldEffect("target_unit", 5);  // "value" comes after the stat modifiers
    onlyMods.statMods = statChanges({{"atk", 1}});
    executor.execute(onlyMods, squire, *spell);
    executor.execute(shieldEffect("target_unit", 2), nullptr, *spell);
    // Four casts give three log lines: this target text is passed over without even a fizzle.
    executor.execute(shieldEffect("all_allies", 2), squire, *spell);
    EXPECT_EQ(newLog(), (Lines{"  → Shield fizzled: invalid amount", "  → Shield fizzled: invalid amount",
                               "  → Shield fizzled: no valid target"}));
    EXPECT_TRUE(squire->shields.empty());
}

TEST(ShieldStatNames, PerKindKeysReadAsWordsAndOthersStayAsTheyAre) {
    EXPECT_EQ(ShieldEffectExecutor::formatStatName("slashAtk"), "Slash ATK");
    EXPECT_EQ(ShieldEffectExecutor::formatStatName("strikeDef"), "Strike DEF");
    // Compare with slashAtk above: a key outside the known kinds is returned unchanged, even when
    // it ends in Atk.
    EXPECT_EQ(ShieldEffectExecutor::formatStatName("fireAtk"), "fireAtk");
    EXPECT_EQ(ShieldEffectExecutor::formatStatName("atk"), "atk");
}

}  // namespace
}  // namespace quorvane
