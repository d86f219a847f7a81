/*
 * Runs animated unit moves on a virtual clock and checks what is drawn at which millisecond, when
 * the match itself changes and what is reported back. The animator slides the drawn position from
 * cell to cell while the unit keeps its old cell, and asks the match to apply the move only at the
 * last frame, so the match can still refuse it then. The fixture records the callbacks for
 * position, result and repaint. Most tests start a move, stop just short of a known moment and
 * then step past it. The last test goes through the controller instead, which queues moves.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/animation_config.h"
#include "controller_fixture.h"
#include "net/game_action_message.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

// atMs counts virtual milliseconds from the start of the move, not from the start of the clock.
struct MovementReport {
    std::int64_t atMs;
    VisualPosition position;
};

// How a movement ended. A move refused for its path or range carries a message and no unit; one
// refused by the match at its end names the unit and the target as well; a successful one has no
// message.
struct MovementResult {
    bool success;
    std::optional<std::string> message;
    UnitRef unit;
    std::optional<Position> target;
};

// A human match in its battle phase, with one unit of player 1 whose battle turn it is, and an
// animator of its own on the match's facade.
class UnitMovementAnimatorTest : public ::testing::Test {
protected:
    // Builds the match, gives the walker its battle turn and only then creates the animator. It
    // receives the speed by address, so a multiplier set later in a test still reaches it.
    UnitMovementAnimatorTest() {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        GameState& state = game();
        state.phase = GamePhase::battlePhase;
        state.currentPlayer = Player::player1;
        walker = harness->place(makeUnitCard({.name = "Walker", .move = 3}), Player::player1, {10, 3});
        (*harness)->match().arrangeBattleUnit(walker);
        animator = std::make_unique<UnitMovementAnimator>(
            (*harness)->match(), [this](const GameAction& action) { return (*harness)->post(action); },
            [this](const VisualPosition& position) {
                reports.push_back({time.clock().nowMs() - start, position});
            },
            [this](bool success, const std::optional<std::string>& message, const UnitRef& unit,
                   std::optional<Position> target) {
                results.push_back({success, message, unit, target});
            },
            [this] { ++repaints; }, &speed);
    }

    GameState& game() { return (*harness)->match().arrangeState(); }
    // Notes the time before starting, because the first positions are reported during the call
    // itself, at 0 ms. With chosen left false the move counts as the match's own, which is neither
    // checked for range nor sent to the peer.
    void startMove(Position target, bool chosen = false) {
        start = time.clock().nowMs();
        animator->startMovement(walker, target, chosen);
    }

    // Declared first so that the clock outlives the harness that runs on it. The animator likewise
    // stands after the harness and the speed it refers to, and is destroyed before them.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    AnimationConfig speed;
    UnitRef walker;
    std::unique_ptr<UnitMovementAnimator> animator;
    std::vector<MovementReport> reports;
    std::vector<MovementResult> results;
    int repaints = 0;
    std::int64_t start = 0;
};

TEST_F(UnitMovementAnimatorTest, NeighbourMoveSlidesInEightFramesRestsSevenAndIsAppliedAtTheEnd) {
    startMove({10, 4});
    // The start cell and the first eighth of the way are both reported at once. Frame 2 follows at
    // 25 ms at column 3.25, frame 7 at 150 ms at 3.875, and the target cell is reached at 175 ms,
    // which makes nine reports.
    std::vector<MovementReport> expected{{0, {10, 3}}, {0, {10, 3.125}}};
    // Eighths are exact in binary floating point, so the positions can be compared for equality.
    for (int frame = 2; frame < 8; ++frame)
        expected.push_back({25 * (frame - 1), {10, 3 + frame / 8.0}});
    expected.push_back({175, {10, 4}});
    ASSERT_TRUE(animator->isAnimating());

    // Eight sliding and seven resting frames of 25 ms make 375 ms; this stops one millisecond
    // earlier.
    harness->advance(374);
    // Nothing reaches the match before the last frame, and the resting frames report nothing.
    EXPECT_EQ(walker->position, Position(10, 3));
    EXPECT_TRUE(results.empty());
    ASSERT_EQ(reports.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(reports[index].atMs, expected[index].atMs) << index;
        EXPECT_EQ(reports[index].position, expected[index].position) << reports[index].position.toString();
    }

    harness->advance(1);
    // The last frame reports the target cell once more, at the moment the move is applied.
    ASSERT_EQ(reports.size(), expected.size() + 1);
    EXPECT_EQ(reports.back().atMs, 375);
    EXPECT_EQ(reports.back().position, VisualPosition(10, 4));
    EXPECT_EQ(walker->position, Position(10, 4));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success);
    EXPECT_FALSE(results[0].message);
    EXPECT_EQ(results[0].unit, walker);
    EXPECT_EQ(results[0].target, Position(10, 4));
    EXPECT_FALSE(animator->isAnimating());
    EXPECT_FALSE(animator->visualPosition());
    // Each reported position asks for exactly one repaint, ten in all here.
    EXPECT_EQ(repaints, static_cast<int>(reports.size()));
}

TEST_F(UnitMovementAnimatorTest, AChosenMoveReachesThePeerWhenItLandsAndTheMatchsOwnNever) {
    // Where the walker stands when each message leaves.
    std::vector<std::pair<std::string, Position>> sent;
    (*harness)->mirror().setSender([&](const GameMessage& message) {
        // The walker's cell is noted at the moment of sending. Finding (10, 4) there proves that
        // the message leaves after the move has been applied, not before.
        sent.emplace_back(message.get<GameActionMessage>().action, walker->position);
    });
    start = time.clock().nowMs();
    animator->startMovement(walker, {10, 4}, true);
    harness->advance(374);
    EXPECT_TRUE(sent.empty()) << "nothing is sent before the move is applied";
    harness->advance(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(std::string("move"), Position(10, 4)));

    // A move the match makes by itself (a berserk unit's) happens on the peer's side too.
    walker->hasMoved = false;
    // The chosen flag is left out, so this move lands like the first but sends nothing.
    animator->startMovement(walker, {10, 3});
    harness->advance(1'000);
    EXPECT_EQ(walker->position, Position(10, 3));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(UnitMovementAnimatorTest, StepAndFrameFollowTheAnimationSpeedWithinTheirBounds) {
    struct Case {
        double multiplier;
        std::int64_t step;
        std::int64_t frame;
    };
    // A step is 200 ms times the multiplier and a frame an eighth of that, rounded, but never
    // under 8 ms. At 0.5 the frame is 12.5 and becomes 13; at 0.0625 the step is 12.5 and becomes
    // 13, while its frame is raised to 8.
    for (const Case& c : {Case{1.0, 200, 25}, Case{0.0625, 13, 8}, Case{0.5, 100, 13}, Case{2.0, 400, 50}}) {
        speed.setSpeedMultiplier(c.multiplier);
        EXPECT_EQ(animator->stepDuration(), c.step) << c.multiplier;
        EXPECT_EQ(animator->frameDuration(), c.frame) << c.multiplier;
    }
    // A three-cell path takes 8 x 3 - 1 frames at the fastest speed.
    speed.setSpeedMultiplier(0.0625);
    startMove({10, 5});
    // The path counts its starting cell, so two steps are three cells and 23 frames. At 8 ms each
    // that is 184 ms, and this stops at 183.
    harness->advance(23 * 8 - 1);
    EXPECT_TRUE(results.empty());
    harness->advance(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(walker->position, Position(10, 5));
}

TEST_F(UnitMovementAnimatorTest, RefusalsReportAtOnceAndLeaveTheRunningMovementAlone) {
    struct Case {
        Position target;
        std::string message;
    };
    // The wall of player 1's base is not there; (10, 3) is the unit's own cell; four steps exceed a move of 3.
    for (const Case& c : {Case{{10, 3}, "No valid path to target"}, Case{{10, 7}, "Target is out of range"}}) {
        results.clear();
        // The move must be a chosen one: the match's own moves skip these checks and would start.
        startMove(c.target, true);
        ASSERT_EQ(results.size(), 1u) << c.message;
        EXPECT_FALSE(results[0].success);
        EXPECT_EQ(results[0].message, c.message);
        EXPECT_FALSE(results[0].unit);
        EXPECT_FALSE(animator->isAnimating());
    }
    EXPECT_TRUE(reports.empty());

    results.clear();
    startMove({10, 4});
    const std::size_t reported = reports.size();
    // Even a move of the match's own is turned away while another is running. The refusal adds a
    // result but no position, and the first move still lands at 375 ms.
    animator->startMovement(walker, {9, 3});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].message, "Another movement is in progress");
    EXPECT_EQ(reports.size(), reported);
    harness->advance(400);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].success);
    EXPECT_EQ(walker->position, Position(10, 4));
}

// The match's own move (a berserk unit's) was checked by the match and needs no path within the unit's
// move: where a chosen move would be refused, it lands, as it does on a copy of the match that shows nothing.
TEST_F(UnitMovementAnimatorTest, TheMatchsOwnMoveWithoutAPathLandsInOneStep) {
    // The same target four cells away is out of range for a chosen move, as the refusals above
    // show.
    startMove({10, 7});
    ASSERT_TRUE(results.empty());
    harness->advance(2000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success) << results[0].message.value_or("");
    EXPECT_EQ(walker->position, Position(10, 7));
}

TEST_F(UnitMovementAnimatorTest, FacadeRefusalAtTheEndNamesTheUnitAndLeavesItInPlace) {
    (*harness)->match().arrangeBattleUnit(nullptr);
    // No unit has the battle turn now, yet the animation starts and runs to its end. The turn is
    // checked only when the match is asked to apply the move.
    startMove({10, 4});
    harness->advance(400);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(results[0].message, "Not this unit's turn in battle phase");
    EXPECT_EQ(results[0].unit, walker);
    EXPECT_EQ(results[0].target, Position(10, 4));
    EXPECT_EQ(walker->position, Position(10, 3));
}

TEST_F(UnitMovementAnimatorTest, CleanupStopsAMovementWithoutResult) {
    startMove({10, 5});
    // At 100 ms the slide is in its first step. The second that passes after cleanup is longer
    // than the 575 ms the whole move would take, so a surviving timer would show.
    harness->advance(100);
    animator->cleanup();
    harness->advance(1000);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(walker->position, Position(10, 3));
    EXPECT_FALSE(animator->isAnimating());
}

// The controller's animated moves: drawn positions by unit, one move after the other, and nothing
// after the controller is disposed.
TEST_F(UnitMovementAnimatorTest, ControllerDrawsMovesOneAfterAnotherAndStopsWhenDisposed) {
    UnifiedGameController& controller = **harness;
    auto runner = harness->place(makeUnitCard({.name = "Runner", .move = 2}), Player::player1, {10, 1});
    // The outer optional tells whether the move has ended, the inner one holds its error. A set
    // outer with an empty inner is therefore a success.
    std::optional<std::optional<std::string>> first;
    std::optional<std::optional<std::string>> second;
    // The lambda captures nothing, because a coroutine does not keep its closure alive across a
    // suspension. The task is held by value in the coroutine, and the result is written to a local
    // of the test, which must outlive the wait.
    const auto record = [](QCoro::Task<std::optional<std::string>> move,
                           std::optional<std::optional<std::string>>& into) -> QCoro::Task<void> {
        into = co_await std::move(move);
    };
    spawnDetached(record(controller.moveUnitAnimated(walker, {10, 4}), first), "test");
    spawnDetached(record(controller.moveUnitAnimated(runner, {10, 2}), second), "test");
    harness->advance(100);
    // Only the walker is being drawn; the runner's move has been asked for but has not started.
    ASSERT_EQ(controller.focus().animatingPositions().count(walker->instanceId), 1u);
    EXPECT_EQ(controller.focus().animatingPositions().count(runner->instanceId), 0u);
    harness->advance(300);
    ASSERT_TRUE(first);
    EXPECT_FALSE(*first);
    EXPECT_EQ(walker->position, Position(10, 4));
    EXPECT_EQ(controller.focus().animatingPositions().count(walker->instanceId), 0u);
    EXPECT_FALSE(second);

    // The second move waits for the first; it fails at its end (not the acting unit), which is
    // shown to the person.
    harness->advance(400);
    // The runner's move could start only when the walker landed at 375 ms, so it ends at 750,
    // within the 800 ms passed by now.
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "Not this unit's turn in battle phase");
    EXPECT_EQ(harness->errors, std::vector<std::string>{"Not this unit's turn in battle phase"});

    (*harness)->match().arrangeBattleUnit(runner);
    std::optional<std::optional<std::string>> third;
    spawnDetached(record(controller.moveUnitAnimated(runner, {11, 1}), third), "test");
    harness->advance(50);
    controller.dispose();
    harness->advance(1000);
    EXPECT_EQ(runner->position, Position(10, 1));
    // The result stays unset, not even an error: disposing the controller in mid-move leaves the
    // waiting caller without an answer.
    EXPECT_FALSE(third);
}

}  // namespace
}  // namespace quorvane::testing
