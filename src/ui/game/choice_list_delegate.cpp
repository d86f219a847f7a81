/*
 * Sizes and paints the rows of a choice list from the item data of the model. The note is measured
 * and drawn before the label, because the label gets only the width the note leaves over.
 */
#include "ui/game/choice_list_delegate.h"

#include <QPainter>

#include "ui/theme.h"

namespace quorvane {

ChoiceListDelegate::ChoiceListDelegate(quint32 primary, QObject* parent)
    : QStyledItemDelegate(parent), primary_(primary) {}

QSize ChoiceListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The height has a floor of 28: a base height of 17 would give 25 and is raised to 28, while
    // 24 gives 32.
    return {base.width() + 24, std::max(base.height() + 8, 28)};
}

void ChoiceListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view shares one painter among its rows, so the save here and the restore at the end keep
    // this row's pen, brush, font and antialiasing out of the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect).adjusted(2, 1, -2, -1);
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::withAlpha(theme::argb(primary_), 0.3));
        painter->drawRoundedRect(row, 4, 4);
    }
    const QString label =
        index.data(kLabelRole).isValid() ? index.data(kLabelRole).toString() : index.data(Qt::DisplayRole).toString();
    const QString note = index.data(kNoteRole).toString();
    const QRectF text = row.adjusted(8, 0, -8, 0);
    double noteWidth = 0;
    painter->setFont(option.font);
    if (!note.isEmpty()) {
        // The extra 8 is the gap between label and note. In a text area 200 wide, a note measuring
        // 40 leaves the label 152 before it is elided.
        noteWidth = QFontMetricsF(option.font).horizontalAdvance(note) + 8;
        const QColor color = index.data(kNoteColorRole).isValid() ? index.data(kNoteColorRole).value<QColor>()
                                                                  : theme::argb(theme::colors::white);
        painter->setPen(color);
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, note);
    }
    painter->setPen(Qt::white);
    painter->drawText(text.adjusted(0, 0, -noteWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(option.font).elidedText(label, Qt::ElideRight, int(text.width() - noteWidth)));
    painter->restore();
}

}  // namespace quorvane
