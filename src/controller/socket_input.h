#pragma once

#include <memory>
#include <string>

#include <QRectF>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;

// What the socket zones of the player panel do with the person's input: tap a slot or its card, turn a
// slot on or off, pick a socket to cast from and aim at a socket. Implemented by `PersonInput`.
class SocketInput {
public:
    using CardRef = std::shared_ptr<const CardModel>;

    virtual void onSocketSlotTap(int slot) = 0;
    virtual void onToggleSocketEnabled(int slot) = 0;
    virtual void onSelectSocketForCast(int slot) = 0;
    virtual void onSocketCardTap(const CardRef& card, const std::string& label) = 0;
    virtual void confirmLumenarSocketTarget(Player owner, int slot) = 0;
    virtual void handleDualLumenarSocketSelection(Player owner, int slot) = 0;
    // Where the panel drew the selected socket (the selection popup's anchor).
    virtual void onSelectedElementPositionChanged(QRectF rect) = 0;

protected:
    ~SocketInput() = default;
};

}  // namespace quorvane
