/*
 * Follows a game card through the poker rules: cardToPokerCard turns it into a rank and suit,
 * evaluateHand sorts five such cards into a kind of hand with kickers and a description, and
 * compareHands orders two of those results. Ranks run from 1 to 13, with 1 as the lowest card and
 * never above the king. The tests are tables of cases, and the hand helper builds evaluator input
 * directly, without any game card behind it.
 */
#include "model/poker_hand.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// suits is read at the index of each rank, so it must be at least as long as ranks; a longer list
// is fine, as with four ranks and kMixed. The card pointer stays null because evaluation does not
// need it.
std::vector<PokerCard> hand(const std::vector<int>& ranks, const std::vector<std::string>& suits) {
    std::vector<PokerCard> cards;
    for (std::size_t i = 0; i < ranks.size(); ++i)
        cards.push_back(PokerCard{ranks[i], suits[i], nullptr});
    return cards;
}

// Hearts appears twice and four suits are present, so no hand built with this list can be a flush.
const std::vector<std::string> kMixed{"hearts", "spades", "clubs", "diamonds", "hearts"};
const std::vector<std::string> kAllHearts(5, "hearts");

TEST(PokerHand, GameCardsBecomePlayingCards) {
    struct Case {
        const char* label;
        int cost;
        std::optional<std::string> heroRank;
        std::optional<std::string> suit;
        std::optional<std::string> statsSuit;
        int rank;
        std::string expectedSuit;
    };
    // A hero rank of jack, queen or king gives 11, 12 or 13 whatever the cost. Otherwise the cost
    // is held between 1 and 10, so 0 becomes 1 and 14 becomes 10. The match is case-sensitive:
    // "Queen" falls back to the cost of 6. A suit found just in the stats is ignored.
    const std::vector<Case> cases{
        {"queen ignores cost", 3, "queen", "hearts", std::nullopt, 12, "hearts"},
        {"jack", 8, "jack", "clubs", std::nullopt, 11, "clubs"},
        {"king", 0, "king", "diamonds", std::nullopt, 13, "diamonds"},
        {"cost 0 is the lowest card", 0, std::nullopt, "hearts", std::nullopt, 1, "hearts"},
        {"cost 14 is held at 10", 14, std::nullopt, "hearts", std::nullopt, 10, "hearts"},
        {"other hero rank text", 6, "Queen", "hearts", std::nullopt, 6, "hearts"},
        {"no suit of its own is a spade", 5, std::nullopt, std::nullopt, "hearts", 5, "spades"},
        {"an odd suit is kept", 5, std::nullopt, "stars", std::nullopt, 5, "stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto card = std::make_shared<CardModel>();
        card->cost = c.cost;
        card->suit = c.suit;
        // stats stays empty unless a case needs it, so the plain rows also cover cards that have
        // no stats.
        if (c.heroRank || c.statsSuit) {
            card->stats.emplace();
            card->stats->heroRank = c.heroRank;
            card->stats->suit = c.statsSuit;
        }
        std::shared_ptr<const CardModel> shared = card;
        PokerCard poker = cardToPokerCard(shared);
        EXPECT_EQ(poker.rank, c.rank);
        EXPECT_EQ(poker.suit, c.expectedSuit);
        EXPECT_EQ(poker.card, shared);
    }
}

TEST(PokerHand, RanksEveryKindOfHand) {
    struct Case {
        std::vector<int> ranks;
        std::vector<std::string> suits;
        PokerHandRank rank;
        std::vector<int> kickers;
        std::string description;
    };
    // Kickers list the larger group first and then go by falling rank: 5, 9, 5, 9, 5 gives {5, 9}
    // although 9 is higher. A straight keeps its top card alone. Many rows are unsorted, so
    // evaluation may not depend on the order of the cards. In the texts a straight names its top
    // card by number, the other hands name face cards by word, and an unknown suit is printed as
    // it stands.
    const std::vector<Case> cases{
        {{13, 12, 11, 10, 9}, kAllHearts, PokerHandRank::straightFlush, {13}, "Straight Flush (13 high)"},
        {{5, 9, 5, 5, 5}, kMixed, PokerHandRank::fourOfAKind, {5, 9}, "Four of a Kind (5s)"},
        {{5, 9, 5, 9, 5}, kMixed, PokerHandRank::fullHouse, {5, 9}, "Full House (5s full of 9s)"},
        {{12, 12, 12, 11, 11}, kMixed, PokerHandRank::fullHouse, {12, 11}, "Full House (Queens full of Jacks)"},
        {{2, 9, 4, 13, 7}, kAllHearts, PokerHandRank::flush, {13, 9, 7, 4, 2}, "Flush (Hearts)"},
        {{2, 9, 4, 13, 7},
         std::vector<std::string>(5, "stars"),
         PokerHandRank::flush,
         {13, 9, 7, 4, 2},
         "Flush (stars)"},
        {{13, 12, 11, 10, 9}, kMixed, PokerHandRank::straight, {13}, "Straight (13 high)"},
        {{3, 1, 5, 2, 4}, kMixed, PokerHandRank::straight, {5}, "Straight (5 high)"},
        {{7, 2, 7, 11, 7}, kMixed, PokerHandRank::threeOfAKind, {7, 11, 2}, "Three of a Kind (7s)"},
        {{9, 4, 9, 4, 13}, kMixed, PokerHandRank::twoPair, {9, 4, 13}, "Two Pair (9s and 4s)"},
        {{3, 13, 3, 13, 6}, kMixed, PokerHandRank::twoPair, {13, 3, 6}, "Two Pair (Kings and 3s)"},
        {{7, 2, 7, 10, 12}, kMixed, PokerHandRank::onePair, {7, 12, 10, 2}, "Pair of 7s"},
        {{11, 2, 4, 6, 8}, kMixed, PokerHandRank::highCard, {11, 8, 6, 4, 2}, "High Card (Jack)"},
        // No wrap-around: 1 is the lowest card only.
        {{1, 2, 3, 4, 13}, kMixed, PokerHandRank::highCard, {13, 4, 3, 2, 1}, "High Card (King)"},
        // Five cards of one rank (duplicates in a deck) are neither four of a kind nor a full house.
        {{6, 6, 6, 6, 6}, kMixed, PokerHandRank::highCard, {6, 6, 6, 6, 6}, "High Card (6)"},
        {{6, 6, 6, 6, 6}, kAllHearts, PokerHandRank::flush, {6, 6, 6, 6, 6}, "Flush (Hearts)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PokerHandResult result = evaluateHand(hand(c.ranks, c.suits));
        EXPECT_EQ(result.rank, c.rank);
        EXPECT_EQ(result.kickers, c.kickers);
        EXPECT_EQ(result.description, c.description);
    }
}

// The size is checked before any ranking, for the empty hand as well as for four cards.
TEST(PokerHand, RefusesAHandThatIsNotFiveCards) {
    EXPECT_THROW(evaluateHand({}), std::invalid_argument);
    EXPECT_THROW(evaluateHand(hand({1, 2, 3, 4}, kMixed)), std::invalid_argument);
}

TEST(PokerHand, ComparesRankFirstThenKickers) {
    // Mixed suits keep a flush out of these hands, which is why the flush row below calls
    // evaluateHand itself.
    auto evaluate = [](const std::vector<int>& ranks) { return evaluateHand(hand(ranks, kMixed)); };
    struct Case {
        const char* label;
        PokerHandResult a, b;
        int expected;
    };
    // The result is -1, 0 or 1. The kind of hand decides first, so threes and twos beat a pair of
    // kings; kickers matter within one kind, where {13, 9, 5, 2} loses to {13, 9, 5, 3} at the
    // last place. The final row writes its results by hand, because evaluated pairs carry four
    // kickers and would not differ in length.
    const std::vector<Case> cases{
        {"pair of kings, lower last kicker", evaluate({13, 13, 9, 5, 2}), evaluate({13, 13, 9, 5, 3}), -1},
        {"pair of kings, higher last kicker", evaluate({13, 13, 9, 5, 3}), evaluate({13, 13, 9, 5, 2}), 1},
        {"tie", evaluate({13, 13, 9, 5, 2}), evaluate({13, 13, 9, 5, 2}), 0},
        {"low two pair beats high pair", evaluate({3, 3, 2, 2, 4}), evaluate({13, 13, 12, 11, 10}), 1},
        {"flush beats straight", evaluateHand(hand({2, 4, 6, 8, 10}, kAllHearts)), evaluate({13, 12, 11, 10, 9}), 1},
        {"kickers of unequal length compare the shared part",
         {PokerHandRank::onePair, {7, 5}, ""},
         {PokerHandRank::onePair, {7, 5, 3}, ""},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(compareHands(c.a, c.b), c.expected);
    }
}

TEST(PokerHand, CardTexts) {
    struct Case {
        int rank;
        std::string suit;
        std::string rankDisplay, display;
    };
    // Ranks 11 to 13 show as letters and the lowest card as a plain 1, not as an ace. A suit
    // without a symbol shows a question mark.
    const std::vector<Case> cases{
        {1, "stars", "1", "1?"},  {10, "hearts", "10", "10♥"}, {11, "diamonds", "J", "J♦"},
        {12, "clubs", "Q", "Q♣"}, {13, "spades", "K", "K♠"},
    };
    for (const Case& c : cases) {
        PokerCard card{c.rank, c.suit, nullptr};
        EXPECT_EQ(card.rankDisplay(), c.rankDisplay);
        EXPECT_EQ(card.display(), c.display);
    }
}

}  // namespace
}  // namespace quorvane
