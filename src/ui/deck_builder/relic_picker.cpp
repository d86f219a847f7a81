/*
 * Lets the player choose one optional relic and shows its effects, flavour text, rarity and karma
 * below the choice. User actions only call selectRelic() on the controller; the widgets change
 * when refresh() reads the draft again, so the draft stays the single source of what is shown.
 * refresh() refills the dropdown and throws away and rebuilds the detail rows. Object names given
 * to the detail labels are what detailTexts() later uses to find them.
 */
#include "ui/deck_builder/relic_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "decks/deck_builder_controller.h"
#include "model/card_model.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// An effect name not listed here gets the same symbol as the picker's heading.
char16_t relicEffectIcon(const std::string& effect) {
    if (effect == "increase_max_flow")
        return 0xe798;  // water drop
    if (effect == "draw_cards")
        return 0xe41d;  // card stack
    if (effect == "heal")
        return 0xe87d;  // heart
    return 0xe838;      // sparkle
}

QLabel* plainLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

// Text and border use the full colour and the fill the same colour at 20% opacity. For #ff8800 the
// style reads rgba(255,136,0,0.2); both uses of %1 are replaced by the one name.
QLabel* chipLabel(const QString& text, quint32 color, QWidget* parent) {
    const QColor c = theme::argb(color);
    auto* chip = plainLabel(text,
                            (QStringLiteral("color: %1; background: rgba(%2,%3,%4,0.2); border: 1px solid %1; "
                                            "border-radius: 8px; padding: 1px 6px; ") +
                             theme::fontSize(theme::type::caption))
                                .arg(c.name())
                                .arg(c.red())
                                .arg(c.green())
                                .arg(c.blue()),
                            parent);
    chip->setObjectName(QStringLiteral("chip"));
    return chip;
}

}  // namespace

RelicPicker::RelicPicker(DeckBuilderController& controller, QWidget* parent) : QFrame(parent), controller_(controller) {
    setObjectName(QStringLiteral("relicPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(theme::icon(0xe838), this);
    icon->setFont(theme::iconFont(theme::type::section));
    icon->setStyleSheet(theme::textStyle(theme::colors::relicIcon));
    header->addWidget(icon);
    auto* label = plainLabel(QStringLiteral("Relic:"),
                             theme::textStyle(theme::colors::lightText) + QStringLiteral(" font-weight: bold;"), this);
    header->addWidget(label);
    dropdown_ = new QComboBox(this);
    dropdown_->setPlaceholderText(QStringLiteral("Select relic (optional)..."));
    // The width follows the minimum length set below instead of the longest entry, so a long relic
    // name cannot widen the picker.
    dropdown_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dropdown_->setMinimumContentsLength(8);
    // activated is sent only for a choice made by the user, so setting the index in refresh() does
    // not select a relic again. The item data holds the relic's id.
    connect(dropdown_, &QComboBox::activated, this,
            [this](int index) { controller_.selectRelic(dropdown_->itemData(index).toString().toStdString()); });
    header->addWidget(dropdown_, 1);
    remove_ = new QToolButton(this);
    remove_->setAutoRaise(true);
    remove_->setIcon(theme::iconImage(0xe5cd, theme::argb(theme::colors::lightText)));
    remove_->setToolTip(QStringLiteral("Remove relic"));
    connect(remove_, &QToolButton::clicked, this, [this] { controller_.selectRelic(std::nullopt); });
    header->addWidget(remove_);
    status_ = new QLabel(this);
    status_->setFont(theme::iconFont(theme::iconSize::button));
    header->addWidget(status_);
    column->addLayout(header);
    details_ = new QWidget(this);
    detailRows_ = new QVBoxLayout(details_);
    detailRows_->setContentsMargins(0, 4, 0, 0);
    column->addWidget(details_);
    // Needs the widgets created above, so it comes last.
    refresh();
}

void RelicPicker::refresh() {
    const DeckDraft* draft = controller_.draft();
    // A missing draft is treated like one that offers no relics: the pool is empty and the whole
    // picker hides.
    const CardPool relics = draft ? draft->availableRelics() : CardPool{};
    setVisible(!relics.empty());
    const auto chosen = draft ? draft->selectedRelic() : nullptr;
    {
        // Clearing and refilling moves the current index several times; blocking keeps those
        // in-between states from being signalled. The braces end the block as soon as the final
        // index is set.
        const QSignalBlocker blocker(dropdown_);
        dropdown_->clear();
        for (const auto& relic : relics)
            dropdown_->addItem(
                theme::iconImage(0xe838, theme::argb(theme::colors::relicIcon)),
                QString::fromStdString(relic->name) + QStringLiteral("  ·  ") + rarityLabel(relic->rarity),
                QString::fromStdString(relic->id));
        // Index -1 brings up the placeholder text. findData() also returns -1 when the chosen id
        // is not among the offered relics.
        dropdown_->setCurrentIndex(chosen ? dropdown_->findData(QString::fromStdString(chosen->id)) : -1);
    }
    remove_->setVisible(chosen != nullptr);
    status_->setText(theme::icon(chosen ? 0xe86c : 0xef4a));
    status_->setStyleSheet(chosen ? theme::textStyle(theme::colors::validText)
                                  : theme::textStyle(theme::colors::faintText));
    // The selector names this frame, so the border and background do not spread to the child
    // widgets.
    setStyleSheet(chosen ? QStringLiteral("QFrame#relicPicker { border: 2px solid %1; border-radius: 8px; "
                                          "background: rgba(255,179,0,0.08); }")
                               .arg(theme::css(theme::colors::relicChosen))
                         : QStringLiteral("QFrame#relicPicker { border: 1px solid %1; border-radius: 8px; }")
                               .arg(theme::css(theme::colors::relicOpen)));

    // Rows come in two forms: the divider is a widget directly in the column, the others are
    // nested layouts. The labels belong to details_ and not to their layout, so they have to be
    // deleted one by one or they would pile up with each refresh. One level of nesting is handled,
    // which is as deep as the rows built below go.
    while (QLayoutItem* item = detailRows_->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        else if (item->layout())
            while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                if (inner->widget())
                    delete inner->widget();
                delete inner;
            }
        // For a nested row the item is the layout itself, so this frees it once it has been
        // emptied.
        delete item;
    }
    details_->setVisible(chosen != nullptr);
    if (!chosen)
        return;
    auto* divider = new QFrame(details_);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(theme::textStyle(theme::colors::relicRule));
    detailRows_->addWidget(divider);
    for (const auto& effect : chosen->effects) {
        // An effect without a description gets no row, not even its symbol.
        if (effect.description.empty())
            continue;
        auto* line = new QHBoxLayout();
        auto* icon = new QLabel(theme::icon(relicEffectIcon(effect.effect)), details_);
        icon->setFont(theme::iconFont(theme::type::control));
        icon->setStyleSheet(theme::textStyle(theme::colors::relicIcon));
        line->addWidget(icon);
        auto* text = plainLabel(QString::fromStdString(effect.description), theme::textStyle(theme::colors::lightText),
                                details_);
        // Sets this label apart from the symbol label beside it, which has no object name and is
        // therefore left out by detailTexts().
        text->setObjectName(QStringLiteral("effectLine"));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        detailRows_->addLayout(line);
    }
    auto* closing = new QHBoxLayout();
    const std::string flavour = chosen->flavorText.value_or("");
    // Without flavour text the label is still added, empty and without quotes, because its stretch
    // keeps the chips at the right edge.
    auto* flavourLabel =
        plainLabel(flavour.empty() ? QString() : QStringLiteral("\"%1\"").arg(QString::fromStdString(flavour)),
                   theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" font-style: italic;"), details_);
    flavourLabel->setObjectName(QStringLiteral("flavour"));
    flavourLabel->setWordWrap(true);
    // Limits the text to two lines: at a line spacing of 15 px the maximum is 32 px, and anything
    // longer is clipped.
    flavourLabel->setMaximumHeight(flavourLabel->fontMetrics().lineSpacing() * 2 + 2);
    closing->addWidget(flavourLabel, 1);
    closing->addWidget(chipLabel(rarityLabel(chosen->rarity), rarityColor(chosen->rarity), details_));
    closing->addWidget(chipLabel(karmaChipLabel(chosen->karma), karmaChipColor(chosen->karma), details_));
    detailRows_->addLayout(closing);
}

// Visibility is judged relative to the picker, so the details count as shown even if the picker's
// window is not. Texts come in creation order: effect lines, flavour, rarity, karma. A relic
// without flavour text contributes an empty entry in that place.
QStringList RelicPicker::detailTexts() const {
    QStringList texts;
    if (!details_->isVisibleTo(this))
        return texts;
    for (auto* label : details_->findChildren<QLabel*>()) {
        if (label->objectName() == QStringLiteral("effectLine") || label->objectName() == QStringLiteral("flavour") ||
            label->objectName() == QStringLiteral("chip"))
            texts << label->text();
    }
    return texts;
}

}  // namespace quorvane
