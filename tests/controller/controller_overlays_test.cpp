/*
 * Runs the controller's timed overlays on a virtual clock and checks how long they stay, how they
 * queue and how they complete. A test starts an overlay as a detached task, lets it appear without
 * moving the time, then advances the clock to the moment of interest. Waiting for a task directly
 * is kept for calls that should return at once, where an unmoved clock proves it. Waiters attached
 * to an overlay's completion show that an early end or a dispose releases them.
 */
#include <memory>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "foundation/task_guard.h"

namespace quorvane::testing {
namespace {

// Counts how often a completion wakes its waiter.
QCoro::Task<void> countWake(Completer<void>::Future future, int& wakes) {
    // The future is held by value because the detached coroutine outlives the call that started
    // it; the counter is a reference and must live until the waiter has woken.
    co_await future;
    ++wakes;
}

class ControllerOverlayTest : public ::testing::Test {
protected:
    // The intro is switched off after construction but before the set-up runs, so a test that
    // wants it shows it itself.
    void initialize(double speed = 1.0) {
        harness =
            std::make_unique<ControllerHarness>(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr, speed));
        (*harness)->config().showPreBattleIntro = false;
        harness->initialize();
    }
    UnifiedGameController& controller() { return **harness; }
    // Starts an overlay task without waiting for it; returns when it has shown.
    void show(QCoro::Task<void> task) {
        // Awaiting the task here would carry the virtual time to the overlay's end, and nothing
        // could be checked while it is visible.
        spawnDetached(std::move(task), "test");
        // Zero milliseconds runs what is already due and leaves the clock where it is.
        harness->advance(0);
    }

    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
};

TEST_F(ControllerOverlayTest, DurationsAreDividedByTheSpeedAndRounded) {
    initialize(3.0);
    EXPECT_EQ(controller().overlays().durationMs(TimedOverlays::kPreBattleIntroMs), 2267);
    // At normal speed the announcement takes 2000 ms, so speed 4 gives 2000 / 4 = 500.
    initialize(4.0);
    EXPECT_EQ(controller().overlays().durationMs(TimedOverlays::kPhaseAnnouncementMs), 500);
}

TEST_F(ControllerOverlayTest, PhaseAnnouncementLastsTwoSecondsAndTheSamePhaseIsAnnouncedOnce) {
    initialize();
    const std::int64_t start = time.clock().nowMs();
    show(controller().overlays().showPhaseAnnouncement(GamePhase::mainPhase));
    EXPECT_EQ(controller().overlays().announcingPhase(), GamePhase::mainPhase);
    EXPECT_EQ(controller().overlays().announcingPlayerName(), "AI Alpha");
    // This call is awaited to its end: had it shown the overlay again, the clock would stand 2000
    // ms later.
    runTask(controller().overlays().showPhaseAnnouncement(GamePhase::mainPhase));  // returns at once
    EXPECT_EQ(time.clock().nowMs(), start);
    // A phase without an announcement must also leave the one on screen untouched.
    runTask(controller().overlays().showPhaseAnnouncement(GamePhase::drawPhase));  // never announced
    EXPECT_EQ(controller().overlays().announcingPhase(), GamePhase::mainPhase);
    // The two steps pin the end exactly: still visible at 1999 ms, gone at 2000 ms.
    harness->advance(1999);
    EXPECT_TRUE(controller().overlays().announcingPhase());
    harness->advance(1);
    EXPECT_FALSE(controller().overlays().announcingPhase());
    EXPECT_FALSE(controller().overlays().announcingPlayerName());
}

TEST_F(ControllerOverlayTest, ScreenMayEndAnOverlayEarlyAndItCompletesOnce) {
    initialize();
    show(controller().overlays().showPreBattleIntro());
    ASSERT_TRUE(controller().overlays().showingPreBattleIntro());
    int wakes = 0;
    // The completion is fetched while the intro is showing, so the waiter is already attached when
    // the screen ends it.
    spawnDetached(countWake(controller().overlays().completion(OverlayQueue::Kind::preBattleIntro)->future(), wakes),
                  "test");
    controller().actions().onPreBattleIntroComplete();
    controller().actions().onPreBattleIntroComplete();
    harness->advance(10'000);  // the timer fires too, and changes nothing
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(controller().overlays().showingPreBattleIntro());
}

TEST_F(ControllerOverlayTest, DrawNotificationsQueueAndLastAsTheirPopupSays) {
    initialize();
    DrawVfxInfo quick;
    quick.cardName = "Quick";
    quick.popupConfig = NotificationPopupConfig{};
    // With the 200 ms gap that follows a popup, this one occupies 100 + 500 + 100 + 200 = 900 ms.
    quick.popupConfig->fadeInMs = 100;
    quick.popupConfig->holdMs = 500;
    quick.popupConfig->fadeOutMs = 100;
    // Without a popup configuration the default times apply.
    DrawVfxInfo plain;
    plain.cardName = "Plain";
    const std::int64_t start = time.clock().nowMs();
    show(controller().overlays().showDrawNotification(quick, Player::player1));
    // Asked for at the same moment as the first, this notification has to wait its turn, so Quick
    // stays active.
    show(controller().overlays().showDrawNotification(plain, Player::player2));
    EXPECT_EQ(controller().overlays().activeDrawNotification()->cardName, "Quick");
    harness->advance(900);
    ASSERT_TRUE(controller().overlays().activeDrawNotification());
    EXPECT_EQ(controller().overlays().activeDrawNotification()->cardName, "Plain");
    EXPECT_EQ(controller().overlays().drawNotificationPlayerName(), "AI Opponent");
    harness->advance(2100);  // the defaults: 400 + 1200 + 300 + 200
    EXPECT_FALSE(controller().overlays().activeDrawNotification());
    // The two run one after the other: 900 + 2100 = 3000 ms.
    EXPECT_EQ(time.clock().nowMs() - start, 3000);
}

TEST_F(ControllerOverlayTest, DisposingWhileOverlaysShowCompletesEachOnceAndStopsEverything) {
    initialize();
    show(controller().overlays().showPreBattleIntro());
    show(controller().overlays().showLumenarShift(true));
    int introWakes = 0, shiftWakes = 0;
    spawnDetached(
        countWake(controller().overlays().completion(OverlayQueue::Kind::preBattleIntro)->future(), introWakes),
        "test");
    spawnDetached(countWake(controller().overlays().completion(OverlayQueue::Kind::lumenarShift)->future(), shiftWakes),
                  "test");
    // Taken before dispose, so a notification sent by dispose itself would be noticed too.
    const int changesBefore = harness->changes;
    controller().dispose();
    // Taken after dispose, which adds the music stop as its last sound; from here on the list must
    // not grow.
    const std::size_t soundsAtDispose = harness->sounds.size();
    EXPECT_EQ(harness->sounds.back(), "music:stop");
    // Long enough for the overlay timers to run out, and it gives the released waiters their
    // chance to wake.
    harness->advance(20'000);
    EXPECT_EQ(harness->sounds.size(), soundsAtDispose);
    EXPECT_EQ(introWakes, 1);
    EXPECT_EQ(shiftWakes, 1);
    EXPECT_EQ(harness->changes, changesBefore);  // nothing is published after dispose
    EXPECT_TRUE(
        controller().overlays().showingPreBattleIntro());  // the disposed controller's fields are left as they were
}

TEST_F(ControllerOverlayTest, RelicDisplayShowsOnlyWhenASeatHasARelic) {
    initialize();
    const std::int64_t start = time.clock().nowMs();
    GameState& state = controller().match().arrangeState();
    // Set-up may have given the seats relics, so both are cleared to test the empty case.
    state.player1.relicCard.reset();
    state.player2.relicCard.reset();
    runTask(controller().overlays().showRelicActivation());
    EXPECT_EQ(time.clock().nowMs(), start);
    // One seat with a card in the relic slot is enough; the champion card is simply one at hand.
    state.player2.relicCard = state.player2.championCard;
    show(controller().overlays().showRelicActivation());
    EXPECT_TRUE(controller().overlays().relicActivationActive());
    harness->advance(2000);
    EXPECT_FALSE(controller().overlays().relicActivationActive());
}

}  // namespace
}  // namespace quorvane::testing
