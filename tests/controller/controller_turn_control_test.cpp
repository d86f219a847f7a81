/*
 * Drives a whole controller on virtual time and checks what reaches the peer, the screen and the
 * match when turns end, a peer falls silent, the computer is paused or an act is refused. Outgoing
 * messages are collected in a local `sent` list, while errors, console lines and change counts are
 * read from the harness. Waits pass when a test advances the harness clock, so a limit can be
 * checked to the millisecond. Calls that would block on a peer or a pause are spawned detached,
 * which leaves the test free to move time on.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/match_seats.h"
#include "controller_fixture.h"
#include "foundation/task_guard.h"
#include "net/game_action_message.h"
#include "net/match_messages.h"
#include "support/active_mode.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

// Reduces the sent messages to the names of their actions, in sending order; messages of another
// type, such as a game over, are skipped.
std::vector<std::string> actionsOf(const std::vector<GameMessage>& sent) {
    std::vector<std::string> actions;
    for (const GameMessage& message : sent) {
        if (const auto* action = message.getIf<GameActionMessage>())
            actions.push_back(action->action);
    }
    return actions;
}

class ControllerTurnControlTest : public ControllerMatchTest {
protected:
    // The first dereference reaches the harness, the second the controller inside it.
    UnifiedGameController& controller() { return **harness; }
    // Runs the match until `done` holds, at most `limitMs` of virtual time.
    bool runUntil(const std::function<bool()>& done, std::int64_t limitMs = 60'000) {
        // `done` is asked before each step of 100 ms, so a condition that already holds costs no
        // time; the default limit allows 600 steps. It is asked once more for the result, which
        // also covers the last step, so it should be a query without side effects.
        for (std::int64_t waited = 0; waited < limitMs && !done(); waited += 100)
            harness->advance(100);
        return done();
    }
};

TEST_F(ControllerTurnControlTest, EndPhaseGoesToThePeerOnlyWhenTheMatchAcceptedIt) {
    std::vector<GameMessage> sent;
    make(GameModeConfig::lanHost("Ann", "Bo")).sendActionsTo(sent);
    controller().actions().endTurn();  // still in the mulligan: refused, so nothing is sent
    EXPECT_TRUE(actionsOf(sent).empty());

    // The local seat finishes its set-up as the computer would; the peer's seat is marked done by hand.
    GameManager& game = controller().match();
    // The peer's mulligan is marked as used before the local seat ends its own, because no real
    // peer is there to send its half.
    game.arrangeState().player2.mulliganUsed = true;
    controller().actions().endMulliganPhase();
    GameManagerProbe::setSetupSeatIsAI(game, Player::player1, true);
    GameManagerProbe::setup(game).aiAutoPlaceSetup();
    // The turn must be under way and an action completer in place before the end of turn is asked
    // for; the earlier call, made during the mulligan, was refused.
    ASSERT_TRUE(runUntil([&] { return controller().status().turnProcessingStarted(); }));
    ASSERT_TRUE(runUntil([&] { return game.turns().hasActionCompleter(); }));
    // Whatever the set-up sent is dropped, so the comparison below sees only what `endTurn` sends.
    sent.clear();
    controller().actions().endTurn();
    EXPECT_EQ(actionsOf(sent), std::vector<std::string>{"end_phase"});
}

TEST_F(ControllerTurnControlTest, SilentPeerEndsTheMatchForBothAfterTheLimit) {
    std::vector<GameMessage> sent;
    make(GameModeConfig::lanHost("Ann", "Bo")).sendActionsTo(sent);
    SilentRemoteSeat peer(Player::player2);
    controller().session().setRemoteSeat(&peer);
    GameState& state = controller().match().arrangeState();
    state.currentPlayer = Player::player2;
    bool returned = false;
    // The lambda captures nothing and takes what it needs as parameters: those are kept in the
    // coroutine frame, whereas captures would die with the temporary lambda while the coroutine is
    // still suspended. `returned` turns true only once the awaited main phase has come back.
    spawnDetached(
        [](UnifiedGameController& c, bool& flag) -> QCoro::Task<void> {
            co_await c.session().seat(Player::player2).playMainPhase();
            flag = true;
        }(controller(), returned),
        "test");
    // One millisecond short of the limit: the seat has been asked once, still waits, and no error
    // has been shown. The single millisecond added below tips it over.
    harness->advance(PeerSilence::kLimitMs - 1);
    EXPECT_EQ(peer.mainPhases, 1);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(harness->errors.empty());
    harness->advance(1);
    EXPECT_TRUE(returned);
    ASSERT_EQ(harness->errors.size(), 1u);
    EXPECT_EQ(harness->errors[0], "Bo did not respond for 120 seconds: the match was ended.");
    // The two copies of the match can no longer agree: it ends for both, the waiting seat winning.
    EXPECT_EQ(state.phase, GamePhase::gameOver);
    EXPECT_TRUE(controller().session().result().handled);
    EXPECT_EQ(controller().session().result().winnerName, "Ann");
    EXPECT_EQ(controller().session().result().reason, "Bo did not respond for 120 seconds");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), GameMessage(GameOverMessage{1, "Bo did not respond for 120 seconds"}));
    EXPECT_EQ(peer.disposals, 1);
}

// A peer's unit whose act does not come keeps the match waiting: this copy never goes on without it (the
// copies would part). Silent for the whole limit, the peer loses the match, as in its main phase.
TEST_F(ControllerTurnControlTest, SilentPeerUnitKeepsTheMatchWaitingThenEndsItAndHiddenUnitsStayAnonymous) {
    std::vector<GameMessage> sent;
    make(GameModeConfig::lanHost("Ann", "Bo")).sendActionsTo(sent);
    SilentRemoteSeat peer(Player::player2);
    controller().session().setRemoteSeat(&peer);
    GameState& state = controller().match().arrangeState();
    // The unit borrows the champion's card and is never placed on the board; the seat receives it
    // as an argument.
    auto unit = std::make_shared<UnitOnBoard>(state.player2.championCard, "p2_scout", Player::player2, Position{1, 1});
    bool returned = false;
    spawnDetached(
        [](UnifiedGameController& c, UnitRef u, bool& flag) -> QCoro::Task<void> {
            co_await c.session().seat(Player::player2).playBattleUnit(u);
            flag = true;
        }(controller(), unit, returned),
        "test");
    // No virtual time passes here, so the acting status has to be set as soon as the unit's turn
    // begins.
    harness->advance(0);
    ASSERT_TRUE(controller().mirror().remoteActingStatus());
    EXPECT_EQ(controller().mirror().remoteActingStatus()->first, "Enemy unit is acting...");
    // The label names the peer and a plain "Unit", not the unit's card, so the screen gives away
    // nothing about a unit the person may not see.
    EXPECT_EQ(controller().mirror().remoteActingStatus()->second, "Bo's Unit");
    // The silence is counted from the start of the unit's turn: up to the last millisecond nothing
    // is sent and the phase is not game over.
    harness->advance(PeerSilence::kLimitMs - 1);
    EXPECT_FALSE(returned);
    EXPECT_NE(state.phase, GamePhase::gameOver);
    EXPECT_TRUE(sent.empty());
    harness->advance(1);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(controller().mirror().remoteActingStatus());
    EXPECT_EQ(state.phase, GamePhase::gameOver);
    EXPECT_EQ(controller().session().result().winnerName, "Ann");
    EXPECT_EQ(controller().session().result().reason, "Bo did not respond for 120 seconds");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), GameMessage(GameOverMessage{1, "Bo did not respond for 120 seconds"}));
    EXPECT_EQ(peer.disposals, 1);
}

// An end of turn asked for while an animation runs waits for it, and is dropped when an interaction
// that the turn must not leave behind is still open by then; the person is told why.
TEST(QueuedEndTurn, IsDroppedWhileAnActivatedAbilityPlacementIsOpen) {
    VirtualTime time;
    PersonMainPhase match(time.clock());
    UnifiedGameController& c = *match.harness;
    // Both rounds run on the same match, so the console and the errors are cleared at the start of
    // each and the placement is cancelled at its end.
    for (const bool placing : {true, false}) {
        match.harness.console.clear();
        match.harness.errors.clear();
        // The open registration keeps the animation queue busy, which is what makes `endTurn`
        // queue the request instead of carrying it out.
        const AnimationQueue::Registration running =
            c.presentation().animations().animationQueue().registerAnimation("test");
        c.actions().endTurn();
        ASSERT_TRUE(c.status().endTurnQueued());
        // The placement opens after the request was queued, so the test passes only if open
        // interactions are looked at when the wait is over, not just when the end is asked for.
        if (placing)
            match.input().start(input_mode::AbilityPlacementTargeting{
                match.harness.place(match.state().player1.championCard, Player::player1, Position{12, 3}), 0, {}});
        running->complete();
        match.harness.advance(200);
        EXPECT_FALSE(c.status().endTurnQueued());
        // The console tells the two outcomes apart: the execution line must appear without a
        // placement, the line naming the open interaction with one.
        EXPECT_EQ(match.harness.printed("_executeEndTurn"), !placing) << "placing " << placing;
        EXPECT_EQ(match.harness.printed("abilityPlacement=true, discard=false"), placing);
        EXPECT_EQ(match.harness.errors,
                  placing ? std::vector<std::string>{"Choose the ability's tile first"} : std::vector<std::string>{});
        match.input().cancel<input_mode::AbilityPlacementTargeting>();
    }
}

// A token's activated ability asks for its cell first; the click on one of the offered cells uses it.
TEST(ActivatedAbilityPlacement, ATokenAbilityOffersItsCellsAndTheClickPlacesTheToken) {
    VirtualTime time;
    PersonMainPhase match(time.clock());
    UnifiedGameController& c = *match.harness;
    std::vector<GameMessage> sent;
    match.harness.sendActionsTo(sent);
    std::vector<std::string> errors;
    c.screenHooks().onError = [&errors](const std::string& text) { errors.push_back(text); };
    const UnitRef caller = match.harness.place(packagedCard("minor_arcana/unit_black_040"), Player::player1, {10, 4});
    const std::size_t unitsBefore = match.state().getPlayerUnits(Player::player1).size();

    c.actions().onUseUnitAbility(caller, 0);
    // `modeOr` lets `unit` be read even when no placement is open; it is then null, which is how
    // the checks further down recognise a closed mode.
    ASSERT_EQ(modeOr<input_mode::AbilityPlacementTargeting>(*c.interaction()).unit, caller)
        << (errors.empty() ? "" : errors.front());
    ASSERT_FALSE(modeOr<input_mode::AbilityPlacementTargeting>(*c.interaction()).cells.empty());
    EXPECT_TRUE(sent.empty()) << "nothing is used before the cell is chosen";
    // Copied out before the tap, because the tap closes the mode that holds the list of cells.
    const Position cell = modeOr<input_mode::AbilityPlacementTargeting>(*c.interaction()).cells.front();
    runTask(c.personInput().onCellTap(cell, nullptr));

    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry to show.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(modeOr<input_mode::AbilityPlacementTargeting>(*c.interaction()).unit);
    EXPECT_EQ(match.state().getPlayerUnits(Player::player1).size(), unitsBefore + 1);
    ASSERT_TRUE(match.state().getUnitAt(cell));
    ASSERT_EQ(sent.size(), 1u);
    const auto* action = sent.front().getIf<GameActionMessage>();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->action, "activate_ability");
    EXPECT_EQ(action->position, cell);

    // Without a free neighbour there is nothing to place: refused, no placement opened.
    errors.clear();
    // In the corner {0, 0} only {0, 1} and {1, 0} share an edge with the unit, and both get
    // occupied. The diagonal {1, 1} stays free, so the refusal also shows that a diagonal cell is
    // not offered.
    const UnitRef boxed = match.harness.place(packagedCard("minor_arcana/unit_black_040"), Player::player1, {0, 0});
    for (const Position around : {Position{0, 1}, Position{1, 0}})
        match.harness.place(packagedCard("minor_arcana/unit_black_040"), Player::player1, around);
    c.actions().onUseUnitAbility(boxed, 0);
    EXPECT_FALSE(modeOr<input_mode::AbilityPlacementTargeting>(*c.interaction()).unit);
    EXPECT_EQ(errors, std::vector<std::string>{"No valid placement positions"});
}

TEST_F(ControllerTurnControlTest, PausedComputerStartsItsMainPhaseOnlyAfterThePauseIsLifted) {
    make(GameModeConfig::aiVsAi(false, nullptr, nullptr));
    controller().match().arrangeState().currentPlayer = Player::player2;
    const int changesBefore = harness->changes;
    controller().actions().togglePause();
    EXPECT_EQ(harness->changes, changesBefore + 1);  // the screen hears of the pause at once
    // Detached because the call stays waiting while the pause holds, and the test still has to
    // advance the clock and lift the pause.
    spawnDetached(controller().session().seat(Player::player2).playMainPhase(), "test");
    harness->advance(5000);
    // Five seconds under the pause start no computer turn; the count reaches exactly one only
    // after the second toggle.
    EXPECT_EQ(controller().status().aiTurnCount(), 0);
    controller().actions().togglePause();
    harness->advance(60'000);  // the computer's own pacing between its actions
    EXPECT_EQ(controller().status().aiTurnCount(), 1);
}

TEST_F(ControllerTurnControlTest, DevelopmentAidsWorkOnlyInTheDebugAppMode) {
    make(GameModeConfig::debugGameplay(nullptr, true));
    // The reference is kept for the whole test, so that the test itself does not call
    // `arrangeState` between the two readings of the arrange counter.
    PlayerState& player = controller().match().arrangeState().player1;
    const int flow = player.flow;
    const std::size_t hand = player.hand.size();
    controller().status().setDebugAidsEnabled(false);
    controller().actions().debugAddFlow();
    controller().actions().debugDrawCard();
    EXPECT_EQ(player.flow, flow);
    EXPECT_EQ(player.hand.size(), hand);
    controller().status().setDebugAidsEnabled(true);
    // Filling the flow to its cap first makes the added point land at `flowCap + 1`, which a
    // capped addition could not reach.
    player.flow = player.flowCap;
    const std::uint64_t arranged = GameManagerProbe::arrangeCalls(controller().match());
    controller().actions().debugAddFlow();
    controller().actions().debugDrawCard();
    EXPECT_EQ(GameManagerProbe::arrangeCalls(controller().match()), arranged) << "the aids edit, never arrange";
    EXPECT_EQ(player.flow, player.flowCap + 1) << "no cap";
    EXPECT_EQ(player.hand.size(), hand + 1);
    player.deck.clear();
    controller().actions().debugDrawCard();
    // The whole list is compared, so the calls made while the aids were off must have been silent
    // as well.
    EXPECT_EQ(harness->errors, std::vector<std::string>{"Deck is empty!"});
}

TEST_F(ControllerTurnControlTest, ActionsAreSentAsTheirMessagesExceptKindsThatStayHere) {
    std::vector<GameMessage> sent;
    make(GameModeConfig::lanHost("Ann", "Bo")).sendActionsTo(sent);
    // Ending the mulligan is one of the kinds that stay on this side: nothing is sent for it.
    controller().posting().tell(game_action::EndMulligan{Player::player1});
    EXPECT_TRUE(sent.empty());
    controller().posting().tell(game_action::ToggleSocket{Player::player1, 2, false});
    ASSERT_EQ(sent.size(), 1u);
    // Slot 2 and `false` must arrive as `slotIndex` 2 and `enabled` false; since the whole message
    // is compared, its other fields have to keep their defaults.
    EXPECT_EQ(sent[0].get<GameActionMessage>(),
              (GameActionMessage{.action = "toggle_socket", .slotIndex = 2, .enabled = false}));

    // With no sender set the act cannot leave, and the console warning is the trace that is
    // checked.
    controller().mirror().setSender(nullptr);
    controller().posting().tell(game_action::EndPhase{Player::player1});
    EXPECT_TRUE(
        harness->printed("[Network] WARNING: broadcastLocalAction called but onLocalAction is NULL! "
                         "Message: game_action"));
}

TEST_F(ControllerTurnControlTest, RefusedMoveReturnsItsReasonAndOnlyAPersonSeesIt) {
    make(GameModeConfig::debugGameplay(nullptr, true));
    GameState& state = controller().match().arrangeState();
    auto own = std::make_shared<UnitOnBoard>(state.player1.championCard, "p1_unit", Player::player1, Position{10, 3});
    auto computer =
        std::make_shared<UnitOnBoard>(state.player2.championCard, "p2_unit", Player::player2, Position{4, 3});
    state.placeUnit(own, own->position);
    state.placeUnit(computer, computer->position);
    // Each unit is told to move to the cell it already stands on, which the match refuses. For the
    // computer's unit the reason is returned and printed to the console, but not shown as an
    // error.
    const std::optional<std::string> computerError = runTask(controller().moveUnitAnimated(computer, {4, 3}));
    ASSERT_TRUE(computerError);
    EXPECT_TRUE(harness->errors.empty());
    EXPECT_TRUE(harness->printed("refused: " + *computerError));
    const std::optional<std::string> ownError = runTask(controller().moveUnitAnimated(own, {10, 3}));
    ASSERT_TRUE(ownError);
    // The list holds this one entry, so the person sees the reason for the own unit and none for
    // the computer's.
    EXPECT_EQ(harness->errors, std::vector<std::string>{*ownError});
}

}  // namespace
}  // namespace quorvane::testing
