/*
 * Shades its whole area and shows a centred panel on which a player picks one of five socket slots
 * for a card. The constructor copies the texts, flags and colours it needs out of the player and
 * the card, then creates one button per slot and a Cancel button as children. box() gives the
 * panel's rectangle; resizeEvent places the buttons in it and paintEvent draws the title, card box
 * and hint around them, with the same vertical steps, so a changed height has to be carried
 * through all three. Each dialog serves one choice: picking a slot or cancelling hides it and
 * schedules its deletion.
 */
#include "ui/game/socket_slot_dialog.h"

#include <array>

#include <QPainter>

#include "model/card_model.h"
#include "model/player_state.h"
#include "model/socketed_card.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// The width inside the padding; box() adds kDialogPad on both sides, 448 in all.
constexpr double kContentWidth = 400;
constexpr double kDialogPad = 24;
constexpr double kTitleHeight = 44;
// Includes 6 of empty space: paintEvent draws the card box 72 high.
constexpr double kCardBoxHeight = 78;
constexpr double kSlotHeight = 52;
constexpr double kSlotGap = 8;
constexpr char16_t kBoltGlyph = 0xea0b;
// Marks a one-shot socket card, in the card box and on an occupied row. kLoopGlyph marks the
// others, a card without a socket configuration included.
constexpr char16_t kFlashGlyph = 0xe3e7;
constexpr char16_t kLoopGlyph = 0xe040;
constexpr char16_t kArrowGlyph = 0xe5c8;  // arrow_forward
// Indexed by slot number without a check, so it needs an entry for each slot the dialog creates.
constexpr std::array<quint32, 5> kSlotColors{theme::colors::slotCyan, theme::colors::slotPurple,
                                             theme::colors::slotOrange, theme::colors::slotGreen,
                                             theme::colors::slotPink};

// One slot of the dialog: a numbered disc, then "Empty - Click to assign" and an arrow in the slot's
// colour, or the occupant's name tagged "OCCUPIED" in greys (no tap).
class SocketSlotRow : public GameActionButton {
public:
    // The occupant is read during construction alone: its name becomes the button's text and its
    // one-shot setting a flag, so the row keeps no pointer into the player's state. The slot's
    // colour is handed to the base class and read back through color() when painting.
    SocketSlotRow(int index, const SocketedCard* occupant, QWidget* parent)
        : GameActionButton(occupant ? QString::fromStdString(occupant->card->name) : QStringLiteral("Empty"), 0,
                           kSlotColors[static_cast<std::size_t>(index)], parent),
          index_(index),
          oneShot_(occupant && occupant->card->socketConfig && occupant->card->socketConfig->oneShot) {
        // The enabled state stands for "empty" from here on: paintEvent picks its look by it, and
        // a disabled button sends no clicked signal, so an occupied slot cannot be chosen.
        setEnabled(occupant == nullptr);
        // Spoken slot numbers start at 1, like the painted ones: index 0 without an occupant reads
        // "Slot 1: empty".
        setAccessibleName(QStringLiteral("Slot %1: %2")
                              .arg(index + 1)
                              .arg(occupant ? text() + QStringLiteral(" (occupied)") : QStringLiteral("empty")));
    }

protected:
    // Paints the row entirely by itself, without calling the base class. The common part (frame,
    // focus, disc) comes first; an empty slot then returns early and the rest deals with an
    // occupied one.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool empty = isEnabled();
        const QColor slot = theme::argb(color());
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(empty ? QPen(slot, 2) : QPen(theme::argb(theme::colors::slotTakenOutline), 1));
        painter.setBrush(empty ? theme::withAlpha(slot, underMouse() ? 0.3 : 0.15)
                               : theme::argb(theme::colors::slotTakenFill));
        painter.drawRoundedRect(box, 8, 8);
        if (hasFocus()) {
            painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), 6, 6);
        }
        const QRectF disc(box.left() + 12, box.center().y() - 16, 32, 32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(empty ? slot : theme::argb(theme::colors::slotTakenBadge));
        painter.drawEllipse(disc);
        painter.setPen(empty ? theme::argb(theme::colors::white) : theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::plainFont(theme::type::control, true));
        painter.drawText(disc, Qt::AlignCenter, QString::number(index_ + 1));
        double x = disc.right() + 12;
        const double right = box.right() - 12;
        if (empty) {
            painter.setPen(slot);
            QFont label = theme::plainFont(theme::type::detail);
            label.setWeight(QFont::Medium);
            painter.setFont(label);
            // Leaves 22 at the right end: 16 for the arrow and a gap of 6.
            painter.drawText(QRectF(x, box.top(), right - x - 22, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Empty - Click to assign"));
            painter.setFont(theme::iconFont(theme::type::lead));
            painter.drawText(QRectF(right - 16, box.top(), 16, box.height()), Qt::AlignCenter,
                             theme::icon(kArrowGlyph));
            return;
        }
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::iconFont(theme::type::lead));
        painter.drawText(QRectF(x, box.top(), 16, box.height()), Qt::AlignCenter,
                         theme::icon(oneShot_ ? kFlashGlyph : kLoopGlyph));
        x += 24;
        const QFont tagFont = theme::plainFont(theme::type::tag, true);
        // The tag is measured from its font, with 6 of padding on each side, and placed against
        // the right edge before the name is drawn, because the name gets the room that remains.
        const double tagWidth = QFontMetricsF(tagFont).horizontalAdvance(QStringLiteral("OCCUPIED")) + 12;
        const QRectF tag(right - tagWidth, box.center().y() - 9, tagWidth, 18);
        const QFont name = theme::plainFont(theme::type::detail);
        painter.setFont(name);
        // The name ends 8 before the tag and is elided to that width, so a long one does not run
        // under it.
        painter.drawText(QRectF(x, box.top(), tag.left() - 8 - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(name).elidedText(text(), Qt::ElideRight, tag.left() - 8 - x));
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::slotTakenBadge));
        painter.drawRoundedRect(tag, 4, 4);
        painter.setPen(theme::argb(theme::colors::softText));
        painter.setFont(tagFont);
        painter.drawText(tag, Qt::AlignCenter, QStringLiteral("OCCUPIED"));
    }

private:
    int index_;
    // False for an empty slot too, where it is not read.
    bool oneShot_;
};

QString socketKindOf(const CardModel& card) {
    if (!card.socketConfig)
        return QStringLiteral("Card");
    return card.socketConfig->oneShot ? QStringLiteral("Trigger Socket") : QStringLiteral("Continuous Socket");
}

}  // namespace

// The player and the card have to live just for this call, since what is kept of them is copied.
// The cost line comes out as, for example, "Cost: 3 | WHITE". Each row's handler holds its own
// copy of the callback.
SocketSlotDialog::SocketSlotDialog(const PlayerState& player, const CardModel& card,
                                   std::function<void(int)> onSlotSelected, QWidget* parent)
    : QWidget(parent),
      cardName_(QString::fromStdString(card.name)),
      cardKind_(socketKindOf(card)),
      costLine_(QStringLiteral("Cost: %1 | %2").arg(card.cost).arg(QString::fromStdString(card.karma).toUpper())),
      oneShot_(card.socketConfig && card.socketConfig->oneShot),
      karma_(karmaAccent(card.karma)) {
    for (int slot = 0; slot < 5; ++slot) {
        // The player must have at least five socket entries; one without a card becomes a null
        // occupant.
        const auto& occupant = player.sockets[static_cast<std::size_t>(slot)];
        auto* row = new SocketSlotRow(slot, occupant ? &*occupant : nullptr, this);
        // deleteLater is needed because the signal comes from a child of this dialog: deleting at
        // once would destroy the button while its click is still being handled. The dialog is
        // hidden first so that it is gone from view when the callback runs. An empty callback is
        // skipped.
        connect(row, &QAbstractButton::clicked, this, [this, slot, onSlotSelected] {
            hide();
            deleteLater();
            if (onSlotSelected)
                onSlotSelected(slot);
        });
        slots_[static_cast<std::size_t>(slot)] = row;
    }
    cancel_ = new GameActionButton(QStringLiteral("Cancel"), 0, theme::colors::transparent, this);
    // Set before the first layout, as resizeEvent sizes the button by its size hint.
    cancel_->setLook(GameActionButton::Look{.labelSize = 13, .paddingX = 12, .paddingY = 6, .displayFont = false});
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
}

// The height is the sum of the parts from top to bottom: 24 + 44 + 78 + 16 + 22 + 300 + 44 + 12 =
// 540. In a widget of 1000 x 800 the panel is 448 wide at (276, 130). A narrow widget shrinks it
// to leave 8 at each side, and in a low one the top stays at 8, which keeps the title in view.
QRectF SocketSlotDialog::box() const {
    const double w = std::min(kContentWidth + 2 * kDialogPad, width() - 16.0);
    const double h =
        kDialogPad + kTitleHeight + kCardBoxHeight + 16 + 22 + 5 * (kSlotHeight + kSlotGap) + 44 + kDialogPad / 2;
    return {(width() - w) / 2, std::max(8.0, (height() - h) / 2), w, h};
}

void SocketSlotDialog::resizeEvent(QResizeEvent*) {
    const QRectF frame = box();
    const double left = frame.left() + kDialogPad;
    const double inner = frame.width() - 2 * kDialogPad;
    // The first row starts 184 below the panel's top; the last 22 of that hold the "Choose a
    // slot:" line painted by paintEvent. The rows follow every 60, and Cancel comes at 488.
    double y = frame.top() + kDialogPad + kTitleHeight + kCardBoxHeight + 16 + 22;
    for (GameActionButton* row : slots_) {
        row->setGeometry(QRectF(left, y, inner, kSlotHeight).toRect());
        y += kSlotHeight + kSlotGap;
    }
    const QSize cancel = cancel_->sizeHint();
    cancel_->setGeometry(
        QRectF(frame.right() - kDialogPad - cancel.width(), y + 4, cancel.width(), cancel.height()).toRect());
}

void SocketSlotDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Covers the whole widget, not just the panel, to dim what lies behind. The buttons are child
    // widgets and paint themselves on top.
    painter.fillRect(rect(), theme::argb(theme::colors::slotDialogShade));
    const QRectF frame = box();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::slotDialogFill));
    painter.drawRoundedRect(frame, 12, 12);
    const QColor karma = theme::argb(karma_);
    const double left = frame.left() + kDialogPad;
    const double inner = frame.width() - 2 * kDialogPad;
    double y = frame.top() + kDialogPad;
    // The title: a bolt in the card's karma colour beside "Select Socket Slot" over the card's name.
    painter.setPen(karma);
    painter.setFont(theme::iconFont(theme::iconSize::bar));
    painter.drawText(QRectF(left, y, 24, 40), Qt::AlignCenter, theme::icon(kBoltGlyph));
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::section, true));
    painter.drawText(QRectF(left + 32, y, inner - 32, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Select Socket Slot"));
    painter.setPen(theme::argb(theme::colors::softText));
    painter.setFont(theme::plainFont(theme::type::control));
    // The painter's metrics belong to the font set last, so setFont has to come before the text is
    // elided.
    painter.drawText(QRectF(left + 32, y + 22, inner - 32, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(cardName_, Qt::ElideRight, static_cast<int>(inner - 32)));
    y += kTitleHeight;
    // The card box.
    const QRectF card(left, y, inner, kCardBoxHeight - 6);
    painter.setPen(QPen(theme::withAlpha(karma, 0.5), 1));
    painter.setBrush(theme::argb(theme::colors::slotDialogStrip));
    painter.drawRoundedRect(card, 8, 8);
    painter.setPen(karma);
    painter.setFont(theme::iconFont(theme::iconSize::panel));
    painter.drawText(QRectF(card.left() + 12, card.top(), 28, card.height()), Qt::AlignCenter,
                     theme::icon(oneShot_ ? kFlashGlyph : kLoopGlyph));
    // Skips the margin of 12, the icon of 28 and a gap of 12. With an inner width of 400 the text
    // gets 336.
    const double textLeft = card.left() + 12 + 28 + 12;
    const double textWidth = card.right() - 12 - textLeft;
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::control, true));
    painter.drawText(QRectF(textLeft, card.top() + 10, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(cardName_, Qt::ElideRight, static_cast<int>(textWidth)));
    painter.setFont(theme::plainFont(theme::type::small));
    painter.setPen(theme::argb(theme::colors::softText));
    painter.drawText(QRectF(textLeft, card.top() + 30, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, cardKind_);
    painter.setPen(theme::argb(theme::colors::secondaryText));
    painter.drawText(QRectF(textLeft, card.top() + 47, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, costLine_);
    // Matches the steps in resizeEvent: the hint starts 162 below the panel's top and is 18 high,
    // which leaves 4 before the first row at 184.
    y += kCardBoxHeight + 16;
    painter.setPen(theme::argb(theme::colors::lightText));
    painter.setFont(theme::plainFont(theme::type::small, true));
    painter.drawText(QRectF(left, y, inner, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Choose a slot:"));
}

}  // namespace quorvane
