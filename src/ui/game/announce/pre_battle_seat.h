#pragma once

#include <memory>

#include <QPixmap>
#include <QSizeF>
#include <QString>

#include "model/player_state.h"

namespace quorvane {

struct AIPersonality;

// What the pre-battle intro shows of one seat.
struct PreBattleSeat {
    std::shared_ptr<const PlayerState> player;
    QString name;
    const AIPersonality* personality = nullptr;
    bool isHuman = false;
    bool isMoon = false;  // the right-hand (Moon) seat
};

// The sizes of the intro at the layout scale s = the smaller of clamp(width / 1920, 0.4, 1) and
// clamp(height / 1080, 0.4, 1).
struct PreBattleMetrics {
    double s = 1;
    double vsWidth = 320;
    double portrait = 240;
    double cardWidth = 200;
    double cardFont = 32;

    static PreBattleMetrics of(QSizeF area);
};

// The seat's panel (portrait, name, champion and castle, relic, deck chip) painted once into a picture of
// at most `available` (its glow included), centred towards the VS badge; the frames of the intro only
// copy it. The deck chip counts the deck and the hand.
QPixmap paintPreBattlePanel(const PreBattleSeat& seat, const PreBattleMetrics& metrics, QSizeF available,
                            qreal devicePixelRatio);
// The VS badge between its two fading lines, painted once for a column of the given size.
QPixmap paintPreBattleVs(const PreBattleMetrics& metrics, QSizeF column, qreal devicePixelRatio);
// "Deck: <deck + hand> cards".
QString preBattleDeckText(const PlayerState& player);

}  // namespace quorvane
