// Units that leave the board inside the chain of a declared attack, and the moves that come after that chain.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chain/chain_controller.h"
#include "match/combat_executor.h"
#include "match/executor_support.h"
#include "match/item_system_executor.h"
#include "match/match_invariants.h"
#include "match/trap_setting.h"
#include "match/turn_manager.h"
#include "presentation/game_animation_helper.h"
#include "presentation/vfx_controller.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/presenting_hooks.h"
#include "support/slot_chain_listener.h"
#include "support/slot_executor_hooks.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnitCard;
using testing::packagedCard;
using testing::runTask;

using CardRef = std::shared_ptr<const CardModel>;

// "Takes <amount> damage whenever it attacks."
CardEffect reckless(int amount) {
    CardEffect effect = makeEffect("on_attack", "deal_damage", amount);
    effect.target = "self";
    return effect;
}

CardRef fighter(std::string name, std::vector<CardEffect> effects = {}) {
    return makeUnitCard({.id = name,
                         .name = name,
                         .hp = 10,
                         .attackRange = 1,
                         .manifestAtk = {{"slash", 1}},
                         .basicAttackManifests = {"slash"},
                         .effects = std::move(effects)});
}

// A one-shot socket card of the defender's seat that answers an enemy attack by hitting every enemy.
CardRef answeringSocket() {
    Json json = testing::packagedCardJson("socket_white_051");
    json["id"] = "socket_answer";
    json["name"] = "Answer";
    json["cost"] = 0;
    json["effects"] = Json::array({makeEffect("when_opponent_attacks", "deal_damage_all_enemies", 1).toJson()});
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

// A battle phase on turn 3 whose declared attacks run the real chain (unit effects, traps, socket answers)
// before the attack goes on; both seats see the whole board, so every attack opens its window. Traps set on
// turn 1 spring on turn 3.
struct AttackBoard {
    AttackBoard() {
        chain.setGameState(&match.state());
        hooks.onAttackDeclared = [this](UnitRef attacker, UnitRef defender) {
            return chain.onAttackDeclared(std::move(attacker), std::move(defender));
        };
        match.turn(3).phase(GamePhase::battlePhase);
        std::vector<Position> board;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                board.push_back({row, col});
        match.sees(Player::player1, board).sees(Player::player2, board);
    }

    void setTrap(Player seat, Position cell) {
        match.turn(1);
        EXPECT_TRUE(setTrapOnTile(match.state(), *packagedCard("trap_ember_runes"), cell, seat, 0));
        match.turn(3);
    }
    bool onBoard(const UnitRef& unit) { return executor_support::isOnBoard(match.state(), unit); }

    testing::VirtualTime time;
    testing::MatchFixture match{testing::MatchFixture::Options{.clock = &time.clock()}};
    VfxController vfx;
    TurnManager turns;
    testing::SlotChainListener listener;
    ChainController chain{&listener};
    OnKillSystem onKill{match.context().ids};
    OnDeathSystem onDeath;
    testing::SlotExecutorHooks itemHooks;
    ItemSystemExecutor items{match.state(), {}, &itemHooks};
    GameAnimationHelper animations{vfx, time.clock()};
    testing::PresentingHooks shown{vfx, animations};
    testing::SlotExecutorHooks hooks;
    CombatExecutor combat{match.state(), turns, chain, shown, onKill, onDeath, items, {}, &hooks};
};

// The attacker pushes back what it hits. Whichever unit the chain takes off the board, by its own on-attack
// effect, by a trap or by a socket's answer, is not moved, and no cell of the index keeps naming it: its cell
// is free after, and the push's cell stays free. A unit the chain spares keeps its place when the unit that
// would move it is gone.
TEST(AttackChainRemoval, AUnitTheChainRemovesIsNeitherPushedNorIndexedAgain) {
    const Position attackerCell{8, 7};
    const Position defenderCell{7, 7};
    const Position pushCell{6, 7};
    struct Case {
        const char* killed;
        bool attackerDies;
        std::function<void(AttackBoard&)> arrange;
        std::vector<CardEffect> attackerEffects{};
        CardRef defenderCard{};
    };
    const std::vector<Case> cases{
        // The packaged berserker takes 1 damage whenever it attacks, and its effect is in the chain of an
        // attack on it too.
        {"the defender, by its own on-attack effect", false, {}, {}, packagedCard("unit_black_016")},
        {"the defender, by a trap on its cell", false,
         [&](AttackBoard& board) { board.setTrap(Player::player1, defenderCell); }},
        {"the attacker, by its own on-attack effect", true, {}, {reckless(1)}},
        {"the attacker, by a trap on its cell", true,
         [&](AttackBoard& board) { board.setTrap(Player::player2, attackerCell); }},
        {"the attacker, by a socket's answer", true,
         [](AttackBoard& board) {
             board.match->player2.sockets[0] = SocketedCard("answer", answeringSocket(), Player::player2, 0, 1);
             board.match->player2.sockets[0]->isInCooldown = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        AttackBoard board;
        std::vector<CardEffect> effects{makeEffect("on_attack", "push_back", 1)};
        effects.insert(effects.end(), c.attackerEffects.begin(), c.attackerEffects.end());
        UnitRef attacker = board.match.place({.cardRef = fighter("Griffin", effects), .at = attackerCell});
        UnitRef defender = board.match.place({.cardRef = c.defenderCard ? c.defenderCard : fighter("Target"),
                                              .owner = Player::player2,
                                              .at = defenderCell});
        (c.attackerDies ? attacker : defender)->currentHp = 1;
        board.turns.arrangeBattleUnit(attacker);
        if (c.arrange)
            c.arrange(board);
        MatchInvariants invariants(board.match.state());

        EXPECT_EQ(runTask(board.combat.attackAnimated(attacker, defender, std::nullopt)), std::nullopt);

        const UnitRef& removed = c.attackerDies ? attacker : defender;
        const UnitRef& spared = c.attackerDies ? defender : attacker;
        EXPECT_FALSE(board.onBoard(removed));
        EXPECT_TRUE(board.onBoard(spared));
        EXPECT_EQ(removed->position, c.attackerDies ? attackerCell : defenderCell);
        EXPECT_EQ(board.match->getUnitAt(removed->position).get(), nullptr);
        EXPECT_EQ(board.match->getUnitAt(pushCell).get(), nullptr);
        EXPECT_EQ(spared->position, c.attackerDies ? defenderCell : attackerCell);
        EXPECT_EQ(board.match->getUnitAt(spared->position).get(), spared.get());
        EXPECT_EQ(invariants.violations(board.match.state()), std::vector<std::string>{});
    }
}

// A defender's own "whenever it attacks" effect belongs to the attack's chain whichever side of the attack
// its unit is on: both units' reckless effects resolve when one attacks the other.
TEST(AttackChainRemoval, BothUnitsOnAttackEffectsResolveInTheAttacksChain) {
    AttackBoard board;
    UnitRef attacker = board.match.place({.cardRef = fighter("Berserker", {reckless(2)}), .at = {8, 7}});
    UnitRef defender =
        board.match.place({.cardRef = fighter("Zealot", {reckless(3)}), .owner = Player::player2, .at = {7, 7}});
    board.turns.arrangeBattleUnit(attacker);
    runTask(board.chain.onAttackDeclared(attacker, defender));
    EXPECT_EQ(attacker->currentHp, 8);
    EXPECT_EQ(defender->currentHp, 7);
}

// The board's own moves ask whether a unit still stands before they move it: a unit that has left the board is
// neither moved nor swapped, and the cells it would have taken stay free.
TEST(AttackChainRemoval, TheBoardsMovesLeaveAUnitThatHasLeftTheBoardWhereItIs) {
    testing::MatchFixture match;
    UnitRef gone = match.place({.card = {.name = "Gone"}, .at = {7, 7}});
    UnitRef standing = match.place({.card = {.name = "Standing"}, .owner = Player::player2, .at = {3, 3}});
    match->removeUnit(gone);
    MatchInvariants invariants(match.state());

    EXPECT_FALSE(executor_support::moveAnchor(match.state(), gone, {6, 7}));
    EXPECT_FALSE(executor_support::swapAnchors(match.state(), gone, standing));
    EXPECT_FALSE(executor_support::swapAnchors(match.state(), standing, gone));

    EXPECT_EQ(match->getUnitAt({6, 7}).get(), nullptr);
    EXPECT_EQ(match->getUnitAt({7, 7}).get(), nullptr);
    EXPECT_EQ(match->getUnitAt({3, 3}).get(), standing.get());
    EXPECT_EQ(standing->position, (Position{3, 3}));
    EXPECT_EQ(invariants.violations(match.state()), std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvane
