#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_enums.h"

namespace quorvane {

// Poker hands made of game cards, for the spell that pits the top five cards of both decks against each
// other. Weakest first; hands compare by this order before their kickers.
enum class PokerHandRank {
    highCard,
    onePair,
    twoPair,
    threeOfAKind,
    straight,
    flush,
    fullHouse,
    fourOfAKind,
    straightFlush
};

// A game card seen as a playing card.
struct PokerCard {
    int rank = 1;      // 1 to 13; 1 is the lowest card, there is no ace-high
    std::string suit;  // "hearts", "diamonds", "clubs", "spades"; any other text is kept as it is
    std::shared_ptr<const CardModel> card;

    // "J", "Q", "K" for 11 to 13, else the number.
    std::string rankDisplay() const;
    // The rank followed by "♥", "♦", "♣", "♠", or "?" for any other suit.
    std::string display() const;
};

struct PokerHandResult {
    PokerHandRank rank = PokerHandRank::highCard;
    std::vector<int> kickers;  // tie-break ranks in the order they are compared
    std::string description;   // "Two Pair (9s and 4s)"

    bool operator==(const PokerHandResult&) const = default;
};

// A gambit handed to the poker-hand dialog.
struct PokerGambitState {
    std::vector<PokerCard> playerCards;
    std::vector<PokerCard> opponentCards;
    PokerHandResult playerResult;
    PokerHandResult opponentResult;
    int comparison = 0;       // compareHands(playerResult, opponentResult)
    bool revealOnly = false;  // the dialog only shows both hands and closes by itself
};

// The poker-hand dialog's answer.
struct PokerGambitDialogResult {
    std::optional<std::vector<int>> selectedIndices;  // positions of the chosen cards in the winner's five
    bool skipped = false;                             // closed without a choice
    Player seat = Player::player1;                    // the seat whose picks these are
};

// A hero card is its court rank (jack 11, queen 12, king 13); any other card is its cost held within 1
// to 10. The suit is the card's own, or spades when it has none.
PokerCard cardToPokerCard(const std::shared_ptr<const CardModel>& card);

// Ranks a hand of exactly five cards; throws std::invalid_argument for any other count.
PokerHandResult evaluateHand(const std::vector<PokerCard>& cards);

// 1 when a is the stronger hand, -1 when b is, 0 for a tie.
int compareHands(const PokerHandResult& a, const PokerHandResult& b);

}  // namespace quorvane
