/*
 * Checks that resetting or destroying the turn manager ends a loop that is suspended somewhere,
 * without reporting a game over. The tests let the loop run until it parks, pull the match away
 * from under it, and then let the old coroutine unwind. What must hold afterwards is that no wait,
 * window or queue survives, and that the unwinding loop does not disturb a new one started on the
 * same manager.
 */
#include <optional>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "foundation/completer.h"
#include "match/turn_loop_fixture.h"
#include "match/turn_manager.h"

namespace quorvane {
namespace {

using testing::runTask;
using testing::TurnLoopFixture;

// Gives a hook a task that stays suspended until the completer is completed. The completer is
// taken by reference, so it has to outlive the task.
QCoro::Task<void> waitOn(const Completer<void>& completer) {
    co_await completer.future();
}

// Where the loop is parked when the match is reset.
struct ParkedCase {
    std::string name;
    // Runs on a fresh fixture before the loop starts.
    std::function<void(TurnLoopFixture&)> arrange;
    std::string parkedAfter;                       // a line the loop writes just before it parks
    std::function<bool(TurnLoopFixture&)> parked;  // true once the loop waits there
};

// Walks through the places where the loop can be suspended, one fixture per case. If a reset left
// a wait pending, the run would not come back.
TEST(TurnManagerReset, EveryPendingWaitEndsTheLoopQuietly) {
    // Declared outside the loop over the cases, so it outlives the fixtures and can still be
    // completed once they are gone.
    Completer<void> never;
    const std::vector<ParkedCase> cases{
        {"a person's main phase", [](TurnLoopFixture& f) { f.person = Player::player1; },
         "=== Main Phase ===", [](TurnLoopFixture& f) { return f.turns.isWaitingForPlayerAction(); }},
        {"a pause of a computer seat", [](TurnLoopFixture&) {}, "Alice starts turn (Flow: 3/10)",
         [](TurnLoopFixture&) { return true; }},
        {"a handler that never finishes",
         [&never](TurnLoopFixture& f) { f.hooks.onAIMainPhase = [&never] { return waitOn(never); }; },
         "Calling onAIMainPhase...", [](TurnLoopFixture&) { return true; }},
        {"a person's battle unit",
         [](TurnLoopFixture& f) { f.hooks.playerAI = [](Player seat) { return seat == Player::player2; }; },
         "Battle: Waiting for human to act with Alice Champion",
         [](TurnLoopFixture& f) { return f.turns.isWaitingForBattleAction(); }},
        {"a response window held by a person",
         [](TurnLoopFixture& f) {
             f.person = Player::player1;
             f.giveQuickEffect(Player::player1);
         },
         "Alice drew a card", [](TurnLoopFixture& f) { return f.responses.hasActiveWindow(); }},
        {"a person's optional standby effect",
         [](TurnLoopFixture& f) {
             f.person = Player::player1;
             CardEffect mayDraw = testing::makeEffect("on_standby", "draw_cards");
             mayDraw.description = "You may draw a card.";
             f.match.place({.card = {.name = "Seer", .effects = {mayDraw}}, .owner = Player::player1, .at = {12, 5}});
         },
         "=== Standby Phase ===", [](TurnLoopFixture&) { return true; }},
    };
    for (const ParkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TurnLoopFixture f;
        c.arrange(f);
        // The reset comes 1 ms of virtual time after the line, or later if the loop is not parked
        // yet. Cases whose check is always true rely on that 1 ms alone.
        f.onLine(c.parkedAfter, [&f, &c] {
            if (!c.parked(f))
                return false;
            f.turns.reset();
            return true;
        });
        f.run();

        EXPECT_FALSE(f.turns.isProcessingTurn());
        EXPECT_FALSE(f.turns.isWaitingForPlayerAction());
        EXPECT_FALSE(f.turns.isWaitingForBattleAction());
        EXPECT_FALSE(f.turns.hasActionCompleter());
        EXPECT_TRUE(f.turns.battleOrder().empty());
        EXPECT_FALSE(f.responses.hasActiveWindow());
        EXPECT_EQ(f.count(GamePhase::gameOver), 0u) << "no game-over report";
        EXPECT_TRUE(f.printed("Turn processing interrupted: Game reset"));
    }
    // The handler that the reset left behind may still finish; nothing waits for it any more.
    never.complete();
    // Lets work queued by the completion run while the test is still active.
    QCoreApplication::processEvents();
}

TEST(TurnManagerReset, TheOldLoopUnwindingCannotUndoAResetAndTheNextLoopRunsCleanly) {
    TurnLoopFixture f;
    f.person = Player::player1;
    // Holds the second loop's task beyond the callback that starts it. Being declared after the
    // fixture, it is also destroyed before the manager it runs on.
    std::optional<QCoro::Task<void>> next;
    // A line action fires for the first match only, so the new loop logging its own main phase
    // does not trigger another reset.
    f.onLine("=== Main Phase ===", [&f, &next] {
        if (!f.turns.isWaitingForPlayerAction())
            return false;
        // A new match on the same manager, started before the old loop has unwound.
        f.turns.reset();
        // Emptying the optional gives both seats to the computer, so the new loop does not park in
        // the main phase.
        f.person.reset();
        f.match.phase(GamePhase::drawPhase);
        // Ends the new match at the draw phase of cycle 2, so that exactly one cycle is completed.
        f.whenPhase = [&f](GamePhase phase) {
            if (phase == GamePhase::drawPhase && f.match->turnNumber == 2)
                f.castle2->currentHp = 0;
        };
        // The task starts running at once and stops at its first pause, so the new loop is active
        // before the old one unwinds.
        next.emplace(f.turns.processTurn());
        return true;
    });
    f.run();  // returns once the old loop has unwound

    ASSERT_TRUE(next);
    EXPECT_TRUE(f.turns.isProcessingTurn()) << "the new loop still runs";
    const auto shifts = [&f] {
        return std::count(f.lines.begin(), f.lines.end(), "=== LUMENAR SHIFT: Sun Phase begins! ===");
    };
    // One announcement came from the old loop and one from the new.
    EXPECT_EQ(shifts(), 2) << "the new match announces Sun again";
    runTask(f.turns.processTurn());
    EXPECT_EQ(shifts(), 2) << "a start while the new loop runs is ignored";

    runTask(std::move(*next));
    EXPECT_EQ(f.match->phase, GamePhase::gameOver);
    EXPECT_TRUE(f.logged("Bob's Castle was destroyed!"));
    EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), "=== Lumenar Cycle 1 Complete ==="), 1);
    EXPECT_FALSE(f.turns.isProcessingTurn());
    // Only the old loop was interrupted; the new one ended through the destroyed castle.
    EXPECT_EQ(std::count(f.console.begin(), f.console.end(), "[TurnManager] Turn processing interrupted: Game reset"),
              1);
}

TEST(TurnManagerLifetime, ALoopParkedWhenItsManagerGoesEndsWithoutTouchingIt) {
    // Declared first because the match is given a pointer to its clock.
    testing::VirtualTime time;
    testing::MatchFixture match{{.clock = &time.clock()}};
    match.placeChampion(Player::player1, {13, 7});
    match.placeChampion(Player::player2, {1, 7});
    match.deck(Player::player1, TurnLoopFixture::cards("a", 3)).phase(GamePhase::drawPhase);
    auto turns = std::make_unique<TurnManager>();
    turns->setGameState(&match.state());
    QCoro::Task<void> loop = turns->processTurn();  // every seat a person's: it parks in the main phase
    ASSERT_TRUE(turns->isWaitingForPlayerAction());

    // This resets the unique_ptr and so destroys the manager, unlike the calls to the manager's
    // own reset() above. The task lives outside the manager and still has to run to its end.
    turns.reset();
    runTask(std::move(loop));
    // The phase stays where the loop was parked: unwinding did not move the match on.
    EXPECT_EQ(match->phase, GamePhase::mainPhase);
}

}  // namespace
}  // namespace quorvane
