/*
 * Lets the user pick one card of a kind from the controller's draft, with rows drawn by a custom
 * delegate. Each row carries the card's id, which is what a choice sends to the controller, and
 * the shared card itself, which the delegate draws and previews. choose() changes only the
 * controller; refresh() then rebuilds the rows and derives the buttons, status and frame from the
 * draft. The two kinds share all the widgets and differ in their texts, icon and the draft and
 * controller calls used.
 */
#include "ui/deck_builder/card_choice_picker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "decks/deck_builder_controller.h"
#include "model/card_model.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/game/card_face_painter.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Sits one above Qt::UserRole, which addItem() fills with the card's id, so both values can live
// on the same row.
constexpr int kChoiceCardRole = Qt::UserRole + 1;

using SharedCard = std::shared_ptr<const CardModel>;

// A row without a card under this role yields a null pointer, so callers must check the result.
SharedCard cardOf(const QModelIndex& index) {
    return index.data(kChoiceCardRole).value<SharedCard>();
}

// Draws a champion or castle entry: suit symbol, title, grey trailing text, the "View" chip and the
// figures; a click on the chip previews the entry's card without choosing it.
class ChoiceEntryDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the controller, which therefore has to outlive the delegate.
    ChoiceEntryDelegate(CardChoicePicker::Kind kind, DeckBuilderController& controller, QObject* parent)
        : QStyledItemDelegate(parent), kind_(kind), controller_(controller) {}

    // The width still comes from the row's display text, while the height is fixed at 34, which
    // leaves a chip 20 pixels high after its 7 pixel margins.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 34};
    }

    // Places everything from the row's edges. For a row 360 wide starting at x 0, the suit starts
    // at 8, the title at 30, the chip covers 189 to 244 and the figures end near 351. Title and
    // trailing text share the space from 30 to 183.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const SharedCard card = cardOf(index);
        if (!card)
            return QStyledItemDelegate::paint(painter, option, index);
        // The view uses the same painter for its other rows, so the pens, brushes and fonts set
        // below must be undone by the restore() at the end.
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, theme::argb(theme::colors::pickerChosenRow));
        // A card without stats counts as having no suit; its figures also stay empty further down.
        const std::optional<std::string> suit = card->stats ? card->stats->suit : std::nullopt;
        const QColor suitColor = theme::argb(cardSuitColor(suit.value_or("")));
        QRect r = option.rect.adjusted(8, 0, -8, 0);
        painter->setPen(suitColor);
        painter->setFont(theme::plainFont(theme::type::lead, true));
        painter->drawText(QRect(r.left(), r.top(), 18, r.height()), Qt::AlignVCenter, suitSymbolText(suit));
        QString title;
        QString trailing;
        if (kind_ == CardChoicePicker::Kind::champion) {
            const ChampionTitle t = championTitle(*card);
            title = t.title;
            trailing = t.trailing;
        } else {
            title = heroRankName(card->stats ? card->stats->heroRank : std::nullopt);
            trailing = QString::fromStdString(card->name);
        }
        // Computed from the full row and not the inset r, because editorEvent() tests clicks
        // against the same call.
        const QRect chip = chipRect(option.rect);
        QString figures;
        if (card->stats) {
            figures = kind_ == CardChoicePicker::Kind::champion
                          ? QStringLiteral("♥%1  ⚡%2")
                                .arg(card->stats->hp)
                                .arg(card->stats->speed ? QString::number(*card->stats->speed) : QStringLiteral("-"))
                          : QStringLiteral("♥%1  👁%2").arg(card->stats->hp).arg(castleVisionRange(*card));
        }
        // Set before measuring, as fontMetrics() follows the painter's current font. The figures
        // are drawn later in this same font; using another there would make the measured width
        // wrong.
        painter->setFont(theme::plainFont(theme::type::small));
        const int figuresWidth = painter->fontMetrics().horizontalAdvance(figures) + 8;
        const int textLeft = r.left() + 22;
        const int textRight = chip.left() - 6;
        painter->setFont(theme::plainFont(theme::type::detail, true));
        QFontMetrics bold = painter->fontMetrics();
        // The title may take two thirds of the text space, so that a long one leaves room for the
        // trailing text. With 153 pixels free it is cut at 102, and the trailing text then starts
        // at 138 at the latest. The floor of 20 keeps the width positive in very narrow rows.
        const QString shownTitle = bold.elidedText(title, Qt::ElideRight, std::max(20, (textRight - textLeft) * 2 / 3));
        painter->drawText(QRect(textLeft, r.top(), textRight - textLeft, r.height()), Qt::AlignVCenter, shownTitle);
        const int trailingLeft = textLeft + bold.horizontalAdvance(shownTitle) + 6;
        painter->setFont(theme::plainFont(theme::type::small));
        painter->setPen(theme::argb(theme::colors::secondaryText));
        // The width is clamped at 0 because in a narrow row the title can already reach past the
        // chip's left edge.
        painter->drawText(
            QRect(trailingLeft, r.top(), std::max(0, textRight - trailingLeft), r.height()), Qt::AlignVCenter,
            painter->fontMetrics().elidedText(trailing, Qt::ElideRight, std::max(0, textRight - trailingLeft)));
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::argb(theme::colors::pickerChip));
        painter->drawRoundedRect(chip, 8, 8);
        painter->setPen(theme::argb(theme::colors::lightText));
        painter->setFont(theme::plainFont(theme::type::caption));
        painter->drawText(chip, Qt::AlignCenter, QStringLiteral("👁 View"));
        painter->setPen(theme::argb(theme::colors::softText));
        painter->setFont(theme::plainFont(theme::type::small));
        painter->drawText(QRect(r.right() - figuresWidth, r.top(), figuresWidth, r.height()),
                          Qt::AlignVCenter | Qt::AlignRight, figures);
        painter->restore();
    }

    // Runs for events on a row of the popup. A release inside the chip is reported as handled even
    // when the row has no card, so the base delegate does not see it; other events go on to the
    // base class.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (chipRect(option.rect).contains(mouse->position().toPoint())) {
                if (const SharedCard card = cardOf(index))
                    controller_.showCardPreview(card);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // The one definition of the chip's place, shared by painting and hit testing. It is measured
    // from the right edge, which keeps the space for the figures constant: in a 360 by 34 row at
    // the origin the chip starts at (189, 7) and is 56 by 20.
    static QRect chipRect(const QRect& row) { return {row.right() - 170, row.top() + 7, 56, row.height() - 14}; }

private:
    CardChoicePicker::Kind kind_;
    DeckBuilderController& controller_;
};

QToolButton* pickerIconButton(char16_t icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(theme::iconImage(icon, theme::argb(theme::colors::lightText)));
    button->setToolTip(tooltip);
    return button;
}

// The plain text of an entry. The closed drop-down shows it, the delegate's base class takes the
// row width from it, and paint() falls back on it for a row without a card.
QString choiceEntryText(CardChoicePicker::Kind kind, const CardModel& card) {
    const std::optional<std::string> suit = card.stats ? card.stats->suit : std::nullopt;
    if (kind == CardChoicePicker::Kind::champion) {
        const ChampionTitle title = championTitle(card);
        return suitSymbolText(suit) + QStringLiteral(" ") + title.title + QStringLiteral(" ") + title.trailing;
    }
    return suitSymbolText(suit) + QStringLiteral(" ") + heroRankName(card.stats ? card.stats->heroRank : std::nullopt) +
           QStringLiteral(" ") + QString::fromStdString(card.name);
}

}  // namespace

CardChoicePicker::CardChoicePicker(Kind kind, DeckBuilderController& controller, QWidget* parent)
    : QWidget(parent), kind_(kind), controller_(controller) {
    const bool champion = kind == Kind::champion;
    setObjectName(champion ? QStringLiteral("championPicker") : QStringLiteral("castlePicker"));
    auto* row = new QHBoxLayout(this);
    // These margins keep the child widgets inside the rounded frame that paintEvent() draws 4 and
    // 2 pixels from the edges.
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    auto* icon = new QLabel(theme::icon(champion ? theme::icons::person : 0xe84f), this);
    icon->setFont(theme::iconFont(theme::type::section));
    icon->setStyleSheet(theme::textStyle(theme::colors::softText));
    row->addWidget(icon);
    auto* label = new QLabel(champion ? QStringLiteral("Champion:") : QStringLiteral("Castle:"), this);
    label->setStyleSheet(theme::textStyle(theme::colors::lightText) + QStringLiteral(" font-weight: bold;"));
    row->addWidget(label);
    dropdown_ = new QComboBox(this);
    dropdown_->setPlaceholderText(champion ? QStringLiteral("Select champion...") : QStringLiteral("Select castle..."));
    dropdown_->setItemDelegate(new ChoiceEntryDelegate(kind, controller_, dropdown_));
    // Sizes the closed box for about 8 characters instead of its longest entry, so long card names
    // do not widen the panel. The popup gets its own minimum width, as its rows need room for chip
    // and figures.
    dropdown_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dropdown_->setMinimumContentsLength(8);
    dropdown_->view()->setMinimumWidth(360);
    connect(dropdown_, &QComboBox::activated, this,
            [this](int index) { choose(dropdown_->itemData(index, Qt::UserRole).toString()); });
    row->addWidget(dropdown_, 1);
    preview_ = pickerIconButton(0xe8f4, QStringLiteral("Preview"), this);
    // Asks for the draft at each click instead of keeping a pointer, since there may be none and
    // the selection may have changed.
    connect(preview_, &QToolButton::clicked, this, [this] {
        const DeckDraft* draft = controller_.draft();
        if (!draft)
            return;
        auto card = kind_ == Kind::champion ? draft->selectedChampion() : draft->selectedCastle();
        if (card)
            controller_.showCardPreview(card);
    });
    row->addWidget(preview_);
    clear_ = pickerIconButton(0xe5cd, QStringLiteral("Clear"), this);
    connect(clear_, &QToolButton::clicked, this, [this] { choose(QString()); });
    row->addWidget(clear_);
    status_ = new QLabel(this);
    status_->setFont(theme::iconFont(theme::iconSize::button));
    row->addWidget(status_);
    refresh();
}

// An empty id means no choice and reaches the controller as nullopt; the "Clear" button relies on
// this.
void CardChoicePicker::choose(const QString& cardId) {
    std::optional<std::string> id;
    if (!cardId.isEmpty())
        id = cardId.toStdString();
    if (kind_ == Kind::champion)
        controller_.selectChampion(id);
    else
        controller_.selectCastle(id);
}

// Without a draft both the choice and the entries stay empty, so the picker shows its placeholder
// and the status for no choice.
void CardChoicePicker::refresh() {
    const DeckDraft* draft = controller_.draft();
    std::shared_ptr<const CardModel> chosen;
    CardPool entries;
    if (draft) {
        chosen = kind_ == Kind::champion ? draft->selectedChampion() : draft->selectedCastle();
        entries = kind_ == Kind::champion ? draft->availableHeroes() : draft->availableCastles();
    }
    {
        // Clearing and refilling moves the current index; blocking the signals keeps those steps
        // from looking like changes to listeners.
        const QSignalBlocker blocker(dropdown_);
        dropdown_->clear();
        for (const auto& card : entries) {
            dropdown_->addItem(choiceEntryText(kind_, *card), QString::fromStdString(card->id));
            dropdown_->setItemData(dropdown_->count() - 1, QVariant::fromValue(card), kChoiceCardRole);
        }
        // Set explicitly because the refill does not keep the former selection. An index of -1
        // shows the placeholder text.
        dropdown_->setCurrentIndex(chosen ? dropdown_->findData(QString::fromStdString(chosen->id)) : -1);
    }
    // Taken from the draft and not from the drop-down's index, so a chosen card that is not among
    // the entries still counts as a choice.
    hasChoice_ = chosen != nullptr;
    preview_->setVisible(hasChoice_);
    clear_->setVisible(hasChoice_);
    status_->setText(theme::icon(hasChoice_ ? 0xe86c : 0xe001));
    status_->setStyleSheet(hasChoice_ ? theme::textStyle(theme::colors::validText)
                                      : theme::textStyle(theme::colors::invalidText));
    // The frame colour depends on hasChoice_ but is painted by this widget itself, so it needs a
    // repaint of its own.
    update();
}

void CardChoicePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor frame = hasChoice_ ? theme::argb(theme::colors::validText) : theme::argb(theme::colors::invalidText);
    painter.setPen(QPen(frame, 1.5));
    painter.setBrush(theme::argb(frame.rgba(), 18));
    // The inset leaves room for the 1.5 pixel pen, which reaches 0.75 pixels beyond the rectangle
    // and would otherwise be clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 8, 8);
}

}  // namespace quorvane
