#pragma once

#include <optional>
#include <string>

#include "decks/deck_draft.h"

namespace quorvane {

// The card browser's filter and sort settings.
struct CardFilters {
    std::string searchQuery;          // matched against names and descriptions, ignoring letter case
    std::optional<std::string> type;  // "item" also shows "equipment"
    std::optional<std::string> karma;
    std::optional<std::string> suit;  // the card's suit (its own, else its stats')
    std::optional<int> cost;          // 5 shows every cost of 5 or more
    std::optional<std::string> rarity;
    std::string sortBy = "cost";  // "name", "cost", "type" or "rarity"
    bool ascending = true;

    // Whether anything narrows the list; the sort does not count.
    bool hasActiveFilters() const;
    // Drops the search text and the five filters; the sort stays.
    void clear();
};

// Whether the browser lists a card at all: tokens never, relics neither (they have a picker of their own).
bool isBrowsableCard(const CardModel& card);

// The browsable cards of `pool` that pass `filters`, in their sort order.
CardPool filterAndSortCards(const CardPool& pool, const CardFilters& filters);

}  // namespace quorvane
