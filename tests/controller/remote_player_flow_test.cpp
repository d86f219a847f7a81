#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "remote_player_fixture.h"
#include "support/diagnostic_budget.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

QCoro::Task<void> awaitRemoteMainPhase(RemotePlayerController& remote, bool& done) {
    co_await remote.processRemoteMainPhase();
    done = true;
}

std::vector<std::string> remoteCardIds(const std::vector<CardRef>& cards) {
    std::vector<std::string> ids;
    for (const CardRef& card : cards)
        ids.push_back(card->id);
    return ids;
}

// ---- Card plays in the chain, and the end of the main phase ----

TEST(RemotePlayerFlow, CardPlaysResolveOneAfterAnotherAndEndPhaseWaitsForThem) {
    RemotePlayerFixture f;
    CardRef first = packagedCard("minor_arcana/unit_white_001");
    CardRef second = packagedCard("minor_arcana/unit_white_002");
    f.peerMainPhase({first, second});
    const std::vector<Position> cells = f.game.validSummonPlacements(*first);
    ASSERT_GE(cells.size(), 2u);
    const bool& phaseDone = f.mainPhaseDone;
    f.advance(0);

    const std::int64_t start = f.time.clock().nowMs();
    f.remote->handleGameAction(GameActionMessage::summon(first->id, 0, cells[0].row, cells[0].col));
    f.remote->handleGameAction(GameActionMessage::summon(second->id, 1, cells.back().row, cells.back().col));
    f.remote->handleGameAction(GameActionMessage::endPhase());
    f.advance(2999);
    EXPECT_TRUE(f.results().empty()) << "the first play is still on display";
    EXPECT_FALSE(phaseDone);
    f.advance(1);
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.state().getUnitAt(cells[0])->card->id, first->id);
    f.advance(300 + 2999);
    EXPECT_EQ(f.results().size(), 1u) << "the second play waits 300 ms, then its own display time";
    EXPECT_FALSE(phaseDone);
    f.advance(1);
    ASSERT_EQ(f.results().size(), 2u);
    EXPECT_EQ(f.time.clock().nowMs() - start, 3000 + 300 + 3000);
    f.advance(0);
    EXPECT_TRUE(phaseDone) << "end_phase completes once the chain is done";
    EXPECT_TRUE(f.printed("[RemotePlayer] end_phase waiting for pending activation to finish..."));
    EXPECT_FALSE(f.remote->hasPendingCardPlays());
}

// The peer's end of its main phase comes before this copy has opened that phase (still in its draw phase here).
TEST(RemotePlayerFlow, EarlyEndPhaseEndsTheNextMainPhaseAtOnce) {
    RemotePlayerFixture f;
    f.state().phase = GamePhase::drawPhase;
    f.state().currentPlayer = Player::player2;
    f.apply(GameActionMessage::endPhase());
    EXPECT_TRUE(f.printed("[RemotePlayer] Queuing end_phase (for the peer's main phase to come)"));
    bool done = false;
    spawnDetached(awaitRemoteMainPhase(*f.remote, done), "test");
    f.advance(0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(f.sent.empty()) << "end_phase is not answered";
}

// The peer may act before this match has begun its main phase (its turn-start effects not yet applied
// here): the actions wait for it and then run in their order; "end_phase" among them ends the phase after
// them. A peer that floods the wait is refused.
TEST(RemotePlayerFlow, MainPhaseActionsThatArriveEarlyWaitForThePeersMainPhase) {
    RemotePlayerFixture f;
    CardRef card = packagedCard("minor_arcana/unit_white_001");
    f.peer().hand = {card};
    f.peer().flow = 10;
    f.state().phase = GamePhase::mainPhase;
    f.state().currentPlayer = Player::player2;
    const Position cell = f.game.validSummonPlacements(*card).front();
    f.apply(GameActionMessage::summon(card->id, 0, cell.row, cell.col));
    f.apply(GameActionMessage::endPhase());
    f.advance(10'000);
    EXPECT_TRUE(f.results().empty());
    EXPECT_FALSE(f.state().getUnitAt(cell)) << "nothing runs before the main phase is handed over";

    f.handOverMainPhase();
    f.advance(0);
    EXPECT_FALSE(f.mainPhaseDone) << "the waiting summon runs first";
    f.advance(10'000);
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "success");
    EXPECT_EQ(f.state().getUnitAt(cell)->card->id, card->id);
    EXPECT_TRUE(f.mainPhaseDone);

    for (std::size_t i = 0; i < RemotePlayerController::kMaxWaitingMainPhaseActions; ++i)
        f.remote->handleGameAction({.action = "use_item", .unitId = "u", .slotIndex = 0});
    f.apply({.action = "use_item", .unitId = "u", .slotIndex = 0});
    ASSERT_EQ(f.results().size(), 2u);
    EXPECT_EQ(f.results()[1].reason, "Too many main phase actions waiting");
}

// The peer's main-phase actions apply only while this match is in that main phase: one that comes after
// the phase has moved on here (its time ran out, the match ended) is refused and changes nothing. A match that
// is over here takes nothing more.
TEST(RemotePlayerFlow, AMainPhaseActionOutsideThePeersMainPhaseIsRefused) {
    for (const GamePhase phase : {GamePhase::battlePhase, GamePhase::gameOver}) {
        RemotePlayerFixture f;
        CardRef card = packagedCard("minor_arcana/unit_white_001");
        CardRef socketCard = packagedCard("minor_arcana/socket_white_076");
        f.peerMainPhase({card, socketCard});
        f.advance(0);
        const Position cell = f.game.validSummonPlacements(*card).front();
        f.state().phase = phase;
        f.apply(GameActionMessage::summon(card->id, 0, cell.row, cell.col), 5000);
        f.apply(GameActionMessage::socket(socketCard->id, 1, 0, false), 5000);
        ASSERT_EQ(f.results().size(), 2u) << enumName(phase);
        for (const ActionResultMessage& result : f.results()) {
            EXPECT_EQ(result.result, "invalid") << result.action;
            EXPECT_EQ(result.reason,
                      phase == GamePhase::gameOver ? "The match is over" : "Not the remote player's turn")
                << result.action;
        }
        EXPECT_FALSE(f.state().getUnitAt(cell));
        EXPECT_FALSE(f.peer().sockets[0]);
        EXPECT_EQ(f.peer().hand.size(), 2u);
        EXPECT_EQ(f.peer().flow, 10);
    }
}

TEST(RemotePlayerFlow, RefusedCastFromSocketLeavesTheCardInItsSlot) {
    RemotePlayerFixture f;
    f.peerMainPhase();
    f.peer().flow = 0;
    f.peer().sockets[0] = SocketedCard("player2_socket_0_1", packagedCard("minor_arcana/spell_neutral_sharpen_blade"),
                                       Player::player2, 0, 1);
    f.apply({.action = "cast_from_socket", .slotIndex = 0}, 4000);
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "invalid");
    ASSERT_TRUE(f.peer().sockets[0]);
    EXPECT_EQ(f.peer().sockets[0]->card->id, "spell_neutral_sharpen_blade");
    EXPECT_TRUE(f.peer().scrapPile.empty());
}

// ---- Battle units ----

TEST(RemotePlayerFlow, EarlyBattleActionsWaitForTheUnitsTurn) {
    RemotePlayerFixture f;
    f.state().phase = GamePhase::battlePhase;  // the peer's unit turns are still ahead here
    UnitRef runner = f.put({.id = "runner",
                            .name = "Runner",
                            .atk = 3,
                            .move = 2,
                            .attackRange = 1,
                            .manifestAtk = {{"slash", 4}},
                            .basicAttackManifests = {"slash"}},
                           Player::player2, {6, 6});
    UnitRef target = f.put({.id = "target", .name = "Target"}, Player::player1, {8, 6});
    f.apply(GameActionMessage::move(runner->instanceId, 7, 6));
    f.apply(GameActionMessage::attack(runner->instanceId, target->instanceId));
    f.apply({.action = "skip_battle"});
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 3u);
    EXPECT_TRUE(f.results().empty());

    f.peerBattleTurn(runner);
    EXPECT_EQ(runner->position, (Position{7, 6}));
    EXPECT_LT(target->currentHp, 10);
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);
    for (const GameMessage& message : f.sent)
        EXPECT_FALSE(message.is<UnitTurnMessage>()) << "queued actions were replayed instead";
    EXPECT_EQ(f.results().size(), 2u);
}

TEST(RemotePlayerFlow, PeerAttackRunsTheWholeCombatSequence) {
    RemotePlayerFixture f;
    UnitRef leech = f.put({.id = "leech",
                           .name = "Leech",
                           .hp = 10,
                           .atk = 4,
                           .attackRange = 1,
                           .manifestAtk = {{"slash", 4}},
                           .basicAttackManifests = {"slash"},
                           .effects = {effectFromJson(R"({"trigger":"passive","effect":"lifesteal"})")}},
                          Player::player2, {6, 6});
    UnitRef target = f.put({.id = "target", .name = "Target", .hp = 10, .def = 0}, Player::player1, {7, 6});
    leech->currentHp = 4;
    f.peerBattleTurn(leech);
    f.apply(GameActionMessage::attack(leech->instanceId, target->instanceId));
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "success");
    EXPECT_LT(target->currentHp, 10);
    EXPECT_GT(leech->currentHp, 4) << "lifesteal, a step of the facade's combat, healed the attacker";
    EXPECT_TRUE(std::find(f.state().log.begin(), f.state().log.end(), "Leech attacked Target") != f.state().log.end());
}

// The turn ends with the peer's end of it, or with a berserk unit's whole turn (even one this side cannot
// read); a battle ability of a unit it cannot find leaves the turn open for the end that follows it.
TEST(RemotePlayerFlow, UnitTurnIsAnnouncedAndEndsOnSkipOrOnABerserkTurn) {
    for (const auto& [ending, ends] :
         {std::pair{GameActionMessage{.action = "skip_battle"}, true},
          std::pair{GameActionMessage{.action = "berserk", .unitId = "ghost"}, true},
          std::pair{GameActionMessage{.action = "battle_ability", .unitId = "ghost"}, false}}) {
        SCOPED_TRACE(ending.action);
        RemotePlayerFixture f;
        f.remote->setSendsResults(false);
        UnitRef unit = f.put({.id = "waiter", .name = "Waiter"}, Player::player2, {6, 6});
        f.peerBattleTurn(unit);
        ASSERT_EQ(f.sent.size(), 1u);
        ASSERT_TRUE(f.sent[0].is<UnitTurnMessage>()) << "sent even while results are suppressed";
        EXPECT_EQ(f.sent[0].get<UnitTurnMessage>().unitId, unit->instanceId);
        EXPECT_FALSE(f.battleTurnDone);
        f.apply(ending);
        EXPECT_EQ(f.battleTurnDone, ends);
    }
}

// An attack leaves the unit's turn open; the peer's end of it ends it, and a second end waits for the
// next unit.
TEST(RemotePlayerFlow, SkipAfterTheTurnEndedWaitsForTheNextUnit) {
    RemotePlayerFixture f;
    UnitRef first = f.put({.id = "first",
                           .name = "First",
                           .atk = 3,
                           .attackRange = 1,
                           .manifestAtk = {{"slash", 4}},
                           .basicAttackManifests = {"slash"}},
                          Player::player2, {6, 6});
    UnitRef target = f.put({.id = "target", .name = "Target"}, Player::player1, {7, 6});
    UnitRef second = f.put({.id = "second", .name = "Second"}, Player::player2, {6, 9});
    f.peerBattleTurn(first);
    f.apply(GameActionMessage::attack(first->instanceId, target->instanceId));
    EXPECT_FALSE(f.battleTurnDone);
    f.apply({.action = "skip_battle"});
    ASSERT_TRUE(f.battleTurnDone);
    f.apply({.action = "skip_battle"});
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 1u);
    f.peerBattleTurn(second);
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);
}

// The peer's unit attacks and steps away in the same turn, then the peer ends that turn: the step arrives
// while the attack still runs here and is applied after it, in the raider's turn, and the end ends that
// turn, not the next unit's.
TEST(RemotePlayerFlow, AStepAwayAfterAnAttackBelongsToThatTurnWhichThePeerEnds) {
    RemotePlayerFixture f;
    UnitRef raider = f.put({.id = "raider",
                            .name = "Raider",
                            .atk = 3,
                            .move = 2,
                            .attackRange = 1,
                            .manifestAtk = {{"slash", 4}},
                            .basicAttackManifests = {"slash"}},
                           Player::player2, {6, 6});
    UnitRef target = f.put({.id = "target", .name = "Target", .hp = 10}, Player::player1, {7, 6});
    UnitRef second = f.put({.id = "second", .name = "Second"}, Player::player2, {6, 9});
    f.peerBattleTurn(raider);
    f.remote->handleGameAction(GameActionMessage::attack(raider->instanceId, target->instanceId));
    f.remote->handleGameAction(GameActionMessage::move(raider->instanceId, 5, 6));
    f.remote->handleGameAction({.action = "skip_battle"});
    f.advance(10'000);
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_LT(target->currentHp, 10);
    EXPECT_EQ(raider->position, (Position{5, 6})) << "the step away was applied in the raider's turn";
    ASSERT_EQ(f.results().size(), 2u);
    EXPECT_EQ(f.results()[0].action, "attack");
    EXPECT_EQ(f.results()[1].action, "move");
    EXPECT_EQ(f.results()[1].result, "success");
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);
    f.peerBattleTurn(second);
    EXPECT_FALSE(f.battleTurnDone) << "the second unit waits for its own acts";
}

// The turns of two of the peer's berserk units arrive before the first unit's turn here: the second waits,
// on the event loop, for the first one's turn to play out, and then for its own unit's turn.
TEST(RemotePlayerFlow, AQueuedActWaitsForTheRunningOneAndForItsOwnUnitsTurn) {
    RemotePlayerFixture f;
    f.state().phase = GamePhase::battlePhase;  // the peer's unit turns are still ahead here
    DiagnosticBudget budget(*f.context, 20'000);
    std::vector<UnitRef> raging;
    for (const Position cell : {Position{6, 6}, Position{6, 9}}) {
        raging.push_back(f.put({.id = "rager", .name = "Rager"}, Player::player2, cell));
        raging.back()->addStatusEffect("berserk");
        f.apply(GameActionMessage{.action = "berserk", .unitId = raging.back()->instanceId});
    }
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 2u);

    f.peerBattleTurn(raging[0]);
    EXPECT_FALSE(f.battleTurnDone) << "the first turn plays for a while";
    f.advance(10'000);
    EXPECT_FALSE(budget.spent()) << budget.firstLineOver();
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_TRUE(raging[0]->hasAttacked);
    EXPECT_FALSE(raging[1]->hasAttacked) << "the second unit acted in the first one's turn";
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 1u);

    f.peerBattleTurn(raging[1]);
    f.advance(10'000);
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_TRUE(raging[1]->hasAttacked);
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);
    ASSERT_EQ(f.results().size(), 2u);
    EXPECT_EQ(f.results()[1].result, "success");
}

// A seated peer floods the battle queue with acts out of turn: past 64 waiting acts, and for an act too
// large to keep, it is refused and told why; what was queued before the flood still plays in its unit's
// turn, and the turns after it go on.
TEST(RemotePlayerFlow, AFloodOfBattleActsOutOfTurnIsRefusedPastTheBound) {
    RemotePlayerFixture f;
    f.state().phase = GamePhase::battlePhase;  // the peer's unit turns are still ahead here
    UnitRef walker = f.put({.id = "walker", .name = "Walker", .move = 2}, Player::player2, {6, 9});
    f.apply(GameActionMessage::move(walker->instanceId, 5, 9));
    const std::vector<GameActionMessage> kinds = {
        GameActionMessage::move("player2_unit_404", 5, 6),
        GameActionMessage::attack("player2_unit_404", "player1_unit_404"),
        GameActionMessage{.action = "battle_ability", .unitId = "player2_unit_404"},
        GameActionMessage{.action = "berserk", .unitId = "player2_unit_404"},
        GameActionMessage{.action = "skip_battle"},
    };
    for (int i = 0; i < 10'000; ++i)
        f.remote->handleGameAction(kinds[static_cast<std::size_t>(i) % kinds.size()]);
    EXPECT_EQ(f.remote->pendingBattleActionCount(), RemotePlayerController::kMaxWaitingBattleActions);
    ASSERT_EQ(f.results().size(), 10'001u - RemotePlayerController::kMaxWaitingBattleActions);
    EXPECT_EQ(f.results().back().result, "invalid");
    EXPECT_EQ(f.results().back().reason, "Too many battle actions waiting");
    EXPECT_TRUE(f.printed("[RemotePlayer] Queue of battle actions full (64 waiting): skip_battle refused"));

    // The first act waits for its unit's turn; the flood's acts are refused or end turns as they come.
    f.peerBattleTurn(walker);
    EXPECT_EQ(walker->position, (Position{5, 9}));
    for (int turn = 0; turn < 100 && f.remote->pendingBattleActionCount() > 0; ++turn) {
        if (f.battleTurnDone)
            f.peerBattleTurn(walker);
        else
            f.apply({.action = "skip_battle"});
    }
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);

    // A large act is not kept; the next turn plays as usual.
    if (!f.battleTurnDone)
        f.apply({.action = "skip_battle"});
    f.apply(GameActionMessage::move(std::string(5000, 'x'), 5, 9));
    EXPECT_EQ(f.results().back().reason, "Action too large");
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);
    walker->hasMoved = false;
    f.peerBattleTurn(walker);
    f.apply(GameActionMessage::move(walker->instanceId, 4, 9));
    f.apply({.action = "skip_battle"});
    EXPECT_EQ(walker->position, (Position{4, 9}));
    EXPECT_TRUE(f.battleTurnDone);
}

// An act of the peer's turn that comes while this copy plays its own seat's turn is refused, not kept: a
// "skip_battle" sent then does not end the peer's next unit turn, nor does a summon or "end_phase" wait for its
// main phase.
TEST(RemotePlayerFlow, AnActOutOfThePeersTurnIsRefusedNotKept) {
    for (const GamePhase phase : {GamePhase::drawPhase, GamePhase::standbyPhase, GamePhase::mainPhase}) {
        SCOPED_TRACE(enumName(phase));
        RemotePlayerFixture f;
        f.state().phase = phase;
        f.state().currentPlayer = Player::player1;
        UnitRef walker = f.put({.id = "walker", .name = "Walker", .move = 2}, Player::player2, {6, 9});
        CardRef card = packagedCard("minor_arcana/unit_white_001");
        f.peer().hand = {card};
        f.peer().flow = 10;
        const Position cell = f.game.validSummonPlacements(*card).front();
        f.apply({.action = "skip_battle"});
        f.apply(GameActionMessage::move(walker->instanceId, 5, 9));
        f.apply(GameActionMessage::summon(card->id, 0, cell.row, cell.col));
        f.apply(GameActionMessage::endPhase());
        EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);
        EXPECT_FALSE(f.remote->busy());
        ASSERT_EQ(f.results().size(), 4u);
        for (const ActionResultMessage& result : f.results())
            EXPECT_EQ(result.reason, "Not the remote player's turn") << result.action;

        f.peerBattleTurn(walker);
        EXPECT_FALSE(f.battleTurnDone) << "the refused skip ended the unit's turn";
        EXPECT_EQ(walker->position, (Position{6, 9}));
        f.apply({.action = "skip_battle"});
        EXPECT_TRUE(f.battleTurnDone);
        f.peerMainPhase({card});
        f.advance(10'000);
        EXPECT_FALSE(f.mainPhaseDone) << "the refused end waited for the main phase";
        f.apply(GameActionMessage::endPhase());
        EXPECT_TRUE(f.mainPhaseDone);
        EXPECT_FALSE(f.state().getUnitAt(cell)) << "the refused summon waited for the main phase";
    }
}

// Every act the peer has held here (waiting for its phase or its unit's turn, or chained behind the acts before
// it) is bounded in count and in bytes, every field counted, the tribute list too; what is over is refused with
// its reason, and the held ones still run.
TEST(RemotePlayerFlow, EveryHeldActIsBoundedInCountAndInBytes) {
    CardRef card = packagedCard("minor_arcana/unit_white_001");
    GameActionMessage longTribute = GameActionMessage::summon(card->id, 0, 5, 5);
    longTribute.tributeUnitIds = std::vector<std::string>(8, std::string(600, 't'));
    GameActionMessage longMove = GameActionMessage::move("player2_unit_1", 5, 5);
    longMove.tributeUnitIds = longTribute.tributeUnitIds;
    struct Case {
        const char* held;
        GamePhase phase;
        bool mainPhaseOpen;
        GameActionMessage act, tooLarge;
        std::size_t limit;
        std::string full;
    };
    const std::vector<Case> cases = {
        {"main-phase acts before the peer's main phase", GamePhase::endPhase, false,
         GameActionMessage::summon(card->id, 0, 5, 5), longTribute, RemotePlayerController::kMaxWaitingMainPhaseActions,
         "Too many main phase actions waiting"},
        {"main-phase acts chained in the peer's main phase", GamePhase::mainPhase, true,
         GameActionMessage::summon(card->id, 0, 5, 5), longTribute, RemotePlayerController::kMaxChainedActions,
         "Too many chained actions waiting"},
        {"battle acts before their unit's turn", GamePhase::battlePhase, false,
         GameActionMessage::move("player2_unit_1", 5, 5), longMove, RemotePlayerController::kMaxWaitingBattleActions,
         "Too many battle actions waiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        RemotePlayerFixture f;
        f.state().phase = c.phase;
        f.state().currentPlayer = Player::player1;
        if (c.mainPhaseOpen)
            f.peerMainPhase({});
        // The first act of a chain runs at once (refused: no such card in hand); the rest wait behind it.
        f.remote->handleGameAction(c.tooLarge);
        const std::size_t sent = c.limit + (c.mainPhaseOpen ? 2 : 1);
        for (std::size_t i = 0; i < sent; ++i)
            f.remote->handleGameAction(c.act);
        const std::size_t refusedAtOnce = c.mainPhaseOpen ? 1 : 0;
        ASSERT_EQ(f.results().size(), refusedAtOnce + 2);
        EXPECT_EQ(f.results()[0].reason, "Action too large");
        EXPECT_EQ(f.results().back().reason, c.full);
        EXPECT_TRUE(f.remote->busy());
        if (c.mainPhaseOpen) {
            f.advance(RemotePlayerController::kCardPlayGapMs * (c.limit + 1));
            EXPECT_EQ(f.results().size(), sent + 1) << "every chained act ran and was answered";
            EXPECT_FALSE(f.remote->busy());
        }
    }
}

TEST(RemotePlayerFlow, DisposeReleasesEveryWaitAndDropsQueuedActions) {
    RemotePlayerFixture f;
    UnitRef unit = f.put({.id = "waiter", .name = "Waiter", .move = 2}, Player::player2, {6, 6});
    f.apply(GameActionMessage::move(unit->instanceId, 7, 6));
    bool phaseDone = false;
    spawnDetached(awaitRemoteMainPhase(*f.remote, phaseDone), "test");
    f.advance(0);
    f.remote->dispose();
    f.advance(0);
    EXPECT_TRUE(phaseDone);
    EXPECT_EQ(f.remote->pendingBattleActionCount(), 0u);

    f.peerBattleTurn(unit);
    EXPECT_FALSE(f.battleTurnDone);
    EXPECT_EQ(unit->position, (Position{6, 6})) << "the dropped move is not replayed";
    f.remote->dispose();
    f.advance(0);
    EXPECT_TRUE(f.battleTurnDone);
}

// The peer's hand-limit discard comes after the plays of its main phase that filled its hand: it waits
// for them here too, and the phase ends after it. Also when it all arrives before the phase has begun.
TEST(RemotePlayerFlow, AHandLimitDiscardAppliesAfterThePlaysBeforeIt) {
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "sent before the main phase began here" : "sent in the main phase");
        RemotePlayerFixture f;
        const CardRef drawing = packagedCard("minor_arcana/spell_white_045");  // draws two cards
        std::vector<CardRef> hand = {drawing};
        for (int i = 0; i < 6; ++i)
            hand.push_back(makeSpellCard(1, "neutral", "kept" + std::to_string(i)));
        if (early) {
            // This match is still on its way to the peer's main phase: what comes waits for it.
            f.state().phase = GamePhase::mainPhase;
            f.state().currentPlayer = Player::player2;
            f.peer().hand = hand;
        } else {
            f.peerMainPhase(hand);
        }
        UnitRef ally = f.put({.id = "ally", .name = "Ally"}, Player::player2, {6, 6});
        f.advance(0);

        f.remote->handleGameAction(GameActionMessage::castSpell(drawing->id, 0, {.targetUnitId = ally->instanceId}));
        f.remote->handleGameAction({.action = "discard", .cardId = "kept0,kept1"});
        f.remote->handleGameAction(GameActionMessage::endPhase());
        if (early)
            f.peerMainPhase(hand);
        f.advance(2000);
        EXPECT_FALSE(f.mainPhaseDone);
        EXPECT_TRUE(f.results().empty()) << "the discard waits for the spell on display";
        f.advance(2000);
        const std::vector<ActionResultMessage> results = f.results();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].action, "cast_spell");
        EXPECT_EQ(results[1].action, "discard");
        EXPECT_EQ(results[1].result, "success") << results[1].reason.value_or("");
        EXPECT_EQ(f.peer().hand.size(), PlayerState::kHandLimit);
        EXPECT_EQ(remoteCardIds(f.peer().scrapPile), (std::vector<std::string>{drawing->id, "kept0", "kept1"}));
        EXPECT_TRUE(f.mainPhaseDone);
    }
}

// ---- What answers the peer's silence ----

// Only an act this copy takes answers the peer's silence: applied (a held act once it runs), the end of the peer's
// main phase or of its unit's turn, its gambit picks handed over. A refused act, or one still held, does not.
TEST(RemotePlayerFlow, OnlyWhatThisCopyTakesAnswersThePeersSilence) {
    RemotePlayerFixture f;
    const CardRef card = packagedCard("minor_arcana/unit_white_001");
    UnitRef runner = f.put({.id = "runner", .name = "Runner", .move = 1}, Player::player2, {6, 6});
    f.peer().hand = {card};
    f.peer().flow = 10;
    f.state().phase = GamePhase::mainPhase;
    f.state().currentPlayer = Player::player2;
    const Position cell = f.game.validSummonPlacements(*card).front();
    f.apply(GameActionMessage::summon(card->id, 0, cell.row, cell.col));
    EXPECT_EQ(f.taken, 0) << "held for the main phase";
    f.handOverMainPhase();
    f.advance(0);
    EXPECT_EQ(f.taken, 1) << "the held summon runs";
    f.advance(4000);

    f.apply(GameActionMessage::summon("nowhere", 99, 1, 1), 4000);
    f.apply({.action = "pass"});
    f.apply({.action = "toggle_socket", .slotIndex = 3, .enabled = false});
    EXPECT_EQ(f.taken, 1) << "refused acts";
    f.apply(GameActionMessage::endPhase());
    EXPECT_TRUE(f.mainPhaseDone);
    EXPECT_EQ(f.taken, 2) << "the end of the main phase";

    f.peerBattleTurn(runner);
    f.apply(GameActionMessage::move(runner->instanceId, 0, 0));
    EXPECT_EQ(f.taken, 2) << "a move out of reach";
    f.apply({.action = "skip_battle"});
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_EQ(f.taken, 3) << "the end of the unit's turn";

    EXPECT_TRUE(f.remote->receiveGambitPicks(GambitPicksMessage{{0, 1, 7}}));
    EXPECT_FALSE(f.remote->receiveGambitPicks(GambitPicksMessage{{0, 1, 2}}));
    EXPECT_EQ(f.taken, 3) << "picks refused, or kept until the gambit asks";
    EXPECT_EQ(runTask(f.remote->gambitPicks()), std::optional(std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.taken, 4) << "the picks handed over";
}

// A "pass" (the peer resolving its play on show) and a play whose resolution fails here are refusals like any
// other: the peer's copy took them, so each is told as a parting of the copies and answered.
TEST(RemotePlayerFlow, ARefusedPassOrResolutionIsAParting) {
    RemotePlayerFixture f;
    const CardRef card = packagedCard("minor_arcana/unit_white_001");
    f.peerMainPhase({card});
    f.advance(0);
    f.apply({.action = "pass"});
    EXPECT_TRUE(f.printed("[RemotePlayer] Copies parted: the peer's pass is refused here: No active activation"));

    const Position cell = f.game.validSummonPlacements(*card).front();
    f.apply(GameActionMessage::summon(card->id, 0, cell.row, cell.col), 1000);
    // The play on show resolves before this copy's display of it ends: its own resolution then fails.
    ASSERT_FALSE(f.game.apply(game_action::ResolveActivation{Player::player2}).error());
    f.advance(3000);
    EXPECT_TRUE(
        f.printed("[RemotePlayer] Copies parted: the peer's summon is refused here: its resolution failed: "
                  "No active activation"));
    ASSERT_EQ(f.results().size(), 2u);
    for (const ActionResultMessage& result : f.results())
        EXPECT_EQ(result.result, "invalid") << result.action;
}

// A play that fizzles as it resolves (its cell taken while it was on show) is refused at its price by the rules
// on both copies alike: refused, its card lost, and no parting.
TEST(RemotePlayerFlow, APlayThatFizzlesAsItResolvesIsRefusedAlikeAndNoParting) {
    RemotePlayerFixture f;
    const CardRef card = packagedCard("minor_arcana/unit_white_001");
    f.peerMainPhase({card});
    f.advance(0);
    const Position cell = f.game.validSummonPlacements(*card).front();
    f.apply(GameActionMessage::summon(card->id, 0, cell.row, cell.col), 1000);
    f.put({.id = "squatter", .name = "Squatter"}, Player::player2, cell);
    f.advance(3000);
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "invalid");
    EXPECT_TRUE(
        f.printed("[RemotePlayer] Refused here as on the peer's copy: summon - " + f.results()[0].reason.value_or("")));
    EXPECT_TRUE(f.results()[0].reason.value_or("").starts_with("its resolution failed: "));
    for (const std::string& line : f.console)
        EXPECT_EQ(line.find(RemotePlayerController::kPartedLine), std::string::npos) << line;
    EXPECT_TRUE(f.peer().hand.empty()) << "the card is lost at its price";
}

// ---- Mulligan and set-up of the peer's seat ----

TEST(RemotePlayerFlow, PeerMulliganUsesTheSharedSeedAndEndsThePhaseOnceBothAreDone) {
    RemotePlayerFixture f(true);
    int completions = 0;
    f.remote->setOnMulliganComplete([&] { ++completions; });
    PlayerState expected = f.peer();
    Random shared(7 * 31 + 2);
    ASSERT_FALSE(expected.mulligan(shared));

    f.apply({.action = "mulligan_done", .cardIndex = 1});
    EXPECT_EQ(remoteCardIds(f.peer().hand), remoteCardIds(expected.hand));
    EXPECT_EQ(remoteCardIds(f.peer().deck), remoteCardIds(expected.deck));
    EXPECT_TRUE(f.game.isInMulliganPhase()) << "the local seat has not finished yet";
    EXPECT_EQ(completions, 0);

    EXPECT_TRUE(f.sent.empty()) << "a mulligan taken is not answered";

    // A second redraw is refused: nothing changes, and the refusal of an act the peer's copy took is a parting.
    f.state().player1.mulliganUsed = true;
    f.apply({.action = "mulligan_done", .cardIndex = 1});
    EXPECT_EQ(remoteCardIds(f.peer().hand), remoteCardIds(expected.hand));
    EXPECT_TRUE(
        f.printed("[RemotePlayer] Copies parted: the peer's mulligan_done is refused here: Already used mulligan"));
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "invalid");
    EXPECT_FALSE(f.game.isInMulliganPhase());
    EXPECT_EQ(completions, 1);
}

TEST(RemotePlayerFlow, PeerPlacesItsChampionThenItsCastle) {
    RemotePlayerFixture f(true);
    f.state().player1.mulliganUsed = true;
    f.apply({.action = "mulligan_done", .cardIndex = 0});
    ASSERT_TRUE(f.game.isInSetup());
    const Position champion{1, 7};
    const Position castle{0, 7};

    f.apply(GameActionMessage::placeCastle(castle.row, castle.col));
    f.apply({.action = "place_champion", .position = champion});
    f.apply(GameActionMessage::placeChampion(champion.row, champion.col));
    const std::vector<ActionResultMessage> results = f.results();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].reason, "Must place Champion first");
    EXPECT_EQ(results[1].reason, "Missing cardId or position");
    EXPECT_EQ(results[2].result, "success") << results[2].reason.value_or("");
    ASSERT_NE(f.peer().champion, nullptr);
    EXPECT_EQ(f.peer().champion->position, champion);
    EXPECT_EQ(f.state().player1.champion, nullptr) << "the local seat places its own";
}

}  // namespace
}  // namespace quorvane::testing
