#pragma once

#include <cstdint>
#include <vector>

#include <QPixmap>
#include <QRectF>

#include "ui/game/board_view_model.h"
#include "ui/game/box_shadow.h"
#include "ui/theme_game.h"

class QPainter;

namespace quorvane {

// The one highlight a unit on the board shows, chosen from its flags in this priority order (the first
// that holds wins); buildings and walls never show one.
enum class UnitMark {
    activeUnit,
    moving,
    tributeSelected,
    tributeTarget,
    swapSelected,
    swapTarget,
    attackTarget,
    effectTarget,
    readyAction,
    none
};

// The picture of an occupant of the board, in one of three forms: a unit or champion (its card art in a
// frame, its owner's tint and pip, and a stats bar with ATK/HP and a star for champions and starting
// units), a building or wall (a brown box, its art inset, with a shield and its HP), or the castle (a box
// in the owner's colour with a castle icon and its HP). Units and castles take the frame and glow of
// their highest mark. Sprites are kept per look and size, so a board paint only blits.
class UnitArtPainter {
public:
    static UnitMark markOf(const UnitLook& look);
    // The frame colour and width and the glow shadows of a mark (the owner's colour, 1 wide, for none).
    struct Frame {
        quint32 color = 0;
        double width = 1;
        std::vector<BoxShadow> glow;
    };
    static Frame frameOf(UnitMark mark, Player owner);
    // The stats bar's text: "ATK/HP" when the attack is 1 or more, else the HP alone.
    static QString statsText(const UnitLook& look);

    // How far past its box an occupant's glow reaches, for a box of this size.
    static double glowReach(QSizeF box);

    // The look drawn at the size, from the sprites kept (at most kMaxSpriteBytes, the least recently
    // used dropped first) or drawn anew.
    static QPixmap sprite(const UnitLook& look, QSize size);
    static constexpr std::int64_t kMaxSpriteBytes = 4 * 1024 * 1024;
    // The bytes of the sprites kept now.
    static std::int64_t keptSpriteBytes();
    // Drops every sprite kept (they name a card by its id only: tests whose cards share ids drop them).
    static void dropSprites();
    static void paint(QPainter& painter, const QRectF& box, const UnitLook& look);

    // Seat colours of unit art.
    static constexpr quint32 kPlayer1 = theme::colors::unitSideOne;
    static constexpr quint32 kPlayer2 = theme::colors::unitSideTwo;
};

}  // namespace quorvane
