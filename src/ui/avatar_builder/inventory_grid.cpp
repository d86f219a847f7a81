/*
 * Lets the user pick a slot, search its items and put them on or take them off. The controller
 * holds the selected slot, the query and the worn items; refresh() copies these into the chips and
 * the search field, then throws the cards away and builds new ones from the filtered items. A card
 * is a snapshot that is never updated, so a change of what is worn shows only after the next
 * refresh(). layoutCards() places the cards by hand, both after a rebuild and on a resize.
 */
#include "ui/avatar_builder/inventory_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

#include "ui/avatar_builder/avatar_builder_controller.h"
#include "ui/avatar_builder/avatar_slot_texts.h"
#include "ui/game/avatar_renderer.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

constexpr int kItemMaxWidth = 100;
constexpr int kItemGap = 6;

}  // namespace

// The card keeps its own copy of the item, so it doesn't depend on the list it was built from,
// which refresh() drops when it returns.
AvatarItemCard::AvatarItemCard(AvatarItem item, bool equipped, AvatarBuilderController& controller, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), equipped_(equipped), controller_(controller) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(item_.name));
    // The thumbnail is preferred and the full asset is used when there is none. The card holds a
    // bare pointer to a picture the cache keeps, and must not delete it.
    picture_ = AvatarImageCache::instance().image(item_.thumbnailPath ? *item_.thumbnailPath : item_.assetPath);
}

void AvatarItemCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor teal = theme::argb(theme::colors::wornItem);
    painter.setPen(equipped_ ? QPen(teal, 2) : QPen(theme::argb(theme::colors::itemOutline), 1));
    painter.setBrush(equipped_ ? theme::withAlpha(teal, 0.18) : theme::argb(theme::colors::itemFill));
    painter.drawRoundedRect(box, 8, 8);
    // Taking 44 off the height leaves 6 above the picture and 38 below it, enough for the 36 that
    // the name box claims from the bottom.
    const QRectF pictureBox(box.left() + 6, box.top() + 6, box.width() - 12, box.height() - 44);
    if (picture_) {
        // The picture is fitted whole and centred: one of 200 by 100 in a box of 60 by 80 is drawn
        // at 60 by 30. Small pictures are enlarged in the same way.
        const QSizeF size = QSizeF(picture_->size()).scaled(pictureBox.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(pictureBox.center().x() - size.width() / 2,
                                 pictureBox.center().y() - size.height() / 2, size.width(), size.height()),
                          *picture_);
    } else {
        painter.setPen(theme::argb(theme::colors::missingPicture));
        painter.setFont(theme::iconFont(std::min(pictureBox.width(), pictureBox.height()) * 0.6));
        painter.drawText(pictureBox, Qt::AlignCenter, theme::icon(avatarSlotIcon(item_.slot)));
    }
    painter.setPen(equipped_ ? teal : theme::argb(theme::colors::lightText));
    painter.setFont(theme::plainFont(theme::type::caption));
    const QRectF nameBox(box.left() + 4, box.bottom() - 36, box.width() - 8, 34);
    // At most two lines, the second cut with an ellipsis.
    const QFontMetrics metrics = painter.fontMetrics();
    QString name = QString::fromStdString(item_.name);
    QString first = name;
    QString second;
    if (metrics.horizontalAdvance(name) > nameBox.width()) {
        int cut = name.size();
        // Shortens the name one character at a time to the longest start that fits, but keeps at
        // least one character so the first line isn't empty in a very narrow card.
        while (cut > 1 && metrics.horizontalAdvance(name.left(cut)) > nameBox.width())
            --cut;
        const int space = name.left(cut).lastIndexOf(QLatin1Char(' '));
        // Goes back to the last space so that words stay whole: if ten characters of "Red Wool
        // Scarf" fit, the cut moves from 10 to 8 and the lines read "Red Wool" and "Scarf". A
        // single long word has no space and is split where it stops fitting.
        if (space > 0)
            cut = space;
        first = name.left(cut);
        second = metrics.elidedText(name.mid(cut).trimmed(), Qt::ElideRight, static_cast<int>(nameBox.width()));
    }
    painter.drawText(QRectF(nameBox.left(), nameBox.top(), nameBox.width(), 17), Qt::AlignCenter, first);
    if (!second.isEmpty())
        painter.drawText(QRectF(nameBox.left(), nameBox.top() + 17, nameBox.width(), 17), Qt::AlignCenter, second);
}

void AvatarItemCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The choice rests on the state the card was built with. The call into the controller may lead
    // to a refresh() that retires this very card, so nothing here touches the card afterwards.
    if (equipped_)
        controller_.unequipSlot(item_.slot);
    else
        controller_.equipItem(item_);
}

InventoryGrid::InventoryGrid(AvatarBuilderController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* tabsScroll = new QScrollArea(this);
    tabsScroll->setFrameShape(QFrame::NoFrame);
    tabsScroll->setFixedHeight(48);
    tabsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabsScroll->setWidgetResizable(true);
    auto* tabs = new QWidget();
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    for (AvatarSlot slot : avatarSlotsInOrder()) {
        auto* chip = new QPushButton(avatarSlotLabel(slot), tabs);
        chip->setCheckable(true);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid "
                                           "%3; border-radius: 12px; padding: 3px 10px; }"
                                           "QPushButton:checked { background: %4; color: white; }")
                                .arg(theme::css(theme::colors::avatarChipFill), theme::css(theme::colors::lightText),
                                     theme::css(theme::colors::avatarChipOutline),
                                     theme::css(theme::colors::avatarSlotChosen)));
        // A click on the chip that is already checked unchecks it, because the chips are checkable
        // on their own and not in an exclusive group. The refresh() sets the checks again from the
        // controller.
        connect(chip, &QPushButton::clicked, this, [this, slot] {
            controller_.selectSlot(slot);
            refresh();
        });
        slotChips_.push_back(chip);
        tabRow->addWidget(chip);
    }
    tabsScroll->setWidget(tabs);
    column->addWidget(tabsScroll);
    search_ = new QLineEdit(this);
    search_->addAction(theme::iconImage(0xe8b6, theme::argb(theme::colors::secondaryText)), QLineEdit::LeadingPosition);
    search_->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %2; "
                       "border-radius: 8px; padding: 6px; }")
            .arg(theme::css(theme::colors::avatarSearchFill), theme::css(theme::colors::avatarChipOutline)));
    // textChanged is also emitted when refresh() sets the text, and the flag keeps that from being
    // sent back to the controller as if the user had typed it.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!refreshing_)
            controller_.setSearchQuery(text.toStdString());
    });
    column->addWidget(search_);
    stack_ = new QStackedLayout();
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stack_->addWidget(scroll_);
    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    emptyIcon_ = new QLabel(empty_);
    emptyIcon_->setFont(theme::iconFont(theme::iconSize::emptyPage));
    emptyIcon_->setAlignment(Qt::AlignCenter);
    emptyIcon_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::emptySlotIcon)));
    emptyColumn->addWidget(emptyIcon_);
    emptyText_ = new QLabel(empty_);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::secondaryText)));
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addStretch(1);
    stack_->addWidget(empty_);
    column->addLayout(stack_, 1);
    // Must come last: refresh() uses the chips, the search field, both pages of the stack and the
    // labels, and some of these pointers have no value before they are assigned above.
    refresh();
}

void InventoryGrid::refresh() {
    refreshing_ = true;
    const AvatarSlot selected = controller_.selectedSlot();
    const auto& slots = avatarSlotsInOrder();
    // Chip i belongs to slot i because the constructor made the chips in this same order.
    for (std::size_t i = 0; i < slotChips_.size(); ++i)
        slotChips_[i]->setChecked(slots[i] == selected);
    const QString query = QString::fromStdString(controller_.searchQuery());
    // Setting the text moves the cursor to the end, so it is left alone when it already matches.
    // Otherwise a refresh while the user types in the middle of a word would make the cursor jump.
    if (search_->text() != query)
        search_->setText(query);
    search_->setPlaceholderText(QStringLiteral("Search %1...").arg(avatarSlotLabel(selected)));
    refreshing_ = false;

    if (canvas_) {
        // The old cards may be in the middle of their own tap: they go once it has returned.
        canvas_->hide();
        canvas_->deleteLater();
    }
    cards_.clear();
    canvas_ = new QWidget();
    const std::vector<AvatarItem> items = controller_.filteredItems();
    for (const AvatarItem& item : items) {
        const bool equipped = controller_.getEquippedItemId(item.slot) == item.id;
        cards_.push_back(new AvatarItemCard(item, equipped, controller_, canvas_));
    }
    // setWidget() deletes the widget it replaces at once, which would destroy a card still
    // handling its tap. Taking the old canvas out first leaves its end to deleteLater().
    scroll_->takeWidget();
    scroll_->setWidget(canvas_);
    if (items.empty()) {
        emptyIcon_->setText(theme::icon(avatarSlotIcon(selected)));
        // The text depends on the query alone: with a query set, a slot that has no items at all
        // also reads "No matching items".
        emptyText_->setText(query.isEmpty() ? QStringLiteral("No %1 items yet").arg(avatarSlotLabel(selected))
                                            : QStringLiteral("No matching items"));
        stack_->setCurrentWidget(empty_);
    } else {
        stack_->setCurrentWidget(scroll_);
    }
    layoutCards();
}

void InventoryGrid::resizeEvent(QResizeEvent*) {
    layoutCards();
}

void InventoryGrid::layoutCards() {
    if (!canvas_)
        return;
    const int width = std::max(1, scroll_->viewport()->width());
    // Rounding up gives the fewest columns that keep a card within 100 wide. For a width of 320,
    // 326 / 106 is a little over 3, so there are 4 columns and each card is (320 - 18) / 4 = 75.5
    // wide and 94.375 high.
    const int columns = std::max(1, static_cast<int>(std::ceil((width + kItemGap) / double(kItemMaxWidth + kItemGap))));
    const double cardWidth = (width - kItemGap * (columns - 1)) / double(columns);
    const double cardHeight = cardWidth * 5 / 4;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int col = static_cast<int>(i) % columns;
        cards_[i]->setGeometry(static_cast<int>(col * (cardWidth + kItemGap)),
                               static_cast<int>(row * (cardHeight + kItemGap)), static_cast<int>(cardWidth),
                               static_cast<int>(cardHeight));
        cards_[i]->show();
    }
    // Division rounded up: 9 cards in 4 columns give (9 + 3) / 4 = 3 rows, and no cards give 0.
    const int rows = (static_cast<int>(cards_.size()) + columns - 1) / columns;
    // The scroll area isn't set to resize its widget, so the canvas needs its full height here for
    // scrolling to reach the last row.
    canvas_->resize(width, static_cast<int>(rows * (cardHeight + kItemGap)));
}

std::vector<AvatarItemCard*> InventoryGrid::cards() const {
    return cards_;
}

QString InventoryGrid::emptyText() const {
    // The label keeps its old text while the cards are shown, so the visible page decides and not
    // the label.
    return stack_->currentWidget() == empty_ ? emptyText_->text() : QString();
}

}  // namespace quorvane
