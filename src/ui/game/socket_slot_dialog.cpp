#include "ui/game/socket_slot_dialog.h"

#include <QPainter>

#include "model/player_state.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"

namespace quorvane {

SocketSlotDialog::SocketSlotDialog(const PlayerState& player, const QString& cardName,
                                   std::function<void(int)> onSlotSelected, QWidget* parent)
    : QWidget(parent), cardName_(cardName) {
    for (int slot = 0; slot < 5; ++slot) {
        const bool empty = !player.sockets[static_cast<std::size_t>(slot)];
        auto* button = new GameActionButton(QStringLiteral("Slot %1").arg(slot + 1), 0xe322,
                                            empty ? 0xFF00838F : 0xFF616161, this);
        button->setEnabled(empty);
        button->setToolTip(empty ? QString() : QStringLiteral("Slot taken"));
        connect(button, &QAbstractButton::clicked, this, [this, slot, onSlotSelected] {
            hide();
            deleteLater();
            if (onSlotSelected)
                onSlotSelected(slot);
        });
        slots_[static_cast<std::size_t>(slot)] = button;
    }
    cancel_ = new GameActionButton(QStringLiteral("Cancel"), 0xe5cd, 0xFF616161, this);
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
}

QRectF SocketSlotDialog::box() const {
    const double w = std::min(420.0, width() - 16.0);
    return {(width() - w) / 2, (height() - 190) / 2.0, w, 190};
}

void SocketSlotDialog::resizeEvent(QResizeEvent*) {
    const QRectF frame = box();
    const double slotWidth = (frame.width() - 32 - 4 * 6) / 5;
    for (int slot = 0; slot < 5; ++slot)
        slots_[static_cast<std::size_t>(slot)]->setGeometry(
            QRectF(frame.left() + 16 + slot * (slotWidth + 6), frame.top() + 70, slotWidth, 40).toRect());
    cancel_->setGeometry(QRectF(frame.right() - 116, frame.bottom() - 50, 100, 34).toRect());
}

void SocketSlotDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
    const QRectF frame = box();
    painter.setPen(QPen(theme::argb(0xFF00838F), 2));
    painter.setBrush(QColor(0x26, 0x32, 0x38));
    painter.drawRoundedRect(frame, 12, 12);
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(16, 700));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 12, frame.width() - 32, 24),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Choose a socket slot"));
    painter.setFont(QFont(font().family(), 10));
    painter.setPen(QColor(255, 255, 255, 170));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 38, frame.width() - 32, 20),
                     Qt::AlignLeft | Qt::AlignVCenter, cardName_);
}

}  // namespace quorvane
