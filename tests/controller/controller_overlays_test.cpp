#include <memory>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "foundation/task_guard.h"

namespace quorvane::testing {
namespace {

// Counts how often a completion wakes its waiter.
QCoro::Task<void> countWake(Completer<void>::Future future, int& wakes) {
    co_await future;
    ++wakes;
}

class ControllerOverlayTest : public ::testing::Test {
protected:
    void initialize(double speed = 1.0) {
        harness =
            std::make_unique<ControllerHarness>(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr, speed));
        (*harness)->config().showPreBattleIntro = false;
        harness->initialize();
    }
    UnifiedGameController& controller() { return **harness; }
    // Starts an overlay task without waiting for it; returns when it has shown.
    void show(QCoro::Task<void> task) {
        spawnDetached(std::move(task), "test");
        harness->advance(0);
    }

    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
};

TEST_F(ControllerOverlayTest, DurationsAreDividedByTheSpeedAndRounded) {
    initialize(3.0);
    EXPECT_EQ(controller().overlayDurationMs(UnifiedGameController::kPreBattleIntroMs), 2267);
    initialize(4.0);
    EXPECT_EQ(controller().overlayDurationMs(UnifiedGameController::kPhaseAnnouncementMs), 500);
}

TEST_F(ControllerOverlayTest, PhaseAnnouncementLastsTwoSecondsAndTheSamePhaseIsAnnouncedOnce) {
    initialize();
    const std::int64_t start = time.clock().nowMs();
    show(controller().showPhaseAnnouncement(GamePhase::mainPhase));
    EXPECT_EQ(controller().announcingPhase(), GamePhase::mainPhase);
    EXPECT_EQ(controller().announcingPlayerName(), "AI Alpha");
    runTask(controller().showPhaseAnnouncement(GamePhase::mainPhase));  // returns at once
    EXPECT_EQ(time.clock().nowMs(), start);
    runTask(controller().showPhaseAnnouncement(GamePhase::drawPhase));  // never announced
    EXPECT_EQ(controller().announcingPhase(), GamePhase::mainPhase);
    harness->advance(1999);
    EXPECT_TRUE(controller().announcingPhase());
    harness->advance(1);
    EXPECT_FALSE(controller().announcingPhase());
    EXPECT_FALSE(controller().announcingPlayerName());
}

TEST_F(ControllerOverlayTest, ScreenMayEndAnOverlayEarlyAndItCompletesOnce) {
    initialize();
    show(controller().showPreBattleIntro());
    ASSERT_TRUE(controller().showingPreBattleIntro());
    int wakes = 0;
    spawnDetached(countWake(controller().overlays().completion(OverlayQueue::Kind::preBattleIntro)->future(), wakes),
                  "test");
    controller().onPreBattleIntroComplete();
    controller().onPreBattleIntroComplete();
    harness->advance(10'000);  // the timer fires too, and changes nothing
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(controller().showingPreBattleIntro());
}

TEST_F(ControllerOverlayTest, DrawNotificationsQueueAndLastAsTheirPopupSays) {
    initialize();
    DrawVfxInfo quick;
    quick.cardName = "Quick";
    quick.popupConfig = NotificationPopupConfig{};
    quick.popupConfig->fadeInMs = 100;
    quick.popupConfig->holdMs = 500;
    quick.popupConfig->fadeOutMs = 100;
    DrawVfxInfo plain;
    plain.cardName = "Plain";
    const std::int64_t start = time.clock().nowMs();
    show(controller().showDrawNotification(quick, Player::player1));
    show(controller().showDrawNotification(plain, Player::player2));
    EXPECT_EQ(controller().activeDrawNotification()->cardName, "Quick");
    harness->advance(900);
    ASSERT_TRUE(controller().activeDrawNotification());
    EXPECT_EQ(controller().activeDrawNotification()->cardName, "Plain");
    EXPECT_EQ(controller().drawNotificationPlayerName(), "AI Opponent");
    harness->advance(2100);  // the defaults: 400 + 1200 + 300 + 200
    EXPECT_FALSE(controller().activeDrawNotification());
    EXPECT_EQ(time.clock().nowMs() - start, 3000);
}

TEST_F(ControllerOverlayTest, DisposingWhileOverlaysShowCompletesEachOnceAndStopsEverything) {
    initialize();
    show(controller().showPreBattleIntro());
    show(controller().showLumenarShift(true));
    int introWakes = 0, shiftWakes = 0;
    spawnDetached(
        countWake(controller().overlays().completion(OverlayQueue::Kind::preBattleIntro)->future(), introWakes),
        "test");
    spawnDetached(countWake(controller().overlays().completion(OverlayQueue::Kind::lumenarShift)->future(), shiftWakes),
                  "test");
    const int changesBefore = harness->changes;
    controller().dispose();
    const std::size_t soundsAtDispose = harness->sounds.size();
    EXPECT_EQ(harness->sounds.back(), "music:stop");
    harness->advance(20'000);
    EXPECT_EQ(harness->sounds.size(), soundsAtDispose);
    EXPECT_EQ(introWakes, 1);
    EXPECT_EQ(shiftWakes, 1);
    EXPECT_EQ(harness->changes, changesBefore);         // nothing is published after dispose
    EXPECT_TRUE(controller().showingPreBattleIntro());  // the disposed controller's fields are left as they were
}

TEST_F(ControllerOverlayTest, RelicDisplayShowsOnlyWhenASeatHasARelic) {
    initialize();
    const std::int64_t start = time.clock().nowMs();
    GameState& state = controller().match().arrangeState();
    state.player1.relicCard.reset();
    state.player2.relicCard.reset();
    runTask(controller().showRelicActivation());
    EXPECT_EQ(time.clock().nowMs(), start);
    state.player2.relicCard = state.player2.championCard;
    show(controller().showRelicActivation());
    EXPECT_TRUE(controller().relicActivationActive());
    harness->advance(2000);
    EXPECT_FALSE(controller().relicActivationActive());
}

}  // namespace
}  // namespace quorvane::testing
