/*
 * Shows the cards of the controller's draft as rows under type headings, or a hint when there are
 * none. DeckList creates its heading and hint once, while refresh discards the whole group area
 * and builds it again from deckListGroups. Clicks change the draft through the controller and not
 * the rows: a row keeps the count it was built with, so refresh has to run after a change for the
 * new numbers to appear. The controller is held by reference and must outlive these widgets.
 */
#include "ui/deck_builder/deck_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "decks/deck_builder_controller.h"
#include "model/card_model.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/in_window_dialog.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

QToolButton* lineButton(char16_t icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(theme::iconImage(icon, theme::argb(theme::colors::softText)));
    button->setToolTip(tooltip);
    button->setIconSize(QSize(18, 18));
    return button;
}

}  // namespace

// The card must not be null, since it is read without a check. It has been moved into card_ by the
// time the body runs, so the body reads that member and not the emptied parameter.
DeckCardLine::DeckCardLine(std::shared_ptr<const CardModel> card, int count, DeckBuilderController& controller,
                           QWidget* parent)
    : QWidget(parent), card_(std::move(card)), count_(count), controller_(controller) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(6);
    auto* cost = new QLabel(QString::number(card_->cost), this);
    cost->setAlignment(Qt::AlignCenter);
    cost->setFixedSize(22, 22);
    // A radius of half the fixed size, 11 of 22 px, makes the badge a circle; the karma dot below
    // does the same with 4 of 8.
    cost->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 11px; font-weight: bold;")
                            .arg(theme::css(theme::colors::costBadge)));
    row->addWidget(cost);
    auto* dot = new QLabel(this);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px;").arg(theme::argb(karmaColor(card_->karma)).name()));
    row->addWidget(dot);
    auto* name = new QLabel(this);
    // Keeps a name that contains markup from being read as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("name"));
    name->setStyleSheet(theme::textStyle(theme::colors::lightText));
    name->setMinimumWidth(40);
    // Ignored drops the label's own width hint, so a long name is cut off at the space left over
    // instead of widening the row. The 40 px minimum keeps part of it in view.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setText(QString::fromStdString(card_->name));
    row->addWidget(name, 1);
    auto* times = new QLabel(QStringLiteral("x%1").arg(count_), this);
    times->setStyleSheet(theme::textStyle(theme::colors::softText) + QStringLiteral(" font-weight: bold;"));
    row->addWidget(times);
    removeAll_ = lineButton(0xe16c, QStringLiteral("Remove all %1 copies").arg(count_), this);
    removeAll_->hide();
    // Both click handlers capture this id by value, as the local is gone by the time they run.
    const std::string id = card_->id;
    connect(removeAll_, &QToolButton::clicked, this, [this, id] { controller_.removeAllCopies(id); });
    row->addWidget(removeAll_);
    remove_ = lineButton(0xe15d, QStringLiteral("Remove one copy"), this);
    connect(remove_, &QToolButton::clicked, this, [this, id] { controller_.removeCard(id); });
    row->addWidget(remove_);
}

void DeckCardLine::enterEvent(QEnterEvent*) {
    hovered_ = true;
    // With a single copy this button would do the same as the one beside it, so it appears from
    // two copies up.
    removeAll_->setVisible(count_ > 1);
    remove_->setIcon(theme::iconImage(0xe15d, theme::argb(theme::colors::errorText)));
    // The background is chosen in paintEvent from hovered_, so the new value shows only after a
    // repaint.
    update();
}

void DeckCardLine::leaveEvent(QEvent*) {
    hovered_ = false;
    removeAll_->hide();
    remove_->setIcon(theme::iconImage(0xe15d, theme::argb(theme::colors::softText)));
    update();
}

// Acts on release, and only while the pointer is still over the row, so dragging away cancels the
// preview. A left click on one of the row's buttons is handled by that button and does not open
// it.
void DeckCardLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        controller_.showCardPreview(card_);
}

void DeckCardLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hovered_ ? theme::argb(theme::colors::entryHover) : theme::argb(theme::colors::entryRest));
    // Leaves 1 px free above and below: a row 30 px high gets a 28 px box, which sets neighbouring
    // rows apart.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 6, 6);
}

DeckList::DeckList(DeckBuilderController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(8, 4, 8, 8);
    column_->setSpacing(4);
    heading_ = new QWidget(this);
    auto* headingRow = new QHBoxLayout(heading_);
    headingRow->setContentsMargins(2, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Cards in Deck"), heading_);
    title->setStyleSheet(theme::textStyle(theme::colors::lightText) + QStringLiteral(" font-weight: bold; ") +
                         theme::fontSize(theme::type::control));
    headingRow->addWidget(title);
    headingRow->addStretch(1);
    clearAll_ = new QPushButton(QStringLiteral("Clear All"), heading_);
    clearAll_->setFlat(true);
    clearAll_->setCursor(Qt::PointingHandCursor);
    clearAll_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; }").arg(theme::css(theme::colors::errorText)));
    connect(clearAll_, &QPushButton::clicked, this, &DeckList::confirmClearAll);
    headingRow->addWidget(clearAll_);
    column_->addWidget(heading_);

    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    auto* inbox = new QLabel(theme::icon(0xe156), empty_);
    inbox->setFont(theme::iconFont(theme::iconSize::emptyList));
    inbox->setAlignment(Qt::AlignCenter);
    inbox->setStyleSheet(theme::textStyle(theme::colors::fadedIcon));
    emptyColumn->addWidget(inbox);
    for (const auto& [text, style] :
         {std::pair{"No cards in deck yet", theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") +
                                                theme::fontSize(theme::type::control)},
          std::pair{"Click cards in the browser to add them", theme::textStyle(theme::colors::faintText) +
                                                                  QStringLiteral(" ") +
                                                                  theme::fontSize(theme::type::small)}}) {
        auto* label = new QLabel(QString::fromUtf8(text), empty_);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(style);
        emptyColumn->addWidget(label);
    }
    column_->addWidget(empty_);
    // Has to come last, because refresh uses the layout, heading, button and empty text made
    // above.
    refresh();
}

void DeckList::refresh() {
    if (groups_) {
        // The old lines may be in the middle of their own click: they go once it has returned.
        column_->removeWidget(groups_);
        // deleteLater keeps the old area alive until control is back in the event loop, so it is
        // hidden at once and does not show beside the new one.
        groups_->hide();
        groups_->deleteLater();
    }
    groups_ = new QWidget(this);
    auto* groupColumn = new QVBoxLayout(groups_);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(2);
    const DeckDraft* draft = controller_.draft();
    // Having no draft is treated like an empty deck: no rows are built and the hint appears.
    const std::vector<DeckListGroup> groups = draft ? deckListGroups(*draft) : std::vector<DeckListGroup>{};
    for (const auto& group : groups) {
        const QColor color = theme::argb(deckGroupColor(group.type));
        auto* head = new QLabel(groups_);
        head->setTextFormat(Qt::PlainText);
        head->setObjectName(QStringLiteral("groupHeading"));
        // The number counts copies, not different cards: three of one unit and two of another give
        // "Units (5)".
        head->setText(QStringLiteral("%1 (%2)").arg(deckGroupLabel(group.type)).arg(group.total));
        head->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; padding-top: 6px;").arg(color.name()));
        groupColumn->addWidget(head);
        for (const auto& [card, count] : group.entries)
            groupColumn->addWidget(new DeckCardLine(card, count, controller_, groups_));
    }
    column_->addWidget(groups_);
    // Heading and hint both follow the groups, so exactly one of them is shown. Clear All sits
    // inside the heading and is therefore seen only when there are groups and the draft's total is
    // above zero.
    const bool empty = groups.empty();
    heading_->setVisible(!empty);
    clearAll_->setVisible(draft && draft->totalCards() > 0);
    empty_->setVisible(empty);
}

QStringList DeckList::groupHeadings() const {
    QStringList headings;
    for (auto* label : groups_->findChildren<QLabel*>(QStringLiteral("groupHeading")))
        headings << label->text();
    return headings;
}

// Searches the current groups_ alone, so rows of a replaced area that still awaits deletion are
// left out.
QList<DeckCardLine*> DeckList::lines() const {
    return groups_->findChildren<DeckCardLine*>();
}

bool DeckList::showsEmptyText() const {
    // isHidden reports the widget's own state, while isVisible would also be false whenever the
    // window is not on screen.
    return !empty_->isHidden();
}

void DeckList::confirmClearAll() {
    // The answer comes through a callback, and the list may be gone by then. The QPointer turns
    // null in that case, and the callback tests it before reaching for the controller. Only "yes"
    // clears the cards; another answer leaves the deck as it is.
    QPointer<DeckList> self = this;
    InWindowDialog::open(InWindowDialog::pageOf(this), QStringLiteral("Clear All Cards?"),
                         QStringLiteral("This will remove all cards from your deck.\n\nYour Champion and Castle "
                                        "selections will be kept."),
                         {{QStringLiteral("Cancel"), QStringLiteral("no")},
                          {QStringLiteral("Clear All"), QStringLiteral("yes"), theme::colors::danger}},
                         [self](const QString& answer) {
                             if (self && answer == QStringLiteral("yes"))
                                 self->controller_.clearDeckCards();
                         });
}

}  // namespace quorvane
