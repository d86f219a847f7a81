/*
 * Turns game cards into playing cards, sorts five of them into a poker category and orders two
 * such results. cardToPokerCard supplies the ranks and suits that evaluateHand reads. evaluateHand
 * tests the categories from strongest to weakest and returns at the first match, so a later test
 * may rely on the earlier ones having failed. The kickers list the deciding ranks by weight;
 * compareHands goes by category first and kickers second, so suits never break a tie.
 */
#include "model/poker_hand.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>

namespace quorvane {
namespace {

// How a rank reads in a hand's description: "Jack", "Queen", "King" or the number.
std::string rankName(int rank) {
    switch (rank) {
        case 11:
            return "Jack";
        case 12:
            return "Queen";
        case 13:
            return "King";
        default:
            return std::to_string(rank);
    }
}

std::string suitName(const std::string& suit) {
    if (suit == "hearts")
        return "Hearts";
    if (suit == "diamonds")
        return "Diamonds";
    if (suit == "clubs")
        return "Clubs";
    if (suit == "spades")
        return "Spades";
    return suit;
}

}  // namespace

std::string PokerCard::rankDisplay() const {
    switch (rank) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return std::to_string(rank);
    }
}

std::string PokerCard::display() const {
    std::string symbol = "?";
    if (suit == "hearts")
        symbol = "♥";
    else if (suit == "diamonds")
        symbol = "♦";
    else if (suit == "clubs")
        symbol = "♣";
    else if (suit == "spades")
        symbol = "♠";
    return rankDisplay() + symbol;
}

PokerCard cardToPokerCard(const std::shared_ptr<const CardModel>& card) {
    PokerCard result;
    const std::optional<std::string> heroRank = card->stats ? card->stats->heroRank : std::nullopt;
    // An absent hero rank equals none of these texts, so such a card falls through to its cost:
    // cost 0 becomes rank 1 and cost 12 becomes rank 10, which leaves 11 to 13 to heroes.
    if (heroRank == "jack")
        result.rank = 11;
    else if (heroRank == "queen")
        result.rank = 12;
    else if (heroRank == "king")
        result.rank = 13;
    else
        result.rank = std::clamp(card->cost, 1, 10);
    // Only the card's own suit counts here, not the one in its statistics.
    result.suit = card->suit.value_or("spades");
    result.card = card;
    return result;
}

PokerHandResult evaluateHand(const std::vector<PokerCard>& cards) {
    if (cards.size() != 5)
        throw std::invalid_argument("evaluateHand needs five cards, got " + std::to_string(cards.size()));

    std::vector<int> ranks;
    for (const PokerCard& card : cards)
        ranks.push_back(card.rank);
    // Highest first: the straight test, the high card and the order of the kickers depend on this.
    std::sort(ranks.begin(), ranks.end(), std::greater<>());

    // Walked from the highest rank down: wherever a rank with n cards is asked for, the highest is taken.
    std::map<int, int, std::greater<>> counts;
    for (int rank : ranks)
        ++counts[rank];
    // The ranks held by exactly `count` cards, highest first.
    auto ranksWithCount = [&](int count) {
        std::vector<int> found;
        for (const auto& [rank, n] : counts)
            if (n == count)
                found.push_back(rank);
        return found;
    };
    // Drops every copy of the excluded ranks and keeps the rest in descending order: 9 9 7 4 2
    // without 9 leaves 7 4 2.
    auto ranksOtherThan = [&](std::initializer_list<int> excluded) {
        std::vector<int> rest;
        for (int rank : ranks)
            if (std::find(excluded.begin(), excluded.end(), rank) == excluded.end())
                rest.push_back(rank);
        return rest;
    };
    auto withKickers = [](std::vector<int> head, const std::vector<int>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };

    const bool flush =
        std::all_of(cards.begin(), cards.end(), [&](const PokerCard& card) { return card.suit == cards.front().suit; });
    // Each rank must be one below the one before it, so a repeated rank breaks the run: 5 4 3 2 1
    // is a straight, 13 12 11 10 1 is not.
    bool straight = true;
    for (std::size_t i = 1; i < ranks.size(); ++i)
        if (ranks[i] != ranks[i - 1] - 1)
            straight = false;

    const int high = ranks.front();
    const std::vector<int> fours = ranksWithCount(4);
    const std::vector<int> threes = ranksWithCount(3);
    const std::vector<int> pairs = ranksWithCount(2);

    if (flush && straight)
        return {PokerHandRank::straightFlush, {high}, "Straight Flush (" + std::to_string(high) + " high)"};
    if (!fours.empty()) {
        const int four = fours.front();
        return {PokerHandRank::fourOfAKind,
                {four, ranksOtherThan({four}).front()},
                "Four of a Kind (" + rankName(four) + "s)"};
    }
    // Tested before the flush because cards of one suit may repeat a rank: 9 9 9 4 4 all in hearts
    // is a full house.
    if (!threes.empty() && !pairs.empty())
        return {PokerHandRank::fullHouse,
                {threes.front(), pairs.front()},
                "Full House (" + rankName(threes.front()) + "s full of " + rankName(pairs.front()) + "s)"};
    if (flush)
        return {PokerHandRank::flush, ranks, "Flush (" + suitName(cards.front().suit) + ")"};
    if (straight)
        return {PokerHandRank::straight, {high}, "Straight (" + std::to_string(high) + " high)"};
    // A pair beside the three has already returned as a full house, so two different ranks are
    // left as kickers.
    if (!threes.empty()) {
        const int three = threes.front();
        return {PokerHandRank::threeOfAKind, withKickers({three}, ranksOtherThan({three})),
                "Three of a Kind (" + rankName(three) + "s)"};
    }
    // The descending map yields the higher pair first: 4 4 9 9 13 gives the kickers 9, 4, 13, so
    // the odd king counts last.
    if (pairs.size() == 2) {
        const int highPair = pairs[0], lowPair = pairs[1];
        return {PokerHandRank::twoPair,
                {highPair, lowPair, ranksOtherThan({highPair, lowPair}).front()},
                "Two Pair (" + rankName(highPair) + "s and " + rankName(lowPair) + "s)"};
    }
    if (!pairs.empty()) {
        const int pair = pairs.front();
        return {PokerHandRank::onePair, withKickers({pair}, ranksOtherThan({pair})), "Pair of " + rankName(pair) + "s"};
    }
    return {PokerHandRank::highCard, ranks, "High Card (" + rankName(high) + ")"};
}

int compareHands(const PokerHandResult& a, const PokerHandResult& b) {
    if (a.rank != b.rank)
        return a.rank > b.rank ? 1 : -1;
    // The shorter length keeps the index in range for both lists. Two pairs of 7 with kickers 7 13
    // 5 2 and 7 13 4 3 are decided at the third entry, 5 over 4.
    const std::size_t shared = std::min(a.kickers.size(), b.kickers.size());
    for (std::size_t i = 0; i < shared; ++i)
        if (a.kickers[i] != b.kickers[i])
            return a.kickers[i] > b.kickers[i] ? 1 : -1;
    return 0;
}

}  // namespace quorvane
