#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/socketed_card.h"

namespace quorvane {

class Random;
class UnitOnBoard;

// One seat's side of a match: its cards, its Flow and gold, its mulligan and its five socket slots.
//
// The game state owns both seats' states; the turn loop, the executors, the effect chain, the computer
// player and the views read and change the fields directly. Cards are shared by reference, so removing
// a card from the hand removes that very record.
struct PlayerState {
    static constexpr std::size_t kHandLimit = 6;
    static constexpr std::size_t kSocketSlotCount = 5;

    using CardRef = std::shared_ptr<const CardModel>;

    Player player = Player::player1;
    std::string name;  // shown in log lines and game-over texts, part of socket instance ids
    CardRef championCard;
    CardRef castleCard;         // null: the seat's default castle
    CardRef relicCard;          // null: no relic; set when the match is set up
    std::vector<CardRef> deck;  // the draw pile; index 0 is the top
    std::vector<CardRef> hand;
    std::vector<CardRef> scrapPile;  // the discard pile; cards are appended
    // Hand cards whose play has begun and not yet resolved, one entry per copy: they stay in the hand,
    // shown, until their play takes them, and nothing else may use them meanwhile.
    std::vector<CardRef> cardsBeingPlayed;
    // Unit cards whose summon resolved without a cell, one entry per summon: each is placed once.
    std::vector<CardRef> cardsAwaitingPlacement;
    // The champion and castle once they stand on the board (null before set-up). Shared with the board,
    // so that a fallen champion can still be asked about after it has left the board.
    std::shared_ptr<UnitOnBoard> champion;
    std::shared_ptr<UnitOnBoard> castle;
    int cardsDrawnThisTurn = 0;  // counted by drawCard, cleared at each turn start
    int flow = 0;
    int flowCap = 0;
    // All the Flow that gains the cap does not limit (refunds, discards for Flow, the starting bonus) ever
    // gave this seat; only those may lift Flow above the cap.
    long long flowGrantedPastCap = 0;
    int gold = 0;
    int startingFlowBonus = 0;  // added to Flow once when the game-start effects are done
    bool isFirstTurn = true;    // until the seat's first turn start
    bool mulliganUsed = false;  // also: the seat is done with the mulligan phase
    std::array<std::optional<SocketedCard>, kSocketSlotCount> sockets;

    // The deck comes already shuffled by the match.
    PlayerState(Player player, std::string name, CardRef championCard, CardRef castleCard, std::vector<CardRef> deck);

    // Cards and resources.

    // Moves the top card of the deck to the end of the hand and returns it; null on an empty deck.
    CardRef drawCard();
    // Whether the hand holds a copy of the card that no play has taken (see cardsBeingPlayed).
    bool hasFreeCopyInHand(const CardRef& card) const;
    // Moves the card's first occurrence in the hand to the scrap pile; false (and no change) when the
    // hand holds no free copy of it. Cards are taken by value so that callers may pass a hand entry itself.
    bool discardCard(CardRef card);
    void addGold(int amount);
    // Gold never goes below 0, and a negative amount gains nothing.
    void spendGold(int amount);
    // Flow is held within 0 and the cap, so any spend also cuts a Flow above the cap back to it.
    void spendFlow(int amount);
    // A gain the Flow cap does not limit; a negative amount lowers Flow (not below 0).
    void gainFlowPastCap(long long amount);
    // Once per match for 1 Flow: the hand goes back under the deck, the deck is shuffled and four new
    // cards are drawn. The player-facing reason when refused.
    std::optional<std::string> mulligan(Random& random);
    // Every check of `mulligan`, changing nothing.
    std::optional<std::string> checkMulligan() const;
    // How many cards the seat must discard at the end of its turn.
    int cardsToDiscard() const;
    // The champion stands (or stood) on the board and has no HP left. A champion not yet placed is alive.
    bool isDead() const;
    // The castle stands (or stood) on the board and has no HP left.
    bool castleDestroyed() const;

    // Socket slots.

    // Puts a card from the hand into an empty slot (0 to 4); false (and no change) when the index is out
    // of range, the slot is taken or the hand holds no free copy of the card. Trigger cards always go face down.
    bool socketCard(CardRef card, int slotIndex, int turn, std::optional<bool> faceUp = std::nullopt);
    // Whether `socketCard` would put the card into the slot.
    bool canSocketCard(const CardRef& card, int slotIndex) const;
    // The filled slots in slot order; the pointers reach the slots themselves.
    std::vector<SocketedCard*> getSocketedCards();
    std::vector<const SocketedCard*> getSocketedCards() const;
    int occupiedSocketCount() const;
    int emptySocketCount() const;
    bool hasEmptySocketSlot() const;
    // -1 when all slots are filled.
    int firstEmptySlotIndex() const;
    // false for an empty slot, else the socketed card's own answer; throws std::out_of_range for an index
    // outside 0 to 4.
    bool toggleSocketEnabled(int slotIndex);
    void exitAllSocketCooldowns();
    void resetSocketsTurnState();
    // The socketed cards that may fire now, in slot order.
    std::vector<SocketedCard*> getReadyTriggers(int turn);
    // The continuous socketed cards lying face up, in slot order.
    std::vector<SocketedCard*> getActiveContinuousSockets();
};

}  // namespace quorvane
