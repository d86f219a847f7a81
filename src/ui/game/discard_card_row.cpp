/*
 * Paints one selectable card row by hand inside a checkable button, so the base class keeps the
 * checked state and the paint code only reads it. Drawing runs left to right: a running x moves
 * past the check box, the cost badge and the kind icon, while the optional stats chip is placed
 * from the right edge. The name and the line under it share the width left between the two, so
 * they come last.
 */
#include "ui/game/discard_card_row.h"

#include <QPainter>

#include "model/card_model.h"
#include "ui/game/selection_popup_model.h"
#include "ui/player_words.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kCheckedBox = 0xe834;
constexpr char16_t kEmptyBox = 0xe835;
constexpr char16_t kPersonIcon = 0xe7fd;
constexpr char16_t kWandIcon = 0xe663;
constexpr char16_t kWarningIcon = 0xe002;

QFont rowFont(const QFont& base, int pixels, bool bold) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

DiscardCardRow::DiscardCardRow(std::shared_ptr<const CardModel> card, QWidget* parent)
    : QAbstractButton(parent), card_(std::move(card)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The name is read through card_ because the parameter has already been moved from. The card
    // must not be null: neither this line nor the painting checks it.
    setAccessibleName(QString::fromStdString(card_->name));
    setMinimumHeight(kHeight);
}

QSize DiscardCardRow::sizeHint() const {
    return {360, kHeight};
}

void DiscardCardRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CardModel& card = *card_;
    const bool picked = isChecked();
    const QColor karma = theme::argb(karmaAccent(card.karma));
    // Inset by 1 px because a pen is centred on its edge: the 2 px outline of a picked row then
    // covers 0 to 2 and isn't cut off by the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(
        QPen(picked ? theme::argb(theme::colors::discardPicked) : theme::withAlpha(karma, 0.5), picked ? 2 : 1));
    painter.setBrush(picked ? theme::withAlpha(theme::argb(theme::colors::discardPicked), 0.18)
                            : theme::argb(theme::colors::discardRowFill));
    painter.drawRoundedRect(box, 8, 8);
    if (hasFocus()) {
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 6, 6);
    }

    // Each step of x is a piece's width plus its gap: from 9 the check box takes 24 + 6, the badge
    // 26 + 8 and the icon 22 + 8, so the text starts at 103.
    double x = box.left() + 8;
    painter.setFont(theme::iconFont(theme::iconSize::control));
    painter.setPen(picked ? theme::argb(theme::colors::discardPicked) : theme::argb(theme::colors::discardRowText));
    painter.drawText(QRectF(x, box.top(), 24, box.height()), Qt::AlignCenter,
                     theme::icon(picked ? kCheckedBox : kEmptyBox));
    x += 30;

    const QRectF cost(x, box.center().y() - 13, 26, 26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::costBadge));
    painter.drawEllipse(cost);
    painter.setPen(Qt::white);
    painter.setFont(rowFont(font(), 13, true));
    painter.drawText(cost, Qt::AlignCenter, QString::number(card.cost));
    x += 34;

    // Units are tested first, then the type "spell"; every other type gets the warning icon.
    const char16_t kind = card.isUnit() ? kPersonIcon : card.type == "spell" ? kWandIcon : kWarningIcon;
    painter.setFont(theme::iconFont(theme::iconSize::button));
    painter.setPen(karma);
    painter.drawText(QRectF(x, box.top(), 22, box.height()), Qt::AlignCenter, theme::icon(kind));
    x += 30;

    double right = box.right() - 10;
    if (card.stats) {
        // A missing attack or defence reads as 0: a card with only 3 hit points shows 0/0/3.
        const QString stats = QStringLiteral("%1/%2/%3")
                                  .arg(card.stats->atk.value_or(0))
                                  .arg(card.stats->def.value_or(0))
                                  .arg(card.stats->hp);
        const QFont chipFont = rowFont(font(), 11, true);
        // 14 is 7 px of padding on each side of the text, measured in the font that draws it.
        const double w = QFontMetricsF(chipFont).horizontalAdvance(stats) + 14;
        const QRectF chip(right - w, box.center().y() - 10, w, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::discardCover));
        painter.drawRoundedRect(chip, 5, 5);
        painter.setPen(Qt::white);
        painter.setFont(chipFont);
        painter.drawText(chip, Qt::AlignCenter, stats);
        right = chip.left() - 8;
    }

    // In a narrow row the chip can reach past x, so the width is held at 0 or more. At 360 px
    // without a chip it is 349 - 103 = 246.
    const double textWidth = std::max(0.0, right - x);
    const QFont name = rowFont(font(), 13, true);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, box.top() + 7, textWidth, 19), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(name).elidedText(QString::fromStdString(card.name), Qt::ElideRight, int(textWidth)));
    const QFont line = rowFont(font(), 10, false);
    painter.setFont(line);
    painter.setPen(karma);
    painter.drawText(QRectF(x, box.top() + 27, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(line).elidedText(
                         upperIdWords(card.type) + QStringLiteral(" • ") + QString::fromStdString(card.karma).toUpper(),
                         Qt::ElideRight, int(textWidth)));
}

}  // namespace quorvane
