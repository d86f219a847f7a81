#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "controller/self_play_match.h"
#include "controller_fixture.h"
#include "foundation/in_process_run.h"
#include "foundation/later_queue.h"
#include "foundation/task_guard.h"

namespace quorvane::testing {
namespace {

using selfplay::playSelfMatch;
using selfplay::SelfPlayResult;

SelfPlayResult playSeed(std::uint64_t seed, bool checkInvariants) {
    return runTask(playSelfMatch(packagedControllerPool(), {.seed = seed, .checkInvariants = checkInvariants}));
}

std::string violationsText(const SelfPlayResult& result) {
    std::string text;
    for (const std::string& violation : result.violations)
        text += violation + "\n";
    return text;
}

TEST(SelfPlay, TwoComputerSeatsPlayAWholeMatchToGameOverAndTheSeedDecidesIt) {
    VirtualTime time;
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        const SelfPlayResult first = playSeed(seed, false);
        ASSERT_TRUE(first.finished) << "seed " << seed << " still running after " << first.cycles << " cycles";
        EXPECT_FALSE(first.winner.empty());
        EXPECT_FALSE(first.reason.empty());
        const SelfPlayResult again = playSeed(seed, false);
        EXPECT_EQ(again.actionLog, first.actionLog) << "seed " << seed;
        EXPECT_EQ(again.winner, first.winner);
    }
    EXPECT_NE(playSeed(11, false).actionLog, playSeed(12, false).actionLog);
}

// The controller adds nothing to a match of two computer seats but what it shows: the facade run alone,
// its seats played by the computer through hooks and set up by the same choices, writes the same log.
// The computer asks the match's door before each play: over seeded matches of two computer seats, the door
// refuses none of the plays they make.
TEST(SelfPlay, TheComputerMakesNoPlayTheDoorRefuses) {
    VirtualTime time;
    for (std::uint64_t seed : {11u, 12u, 13u, 243u, 1891u}) {
        std::vector<std::string> refusals;
        const SelfPlayResult result =
            runTask(playSelfMatch(packagedControllerPool(), {.seed = seed, .diagnostics = [&](const std::string& line) {
                                                                 if (line.find(" refused: ") != std::string::npos)
                                                                     refusals.push_back(line);
                                                             }}));
        EXPECT_TRUE(result.finished) << "seed " << seed;
        EXPECT_EQ(refusals, std::vector<std::string>{}) << "seed " << seed;
    }
}

TEST(SelfPlay, TheFacadeAloneWritesTheSameMatchLogAsTheController) {
    VirtualTime time;
    for (std::uint64_t seed : {11u, 12u, 243u}) {
        const SelfPlayResult controlled = playSeed(seed, false);
        const SelfPlayResult alone = runTask(selfplay::playFacadeMatch(packagedControllerPool(), {.seed = seed}));
        ASSERT_TRUE(alone.finished) << "seed " << seed << " still running after " << alone.cycles << " cycles";
        EXPECT_EQ(alone.actionLog, controlled.actionLog) << "seed " << seed;
        EXPECT_EQ(alone.winner, controlled.winner) << "seed " << seed;
        EXPECT_EQ(alone.reason, controlled.reason) << "seed " << seed;
    }
}

// Recorded matches: the winner, the cycles and the digest of the action log of a few seeds, as the engine
// played them when they were recorded. A change that alters any decision or log line of these matches
// shows here; one that means to change the rules records them anew (bench/self_play_digests.sh writes them).
struct RecordedMatch {
    std::uint64_t seed;
    const char* winner;
    int cycles;
    const char* digest;
};

constexpr RecordedMatch kRecordedMatches[] = {
    {11, "AI Opponent", 5, "aceea036a569eb46"},
    {12, "AI Alpha", 5, "6ea6b85123054a3d"},
    {13, "AI Alpha", 10, "2f6f130d39378e16"},
    {243, "AI Opponent", 6, "4865825b01079c11"},
};

// The same matches are played on the event loop and driven in-process without it: both give the record.
TEST(SelfPlay, RecordedSeedsPlayTheRecordedMatchesOnTheEventLoopAndInProcess) {
    for (const RecordedMatch& recorded : kRecordedMatches) {
        VirtualTime time;
        const SelfPlayResult onLoop = playSeed(recorded.seed, false);
        const SelfPlayResult inProcess =
            runInProcess(time.clock(), playSelfMatch(packagedControllerPool(), {.seed = recorded.seed}));
        for (const SelfPlayResult* played : {&onLoop, &inProcess}) {
            const char* how = played == &onLoop ? "on the event loop" : "in-process";
            EXPECT_TRUE(played->finished) << "seed " << recorded.seed << " " << how;
            EXPECT_EQ(played->winner, recorded.winner) << "seed " << recorded.seed << " " << how;
            EXPECT_EQ(played->cycles, recorded.cycles) << "seed " << recorded.seed << " " << how;
            EXPECT_EQ(selfplay::actionLogDigest(played->actionLog), recorded.digest)
                << "seed " << recorded.seed << " " << how;
        }
    }
}

// A spectated match closed in the middle of a battle phase leaves nothing running that reaches it: the
// turn loop, the computer's unit turn and the match's own tasks all end once the controller is disposed
// and destroyed (under the asan preset any task that still touched the match would be reported).
TEST(SelfPlay, AMatchDestroyedMidBattleLeavesNoTaskThatReachesIt) {
    VirtualTime time;
    ControllerHarness match(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr), 243);
    match.initialize();
    ASSERT_FALSE(match->status().initError());
    match->actions().endMulliganPhase();
    runTask(match->startTurnProcessing());
    const GameState& state = match->match().state();
    const TurnManager& turns = match->match().turns();
    while (!(state.turnNumber >= 2 && state.phase == GamePhase::battlePhase && turns.currentBattleIndex() >= 1)) {
        ASSERT_NE(state.phase, GamePhase::gameOver);
        match.advance(50);
    }

    match->dispose();
    match.controller.reset();
    const std::size_t lines = match.console.size();
    match.advance(60'000);
    EXPECT_EQ(match.console.size(), lines) << match.console.back();
}

// Disposing a running match of two computer seats ends every task the controller started, whatever the
// moment: once the later-work queue has run empty no detached frame of the match is left parked.
TEST(SelfPlay, DisposingARunningMatchAtAnyMomentLeavesNoDetachedTaskParked) {
    VirtualTime time;
    const std::size_t before = liveDetachedTasks();
    for (std::int64_t at = 0; at < 12'000; at += 173) {
        {
            ControllerHarness match(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr), 243);
            match.initialize();
            ASSERT_FALSE(match->status().initError());
            match->actions().endMulliganPhase();
            runTask(match->startTurnProcessing());
            match.advance(at);
            match->dispose();
        }
        QCoreApplication::sendPostedEvents(nullptr, 0);
        LaterQueue::runUntilEmpty(10'000);
        ASSERT_EQ(liveDetachedTasks(), before) << "disposed after " << at << " ms";
    }
}

// Seeds of the soak that once broke a match: two possessed-item spirits felling each other's bearers
// without end (3016, 3392, 6357, 11016, 13366), a unit sent back to the hand still taking its battle turn
// and leaving a cell behind (1891, 2829, 4550, 7221), Flow gained on a kill beyond its cap (4055, 10769,
// 11353), and a match whose bases were packed shut while the only units still free to move were support
// units that never struck the enemy champion, even at its last HP (6000), two whose units on both sides
// were all taken for support units because they heal or buff, so that none attacked (117046, 142618), and
// two whose Flow a refund or a discard for Flow lifted above the cap, as the rules allow (50997, 60313),
// two where a unit felled by a Flame Wave stood at 0 HP while the wave went on (242328, 243012), and one
// where a defender its own on-attack effect removed inside the attack's chain was then pushed back onto a
// cell that kept naming it (370137).
// Each plays to game over with the invariants kept after every change.
class SelfPlaySeed : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SelfPlaySeed, PlaysToGameOverKeepingTheInvariants) {
    VirtualTime time;
    const SelfPlayResult result = playSeed(GetParam(), true);
    EXPECT_TRUE(result.finished) << "still running after " << result.cycles << " cycles";
    EXPECT_TRUE(result.violations.empty()) << violationsText(result);
}

INSTANTIATE_TEST_SUITE_P(OnceBroken, SelfPlaySeed,
                         ::testing::Values(1891u, 2829u, 3016u, 3392u, 4055u, 4550u, 6000u, 6357u, 7221u, 10769u,
                                           11016u, 11353u, 13366u, 50997u, 60313u, 117046u, 142618u, 242328u, 243012u,
                                           370137u));

// The soak: every seed runs to game over with the invariants checked after every published change and
// at every phase. QUORVANE_SOAK_SEEDS widens it (tools/soak_self_play.sh runs 1,000 under the asan build).
TEST(SelfPlaySoak, SeededMatchesKeepTheInvariantsAndEnd) {
    VirtualTime time;
    std::uint64_t seeds = 4;
    if (const char* wanted = std::getenv("QUORVANE_SOAK_SEEDS"))
        seeds = std::strtoull(wanted, nullptr, 10);
    const std::uint64_t firstSeed = [] {
        const char* from = std::getenv("QUORVANE_SOAK_FIRST_SEED");
        return from ? std::strtoull(from, nullptr, 10) : 100u;
    }();
    for (std::uint64_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const SelfPlayResult result = playSeed(seed, true);
        EXPECT_TRUE(result.finished) << "seed " << seed << " still running after " << result.cycles << " cycles";
        EXPECT_GT(result.checks, 0u);
        EXPECT_TRUE(result.violations.empty()) << "seed " << seed << ":\n" << violationsText(result);
    }
}

}  // namespace
}  // namespace quorvane::testing
