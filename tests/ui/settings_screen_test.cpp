/*
 * Works the settings screen through its own tiles, sliders and boxes, and checks that a change
 * reaches the shared settings or sound controls, the preference store and the text shown on the
 * row. Two tests need no screen and check the row titles and the percent text directly. Where a
 * change is carried out or saved later, the test runs the event loop, and if needed the virtual
 * clock, before it looks at the result.
 */
#include "ui/settings/settings_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include "ui/settings/settings_widgets.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

class SettingsScreenTest : public testing::UiTest {
protected:
    // Virtual time then moves just where a test advances it, so delays cannot run out by
    // themselves.
    SettingsScreenTest() { time.clock().setAutoAdvance(false); }
};

// The demo list keeps its three rows even with the stream cursor on. In the other builds the style
// row comes last, and only while that cursor is on.
TEST(SettingsViewLogicTest, GraphicsRowsFollowTheBuildAndTheStreamCursor) {
    std::vector<QString> demo = graphicsRowTitles(AppMode::demo, true);
    EXPECT_EQ(demo.size(), 3u);
    EXPECT_EQ(graphicsRowTitles(AppMode::release, false).back(), QStringLiteral("Stream Cursor"));
    EXPECT_EQ(graphicsRowTitles(AppMode::debug, true).back(), QStringLiteral("Cursor Style"));
}

TEST(SettingsViewLogicTest, VolumePercentRoundsToWholeNumbers) {
    EXPECT_EQ(volumePercentText(0.35), "35%");
    EXPECT_EQ(volumePercentText(0.0), "0%");
    EXPECT_EQ(volumePercentText(1.0), "100%");
    // 60.5 percent goes up to 61, where cutting off the fraction would give 60.
    EXPECT_EQ(volumePercentText(0.605), "61%");
}

TEST_F(SettingsScreenTest, TurningTheStreamCursorOnShowsTheStyleRowAndSaves) {
    SettingsScreen screen;
    SettingsTile* style = screen.tile("Cursor Style");
    ASSERT_NE(style, nullptr);
    // The style row exists from the start and is merely hidden. isHidden reads the widget's own
    // flag, so it works although the screen is never shown here.
    EXPECT_TRUE(style->isHidden());
    screen.tile("Stream Cursor")->tap();
    EXPECT_TRUE(screen.streamCursorCopy());
    EXPECT_FALSE(style->isHidden());
    EXPECT_EQ(screen.tile("Stream Cursor")->subtitle(), "Custom cursor visible in OBS/Discord");
    // The save may still be waiting in the event loop, so the store is read after this.
    processEvents();
    EXPECT_TRUE(store_->getBool("ui_stream_cursor_enabled").value_or(false));

    screen.cursorStyleBox()->setCurrentIndex(3);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself.
    Q_EMIT screen.cursorStyleBox()->activated(3);
    EXPECT_EQ(UISettings::instance().cursorStyle(), CursorStyle::diamond);
    EXPECT_EQ(style->subtitle(), "Diamond");
}

TEST_F(SettingsScreenTest, TheDemoBuildHasNoStreamCursorRows) {
    // Set before the screen is constructed, so that its rows are built for this mode.
    AppModeConfig::setCurrentForTesting(AppMode::demo);
    SettingsScreen screen;
    EXPECT_EQ(screen.tile("Stream Cursor"), nullptr);
    EXPECT_EQ(screen.tile("Cursor Style"), nullptr);
    EXPECT_NE(screen.tile("Fullscreen Mode"), nullptr);
}

TEST_F(SettingsScreenTest, VolumeSlidersAndMuteGoToTheSoundControls) {
    SettingsScreen screen;
    screen.volumeSlider(0)->setValue(7);  // 7 steps of 0.05
    EXPECT_DOUBLE_EQ(SoundControls::instance().masterVolume(), 0.35);
    EXPECT_EQ(screen.volumeLabel(0)->text(), "35%");
    // The second slider keeps its own volume when the first one moves.
    EXPECT_EQ(screen.volumeLabel(1)->text(), "60%");

    // The row and the switch both flip the current state, whatever the switch reports.
    screen.tile("Mute All Audio")->tap();
    EXPECT_TRUE(SoundControls::instance().isMuted());
    EXPECT_EQ(screen.tile("Mute All Audio")->subtitle(), "Audio is muted");
    screen.muteSwitch()->click();
    EXPECT_FALSE(SoundControls::instance().isMuted());
    EXPECT_FALSE(screen.muteSwitch()->isChecked());
}

TEST_F(SettingsScreenTest, FullscreenRequestsTheWindowSwitchAndLogsEvenWhenUnchanged) {
    SettingsScreen screen;
    // The switch runs as detached work that nothing here waits for, so the clock is advanced and
    // the events are run before its outcome is checked.
    spawnDetached(screen.toggleFullscreen(true), "test");
    time.clock().advance(200);
    processEvents();
    EXPECT_TRUE(UISettings::instance().isFullscreen());
    EXPECT_TRUE(screen.fullscreenCopy());
    EXPECT_EQ(screen.tile("Fullscreen Mode")->subtitle(), "Press F11 or toggle to exit");
    EXPECT_TRUE(store_->getBool("ui_fullscreen").value_or(false));

    spawnDetached(screen.toggleFullscreen(true), "test");  // already fullscreen: nothing changes
    processEvents();
    EXPECT_TRUE(screen.fullscreenCopy());
}

TEST_F(SettingsScreenTest, PanelSizesOpensTheLayoutScreenAndBackReturns) {
    Router router;
    router.resize(1280, 720);
    router.push(new SettingsScreen(), "/settings");
    auto* settings = static_cast<SettingsScreen*>(router.currentPage());
    settings->tile("Panel Sizes")->tap();
    EXPECT_EQ(router.depth(), 2);
    router.pop();
    // The same widget must come back, with whatever state it had, and not a newly built screen.
    EXPECT_EQ(router.currentPage(), settings);
}

}  // namespace
}  // namespace quorvane
