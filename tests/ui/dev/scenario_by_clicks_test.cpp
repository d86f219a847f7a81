// A scenario as a developer plays it, by clicks only: from the client's menu to the scenario browser, a
// scenario chosen there by its category and entry, and played in the runner until its first battle phase
// has ended.

#include "dev_screen_fixture.h"
#include "support/scripted_person.h"
#include "ui/client_window.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/game/clicking_person_driver.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/shell/localization.h"

namespace quorvane::testing {
namespace {

class ScenarioByClicksTest : public DevScreenTest {
protected:
    ClientWindow window;
};

// The champion stands beside a 1 HP enemy: the person's battle turn kills it by clicks, the computer has
// nothing left to play, and the battle phase ends.
TEST_F(ScenarioByClicksTest, AScenarioFromTheBrowserIsPlayedUntilItsBattlePhaseEnds) {
    auto* menu = window.page<MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    menu->entryController().jumpToEnd();
    processEvents();
    ASSERT_TRUE(clickOnTop(menu->entry(i18n("main_menu.scenarios"))));
    auto* browser = window.page<ScenarioTestScreen>();
    ASSERT_NE(browser, nullptr) << window.router.currentRouteName();
    ASSERT_TRUE(clickOnTop(browser->categoryChip(QStringLiteral("Gold System"))));
    ScenarioEntryCard* entry = nullptr;
    for (ScenarioEntryCard* card : browser->entries())
        if (card->scenario().id == "gold_basic_kill")
            entry = card;
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(clickOnTop(entry));
    auto* runner = window.page<ScenarioGameplayScreen>();
    ASSERT_NE(runner, nullptr) << window.router.currentRouteName();
    ASSERT_TRUE(waitFor([&] { return runner->view() == ScenarioGameplayScreen::View::match; }));

    UnifiedGameController& c = *runner->controller();
    const GameState& match = c.match().state();
    ASSERT_EQ(match.phase, GamePhase::battlePhase);
    const int goldBefore = match.player1.gold;
    const UnitRef enemy = match.getUnitAt(Position{12, 7});
    ASSERT_TRUE(enemy && enemy->owner == Player::player2);
    ClickingPersonDriver driver(*runner->body(), c, time.clock());
    driver.throughWindow = true;
    driver.waitStepMs = 50;
    ScriptedPerson person;
    // The scenario plays one battle phase: it has ended when its turn loop has run and let go of its units.
    const auto& turns = c.match().turns();
    bool started = false;
    const auto ended = [&] { return started && !turns.isProcessingTurn() && turns.battleOrder().empty(); };
    for (int slice = 0; slice < 2000 && !ended(); ++slice) {
        started = started || turns.isProcessingTurn();
        if (const std::optional<PersonDecision> decision = person.decide(c))
            driver.carryOut(*decision);
        advance(200);
    }
    EXPECT_TRUE(ended()) << "the battle phase has not ended";
    EXPECT_NE(match.getUnitAt(Position{12, 7}), enemy) << "the enemy was not killed";
    EXPECT_GT(match.player1.gold, goldBefore);
    EXPECT_EQ(window.page<ScenarioGameplayScreen>(), runner);
}

}  // namespace
}  // namespace quorvane::testing
