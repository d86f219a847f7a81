/*
 * Resolves the negating and destroying actions one at a time and checks the message, the data and
 * the board that each leaves behind. A test places units through `match`, hands `run` an action
 * name with its link parts, and reads the result. The negations and destroy_all_attacking_units
 * answer with a flag in the data and leave the units alone, while the other destroying actions
 * take a unit off the board at once. An action with nothing to act on returns a failed result
 * whose message begins with "Effect fizzled: ". Units placed without a cell stand at (7, 7).
 */
#include <gtest/gtest.h>

#include "resolver_action_fixture.h"

namespace quorvane {
namespace {

using testing::LinkParts;
using testing::MatchFixture;
using testing::ResolverActionTest;

using NegationActionsTest = ResolverActionTest;

// Each action runs twice, once with a spell and an attacker in the link's context and once with
// neither. Whoever calls the resolver must act on the flag, because the action itself moves, hurts
// and removes nobody.
TEST_F(NegationActionsTest, NegationsAndAnnouncementsReportWithoutTouchingTheMatch) {
    auto unit = match.place({.card = {.hp = 4}});
    auto raider = match.place({.card = {.name = "Raider"}, .owner = Player::player2, .at = {7, 8}});
    struct Case {
        const char* action;
        const char* message;
        // Name of the one boolean entry that the successful result carries.
        ContextKey dataKey;
        const char* reason;  // when there is nothing to act on
    };
    for (Case c : {Case{"negate_spell", "Spell negated", "negatedSpell", "No spell to negate"},
                   Case{"negate_effect", "Effect negated", "negatedEffect", "No earlier effect to negate"},
                   Case{"negate_attack", "Attack negated", "negatedAttack", "No attack to negate"},
                   Case{"destroy_all_attacking_units", "All attacking units have been destroyed", "destroyAllAttackers",
                        "No attacking units to destroy"}}) {
        // A second link of a chain opened by a spell cast or by an attack.
        ChainLink link = testing::makeLink(
            c.action, {.target = unit, .linkContext = ContextData{{"spell", unit->card}, {"attacker", raider}}});
        // Puts the link second in its chain, so that negate_effect has an earlier effect to
        // answer. The idle run below keeps the default number and fizzles.
        link.linkNumber = 2;
        EffectResolutionResult result = run(link);
        EXPECT_TRUE(result.isSuccess) << c.action;
        EXPECT_EQ(result.message, c.message);
        ASSERT_TRUE(result.data) << c.action;
        // With exactly one entry, an answer that negates a spell can't also be read as negating an
        // attack.
        EXPECT_EQ(result.data->size(), 1u) << c.action;
        EXPECT_EQ(contextValue<bool>(*result.data, c.dataKey), true) << c.action;

        // The first link of a chain that holds neither a spell nor an attacker.
        EffectResolutionResult idle = run(c.action, {.target = unit});
        EXPECT_FALSE(idle.isSuccess) << c.action;
        EXPECT_EQ(idle.message, std::string("Effect fizzled: ") + c.reason);
    }
    // Eight resolutions have run by now, the last successful one reporting the attackers
    // destroyed, and both units still stand where they were placed with their HP unchanged.
    EXPECT_EQ(match->getUnitAt({7, 7}), unit);
    EXPECT_EQ(unit->currentHp, 4);
    EXPECT_EQ(match->getUnitAt({7, 8}), raider);
}

// An attacker has to be on the board still to count, while a spell is just a card in the context
// and passes no such test.
TEST_F(NegationActionsTest, AnAttackerThatLeftTheBoardLeavesNoAttackToAnswer) {
    auto raider = match.place({.card = {.name = "Raider"}, .owner = Player::player2, .at = {7, 8}});
    // Removal leaves the shared pointer valid, so the context below holds a real unit. The fizzle
    // must come from looking at the board, not from a null check.
    match->removeUnit(raider);
    // The effect's own context counts when the link has none.
    for (const char* action : {"negate_attack", "destroy_all_attacking_units"})
        EXPECT_FALSE(run(action, {.effectContext = ContextData{{"attacker", raider}}}).isSuccess) << action;
    EXPECT_EQ(run("negate_spell", {.effectContext = ContextData{{"spell", raider->card}}}).message, "Spell negated");
}

// These two actions fizzle even with a living target, and the target stays on the board.
TEST_F(NegationActionsTest, CorpsesAndSocketsAlwaysFizzle) {
    auto unit = match.place({});
    EXPECT_EQ(run("revive_corpse", {.target = unit}).message, "Effect fizzled: Corpse system not yet implemented");
    EXPECT_EQ(run("destroy_lumenar_socket", {.target = unit}).message, "Effect fizzled: No socket target specified");
    EXPECT_EQ(match->getUnitAt({7, 7}), unit);
}

// Destroying is a plain removal: the card goes to its owner's scrap pile, no data is returned and
// no damage number appears.
TEST_F(NegationActionsTest, DestroyTargetRemovesWithoutDeathEffectsEvenAtZeroHp) {
    auto goblin = match.place({.card = {.name = "Goblin", .hp = 3}, .owner = Player::player2});
    // Writing the HP directly leaves the goblin on its cell. A target at 0 HP can still be
    // destroyed, whereas a source at 0 HP makes its effect fizzle.
    goblin->currentHp = 0;
    EffectResolutionResult result = run("destroy_target", {.target = goblin});
    EXPECT_EQ(result.message, "Destroyed Goblin");
    EXPECT_FALSE(result.data);
    // The unit must vanish from both lookups, by cell and by instance id.
    EXPECT_EQ(match->getUnitAt({7, 7}), nullptr);
    EXPECT_EQ(match->getUnitById(goblin->instanceId), nullptr);
    ASSERT_EQ(match->player2.scrapPile.size(), 1u);
    EXPECT_EQ(match->player2.scrapPile[0], goblin->card);
    EXPECT_TRUE(numbers.activeHitsplats().empty());

    auto castle = match.placeCastle(Player::player2, {2, 7});
    EXPECT_TRUE(run("destroy_target", {.target = castle}).isSuccess);
    EXPECT_EQ(match->getUnitAt({2, 7}), nullptr);
    EXPECT_EQ(match->player2.scrapPile.size(), 1u);  // buildings leave no card
}

// The target is followed by its identity, not by its cell, so a unit that steps into the vacated
// cell is never destroyed in its place.
TEST_F(NegationActionsTest, ATargetThatMovedOrWasReplacedFizzlesAndLeavesTheNewcomer) {
    auto goblin = match.place({.card = {.name = "Goblin"}, .owner = Player::player2});
    match->removeUnit(goblin);
    auto newcomer = match.place({.card = {.name = "Newcomer"}, .owner = Player::player2});
    // The condition "hp >= 0" would hold for the newcomer, so a fizzle here can't be mistaken for
    // an unmet condition.
    for (const char* action : {"destroy_target", "destroy_if_condition"})
        EXPECT_EQ(
            run(action, {.value = Json{{"stat", "hp"}, {"comparison", ">="}, {"value", 0}}, .target = goblin}).message,
            "Effect fizzled: Target no longer exists")
            << action;
    EXPECT_EQ(match->getUnitAt({7, 7}), newcomer);
}

// The rows are judged against an Imp with HP 3, ATK 2, DEF 1, speed 4 and move 2. Stat names match
// in either case and have long forms, but comparison words must match exactly, so "lte" works and
// "LTE" destroys nothing.
TEST_F(NegationActionsTest, DestroyIfConditionReadsStoredStatsCaseInsensitivelyAndComparesExactly) {
    struct Case {
        Json value;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {{{"stat", "HP"}, {"comparison", "<="}, {"value", 3}}, true},
        {{{"stat", "health"}, {"comparison", "lte"}, {"value", 3}}, true},
        {{{"stat", "hp"}, {"comparison", "LTE"}, {"value", 3}}, false},  // comparisons keep their case
        {{{"stat", "hp"}, {"comparison", "<"}, {"value", 3}}, false},
        {{{"stat", "atk"}, {"comparison", "<"}, {"value", 3}}, true},  // stored 2, the +3 buff not counted
        {{{"stat", "attack"}, {"comparison", "gt"}, {"value", 1}}, true},
        {{{"stat", "def"}, {"comparison", "=="}, {"value", 1}}, true},
        {{{"stat", "defense"}, {"comparison", "ne"}, {"value", 1}}, false},
        {{{"stat", "spd"}, {"comparison", "eq"}, {"value", 4}}, true},
        {{{"stat", "move"}, {"comparison", ">="}, {"value", 2}}, true},
        {{{"stat", "luck"}, {"comparison", "=="}, {"value", 0}}, true},  // an unknown stat reads 0
        {{{"stat", "hp"}, {"comparison", "~"}, {"value", 3}}, false},
        {{{"stat", "hp"}, {"comparison", "<="}, {"value", 3.5}}, false},  // a malformed value never destroys
        {{{"stat", "hp"}, {"comparison", "<="}}, false},
        {{{"stat", 1}, {"comparison", "<="}, {"value", 3}}, false},
        {Json(3), false},
    };
    // A fresh board for each row, since a row that destroys the Imp would leave the next one
    // without a target.
    for (const Case& c : cases) {
        MatchFixture board;
        auto unit = board.place(
            {.card = {.name = "Imp", .hp = 3, .atk = 2, .def = 1, .speed = 4, .move = 2}, .owner = Player::player2});
        // Lifts the effective ATK from 2 to 5. The row "atk < 3" then passes only if the stored 2
        // is read, as 5 < 3 would be false.
        unit->addBuff(BuffDebuffInstance{.id = "bd_might", .name = "Might", .statModifiers = {{"atk", 3}}});
        EffectResolutionResult result = resolver.resolve(
            testing::makeLink("destroy_if_condition", {.value = c.value, .target = unit}), board.state());
        // An unmet or malformed condition is still a success with its own message, not a fizzle.
        EXPECT_TRUE(result.isSuccess) << c.value.dump();
        EXPECT_EQ(result.message,
                  c.destroyed ? "Destroyed Imp (condition met)" : "Condition not met for Imp - not destroyed")
            << c.value.dump();
        EXPECT_EQ(board->getUnitAt({7, 7}) == nullptr, c.destroyed) << c.value.dump();
    }
}

// The summoned unit is looked for in the context first, and the link's target serves only as a
// fallback.
TEST_F(NegationActionsTest, DestroySummonedUnitPrefersTheSummonedUnitOfTheContext) {
    auto summoned = match.place({.card = {.name = "Wolf"}, .owner = Player::player2, .at = {5, 5}});
    auto target = match.place({.card = {.name = "Bear"}, .owner = Player::player2, .at = {6, 6}});

    EffectResolutionResult result =
        run("destroy_summoned_unit", {.target = target, .effectContext = ContextData{{"summonedUnit", summoned}}});
    EXPECT_EQ(result.message, "Destroyed Wolf (Shadow Ambush)");
    EXPECT_EQ(match->getUnitAt({5, 5}), nullptr);
    // The target was valid too, yet it survives because the context named another unit.
    EXPECT_EQ(match->getUnitAt({6, 6}), target);

    // An entry that is no unit is passed over for the link's target.
    EXPECT_EQ(run("destroy_summoned_unit", {.target = target, .linkContext = ContextData{{"summonedUnit", 5}}}).message,
              "Destroyed Bear (Shadow Ambush)");
    // Bear was destroyed by the previous run, so neither the context nor the target offers a unit
    // now.
    EXPECT_EQ(run("destroy_summoned_unit", {.target = target}).message,
              "Effect fizzled: Summoned unit no longer exists or not found");
}

// The two contexts are alternatives: once the link has one, the effect's own is not consulted,
// even for a key that the link's lacks.
TEST_F(NegationActionsTest, TheLinksContextWinsOverTheEffectsWithoutMerging) {
    auto wolf = match.place({.card = {.name = "Wolf"}, .owner = Player::player2, .at = {5, 5}});
    auto bear = match.place({.card = {.name = "Bear"}, .owner = Player::player2, .at = {6, 6}});
    EXPECT_EQ(run("destroy_summoned_unit", {.linkContext = ContextData{{ContextKey::intern("other"), 1}},
                                            .effectContext = ContextData{{"summonedUnit", wolf}}})
                  .message,
              "Effect fizzled: Summoned unit no longer exists or not found");
    // Both contexts name a unit here and the link's is taken, so Bear goes.
    EXPECT_EQ(run("destroy_summoned_unit", {.linkContext = ContextData{{"summonedUnit", bear}},
                                            .effectContext = ContextData{{"summonedUnit", wolf}}})
                  .message,
              "Destroyed Bear (Shadow Ambush)");
    // Wolf was named only by the effect's context and survives both runs.
    EXPECT_EQ(match->getUnitAt({5, 5}), wolf);
}

}  // namespace
}  // namespace quorvane
