/*
 * Drives the spectated computer match through its screen as a user would, with clicks and keys on
 * a virtual clock. A test opens the screen over a menu page, waits for the set-up view, starts a
 * match and waits until the control panel is there. From then on it reads the controller that the
 * screen holds, which is replaced or dropped when the match restarts or New Game is clicked. Seed,
 * picks and held loads come from the fixture and must be set before the step that uses them.
 */
#include <regex>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include "ai/ai_personality.h"
#include "controller/self_play_match.h"
#include "dev_screen_fixture.h"
#include "ui/dev/ai_control_panel.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/dev/console_line_capture.h"
#include "ui/dev/dev_page.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/game/vision/spectator_vision_toggle.h"

namespace quorvane::testing {
namespace {

class AIvsAIScreenTest : public DevScreenTest {
protected:
    // The plain page at the bottom stands in for the menu, so a screen pushed over it can be
    // popped again.
    AIvsAIScreenTest() {
        router.resize(1280, 720);
        router.show();
        router.push(new QWidget, "/main-menu");
    }

    // The screen first loads its personalities, so this runs the clock until the set-up view is
    // there. With the personalities held open it would use up its whole wait.
    AIvsAIUnifiedScreen* openScreen() {
        router.push(new AIvsAIUnifiedScreen, "/ai-vs-ai");
        processEvents();
        auto* screen = qobject_cast<AIvsAIUnifiedScreen*>(router.currentPage());
        waitFor([&] { return screen->view() == AIvsAIUnifiedScreen::View::setup; });
        return screen;
    }
    // The match view, once its control panel shows (after the pre-battle intro).
    bool waitForMatch(AIvsAIUnifiedScreen& screen) {
        // The order of the conditions matters: the panel may still be null in the match view, and
        // its button is asked for only once the panel exists.
        return waitFor([&] {
            return screen.view() == AIvsAIUnifiedScreen::View::match && screen.controlPanel() &&
                   screen.controlPanel()->button("New Game");
        });
    }
    // Chooses the personality `steps` entries down the side's list, by keys.
    void choose(AIvsAISetupView& setup, int seat, int index) {
        // The index is a position in the list, reached from above or below by the arrow keys. It
        // must be an existing entry: the keys stop at the ends of the list, and the loop would
        // then not finish.
        QComboBox* list = setup.personalityList(seat);
        list->setFocus();
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        processEvents();
    }

    // As a member of the derived class the router is destroyed before the base destructor runs, so
    // its pages are gone when that one lets leftover tasks end.
    Router router;
};

TEST_F(AIvsAIScreenTest, ASeededMatchStartedFromTheSetUpEndsAsTheHeadlessMatch) {
    // The seed is read when the match context is made, so it has to be set before the start.
    seed = 7;
    AIvsAIUnifiedScreen& screen = *openScreen();
    AIvsAISetupView& setup = *screen.setupView();
    const auto offered = screen.choices().offered;
    // Entries 1 and 2 are used below, and stopping here keeps those reads in range. The defaults
    // are checked first, so that the later choice is seen to change them.
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(screen.choices().player1->id, "arcana_11_justice");
    EXPECT_EQ(screen.choices().player2->id, "arcana_07_the_chariot");
    choose(setup, 1, 1);
    choose(setup, 2, 2);
    EXPECT_EQ(screen.choices().player1, offered[1]);
    EXPECT_EQ(screen.choices().player2, offered[2]);
    click(setup.startButton());
    ASSERT_TRUE(waitForMatch(screen));
    UnifiedGameController& c = *screen.controller();
    EXPECT_EQ(c.config().player1Personality, offered[1]);
    EXPECT_TRUE(c.config().isSpectator);
    // The list gets one entry for each import, so this also shows that the start imported just
    // once.
    EXPECT_EQ(imports, std::vector<bool>{true}) << "every match imports the whole pool again";
    // Up to 20,000 steps of 500 ms give the match 10,000 seconds of virtual time to reach a
    // winner.
    ASSERT_TRUE(waitFor([&] { return c.session().result().winnerName.has_value(); }, 20'000, 500));
    const std::string winner = *c.session().result().winnerName;
    const std::string reason = c.session().result().reason.value_or("");
    const int cycles = c.match().state().turnNumber;

    // The same seed and personalities are played without a screen. Equal winner, reason and turn
    // count show that watching a match does not alter its course; an extra draw from the match's
    // generator by a view could make them differ.
    selfplay::SelfPlayOptions options;
    options.seed = seed;
    options.player1Personality = offered[1];
    options.player2Personality = offered[2];
    const selfplay::SelfPlayResult headless = runTask(selfplay::playSelfMatch(packagedControllerPool(), options));
    ASSERT_TRUE(headless.finished);
    EXPECT_EQ(winner, headless.winner);
    EXPECT_EQ(reason, headless.reason);
    EXPECT_EQ(cycles, headless.cycles);
}

TEST_F(AIvsAIScreenTest, AutomaticRestartCountsDownAndDrawsRandomSidesAgain) {
    AIvsAIUnifiedScreen& screen = *openScreen();
    AIvsAISetupView& setup = *screen.setupView();
    click(setup.randomSwitch(1));
    click(setup.randomSwitch(2));
    click(setup.autoRestartSwitch());
    EXPECT_TRUE(screen.choices().autoRestart && screen.choices().random1 && screen.choices().random2);
    EXPECT_FALSE(setup.personalityList(1)->isEnabled());
    const auto offered = screen.choices().offered;
    // Each draw takes the next number modulo the count offered. The first match uses 1 and 2,
    // which leaves 3 and 4 for the restart, so the two matches get different sides.
    picks = {1, 2, 3, 4};
    click(setup.startButton());
    ASSERT_TRUE(waitForMatch(screen));
    // A guarded pointer turns null when the controller is deleted, which is how the test later
    // sees that the first match was let go.
    QPointer<UnifiedGameController> first = screen.controller();
    EXPECT_EQ(first->config().player1Personality, offered[1]);
    EXPECT_EQ(first->config().player2Personality, offered[2]);

    // Ends the match by force instead of playing it out; the zero advance then lets pending work
    // run, so that the banner exists.
    first->handleGameOver();
    advance(0);
    ASSERT_NE(screen.body()->resultBanner(), nullptr);
    std::vector<int> counted;
    // Each value is read before its second passes: 10 at once, 1 after nine seconds. The tenth
    // advance then uses up the countdown. The check on the pointer ends the loop early if the
    // controller goes sooner.
    for (int second = 0; second < 10 && first; ++second) {
        counted.push_back(first->gameOver().autoRestartCountdown().value_or(-1));
        EXPECT_TRUE(screen.body()->resultBanner()->cancelButton()->isVisible());
        advance(1000);
    }
    EXPECT_EQ(counted, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    ASSERT_TRUE(waitForMatch(screen));
    EXPECT_FALSE(first) << "the finished match was disposed and let go";
    EXPECT_NE(screen.view(), AIvsAIUnifiedScreen::View::setup);
    EXPECT_EQ(screen.controller()->config().player1Personality, offered[3]);
    EXPECT_EQ(screen.controller()->config().player2Personality, offered[4]);
    EXPECT_TRUE(screen.controller()->config().autoRestart);

    // CANCEL keeps the finished match on screen. (Paused: the match that a forced end leaves running
    // stays where it is.)
    click(screen.controlPanel()->pauseButton());
    screen.controller()->handleGameOver();
    // Two seconds in, the countdown is still running, so the cancel has something to stop.
    advance(2000);
    click(screen.body()->resultBanner()->cancelButton());
    QPointer<UnifiedGameController> kept = screen.controller();
    // Twelve seconds is longer than the whole ten-second countdown; a restart that was still
    // pending would have replaced the controller by now.
    advance(12'000);
    EXPECT_EQ(screen.controller(), kept.data());
    EXPECT_FALSE(kept->gameOver().autoRestartCountdown());
}

TEST_F(AIvsAIScreenTest, TheChosenVisionCarriesIntoTheMatchAndBackAfterNewGame) {
    AIvsAIUnifiedScreen& screen = *openScreen();
    click(screen.setupView()->visionOption("P2 Vision"));
    EXPECT_TRUE(screen.setupView()->visionOption("P2 Vision")->isChecked());
    click(screen.setupView()->startButton());
    ASSERT_TRUE(waitForMatch(screen));
    EXPECT_EQ(screen.controller()->interaction()->selection().visionMode, SpectatorVisionMode::player2Vision);
    AIControlPanel& panel = *screen.controlPanel();
    // The mode is changed during the match so that it differs from the one chosen at the set-up.
    // The set-up that follows New Game must show this later choice, not the first one.
    click(panel.visionToggle()->button("All"));
    EXPECT_EQ(screen.controller()->interaction()->selection().visionMode, SpectatorVisionMode::showAll);
    click(panel.button("New Game"));
    advance(10);
    EXPECT_EQ(screen.view(), AIvsAIUnifiedScreen::View::setup);
    EXPECT_EQ(screen.controller(), nullptr);
    EXPECT_TRUE(screen.setupView()->visionOption("Show All")->isChecked());
    EXPECT_FALSE(screen.setupView()->visionOption("P2 Vision")->isChecked());
}

TEST_F(AIvsAIScreenTest, ControlPanelPausesAndItsSpeedStopsAtTheMultipliersBound) {
    AIvsAIUnifiedScreen& screen = *openScreen();
    click(screen.setupView()->startButton());
    ASSERT_TRUE(waitForMatch(screen));
    AIControlPanel& panel = *screen.controlPanel();
    EXPECT_EQ(panel.runningText(), "RUNNING");
    click(panel.pauseButton());
    EXPECT_TRUE(screen.controller()->status().isPaused());
    EXPECT_EQ(panel.runningText(), "PAUSED");
    EXPECT_EQ(panel.pauseButton()->toolTip(), "Resume");
    // End moves the focused slider to its maximum. The slider's value is a step and not a speed,
    // hence the conversion in the last check. The multiplier belongs to a shared instance, which
    // the fixture resets afterwards.
    panel.speedSlider()->setFocus();
    QTest::keyClick(panel.speedSlider(), Qt::Key_End);
    processEvents();
    EXPECT_EQ(AnimationConfig::instance().speedMultiplier(), 2.0);
    EXPECT_EQ(panel.speedText(), "2.0x");
    EXPECT_EQ(speedAtStep(panel.speedSlider()->value()), 2.0);
}

TEST_F(AIvsAIScreenTest, ConsoleLinesGoToTheHeldMatchesLogOnlyWhileItIsHeld) {
    AIvsAIUnifiedScreen* screen = openScreen();
    click(screen->setupView()->startButton());
    ASSERT_TRUE(waitForMatch(*screen));
    // This reference points into the controller's status, so it may be used only until New Game
    // lets that controller go.
    const std::vector<std::string>& log = screen->controller()->status().battleLogLines();
    ASSERT_FALSE(log.empty());
    // The import's own line comes first in the log, which shows that the capture is already on
    // before the cards are loaded. Each captured line gets a time in front.
    EXPECT_TRUE(std::regex_match(log.front(),
                                 std::regex(R"(\[\d\d:\d\d:\d\d\.\d{3}\] \[CardLoader\] Imported the packaged cards)")))
        << log.front();
    EXPECT_TRUE(ConsoleLineCapture::isActive());
    const std::size_t printed = lines.size();
    Log::line("Probe", "while held");
    EXPECT_EQ(lines.size(), printed + 1) << "printed as before, too";
    EXPECT_TRUE(log.back().ends_with("[Probe] while held"));

    click(screen->controlPanel()->button("New Game"));
    advance(10);
    EXPECT_FALSE(ConsoleLineCapture::isActive());
    click(screen->setupView()->startButton());
    ASSERT_TRUE(waitForMatch(*screen));
    // Here the screen is closed in the middle of a match, without New Game, and must still give up
    // the capture.
    router.pop();
    processEvents();
    EXPECT_FALSE(ConsoleLineCapture::isActive()) << "no hook left once the screen closed";
    Log::line("Probe", "after");
    EXPECT_EQ(lines.back(), "[Probe] after");
}

// Deletes the screen at three points where its start is suspended or under way, then lets the
// start go on. What resumes must not touch the deleted screen, and the controller must be freed in
// the end.
TEST_F(AIvsAIScreenTest, ClosingAtEachAwaitOfTheStartLeavesTheClosedScreenAlone) {
    // While the personalities load.
    holdPersonalities = true;
    auto* loading = new AIvsAIUnifiedScreen;
    processEvents();
    EXPECT_EQ(loading->view(), AIvsAIUnifiedScreen::View::loading);
    delete loading;
    personalityGate->complete();
    advance(50);
    holdPersonalities = false;

    // While the card import runs.
    holdImport = true;
    AIvsAIUnifiedScreen* importing = openScreen();
    click(importing->setupView()->startButton());
    // The controller exists before the import has finished. After the screen is deleted, the
    // suspended start still holds it, disposed, until the gate completes.
    QPointer<UnifiedGameController> controller = importing->controller();
    ASSERT_TRUE(controller);
    EXPECT_EQ(importing->view(), AIvsAIUnifiedScreen::View::loading);
    delete importing;
    EXPECT_TRUE(controller && controller->isDisposed()) << "kept by its start until that ends";
    EXPECT_FALSE(ConsoleLineCapture::isActive());
    importGate->complete();
    advance(50);
    EXPECT_FALSE(controller);

    // While the controller initialises.
    AIvsAIUnifiedScreen* initialising = openScreen();
    // The import is still held, so this start stops at a new gate. That leaves time to connect to
    // the controller before it initialises.
    click(initialising->setupView()->startButton());
    QPointer<UnifiedGameController> starting = initialising->controller();
    ASSERT_TRUE(starting);
    bool closed = false;
    // Deletes the screen from inside the controller's own signal, at the moment the status names
    // the personalities. The flag is set before the delete, so a further signal cannot delete it
    // twice.
    QObject::connect(starting, &UnifiedGameController::changed, [&] {
        if (!closed && starting->status().statusMessage() == "Loading AI personalities...") {
            closed = true;
            delete initialising;
        }
    });
    importGate->complete();
    advance(100);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(starting);
    EXPECT_FALSE(ConsoleLineCapture::isActive());
}

}  // namespace
}  // namespace quorvane::testing
