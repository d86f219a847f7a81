/*
 * Checks the layout, cursor and fullscreen settings: how setters clamp and balance the sizes, what
 * is stored and read back, and when listeners are told. The fixture replaces the process-wide
 * preference store, app mode and log hook, and hands the settings a window that records its steps,
 * so a test can follow a change from the setter through the store and window to the changed
 * signal. Coroutines are run to their end on virtual time. Sizes are percentages, except for the
 * action panel's width.
 */
#include "content/ui_settings.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/app_mode_config.h"
#include "content/window_controller.h"
#include "foundation/log.h"
#include "foundation/preference_store.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

// Records the window steps in order; can be told to refuse them.
class FakeWindow : public WindowController {
public:
    // Throws before recording anything, so a refused step leaves no trace in steps and the error
    // reaches the code that awaits the task.
    QCoro::Task<void> setTitleBarHidden(bool hidden) override {
        if (refuse)
            throw std::runtime_error("window manager refused");
        steps.push_back(hidden ? "title bar hidden" : "title bar shown");
        co_return;
    }
    QCoro::Task<void> setFullScreen(bool on) override {
        if (refuse)
            throw std::runtime_error("window manager refused");
        steps.push_back(on ? "fullscreen on" : "fullscreen off");
        co_return;
    }

    std::vector<std::string> steps;
    bool refuse = false;
};

// Works as an ordinary store until something is written; the error text is what the failed save
// must print.
class FailingStore : public MemoryPreferenceStore {
public:
    void set(const std::string&, const Value&) override { throw std::runtime_error("disk full"); }
};

class UISettingsTest : public ::testing::Test {
protected:
    UISettingsTest() {
        previousStore_ = PreferenceStore::setInstance(store_);
        AppModeConfig::setCurrentForTesting(AppMode::debug);
        previousHook_ = Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); });
        settings.setWindowController(window_);
        QObject::connect(&settings, &UISettings::changed, [this] { ++notifications; });
    }
    // The previous hook goes back first because the installed one writes to lines, which is
    // destroyed after this body. Store and mode are process-wide too and would otherwise leak into
    // the next test.
    ~UISettingsTest() override {
        Log::setCaptureHook(previousHook_);
        AppModeConfig::resetForTesting();
        PreferenceStore::setInstance(previousStore_);
    }

    testing::VirtualTime time;
    std::shared_ptr<MemoryPreferenceStore> store_ = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<FakeWindow> window_ = std::make_shared<FakeWindow>();
    // Bound to *window_, so it must stay declared after window_.
    FakeWindow& window = *window_;
    UISettings settings;
    int notifications = 0;
    std::vector<std::string> lines;

private:
    std::shared_ptr<PreferenceStore> previousStore_;
    std::function<void(const std::string&)> previousHook_;
};

TEST_F(UISettingsTest, StartsBalancedWithTheUnlockedBoardAt62) {
    EXPECT_EQ(settings.preset(), UIPreset::balanced);
    EXPECT_EQ(settings.boardWidthPercent(), 62);
    EXPECT_EQ(settings.boardHeightPercent(), 62);
    // Flex values are the percentages times ten, which keeps halves whole: 17.5 becomes 175, and
    // the vertical shares 84 and 16 become 840 and 160.
    EXPECT_EQ((std::vector<int>{settings.infoPanelFlex(), settings.boardFlex(), settings.playerPanelFlex(),
                                settings.gameAreaFlex(), settings.handAreaFlex()}),
              (std::vector<int>{175, 500, 175, 840, 160}));
}

struct ShareCase {
    const char* name;
    // The setter under test, called through a member pointer so that one loop covers all three
    // panels.
    void (UISettings::*setter)(double);
    double value;
    double info, board, player, boardWidth;
    // False when the move is too small to count: the preset must then stay balanced and no
    // notification may come.
    bool changes;
};

TEST_F(UISettingsTest, HorizontalSharesGiveWayInProportionAndNormaliseTowards85) {
    // Board to 10 is first clamped to 40; the remaining 45 of 85 is split evenly, as the side
    // panels were equal, giving 22.5 each. The player panel case ends at 8, and the 9.5 it frees
    // goes to the other two: 17.5 + 2.46 and 50 + 7.04.
    const ShareCase cases[] = {
        // 2.5 each for the side panels, clamped to 8; the sum 96 is scaled to 85 and clamped again.
        {"board to 80", &UISettings::setBoardPercent, 80, 8, 80 * 85.0 / 96, 8, 80, true},
        {"board below its range", &UISettings::setBoardPercent, 10, 22.5, 40, 22.5, 40, true},
        // The others give up 9.5 in the ratio 17.5 : 50; the sum stays 85.
        {"player panel below its range", &UISettings::setPlayerPanelPercent, 5, 17.5 + 9.5 * 17.5 / 67.5,
         50 + 9.5 * 50 / 67.5, 8, 50, true},
        {"info panel within 0.1", &UISettings::setInfoPanelPercent, 17.55, 17.5, 50, 17.5, 50, false},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the balanced shares for each case. The board width is 50 after a reset, not
        // the initial 62, as the last two cases show.
        settings.reset();
        // Counted after the reset, so that a notification from the reset itself is left out.
        const int before = notifications;
        (settings.*c.setter)(c.value);
        EXPECT_NEAR(settings.infoPanelPercent(), c.info, 1e-9);
        EXPECT_NEAR(settings.boardPercent(), c.board, 1e-9);
        EXPECT_NEAR(settings.playerPanelPercent(), c.player, 1e-9);
        // Setting the board share also sets the board width, to the clamped value before scaling:
        // 80 here while the share ends at 70.83.
        EXPECT_NEAR(settings.boardWidthPercent(), c.boardWidth, 1e-9);
        EXPECT_EQ(settings.preset(), c.changes ? UIPreset::custom : UIPreset::balanced);
        EXPECT_EQ(notifications - before, c.changes ? 1 : 0);
    }
}

TEST_F(UISettingsTest, VerticalSharesSumTo100AndSmallMovesAreIgnored) {
    // The given share is clamped to its range first and the other takes the rest: 90 becomes 85
    // and leaves 15; below, 50 becomes 40 and leaves 60.
    settings.setGameAreaPercent(90);
    EXPECT_EQ(settings.gameAreaPercent(), 85);
    EXPECT_EQ(settings.handAreaPercent(), 15);
    settings.setHandAreaPercent(50);
    EXPECT_EQ(settings.handAreaPercent(), 40);
    EXPECT_EQ(settings.gameAreaPercent(), 60);
    EXPECT_EQ(notifications, 2);

    settings.reset();
    const int before = notifications;
    // Moves of 0.5 from 200 and of 0.05 from 84 are too small to count, so the preset stays
    // balanced as well.
    settings.setActionPanelWidth(200.5);
    settings.setGameAreaPercent(84.05);
    EXPECT_EQ(notifications, before);
    EXPECT_EQ(settings.preset(), UIPreset::balanced);
    settings.setActionPanelWidth(500);
    EXPECT_EQ(settings.actionPanelWidth(), 300);
    EXPECT_EQ(settings.preset(), UIPreset::custom);
}

TEST_F(UISettingsTest, UnlockedBoardSizeMovesTheBoardShareAndRelockingFollowsIt) {
    settings.setBoardWidthPercent(70);  // locked: ignored
    EXPECT_EQ(settings.boardWidthPercent(), 62);
    EXPECT_EQ(notifications, 0);

    // The width and height setters take effect only while the aspect ratio is unlocked.
    settings.setLockAspectRatio(false);
    settings.setBoardWidthPercent(60);
    // The width keeps the value asked for; only the share derived from it is scaled, to 53.68.
    EXPECT_EQ(settings.boardWidthPercent(), 60);
    // 17.5 + 60 + 17.5 = 95 is scaled to 85.
    EXPECT_NEAR(settings.boardPercent(), 60 * 85.0 / 95, 1e-9);
    EXPECT_NEAR(settings.infoPanelPercent(), 17.5 * 85.0 / 95, 1e-9);
    settings.setBoardHeightPercent(45);
    EXPECT_EQ(settings.boardHeightPercent(), 45);

    // Locking copies the board share, 53.68, over both the width of 60 and the height of 45.
    settings.setLockAspectRatio(true);
    EXPECT_EQ(settings.boardWidthPercent(), settings.boardPercent());
    EXPECT_EQ(settings.boardHeightPercent(), settings.boardPercent());
    EXPECT_EQ(settings.preset(), UIPreset::custom);
}

TEST_F(UISettingsTest, PresetsSetTheirSizesExactlyAndCustomDoesNothing) {
    // Custom has no sizes of its own; it only marks a layout that was changed by hand.
    settings.applyPreset(UIPreset::custom);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(settings.boardWidthPercent(), 62);

    settings.applyPreset(UIPreset::boardFocus);
    // A preset changes many sizes but notifies once.
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(settings.preset(), UIPreset::boardFocus);
    // 10 + 70 + 10 = 90 stays until a setter normalises.
    EXPECT_EQ(settings.infoPanelPercent() + settings.boardPercent() + settings.playerPanelPercent(), 90);
    EXPECT_EQ(settings.actionPanelWidth(), 160);
    EXPECT_EQ(settings.gameAreaPercent(), 80);
    EXPECT_EQ(settings.handAreaPercent(), 20);
    EXPECT_EQ(settings.boardWidthPercent(), 70);
    EXPECT_EQ(settings.boardHeightPercent(), 70);
}

TEST_F(UISettingsTest, SaveAndLoadRoundTripEveryKey) {
    // Must come first, since the two board size setters below are ignored while the ratio is
    // locked.
    settings.setLockAspectRatio(false);
    settings.setBoardWidthPercent(55);
    settings.setBoardHeightPercent(44);
    settings.setHandAreaPercent(30);
    settings.setActionPanelWidth(150);
    settings.setStreamCursorEnabled(true);
    settings.setCursorStyle(CursorStyle::dot);
    testing::runTask(settings.save());
    // Eight sizes, the preset, the lock, the two cursor settings and fullscreen make 13 keys.
    EXPECT_EQ(store_->keys().size(), 13u);
    // Enums are stored by index, so reordering UIPreset or CursorStyle would change the meaning of
    // saved settings.
    EXPECT_EQ(store_->getInt("ui_preset"), 5);
    EXPECT_EQ(store_->getInt("ui_cursor_style"), 2);

    UISettings loaded;
    int loadedNotifications = 0;
    QObject::connect(&loaded, &UISettings::changed, [&] { ++loadedNotifications; });
    testing::runTask(loaded.load());
    EXPECT_EQ(loadedNotifications, 1);
    // Compared exactly: the scaled shares are not round numbers, and storing them must not round
    // them.
    EXPECT_EQ(loaded.infoPanelPercent(), settings.infoPanelPercent());
    EXPECT_EQ(loaded.boardPercent(), settings.boardPercent());
    EXPECT_EQ(loaded.playerPanelPercent(), settings.playerPanelPercent());
    EXPECT_EQ(loaded.actionPanelWidth(), 150);
    EXPECT_EQ(loaded.gameAreaPercent(), 70);
    EXPECT_EQ(loaded.handAreaPercent(), 30);
    EXPECT_FALSE(loaded.lockAspectRatio());
    EXPECT_EQ(loaded.boardWidthPercent(), 55);
    EXPECT_EQ(loaded.boardHeightPercent(), 44);
    EXPECT_EQ(loaded.preset(), UIPreset::custom);
    EXPECT_TRUE(loaded.streamCursorEnabled());
    EXPECT_EQ(loaded.cursorStyle(), CursorStyle::dot);
    EXPECT_FALSE(loaded.isFullscreen());
}

TEST_F(UISettingsTest, LoadGivesDefaultsAndClampsIndices) {
    testing::runTask(settings.load());
    EXPECT_EQ(settings.boardWidthPercent(), 50);  // the default after load, not the initial 62
    EXPECT_EQ(settings.preset(), UIPreset::balanced);

    struct IndexCase {
        std::int64_t preset, cursor;
        UIPreset expectedPreset;
        CursorStyle expectedCursor;
    };
    // An index past the end becomes the last value and a negative one the first: preset 9 gives
    // custom, stored as 5, and -3 gives balanced.
    for (const IndexCase& c : {IndexCase{9, 7, UIPreset::custom, CursorStyle::diamond},
                               IndexCase{-3, -1, UIPreset::balanced, CursorStyle::arrow},
                               IndexCase{3, 1, UIPreset::streamerMode, CursorStyle::crosshair}}) {
        store_->setInt("ui_preset", c.preset);
        store_->setInt("ui_cursor_style", c.cursor);
        testing::runTask(settings.load());
        EXPECT_EQ(settings.preset(), c.expectedPreset);
        EXPECT_EQ(settings.cursorStyle(), c.expectedCursor);
    }
}

TEST_F(UISettingsTest, StoredSizesAreKeptInTheirControlsRangesAndNonFiniteOnesGiveTheDefault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct SizeCase {
        const char* key;
        // The getter that belongs to the key, so one loop can check all eight sizes.
        double (UISettings::*read)() const;
        double tooLow, low, high, fallback;  // a value below the range, the range, the default
    };
    const SizeCase cases[] = {
        {"ui_info_panel_percent", &UISettings::infoPanelPercent, 2, 8, 25, 17.5},
        {"ui_board_percent", &UISettings::boardPercent, 10, 40, 80, 50},
        {"ui_player_panel_percent", &UISettings::playerPanelPercent, -4, 8, 25, 17.5},
        {"ui_action_panel_width", &UISettings::actionPanelWidth, 0, 120, 300, 200},
        {"ui_game_area_percent", &UISettings::gameAreaPercent, 5, 60, 85, 84},
        {"ui_hand_area_percent", &UISettings::handAreaPercent, 1, 15, 40, 16},
        {"ui_board_width_percent", &UISettings::boardWidthPercent, 0, 40, 80, 50},
        {"ui_board_height_percent", &UISettings::boardHeightPercent, -1e300, 40, 80, 50},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.key);
        // For the info panel this stores 2, 1025 and 16.5 and expects 8, 25 and 16.5. Infinities
        // give the default, not the nearer end of the range. Loading does not scale the shares to
        // 85 either: a stored 25 comes back as 25, although 25 + 50 + 17.5 is 92.5.
        for (auto [stored, expected] :
             {std::pair{c.tooLow, c.low}, std::pair{c.high + 1000, c.high},
              std::pair{(c.low + c.high) / 2, (c.low + c.high) / 2}, std::pair{nan, c.fallback},
              std::pair{inf, c.fallback}, std::pair{-inf, c.fallback}}) {
            store_->setDouble(c.key, stored);
            testing::runTask(settings.load());
            EXPECT_EQ((settings.*c.read)(), expected) << stored;
        }
        // Without this, the last infinity would stay in the store during the following cases.
        store_->remove(c.key);
    }
}

TEST_F(UISettingsTest, DemoModeTurnsTheStreamCursorOffOnLoad) {
    AppModeConfig::setCurrentForTesting(AppMode::demo);
    store_->setBool("ui_stream_cursor_enabled", true);
    store_->setInt("ui_cursor_style", 3);
    // Demo mode overrides the stored cursor in memory only. The save() further down then writes
    // the overridden values, so the earlier choice is lost from the store.
    testing::runTask(settings.load());
    EXPECT_FALSE(settings.streamCursorEnabled());
    EXPECT_EQ(settings.cursorStyle(), CursorStyle::arrow);
    EXPECT_EQ(store_->getBool("ui_stream_cursor_enabled"), true);  // not saved by load
    testing::runTask(settings.save());
    EXPECT_EQ(store_->getBool("ui_stream_cursor_enabled"), false);
    EXPECT_EQ(store_->getInt("ui_cursor_style"), 0);
}

TEST_F(UISettingsTest, LoadEntersTheSavedFullscreen) {
    store_->setBool("ui_fullscreen", true);
    // Loading runs the same window steps as switching by hand, yet ends in a single notification.
    testing::runTask(settings.load());
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(window.steps, (std::vector<std::string>{"title bar hidden", "fullscreen on"}));
    EXPECT_EQ(notifications, 1);
}

TEST_F(UISettingsTest, AFailedLoadKeepsWhatWasReadAndDoesNotNotify) {
    store_->setDouble("ui_info_panel_percent", 20);
    // Text under a numeric key makes the read fail halfway. The info panel's value was read before
    // it and stays.
    store_->setString("ui_board_percent", "wide");
    testing::runTask(settings.load());
    EXPECT_EQ(settings.infoPanelPercent(), 20);
    EXPECT_EQ(settings.boardPercent(), 50);
    // Still the initial 62: a completed load without this key would have given 50, so reading
    // stopped before it.
    EXPECT_EQ(settings.boardWidthPercent(), 62);
    EXPECT_EQ(notifications, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[UISettings] Failed to load: ", 0), 0u) << lines[0];
}

TEST_F(UISettingsTest, FullscreenSwitchesTheWindowInOrderSavesThenNotifiesAfter200Ms) {
    const std::int64_t start = time.clock().nowMs();
    std::int64_t notifiedAt = -1;
    // Runs on each notification, so the check that the store already holds the new value covers
    // both entering and leaving fullscreen.
    QObject::connect(&settings, &UISettings::changed, [&] {
        notifiedAt = time.clock().nowMs() - start;
        EXPECT_EQ(store_->getBool("ui_fullscreen"), settings.isFullscreen());  // saved before notifying
    });
    testing::runTask(settings.toggleFullscreen());
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(notifiedAt, 200);

    testing::runTask(settings.setFullscreen(true));  // unchanged: nothing happens
    EXPECT_EQ(window.steps.size(), 2u);

    testing::runTask(settings.setFullscreen(false));
    // Leaving undoes the steps in reverse: fullscreen ends before the title bar returns.
    EXPECT_EQ(window.steps,
              (std::vector<std::string>{"title bar hidden", "fullscreen on", "fullscreen off", "title bar shown"}));
    EXPECT_EQ(store_->getBool("ui_fullscreen"), false);
    EXPECT_EQ(notifications, 2);
}

TEST_F(UISettingsTest, ARefusedWindowSwitchKeepsTheOldValueAndIsOnlyPrinted) {
    window.refuse = true;
    // The task ends normally: the window's error is caught and logged inside. As the first step
    // fails, neither the value nor the store is touched.
    testing::runTask(settings.setFullscreen(true));
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_FALSE(store_->contains("ui_fullscreen"));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"[UISettings] Failed to toggle fullscreen: window manager refused"}));
}

TEST_F(UISettingsTest, AFailedSaveIsPrintedAndReported) {
    // A save into the working store succeeds and prints nothing, so the single line expected below
    // must come from the failing one.
    EXPECT_TRUE(testing::runTask(settings.save()));
    PreferenceStore::setInstance(std::make_shared<FailingStore>());
    // A failed save is reported through the result and does not throw, so callers have to look at
    // the returned value.
    EXPECT_FALSE(testing::runTask(settings.save()));
    EXPECT_EQ(lines, (std::vector<std::string>{"[UISettings] Failed to save: disk full"}));
    PreferenceStore::setInstance(store_);
}

}  // namespace
}  // namespace quorvane
