/*
 * Drives the in-game layout editor with clicks and slider drags on a real game screen body, then
 * checks the shared UISettings, the rectangles the body lays out and the keys in the preference
 * store. The fixture puts that body over a match on a virtual clock, and open() and close() wrap
 * the editor's life. An edit reaches UISettings and the screen at once, while the store is written
 * by a save or when a changed editor closes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "controller/controller_fixture.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/info/info_panel_widget.h"
#include "ui/game/layout_editor/ui_settings_button.h"
#include "ui/game/layout_editor/ui_settings_overlay.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// Only set() throws, so reads still go through the base class. The exception has to be caught on
// the save path: the test expects a message in the editor, not an error that escapes the click.
class RefusingPreferenceStore : public MemoryPreferenceStore {
public:
    void set(const std::string&, const Value&) override { throw std::runtime_error("disk full"); }
};

class LayoutEditorTest : public UiTest {
protected:
    // The body must be shown before the tests run, because isVisible() is false for every child of
    // a hidden widget and open() checks the button with it.
    LayoutEditorTest() : match(time.clock()) {
        body.resize(1280, 720);
        body.show();
        processEvents();
    }

    // The editor belongs to the body, so the returned reference is good only until the editor
    // closes; after that layoutEditor() is null and a new open() is needed.
    UISettingsOverlay& open() {
        EXPECT_TRUE(body.layoutSettingsButton()->isVisible());
        body.layoutSettingsButton()->click();
        EXPECT_NE(body.layoutEditor(), nullptr);
        EXPECT_FALSE(body.layoutSettingsButton()->isVisible()) << "hidden while the editor is open";
        return *body.layoutEditor();
    }
    void close(UISettingsOverlay& editor) {
        editor.closeButton()->click();
        // Lets queued events run before asking whether the editor is gone.
        processEvents();
        EXPECT_EQ(body.layoutEditor(), nullptr);
    }
    // Looks at key names, not values, so even writing back an unchanged setting counts as a write.
    // An empty store gives false.
    bool wroteLayout() const {
        const auto keys = store_->keys();
        return std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return key.starts_with("ui_"); });
    }

    // Must stay declared before body: members are built in this order and body's initializer uses
    // match.harness. Destruction runs the other way, so the body goes before its match.
    PersonMainPhase match;
    UnifiedGameScreenBody body{match.harness->screen(), nullptr, {}};
};

TEST_F(LayoutEditorTest, ASliderMakesTheLayoutCustomAndReLaysTheScreenAtOnce) {
    UISettingsOverlay& editor = open();
    // Copied by value, since the drag below changes the layout that layout() reports.
    const QRectF infoBefore = body.layout().infoPanel;
    const QRectF actionBefore = body.layout().actionPanel;
    ASSERT_FALSE(editor.presetChip(UIPreset::custom)->isEnabled()) << "Custom cannot be chosen";

    // No events are processed between the drag and the checks, so the new layout has to be in
    // place when dragTo() returns.
    editor.slider(QStringLiteral("Info Panel"))->dragTo(22);
    EXPECT_EQ(UISettings::instance().preset(), UIPreset::custom);
    EXPECT_TRUE(editor.presetChip(UIPreset::custom)->isEnabled()) << "shown as the selected chip";
    EXPECT_GT(body.layout().infoPanel.width(), infoBefore.width());
    EXPECT_EQ(editor.slider(QStringLiteral("Info Panel"))->valueText(), QStringLiteral("22.0%"));

    editor.slider(QStringLiteral("Action Panel"))->dragTo(150);
    EXPECT_EQ(editor.slider(QStringLiteral("Action Panel"))->valueText(), QStringLiteral("150px"));
    EXPECT_LT(body.layout().actionPanel.width(), actionBefore.width());
    EXPECT_TRUE(editor.hasUnsavedChanges());
}

TEST_F(LayoutEditorTest, APresetLocksTheAspectAndHidesTheBoardSizeSliders) {
    UISettingsOverlay& editor = open();
    // One click turns the lock off, which brings up the two board sliders and gives the preset
    // something to switch back.
    editor.aspectLockSwitch()->click();
    EXPECT_FALSE(UISettings::instance().lockAspectRatio());
    EXPECT_TRUE(editor.slider(QStringLiteral("Board Width"))->isVisibleTo(&editor));
    EXPECT_TRUE(editor.slider(QStringLiteral("Board Height"))->isVisibleTo(&editor));

    editor.presetChip(UIPreset::competitive)->click();
    EXPECT_EQ(UISettings::instance().preset(), UIPreset::competitive);
    EXPECT_EQ(UISettings::instance().boardPercent(), 72);
    EXPECT_TRUE(UISettings::instance().lockAspectRatio());
    EXPECT_TRUE(editor.aspectLockSwitch()->isChecked());
    EXPECT_FALSE(editor.slider(QStringLiteral("Board Width"))->isVisibleTo(&editor));
    EXPECT_FALSE(editor.slider(QStringLiteral("Board Height"))->isVisibleTo(&editor));
}

TEST_F(LayoutEditorTest, ClosingWritesOnlyWhatChangedAndResetWritesTheBalancedValues) {
    close(open());
    EXPECT_FALSE(wroteLayout()) << "opened and closed untouched";
    EXPECT_TRUE(body.layoutSettingsButton()->isVisible());

    // Moves the settings away from the balanced values first, so that the reset has something to
    // change; an editor closed without changes writes nothing, as shown above.
    UISettings::instance().applyPreset(UIPreset::boardFocus);
    UISettingsOverlay& editor = open();
    editor.resetButton()->click();
    EXPECT_EQ(editor.message(), QStringLiteral("Reset to defaults"));
    EXPECT_FALSE(wroteLayout()) << "nothing is written before the editor closes";
    // A click on the dimmed area closes it too.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(40, 360));
    processEvents();
    EXPECT_EQ(body.layoutEditor(), nullptr);
    EXPECT_EQ(store_->getDouble("ui_board_percent"), 50.0);
    EXPECT_EQ(store_->getDouble("ui_info_panel_percent"), 17.5);
    EXPECT_EQ(store_->getDouble("ui_action_panel_width"), 200.0);
    EXPECT_EQ(store_->getDouble("ui_hand_area_percent"), 16.0);
}

TEST_F(LayoutEditorTest, SaveTellsWhetherTheSettingsWereWritten) {
    UISettingsOverlay& editor = open();
    editor.slider(QStringLiteral("Game Area"))->dragTo(70);
    // setInstance() hands back the store it replaces, which is kept so the second half can save
    // for real.
    const auto working = PreferenceStore::setInstance(std::make_shared<RefusingPreferenceStore>());
    editor.saveButton()->click();
    processEvents();
    EXPECT_EQ(editor.message(), QStringLiteral("Could not save the settings"));
    EXPECT_TRUE(editor.hasUnsavedChanges()) << "closing the editor tries again";

    PreferenceStore::setInstance(working);
    match.harness.advance(2000);  // the first message bar goes
    processEvents();
    editor.saveButton()->click();
    processEvents();
    EXPECT_EQ(editor.message(), QStringLiteral("Settings saved"));
    EXPECT_FALSE(editor.hasUnsavedChanges());
    EXPECT_EQ(store_->getDouble("ui_game_area_percent"), 70.0);
}

// The button covers neither the info panel (its portrait at the top) nor the targeting strip across the
// top, nor the first card of the hand, at both window sizes.
TEST_F(LayoutEditorTest, TheButtonSitsInTheHandsLeftGutterClearOfThePanels) {
    // One card is enough to give cardRect(0) a card to measure.
    match.state().player1.hand = {match.state().player1.deck.front()};
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        body.resize(size);
        match.harness->notify();
        // The resize and the notify can queue further events, so the loop turns twice before any
        // geometry is read.
        processEvents();
        processEvents();
        const QRect button = body.layoutSettingsButton()->geometry();
        ASSERT_TRUE(body.layoutSettingsButton()->isVisible());
        EXPECT_TRUE(body.rect().contains(button));
        EXPECT_FALSE(button.intersects(body.infoPanel()->geometry()));
        EXPECT_GT(button.top(), 60) << "clear of the strip across the top";
        // The card's rectangle is in the hand's coordinates and the button's in its parent's,
        // hence the shift by the hand's position. toAlignedRect() rounds outwards: a card from
        // 10.4 to 60.6 becomes 10 to 61, so no overlap is lost to rounding.
        const QRect card = body.hand()->cardRect(0).toAlignedRect().translated(body.hand()->pos());
        EXPECT_FALSE(button.intersects(card));
    }
}

}  // namespace
}  // namespace quorvane::testing
