#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include "support/unit_fixtures.h"
#include "ui/game/announce/card_activation_announcement.h"
#include "ui/game/announce/phase_announcement_overlay.h"
#include "ui/game/announce/pre_battle_overlay.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

QImage frameImage(TimedOverlay& overlay, double t) {
    overlay.freezeAt(t);
    QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    overlay.render(&image);
    return image;
}

// The pixels that differ between two pictures of the same size.
QRegion changedPixels(const QImage& before, const QImage& after) {
    QRegion changed;
    for (int y = 0; y < before.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x)
            if (a[x] != b[x])
                changed += QRect(x, y, 1, 1);
    }
    return changed;
}

// Walks an announcement's run in frame-sized steps: a tick whose frame is unchanged must paint the same
// picture, and one whose backdrop held must change nothing outside the old and new frames' areas.
void expectTicksRepaintWhatChanged(TimedOverlay& overlay, int steps, int expectedSkipsAtLeast) {
    int skipped = 0;
    double previous = 0;
    QImage before = frameImage(overlay, previous);
    for (int step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        const TimedOverlay::Frame was = overlay.frameAt(previous), now = overlay.frameAt(t);
        const QImage after = frameImage(overlay, t);
        if (was == now) {
            ++skipped;
            EXPECT_TRUE(before == after) << "unchanged frame at " << t << " painted differently";
        } else if (was.backdrop == now.backdrop) {
            const QRegion outside = changedPixels(before, after) - (QRegion(was.area) + now.area);
            EXPECT_TRUE(outside.isEmpty()) << "at " << t << " pixels changed outside the repainted area, e.g. "
                                           << outside.boundingRect().x() << "," << outside.boundingRect().y();
        }
        before = after;
        previous = t;
    }
    EXPECT_GE(skipped, expectedSkipsAtLeast);
}

class AnnounceRepaintTest : public UiTest {};

TEST_F(AnnounceRepaintTest, PhaseCardRepaintsOnlyItsCardAndNothingWhileItHolds) {
    const PhaseAnnouncementLook look =
        PhaseAnnouncementLook::of(GamePhase::mainPhase, QStringLiteral("Ann"), Player::player1, true);
    PhaseAnnouncementOverlay overlay(
        look, 1200, [] {}, nullptr);
    overlay.resize(960, 540);
    // 72 ticks over 1200 ms: the hold (from 300 to 960 ms) is 39 of them.
    expectTicksRepaintWhatChanged(overlay, 72, 38);
    const TimedOverlay::Frame held = overlay.frameAt(0.5);
    EXPECT_LT(held.area.width() * held.area.height(), overlay.width() * overlay.height() / 3);
}

TEST_F(AnnounceRepaintTest, ActivationRepaintsTheDimmedAreaOnlyWhileItsStrengthChanges) {
    for (const bool chip : {false, true}) {
        CardActivationAnnouncement overlay(
            CardActivationDisplayInfo{makeUnitCard({.name = "Scout"}), CardActivationType::summon, chip,
                                      chip ? std::optional(Position(3, 4)) : std::nullopt},
            QStringLiteral("Sun Player"), 3000, [] {}, nullptr);
        overlay.resize(960, 540);
        // 90 ticks over 3000 ms: the hold (from 450 to 2437 ms) is 59 of them.
        expectTicksRepaintWhatChanged(overlay, 90, 58);
    }
}

TEST_F(AnnounceRepaintTest, IntroRepaintsNothingWhileItsPanelsHold) {
    PreBattleOverlay overlay(
        PreBattleSeat{}, PreBattleSeat{}, [] {}, nullptr);
    overlay.resize(640, 360);
    int unchanged = 0;
    for (int step = 1; step <= 120; ++step)
        unchanged += overlay.frameAt((step - 1) / 120.0) == overlay.frameAt(step / 120.0);
    // Everything holds still from about 1407 ms to 4968 ms of the 6375 ms (the run is eased as a whole).
    EXPECT_GE(unchanged, 60);
}

}  // namespace
}  // namespace quorvane::testing
