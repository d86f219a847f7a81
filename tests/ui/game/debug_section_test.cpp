/*
 * Exercises the debug box of the action panel: the animation speed slider with its badge and
 * colours, the text blocks for cards and hovered tiles, and the conditions under which the panel
 * shows the box. Widgets and text functions work on the controller of one match held by the
 * fixture. The speed itself lives in a process-wide AnimationConfig, which the slider writes and
 * also follows.
 */
#include <gtest/gtest.h>

#include <QSlider>

#include "content/animation_config.h"
#include "controller/controller_fixture.h"
#include "model/tile.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/debug/animation_speed.h"
#include "ui/game/debug/debug_hover_text.h"
#include "ui/game/debug/debug_section_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class DebugSectionTest : public UiTest {
protected:
    // Reset on both sides of each test, because the configuration outlives the fixture and a speed
    // left over would reach the next test.
    DebugSectionTest() : match(time.clock()) { AnimationConfig::resetForTesting(); }
    ~DebugSectionTest() override { AnimationConfig::resetForTesting(); }

    UnifiedGameController& controller() { return *match.harness; }
    std::string hoverAt(Position cell) {
        match.see();
        match.input().setHoveredPosition(cell);
        return debugHoverText(controller());
    }
    // Puts the trap straight on the tile, past any rule of play, so a test can give one cell traps
    // of both players. The cell must be on the board, as the tile is used unchecked.
    void trap(Position cell, Player owner, const std::string& name) {
        TileTrap trap;
        trap.cardName = name;
        trap.owner = owner;
        match.state().getTile(cell)->traps.push_back(trap);
    }

    PersonMainPhase match;
};

TEST_F(DebugSectionTest, TheSliderStopsAtThirteenMultipliersAndFollowsOneSetElsewhere) {
    // The stops lie at equal ratios, 2^(-4 + 5 * stop / 12): stop 0 gives 0.0625, stop 6 gives
    // 2^-1.5 = 0.3536 and stop 12 gives 2. The tolerance of 5e-5 matches the four decimals written
    // here.
    const double stops[] = {0.0625, 0.0834, 0.1114, 0.1487, 0.1984, 0.2649, 0.3536,
                            0.4719, 0.6300, 0.8409, 1.1225, 1.4983, 2.0};
    for (int stop = 0; stop <= 12; ++stop)
        EXPECT_NEAR(animationMultiplierAtStop(stop), stops[stop], 5e-5) << stop;

    DebugSectionWidget section(controller());
    section.resize(200, 160);
    struct Case {
        int sliderValue;  // hundredths of a stop; a drag snaps to the nearest stop
        double multiplier;
        const char* badge;
        quint32 color;
    };
    // A larger multiplier means slower animation, so 2.0 reads 0.5x. The value 1040 snaps to 1000,
    // stop 10, and 430 snaps to 400, stop 4.
    for (const Case& c : {Case{0, 0.0625, "16x Fast", 0xFF2E7D32}, Case{1200, 2.0, "0.5x Slow", 0xFFE53935},
                          Case{1040, 1.1225, "0.9x Fast", 0xFFFB8C00}, Case{430, 0.1984, "4x Fast", 0xFF43A047}}) {
        section.speedSlider()->setValue(c.sliderValue);
        EXPECT_NEAR(AnimationConfig::instance().speedMultiplier(), c.multiplier, 5e-5) << c.sliderValue;
        EXPECT_EQ(section.speedSlider()->value() % 100, 0) << "snapped to a stop";
        EXPECT_EQ(section.speedBadge(), QString::fromUtf8(c.badge));
        EXPECT_EQ(section.speedColor(), c.color) << c.badge;
    }

    AnimationConfig::instance().setSpeedMultiplier(1.0);
    // On the scale of the stops, 1.0 lies at (0 + 4) / 5 = 0.8.
    EXPECT_NEAR(section.speedPosition(), 0.8, 1e-9);
    EXPECT_EQ(section.speedBadge(), QStringLiteral("Normal"));
    EXPECT_EQ(section.speedColor(), 0xFFFB8C00u);
    // 0.8 is 9.6 stops, between two of them. If following the change snapped as a drag does, it
    // would write back 1.1225, so the comparison is exact.
    EXPECT_EQ(AnimationConfig::instance().speedMultiplier(), 1.0) << "following it moves nothing back";
}

TEST_F(DebugSectionTest, TheSpeedColourGoesFromGreenToRedByBands) {
    struct Case {
        double multiplier;
        quint32 color;
    };
    // A band includes its upper bound: 0.125 is still the first green and 0.126 the next, and 1.5
    // keeps its colour while 1.51 turns red.
    for (const Case& c :
         {Case{0.125, 0xFF2E7D32}, Case{0.126, 0xFF43A047}, Case{0.25, 0xFF43A047}, Case{0.5, 0xFF7CB342},
          Case{0.75, 0xFFC0CA33}, Case{1.25, 0xFFFB8C00}, Case{1.5, 0xFFF4511E}, Case{1.51, 0xFFE53935}})
        EXPECT_EQ(animationSpeedColor(c.multiplier), c.color) << c.multiplier;
    // Multipliers outside 0.0625 to 2 are held at the ends of the scale instead of giving a
    // position below 0 or above 1.
    EXPECT_EQ(animationSpeedPosition(0.01), 0.0);
    EXPECT_EQ(animationSpeedPosition(9.0), 1.0);
}

TEST_F(DebugSectionTest, ACardBlockEndsAfterItsLastPart) {
    const auto bare =
        makeUnitCard({.id = "knight", .name = "Knight", .hp = 5, .atk = 2, .speed = 3}, [](CardModel& card) {
            card.cost = 4;
            card.rarity = "rare";
            card.description.clear();
            card.flavorText.reset();
            card.effects.clear();
        });
    // Empty parts leave no heading behind, while a stat without a value is still listed, as null.
    EXPECT_EQ(debugCardText(*bare),
              "=== CARD ===\nName: Knight\nID: knight\nCost: 4\nKarma: neutral\nType: unit\nRarity: rare\n"
              "\n=== STATS ===\nHP: 5\nATK: 2\nDEF: null\nSpeed: 3\nMove: null\n");

    CardEffect effect;
    effect.description = "Heal 2";
    effect.trigger = "on_play";
    const auto full = makeUnitCard({.id = "cleric", .name = "Cleric", .subtype = "priest"}, [&](CardModel& card) {
        // Without stats the whole STATS block drops out, and the description follows the card
        // block directly.
        card.stats.reset();
        card.rarity = "common";
        card.description = "Mends.";
        card.effects = {effect};
        card.flavorText = "Kind.";
    });
    EXPECT_EQ(debugCardText(*full),
              "=== CARD ===\nName: Cleric\nID: cleric\nCost: 0\nKarma: neutral\nType: unit (priest)\nRarity: common\n"
              "\n=== DESCRIPTION ===\nMends.\n\n=== EFFECTS ===\n1. Heal 2\n   Trigger: on_play\n"
              "\n=== FLAVOR ===\nKind.");
}

TEST_F(DebugSectionTest, TheHoverTextLeavesOutWhatThePersonCannotSee) {
    // The person plays player1. The two cells are at opposite ends of the board, so the far unit
    // is out of the sight of the person's own.
    match.harness.place(makeUnitCard({.id = "mine", .name = "Mine"}), Player::player1, {13, 0});
    match.harness.place(makeUnitCard({.id = "far", .name = "Far Scout"}), Player::player2, {0, 14});
    trap({0, 14}, Player::player2, "Hidden Snare");
    trap({13, 0}, Player::player2, "Enemy Pit");
    trap({13, 0}, Player::player1, "Own Pit");

    const std::string hidden = hoverAt({0, 14});
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(hidden.rfind("=== TILE ===\nPosition: (0, 14)\n", 0), 0u) << hidden;
    EXPECT_TRUE(hidden.ends_with("Traps: none")) << hidden;
    EXPECT_EQ(hidden.find("Far Scout"), std::string::npos);

    const std::string own = hoverAt({13, 0});
    EXPECT_NE(own.find("Traps: Own Pit (player1)\n\n=== UNIT ===\nName: Mine\n"), std::string::npos) << own;
    // The person's own unit stands on this cell, and still the opponent's trap is left out: seeing
    // a tile does not reveal it.
    EXPECT_EQ(own.find("Enemy Pit"), std::string::npos);
    EXPECT_TRUE(own.ends_with("Status: none")) << own;

    // A spectator watching both sides sees everything.
    match.input().enableSpectatorMode();
    const std::string all = hoverAt({0, 14});
    EXPECT_NE(all.find("Traps: Hidden Snare (player2)\n\n=== UNIT ===\nName: Far Scout\n"), std::string::npos) << all;

    match.input().setHoveredPosition(std::nullopt);
    // Called directly, as hoverAt would set a hovered cell again.
    EXPECT_EQ(debugHoverText(controller()), "Hover over a tile or card");
}

TEST_F(DebugSectionTest, TheActionPanelShowsTheBoxInTheDebugModeOnlyWithActionsOnThePersonsTurn) {
    match.state().player1.deck = {makeUnitCard()};
    match.state().player1.hand = {makeUnitCard(), makeUnitCard()};
    {
        // The panel lives in its own block, so it is gone before the app mode changes below.
        ActionPanel panel(controller(), controller().actions(), {}, {}, nullptr);
        panel.resize(200, 600);
        panel.refresh();
        DebugSectionWidget* section = panel.debugSection();
        ASSERT_NE(section, nullptr);
        // isHidden is asked rather than isVisible because the panel is never shown, and a child of
        // an unshown parent does not count as visible.
        EXPECT_FALSE(section->isHidden());
        // Two cards in hand and one in the deck, as set above.
        EXPECT_EQ(section->playerLine().left(11), QStringLiteral("You: 2h 1d "));
        // A click on a disabled button does nothing, so the hand count below would fail without
        // showing why.
        ASSERT_TRUE(section->drawButton()->isEnabled());
        section->drawButton()->click();
        EXPECT_EQ(match.state().player1.hand.size(), 3u);

        match.state().currentPlayer = Player::player2;
        panel.refresh();
        EXPECT_FALSE(section->drawButton()->isEnabled());
        EXPECT_FALSE(section->flowButton()->isEnabled());

        panel.resize(200, 280);  // very short: no room for it
        panel.refresh();
        EXPECT_TRUE(section->isHidden());
    }
    // The mode is set before the second panel is built; in the demo mode that panel has no debug
    // box at all, not just a hidden one.
    AppModeConfig::setCurrentForTesting(AppMode::demo);
    ActionPanel demo(controller(), controller().actions(), {}, {}, nullptr);
    EXPECT_EQ(demo.debugSection(), nullptr);
}

}  // namespace
}  // namespace quorvane::testing
