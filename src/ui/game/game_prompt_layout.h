#pragma once

#include <QRectF>
#include <QSizeF>

#include "ui/theme_game.h"

namespace quorvane {

// The banners' palettes come from the theme.
using PromptPalette = theme::PromptPalette;
namespace promptPalettes = theme::promptPalettes;

// The two scale factors of the banners for a body W by H: the width scale sw = clamp(W / 800, 0.5, 1) and
// the banner scale s = min(sw, clamp(H / 900, 0.5, 1)).
struct BannerScale {
    double sw = 1;
    double s = 1;
    static BannerScale of(QSizeF body);
};

// The measures of a centred banner at banner scale s.
struct CenteredBannerMetrics {
    double width;
    double paddingX;
    double paddingY;
    double radius;
    double border;
    double iconSize;
    double iconGap;
    double titleSize;
    double titleGap;
    double subtitleSize;
    double shadowSpread;
    double shadowBlur;
    static CenteredBannerMetrics at(double s);
};

// The measures of the mulligan card for a body W by H.
struct MulliganCardMetrics {
    bool compact;  // H < 500 or W < 500: no icon, stacked buttons
    double maxWidth;
    double maxHeight;
    double radius;
    double border;
    double iconSize;
    double iconGap;
    double titleSize;
    double titleGap;
    double subtitleSize;
    double buttonsGap;     // above the buttons
    double buttonSpacing;  // between the buttons (half when stacked)
    double buttonIconSize;
    double buttonLabelSize;
    double buttonPaddingX;
    double buttonPaddingY;
    double buttonRadius;
    double paddingX;
    double paddingY;
    double shadowSpread;
    double shadowBlur;
    static MulliganCardMetrics of(QSizeF body);
};

// The measures of the targeting strip across the top of the body for a body W wide.
struct TargetingStripMetrics {
    bool compact;  // W < 600: the bare name, no count badge, "X"
    double paddingX;
    double paddingY;
    double gap;
    double iconSize;
    double labelSize;
    double badgeSize;
    double cancelIconSize;
    double cancelLabelSize;
    static TargetingStripMetrics of(QSizeF body);
};

// Where the battle-phase banner of a given size stands, away from the acting unit in `row`: at the bottom,
// its bottom edge clamp(H × hand / (hand + game), 60, 200) above the body's, for a unit in rows 0 to 7,
// else 8 px below the top; always 8 px from the left, in the info panel's column (the body's info panel
// makes room for it). Beside the action panel it would cover the player panel's cards (the other seat's
// at the top, the person's at the bottom).
QRectF battleBannerRect(QSizeF body, QSizeF banner, int row, int handAreaFlex, int gameAreaFlex);

// The targeting strip's box: across the top of the body from its left edge to the action panel.
QRectF targetingStripRect(QSizeF body, double actionPanelWidth, double height);

}  // namespace quorvane
