/*
 * Ends matches by hand and checks what the controller leaves behind: the recorded result, the
 * closing sounds, the message to a LAN peer and the automatic restart. A test starts a match with
 * standing champions, usually zeroes the hit points of those who should lose, then reports the end
 * through the phase hook or handleGameOver. Both routes must lead to one ending, however often it
 * is reported. The countdown runs on the fixture's virtual clock, so its seconds pass without real
 * waiting.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "net/match_messages.h"
#include "support/game_manager_probe.h"

namespace quorvane::testing {
namespace {

class ControllerGameOverTest : public ::testing::Test {
protected:
    // A match whose champions and castles stand (computer seats place theirs in set-up).
    ControllerHarness& start(GameModeConfig config) {
        config.showPreBattleIntro = false;
        // The new harness is built before the old one is released, so a test may call this again
        // for its next case; references into the earlier harness are dead afterwards.
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        UnifiedGameController& controller = **harness;
        GameState& state = controller.match().arrangeState();
        // Place both sides' pieces as the computer would, whoever plays the seats here.
        GameManagerProbe::setSetupSeatIsAI(controller.match(), Player::player1, true);
        GameManagerProbe::setSetupSeatIsAI(controller.match(), Player::player2, true);
        GameManagerProbe::setSetupModes(controller.match(), true, false);
        // Leaving the mulligan is what places the pieces, so the seat flags and modes above have
        // to be set before this action.
        controller.match().apply(game_action::EndMulligan{});
        EXPECT_TRUE(state.player1.champion && state.player2.champion);
        return *harness;
    }
    GameState& state() { return (*harness)->match().arrangeState(); }
    // Writes the hit points directly, so no damage handling runs and the test must report the end
    // itself. It needs the champion that start has placed.
    void fell(Player seat) { state().getPlayerState(seat).champion->currentHp = 0; }
    // Writing the field alone notifies nobody, so the hook is called by hand, after the write, for
    // handlers that read the phase from the state.
    void phaseChangesTo(GamePhase phase) {
        state().phase = phase;
        GameManagerProbe::turnHooks(GameManagerProbe::turns((*harness)->match())).phaseChanged(phase);
    }

    // Declared before the harness so that it is destroyed after it: the harness keeps a reference
    // to this clock.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
};

// A LAN client plays seat 2, so the fall of seat 1 is its victory although winner and loser are
// both called Sam. A draw closes with the defeat sound.
TEST_F(ControllerGameOverTest, ResultAndClosingSoundGoBySeat) {
    struct Case {
        GameModeConfig config;
        std::vector<Player> fallen;
        std::string winner, reason, sound;
    };
    // Both seats share one name in the LAN case: only the seat tells who won.
    const Case cases[] = {
        {GameModeConfig::debugGameplay(nullptr, true),
         {Player::player2},
         "Player",
         "AI Opponent's Champion was defeated!",
         "game_victory"},
        {GameModeConfig::debugGameplay(nullptr, true),
         {Player::player1},
         "AI Opponent",
         "Player's Champion was defeated!",
         "game_defeat"},
        {GameModeConfig::debugGameplay(nullptr, false),
         {Player::player1, Player::player2},
         "Draw",
         "Both players lost simultaneously!",
         "game_defeat"},
        {GameModeConfig::lanClient("Sam", "Sam"),
         {Player::player1},
         "Sam",
         "Sam's Champion was defeated!",
         "game_victory"},
        {GameModeConfig::aiVsAi(false, nullptr, nullptr),
         {Player::player1},
         "AI Opponent",
         "AI Alpha's Champion was defeated!",
         "game_defeat"},
    };
    for (const Case& c : cases) {
        start(c.config);
        for (Player seat : c.fallen)
            fell(seat);
        phaseChangesTo(GamePhase::gameOver);
        EXPECT_EQ((*harness)->session().result().winnerName, c.winner) << c.config.modeName;
        EXPECT_EQ((*harness)->session().result().reason, c.reason) << c.config.modeName;
        // Stops the test before the index size() - 2 below could wrap around on a shorter list.
        ASSERT_GE(harness->sounds.size(), 2u);
        EXPECT_EQ(harness->sounds.back(), c.sound) << c.config.modeName << " " << c.winner;
        EXPECT_EQ(harness->sounds[harness->sounds.size() - 2], "music:stop");
    }
}

// The same end is reported three times, by a direct call, by the phase hook and by a second direct
// call, and must yield a single message.
TEST_F(ControllerGameOverTest, LanHostTellsThePeerOnceEvenWhenSeveralHandlersSeeTheEnd) {
    std::vector<GameMessage> sent;
    start(GameModeConfig::lanHost("Ann", "Bo")).sendActionsTo(sent);
    fell(Player::player1);
    fell(Player::player2);
    (*harness)->handleGameOver();
    phaseChangesTo(GamePhase::gameOver);
    (*harness)->handleGameOver();
    std::vector<GameOverMessage> results;
    for (const GameMessage& message : sent) {
        if (const auto* over = message.getIf<GameOverMessage>())
            results.push_back(*over);
    }
    ASSERT_EQ(results.size(), 1u);
    // In the message a draw is winner 0, while the recorded result has no winner seat at all.
    EXPECT_EQ(results[0].winner, 0);
    EXPECT_EQ(results[0].reason, "Both players lost simultaneously!");
    EXPECT_FALSE((*harness)->session().result().winnerSeat);
}

TEST_F(ControllerGameOverTest, ForcedEndWithNobodyBeatenRecordsSeatOne) {
    std::vector<GameMessage> sent;
    start(GameModeConfig::storyMode("The Road", nullptr)).sendActionsTo(sent);
    // Both champions still stand here, so the result cannot come from a defeat and falls back to
    // seat 1 with a general reason.
    phaseChangesTo(GamePhase::gameOver);
    EXPECT_EQ((*harness)->session().result().winnerName, "Player");
    EXPECT_EQ((*harness)->session().result().reason, "Game over");
    EXPECT_EQ(harness->sounds.back(), "game_victory");
    EXPECT_TRUE(sent.empty());  // only a LAN host sends the result
}

TEST_F(ControllerGameOverTest, SpectatedMatchCountsDownAndAsksForARestartOnce) {
    start(GameModeConfig::aiVsAi(true, nullptr, nullptr));
    int restarts = 0;
    (*harness)->screenHooks().onAutoRestart = [&] { ++restarts; };
    fell(Player::player2);
    (*harness)->handleGameOver();
    // The first value is read before any time passes, so twelve steps give thirteen values: 10
    // down to 0, then 0 twice more, because a finished countdown stays at 0 instead of
    // disappearing.
    std::vector<int> shown{*(*harness)->gameOver().autoRestartCountdown()};
    for (int second = 0; second < 12; ++second) {
        harness->advance(1000);
        shown.push_back(*(*harness)->gameOver().autoRestartCountdown());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(restarts, 1);
}

TEST_F(ControllerGameOverTest, CancelledCountdownStopsAndDisappears) {
    start(GameModeConfig::aiVsAi(true, nullptr, nullptr));
    int restarts = 0;
    (*harness)->screenHooks().onAutoRestart = [&] { ++restarts; };
    (*harness)->gameOver().startAutoRestartCountdown();
    // Six whole seconds have passed, so 10 - 6 = 4; the extra half second is too short for another
    // step.
    harness->advance(6500);
    EXPECT_EQ((*harness)->gameOver().autoRestartCountdown(), 4);
    (*harness)->gameOver().cancelAutoRestartCountdown();
    harness->advance(20'000);
    EXPECT_FALSE((*harness)->gameOver().autoRestartCountdown());
    EXPECT_EQ(restarts, 0);
}

}  // namespace
}  // namespace quorvane::testing
