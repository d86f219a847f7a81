// The suit each packaged card shows on its face is the suit the deck builder's filter and statistics find
// it by: a deck of that card counts it under its suit, and the browser's filter for the suit lists it.

#include <algorithm>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "decks/card_filters.h"
#include "decks/deck_draft.h"
#include "support/packaged_card_pool.h"

namespace quorvane {
namespace {

using testing::PackagedCardPool;

TEST(PackagedSuits, EveryCardIsFoundAndCountedByTheSuitOnItsFace) {
    CardPool pool;
    for (const auto& entry : PackagedCardPool::instance().cards)
        pool.push_back(entry.card);
    const auto shared = std::make_shared<const CardPool>(pool);
    std::map<std::string, CardPool> browsable;
    for (const std::string suit : {"diamonds", "clubs", "spades", "hearts"}) {
        CardFilters filters;
        filters.suit = suit;
        browsable[suit] = filterAndSortCards(pool, filters);
    }
    std::map<std::string, int> shownOnFaces;
    for (const auto& card : pool) {
        const std::string symbol = card->suitSymbol();
        if (symbol == "?")
            continue;
        const std::string suit = *card->effectiveSuit();
        ++shownOnFaces[suit];
        DeckDraft draft(shared);
        draft.cardCounts[card->id] = 1;
        EXPECT_EQ(draft.suitDistribution()[suit], 1) << card->id << " shows " << symbol;
        // Tokens and relics are never in the browser; every other card is, under its suit.
        if (card->isToken() || card->isRelic())
            continue;
        const CardPool& listed = browsable[suit];
        EXPECT_NE(std::find(listed.begin(), listed.end(), card), listed.end()) << card->id << " shows " << symbol;
    }
    // Every kind of card carries suits, not only the units.
    for (const char* suit : {"diamonds", "clubs", "spades", "hearts"})
        EXPECT_GE(shownOnFaces[suit], 20) << suit;
}

}  // namespace
}  // namespace quorvane
