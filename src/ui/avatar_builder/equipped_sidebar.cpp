/*
 * Shows what the avatar wears, slot by slot, and lets the user choose a slot or empty it. Each
 * tile copies the worn item's name and the selection out of the controller in refresh() and paints
 * from those copies. Taps and long presses go straight to the controller, and the tile doesn't
 * update its copies itself. The sidebar's refresh() must therefore be called after the controller
 * has changed; it passes the call on to the tiles.
 */
#include "ui/avatar_builder/equipped_sidebar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/avatar_builder/avatar_builder_controller.h"
#include "ui/avatar_builder/avatar_slot_texts.h"
#include "ui/theme.h"

namespace quorvane {

AvatarSlotTile::AvatarSlotTile(AvatarSlot slot, AvatarBuilderController& controller, QWidget* parent)
    : QWidget(parent), slot_(slot), controller_(controller) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(48);
    setAccessibleName(avatarSlotLabel(slot));
    refresh();
}

void AvatarSlotTile::refresh() {
    // An empty slot gives a null item and so an empty name, which paintEvent takes as not worn.
    const AvatarItem* item = controller_.getEquippedItem(slot_);
    itemName_ = item ? QString::fromStdString(item->name) : QString();
    selected_ = controller_.selectedSlot() == slot_;
    update();
}

void AvatarSlotTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (selected_) {
        painter.setPen(QPen(theme::argb(theme::kSeed), 1.5));
        painter.setBrush(theme::withAlpha(theme::argb(theme::kSeed), 0.35));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::slotFill));
    }
    painter.drawRoundedRect(box, 8, 8);
    const bool worn = !itemName_.isEmpty();
    painter.setPen(worn ? theme::argb(theme::colors::wornSlotIcon) : theme::argb(theme::colors::emptySlotIcon));
    painter.setFont(theme::iconFont(theme::iconSize::button));
    painter.drawText(QRectF(box.left() + 6, box.top(), 26, box.height()), Qt::AlignCenter,
                     theme::icon(avatarSlotIcon(slot_)));
    const double textLeft = box.left() + 38;
    // The text starts after the icon and stops short of the cross: in a tile 150 wide the box is
    // 146, which leaves 146 - 38 - 22 = 86 for a worn slot and 104 for an empty one.
    const double textWidth = box.width() - 38 - (worn ? 22 : 4);
    painter.setPen(theme::argb(theme::colors::lightText));
    painter.setFont(theme::plainFont(theme::type::small, selected_));
    if (worn) {
        painter.drawText(QRectF(textLeft, box.top() + 4, textWidth, 18), Qt::AlignVCenter, avatarSlotLabel(slot_));
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::plainFont(theme::type::tag));
        // The metrics must be read after the smaller font is set, or the name would be cut to the
        // wrong width.
        painter.drawText(QRectF(textLeft, box.top() + 22, textWidth, 16), Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(itemName_, Qt::ElideRight, static_cast<int>(textWidth)));
        painter.setFont(theme::iconFont(theme::type::control));
        painter.drawText(QRectF(box.right() - 20, box.top(), 16, box.height()), Qt::AlignCenter, theme::icon(0xe5cd));
    } else {
        painter.drawText(QRectF(textLeft, box.top(), textWidth, box.height()), Qt::AlignVCenter,
                         avatarSlotLabel(slot_));
    }
}

void AvatarSlotTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    longPressed_ = false;
    // The item comes off while the button is still down. The flag is set first so that the release
    // that follows isn't taken for a tap.
    longPress_.startSingleShot(kLongPressMs, [this] {
        longPressed_ = true;
        if (controller_.getEquippedItemId(slot_))
            controller_.unequipSlot(slot_);
    });
}

void AvatarSlotTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Released after 300 ms, the timer is cancelled before it fires and the slot is selected;
    // released after 700 ms, the item is already off and nothing more happens. A release outside
    // the tile selects nothing.
    const bool wasLongPress = longPressed_;
    longPress_.cancel();
    longPressed_ = false;
    if (!wasLongPress && rect().contains(event->position().toPoint()))
        controller_.selectSlot(slot_);
}

EquippedSidebar::EquippedSidebar(AvatarBuilderController& controller, QWidget* parent) : QWidget(parent) {
    setFixedWidth(160);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 8, 4, 4);
    auto* heading = new QLabel(QStringLiteral("Equipped"), this);
    heading->setStyleSheet(QStringLiteral("color: white; font-weight: bold; ") + theme::fontSize(theme::type::control) +
                           QStringLiteral(" padding-left: 6px;"));
    column->addWidget(heading);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget();
    auto* list = new QVBoxLayout(inner);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    // Seventeen tiles of 48 with gaps of 2 need 17 * 48 + 16 * 2 = 848 pixels, hence the scroll
    // area. The tiles belong to the inner widget; tiles_ only points at them.
    for (AvatarSlot slot : avatarSlotsInOrder()) {
        auto* tile = new AvatarSlotTile(slot, controller, inner);
        tiles_.push_back(tile);
        list->addWidget(tile);
    }
    list->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
}

void EquippedSidebar::refresh() {
    for (auto* tile : tiles_)
        tile->refresh();
}

AvatarSlotTile* EquippedSidebar::tile(AvatarSlot slot) const {
    for (auto* tile : tiles_)
        if (tile->slot() == slot)
            return tile;
    return nullptr;
}

}  // namespace quorvane
