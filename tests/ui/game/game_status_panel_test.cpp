/*
 * Pins down what the game status panel shows for a given match state: its text lines, colours,
 * phase chip, font sizes and the flash of its phase indicator. The first four tests are tables
 * that call plain functions, with no widget involved. Those about the first and last line go
 * through the fixture's texts() helper, which writes the turn, phase and player into the match
 * state before asking for the texts. The last test feeds such texts to a real panel, where the
 * order of the updates matters because the indicator reacts to the change from one to the next.
 */
#include <gtest/gtest.h>

#include "model/game_state.h"
#include "support/match_fixture.h"
#include "ui/game/status/game_status_panel.h"
#include "ui/game/status/lumenar_phase_indicator.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class GameStatusPanelTest : public UiTest {
protected:
    // Overwrites turn, phase and current player in the shared state on every call, so nothing
    // carries over from an earlier call except what a test sets itself, such as a player's name.
    GameStatusTexts texts(int turn, GamePhase phase = GamePhase::mainPhase, bool compact = false,
                          Player current = Player::player1, GameStatusMode mode = GameStatusMode::playerVsAi) {
        game.turnNumber = turn;
        game.phase = phase;
        game.currentPlayer = current;
        // The viewer is player 1, except in an AI against AI match, where no seat belongs to the
        // person watching and nullopt is passed.
        return makeGameStatusTexts(
            game, mode, mode == GameStatusMode::aiVsAi ? std::nullopt : std::optional(Player::player1), compact);
    }
    MatchFixture match;
    // Bound to the state inside match, so match has to stay declared above it: members are
    // initialised in declaration order.
    GameState& game = match.state();
};

TEST_F(GameStatusPanelTest, TheFirstLineAndTheStretchFollowTheTurnCounter) {
    struct Case {
        int turn;
        bool compact;
        const char* firstLine;
        bool sun;
    };
    // The rows sit on the edges of a six-turn cycle, three turns of Sun and then three without.
    // Turn 7 gives (7 - 1) / 6 + 1 = cycle 2 and turn 13 gives cycle 3, both back in Sun. The
    // compact form drops the cycle but keeps the stretch.
    for (const Case& c : {Case{1, false, "TURN 1 · CYCLE 1", true}, Case{3, false, "TURN 3 · CYCLE 1", true},
                          Case{4, false, "TURN 4 · CYCLE 1", false}, Case{6, false, "TURN 6 · CYCLE 1", false},
                          Case{7, false, "TURN 7 · CYCLE 2", true}, Case{7, true, "TURN 7", true},
                          Case{13, false, "TURN 13 · CYCLE 3", true}}) {
        const GameStatusTexts status = texts(c.turn, GamePhase::mainPhase, c.compact);
        EXPECT_EQ(status.firstLine(), QString::fromUtf8(c.firstLine)) << c.turn;
        EXPECT_EQ(status.sun, c.sun) << c.turn;
    }
}

TEST_F(GameStatusPanelTest, ThePhaseChipNamesEveryPhase) {
    struct Case {
        GamePhase phase;
        const char* text;
        bool icon;
        quint32 dark;
    };
    for (const Case& c :
         {Case{GamePhase::battlePhase, "BATTLE PHASE", true, 0xFFC62828},
          Case{GamePhase::mainPhase, "MAIN PHASE", true, 0xFF2E7D32}, Case{GamePhase::setup, "SETUP", true, 0xFF1565C0},
          Case{GamePhase::mulligan, "MULLIGAN", true, 0xFF00695C},
          Case{GamePhase::gameOver, "GAME OVER", true, 0xFFFF8F00},
          Case{GamePhase::preCombatPhase, "PRE COMBAT PHASE", false, 0xFF424242},
          Case{GamePhase::postCombatPhase, "POST COMBAT PHASE", false, 0xFF424242},
          Case{GamePhase::standbyPhase, "STANDBY PHASE", false, 0xFF424242},
          Case{GamePhase::endPhase, "END PHASE", false, 0xFF424242}}) {
        const PhaseChipLook chip = phaseChipLook(c.phase);
        EXPECT_EQ(chip.text, QString::fromUtf8(c.text));
        // Only whether there is an icon is compared, not which one it is.
        EXPECT_EQ(chip.icon != 0, c.icon) << c.text;
        EXPECT_EQ(chip.dark, c.dark) << c.text;
    }
}

TEST_F(GameStatusPanelTest, TheLastLineTellsWhoseTurnItIs) {
    // The multiplayer row expects this name in capitals between U+2068 and U+2069, the Unicode
    // isolates that keep a name's writing direction from reordering the words around it.
    match.state().player2.name = "Mira";
    struct Case {
        GameStatusMode mode;
        Player current;
        const char* text;
        quint32 color;
        // Rows that leave the phase out run in the main phase.
        GamePhase phase = GamePhase::mainPhase;
    };
    // In a network match's mulligan and set-up both players act at once; once the match is over nobody's turn
    // runs, whoever moved last.
    for (const Case& c :
         {Case{GameStatusMode::playerVsAi, Player::player1, "YOUR TURN", 0xFF4CAF50},
          Case{GameStatusMode::playerVsAi, Player::player2, "AI THINKING...", 0xFFFF9800},
          Case{GameStatusMode::multiplayer, Player::player2, "\u2068MIRA\u2069'S TURN", 0xFFFF9800},
          Case{GameStatusMode::multiplayer, Player::player2, "BOTH PLAYERS", 0xFF64B5F6, GamePhase::mulligan},
          Case{GameStatusMode::multiplayer, Player::player1, "BOTH PLAYERS", 0xFF64B5F6, GamePhase::setup},
          Case{GameStatusMode::playerVsAi, Player::player1, "YOUR TURN", 0xFF4CAF50, GamePhase::setup},
          Case{GameStatusMode::aiVsAi, Player::player1, "SPECTATING", 0xFF64B5F6},
          Case{GameStatusMode::playerVsAi, Player::player2, "MATCH OVER", 0xFF9E9E9E, GamePhase::gameOver},
          Case{GameStatusMode::multiplayer, Player::player1, "MATCH OVER", 0xFF9E9E9E, GamePhase::gameOver},
          Case{GameStatusMode::aiVsAi, Player::player1, "SPECTATING", 0xFF64B5F6, GamePhase::gameOver}}) {
        const GameStatusTexts status = texts(2, c.phase, false, c.current, c.mode);
        EXPECT_EQ(status.lastLine, QString::fromUtf8(c.text));
        EXPECT_EQ(status.lastColor, c.color) << c.text;
    }
}

TEST_F(GameStatusPanelTest, SizesShrinkWithTheScaleDownToTheirMinimum) {
    struct Case {
        double scale;
        double turnFont;
        double smallFont;
        double glyph;
    };
    // Full sizes are 16, 12 and 24. Scale 0.75 gives 12, 9 and 18; at 0.5 the fonts would be 8 and
    // 6 but stop at 10 and 8, and at 0.2 the glyph stops at 12 as well. A scale above 1 enlarges
    // nothing.
    for (const Case& c : {Case{1.0, 16, 12, 24}, Case{0.75, 12, 9, 18}, Case{0.5, 10, 8, 12}, Case{0.2, 10, 8, 12},
                          Case{1.5, 16, 12, 24}}) {
        const GameStatusSizes sizes = gameStatusSizes(c.scale);
        EXPECT_EQ(sizes.turnFont, c.turnFont) << c.scale;
        EXPECT_EQ(sizes.smallFont, c.smallFont) << c.scale;
        EXPECT_EQ(sizes.glyphFont, c.glyph) << c.scale;
    }
}

TEST_F(GameStatusPanelTest, TheIndicatorFlashesOnceAtEachShiftButNeverOnItsFirstUpdate) {
    // One panel serves the whole test, since a shift exists only relative to the update before it.
    GameStatusPanel panel;
    panel.resize(180, 200);
    LumenarPhaseIndicator& indicator = *panel.indicator();

    panel.setStatus(texts(4), 1.0);  // a new panel in a Moon stretch: recorded, not flashed
    EXPECT_FALSE(indicator.isSun());
    EXPECT_FALSE(indicator.isFlashing());

    panel.setStatus(texts(6), 1.0);  // still Moon
    EXPECT_FALSE(indicator.isFlashing());

    panel.setStatus(texts(7), 1.0);  // Moon to Sun
    EXPECT_TRUE(indicator.isSun());
    ASSERT_TRUE(indicator.isFlashing());
    EXPECT_EQ(indicator.flash().durationMs(), 600);
    // Puts the flash half way by hand, so the opacity can be read in mid-run without waiting for
    // real time to pass.
    indicator.flash().setValue(0.5);
    indicator.flash().start(AnimationController::Mode::once);
    EXPECT_GT(indicator.flashOpacity(), 0.0);
    // A straight fade from 0.7 would stand at 0.35 here; an eased-out one must already be below
    // that.
    EXPECT_LT(indicator.flashOpacity(), 0.7 * 0.5);  // eased out: past the half-way fade
    // Ends the flash now; if it were still running, the turn 8 check below could not tell it from
    // a new one.
    indicator.flash().jumpToEnd();
    EXPECT_FALSE(indicator.isFlashing());
    EXPECT_EQ(indicator.flashOpacity(), 0.0);

    panel.setStatus(texts(8), 1.0);
    EXPECT_FALSE(indicator.isFlashing()) << "no shift, no flash";
}

}  // namespace
}  // namespace quorvane::testing
