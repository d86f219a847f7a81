/*
 * Shows one player's five socket slots as a row of tiles with a label above, or only a count when
 * the layout asks for it. setPlayer keeps copies of the sockets, name and inputs, and buildTiles
 * turns them into a layout, a view and a set of actions for each tile. A resize runs the same
 * build from the kept copies, so it needs no new player data. The tiles paint themselves and
 * handle their own clicks; this widget paints only the label.
 */
#include "ui/game/socket_zones_widget.h"

#include <QPainter>

#include "model/player_state.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/theme_game.h"

namespace quorvane {

SocketZonesWidget::SocketZonesWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The tiles are made once, as children that Qt deletes with this widget, and are then reused
    // by every build. That lets a tile notice that its card has left and play the severance.
    for (std::size_t slot = 0; slot < tiles_.size(); ++slot)
        tiles_[slot] = new SocketSlotTile(this);
}

void SocketZonesWidget::setPlayer(const PlayerState& player, Inputs inputs) {
    for (std::size_t slot = 0; slot < sockets_.size(); ++slot)
        sockets_[slot] = player.sockets[slot];
    playerName_ = player.name;
    inputs_ = std::move(inputs);
    buildTiles();
}

void SocketZonesWidget::resizeEvent(QResizeEvent*) {
    // Tile sizes depend on the box, so a resize needs a full build. The cards stay the same, so no
    // severance starts.
    buildTiles();
}

void SocketZonesWidget::buildTiles() {
    int occupied = 0;
    for (const auto& socket : sockets_)
        occupied += socket ? 1 : 0;
    const SocketZoneLayout previous = layout_;
    layout_ = SocketZoneLayout::compute(width(), height(), occupied);
    const bool targeting = inputs_.isSocketTargeting || inputs_.isDualSocketTargeting;
    for (int slot = 0; slot < 5; ++slot) {
        const auto& card = sockets_[static_cast<std::size_t>(slot)];
        const bool singleTarget = inputs_.isSocketTargeting && inputs_.validSocketTargets.count(slot);
        const bool dualTarget = inputs_.isDualSocketTargeting && inputs_.validDualSocketTargets.count(slot);
        // The same target action serves as tap and cardTap below, so a valid target reacts whether
        // its slot is empty or filled. If both targeting modes are on for a slot, the single one
        // wins.
        std::function<void()> targetAction;
        // Callback and slot are captured by value, so the action does not depend on the loop
        // variable or on inputs_ being left unchanged.
        if (singleTarget && inputs_.onTargetTap)
            targetAction = [f = inputs_.onTargetTap, slot] { f(slot); };
        else if (dualTarget && inputs_.onDualTargetTap)
            targetAction = [f = inputs_.onDualTargetTap, slot] { f(slot); };
        SocketSlotTile::Actions actions;
        actions.tap = targetAction;
        if (!actions.tap && !card && !inputs_.isOpponent && inputs_.onEmptySlotTap)
            actions.tap = [f = inputs_.onEmptySlotTap, slot] { f(slot); };
        actions.cardTap = targetAction;
        if (!actions.cardTap && card && inputs_.onCardTap)
            actions.cardTap = [f = inputs_.onCardTap, c = card->card, name = playerName_] { f(c, name); };
        // Casting and toggling are offered only for the player's own cards and stay off while
        // targets are being chosen.
        if (card && !inputs_.isOpponent && !targeting) {
            if (inputs_.onSelectForCast)
                actions.selectForCast = [f = inputs_.onSelectForCast, slot](QRectF r) { f(slot, r); };
            if (inputs_.onToggleEnabled)
                actions.toggle = [f = inputs_.onToggleEnabled, slot] { f(slot); };
        }
        // The card pointer and the two action flags are left out here, because setSlot fills them
        // in from its other arguments.
        SocketSlotView view;
        view.slot = slot;
        view.isOpponent = inputs_.isOpponent;
        view.isPlayer2 = inputs_.isPlayer2;
        view.phase = inputs_.phase;
        view.isCurrentTurn = inputs_.isCurrentTurn;
        view.castable = inputs_.castableSlots.count(slot) > 0;
        view.validTarget = singleTarget || dualTarget;
        view.selectedTarget = inputs_.isDualSocketTargeting && inputs_.selectedDualSocketTargets.count(slot);
        tiles_[static_cast<std::size_t>(slot)]->setSlot(card, view, std::move(actions),
                                                        QSizeF(layout_.tileWidth, layout_.tileHeight));
    }
    placeTiles();
    // Only the label belongs to this widget's own painting; each tile decides for itself in
    // setSlot whether to repaint.
    if (previous.label != layout_.label || previous.form != layout_.form)
        update();
}

void SocketZonesWidget::placeTiles() {
    const bool shown =
        layout_.form == SocketZoneLayout::Form::labelled || layout_.form == SocketZoneLayout::Form::tilesOnly;
    const double rowWidth = 5 * layout_.tileWidth + 4 * layout_.gap;
    const double slotHeight = layout_.tileHeight + SocketSlotTile::kSwitchRow;
    double top = 2;
    // Under a label the row starts at 19: a margin of 2, the label's 15 and a gap of 2. paintEvent
    // uses the same 2 and 15, so change them together.
    if (layout_.form == SocketZoneLayout::Form::labelled)
        top = 2 + (layout_.showLabel ? 15 + 2 : 0);
    else
        top = std::max(2.0, (height() - slotHeight) / 2);
    const double left = (width() - rowWidth) / 2;
    for (int slot = 0; slot < 5; ++slot) {
        SocketSlotTile* tile = tiles_[static_cast<std::size_t>(slot)];
        tile->setVisible(shown);
        // toAlignedRect rounds outwards to whole pixels, so a fractional tile is not cut off. With
        // width 300, tiles of 50 and gap 1, the row is 254 wide and starts at 23, and slot 2
        // starts at 125.
        tile->setGeometry(QRectF(left + slot * (layout_.tileWidth + layout_.gap), top, layout_.tileWidth, slotHeight)
                              .toAlignedRect());
    }
}

void SocketZonesWidget::paintEvent(QPaintEvent*) {
    if (layout_.label.isEmpty())
        return;
    QPainter painter(this);
    QFont font;
    font.setPixelSize(layout_.form == SocketZoneLayout::Form::countOnly ? static_cast<int>(theme::type::mark)
                                                                        : static_cast<int>(layout_.labelSize));
    font.setBold(layout_.form != SocketZoneLayout::Form::countOnly);
    painter.setFont(font);
    painter.setPen(theme::argb(theme::colors::socketZoneLabel));
    if (layout_.form == SocketZoneLayout::Form::countOnly) {
        // With no tiles shown, the count may use the whole box inside a margin of 2.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.drawText(box, Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(layout_.label, Qt::ElideRight, box.width()));
        return;
    }
    const QRectF box(2, 2, width() - 4, 15);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(layout_.label, Qt::ElideRight, box.width()));
}

}  // namespace quorvane
