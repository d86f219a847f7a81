/*
 * Tests how the effects of a dying unit are turned into a result that lists damage, draws, tokens
 * and messages. Each test builds a unit, some from packaged cards and the others from hand-made
 * effects, and passes it to the system with a context that tells how it died. The system goes
 * through the unit's effects in order, checks any condition against that context, adds amounts to
 * the result and writes log lines to a callback. The tests compare the result and often the exact
 * log text, so a change of wording breaks them.
 */
#include "rules/on_death_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;
using testing::packagedCard;

// A missing value stays missing instead of becoming null or 0, which lets the tests reach each
// effect's own default.
CardEffect onDeath(std::string id, std::optional<Json> value = std::nullopt,
                   std::optional<Json> condition = std::nullopt) {
    CardEffect effect = makeEffect("on_death", std::move(id), std::move(value));
    effect.condition = std::move(condition);
    return effect;
}

// The dying unit belongs to player 2 and has a fixed name, which the expected messages repeat.
UnitOnBoard dyingWith(std::vector<CardEffect> effects) {
    return makeUnit({.id = "martyr", .name = "Martyr", .effects = std::move(effects)}, "d", Player::player2);
}

// The order of the members matters. The context is built from the killer and keeps a pointer to
// it, so the killer must be declared first, and the callback appends to the line list of this same
// object.
class OnDeathTest : public ::testing::Test {
protected:
    std::vector<std::string> lines;
    OnDeathSystem system{[this](const std::string& line) { lines.push_back(line); }};
    UnitOnBoard killer = makeUnit({.id = "slayer", .name = "Slayer"}, "k");
    DeathContext combat = DeathContext::combat(killer);
};

TEST_F(OnDeathTest, CombatContextNamesTheKillerAndOnlyDamageAndCombat) {
    EXPECT_TRUE(combat.byDamage);
    EXPECT_TRUE(combat.byCombat);
    EXPECT_FALSE(combat.bySpell);
    EXPECT_FALSE(combat.byDestroy);
    EXPECT_EQ(combat.killer, &killer);
}

TEST_F(OnDeathTest, PackagedSpiteStrikesTheKiller) {
    UnitOnBoard archer(packagedCard("minor_arcana/unit_black_037"), "a", Player::player2, {6, 7});
    // The system only reports the damage; the test reads it from the result, where the message
    // also names the killer taken from the context.
    OnDeathResult result = system.processOnDeathEffects(archer, combat);
    EXPECT_EQ(result.damageKiller, 2);
    EXPECT_TRUE(result.hasEffects());
    EXPECT_EQ(result.messages, std::vector<std::string>{"Bone Archer deals 2 damage to Slayer"});
    // The first two lines, a heading and the context flags, come before any effect. The condition
    // test below relies on this when it reads index 2.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[OnDeathSystem] Processing on-death effects for Bone Archer",
                         "[OnDeathSystem]   Context: byDamage=true, byCombat=true, bySpell=false, byDestroy=false",
                         "[OnDeathSystem]   Processing effect: damage_killer",
                         "[OnDeathSystem]     -> Damage killer: 2",
                     }));
}

TEST_F(OnDeathTest, PackagedDeathEffectsAmongOtherTriggers) {
    UnitOnBoard gravecaller(packagedCard("minor_arcana/unit_black_040"), "g", Player::player2, {6, 7});
    OnDeathResult rites = system.processOnDeathEffects(gravecaller, combat);
    // The card also has an effect with another trigger, and only the one for death may show up in
    // the result.
    EXPECT_EQ(rites.cardsToDraw, 1);
    EXPECT_TRUE(rites.tokensToSummon.empty()) << "its summon_token is an activated ability";
    EXPECT_EQ(rites.messages, std::vector<std::string>{"Owner draws 1 card(s) from Gravecaller's death"});

    UnitOnBoard harbinger(packagedCard("minor_arcana/unit_black_018"), "h", Player::player2, {6, 8});
    OnDeathResult omen = system.processOnDeathEffects(harbinger, combat);
    // Damage to visible enemies other than structures has its own total, so the total for all
    // enemies must stay at 0.
    EXPECT_EQ(omen.damageVisibleNonStructureEnemies, 1);
    EXPECT_EQ(omen.damageAllEnemies, 0);
    EXPECT_EQ(omen.messages, std::vector<std::string>{"Harbinger deals 1 damage to all visible enemy units on death"});
}

TEST_F(OnDeathTest, ConditionsAreReadAgainstTheCombatContext) {
    struct Case {
        Json condition;
        bool applies;
        const char* extraLine;  // after "Processing effect", or null
    };
    // A condition may be a plain string or an object with a type key. An object without that key,
    // or a number, does not hold the effect back. An unknown name is logged and the effect still
    // applies. A skipped condition is logged as JSON text, which is why by_spell appears there in
    // quotes.
    const Case cases[] = {
        {"by_damage", true, nullptr},
        {"by_combat", true, nullptr},
        {"has_killer", true, nullptr},
        {"by_spell", false, "[OnDeathSystem]     -> Condition \"by_spell\" not met, skipping"},
        {"by_destroy", false, "[OnDeathSystem]     -> Condition \"by_destroy\" not met, skipping"},
        {Json{{"type", "by_combat"}}, true, nullptr},
        {Json{{"type", "by_spell"}}, false,
         "[OnDeathSystem]     -> Condition \"{\"type\":\"by_spell\"}\" not met, skipping"},
        {Json{{"when", "by_spell"}}, true, nullptr},
        {"at_night", true, "[OnDeathSystem] Unknown condition: at_night"},
        {7, true, nullptr},
    };
    for (const Case& c : cases) {
        // The lines are shared by the whole test, so they are emptied for each row to keep the
        // indexes below valid.
        lines.clear();
        UnitOnBoard unit = dyingWith({onDeath("draw_card", 1, c.condition)});
        OnDeathResult result = system.processOnDeathEffects(unit, combat);
        EXPECT_EQ(result.cardsToDraw, c.applies ? 1 : 0) << c.condition.dump();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], "[OnDeathSystem]   Processing effect: draw_card");
        if (c.extraLine) {
            ASSERT_GE(lines.size(), 4u) << c.condition.dump();
            EXPECT_EQ(lines[3], c.extraLine);
        }
        // For an effect that applies, the draw is the last thing logged, even after the warning
        // about an unknown condition. For a skipped one, the skip line is last, which shows that
        // nothing was carried out afterwards.
        EXPECT_EQ(lines.back(),
                  c.applies ? "[OnDeathSystem]     -> Draw 1 card(s)" : std::string(c.extraLine ? c.extraLine : ""))
            << c.condition.dump();
    }
}

// Effects of one kind add up, and those with no usable value fall back to 1. Damage to all enemies
// is 2 + 3 + 1 = 6, and draws are 2 + 1 = 3 under either spelling of the effect. The text "4" is
// not read as a number, so it counts as 1. An explosion of 3.7 is cut to 3, and the default adds 1
// to make 4.
TEST_F(OnDeathTest, AmountsAddUpWithTheirDefaults) {
    CardEffect explode = onDeath("explode", 3.7);
    explode.radius = 2;
    UnitOnBoard unit =
        dyingWith({onDeath("damage_all_enemies", 2), onDeath("damage_all_enemies", 3), onDeath("damage_all_enemies"),
                   onDeath("damage_visible_non_structure_enemies", "4"), onDeath("draw_cards", 2), onDeath("draw_card"),
                   onDeath("return_to_hand"), onDeath("summon_token", "token_zombie"), explode, onDeath("explode"),
                   onDeath("curse_killer", 1)});
    OnDeathResult result = system.processOnDeathEffects(unit, combat);
    EXPECT_EQ(result.damageAllEnemies, 6);
    EXPECT_EQ(result.damageVisibleNonStructureEnemies, 1);
    EXPECT_EQ(result.cardsToDraw, 3);
    EXPECT_TRUE(result.returnToHand);
    EXPECT_EQ(result.tokensToSummon, std::vector<std::string>{"token_zombie"});
    EXPECT_EQ(result.explodeDamage, 4);
    EXPECT_EQ(result.damageKiller, 0);
    // Messages are written per effect in the order of the list and are not merged, so each shows
    // its own amount and not the running total.
    EXPECT_EQ(result.messages, (std::vector<std::string>{
                                   "Martyr deals 2 damage to all enemies on death",
                                   "Martyr deals 3 damage to all enemies on death",
                                   "Martyr deals 1 damage to all enemies on death",
                                   "Martyr deals 1 damage to all visible enemy units on death",
                                   "Owner draws 2 card(s) from Martyr's death",
                                   "Owner draws 1 card(s) from Martyr's death",
                                   "Martyr returns to hand instead of being destroyed",
                                   "Martyr summons a token on death",
                                   "Martyr explodes for 3 damage",
                                   "Martyr explodes for 1 damage",
                               }));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[OnDeathSystem]     -> Explode: 3 damage, radius 2"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[OnDeathSystem]     -> Summon token: token_zombie"), lines.end());
    // The unknown effect stands last in the list on purpose of this check: it adds nothing to the
    // result and leaves only this log line.
    EXPECT_EQ(lines.back(), "[OnDeathSystem]     -> Unknown on_death effect: curse_killer");
}

// Damage to the killer has no default of 1: a missing or negative value gives 0 and no message. A
// token effect without a token id summons nothing, and an on_kill effect is passed over. Zero
// damage to all enemies still writes its message.
TEST_F(OnDeathTest, EffectsThatDoNothingLeaveNoMessageAndNoEffects) {
    UnitOnBoard unit = dyingWith({onDeath("damage_killer"), onDeath("damage_killer", -2), onDeath("summon_token"),
                                  onDeath("damage_all_enemies", 0), makeEffect("on_kill", "draw_card", 1)});
    OnDeathResult result = system.processOnDeathEffects(unit, combat);
    EXPECT_EQ(result.damageKiller, 0);
    EXPECT_TRUE(result.tokensToSummon.empty());
    EXPECT_EQ(result.messages, std::vector<std::string>{"Martyr deals 0 damage to all enemies on death"});
    EXPECT_FALSE(result.hasEffects()) << "messages alone do not count";

    // With no value the explosion deals its default of 1, and that alone is enough to count as an
    // effect.
    UnitOnBoard exploding = dyingWith({onDeath("explode")});
    EXPECT_TRUE(system.processOnDeathEffects(exploding, combat).hasEffects());
}

TEST_F(OnDeathTest, WithoutAKillerTheKillerIsNeitherNamedNorStruck) {
    UnitOnBoard unit = dyingWith({onDeath("damage_killer", 2), onDeath("draw_card", 1, "has_killer")});
    // Only the damage flag is set and the killer is left out. The killer's damage is then dropped
    // even though its value is 2, and the has_killer condition fails, so no card is drawn either.
    OnDeathResult result = system.processOnDeathEffects(unit, DeathContext{.byDamage = true});
    EXPECT_EQ(result.damageKiller, 0);
    EXPECT_EQ(result.cardsToDraw, 0);
    EXPECT_TRUE(result.messages.empty());
}

}  // namespace
}  // namespace quorvane
