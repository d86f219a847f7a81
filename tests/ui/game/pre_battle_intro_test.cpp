#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "controller/controller_fixture.h"
#include "ui/game/announce/game_screen_overlays.h"
#include "ui/game/announce/pre_battle_overlay.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// A seeded match against the computer through the real screen, with its intro.
class PreBattleIntroTest : public UiTest {
protected:
    PreBattleIntroTest() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] {
            return std::vector<std::shared_ptr<const AIPersonality>>{
                std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality())};
        };
        sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(7));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    ~PreBattleIntroTest() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
};

TEST_F(PreBattleIntroTest, TheIntroShowsAloneOnBlackThenThePanelsFadeIn) {
    DebugGameplayScreen screen(GameModeSelection{});
    screen.resize(1280, 720);
    screen.show();
    for (int waited = 0; waited < 1200 && !(screen.body() && !screen.isLoading()); ++waited)
        advance(50);
    ASSERT_TRUE(screen.body());
    UnifiedGameScreenBody& body = *screen.body();
    UnifiedGameController& c = *screen.controller();
    ASSERT_TRUE(c.overlays().showingPreBattleIntro());
    PreBattleOverlay* intro = body.overlays()->intro();
    ASSERT_TRUE(intro);
    // Held mid-way, so that what is painted does not depend on how far the wall clock moved its frames.
    intro->freezeAt(0.5);
    EXPECT_TRUE(intro->isVisible());
    EXPECT_EQ(intro->geometry(), body.rect());
    EXPECT_EQ(body.childAt(body.rect().center()), intro);
    EXPECT_FALSE(body.board()->isVisible());
    EXPECT_FALSE(body.hand()->isVisible());
    // Nothing else comes over it, not after a resize either (the mulligan already waits behind it).
    screen.resize(1300, 740);
    processEvents();
    EXPECT_FALSE(body.prompts()->isVisible());
    EXPECT_EQ(body.childAt(body.rect().center()), intro);
    screen.resize(1280, 720);
    processEvents();
    EXPECT_EQ(intro->left().name, QStringLiteral("You"));
    EXPECT_EQ(intro->right().name, QString::fromStdString(AIPersonality::defaultPersonality().character.name));
    EXPECT_TRUE(intro->left().isHuman);
    EXPECT_FALSE(intro->right().isHuman);
    // Mid-hold: the panels are painted once for each size and then only copied.
    const QImage frame = body.grab().toImage();
    EXPECT_EQ(frame.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_NE(frame.pixelColor(body.width() / 2, body.height() / 2), QColor(Qt::black));
    const int painted = intro->panelPaints();
    EXPECT_GE(painted, 1);
    body.grab();
    EXPECT_EQ(intro->panelPaints(), painted);
    screen.resize(1300, 740);
    processEvents();
    body.grab();
    body.grab();
    EXPECT_EQ(intro->panelPaints(), painted + 1);
    screen.resize(1280, 720);
    processEvents();

    // The intro's end (here the controller's own bound on it) shows the game, fading in from black.
    for (int waited = 0; waited < 200 && c.overlays().showingPreBattleIntro(); ++waited)
        advance(50);
    ASSERT_FALSE(c.overlays().showingPreBattleIntro());
    EXPECT_FALSE(body.overlays()->intro());
    EXPECT_TRUE(body.board()->isVisible());
    EXPECT_EQ(body.overlays()->fadeIns(), 1);
    EXPECT_EQ(body.overlays()->fadeInMs(), 1040);
}

}  // namespace
}  // namespace quorvane::testing
