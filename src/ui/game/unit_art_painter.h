#pragma once

#include <QPixmap>
#include <QRectF>

#include "ui/game/board_view_model.h"

class QPainter;

namespace quorvane {

// The picture of a unit on the board: its card art (or a placeholder with its initials) in a frame of its
// seat's colour (player 1 blue, player 2 red), its health bar, and the marks of its flags (active, ready,
// attack or effect target, tribute). Sprites are kept per look and size, so a board paint only blits.
class UnitArtPainter {
public:
    static QPixmap sprite(const UnitLook& look, QSize size);
    static void paint(QPainter& painter, const QRectF& box, const UnitLook& look);

    // Seat colours of unit art.
    static constexpr quint32 kPlayer1 = 0xFF2196F3;
    static constexpr quint32 kPlayer2 = 0xFFF44336;
};

}  // namespace quorvane
