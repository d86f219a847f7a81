/*
 * Decides from the offered size alone which parts of a player card are shown and how tall they
 * are, and picks the colour and text of its badges.
 */
#include "ui/game/player_card_layout.h"
#include "ui/theme_game.h"

#include <algorithm>

namespace quorvane {

PlayerCardLayout PlayerCardLayout::compute(double width, double height, bool hasRelic) {
    PlayerCardLayout layout;
    const bool bounded = height >= 0;
    // An unbounded height counts as roomy here and in the tests below.
    layout.inset = !bounded || height >= 100 ? 4 : 2;
    layout.stats = width < 60 ? Stats::tiny : (width < 180 ? Stats::withoutCastle : Stats::full);
    if (bounded && height < 40) {
        layout.form = Form::nameOnly;
        return layout;
    }
    if (bounded && height < 70) {
        layout.form = Form::nameAndStats;
        return layout;
    }
    layout.form = Form::full;
    layout.statsHeight = !bounded || height >= 120 ? 32 : 24;
    layout.showRelic = hasRelic;
    layout.showName = !bounded || height > 100;
    const double relic = hasRelic ? 14 : 0;
    const double byWidth = std::max(20.0, (width - 2 * layout.inset) * 0.75);
    // The smaller of what the height leaves and three quarters of the inner width. A 200 by 150
    // card with a relic has 150 - 32 - 14 - 8 - 2 = 94 against 144, so 94.
    layout.portraitHeight =
        bounded ? std::min(std::max(20.0, height - layout.statsHeight - relic - 2 * layout.inset - 2), byWidth)
                : byWidth;
    return layout;
}

quint32 hpBadgeColor(bool hasUnit, long long currentHp, long long lowAt, quint32 color, quint32 lowColor) {
    if (!hasUnit)
        return theme::colors::playerCardFallback;
    return currentHp <= lowAt ? lowColor : color;
}

HandBadge handBadge(int handSize, bool tiny) {
    return {tiny ? QString::number(handSize) : QStringLiteral("%1/6").arg(handSize), handSize > 6};
}

}  // namespace quorvane
