/*
 * Draws one row of an items popup by hand: a glyph at the left, two stacked text lines in the
 * middle and a cost chip at the right. The constructor copies the row's data out of a PopupButton
 * and turns its enabled flag into the widget's own enabled state. From there isEnabled() alone
 * decides the look: costChip(), paintEvent() and the pointer set in changeEvent() read it and keep
 * no flag of their own.
 */
#include "ui/game/item_activation_button.h"

#include <QEvent>
#include <QPainter>

#include "ui/game/popup_badge_label.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

ItemActivationButton::ItemActivationButton(const PopupButton& item, QWidget* parent)
    : GameActionButton(item.label, 0, theme::colors::itemButtonFill, parent),
      glyph_(item.glyph),
      detail_(item.detail),
      cost_(item.attack) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Switching the state off here already runs this class's changeEvent(), which sets the
    // forbidden pointer. For an enabled item the state does not change, so no event comes and the
    // base's pointer stays.
    setEnabled(item.enabled);
}

PopupBadge ItemActivationButton::costChip() const {
    const bool affordable = isEnabled();
    return PopupBadge{.text = QString::number(cost_),
                      .icon = 0xea0b,
                      .color = affordable ? theme::colors::itemCostText : theme::colors::itemCostTooHigh,
                      .fill = affordable ? theme::colors::itemCostFill : theme::colors::itemCostTooHighFill};
}

void ItemActivationButton::changeEvent(QEvent* event) {
    // A forbidden pointer over a row the Flow does not pay for.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    GameActionButton::changeEvent(event);
}

QSize ItemActivationButton::sizeHint() const {
    return {226, 44};
}

void ItemActivationButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool affordable = isEnabled();
    const QColor base = theme::argb(affordable ? theme::colors::itemButtonFill : theme::colors::plainButton);
    // Half of the 1.5 px pen lies outside the path, so the box is pulled in by 0.75 to keep the
    // outline from being cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(theme::argb(affordable ? theme::colors::itemButtonOutline : theme::colors::faintText), 1.5));
    painter.setBrush(theme::withAlpha(underMouse() && affordable ? base.lighter(130) : base, 0.3));
    painter.drawRoundedRect(box, 6, 6);
    if (hasFocus()) {
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 4, 4);
    }
    const QRectF inner = box.adjusted(8, 8, -8, -8);
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::lead));
    painter.drawText(QRectF(inner.left(), inner.top(), 20, inner.height()), Qt::AlignCenter, glyph_);
    const PopupBadge chip = costChip();
    const QSizeF chipSize = popupBadgeSize(chip);
    paintPopupBadge(painter,
                    QRectF(inner.right() - chipSize.width(), inner.center().y() - chipSize.height() / 2,
                           chipSize.width(), chipSize.height()),
                    chip);
    // The text gets what glyph and chip leave over: 20 for the glyph plus a gap of 6, and the chip
    // plus a gap of 6. At the hinted 226 by 44 the inner area is 208.5 by 26.5, so a chip 40 wide
    // leaves 136.5, and each text line gets half the height, 13.25.
    const QRectF column(inner.left() + 26, inner.top(), inner.width() - 26 - chipSize.width() - 6, inner.height());
    const QFont name = theme::plainFont(theme::type::caption, true);
    painter.setFont(name);
    painter.setPen(theme::argb(affordable ? theme::colors::white : theme::colors::secondaryText));
    painter.drawText(QRectF(column.left(), column.top(), column.width(), column.height() / 2),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(name).elidedText(text(), Qt::ElideRight, column.width()));
    const QFont line = theme::plainFont(theme::type::note);
    painter.setFont(line);
    painter.setPen(theme::argb(affordable ? theme::colors::softText : theme::colors::faintText));
    painter.drawText(QRectF(column.left(), column.center().y(), column.width(), column.height() / 2),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(line).elidedText(detail_, Qt::ElideRight, column.width()));
}

}  // namespace quorvane
