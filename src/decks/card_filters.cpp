/*
 * Selects the cards a browser lists and puts them in order. Each card must first be browsable and
 * then pass every filter that is set; the survivors are sorted by one comparison whose sign is
 * flipped for descending order. The pool itself is not changed, as the result is a new list
 * sharing the same card objects.
 */
#include "decks/card_filters.h"

#include <algorithm>

#include <QString>

#include "model/card_model.h"

namespace quorvane {
namespace {

// The highest cost filter is open-ended: 5 matches costs 5, 6, 7 and so on, while 3 matches only
// 3.
constexpr int kHighestCostFilter = 5;

// Rarities from common up; unknown rarities rank with the commons.
int rarityOrder(const std::string& rarity) {
    // The match is exact, so a differently capitalised rarity also ranks 0.
    if (rarity == "uncommon")
        return 1;
    if (rarity == "rare")
        return 2;
    if (rarity == "epic")
        return 3;
    if (rarity == "legendary")
        return 4;
    return 0;
}

int compareInts(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Texts compare by character code, so upper case sorts before lower case.
int compareTexts(const std::string& a, const std::string& b) {
    // compare may return any negative or positive number; reducing it to -1, 0 or 1 makes it fit
    // to be multiplied by the sort direction.
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareCards(const CardModel& a, const CardModel& b, const std::string& sortBy) {
    // The name decides only when the main key ties: costs 2 and 3 settle the order at once, costs
    // 3 and 3 go on to the names.
    auto thenByName = [&](int order) { return order != 0 ? order : compareTexts(a.name, b.name); };
    if (sortBy == "name")
        return compareTexts(a.name, b.name);
    if (sortBy == "cost")
        return thenByName(compareInts(a.cost, b.cost));
    if (sortBy == "type")
        return thenByName(compareTexts(a.type, b.type));
    if (sortBy == "rarity")
        return thenByName(compareInts(rarityOrder(a.rarity), rarityOrder(b.rarity)));
    // An unknown sort key falls back to cost without the name tie-break, so cards of equal cost
    // keep their pool order.
    return compareInts(a.cost, b.cost);
}

// Only the card's texts are lowered here; the caller must pass the query already in lower case.
bool matchesSearch(const CardModel& card, const QString& loweredQuery) {
    return QString::fromStdString(card.name).toLower().contains(loweredQuery) ||
           QString::fromStdString(card.description).toLower().contains(loweredQuery);
}

bool matchesFilters(const CardModel& card, const CardFilters& filters, const QString& loweredQuery) {
    if (!filters.searchQuery.empty() && !matchesSearch(card, loweredQuery))
        return false;
    if (filters.type) {
        const bool typeMatches = *filters.type == "item" ? card.isItem() : card.type == *filters.type;
        if (!typeMatches)
            return false;
    }
    if (filters.karma && card.karma != *filters.karma)
        return false;
    if (filters.suit && card.effectiveSuit() != *filters.suit)
        return false;
    if (filters.cost) {
        const bool costMatches =
            *filters.cost == kHighestCostFilter ? card.cost >= kHighestCostFilter : card.cost == *filters.cost;
        if (!costMatches)
            return false;
    }
    if (filters.rarity && card.rarity != *filters.rarity)
        return false;
    return true;
}

}  // namespace

bool CardFilters::hasActiveFilters() const {
    // The optional filters are tested for being set, not for their value, so a cost filter of 0
    // counts as active.
    return !searchQuery.empty() || type || karma || suit || cost || rarity;
}

void CardFilters::clear() {
    searchQuery.clear();
    type.reset();
    karma.reset();
    suit.reset();
    cost.reset();
    rarity.reset();
}

bool isBrowsableCard(const CardModel& card) {
    return !card.isToken() && !card.isRelic();
}

CardPool filterAndSortCards(const CardPool& pool, const CardFilters& filters) {
    // Lowered once here instead of once per card.
    const QString loweredQuery = QString::fromStdString(filters.searchQuery).toLower();
    CardPool cards;
    for (const auto& card : pool)
        if (isBrowsableCard(*card) && matchesFilters(*card, filters, loweredQuery))
            cards.push_back(card);

    // Descending negates the whole comparison, tie-break included.
    const int direction = filters.ascending ? 1 : -1;
    // The comparison must be strictly below zero, since the sort requires that equal cards do not
    // precede each other. Cards that tie completely keep their pool order in both directions.
    std::stable_sort(cards.begin(), cards.end(), [&](const auto& a, const auto& b) {
        return direction * compareCards(*a, *b, filters.sortBy) < 0;
    });
    return cards;
}

}  // namespace quorvane
