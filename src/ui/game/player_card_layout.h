#pragma once

#include <QString>

namespace quorvane {

// How a player panel card uses the box it is offered (H < 0: unbounded height).
struct PlayerCardLayout {
    enum class Form { nameOnly, nameAndStats, full };
    enum class Stats { tiny, withoutCastle, full };
    Form form = Form::full;
    Stats stats = Stats::full;
    double inset = 4;
    double statsHeight = 24;  // room for the stats bar
    double portraitHeight = 0;
    bool showName = false;  // the portrait's name caption
    bool showRelic = false;

    static PlayerCardLayout compute(double width, double height, bool hasRelic);
};

// The colour of an HP badge: grey without a unit, the low colour at or under the threshold.
quint32 hpBadgeColor(bool hasUnit, long long currentHp, long long lowAt, quint32 color, quint32 lowColor);
inline constexpr long long kChampionLowHp = 5;
inline constexpr long long kCastleLowHp = 10;

// The hand badge: "4/6" (the bare count in the tiny bar), in red above six cards.
struct HandBadge {
    QString text;
    bool warning = false;
};
HandBadge handBadge(int handSize, bool tiny);

}  // namespace quorvane
