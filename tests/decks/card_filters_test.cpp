/*
 * Runs a small fixed card pool through filterAndSortCards and compares the ids that come back, in
 * order. Because the comparison covers order, the filter cases also check the default sort, and
 * the sort cases feed in a reduced pool so that the ties stand out. The last test works on
 * CardFilters alone and separates the narrowing fields from the two sort fields. Changing a card's
 * cost, name or rarity in the shared pool shifts the expected lists of several cases.
 */
#include <gtest/gtest.h>

#include "deck_cards.h"
#include "decks/card_filters.h"

namespace quorvane {
namespace {

using testing::deckCard;

std::vector<std::string> idsOf(const CardPool& cards) {
    std::vector<std::string> ids;
    for (const auto& card : cards)
        ids.push_back(card->id);
    return ids;
}

class CardFiltersTest : public ::testing::Test {
protected:
    // The listing order matters: knight stands before archer at the same cost 3, so a tie left as
    // listed looks different from one settled by name. The lower-case name "giant" is there for
    // the comparison by character code.
    CardPool pool_ = {
        deckCard({.id = "knight",
                  .name = "Knight",
                  .cost = 3,
                  .karma = "white",
                  .rarity = "rare",
                  .description = "Guards the gate.",
                  .suit = "spades"}),
        deckCard({.id = "archer",
                  .name = "Archer",
                  .cost = 3,
                  .karma = "black",
                  .rarity = "odd",
                  .description = "Shoots from the BRIDGE.",
                  .suit = "hearts"}),
        deckCard({.id = "giant", .name = "giant", .cost = 6, .rarity = "legendary"}),
        deckCard({.id = "bolt", .type = "spell", .name = "Bolt", .cost = 0, .rarity = "uncommon", .withStats = false}),
        deckCard({.id = "titan", .name = "Titan", .cost = 5, .rarity = "epic"}),
        deckCard({.id = "sword", .type = "item", .name = "Sword", .cost = 1, .withStats = false}),
        deckCard({.id = "plate", .type = "equipment", .name = "Plate", .cost = 2, .withStats = false}),
        deckCard({.id = "imp", .name = "Imp", .cost = 1, .rarity = "token"}),
        deckCard({.id = "charm", .type = "relic", .name = "Charm", .cost = 0, .withStats = false}),
        deckCard({.id = "hall", .type = "spell", .name = "Hall", .cost = 4, .withStats = false, .cardSuit = "spades"}),
    };

    std::vector<std::string> filtered(const CardFilters& filters) { return idsOf(filterAndSortCards(pool_, filters)); }
};

TEST_F(CardFiltersTest, FiltersNarrowTheBrowsableCards) {
    struct Case {
        const char* what;
        CardFilters filters;
        std::vector<std::string> ids;
    };
    // Expected ids stand in the default order. At cost 3 Archer comes before Knight although the
    // pool lists them the other way round, and Hall at cost 4 follows both.
    const Case cases[] = {
        {"no filter: every card but tokens and relics, by cost then name",
         {},
         {"bolt", "sword", "plate", "archer", "knight", "hall", "titan", "giant"}},
        {"search in another letter case matches a description", {.searchQuery = "bridge"}, {"archer"}},
        {"search matches names", {.searchQuery = "IT"}, {"titan"}},
        {"search is not trimmed", {.searchQuery = " gate"}, {"knight"}},
        {"item shows equipment too", {.type = "item"}, {"sword", "plate"}},
        {"equipment shows only equipment", {.type = "equipment"}, {"plate"}},
        {"karma", {.karma = "black"}, {"archer"}},
        {"suit of the stats or of the card itself", {.suit = "spades"}, {"knight", "hall"}},
        {"cost five means five or more", {.cost = 5}, {"titan", "giant"}},
        {"cost zero", {.cost = 0}, {"bolt"}},
        {"rarity", {.rarity = "legendary"}, {"giant"}},
        {"tokens and relics stay out whatever the filters", {.rarity = "token"}, {}},
        {"filters combine", {.type = "unit", .cost = 3}, {"archer", "knight"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filtered(c.filters), c.ids) << c.what;
}

TEST_F(CardFiltersTest, SortKeysAndDirection) {
    const std::vector<std::string> units = {"knight", "archer", "giant", "titan"};
    CardPool unitsOnly;
    // Copying in pool order keeps knight ahead of archer, which the "unknown key" case below
    // relies on for its tie.
    for (const auto& card : pool_)
        if (std::find(units.begin(), units.end(), card->id) != units.end())
            unitsOnly.push_back(card);
    struct Case {
        std::string sortBy;
        bool ascending;
        std::vector<std::string> ids;
    };
    // For rarity, archer's made-up "odd" ranks lowest, followed by the rare knight, the epic titan
    // and the legendary giant.
    const Case cases[] = {
        {"cost", true, {"archer", "knight", "titan", "giant"}},
        {"cost", false, {"giant", "titan", "knight", "archer"}},  // equal costs in reverse name order
        {"name", true, {"archer", "knight", "titan", "giant"}},   // by character code: "giant" after "Titan"
        // An unknown rarity ranks with the commons.
        {"rarity", true, {"archer", "knight", "titan", "giant"}},
        {"rarity", false, {"giant", "titan", "knight", "archer"}},
        {"unknown key", true, {"knight", "archer", "titan", "giant"}},  // by cost alone, ties as listed
    };
    for (const auto& c : cases) {
        CardFilters filters{.sortBy = c.sortBy, .ascending = c.ascending};
        EXPECT_EQ(idsOf(filterAndSortCards(unitsOnly, filters)), c.ids) << c.sortBy << " " << c.ascending;
    }
    // The types come out as equipment, item, spell, unit. Inside a type the cheaper card is first,
    // so bolt at 0 precedes hall at 4, and archer precedes knight at their shared cost of 3.
    EXPECT_EQ(filtered({.sortBy = "type"}),
              (std::vector<std::string>{"plate", "sword", "bolt", "hall", "archer", "knight", "titan", "giant"}));
}

// The sort key and direction are not filters: clear() must leave them alone, and they must not
// count as active on their own.
TEST(CardFilters, ClearingKeepsTheSort) {
    CardFilters filters{.searchQuery = "x",
                        .type = "unit",
                        .karma = "white",
                        .suit = "clubs",
                        .cost = 2,
                        .rarity = "rare",
                        .sortBy = "name",
                        .ascending = false};
    EXPECT_TRUE(filters.hasActiveFilters());
    filters.clear();
    EXPECT_FALSE(filters.hasActiveFilters());
    EXPECT_EQ(filters.sortBy, "name");
    EXPECT_FALSE(filters.ascending);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    EXPECT_FALSE((CardFilters{.sortBy = "rarity", .ascending = false}.hasActiveFilters()));
    // Cost 0 is a real filter, so the check has to ask whether a cost is set and not whether it is
    // non-zero.
    EXPECT_TRUE(CardFilters{.cost = 0}.hasActiveFilters());
}

}  // namespace
}  // namespace quorvane
