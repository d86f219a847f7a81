// Writes the picture of the game screen that the README shows, game_screen.png, into
// QUORVANE_SCREENSHOT_DIR (skipped when that is not set): a match against the computer at 1280x720, in
// the person's main phase a few cycles in, with units of both sides on the board.

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>

#include "controller/controller_fixture.h"
#include "support/scripted_person.h"
#include "support/widgets/packaged_gameplay_sources.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

class ReadmePicture : public PictureTest {
protected:
    ReadmePicture() { DebugGameplayScreen::setSourcesForTesting(packagedGameplaySources(time.clock(), 21)); }
    ~ReadmePicture() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }

    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

TEST_F(ReadmePicture, WritesTheGameScreenInTheMiddleOfAMatch) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the picture";
    AppModeConfig::setCurrentForTesting(AppMode::demo);  // as `bash scripts/run` starts it
    QDir().mkpath(folder);
    DebugGameplayScreen screen(GameModeSelection{{}, {}, {}, {}, {}, PlayerSide::sun});
    screen.resize(1280, 720);
    screen.show();
    ScriptedPerson person;
    // Units that fight (no walls or other tokens) of a seat; the other seat's only as far as the person sees.
    const auto fightersOf = [](const GameState& game, Player owner) {
        const std::vector<UnitRef> units =
            owner == Player::player1 ? game.getPlayerUnits(owner) : game.getVisibleEnemyUnits(Player::player1);
        return std::count_if(units.begin(), units.end(), [](const UnitRef& unit) {
            return unit->category == UnitCategory::unit && unit->card->id.rfind("token_", 0) != 0;
        });
    };
    bool ready = false;
    for (int step = 0; step < 20'000 && !ready; ++step) {
        advance(100);
        UnifiedGameController* c = screen.controller();
        if (!c || screen.isLoading() || c->match().state().phase == GamePhase::gameOver)
            continue;
        const GameState& game = c->match().state();
        ready = game.turnNumber >= 3 && game.phase == GamePhase::mainPhase && game.currentPlayer == Player::player1 &&
                !c->overlays().announcingPhase() && fightersOf(game, Player::player1) >= 3 &&
                fightersOf(game, Player::player2) >= 2;
        if (!ready)
            if (const auto decision = person.decide(*c))
                ControllerPersonDriver(*c).carryOut(*decision);
    }
    ASSERT_TRUE(ready) << "the match never reached a busy main phase of the person";
    advance(1'500);  // the phase card and the draw notice go
    const QString file = QDir(folder).filePath(QStringLiteral("game_screen.png"));
    EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace quorvane::testing
