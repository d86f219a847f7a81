/*
 * Computes the sizes and places of the game screen's banners from plain numbers, with no state and
 * no drawing. The body size first becomes the factors of BannerScale; the metrics factories
 * multiply full-size pixel values by one of them, and the clamps keep small bodies from shrinking
 * text and icons below a floor. The two rect functions then place boxes whose size the caller has
 * already measured.
 */
#include "ui/game/game_prompt_layout.h"

#include <algorithm>

#include "ui/layout_clamp.h"

namespace quorvane {

// A body of 1200 by 630 gives sw = 1 (1.5 clamped) and s = min(1, 0.7) = 0.7; s never exceeds sw.
BannerScale BannerScale::of(QSizeF body) {
    BannerScale scale;
    scale.sw = clampSize(body.width() / 800, 0.5, 1);
    scale.s = std::min(scale.sw, clampSize(body.height() / 900, 0.5, 1));
    return scale;
}

CenteredBannerMetrics CenteredBannerMetrics::at(double s) {
    CenteredBannerMetrics m{};
    m.width = clampSize(260 * s, 140, 260);
    m.paddingX = 20 * s;
    m.paddingY = 16 * s;
    m.radius = 16 * s;
    m.border = clampSize(2 * s, 1, 2);
    m.iconSize = clampSize(36 * s, 18, 36);
    m.iconGap = 8 * s;
    m.titleSize = clampSize(20 * s, 11, 20);
    m.titleGap = 6 * s;
    m.subtitleSize = clampSize(14 * s, 8, 14);
    m.shadowSpread = 3 * s;
    m.shadowBlur = 20 * s;
    return m;
}

MulliganCardMetrics MulliganCardMetrics::of(QSizeF body) {
    const double s = BannerScale::of(body).s;
    MulliganCardMetrics m{};
    m.compact = body.height() < 500 || body.width() < 500;
    m.maxWidth = 0.9 * body.width();
    m.maxHeight = 0.8 * body.height();
    m.radius = clampSize(20 * s, 10, 20);
    m.border = clampSize(3 * s, 1.5, 3);
    m.iconSize = clampSize(48 * s, 20, 48);
    m.iconGap = 12 * s;
    m.titleSize = clampSize(28 * s, 14, 28);
    m.titleGap = 8 * s;
    m.subtitleSize = clampSize(16 * s, 10, 16);
    m.buttonsGap = m.compact ? 12 * s : 28 * s;
    // Halved after the clamp: at s = 0.5 stacked buttons stand 12 / 2 = 6 px apart, below the
    // floor of 8.
    m.buttonSpacing = clampSize(24 * s, 8, 24) / (m.compact ? 2 : 1);
    m.buttonIconSize = clampSize(32 * s, 16, 32);
    m.buttonLabelSize = clampSize(20 * s, 12, 20);
    m.buttonPaddingX = 28 * s;
    m.buttonPaddingY = (m.compact ? 10 : 18) * s;
    m.buttonRadius = 16 * clampSize(m.buttonPaddingY / 48, 0.5, 1);
    m.paddingX = 32 * s;
    m.paddingY = 24 * s;
    m.shadowSpread = 5 * s;
    m.shadowBlur = 25 * s;
    return m;
}

TargetingStripMetrics TargetingStripMetrics::of(QSizeF body) {
    const double sw = BannerScale::of(body).sw;
    TargetingStripMetrics m{};
    m.compact = body.width() < 600;
    m.paddingX = clampSize(16 * sw, 6, 16);
    m.paddingY = clampSize(8 * sw, 4, 8);
    m.gap = clampSize(8 * sw, 4, 8);
    m.iconSize = clampSize(20 * sw, 12, 20);
    m.labelSize = clampSize(14 * sw, 9, 14);
    m.badgeSize = clampSize(11 * sw, 8, 11);
    m.cancelIconSize = clampSize(14 * sw, 10, 14);
    m.cancelLabelSize = clampSize(12 * sw, 8, 12);
    return m;
}

QRectF battleBannerRect(QSizeF body, QSizeF banner, int row, int handAreaFlex, int gameAreaFlex) {
    // The floor of 1 avoids a division by zero when both flexes are 0.
    const double flex = std::max(1, handAreaFlex + gameAreaFlex);
    // With H = 900 and flexes 2 and 6 the hand takes 225, clamped to 200, so a 50 px banner starts
    // at 650.
    const double top =
        row < 8 ? body.height() - clampSize(body.height() * handAreaFlex / flex, 60, 200) - banner.height() : 8;
    return {8, top, banner.width(), banner.height()};
}

QRectF targetingStripRect(QSizeF body, double actionPanelWidth, double height) {
    // A panel wider than the body leaves an empty strip, not a negative width.
    return {0, 0, std::max(0.0, body.width() - actionPanelWidth), height};
}

}  // namespace quorvane
