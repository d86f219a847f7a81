/*
 * Drives the computer player's controller through main phases and battle turns on a virtual clock,
 * and judges it by its log lines, the time that passed and the flags left on units. In the tests
 * built on the fixture, log lines with the controller prefix collect in `lines`, which is cleared
 * just before the step under test so that earlier output cannot satisfy a check. Turns are
 * coroutines: runTask plays one to its end, while a task merely started stops at its first wait.
 * The last test runs two controllers through a whole battle phase, twice with one seed, and
 * compares the results.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "computer/ai_controller_fixture.h"
#include "foundation/task_guard.h"
#include "support/game_manager_probe.h"
#include "support/slot_turn_hooks.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

TEST(AIControllerTest, KarmaScoreCountsWhiteAgainstBlack) {
    struct Case {
        std::vector<CardRef> cards;
        int score;
    };
    // White cards add their number and black ones subtract it, so white 3 and black 5 give 3 - 5 =
    // -2. The last row pins two exclusions: neutral 9 counts for nothing, and so does "White" with
    // a capital, because the match is case sensitive; only the 4 remains.
    const std::vector<Case> cases = {
        {{}, 0},
        {{makeSpellCard(3, "white"), makeSpellCard(5, "black")}, -2},
        {{makeSpellCard(4, "white"), makeSpellCard(9, "neutral"), makeSpellCard(2, "White")}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIController::calculateKarmaScore(c.cards), c.score);
}

TEST(AIControllerTest, FacadeHoldsIdleRunSettingsUntilTheOwnerSetsThem) {
    VirtualTime time;
    GameManager game(std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(1)));
    const AIConfig idle = game.runSettings();
    EXPECT_EQ(idle.mode, AIMode::skip);
    EXPECT_EQ(idle.actionDelayMs, 0);
    EXPECT_EQ(idle.secondDelayMs, 0);
    EXPECT_EQ(idle.aggression, 0.5);
    EXPECT_FALSE(idle.holdReactiveSpells);
    EXPECT_EQ(idle.maxUnitsPerTurn, 2);
    EXPECT_EQ(idle.retreatThreshold, 0.3);

    // Seat defaults have to replace the idle settings as a whole: the mode goes from skip to
    // basic, the delay from 0 to 600 and the retreat threshold from 0.3 to 0.35.
    game.setAIConfig(AIConfig::matchSeatDefaults());
    EXPECT_EQ(game.runSettings().mode, AIMode::basic);
    EXPECT_EQ(game.runSettings().actionDelayMs, 600);
    EXPECT_EQ(game.runSettings().retreatThreshold, 0.35);
}

// A personality brings its own run settings, at construction and through the setter; without one the
// given settings stand.
TEST(AIControllerTest, APersonalityReplacesTheRunSettings) {
    AIPersonality thrifty = AIPersonality::defaultPersonality();
    thrifty.id = "thrifty";
    thrifty.character.name = "Mara";
    thrifty.economy.preferCheapUnits = true;
    thrifty.strategy.aggressionLevel = 0.8;
    const auto cheap = std::make_shared<const AIPersonality>(thrifty);
    AIConfig passive = AIConfig::matchSeatDefaults();
    passive.mode = AIMode::passive;

    ComputerSeatFixture f;
    // Clearing the lines before construction leaves exactly what the constructor logs, so the
    // checks below can compare the whole vector. Passive mode is handed in each time to show
    // whether the personality overrides it.
    const auto built = [&](std::shared_ptr<const AIPersonality> personality) {
        f.lines.clear();
        return std::make_unique<AIController>(Player::player2, f.game, passive, std::move(personality));
    };

    auto plain = built(nullptr);
    EXPECT_EQ(plain->config(), passive);
    EXPECT_EQ(f.lines, (std::vector<std::string>{"Created AIController for Player.player2 with mode: AIMode.passive"}));

    // The passive mode given here is lost: the personality's own settings win, which is why the
    // logged mode is basic.
    auto tuned = built(cheap);
    EXPECT_EQ(tuned->config(), thrifty.toAIConfig());
    EXPECT_EQ(tuned->config().maxUnitsPerTurn, 3);
    EXPECT_EQ(tuned->config().actionDelayMs, 500);
    EXPECT_EQ(tuned->config().aggression, 0.8);
    EXPECT_EQ(f.lines, (std::vector<std::string>{"Created AIController for Player.player2 with mode: AIMode.basic",
                                                 "  Personality: Mara (thrifty)"}));

    f.lines.clear();
    plain->setPersonality(cheap);
    EXPECT_EQ(plain->config(), thrifty.toAIConfig());
    EXPECT_EQ(f.lines, (std::vector<std::string>{"Personality set to: Mara (thrifty)"}));

    AIPersonality spender = thrifty;
    spender.economy.preferCheapUnits = false;
    // Swapping one personality for another recomputes the settings: without the preference for
    // cheap units the limit drops from 3 back to 2.
    plain->setPersonality(std::make_shared<const AIPersonality>(spender));
    EXPECT_EQ(plain->config().maxUnitsPerTurn, 2);

    // Clearing the personality keeps the settings it brought and logs nothing.
    f.lines.clear();
    // A null personality is accepted: the getter then answers with the default one, while config()
    // still equals what the spender brought. The two can therefore disagree after a clear.
    plain->setPersonality(nullptr);
    EXPECT_EQ(plain->config(), spender.toAIConfig());
    EXPECT_EQ(plain->personality().id, "default");
    EXPECT_TRUE(f.lines.empty()) << joined(f.lines);
}

// The speed setting multiplies the computer's pauses, as it does every presentation wait: the fastest
// setting never waits longer than normal speed.
TEST(AIControllerTest, PausesScaleWithTheAnimationSpeed) {
    struct Case {
        double multiplier;
        int delayMs;
        std::int64_t waitedMs;
    };
    // The wait is delay times multiplier, rounded to the nearest millisecond: 600 x 0.0625 = 37.5
    // gives 38, and 500 x 0.0625 = 31.25 gives 31. The row with 1.0 and 600 must stay ahead of the
    // fastest one, since it fills `normal`, which starts at -1 and would otherwise fail the
    // comparison.
    const std::vector<Case> cases = {
        {1.0, 600, 600}, {2.0, 600, 1200}, {0.5, 600, 300}, {0.0625, 600, 38}, {0.0625, 500, 31}, {1.0, 0, 0},
    };
    std::int64_t normal = -1;
    for (const Case& c : cases) {
        AIConfig config = AIConfig::matchSeatDefaults();
        config.mode = AIMode::passive;
        config.actionDelayMs = c.delayMs;
        ComputerSeatFixture f(7, config);
        // Must follow the fixture's construction, which resets the shared animation settings and
        // would wipe a multiplier set earlier.
        AnimationConfig::instance().setSpeedMultiplier(c.multiplier);
        const UnitRef knight = f.put({.name = "Knight", .move = 1, .attackRange = 1}, Player::player1, {7, 7});
        f.playTurn(knight);
        // `elapsed` covers only the unit's battle turn, as playTurn reads the clock right before
        // and after it; setting up the match does not count.
        EXPECT_EQ(f.elapsed, c.waitedMs) << c.multiplier << " x " << c.delayMs;
        EXPECT_TRUE(f.logged("Passive mode - waiting"));
        if (c.multiplier == 1.0 && c.delayMs == 600)
            normal = f.elapsed;
        if (c.multiplier == AnimationConfig::kMinMultiplier && c.delayMs == 600) {
            EXPECT_LE(f.elapsed, normal);
        }
    }
}

TEST(AIControllerTest, MainPhaseBannerAndModes) {
    struct Case {
        AIMode mode;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
        std::int64_t atLeastMs;
    };
    const std::vector<Case> cases = {
        {AIMode::skip,
         {"TURN START - Cycle 1, Turn 1", "Player: player1, Mode: skip", "Skip mode - doing nothing",
          "Skip mode complete", "Processing flag reset to false"},
         {"TURN COMPLETE"},
         600},
        {AIMode::passive,
         {"Player: player1, Mode: passive", "TURN COMPLETE", "Processing flag reset to false"},
         {"Skip mode - doing nothing"},
         300},
        {AIMode::basic,
         {"Player: player1, Mode: basic", "TURN COMPLETE", "Processing flag reset to false"},
         {"Skip mode - doing nothing"},
         300},
    };
    for (const Case& c : cases) {
        AIConfig config = AIConfig::matchSeatDefaults();
        config.mode = c.mode;
        ComputerSeatFixture f(7, config);
        // Taken before the turn runs, because the turn may play cards while the banner reports the
        // hand it began with.
        const int hand = static_cast<int>(f.state().player1.hand.size());
        f.lines.clear();
        const std::int64_t start = f.time.clock().nowMs();
        runTask(f.controller->processTurn());
        // Lines are compared whole, so "Skip mode complete" does not count as "TURN COMPLETE";
        // skip mode ends without the latter, yet still resets the processing flag.
        EXPECT_TRUE(inOrder(f.lines, c.expected)) << enumName(c.mode) << joined(f.lines);
        EXPECT_TRUE(f.logged("Hand: " + std::to_string(hand) + " cards"));
        EXPECT_TRUE(f.logged("Units on board: " + std::to_string(f.state().getPlayerUnits(Player::player1).size())));
        for (const std::string& line : c.absent)
            EXPECT_FALSE(f.logged(line)) << enumName(c.mode) << ": " << line;
        EXPECT_GE(f.time.clock().nowMs() - start, c.atLeastMs);
        EXPECT_FALSE(f.controller->isProcessing());
    }
}

TEST(AIControllerTest, PersonalityLinesFollowTheBanner) {
    // Cycle 1 must be reported as early and cycle 8 as late. The cycle is written straight into
    // the state, so no turns need to be played to reach it.
    for (const auto& [cycle, stage] : std::vector<std::pair<int, std::string>>{{1, "early"}, {8, "late"}}) {
        ComputerSeatFixture f;
        AIPersonality tuned = AIPersonality::defaultPersonality();
        tuned.character.name = "Mara";
        tuned.strategy.aggressionLevel = 0.75;
        tuned.targeting.championPriority = 2;
        f.controller->setPersonality(std::make_shared<const AIPersonality>(tuned));
        f.state().turnNumber = cycle;
        f.lines.clear();
        runTask(f.controller->processTurn());
        const std::string units = "Units on board: " + std::to_string(f.state().getPlayerUnits(Player::player1).size());
        EXPECT_TRUE(inOrder(f.lines, {units, "Personality: Mara", "  Aggression: 0.75", "  Champion Priority: 2.0",
                                      "  Timing: " + stage + " game"}))
            << joined(f.lines);
    }
}

TEST(AIControllerTest, ASecondMainPhaseWhileOneRunsReturnsAtOnce) {
    AIConfig config = AIConfig::matchSeatDefaults();
    config.mode = AIMode::skip;
    ComputerSeatFixture f(7, config);
    const std::int64_t start = f.time.clock().nowMs();
    // A QCoro task starts running when it is called, not when it is awaited, so the first turn has
    // already raised its flag and is standing in its 600 ms wait when this line returns.
    QCoro::Task<> first = f.controller->processTurn();
    ASSERT_TRUE(f.controller->isProcessing());

    // The refused call must return before it reaches any code that resets the flag; otherwise it
    // would clear the flag of the turn still running and let a third call in.
    runTask(f.controller->processTurn());
    EXPECT_EQ(f.time.clock().nowMs(), start);
    EXPECT_TRUE(f.logged("processTurn called but already processing - skipping"));
    EXPECT_TRUE(f.controller->isProcessing()) << "the running main phase keeps its flag";
    EXPECT_FALSE(f.logged("Skip mode complete"));

    // Finishes the suspended turn. The total is still 600 ms from the start, so the refused call
    // neither added a wait nor restarted the first one.
    runTask(std::move(first));
    EXPECT_EQ(f.time.clock().nowMs() - start, 600);
    EXPECT_TRUE(inOrder(f.lines, {"Skip mode - doing nothing", "processTurn called but already processing - skipping",
                                  "Skip mode complete", "Processing flag reset to false"}));
    EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), "TURN START - Cycle 1, Turn 1"), 1);
    EXPECT_FALSE(f.controller->isProcessing());
}

// A turn cut off by its owner (the match controller stops its computer players when it is disposed, and
// destroys them with itself) ends at its next wait and does nothing after it.
TEST(AIControllerTest, AStoppedOrDestroyedComputerPlayerEndsItsRunningTurnAtItsNextWait) {
    for (const bool destroy : {false, true}) {
        AIConfig config = AIConfig::matchSeatDefaults();
        config.mode = AIMode::skip;
        ComputerSeatFixture f(7, config);
        // Shared ownership keeps the flag alive for both the detached coroutine and the test,
        // whichever lets go last.
        auto ended = std::make_shared<bool>(false);
        // The lambda takes its data as parameters, not captures: parameters are copied into the
        // coroutine frame, while captures would die with this temporary lambda at the end of the
        // statement, long before the coroutine's wait is over.
        spawnDetached(
            [](AIController* controller, std::shared_ptr<bool> done) -> QCoro::Task<void> {
                co_await controller->processTurn();
                *done = true;
            }(f.controller.get(), ended),
            "test");
        // Proves the turn is already inside its wait, so that stopping or destroying hits a turn
        // in progress and not one that has yet to begin.
        ASSERT_TRUE(f.logged("Skip mode - doing nothing"));
        if (destroy)
            f.controller.reset();
        else
            f.controller->stop();

        // Moves virtual time 5000 ms on, well past the 600 ms wait, so a turn that was going to
        // resume would have done so and logged its closing lines.
        runTask([](Clock& clock) -> QCoro::Task<void> { co_await clock.delay(5'000); }(f.time.clock()));
        EXPECT_FALSE(f.logged("Skip mode complete")) << "destroyed: " << destroy;
        EXPECT_FALSE(f.logged("Processing flag reset to false")) << "destroyed: " << destroy;
        EXPECT_FALSE(*ended) << "the turn's caller ends with it: destroyed: " << destroy;
    }
}

// Plays one unit's battle turn for the loop and notes what the unit did.
QCoro::Task<void> playForTheLoop(AIController* controller, UnitRef unit, std::vector<std::string>* record) {
    co_await controller->processBattleUnit(unit);
    // One deed is noted per turn and an attack outranks a move: a unit that moved and then
    // attacked is recorded as attacked.
    record->push_back(unit->card->name + (unit->hasAttacked ? " attacked" : unit->hasMoved ? " moved" : " stayed"));
}

// What one run leaves behind: a deed per unit turn, the log lines of both controllers in one
// sequence, and the match's own log.
struct LoopRun {
    std::vector<std::string> deeds;
    std::vector<std::string> decisions;
    std::vector<std::string> matchLog;
};

// A seeded match whose seats the computer plays, run until its first battle phase is over.
LoopRun runFirstBattlePhase(std::uint64_t seed) {
    ComputerSeatFixture f(seed);
    // The fixture only supplies a controller for player 1, so the other seat gets its own here.
    // Its lines land in the same `lines`, because the log hook filters by prefix and not by
    // player.
    AIController second(Player::player2, f.game, AIConfig::matchSeatDefaults());
    f.put({.id = "archer", .name = "Archer", .hp = 8, .atk = 2, .move = 2, .attackRange = 2}, Player::player1, {9, 5});
    f.put({.id = "squire", .name = "Squire", .hp = 9, .atk = 3, .move = 2, .attackRange = 1}, Player::player1, {9, 9});
    f.put({.id = "raider", .name = "Raider", .hp = 9, .atk = 3, .move = 3, .attackRange = 1}, Player::player2, {6, 7});
    f.put({.id = "scout", .name = "Scout", .hp = 6, .atk = 2, .move = 2, .attackRange = 1}, Player::player2, {5, 4});

    LoopRun run;
    SlotTurnHooks turns(GameManagerProbe::turns(f.game));
    turns.nonLocalTurn = [] { return true; };
    turns.playerAI = [](Player) { return true; };
    // Main phases are routed by the player whose turn it is, battle turns below by the unit's
    // owner.
    turns.onAIMainPhase = [&f, &second]() {
        return f.state().currentPlayer == Player::player1 ? f.controller->processTurn() : second.processTurn();
    };
    turns.onAIBattleUnit = [&f, &second, &run](UnitRef unit) {
        return playForTheLoop(unit->owner == Player::player1 ? f.controller.get() : &second, unit, &run.deeds);
    };
    bool ended = false;
    // Reacts to the first post-combat phase only; `ended` keeps later phase changes from
    // scheduling a second defeat.
    turns.onPhaseChanged = [&](GamePhase phase) {
        if (phase != GamePhase::postCombatPhase || ended)
            return;
        ended = true;
        // A zero-delay timer puts the defeat off until the phase-change callback has returned,
        // instead of ending the match from inside it. By then the match may already be over, hence
        // the check.
        f.time.clock().singleShot(0, [&f] {
            if (f.state().phase == GamePhase::gameOver)
                return;
            // Defeating player 2's champion ends the match, which lets startTurnProcessing finish
            // and runTask below return.
            f.state().player2.champion->currentHp = 0;
            ChainProbe::resolverListener(GameManagerProbe::chain(f.game))
                .defeatUnit(f.state().player2.champion, nullptr);
        });
    };
    f.lines.clear();
    runTask(f.game.startTurnProcessing());
    // Copied out because the log lines and the match state are destroyed with the fixture when
    // this function returns.
    run.decisions = f.lines;
    run.matchLog = f.state().log;
    return run;
}

TEST(AIControllerTest, SeededBattlePhaseEveryComputerUnitActsThroughTheFacade) {
    const LoopRun run = runFirstBattlePhase(11);
    for (const std::string name : {"Archer", "Squire", "Raider", "Scout"}) {
        // The sum must be exactly 1: a unit that only stayed gives 0, and one that acted in two
        // turns gives 2.
        const bool acted = std::count(run.deeds.begin(), run.deeds.end(), name + std::string(" moved")) +
                               std::count(run.deeds.begin(), run.deeds.end(), name + std::string(" attacked")) ==
                           1;
        EXPECT_TRUE(acted) << name << joined(run.deeds);
        EXPECT_TRUE(
            inOrder(run.decisions, {"BATTLE PHASE - " + name + "'s turn", name + "'s turn complete"}) ||
            inOrder(run.decisions, {"BATTLE PHASE - " + name + "'s turn", name + "'s turn complete (attacked)"}))
            << name;
    }
    // Moves are counted in the match log, since the deeds hide a move that was followed by an
    // attack.
    std::size_t moves = 0;
    for (const std::string& entry : run.matchLog)
        moves += entry.find(" moved to Position(") != std::string::npos;
    EXPECT_GE(moves, 1u) << "moves went through the facade";
    EXPECT_EQ(std::count(run.decisions.begin(), run.decisions.end(), "TURN COMPLETE"), 2) << "both main phases";

    // The second run builds a new fixture, clock and pair of controllers, so equal logs show that
    // the seed settles the outcome and nothing carries over from the first run.
    const LoopRun again = runFirstBattlePhase(11);
    EXPECT_EQ(again.decisions, run.decisions) << "the same seed plays the same battle phase";
    EXPECT_EQ(again.matchLog, run.matchLog);
}

}  // namespace
}  // namespace quorvane::testing
