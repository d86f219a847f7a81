#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/json.h"
#include "model/card_model.h"
#include "model/game_enums.h"

namespace quorvane {

// A card lying in one of a seat's five socket slots, with the run-time state of that placement.
//
// Socket cards come in two kinds, told by the card's socket configuration: trigger cards ("one_shot"),
// which wait face down and fire once when their condition comes, and continuous cards, which work while
// they lie face up. The owning `PlayerState` creates and holds the record; the effect chain, the
// computer player and the match controller change it in place.
struct SocketedCard {
    std::string instanceId;                 // "<seat name>_socket_<slot>_<turn>"
    std::shared_ptr<const CardModel> card;  // never null
    Player owner = Player::player1;
    int slotIndex = 0;  // 0 to 4
    int socketedOnTurn = 0;
    bool isInCooldown = true;  // cannot trigger until the next shared battle phase
    bool isFaceUp = false;     // revealed to both seats
    bool isEnabled = true;     // the owner's switch for a face-down trigger card
    int triggersThisTurn = 0;
    bool hasUsedIgnitionThisTurn = false;

    SocketedCard(std::string instanceId, std::shared_ptr<const CardModel> card, Player owner, int slotIndex,
                 int socketedOnTurn, bool isFaceUp = false);

    // A socket configuration marked one-shot.
    bool isTrigger() const;
    // A socket configuration not marked one-shot.
    bool isContinuous() const;
    // One-shot, or no socket configuration at all.
    bool isOneShot() const;
    // The card is a socket card, whatever its configuration.
    bool isLumenarSocket() const;

    // A trigger card that is enabled, face down, out of cooldown and below its triggers-per-turn limit.
    // The turn is accepted for the callers' sake and does not change the answer.
    bool canTriggerOnTurn(int turn) const;

    // The card fired: it is revealed and counts one more trigger this turn.
    void flipFaceUp();
    // Switches a face-down trigger card on or off; false (and no change) for any other card.
    bool toggleEnabled();
    // Whether `toggleEnabled` would flip it: a one-shot card that still lies face down.
    bool canToggleEnabled() const { return isTrigger() && !isFaceUp; }

    // "Non-Socket Card", "Continuous", "Trigger (One-Shot)" or "Unknown".
    std::string socketTypeDisplay() const;
    // "SocketedCard(<name>, slot:<n>, type:<kind>, enabled:<bool>, faceUp:<bool>)"
    std::string toString() const;

    // The card by its id and the owner by its value name; there is no reader.
    Json toJson() const;
};

}  // namespace quorvane
