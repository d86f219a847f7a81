/*
 * Plays the opening of a match through real widgets, from the main menu and its mode dialog to the
 * game screen and back, and checks that a new game disposes the old match first. The fixture swaps
 * the screen's sources for fixed ones before a screen exists, so cards, coin, picks and random
 * seed repeat on every run. Time is virtual: waitFor() steps the clock in small slices and lets Qt
 * handle its events after each, until the screen reaches the state the next click needs.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controller/controller_fixture.h"
#include "ui/game/action_panel.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/selection_popup.h"
#include "ui/game/setup_choice_button.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/shell/localization.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// The screen of a match against the computer over the packaged cards, on the virtual clock, seeded.
class MatchScreenTest : public UiTest {
protected:
    // Replaces the sources for screens built later, so it has to run before a test makes one.
    // There are no personalities and no stored deck, the coin always gives true and pick always
    // takes index 0.
    MatchScreenTest() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
        sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
        // Runs once for each match and counts it. The generator is new each time, so a second
        // match starts from the same seed as the first.
        sources.makeContext = [this] {
            ++matches;
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(7));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    // The sources hold a lambda that captures this fixture, so they must not outlive it.
    ~MatchScreenTest() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    // Moves the virtual clock by running a sleep on it to its end, then lets Qt handle what that
    // set off.
    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    // Lets time pass until the condition holds (at most `limitMs` of virtual time).
    template <typename Condition>
    bool waitFor(Condition condition, std::int64_t limitMs = 60'000) {
        // The condition is tested before each 50 ms step, so one that already holds costs no time.
        // The default limit allows 1200 steps.
        for (std::int64_t waited = 0; waited < limitMs; waited += 50) {
            if (condition())
                return true;
            advance(50);
        }
        // One last look after the final step; with a limit of 0 this is the only one.
        return condition();
    }
    // A failed ASSERT here returns from this helper alone: the test is marked as failed but
    // carries on after the call.
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->accessibleName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Cells are painted by one board widget, so the click goes to the centre of the cell's
    // rectangle within the board.
    static void clickCell(GameBoardWidget& board, Position cell) {
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.geometry().cellRect(cell).center().toPoint());
    }

    int matches = 0;
};

TEST_F(MatchScreenTest, MenuDialogScreenMatchAndBackToTheMenuThroughRealWidgets) {
    Router router;
    router.resize(1280, 720);
    MyApp::registerRoutes(router);
    router.pushNamed("/main-menu");
    router.show();
    auto* menu = static_cast<MainMenuScreen*>(router.currentPage());
    // Puts the entry controller at 1.0 directly instead of letting time run it there.
    menu->entryController().setValue(1.0);
    ASSERT_TRUE(menu->activate(i18n("debug.gameplay")));
    processEvents();

    auto* dialog = menu->findChild<GameModeDialog*>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->sideButton(PlayerSide::sun));
    click(dialog->startButton());
    processEvents();
    ASSERT_EQ(router.currentRouteName(), "/debug-gameplay");
    auto* screen = static_cast<DebugGameplayScreen*>(router.currentPage());
    ASSERT_TRUE(screen->selection());
    EXPECT_EQ(screen->selection()->side, PlayerSide::sun);

    // The references below are taken only after loading, when the screen has its body and
    // controller.
    ASSERT_TRUE(waitFor([&] { return screen->body() && !screen->isLoading(); }));
    UnifiedGameController& c = *screen->controller();
    EXPECT_EQ(c.interaction()->humanPlayer(), Player::player1);
    UnifiedGameScreenBody& body = *screen->body();
    GameBoardWidget& board = *body.board();

    // Mulligan: keep the hand.
    ASSERT_TRUE(waitFor([&] { return body.prompts()->button(QStringLiteral("KEEP HAND")) != nullptr; }));
    click(body.prompts()->button(QStringLiteral("KEEP HAND")));
    // Set-up: the champion and the castle on the first cyan cells.
    for (int placed = 0; placed < 2; ++placed) {
        // All of these must hold together: the person's turn in the set-up, nothing animating, the
        // sub-phase of this step and a highlighted cell. Without the sub-phase check, the second
        // round could act on highlights left from placing the champion.
        ASSERT_TRUE(waitFor([&] {
            const auto& cells = board.model().cells;
            return c.match().state().phase == GamePhase::setup && c.match().state().currentPlayer == Player::player1 &&
                   !c.isAnyAnimationActive() &&
                   c.match().setupSubPhase() ==
                       (placed == 0 ? SetupSubPhase::placeChampion : SetupSubPhase::placeCastle) &&
                   std::any_of(cells.begin(), cells.end(), [](const BoardCellModel& cell) {
                       return cell.highlight == CellHighlight::placementTarget;
                   });
        })) << "set-up step "
            << placed;
        for (const BoardCellModel& cell : board.model().cells)
            if (cell.highlight == CellHighlight::placementTarget) {
                clickCell(board, cell.position);
                // Stops at the first target, as the click may rebuild the very cells this loop
                // walks over.
                break;
            }
        advance(50);
    }
    // The person's main phase: END TURN, as a click.
    ASSERT_TRUE(waitFor([&] { return screen->actionPanel()->button(QStringLiteral("END TURN")) != nullptr; }, 120'000))
        << "phase " << displayForm(c.match().state().phase) << ", current "
        << displayForm(c.match().state().currentPlayer) << ", prompts " << body.prompts()->prompts().size()
        << (body.prompts()->prompts().empty() ? std::string() : body.prompts()->prompts().front().title.toStdString())
        << ", panel " << screen->actionPanel()->isVisible() << " " << screen->actionPanel()->size().width() << "x"
        << screen->actionPanel()->size().height();
    EXPECT_EQ(c.match().state().phase, GamePhase::mainPhase);
    click(screen->actionPanel()->button(QStringLiteral("END TURN")));
    // Read after the click. If the click has already ended the main phase, the phase test below
    // holds at once.
    const int cycle = c.match().state().turnNumber;
    // Any of three results shows that END TURN was taken: another phase, a higher turn number or a
    // dialog asking for discards.
    ASSERT_TRUE(waitFor(
        [&] {
            return c.match().state().phase != GamePhase::mainPhase || c.match().state().turnNumber > cycle ||
                   body.discardDialog() != nullptr;
        },
        60'000))
        << "phase " << displayForm(c.match().state().phase) << ", current "
        << displayForm(c.match().state().currentPlayer) << ", queued " << c.status().endTurnQueued() << ", animating "
        << c.isAnyAnimationActive();

    click(screen->actionPanel()->button(QStringLiteral("Back to Menu")));
    processEvents();
    EXPECT_EQ(router.currentRouteName(), "/main-menu");
    // A depth of 1 shows that the menu was not pushed on top of the game screen.
    EXPECT_EQ(router.depth(), 1);
}

TEST_F(MatchScreenTest, ANewGameDisposesTheMatchOnScreenBeforeTheNextStarts) {
    DebugGameplayScreen screen(GameModeSelection{});
    screen.resize(1280, 720);
    screen.show();
    ASSERT_TRUE(waitFor([&] { return screen.body() && !screen.isLoading(); }));
    // A QPointer turns null when its object is destroyed, so it can be asked about the controller
    // after newGame().
    QPointer<UnifiedGameController> first = screen.controller();
    bool disposedBeforeNext = false;
    // Runs during the old controller's destruction and reads the match count at that moment: 1
    // means that the next context was not made yet, while 2 would leave the flag false.
    QObject::connect(first.data(), &QObject::destroyed, [&] { disposedBeforeNext = matches == 1; });
    screen.newGame();
    EXPECT_TRUE(first.isNull()) << "the old controller is gone at once";
    EXPECT_TRUE(disposedBeforeNext);
    ASSERT_TRUE(waitFor([&] { return screen.body() && !screen.isLoading(); }));
    EXPECT_EQ(matches, 2);
}

}  // namespace
}  // namespace quorvane::testing
