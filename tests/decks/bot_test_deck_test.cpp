/*
 * Builds bot decks from made-up card pools with seeded Random objects and checks the card list,
 * the chosen leaders, the log lines and the upload JSON. The flat list of ids is first tallied
 * into copies per id, then summed by id prefix, so a card's kind is read from its id and never
 * looked up in the pool. The prefixes given to addCards and those in the expectations therefore
 * have to change together.
 */
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "deck_cards.h"
#include "decks/bot_test_deck.h"
#include "decks/random_deck.h"
#include "foundation/random.h"

namespace quorvane {
namespace {

using testing::addCards;
using testing::deckCard;

std::map<std::string, int> copiesOf(const BotTestDeck& deck) {
    std::map<std::string, int> copies;
    for (const auto& id : deck.cardIds)
        ++copies[id];
    return copies;
}

// Kinds are told apart by the start of the id alone, so one pool prefix must not begin with
// another. With unit01 three times, unit02 twice and spell01 once, the prefix "unit" gives 5.
int kindTotal(const std::map<std::string, int>& copies, const std::string& prefix) {
    int total = 0;
    for (const auto& [id, count] : copies)
        if (id.starts_with(prefix))
            total += count;
    return total;
}

// Heroes, castles and tokens carry the type "unit" too, so a builder choosing by type alone would
// draw them into the unit share.
CardPool botPool(int units) {
    CardPool pool;
    addCards(pool, "unit", units, {.type = "unit"});
    addCards(pool, "spell", 30, {.type = "spell", .withStats = false});
    addCards(pool, "item", 8, {.type = "item", .withStats = false});
    addCards(pool, "socket", 10, {.type = "socket", .withStats = false});
    addCards(pool, "hero", 2, {.type = "unit", .hero = true});
    addCards(pool, "castle", 2, {.type = "unit", .castle = true});
    addCards(pool, "token", 5, {.type = "unit", .rarity = "token"});
    return pool;
}

// Each kind gets its share of the drawn size, units at most 3 copies, and nothing of a token, hero or
// castle enters the list; the share of every size the draws give is met exactly.
TEST(BotTestDeck, FillsEachKindsShareOfTheDrawnSize) {
    const CardPool pool = botPool(40);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        std::vector<std::string> lines;
        const BotTestDeck deck = BotTestDeck::build(pool, random, [&](const std::string& l) { lines.push_back(l); });
        SCOPED_TRACE(deck.targetSize);
        const RandomDeckQuotas quotas = RandomDeckQuotas::forSize(deck.targetSize);
        const auto copies = copiesOf(deck);
        EXPECT_EQ(kindTotal(copies, "unit"), quotas.units);
        EXPECT_EQ(kindTotal(copies, "spell"), quotas.spells);
        EXPECT_EQ(kindTotal(copies, "item"), quotas.items);
        EXPECT_EQ(kindTotal(copies, "socket"), quotas.sockets);
        EXPECT_EQ(static_cast<int>(deck.cardIds.size()), deck.targetSize);
        for (const auto& [id, count] : copies) {
            EXPECT_FALSE(id.starts_with("token") || id.starts_with("hero") || id.starts_with("castle")) << id;
            // The chain reads units 3, items 1, and 2 for what is left, here spells and sockets.
            EXPECT_LE(count, id.starts_with("unit") ? 3 : id.starts_with("item") ? 1 : 2) << id;
        }
        EXPECT_TRUE(deck.championId.starts_with("hero"));
        EXPECT_TRUE(deck.castleId.starts_with("castle"));
        // Stops the test here when a line is missing, because lines[0] and lines[1] are read next.
        ASSERT_EQ(lines.size(), 2u);
        // The 40 units leave out the 9 other cards of type "unit": 2 heroes, 2 castles and 5
        // tokens.
        EXPECT_EQ(lines[0], "Card pools: 40 units, 30 spells, 8 items, 10 sockets, 2 champions, 2 castles");
        EXPECT_EQ(lines[1], "Built deck: " + std::to_string(deck.cardIds.size()) + " cards (target was " +
                                std::to_string(deck.targetSize) + ")");
    }
}

// Too few units for 60 cards: random unit copies fill up, never beyond 4 of one, and once every unit is
// at 4 the 500 draws run out below 60.
TEST(BotTestDeck, AShortUnitListStopsBelowSixtyWithAtMostFourCopies) {
    CardPool pool;
    addCards(pool, "unit", 5, {.type = "unit"});
    addCards(pool, "spell", 4, {.type = "spell", .withStats = false});
    Random random(3);
    const BotTestDeck deck = BotTestDeck::build(pool, random);
    const auto copies = copiesOf(deck);
    // Five units at 4 copies make 20 and four spells at 2 copies make 8, which gives the 28 cards
    // expected below.
    EXPECT_EQ(kindTotal(copies, "unit"), 20);
    EXPECT_EQ(kindTotal(copies, "spell"), 8);
    EXPECT_EQ(deck.cardIds.size(), 28u);
    for (const auto& [id, count] : copies)
        EXPECT_LE(count, id.starts_with("unit") ? 4 : 2) << id;
    EXPECT_EQ(deck.championId, "");
    EXPECT_EQ(deck.castleId, "");
    EXPECT_FALSE(deck.relicId);
}

TEST(BotTestDeck, TheUploadBodyKeepsItsKeyOrderAndNamesARelicOnlyWhenThereIsOne) {
    BotTestDeck deck;
    deck.championId = "hero01";
    deck.cardIds = {"unit01", "unit01"};
    // Comparing the dumped text pins the key order as well as the values. A missing castle is
    // written as an empty string, while a missing relic leaves its key out.
    EXPECT_EQ(deck.uploadBody().dump(),
              R"({"deckName":"Bot Test Deck","kingCardId":"hero01","castleCardId":"","cardIds":["unit01","unit01"]})");
    CardPool pool = botPool(40);
    pool.push_back(deckCard({.id = "relic01", .type = "relic", .withStats = false}));
    Random random(9);
    const BotTestDeck withRelic = BotTestDeck::build(pool, random);
    EXPECT_EQ(withRelic.relicId, "relic01");
    EXPECT_EQ(copiesOf(withRelic).count("relic01"), 0u);
    const Json body = withRelic.uploadBody();
    // The relic key has to come last, after the four keys that are present in both bodies.
    EXPECT_EQ(body.back(), Json::array({"relic01"}));
    EXPECT_EQ(std::prev(body.end()).key(), "relicCardIds");
}

}  // namespace
}  // namespace quorvane
