/*
 * Drives the layout settings screen through its sliders, preset chips, lock switch and save call,
 * then checks the result in the UISettings singleton, in the labels shown and in the preference
 * store. The base fixture puts a fresh in-memory store and fresh layout settings in place before
 * each test, so a screen has to be built after that state is set. Saving is asynchronous: a save
 * is spawned or set off by the screen's destruction, and events must be processed before the store
 * or the message bar is checked.
 */
#include "ui/settings/ui_settings_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "ui/settings/layout_preview.h"
#include "ui/settings/settings_widgets.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

// Throws from the write so that a save fails partway.
class RefusingStore : public MemoryPreferenceStore {
public:
    void set(const std::string&, const Value&) override { throw std::runtime_error("disk full"); }
};

class UISettingsScreenTest : public testing::UiTest {
protected:
    UISettingsScreenTest() { time.clock().setAutoAdvance(false); }

    static QString messageBarText(QWidget& page) {
        // No bar on show gives an empty string, so callers can compare text without a null check.
        const QLabel* bar = shownMessageBar(&page);
        return bar ? bar->text() : QString();
    }
};

TEST_F(UISettingsScreenTest, TheBalancedPreviewRoundsPercentsAndDrawsTheActionColumnAtOneFifth) {
    std::vector<LayoutPreviewPanel> panels = layoutPreviewPanels(QSizeF(500, 400), UISettings::instance());
    // Stops the test here on a wrong count, since the lines below index up to panels[4].
    ASSERT_EQ(panels.size(), 5u);
    // The stored 17.5 rounds up to 18 in the preview, while the slider further down keeps the
    // decimal.
    EXPECT_EQ(panels[0].label, "Info\n18%");
    EXPECT_EQ(panels[1].label, "Board\n50%");
    EXPECT_EQ(panels[2].label, "Players\n18%");
    EXPECT_EQ(panels[3].label, "Hand - 16%");
    EXPECT_EQ(panels[4].label, "Actions\n200px");
    // One fifth of the 200px setting: 200 / 5 = 40.
    EXPECT_DOUBLE_EQ(panels[4].rect.width(), 40.0);
    // The hand takes 16% of the height, so the upper row gets 400 * 0.84 = 336, less the gap of 2,
    // which is 334.
    EXPECT_DOUBLE_EQ(panels[0].rect.height(), 400 * 0.84 - 2);
    // Widths follow the weights 175 : 500 : 175 over the main area less two gaps.
    EXPECT_NEAR(panels[1].rect.width() / panels[0].rect.width(), 500.0 / 175.0, 1e-9);
    EXPECT_DOUBLE_EQ(panels[3].rect.top(), panels[0].rect.bottom() + 2);

    UISettingsScreen screen;
    EXPECT_EQ(screen.slider("Info Panel")->valueText(), "17.5%");
    EXPECT_EQ(screen.slider("Action Panel")->valueText(), "200px");
}

TEST_F(UISettingsScreenTest, MovingASliderMakesTheLayoutCustomAndAPresetLocksTheAspectAgain) {
    UISettingsScreen screen;
    EXPECT_FALSE(screen.presetDescriptionLabel()->isHidden());
    // Game and hand areas share 100%, so 70 here leaves 30 for the hand.
    screen.slider("Game Area")->dragTo(70);
    EXPECT_EQ(UISettings::instance().preset(), UIPreset::custom);
    EXPECT_EQ(screen.slider("Hand Area")->valueText(), "30.0%");
    EXPECT_TRUE(screen.presetDescriptionLabel()->isHidden());
    EXPECT_TRUE(screen.hasUnsavedChanges());

    screen.aspectLockSwitch()->click();
    EXPECT_FALSE(UISettings::instance().lockAspectRatio());
    EXPECT_NE(screen.slider("Board Width"), nullptr);
    EXPECT_FALSE(screen.slider("Board Width")->isHidden());
    // isHidden() reports only a widget's own hide flag, so the row holding the slider is checked
    // too. It also works on a screen that is never shown, where isVisible() would be false.
    EXPECT_FALSE(screen.slider("Board Width")->parentWidget()->isHidden());

    screen.presetChip(UIPreset::boardFocus)->click();
    EXPECT_EQ(UISettings::instance().preset(), UIPreset::boardFocus);
    EXPECT_TRUE(UISettings::instance().lockAspectRatio());
    EXPECT_TRUE(screen.slider("Board Width")->parentWidget()->isHidden());
    EXPECT_EQ(screen.presetDescriptionLabel()->text(), "Maximized board for better visibility");

    screen.presetChip(UIPreset::custom)->click();  // the custom chip only shows the state
    EXPECT_EQ(UISettings::instance().preset(), UIPreset::boardFocus);
}

TEST_F(UISettingsScreenTest, ASubPixelActionPanelMoveChangesNothing) {
    UISettingsScreen screen;
    // Half a pixel away from the balanced 200 must not turn the preset into custom.
    screen.slider("Action Panel")->dragTo(200.5);
    EXPECT_EQ(UISettings::instance().preset(), UIPreset::balanced);
    EXPECT_FALSE(screen.hasUnsavedChanges());
}

TEST_F(UISettingsScreenTest, EverySliderStepChangesTheStoredValueAndItsChip) {
    struct Case {
        const char* label;
        double start;  // set through the slider's own change action before stepping
        Qt::Key key;
        // Looks up the singleton on each call, so it stays valid across the reset made for each
        // case.
        std::function<double()> stored;
    };
    const Case cases[] = {
        {"Info Panel", 17.5, Qt::Key_Right, [] { return UISettings::instance().infoPanelPercent(); }},
        {"Info Panel", 17.66, Qt::Key_Left,
         [] { return UISettings::instance().infoPanelPercent(); }},  // between two steps
        {"Game Area", 70.0, Qt::Key_Right, [] { return UISettings::instance().gameAreaPercent(); }},
        {"Hand Area", 30.0, Qt::Key_Left, [] { return UISettings::instance().handAreaPercent(); }},
        {"Action Panel", 200.0, Qt::Key_Right, [] { return UISettings::instance().actionPanelWidth(); }},
    };
    for (const Case& c : cases) {
        // Without this a case would start from the layout the previous one left behind.
        UISettings::resetForTesting();
        UISettingsScreen screen;
        LayoutSlider* slider = screen.slider(c.label);
        slider->dragTo(c.start);
        for (int step = 0; step < 12; ++step) {
            const double before = c.stored();
            const QString chip = slider->valueText();
            QTest::keyClick(slider->slider(), c.key);
            EXPECT_NE(c.stored(), before) << c.label << " from " << c.start << ", step " << step;
            // A step smaller than the chip's rounding would change the stored value yet leave the
            // text as it was, so both are checked.
            EXPECT_NE(slider->valueText(), chip) << c.label << " from " << c.start << ", step " << step;
            // Comparing with a std::string compares characters, not pointers; the flag selects the
            // pixel format over the percent one.
            EXPECT_EQ(slider->valueText(), layoutSliderValueText(c.stored(), c.label == std::string("Action Panel")));
        }
    }
}

TEST_F(UISettingsScreenTest, ResetMarksUnsavedAndSaveClearsIt) {
    UISettingsScreen screen;
    screen.resize(800, 600);
    // The layout is already the default here, yet a reset still counts as an unsaved change.
    screen.resetToDefault();
    EXPECT_TRUE(screen.hasUnsavedChanges());
    EXPECT_EQ(messageBarText(screen), "Reset to default layout");
    spawnDetached(screen.saveSettings(), "test");
    processEvents();
    EXPECT_FALSE(screen.hasUnsavedChanges());
    EXPECT_TRUE(store_->get("ui_preset").has_value());
    time.clock().advance(2000);
    processEvents();
    EXPECT_TRUE(messageBarText(screen).isEmpty() || messageBarText(screen) == "Settings saved");
}

TEST_F(UISettingsScreenTest, AFailedSaveSaysSoAndKeepsTheChangesUnsaved) {
    UISettingsScreen screen;
    screen.resize(800, 600);
    screen.resetToDefault();
    // Swapped in only after the screen is built, and the previous store is kept to be put back at
    // the end.
    const auto working = PreferenceStore::setInstance(std::make_shared<RefusingStore>());
    spawnDetached(screen.saveSettings(), "test");
    // Must run before the working store returns, so that the save meets the refusing one.
    processEvents();
    EXPECT_EQ(messageBarText(screen), "Could not save the settings");
    EXPECT_TRUE(screen.hasUnsavedChanges());
    PreferenceStore::setInstance(working);
}

TEST_F(UISettingsScreenTest, LeavingAfterAChangeWritesTheLayout) {
    {
        UISettingsScreen screen;
        screen.slider("Info Panel")->dragTo(20);
        // Dragging alone writes nothing; the write comes from the screen's destruction at the end
        // of this scope.
        EXPECT_FALSE(store_->get("ui_info_panel_percent").has_value());
    }
    processEvents();
    ASSERT_TRUE(store_->get("ui_info_panel_percent").has_value());
    EXPECT_EQ(store_->getInt("ui_preset"), static_cast<int>(UIPreset::custom));
}

TEST_F(UISettingsScreenTest, LeavingWithoutChangesWritesNothing) {
    { UISettingsScreen screen; }
    // Gives any pending write its chance to run, otherwise the empty store would prove nothing.
    processEvents();
    EXPECT_FALSE(store_->get("ui_info_panel_percent").has_value());
}

}  // namespace
}  // namespace quorvane
