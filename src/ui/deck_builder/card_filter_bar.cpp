/*
 * Shows the controller's card filters as a search field, five drop-downs and a row of sort
 * buttons, and sends the user's changes back to it. The filters live in the controller alone;
 * refresh() copies them into the widgets. The drop-downs are known by position, 0 to 4 for type,
 * karma, suit, cost and rarity, and the option table, the hints and both switches depend on that
 * order. While refresh() runs, a flag keeps the search field from reporting the text it is given.
 */
#include "ui/deck_builder/card_filter_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "decks/deck_builder_controller.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// One row of a filter drop-down: the text shown and the value handed to the controller.
struct FilterOption {
    const char* label;
    QVariant value;  // invalid: no filter
};

// Built once, on the first call. The values must have the types that currentFilterValue() returns,
// text for four lists and int for the costs, or refresh() would not find the current row. Each
// list begins with the entry that lifts its filter.
const std::array<std::vector<FilterOption>, 5>& filterOptions() {
    static const std::array<std::vector<FilterOption>, 5> options = {{
        {{"All Types", {}}, {"Unit", "unit"}, {"Spell", "spell"}, {"Socket", "lumenar_socket"}, {"Item", "item"}},
        {{"All Karma", {}}, {"☀️ White", "white"}, {"🌙 Black", "black"}, {"⚖️ Neutral", "neutral"}},
        {{"All Suits", {}},
         {"♦ Diamonds", "diamonds"},
         {"♣ Clubs", "clubs"},
         {"♠ Spades", "spades"},
         {"♥ Hearts", "hearts"}},
        {{"All Costs", {}}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5+", 5}},
        {{"All Rarities", {}},
         {"Common", "common"},
         {"Uncommon", "uncommon"},
         {"Rare", "rare"},
         {"Epic", "epic"},
         {"Legendary", "legendary"}},
    }};
    return options;
}

constexpr std::array<const char*, 5> kFilterHints = {"Type", "Karma", "Suit", "Cost", "Rarity"};
// Label and sort key of each button; the key is compared with the controller's sortBy and passed
// to setSort().
constexpr std::array<std::pair<const char*, const char*>, 4> kSortKeys = {
    {{"Cost", "cost"}, {"Name", "name"}, {"Type", "type"}, {"Rarity", "rarity"}}};

// Turns the invalid value of an "All" entry into nullopt, which the controller's setters take as
// no filter.
std::optional<std::string> textValue(const QVariant& value) {
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

// The way back from the filters to an option's value, with an invalid QVariant for a filter that
// is not set. For cost the test is whether a value is present, so a filter on cost 0 gives a valid
// 0 and is not mistaken for "All Costs".
QVariant currentFilterValue(const CardFilters& filters, std::size_t which) {
    auto text = [](const std::optional<std::string>& v) {
        return v ? QVariant(QString::fromStdString(*v)) : QVariant();
    };
    switch (which) {
        case 0:
            return text(filters.type);
        case 1:
            return text(filters.karma);
        case 2:
            return text(filters.suit);
        case 3:
            return filters.cost ? QVariant(*filters.cost) : QVariant();
        default:
            return text(filters.rarity);
    }
}

// Gives the complete style sheet for either state, since setting a new one replaces the old one
// entirely.
QString dropdownStyle(bool active) {
    using namespace theme::colors;
    return active ? QStringLiteral(
                        "QComboBox { background: rgba(33,150,243,0.25); border: 1px solid %1; "
                        "border-radius: 6px; padding: 4px 8px; color: white; }")
                        .arg(theme::css(activeFilter))
                  : QStringLiteral(
                        "QComboBox { background: %1; border: 1px solid %2; border-radius: 6px; "
                        "padding: 4px 8px; color: %3; }")
                        .arg(theme::css(deckFieldFill), theme::css(deckFieldOutline), theme::css(lightText));
}

}  // namespace

CardFilterBar::CardFilterBar(DeckBuilderController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 4);
    column->setSpacing(6);

    // The text is passed in before textChanged is connected, so building the bar does not send a
    // search to the controller.
    search_ = new QLineEdit(QString::fromStdString(controller_.filters().searchQuery), this);
    search_->setPlaceholderText(QStringLiteral("Search cards by name or description..."));
    search_->setClearButtonEnabled(true);
    search_->addAction(theme::iconImage(0xe8b6, theme::argb(theme::colors::secondaryText)), QLineEdit::LeadingPosition);
    search_->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; padding: 6px; color: white; }")
            .arg(theme::css(theme::colors::deckFieldFill), theme::css(theme::colors::deckFieldOutline)));
    // textChanged also fires for setText(), unlike the activated signal of the drop-downs, so this
    // handler needs the refreshing_ check.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!refreshing_)
            controller_.setSearchQuery(text.toStdString());
    });
    column->addWidget(search_);

    auto* filters = new QHBoxLayout();
    filters->setSpacing(6);
    for (std::size_t i = 0; i < dropdowns_.size(); ++i) {
        auto* box = new QComboBox(this);
        box->setPlaceholderText(QString::fromUtf8(kFilterHints[i]));
        box->setToolTip(QString::fromUtf8(kFilterHints[i]));
        for (const auto& option : filterOptions()[i])
            box->addItem(QString::fromUtf8(option.label), option.value);
        // i and box are captured by value because the handler runs long after the loop has ended.
        connect(box, &QComboBox::activated, this, [this, i, box](int index) {
            const QVariant value = box->itemData(index);
            switch (i) {
                case 0:
                    controller_.setTypeFilter(textValue(value));
                    break;
                case 1:
                    controller_.setKarmaFilter(textValue(value));
                    break;
                case 2:
                    controller_.setSuitFilter(textValue(value));
                    break;
                case 3:
                    // Validity decides here and not the number, since toInt() gives 0 for an
                    // invalid value too and "All Costs" would become a filter on cost 0.
                    controller_.setCostFilter(value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
                    break;
                default:
                    controller_.setRarityFilter(textValue(value));
                    break;
            }
        });
        dropdowns_[i] = box;
        filters->addWidget(box);
    }
    clearChip_ = new QPushButton(QStringLiteral("Clear Filters"), this);
    clearChip_->setCursor(Qt::PointingHandCursor);
    clearChip_->setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(229,57,53,0.2); color: %1; "
                       "border: 1px solid %2; border-radius: 12px; padding: 4px 10px; }")
            .arg(theme::css(theme::colors::clearFiltersText), theme::css(theme::colors::clearFiltersOutline)));
    connect(clearChip_, &QPushButton::clicked, this, [this] { controller_.clearFilters(); });
    filters->addWidget(clearChip_);
    filters->addStretch(1);
    column->addLayout(filters);

    auto* sortRow = new QHBoxLayout();
    sortRow->setSpacing(6);
    auto* sortLabel = new QLabel(QStringLiteral("Sort by:"), this);
    sortLabel->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
    sortRow->addWidget(sortLabel);
    for (std::size_t i = 0; i < kSortKeys.size(); ++i) {
        auto* button = new QPushButton(this);
        button->setCursor(Qt::PointingHandCursor);
        // Copied into a string that the handler owns, so each button keeps its own key.
        const std::string key = kSortKeys[i].second;
        connect(button, &QPushButton::clicked, this, [this, key] { handleSortTap(key); });
        sortButtons_[i] = button;
        sortRow->addWidget(button);
    }
    sortRow->addStretch(1);
    count_ = new QLabel(this);
    count_->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
    sortRow->addWidget(count_);
    column->addLayout(sortRow);
    refresh();
}

// A tap on the current key flips the direction, and a tap on another key starts ascending. With
// cost ascending, tapping "Cost" reverses the order, while tapping "Name" sorts by name ascending
// whatever the direction was before.
void CardFilterBar::handleSortTap(const std::string& key) {
    if (controller_.filters().sortBy == key)
        controller_.toggleSortDirection();
    else
        controller_.setSort(key, true);
}

// The text as of the last refresh(), not a fresh count.
QString CardFilterBar::countText() const {
    return count_->text();
}

void CardFilterBar::refresh() {
    // Must be set before the search field is touched and reset at the end; left on, it would make
    // the bar ignore typing.
    refreshing_ = true;
    const CardFilters& filters = controller_.filters();
    const QString query = QString::fromStdString(filters.searchQuery);
    // Writing the same text again would move the cursor to the end and drop the undo history,
    // which would disturb a user who is typing when a refresh arrives.
    if (search_->text() != query)
        search_->setText(query);
    for (std::size_t i = 0; i < dropdowns_.size(); ++i) {
        QComboBox* box = dropdowns_[i];
        const QVariant value = currentFilterValue(filters, i);
        // Looks for the row that holds the filter's value. A cost of 3 is found at row 4, after
        // "All Costs", 0, 1 and 2; no filter matches the invalid value at row 0. If nothing
        // matches, -1 remains and the box shows its hint.
        int index = -1;
        for (int row = 0; row < box->count(); ++row)
            if (box->itemData(row) == value || (!value.isValid() && !box->itemData(row).isValid()))
                index = row;
        // Lasts until the end of this pass of the loop, so it covers the index change of this one
        // box.
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(index);
        box->setStyleSheet(dropdownStyle(value.isValid()));
    }
    clearChip_->setVisible(filters.hasActiveFilters());
    for (std::size_t i = 0; i < sortButtons_.size(); ++i) {
        // sortBy is a std::string, so this compares the characters and not the pointers. Only the
        // matching button gets an arrow and the highlighted style.
        const bool current = filters.sortBy == kSortKeys[i].second;
        QString label = QString::fromUtf8(kSortKeys[i].first);
        if (current)
            label += filters.ascending ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
        sortButtons_[i]->setText(label);
        sortButtons_[i]->setStyleSheet(
            current ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; "
                                     "border-radius: 12px; padding: 4px 10px; }")
                          .arg(theme::css(theme::colors::chosenSort))
                    : QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 12px; "
                                     "padding: 4px 10px; }")
                          .arg(theme::css(theme::colors::otherSort), theme::css(theme::colors::softText)));
    }
    count_->setText(QStringLiteral("%1 cards").arg(controller_.filteredCards().size()));
    refreshing_ = false;
}

}  // namespace quorvane
