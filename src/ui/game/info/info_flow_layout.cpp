/*
 * Lays out widgets in rows that wrap at the available width. One routine walks the items both to
 * measure the height for a width and to place them, so the two results agree.
 */
#include "ui/game/info/info_flow_layout.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

namespace quorvane {

InfoFlowLayout::InfoFlowLayout(double spacing, QWidget* parent)
    : QLayout(parent), gap_(static_cast<int>(std::lround(spacing))) {
    // The arranging code uses the whole rectangle and ignores margins, so they have to stay 0.
    setContentsMargins(0, 0, 0, 0);
}

InfoFlowLayout::~InfoFlowLayout() {
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void InfoFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* InfoFlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* InfoFlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int InfoFlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize InfoFlowLayout::sizeHint() const {
    return minimumSize();
}

QSize InfoFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void InfoFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int InfoFlowLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint().boundedTo(QSize(std::max(1, rect.width()), QWIDGETSIZE_MAX));
        // The first item of a row never wraps, whatever its width. QRect::right() is one less than
        // the true edge, hence the + 1. At width 100 with a gap of 4, items of 40, 40 and 30 start
        // at 0, 44 and 88; the third would end at 118, so it opens a new row.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += rowHeight + gap_;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap_;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y();
}

}  // namespace quorvane
