#pragma once

#include <QStyledItemDelegate>

namespace quorvane {

// Draws an entry of the setup dialog's lists in light text on the dark list: its label in white on the
// left and an optional trailing note (difficulty stars, a deck's card count) in the note's own colour on
// the right; the entry under the pointer or chosen is tinted in the dialog's primary colour.
class ChoiceListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Item data of the roles the delegate reads besides the display text.
    static constexpr int kLabelRole = Qt::UserRole + 1;
    static constexpr int kNoteRole = Qt::UserRole + 2;
    static constexpr int kNoteColorRole = Qt::UserRole + 3;

    ChoiceListDelegate(quint32 primary, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    quint32 primary_;
};

}  // namespace quorvane
