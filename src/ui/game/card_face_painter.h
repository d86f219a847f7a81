#pragma once

#include <QRectF>

class QPainter;

namespace quorvane {

class CardModel;

// The compact face of a card: its art (or its kind's placeholder), name, cost and, for a unit, its attack
// and health; dimmed, outlined with a highlight colour and covered as the caller asks.
struct CardFaceLook {
    bool dimmed = false;
    quint32 highlight = 0;  // 0: none
    quint32 cover = 0;      // 0: none
};

void paintCardFace(QPainter& painter, const QRectF& box, const CardModel& card, const CardFaceLook& look);

// The suit colour of a card kind's placeholder and of the karma frames.
quint32 cardKindColor(const CardModel& card);

}  // namespace quorvane
