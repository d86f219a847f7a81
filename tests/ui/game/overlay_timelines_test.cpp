/*
 * Checks the numbers behind the game screen's overlays without showing any of them: durations, the
 * points where animation stretches end, values along the curves, sizes, positions and texts. Most
 * timelines are sequences over a progress from 0 to 1, which the tests read with valueAt() or turn
 * into milliseconds with segmentEndsMs() for a given total. The last tests cover the glow of a
 * selected card and the way speed is written.
 */
#include <gtest/gtest.h>

#include "ui/game/announce/card_activation_announcement.h"
#include "ui/game/announce/card_draw_notification.h"
#include "ui/game/announce/phase_announcement_overlay.h"
#include "ui/game/announce/pre_battle_overlay.h"
#include "ui/game/card_detail/card_detail_dialog.h"
#include "ui/game/card_detail/selected_glow.h"

namespace quorvane::testing {
namespace {

// Compares the end time of each stretch, in milliseconds. The sizes must match first, because the
// loop reads both lists by the same index.
void expectEnds(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(actual[index], expected[index], 1e-6) << what << " segment " << index;
}

TEST(OverlayTimelines, PhaseCardRunsRoundedToTheMultiplierWithItsOpacityAndScaleStretches) {
    struct Case {
        double multiplier;
        int ms;
    };
    // The base is 1200 ms times the multiplier, for example 1200 x 0.0625 = 75.
    for (const Case c : {Case{1.0, 1200}, Case{0.0625, 75}, Case{2.0, 2400}, Case{0.5, 600}})
        EXPECT_EQ(PhaseAnnouncementOverlay::durationFor(c.multiplier), c.ms) << c.multiplier;
    // As shares of the whole, opacity rises until 0.2, holds until 0.8 and then falls; scale has
    // its ends at 0.15, 0.25, 0.9 and 1.
    expectEnds(PhaseAnnouncementOverlay::opacity().segmentEndsMs(1200), {240, 960, 1200}, "opacity");
    expectEnds(PhaseAnnouncementOverlay::scale().segmentEndsMs(1200), {180, 300, 1080, 1200}, "scale");
    const TweenSequence& opacity = PhaseAnnouncementOverlay::opacity();
    const TweenSequence& scale = PhaseAnnouncementOverlay::scale();
    struct Point {
        double t, opacity, scale;
    };
    // The points follow from those shares. At 0.1 the opacity is halfway through its rise, so 0.5,
    // and the scale is two thirds of the way from 0.8 to 1.1, so 1.0. At 0.9 the opacity is
    // halfway down again while the scale is just about to shrink to 0.9.
    for (const Point p : {Point{0, 0, 0.8}, Point{0.1, 0.5, 1.0}, Point{0.15, 0.75, 1.1}, Point{0.25, 1, 1.0},
                          Point{0.8, 1, 1.0}, Point{0.9, 0.5, 1.0}, Point{1, 0, 0.9}}) {
        EXPECT_NEAR(opacity.valueAt(p.t), p.opacity, 1e-6) << p.t;
        EXPECT_NEAR(scale.valueAt(p.t), p.scale, 1e-6) << p.t;
    }
}

TEST(OverlayTimelines, IntroIsFixedAndItsEasedStretchesMeetTheirTimes) {
    EXPECT_EQ(PreBattleOverlay::kDurationMs, 6375);
    // Turns a time in milliseconds into the progress that valueAt() takes.
    const auto at = [](double ms) { return ms / 6375.0; };
    // Fully visible from about 1407 ms, fading from about 4968 ms.
    EXPECT_LT(PreBattleOverlay::fade().valueAt(at(1300)), 0.99);
    // The samples stand just inside and just outside the visible stretch. The inner ones allow
    // 1e-3, the outer ones must already be clearly below 1.
    EXPECT_NEAR(PreBattleOverlay::fade().valueAt(at(1420)), 1.0, 1e-3);
    EXPECT_NEAR(PreBattleOverlay::fade().valueAt(at(4950)), 1.0, 1e-3);
    EXPECT_LT(PreBattleOverlay::fade().valueAt(at(5100)), 0.99);
    EXPECT_DOUBLE_EQ(PreBattleOverlay::fade().valueAt(1), 0);
    // Slides: in place at about 390 ms, leaving from about 4720 ms; the right side mirrors the left.
    EXPECT_DOUBLE_EQ(PreBattleOverlay::slideLeft().valueAt(0), -100);
    EXPECT_NEAR(PreBattleOverlay::slideLeft().valueAt(at(400)), 0, 1e-3);
    EXPECT_NEAR(PreBattleOverlay::slideLeft().valueAt(at(4700)), 0, 1e-3);
    EXPECT_LT(PreBattleOverlay::slideLeft().valueAt(at(5000)), -1);
    EXPECT_DOUBLE_EQ(PreBattleOverlay::slideRight().valueAt(at(5000)),
                     -PreBattleOverlay::slideLeft().valueAt(at(5000)));
    // The badge peaks at 1.2 near 270 ms and settles at 1.0 by about 390 ms.
    double peak = 0, peakMs = 0;
    // Samples every 5 ms and keeps the first highest value, since only a greater one replaces it.
    // The time found can therefore miss the true peak a little, which the tolerance of 15 ms below
    // allows for.
    for (double ms = 0; ms <= 600; ms += 5)
        if (PreBattleOverlay::vs().valueAt(at(ms)) > peak) {
            peak = PreBattleOverlay::vs().valueAt(at(ms));
            peakMs = ms;
        }
    EXPECT_NEAR(peak, 1.2, 1e-3);
    EXPECT_NEAR(peakMs, 270, 15);
    EXPECT_NEAR(PreBattleOverlay::vs().valueAt(at(400)), 1.0, 1e-3);
    EXPECT_DOUBLE_EQ(PreBattleOverlay::vs().valueAt(1), 0);
}

TEST(OverlayTimelines, IntroScalesWithTheSmallerSideDownToFourTenths) {
    struct Case {
        QSizeF area;
        double s;
    };
    // The factor is the smaller of width / 1920 and height / 1080, but at least 0.4. For 1920 x
    // 540 these are 1 and 0.5, so 0.5; for 500 x 300 they are about 0.26 and 0.28, so the floor of
    // 0.4 applies.
    for (const Case c : {Case{{1920, 1080}, 1.0}, Case{{1280, 720}, 2.0 / 3}, Case{{768, 432}, 0.4},
                         Case{{500, 300}, 0.4}, Case{{3840, 1080}, 1.0}, Case{{1920, 540}, 0.5}}) {
        const PreBattleMetrics m = PreBattleMetrics::of(c.area);
        EXPECT_NEAR(m.s, c.s, 1e-9) << c.area.width() << "x" << c.area.height();
    }
    // Both sides give exactly 0.4 here, the smallest scale.
    const PreBattleMetrics small = PreBattleMetrics::of({768, 432});
    EXPECT_DOUBLE_EQ(small.vsWidth, 128);
    EXPECT_DOUBLE_EQ(small.portrait, 96);
    EXPECT_DOUBLE_EQ(small.cardWidth, 80);
}

TEST(OverlayTimelines, ActivationGrowsHoldsAndShrinksInProportionToItsDuration) {
    EXPECT_EQ(CardActivationAnnouncement::durationFor(1.0), 3000);
    // 3000 x 0.0625 is 187.5, which is rounded up to 188.
    EXPECT_EQ(CardActivationAnnouncement::durationFor(0.0625), 188);
    expectEnds(CardActivationAnnouncement::scale().segmentEndsMs(3000), {450, 2550, 3000}, "scale");
    expectEnds(CardActivationAnnouncement::opacity().segmentEndsMs(3000), {375, 2437.5, 3000}, "opacity");
    // The stretches keep their shares at any length: 188 x 0.125 = 23.5 and 188 x 0.8125 = 152.75.
    expectEnds(CardActivationAnnouncement::opacity().segmentEndsMs(188), {23.5, 152.75, 188}, "opacity at 188");
    const TweenSequence& scale = CardActivationAnnouncement::scale();
    EXPECT_DOUBLE_EQ(scale.valueAt(0), 0.5);
    // Ease-out-back overshoots before it settles.
    double most = 0;
    // Covers the growing stretch, which ends at 0.15 (450 of 3000 ms). A curve without overshoot
    // would never pass 1.0 here.
    for (double t = 0; t <= 0.15; t += 0.005)
        most = std::max(most, scale.valueAt(t));
    EXPECT_GT(most, 1.0);
    EXPECT_NEAR(scale.valueAt(0.5), 1.0, 1e-9);
    EXPECT_NEAR(scale.valueAt(1), 0.8, 1e-9);
    // The slide comes in from 0.3, rests at 0 in the middle and leaves to the other side, at -0.2.
    EXPECT_NEAR(CardActivationAnnouncement::slide().valueAt(0), 0.3, 1e-9);
    EXPECT_NEAR(CardActivationAnnouncement::slide().valueAt(0.5), 0, 1e-9);
    EXPECT_NEAR(CardActivationAnnouncement::slide().valueAt(1), -0.2, 1e-9);
}

TEST(OverlayTimelines, DrawNoticeWeighsItsStretchesByRoundedShares) {
    struct Case {
        std::int64_t in, hold, out;
        std::int64_t total;
        std::vector<double> ends;
    };
    // Each stretch gets a whole percentage of the total. 400, 1200 and 300 of 1900 ms are 21, 63
    // and 16 percent, so the fade-in ends at 1900 x 0.21 = 399 instead of 400. With no hold, only
    // two stretches are left.
    for (const Case& c : {Case{400, 1200, 300, 1900, {399, 1596, 1900}}, Case{400, 0, 300, 700, {399, 700}},
                          Case{70000, 700000, 0, 660001, {}}}) {
        NotificationPopupConfig config;
        config.fadeInMs = c.in;
        config.holdMs = c.hold;
        config.fadeOutMs = c.out;
        const DrawNotificationTiming timing = DrawNotificationTiming::of(config);
        EXPECT_EQ(timing.totalMs(), c.total) << c.in << "/" << c.hold << "/" << c.out;
        // The row with the oversized times gives no ends and checks the total alone.
        if (!c.ends.empty())
            expectEnds(timing.opacity().segmentEndsMs(static_cast<double>(c.total)), c.ends, "draw opacity");
    }
    NotificationPopupConfig noHold;
    noHold.holdMs = 0;
    const DrawNotificationTiming quick = DrawNotificationTiming::of(noHold);
    // 400 and 300 of 700 ms are 57.1 and 42.9 percent, rounded to 57 and 43.
    EXPECT_EQ(std::tuple(quick.inWeight, quick.holdWeight, quick.outWeight), std::tuple(57, 0, 43));
    const DrawNotificationTiming plain = DrawNotificationTiming::of({});
    EXPECT_EQ(std::tuple(plain.inWeight, plain.holdWeight, plain.outWeight), std::tuple(21, 63, 16));
    // The scale pops to 1.05 by 285 ms, settles by 475 ms and shrinks over the last 285 ms.
    expectEnds(DrawNotificationTiming::scale().segmentEndsMs(1900), {285, 475, 1615, 1900}, "draw scale");
}

TEST(OverlayTimelines, DrawNoticeStandsOnTheBoardWithinItsMargins) {
    // A board of 60 px cells: the column gives x and the row gives y.
    const auto origin = [](Position cell) { return QPointF(cell.col * 60.0, cell.row * 60.0); };
    NotificationPopupConfig plain;
    // Without a cell the notice is centred across the board: 930 / 2 = 465.
    EXPECT_EQ(CardDrawNotificationOverlay::anchorFor(plain, std::nullopt, origin, 60, {930, 700}), QPointF(465, 60));
    // Half of 400 would be 200, but the side margin holds x at 238.
    EXPECT_EQ(CardDrawNotificationOverlay::anchorFor(plain, std::nullopt, origin, 60, {400, 700}), QPointF(238, 60));
    NotificationPopupConfig onUnit;
    onUnit.anchorOnUnit = true;
    onUnit.offsetY = 10;
    // Without a cell the board's rule holds; with one, the cell's corner plus the fractions of the cell.
    EXPECT_EQ(CardDrawNotificationOverlay::anchorFor(onUnit, std::nullopt, origin, 60, {930, 700}), QPointF(465, 10));
    // Row 5 and column 6 put the cell's corner at (360, 300). Half a cell across gives 390, and
    // the offset of 10 gives 310. The same sum for row 14 would give 850, beyond the board's
    // height of 700, so y stops at 700 - 88 = 612.
    EXPECT_EQ(CardDrawNotificationOverlay::anchorFor(onUnit, Position(5, 6), origin, 60, {930, 700}),
              QPointF(390, 310));
    // Kept 8 px from the top and 88 px from the bottom.
    EXPECT_EQ(CardDrawNotificationOverlay::anchorFor(onUnit, Position(14, 6), origin, 60, {930, 700}),
              QPointF(390, 612));
}

TEST(OverlayTimelines, DrawNoticeThemesAndTexts) {
    struct ThemeCase {
        const char* id;
        quint32 primary;
    };
    // The second id holds both "dark" and "gold" and still gets the gold colour, so gold has to
    // win over dark.
    for (const ThemeCase c : {ThemeCase{"card_draw_gold", 0xFFFFD700}, ThemeCase{"dark_gold_draw", 0xFFFFD700},
                              ThemeCase{"dark_draw", 0xFF9C27B0}, ThemeCase{"card_draw", 0xFF4FC3F7}})
        EXPECT_EQ(DrawNotificationTheme::of(c.id).primary, c.primary) << c.id;

    struct TextCase {
        std::int64_t count;
        std::optional<std::string> message;
        const char* shownMessage;
        const char* badge;
    };
    // A message of the draw's own replaces the built sentence, while the badge still comes from
    // the count. Only a count of 1 takes the singular; 0 reads "+0 cards".
    for (const TextCase& c :
         {TextCase{1, std::nullopt, "Sun Player drew 1 card", "+1 card"},
          TextCase{3, std::nullopt, "Sun Player drew 3 cards", "+3 cards"},
          TextCase{2, "Drew two", "Drew two", "+2 cards"}, TextCase{0, "Gold found", "Gold found", "+0 cards"}}) {
        DrawVfxInfo draw;
        draw.cardCount = c.count;
        draw.message = c.message;
        const DrawNotificationTexts texts = DrawNotificationTexts::of(draw, QStringLiteral("Sun Player"));
        EXPECT_EQ(texts.message, QString::fromUtf8(c.shownMessage));
        EXPECT_EQ(texts.badge, QString::fromUtf8(c.badge));
    }
}

TEST(OverlayTimelines, PhaseLooksOfTheMainPhaseAndTheOthers) {
    const PhaseAnnouncementLook moon =
        PhaseAnnouncementLook::of(GamePhase::mainPhase, QStringLiteral("Morgana"), Player::player2, false);
    EXPECT_EQ(moon.playerTag, QStringLiteral("P2"));
    EXPECT_EQ(moon.dayNightIcon, char16_t(0xe3a8));
    EXPECT_FALSE(moon.isDay);
    EXPECT_EQ(moon.largeLine(), QStringLiteral("Morgana's Turn"));
    EXPECT_EQ(moon.smallLine(), QStringLiteral("MAIN PHASE"));

    // Day or night is not given here, and player 1 still gets the day look.
    const PhaseAnnouncementLook sun =
        PhaseAnnouncementLook::of(GamePhase::mainPhase, QStringLiteral("You"), Player::player1, std::nullopt);
    EXPECT_EQ(sun.playerTag, QStringLiteral("P1"));
    EXPECT_TRUE(sun.isDay);

    // With no player known there is no tag and no icon. The phase name moves up to the large line,
    // and a hint takes the small one.
    const PhaseAnnouncementLook unnamed =
        PhaseAnnouncementLook::of(GamePhase::mainPhase, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(unnamed.playerTag);
    EXPECT_FALSE(unnamed.dayNightIcon);
    EXPECT_EQ(unnamed.largeLine(), QStringLiteral("MAIN PHASE"));
    EXPECT_EQ(unnamed.smallLine(), QStringLiteral("Play cards from hand"));

    const PhaseAnnouncementLook battle =
        PhaseAnnouncementLook::of(GamePhase::battlePhase, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(battle.largeLine(), QStringLiteral("BATTLE PHASE"));
    EXPECT_EQ(battle.primary, 0xFFD32F2Fu);
    const PhaseAnnouncementLook over =
        PhaseAnnouncementLook::of(GamePhase::gameOver, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(over.largeLine(), QStringLiteral("GAME OVER"));
    EXPECT_TRUE(over.smallLine().isEmpty());
}

TEST(SelectionGlow, ShadowsFollowThePulseValue) {
    struct Case {
        double v, opacity, spread, blur;
    };
    // Both rows fit opacity = 0.28 + 0.42 v: 0.28 + 0.147 = 0.427 at the dim end and 0.7 at full
    // strength. Spread and blur grow with v as well.
    for (const Case c : {Case{0.35, 0.427, 4.76, 20.72}, Case{1.0, 0.7, 8.4, 28}}) {
        const GlowShadows shadows = GlowShadows::at(c.v);
        EXPECT_NEAR(shadows.opacity, c.opacity, 1e-9) << c.v;
        EXPECT_NEAR(shadows.spread, c.spread, 1e-9) << c.v;
        EXPECT_NEAR(shadows.blur, c.blur, 1e-9) << c.v;
    }
    EXPECT_DOUBLE_EQ(SelectedGlow::valueAt(0), 0.35);
    EXPECT_DOUBLE_EQ(SelectedGlow::valueAt(1), 1.0);
}

TEST(SelectionGlow, ANewSelectionStartsFromTheDimEndAndAnUnselectedGlowIsIdle) {
    SelectedGlow glow;
    EXPECT_FALSE(glow.isPulsing());
    glow.setSelected(true);
    EXPECT_TRUE(glow.isPulsing());
    // Takes the pulse away from its dim end; otherwise the return to 0.35 after the new selection
    // would prove nothing.
    glow.freezeAt(0.8);
    EXPECT_GT(glow.value(), 0.35);
    glow.setSelected(false);
    EXPECT_FALSE(glow.isPulsing());
    glow.setSelected(true);
    EXPECT_DOUBLE_EQ(glow.value(), 0.35);
    glow.setSelected(false);
}

TEST(CardDetailNumbers, SpeedReadsInThousandsRoundedToOneDecimal) {
    struct Case {
        int speed;
        const char* text;
    };
    // Below 1000 the number stays as it is. Above, it is divided by 1000 and rounded to one
    // decimal, and a zero decimal is dropped: 1990 gives 2.0 and reads "2k", 1049 gives "1k" and
    // 12345 gives "12.3k".
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1k"}, Case{1500, "1.5k"}, Case{1990, "2k"},
                         Case{2000, "2k"}, Case{1049, "1k"}, Case{12345, "12.3k"}})
        EXPECT_EQ(CardDetailDialog::formatSpeed(c.speed), QString::fromUtf8(c.text)) << c.speed;
}

}  // namespace
}  // namespace quorvane::testing
