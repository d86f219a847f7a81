/*
 * Drives the scenario browser and the runner with mouse clicks on a real router and checks the
 * views they pass through. Two tests also start a headless match from the same scenario, clock and
 * seed and compare both positions as text, so a difference between the screen's path and the
 * controller's shows up as unequal digests. The other tests cover the end view, failed starts, and
 * closing or restarting while work is still pending. Switches of the base fixture, such as
 * holdImport and onContext, must be set before the click that starts the match, since the start is
 * what reads them.
 */
#include <regex>
#include <string>
#include <vector>

#include <QPointer>

#include "dev_screen_fixture.h"
#include "scenarios/scenario_library.h"
#include "support/match_digest.h"
#include "ui/dev/dev_page.h"
#include "ui/dev/scenario_action_panel.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"

namespace quorvane::testing {
namespace {

// Returns a reference, so an unknown id has no value to stand for it; the exception ends the test
// at the lookup instead of in a later step.
const ScenarioDefinition& libraryScenario(const std::string& id) {
    const ScenarioDefinition* found = ScenarioLibrary::find(id);
    if (!found)
        throw std::logic_error("no scenario " + id);
    return *found;
}

// The match's state with the clock's time taken out of the instance ids.
std::string positionOf(UnifiedGameController& controller) {
    // Replaces a run of six or more digits, so a1234567b12 becomes aTb12 while shorter numbers
    // such as gold or coordinates still count in the comparison. The pattern is static and so is
    // compiled once.
    static const std::regex stamp("[0-9]{6,}");
    return std::regex_replace(matchDigest(controller.match().state()), stamp, "T");
}

class ScenarioRunnerTest : public DevScreenTest {
protected:
    // The router is shown because popupButton() accepts visible buttons alone, and Qt calls a
    // widget visible only when its ancestors are shown too. The browser goes in first and stays
    // the page that closing a runner returns to.
    ScenarioRunnerTest() {
        router.resize(1280, 720);
        router.show();
        router.push(browser, "/scenario-test");
        processEvents();
    }

    // Null while the current page is of another type, which is how a test notices that a click on
    // an entry opened nothing.
    ScenarioGameplayScreen* runner() const { return qobject_cast<ScenarioGameplayScreen*>(router.currentPage()); }

    // Opens the scenario through its entry in the browser and waits for the match view.
    ScenarioGameplayScreen* open(const std::string& id) {
        for (ScenarioEntryCard* entry : browser->entries())
            if (entry->scenario().id == id) {
                browser->entries();
                // The click changes the current page, so the loop ends right after it and reads no
                // further entry.
                QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
                processEvents();
                break;
            }
        // The result of the wait is not checked: the view may end as match or error, or still be
        // loading when a test holds the import. Callers assert the view they need.
        ScenarioGameplayScreen* screen = runner();
        if (screen)
            waitFor([&] { return screen->view() != ScenarioGameplayScreen::View::loading; });
        return screen;
    }

    // Searches the whole widget tree, hidden buttons included, hence the visibility test. The
    // label must match exactly; null means that no such button is on show.
    GameActionButton* popupButton(UnifiedGameScreenBody& body, const QString& label) {
        for (GameActionButton* button : body.findChildren<GameActionButton*>())
            if (button->isVisible() && button->text() == label)
                return button;
        return nullptr;
    }

    // The cell's rectangle is in the board's own coordinates, so the click takes the same way as a
    // person's. A cell tap is handled by a task, and the 50 ms let it finish before the caller
    // reads a counter.
    void clickCell(UnifiedGameScreenBody& body, Position cell) {
        GameBoardWidget* board = body.board();
        QTest::mouseClick(board, Qt::LeftButton, {}, board->geometry().cellRect(cell).center().toPoint());
        advance(50);
    }

    Router router;
    ScenarioTestScreen* browser = new ScenarioTestScreen;
};

TEST_F(ScenarioRunnerTest, AnEntryOpensTheHeadlessPositionAndATributeSummonByClicksEndsAsHeadless) {
    const ScenarioDefinition& scenario = libraryScenario("tribute_summon_demon_overlord");
    // Narrows the list before the scenario is opened; the end of the test checks that this filter
    // outlived the visit to the runner.
    QTest::mouseClick(browser->categoryChip("Tribute Summon"), Qt::LeftButton);
    processEvents();
    ScenarioGameplayScreen* screen = open(scenario.id);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->view(), ScenarioGameplayScreen::View::match);
    EXPECT_EQ(imports, std::vector<bool>{false}) << "only the cards not stored yet are imported";
    UnifiedGameController& c = *screen->controller();
    EXPECT_EQ(c.config().modeName, "Scenario: " + scenario.name);

    // Given the same clock and seed, both matches should draw alike. This one starts later, so its
    // instance ids carry another time, which positionOf() removes.
    ControllerHarness headless(time.clock(), GameModeConfig::scenarioMatch(scenario), seed);
    headless.initialize();
    EXPECT_EQ(positionOf(c), positionOf(*headless));

    // By clicks: the card, TRIBUTE, two of the units, the strip's SUMMON.
    UnifiedGameScreenBody& body = *screen->body();
    ScenarioActionPanel& panel = *screen->actionPanel();
    EXPECT_FALSE(panel.showsTribute());
    EXPECT_EQ(panel.turnText(), "Turn 2");
    EXPECT_EQ(panel.cycleChipText(), "☀️ SUN");
    QTest::mouseClick(body.hand(), Qt::LeftButton, {}, body.hand()->cardRect(0).center().toPoint());
    advance(50);
    click(popupButton(body, "TRIBUTE"));
    advance(50);
    ASSERT_TRUE(panel.showsTribute());
    EXPECT_EQ(panel.tributeCounterText(), "0 / 2");
    clickCell(body, Position{11, 7});
    EXPECT_EQ(panel.tributeCounterText(), "1 / 2");
    EXPECT_EQ(panel.button("Summon"), nullptr) << "the confirmation is the strip's alone";
    // The strip's button is there from the start of the selection but stays disabled at 1 of 2
    // units; the second tap enables it.
    ASSERT_NE(body.prompts()->button("SUMMON"), nullptr);
    EXPECT_FALSE(body.prompts()->button("SUMMON")->isEnabled());
    clickCell(body, Position{11, 6});
    EXPECT_EQ(panel.tributeCounterText(), "2 / 2");
    ASSERT_TRUE(body.prompts()->button("SUMMON")->isEnabled());
    click(body.prompts()->button("SUMMON"));
    advance(5000);

    // The same operations, headless.
    headless->interaction()->selectCard(0);
    headless->personInput().onCastCard();
    const GameState& game = headless->match().state();
    // The same two cells in the same order as the clicks, since the order could show in the digest
    // through the scrap pile. Each tap is run to its end before the next begins.
    runTask(headless->personInput().onCellTap(Position{11, 7}, game.getUnitAt(Position{11, 7})));
    runTask(headless->personInput().onCellTap(Position{11, 6}, game.getUnitAt(Position{11, 6})));
    headless->personInput().confirmTributeSelection();
    // Both matches share one clock, so this moves the screen's match on as well. The comparison
    // holds because that one has already come to rest.
    advance(5000);
    EXPECT_EQ(positionOf(c), positionOf(*headless));
    EXPECT_EQ(c.match().state().player1.hand.size(), 0u);
    EXPECT_EQ(c.match().state().player1.scrapPile.size(), game.player1.scrapPile.size());
    EXPECT_FALSE(screen->actionPanel()->showsTribute());

    // Back to the browser, its filters as they were.
    click(screen->actionPanel()->button("Back to Scenarios"));
    advance(10);
    EXPECT_EQ(router.currentPage(), browser);
    EXPECT_EQ(browser->filter().category, "Tribute Summon");
    EXPECT_TRUE(browser->categoryChip("Tribute Summon")->isChecked());
    // Both numbers follow from the library's content, so adding a scenario changes this text.
    EXPECT_EQ(browser->countText(), "4 of 99 scenarios");
}

// The result is written into the session instead of being played out. A draw has no winner and
// must read as failed, just like a win of seat 2.
TEST_F(ScenarioRunnerTest, TheGameOverViewTellsSuccessOnlyForASeatOneWin) {
    struct Case {
        const char* name;
        std::optional<Player> winner;
        const char* mark;
        const char* title;
    };
    for (const Case& outcome : {Case{"seat 1 wins", Player::player1, "✅", "Scenario Complete!"},
                                Case{"draw", std::nullopt, "❌", "Scenario Failed"},
                                Case{"seat 2 wins", Player::player2, "❌", "Scenario Failed"}}) {
        ScenarioGameplayScreen* screen = open("passive_ai_test");
        ASSERT_NE(screen, nullptr) << outcome.name;
        ASSERT_EQ(screen->view(), ScenarioGameplayScreen::View::match) << outcome.name;
        UnifiedGameController& c = *screen->controller();
        c.status().setAiTurnCount(3);
        c.session().arrangeResult().winnerSeat = outcome.winner;
        c.session().arrangeResult().winnerName =
            outcome.winner ? c.match().getPlayerName(*outcome.winner) : std::string("Draw");
        // The turn count and the result have to be in place before this call, because the
        // notification is what makes the screen look at them.
        c.notify();
        advance(10);
        EXPECT_EQ(screen->view(), ScenarioGameplayScreen::View::gameOver) << outcome.name;
        EXPECT_EQ(screen->page()->emoji(), outcome.mark) << outcome.name;
        EXPECT_EQ(screen->page()->texts(), (QStringList{outcome.title, "Turns: 3"})) << outcome.name;
        EXPECT_EQ(screen->page()->title(), "Scenario: Scripted AI: Passive Mode");
        EXPECT_EQ(screen->body(), nullptr);
        ASSERT_NE(screen->page()->button("Retry"), nullptr);
        // Going back is also what prepares the next round: open() clicks an entry of the browser,
        // which must be the current page again.
        click(screen->page()->button("Back to Scenarios"));
        advance(10);
        EXPECT_EQ(router.currentPage(), browser) << outcome.name;
    }
}

// Fails in two places in turn: first the import throws and its text is shown bare, then the import
// succeeds but an empty pool stops the initialisation, whose text gets a prefix. The third start
// works, which makes three imports in all.
TEST_F(ScenarioRunnerTest, AFailedStartShowsTheErrorViewAndRetryRunsItAgain) {
    failImport = true;
    ScenarioGameplayScreen* screen = open("passive_ai_test");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->view(), ScenarioGameplayScreen::View::error);
    EXPECT_EQ(screen->page()->texts(), QStringList{"card store unreadable"});
    failImport = false;
    emptyPool = true;
    click(screen->page()->button("Retry"));
    // Relies on Retry having put the view to loading by the time the click returns; otherwise the
    // old error view would end the wait at once.
    waitFor([&] { return screen->view() != ScenarioGameplayScreen::View::loading; });
    ASSERT_EQ(screen->view(), ScenarioGameplayScreen::View::error);
    EXPECT_TRUE(screen->page()->texts().front().startsWith("Failed to initialize: "));
    emptyPool = false;
    click(screen->page()->button("Retry"));
    waitFor([&] { return screen->view() != ScenarioGameplayScreen::View::loading; });
    EXPECT_EQ(screen->view(), ScenarioGameplayScreen::View::match);
    EXPECT_EQ(imports.size(), 3u);
}

TEST_F(ScenarioRunnerTest, ClosingWhileTheCardImportIsAwaitedLeavesTheClosedScreenAlone) {
    holdImport = true;
    // Shared with the context's callback by value, so the list stays valid whichever of the test
    // and the context lives longer.
    auto matchLines = std::make_shared<std::vector<std::string>>();
    onContext = [matchLines](const std::shared_ptr<MatchContext>& made) {
        made->diagnostics = [matchLines](const std::string& line) { matchLines->push_back(line); };
    };
    open("passive_ai_test");
    // QPointer turns null when its object is destroyed, so the checks below can tell a deleted
    // page from one that is merely closed.
    QPointer<ScenarioGameplayScreen> screen = runner();
    ASSERT_TRUE(screen);
    QPointer<UnifiedGameController> controller = screen->controller();
    ASSERT_TRUE(controller);
    screen->close();
    processEvents();
    EXPECT_FALSE(screen) << "the page is gone";
    EXPECT_TRUE(controller && controller->isDisposed()) << "kept by the start until it ends";
    // Lets the suspended start go on after its page has gone. It must notice the disposal, skip
    // initialize() and drop its hold on the controller.
    importGate->complete();
    advance(100);
    EXPECT_FALSE(controller);
    EXPECT_EQ(std::count_if(matchLines->begin(), matchLines->end(),
                            [](const std::string& line) { return line.find("initialize()") != std::string::npos; }),
              0)
        << "the disposed controller was not initialised";
    EXPECT_EQ(router.currentPage(), browser);
}

TEST_F(ScenarioRunnerTest, ClosingWhileTheControllerInitialisesLeavesTheClosedScreenAlone) {
    holdImport = true;
    open("passive_ai_test");
    ASSERT_NE(runner(), nullptr);
    QPointer<UnifiedGameController> closedDuring = runner()->controller();
    ASSERT_TRUE(closedDuring);
    bool closed = false;
    // The status message marks a moment inside the initialisation. The flag is needed because the
    // signal may come again with the same message, when runner() is already null.
    QObject::connect(closedDuring, &UnifiedGameController::changed, [&] {
        if (closedDuring->status().statusMessage() == "Loading AI personalities..." && !closed) {
            closed = true;
            runner()->close();
        }
    });
    importGate->complete();
    advance(100);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(closedDuring.isNull()) << "disposed and let go once its start ended";
    EXPECT_EQ(router.currentPage(), browser);
    // Only the browser is left, so the late end of the start neither removed a page nor added one.
    EXPECT_EQ(router.depth(), 1);
}

TEST_F(ScenarioRunnerTest, ARestartWhileTheComputerActsStartsCleanFromTheScenario) {
    const ScenarioDefinition& scenario = libraryScenario("multi_attack_ai");
    ASSERT_TRUE(scenario.aiEnabled);
    ScenarioGameplayScreen* screen = open(scenario.id);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->view(), ScenarioGameplayScreen::View::match);
    QPointer<UnifiedGameController> old = screen->controller();
    // The battle phase's announcement ends; the person's units wait; the computer's unit then acts.
    const auto personWaits = [](UnifiedGameController& c) {
        const TurnManager& turns = c.match().turns();
        if (turns.currentBattleUnit() && turns.currentBattleUnit()->owner == Player::player1 &&
            turns.isWaitingForBattleAction() && !c.overlays().announcingPhase())
            c.personInput().onWaitBattleAction();
    };
    // The condition also acts: on each check it lets the person's unit wait, so the battle order
    // can reach the computer's unit.
    ASSERT_TRUE(waitFor(
        [&] {
            personWaits(*old);
            const UnitRef& acting = old->match().turns().currentBattleUnit();
            return acting && acting->owner == Player::player2;
        },
        1000, 10));
    // Empty until a new context is made. The later comparison with true therefore proves both that
    // Restart made one and that the old controller was gone or disposed by then.
    std::optional<bool> oldDisposedFirst;
    onContext = [&](const std::shared_ptr<MatchContext>&) { oldDisposedFirst = !old || old->isDisposed(); };
    click(screen->actionPanel()->button("Restart"));
    waitFor([&] { return screen->view() == ScenarioGameplayScreen::View::match; });
    ASSERT_EQ(oldDisposedFirst, true);
    UnifiedGameController& fresh = *screen->controller();
    EXPECT_EQ(fresh.status().aiTurnCount(), 0);

    // A headless match of the same scenario started now runs alongside: nothing of the old match reaches
    // the new one, so both go the same way.
    ControllerHarness headless(time.clock(), GameModeConfig::scenarioMatch(scenario), seed);
    headless.initialize();
    EXPECT_EQ(positionOf(fresh), positionOf(*headless));
    // 800 steps of 10 ms are 8 seconds of match time. Both matches get the person's answer before
    // each shared step, so neither gains a lead.
    for (int step = 0; step < 800; ++step) {
        personWaits(fresh);
        personWaits(*headless);
        advance(10);
    }
    std::vector<std::string> freshLog, headlessLog;
    for (const ActionLogEntry& entry : fresh.interaction()->actionLog().actions())
        freshLog.push_back(entry.message);
    for (const ActionLogEntry& entry : headless->interaction()->actionLog().actions())
        headlessLog.push_back(entry.message);
    EXPECT_EQ(freshLog, headlessLog);
    EXPECT_EQ(positionOf(fresh), positionOf(*headless));
    // Two logs that are equal because nothing happened would pass the comparison above; this rules
    // that out.
    EXPECT_GT(freshLog.size(), 1u) << "the computer acted in the new match";
}

}  // namespace
}  // namespace quorvane::testing
