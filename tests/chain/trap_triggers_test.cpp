// Traps of the packaged pool springing in the event chain.
#include <gtest/gtest.h>

#include "chain/chain_controller.h"
#include "chain/trap_trigger_system.h"
#include "chain_test_support.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::MatchFixture;
using testing::packagedCard;

// Members are built in the order they are declared, so match has to come before lines, which takes
// its context while being constructed. Each test gets a new fixture, so no trap, link or log line
// carries over.
class TrapTriggerTest : public ::testing::Test {
protected:
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    testing::ScriptedChainController controller;
    // The controller works on the state owned by match. Starting on turn 3 leaves room for traps
    // that are older (set on turn 1 or 2) and for one set this very turn.
    void SetUp() override {
        controller.setGameState(&match.state());
        match.turn(3);
    }
    UnitRef unit(Player owner, Position at, std::vector<CardEffect> effects = {}) {
        return match.place({.card = {.effects = std::move(effects)}, .owner = owner, .at = at});
    }
};

// The list mixes snake_case and camelCase on purpose, and the comparison also fixes the order:
// types come out in the order their names were given.
TEST(TrapTriggerNames, BothSpellingsAreReadAndAnUnknownNameFailsTheRead) {
    TrapTriggerRead read = TrapTriggerSystem::readTriggerTypes({"on_summon", "onAttack", "on_death", "on_move"});
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.triggerTypes, (std::vector<TrapTriggerType>{TrapTriggerType::onSummon, TrapTriggerType::onAttack,
                                                               TrapTriggerType::onDeath, TrapTriggerType::onMove}));
    // The near misses differ from a good name by capitals, a lost underscore or an extra one, so a
    // loose comparison that ignores such things would fail here.
    for (const char* unknown : {"on_explode", "On_Summon", "onsummon", "on_summon_", ""}) {
        // A good name stands before the unknown one. The empty result therefore shows that types
        // already read are dropped when a later name fails, and no half-read list is returned.
        TrapTriggerRead failed = TrapTriggerSystem::readTriggerTypes({"on_summon", unknown});
        EXPECT_EQ(failed.error, "Unknown trap trigger \"" + std::string(unknown) + "\"") << unknown;
        EXPECT_TRUE(failed.triggerTypes.empty()) << unknown;
    }
}

TEST_F(TrapTriggerTest, ASnakeCaseTrapSpringsOnItsEvent) {
    auto card = testing::makeUnitCard({.id = "trap_pit", .name = "Pit"}, [](CardModel& model) {
        model.type = "trap";
        TrapConfig config;
        config.triggers = {"on_summon"};
        model.trapConfig = config;
        model.effects = {effectOf("on_summon", "immobilize")};
    });
    // Set on turn 2 while the match is at turn 3, so the trap is old enough to spring.
    testing::setTrap(match.state(), Player::player1, *card, {4, 4}, 2);
    auto summoned = unit(Player::player2, {4, 4});
    controller.onUnitSummoned(summoned, summoned->card);
    ASSERT_EQ(controller.links.size(), 1u);
    EXPECT_EQ(controller.links[0].effect.trigger, "onSummon");
}

// Player 1 owns the trap throughout. For each mode a unit of either seat is checked on the same
// cell, which gives the full table of who springs what.
TEST_F(TrapTriggerTest, ATrapSpringsForTheSeatsItsTargetModeAdmits) {
    struct Case {
        TrapTargetMode mode;
        bool ownerSets;
        bool opponentSets;
    };
    auto card = packagedCard("trap_snare_net");
    for (Case c : {Case{TrapTargetMode::opponent, false, true}, Case{TrapTargetMode::own, true, false},
                   Case{TrapTargetMode::any, true, true}}) {
        testing::setTrap(match.state(), Player::player1, *card, {9, 4}, 2).targetMode = c.mode;
        // Both units are built loose and handed straight to the check, so the two can share the
        // cell (9, 4) without competing for it on the board.
        auto own = std::make_shared<UnitOnBoard>(testing::makeUnit({}, "own", Player::player1, {9, 4}));
        auto enemy = std::make_shared<UnitOnBoard>(testing::makeUnit({}, "enemy", Player::player2, {9, 4}));
        const TrapTriggerSystem& traps = controller.traps();
        // Two checks run on one trap. In the last mode both must find it, so checking alone may
        // not consume a trap.
        EXPECT_EQ(traps.checkTrapsAtPosition({9, 4}, TrapTriggerType::onSummon, Player::player1, own).triggers.size(),
                  c.ownerSets ? 1u : 0u);
        EXPECT_EQ(traps.checkTrapsAtPosition({9, 4}, TrapTriggerType::onSummon, Player::player2, enemy).triggers.size(),
                  c.opponentSets ? 1u : 0u);
        // Without this the trap of the previous mode would be counted too: a leftover opponent
        // trap would give the own case 1 for the enemy instead of 0.
        match->getTile({9, 4})->traps.clear();
    }
}

TEST_F(TrapTriggerTest, ASummonOntoAnEnemyTrapPutsItOnTheChainAndConsumesIt) {
    auto card = packagedCard("trap_snare_net");
    testing::setTrap(match.state(), Player::player1, *card, {4, 4}, 2, "trap_7");
    auto summoned = unit(Player::player2, {4, 4});
    controller.onUnitSummoned(summoned, summoned->card);

    ASSERT_EQ(controller.links.size(), 1u);
    const ActivatableEffect& effect = controller.links[0].effect;
    // The effect id is "trap_" put before the trap's own id, so "trap_7" becomes "trap_trap_7".
    EXPECT_EQ(effect.id, "trap_trap_7");
    EXPECT_EQ(effect.name, "Snare Net");
    EXPECT_EQ(effect.trigger, "onSummon");
    EXPECT_EQ(effect.action, "immobilize");
    EXPECT_EQ(effect.value, Json(2));
    EXPECT_EQ(effect.targetPosition, (Position{4, 4}));
    // The effect belongs to the seat that set the trap, while the context names the seat and unit
    // that walked into it: owner 1, triggering player 2.
    EXPECT_EQ(effect.owner, Player::player1);
    EXPECT_FALSE(effect.sourceCard);
    EXPECT_EQ(contextValue<int>(*effect.contextData, "triggeringPlayer"), 2);
    EXPECT_EQ(contextValue<std::string>(*effect.contextData, "triggeringUnitId"), summoned->instanceId);
    EXPECT_EQ(contextValue<std::string>(*effect.contextData, "trapType"), "mechanical");
    EXPECT_TRUE(lines.contains("[ChainController] Trap trigger: Snare Net at (4, 4)"));
    EXPECT_TRUE(lines.contains("[ChainController] Trap \"Snare Net\" consumed at (4, 4)"));
    EXPECT_FALSE(match->getTile({4, 4})->hasTrap());
}

TEST_F(TrapTriggerTest, ATrapSetThisTurnOrOnlyForMovesOrFacingImmunityStaysQuiet) {
    auto card = packagedCard("trap_snare_net");
    // Three reasons for silence, one per cell: this trap was set on the current turn, the next
    // listens for moves alone, and the last meets a unit with passive trap immunity.
    testing::setTrap(match.state(), Player::player1, *card, {4, 4}, 3);
    testing::setTrap(match.state(), Player::player1, *card, {4, 6}, 2).triggerTypes = {TrapTriggerType::onMove};
    testing::setTrap(match.state(), Player::player1, *card, {4, 8}, 2);
    auto fresh = unit(Player::player2, {4, 4});
    auto mover = unit(Player::player2, {4, 6});
    auto immune = unit(Player::player2, {4, 8}, {effectOf("passive", "trap_immunity")});
    for (const UnitRef& summoned : {fresh, mover, immune})
        controller.onUnitSummoned(summoned, summoned->card);
    EXPECT_TRUE(controller.links.empty());

    match.turn(4);
    auto late = unit(Player::player2, {5, 4});
    // The first unit still stands on (4, 4), so the trap is copied to a free cell. The copy keeps
    // its set turn of 3, which on turn 4 is in the past.
    match->getTile({5, 4})->traps = match->getTile({4, 4})->traps;
    controller.onUnitSummoned(late, late->card);
    EXPECT_EQ(controller.links.size(), 1u) << "a turn later the trap springs";
}

TEST_F(TrapTriggerTest, AnAttackSpringsTrapsOnBothCellsJudgedByEachUnitsSeat) {
    std::vector<Position> all;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            all.push_back({row, col});
    match.sees(Player::player2, all);
    auto runes = packagedCard("trap_ember_runes");
    // Each trap is judged against the unit on its own cell. Player 2's trap meets player 1's
    // attacker and player 1's trap meets player 2's defender, so both spring; the third lies under
    // a unit of its own seat.
    testing::setTrap(match.state(), Player::player2, *runes, {8, 7}, 1, "trap_at_attacker");
    testing::setTrap(match.state(), Player::player1, *runes, {7, 7}, 1, "trap_at_defender");
    testing::setTrap(match.state(), Player::player2, *runes, {7, 7}, 1, "trap_own_defender");
    auto attacker = unit(Player::player1, {8, 7});
    auto defender = unit(Player::player2, {7, 7});

    // Asking the trap system directly gives the order, attacker's cell first, and leaves the tiles
    // as they were. The controller's call below can therefore still find both traps and consume
    // them.
    TrapCheckResult sprung = controller.traps().onAttackDeclared(attacker, defender);
    ASSERT_EQ(sprung.triggers.size(), 2u);
    EXPECT_EQ(sprung.triggers[0].trap.id, "trap_at_attacker");
    EXPECT_EQ(sprung.triggers[1].trap.id, "trap_at_defender");
    EXPECT_EQ(sprung.triggers[1].triggeringPlayer, Player::player2);

    testing::runTask(controller.onAttackDeclared(attacker, defender));
    EXPECT_EQ(controller.links.size(), 2u);
    EXPECT_FALSE(match->getTile({8, 7})->hasTrap());
    EXPECT_EQ(match->getTile({7, 7})->traps.size(), 1u) << "the defender's own trap stays";
}

TEST_F(TrapTriggerTest, APersistentTrapStaysAfterItsLinkResolved) {
    auto whispers = packagedCard("trap_grave_whispers");
    testing::setTrap(match.state(), Player::player1, *whispers, {9, 9}, 1);
    auto dead = unit(Player::player1, {9, 9});
    auto killer = unit(Player::player2, {8, 9});
    // Reporting the same death twice gives two links from one trap, which shows that the first did
    // not use it up.
    controller.onUnitDied(dead, killer);
    controller.onUnitDied(dead, killer);
    EXPECT_EQ(controller.links.size(), 2u);
    EXPECT_TRUE(match->getTile({9, 9})->hasTrap());
    EXPECT_TRUE(lines.contains("[ChainController] Trap at (9, 9) persists after trigger"));
}

TEST_F(TrapTriggerTest, ATrapWithoutAnActionIsStillConsumed) {
    auto card = packagedCard("trap_snare_net");
    TileTrap& trap = testing::setTrap(match.state(), Player::player1, *card, {4, 4}, 1);
    // The effect has a description but no action. The action then reads as "unknown", the link
    // fizzles, and the trap must still leave the tile.
    trap.effects = {Json{{"description", "Nothing happens."}}};
    // A plain ChainController is used here because the logged result of resolving the link is what
    // the test looks for.
    ChainController real;
    real.setGameState(&match.state());
    auto summoned = unit(Player::player2, {4, 4});
    real.onUnitSummoned(summoned, summoned->card);
    EXPECT_TRUE(lines.contains(
        "[ChainController]     Result: success=false, message=\"Effect fizzled: Unknown effect action: unknown\""));
    EXPECT_FALSE(match->getTile({4, 4})->hasTrap());

    trap.effects.clear();
    PendingTrapTrigger bare{trap, {4, 4}, TrapTriggerType::onSummon, Player::player2, summoned};
    EXPECT_FALSE(TrapTriggerSystem::createActivatableEffect(bare));
}

}  // namespace
}  // namespace quorvane
