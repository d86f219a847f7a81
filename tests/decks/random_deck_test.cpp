/*
 * Tests how random decks are built from a pool, both into a DeckDraft and as a plain list of cards
 * for a match. A size from 60 to 100 is drawn and split into quotas for units, spells, items and
 * sockets; each kind is then taken with a few copies per card, and units fill a deck that is still
 * below 60. Since the outcome depends on the seed, most checks state rules that must hold over a
 * range of seeds. The two builders differ in the filling: the draft keeps to copy limits, while
 * the match deck may go beyond them.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "deck_cards.h"
#include "decks/random_deck.h"
#include "foundation/random.h"

namespace quorvane {
namespace {

using testing::addCards;
using testing::deckCard;
using testing::DeckCardRecipe;
using testing::poolOf;

TEST(RandomDeckSize, QuotasSplitTheSize) {
    struct Case {
        int size, units, spells, items, sockets;
    };
    // Units take 60 %, spells 25 % and items 5 %, each rounded to the nearest whole, and sockets
    // get the rest so that the parts add up to the size. For 70 that is 42, 17.5 rounded to 18,
    // 3.5 rounded to 4, and 70 - 64 = 6 sockets, not the 7 that a plain 10 % would give.
    const Case cases[] = {{60, 36, 15, 3, 6}, {70, 42, 18, 4, 6}, {100, 60, 25, 5, 10}, {62, 37, 16, 3, 6}};
    for (const auto& c : cases) {
        auto quotas = RandomDeckQuotas::forSize(c.size);
        EXPECT_EQ(quotas.units, c.units) << c.size;
        EXPECT_EQ(quotas.spells, c.spells) << c.size;
        EXPECT_EQ(quotas.items, c.items) << c.size;
        EXPECT_EQ(quotas.sockets, c.sockets) << c.size;
    }
    EXPECT_EQ(randomDeckSize(0.0), 60);
    // The draw leans towards small decks: the middle of the range gives 65, not the midpoint 80,
    // while a value just below 1 still reaches 100.
    EXPECT_EQ(randomDeckSize(0.5), 65);
    EXPECT_EQ(randomDeckSize(0.9999999), 100);
}

// Everything a deck can be built from, with more than enough of each kind for a deck of 100.
std::shared_ptr<const CardPool> richPool() {
    CardPool pool;
    // For a deck of 100 the plain units alone offer 30 × 3 = 90 copies for a quota of 60, spells
    // 20 × 2 = 40 for 25, sockets 8 × 2 = 16 for 10, and items 6 × 1 = 6 for 5. Shrinking these
    // numbers can leave a quota unfilled and break the tests that expect exact splits.
    addCards(pool, "unit", 30, {.type = "unit"});
    addCards(pool, "arcana", 4, {.type = "unit", .majorArcana = true, .deckLimit = 3});
    addCards(pool, "pair", 3, {.type = "unit", .deckLimit = 2});
    addCards(pool, "spell", 20, {.type = "spell", .withStats = false});
    addCards(pool, "socket", 8, {.type = "lumenar_socket", .withStats = false, .deckLimit = 2});
    addCards(pool, "item", 6, {.type = "equipment", .withStats = false});
    addCards(pool, "hero", 3, {.type = "unit", .hero = true});
    addCards(pool, "castle", 2, {.type = "unit", .castle = true});
    addCards(pool, "relic", 2, {.type = "relic", .withStats = false});
    // Tokens, like the heroes and castles above, have the type "unit", so a choice by type alone
    // would let them into the deck.
    addCards(pool, "token", 5, {.type = "unit", .rarity = "token"});
    addCards(pool, "trap", 5, {.type = "trap", .withStats = false});
    return poolOf(std::move(pool));
}

int copiesWithPrefix(const DeckDraft& draft, const std::string& prefix) {
    int copies = 0;
    for (const auto& [id, count] : draft.cardCounts)
        if (id.starts_with(prefix))
            copies += count;
    return copies;
}

TEST(RandomDeck, RichPoolGivesALegalDeckSplitByTheQuotas) {
    const auto pool = richPool();
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DeckDraft draft(pool, "Old Name");
        // The draft starts with a name and two copies of a spell so that composing has to replace
        // both; cards left over would add to the spell count checked below.
        draft.cardCounts = {{"spell01", 2}};
        Random random(seed);
        composeRandomDeck(draft, random);

        EXPECT_EQ(draft.deckName, "Random Deck");
        EXPECT_TRUE(draft.selectedChampionId && draft.selectedChampionId->starts_with("hero"));
        EXPECT_TRUE(draft.selectedCastleId && draft.selectedCastleId->starts_with("castle"));
        EXPECT_TRUE(draft.selectedRelicId && draft.selectedRelicId->starts_with("relic"));
        EXPECT_TRUE(draft.isValid());

        const int total = draft.totalCards();
        ASSERT_GE(total, 60);
        ASSERT_LE(total, 100);
        // The quotas are worked out again from the finished total. This holds only because the
        // rich pool fills each quota completely, which makes the total equal to the drawn size.
        const auto quotas = RandomDeckQuotas::forSize(total);
        EXPECT_EQ(copiesWithPrefix(draft, "unit") + copiesWithPrefix(draft, "arcana") + copiesWithPrefix(draft, "pair"),
                  quotas.units);
        EXPECT_EQ(copiesWithPrefix(draft, "spell"), quotas.spells);
        EXPECT_EQ(copiesWithPrefix(draft, "item"), quotas.items);
        EXPECT_EQ(copiesWithPrefix(draft, "socket"), quotas.sockets);

        int partialUnits = 0;  // only the card that meets the unit quota may get fewer copies than allowed
        for (const auto& [id, count] : draft.cardCounts) {
            auto card = draft.getCard(id);
            ASSERT_TRUE(card) << id;
            EXPECT_FALSE(card->stats && (card->stats->isHeroUnit || card->stats->isCastle)) << id;
            EXPECT_TRUE(card->rarity != "token" && card->type != "relic" && card->type != "trap") << id;
            // Units come with up to three copies, items with one, spells and sockets with two, and
            // the card's own limit can lower that: an arcana gets min(3, 1) = 1, a pair card
            // min(3, 2) = 2.
            const int perCard = card->isUnit() ? 3 : (card->isItem() ? 1 : 2);
            const int allowed = std::min(perCard, copyLimit(*card));
            EXPECT_GE(count, 1) << id;
            EXPECT_LE(count, allowed) << id;
            // With plain units alone, a quota of 37 would be twelve cards with three copies and
            // one card with a single copy.
            if (card->isUnit() && count < allowed)
                ++partialUnits;
        }
        EXPECT_LE(partialUnits, 1);
    }
}

TEST(RandomDeck, KillRewardItemsAreTakenFirst) {
    CardPool pool;
    addCards(pool, "unit", 20, {.type = "unit"});
    addCards(pool, "plain", 8, {.type = "item", .withStats = false});
    // The kill trigger stands second in the list, so looking only at a card's first trigger would
    // miss it. The item quota is at least 3 with one copy per item, so both reward cards fit into
    // a deck of each size.
    addCards(pool, "reward", 2,
             {.type = "item", .withStats = false, .effectTriggers = {"on_play", "on_equipped_unit_kills"}});
    const auto shared = poolOf(std::move(pool));
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        DeckDraft draft(shared);
        Random random(seed);
        composeRandomDeck(draft, random);
        EXPECT_EQ(draft.getCardCount("reward01"), 1) << seed;
        EXPECT_EQ(draft.getCardCount("reward02"), 1) << seed;
    }
}

TEST(RandomDeck, ThinPoolIsFilledUpToSixtyWithUnits) {
    CardPool pool;
    addCards(pool, "unit", 20, {.type = "unit"});
    addCards(pool, "arcana", 5, {.type = "unit", .majorArcana = true});
    addCards(pool, "hero", 1, {.type = "unit", .hero = true});
    const auto shared = poolOf(std::move(pool));
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DeckDraft draft(shared);
        Random random(seed);
        composeRandomDeck(draft, random);
        // Twenty units with four copies and five arcana with one make 85 possible copies, so the
        // fill has room to stop at exactly 60.
        EXPECT_EQ(draft.totalCards(), 60);  // units alone never reach 60 through their 60 % quota
        for (int i = 1; i <= 5; ++i)
            EXPECT_LE(draft.getCardCount("arcana0" + std::to_string(i)), 1);
        EXPECT_EQ(draft.getCardCount("hero01"), 0);
        EXPECT_FALSE(draft.selectedCastleId);
        EXPECT_FALSE(draft.selectedRelicId);
        std::vector<std::string> codes;
        for (const auto& issue : draft.validationIssues())
            codes.push_back(issue.code);
        // The champion is not reported missing, because the pool's one hero became the pick
        // although it may not serve as a filler unit. The pool offers no castle, spell or relic.
        EXPECT_EQ(codes, (std::vector<std::string>{"NO_CASTLE_SELECTED", "NO_SPELLS", "NO_RELIC_SELECTED"}));
    }
}

TEST(RandomDeck, FillStopsWhenNoUnitCanTakeAnotherCopy) {
    CardPool pool;
    addCards(pool, "arcana", 6, {.type = "unit", .majorArcana = true});
    addCards(pool, "spell", 3, {.type = "spell", .withStats = false});
    DeckDraft draft(poolOf(std::move(pool)));
    Random random(7);
    composeRandomDeck(draft, random);
    // Six arcana with one copy and three spells with two make 12 cards. As no unit can take
    // another copy, the fill has to give up below 60; otherwise it would never end.
    EXPECT_EQ(copiesWithPrefix(draft, "arcana"), 6);
    EXPECT_EQ(copiesWithPrefix(draft, "spell"), 6);
    EXPECT_EQ(draft.validationIssues().front().code, "DECK_TOO_SMALL");
}

// ---- The match deck of a seat without a deck of its own ----

int countWithPrefix(const CardPool& deck, const std::string& prefix) {
    // rfind from position 0 can match only at the very start, which makes it a prefix test.
    return static_cast<int>(
        std::count_if(deck.begin(), deck.end(), [&](const auto& card) { return card->id.rfind(prefix, 0) == 0; }));
}

TEST(RandomMatchDeck, RichPoolSplitsTheDrawnSizeByTheQuotasAndLeavesOutSpecialCards) {
    // The pool is copied out because the shared pointer from richPool() is a temporary; a
    // reference into it would dangle.
    const CardPool pool = *richPool();
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random random(seed);
        const CardPool deck = buildRandomMatchDeck(pool, random);
        ASSERT_GE(deck.size(), 60u) << seed;
        ASSERT_LE(deck.size(), 100u) << seed;
        const RandomDeckQuotas quotas = RandomDeckQuotas::forSize(static_cast<int>(deck.size()));
        EXPECT_EQ(countWithPrefix(deck, "spell"), quotas.spells) << seed;
        for (const char* special : {"hero", "castle", "token", "relic"})
            EXPECT_EQ(countWithPrefix(deck, special), 0) << special;
    }
}

TEST(RandomMatchDeck, SameSeedSameDeck) {
    const CardPool pool = *richPool();
    // Two generators are needed, since building a deck moves a generator's state on. The
    // comparison covers the order of the cards as well as their number.
    Random first(7), second(7);
    EXPECT_EQ(buildRandomMatchDeck(pool, first), buildRandomMatchDeck(pool, second));
}

TEST(RandomMatchDeck, ThinPoolsFillUpToSixtyOnlyWithUnits) {
    CardPool unitsOnly;
    addCards(unitsOnly, "unit", 10, {.type = "unit"});
    Random random(3);
    const CardPool deck = buildRandomMatchDeck(unitsOnly, random);
    EXPECT_EQ(deck.size(), 60u);  // 30 from three copies each, 30 drawn at random beyond that limit

    CardPool noUnits;
    addCards(noUnits, "spell", 5, {.type = "spell", .withStats = false});
    EXPECT_EQ(buildRandomMatchDeck(noUnits, random).size(), 10u);  // two copies each, nothing to fill with
}

TEST(RandomMatchDeck, KillRewardItemsFillTheItemQuotaFirst) {
    CardPool pool;
    addCards(pool, "unit", 30, {.type = "unit"});
    addCards(pool, "plain_item", 10, {.type = "item", .withStats = false});
    addCards(pool, "kill_item", 3, {.type = "item", .withStats = false, .effectTriggers = {"on_equipped_unit_kills"}});
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Random random(seed);
        const CardPool deck = buildRandomMatchDeck(pool, random);
        // Three is the most that can be expected for every seed, as a deck of 60 has an item quota
        // of just 3.
        EXPECT_EQ(countWithPrefix(deck, "kill_item"), 3) << seed;
    }
}

}  // namespace
}  // namespace quorvane
