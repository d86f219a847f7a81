/*
 * Checks the tutorial's highlight in two parts: the layer on a real screen body, and the shadow
 * values behind its glow. The body is given a panel name, and the layer answers by index which of
 * five panels glows, which are veiled and whether it pulses. Clearing the name hides the layer and
 * stops the pulse.
 */
#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "ui/game/tutorial_highlight_layer.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class TutorialHighlightTest : public UiTest {
protected:
    TutorialHighlightTest() : match(time.clock()) {}
    PersonMainPhase match;
};

TEST_F(TutorialHighlightTest, TheNamedPanelGlowsAndEveryOtherPanelIsVeiled) {
    UnifiedGameScreenBody body(match.harness->screen(), {}, {});
    body.resize(1280, 720);
    body.refreshNow();
    TutorialHighlightLayer& layer = *body.tutorialHighlight();
    EXPECT_TRUE(layer.isHidden()) << "no highlight, no veil";
    EXPECT_FALSE(layer.isPulsing());

    struct Case {
        QString name;
        int glowing;  // index in infoPanel, gameBoard, playerPanel, handArea, actionPanel; -1 none
    };
    // The last name matches no panel: -1 equals no index from 0 to 4, so all five are veiled, and
    // with nothing glowing there is no pulse although the layer is shown.
    for (const Case& c : {Case{"handArea", 3}, Case{"gameBoard", 1}, Case{"endTurnButton", -1}}) {
        body.setTutorialHighlightPanel(c.name);
        EXPECT_FALSE(layer.isHidden()) << c.name.toStdString();
        EXPECT_EQ(layer.isPulsing(), c.glowing >= 0) << c.name.toStdString();
        for (int panel = 0; panel < 5; ++panel) {
            EXPECT_EQ(layer.glows(panel), panel == c.glowing) << c.name.toStdString() << " panel " << panel;
            EXPECT_EQ(layer.isVeiled(panel), panel != c.glowing) << c.name.toStdString() << " panel " << panel;
        }
    }
    EXPECT_TRUE(layer.testAttribute(Qt::WA_TransparentForMouseEvents)) << "the veil lets clicks through";

    body.setTutorialHighlightPanel(std::nullopt);
    EXPECT_TRUE(layer.isHidden());
    EXPECT_FALSE(layer.isPulsing()) << "nothing ticks without a highlight";
}

TEST(TutorialGlow, TheShadowsGrowWithThePulse) {
    // The argument is the pulse's phase, from 0 at rest to 1 at its peak.
    const auto rest = TutorialHighlightLayer::glowShadows(0);
    const auto peak = TutorialHighlightLayer::glowShadows(1);
    // The tolerance absorbs the rounding of alpha to an integer channel.
    EXPECT_NEAR(rest[0].color.alphaF(), 0.35, 0.01);
    EXPECT_NEAR(peak[0].color.alphaF(), 0.80, 0.01);
    // rgb() leaves alpha out, so this compares the colour alone.
    EXPECT_EQ(peak[0].color.rgb(), QColor(0x80, 0xDE, 0xEA).rgb());
    EXPECT_DOUBLE_EQ(rest[0].spread, 3);
    EXPECT_DOUBLE_EQ(peak[0].spread, 9);
    EXPECT_DOUBLE_EQ(rest[0].blur, 18);
    EXPECT_DOUBLE_EQ(peak[0].blur, 32);
    EXPECT_NEAR(rest[1].color.alphaF(), 0.18, 0.01);
    EXPECT_NEAR(peak[1].color.alphaF(), 0.43, 0.01);
    EXPECT_DOUBLE_EQ(peak[1].spread, 4);
    EXPECT_DOUBLE_EQ(peak[1].blur, 18);
}

}  // namespace
}  // namespace quorvane::testing
