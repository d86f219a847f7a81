#include "controller/remote_player_controller.h"

#include <algorithm>
#include <sstream>

#include "foundation/enum_names.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/match_event_sink.h"
#include "model/player_state.h"
#include "model/unit_on_board.h"

namespace quorvane {

// The peer's actions other than battle actions and the end of its main phase: each checks its fields,
// finds the card or unit here and applies the action through the match.

namespace {

std::string remoteOrNull(const std::optional<std::string>& text) {
    return text ? *text : std::string("null");
}

std::string remoteOrNull(const std::optional<int>& number) {
    return number ? std::to_string(*number) : std::string("null");
}

Player remoteSocketOwner(const std::string& text) {
    return text == "player1" ? Player::player1 : Player::player2;
}

std::string remoteNotInHand(const GameActionMessage& message) {
    return "Card not found in hand (index: " + remoteOrNull(message.cardIndex) +
           ", id: " + remoteOrNull(message.cardId) + ")";
}

}  // namespace

RemotePlayerController::Refusal RemotePlayerController::applyMainPhaseAction(const GameActionMessage& message) {
    const std::string& action = message.action;
    if (action == "socket")
        return handleSocket(message);
    if (action == "place_trap")
        return handlePlaceTrap(message);
    if (action == "demolish_wall")
        return handleDemolishWall(message);
    if (action == "activate_ability")
        return handleActivateAbility(message);
    if (action == "toggle_socket")
        return handleToggleSocket(message);
    if (action == "discard")
        return handleDiscard(message);
    return handleItemSlot(message, action == "use_item");
}

RemotePlayerController::Refusal RemotePlayerController::startSummon(const GameActionMessage& message,
                                                                    GameAction& action) {
    if (!message.position)
        return "Missing position for summon";
    if (!message.cardIndex && !message.cardId)
        return "Missing both cardIndex and cardId for summon";
    const CardRef card = findCardInHand(message.cardId, message.cardIndex);
    if (!card)
        return remoteNotInHand(message);
    action = game_action::Summon{remotePlayer_, card, {.targetPosition = message.position}};
    return std::nullopt;
}

RemotePlayerController::Refusal RemotePlayerController::startCastSpell(const GameActionMessage& message,
                                                                       GameAction& action) {
    log("_handleCastSpell: cardIndex=" + remoteOrNull(message.cardIndex) + ", cardId=" + remoteOrNull(message.cardId));
    if (!message.cardIndex && !message.cardId)
        return "Missing both cardIndex and cardId for cast_spell";
    const CardRef card = findCardInHand(message.cardId, message.cardIndex);
    if (!card)
        return remoteNotInHand(message);
    log("_handleCastSpell: found card " + card->name);
    CardActivationTargets targets;
    targets.targetUnit = findUnit(message.unitId);
    targets.targetPosition = message.position;
    targets.swapTargetUnit = findUnit(message.targetUnitId2);
    if (message.targetSocketOwner && message.slotIndex) {
        targets.targetSocketOwner = remoteSocketOwner(*message.targetSocketOwner);
        targets.targetSocketSlot = message.slotIndex;
    }
    if (message.targetSocketOwner2 && message.slotIndex2) {
        targets.targetSocketOwner2 = remoteSocketOwner(*message.targetSocketOwner2);
        targets.targetSocketSlot2 = message.slotIndex2;
    }
    targets.discardedCardIndices = message.discardedCardIndices;
    action = game_action::CastSpell{remotePlayer_, card, std::move(targets)};
    return std::nullopt;
}

RemotePlayerController::Refusal RemotePlayerController::startEquipItem(const GameActionMessage& message,
                                                                       GameAction& action) {
    if (!message.unitId)
        return "Missing unitId for equip_item";
    if (!message.cardIndex && !message.cardId)
        return "Missing both cardIndex and cardId for equip_item";
    const CardRef card = findCardInHand(message.cardId, message.cardIndex);
    if (!card)
        return remoteNotInHand(message);
    const UnitRef unit = findUnit(message.unitId);
    if (!unit)
        return "Unit not found: " + *message.unitId;
    action = game_action::Equip{remotePlayer_, card, {.targetUnit = unit}};
    return std::nullopt;
}

RemotePlayerController::Refusal RemotePlayerController::startCastFromSocket(const GameActionMessage& message,
                                                                            GameAction& action) {
    if (!message.slotIndex)
        return "Missing slotIndex for cast_from_socket";
    const int slot = *message.slotIndex;
    const auto& sockets = playerState().sockets;
    if (slot < 0 || static_cast<std::size_t>(slot) >= sockets.size())
        return "Invalid socket slot " + std::to_string(slot);
    if (!sockets[static_cast<std::size_t>(slot)])
        return "No card in socket slot " + std::to_string(slot);
    // The card leaves its slot when the cast starts.
    CardActivationTargets targets;
    targets.targetUnit = findUnit(message.unitId);
    targets.targetPosition = message.position;
    targets.swapTargetUnit = findUnit(message.targetUnitId2);
    // "slot_index" names the source slot here, so no first target slot is passed.
    if (message.targetSocketOwner)
        targets.targetSocketOwner = remoteSocketOwner(*message.targetSocketOwner);
    if (message.targetSocketOwner2 && message.slotIndex2) {
        targets.targetSocketOwner2 = remoteSocketOwner(*message.targetSocketOwner2);
        targets.targetSocketSlot2 = message.slotIndex2;
    }
    action = game_action::CastFromSocket{remotePlayer_, slot, std::move(targets)};
    return std::nullopt;
}

// ---- Actions applied on arrival ----

RemotePlayerController::Refusal RemotePlayerController::handleSocket(const GameActionMessage& message) {
    if (!message.slotIndex)
        return "Missing slotIndex for socket";
    if (!message.cardIndex && !message.cardId)
        return "Missing both cardIndex and cardId for socket";
    const CardRef card = findCardInHand(message.cardId, message.cardIndex);
    if (!card)
        return remoteNotInHand(message);
    return game_.apply(game_action::Socket{remotePlayer_, card, *message.slotIndex, message.faceUp.value_or(false)})
        .error();
}

RemotePlayerController::Refusal RemotePlayerController::handlePlaceTrap(const GameActionMessage& message) {
    if (!message.position)
        return "Missing position for place_trap";
    if (!message.cardIndex && !message.cardId)
        return "Missing both cardIndex and cardId for place_trap";
    const CardRef card = findCardInHand(message.cardId, message.cardIndex);
    if (!card)
        return "Trap card not found in hand";
    return game_.apply(game_action::PlaceTrap{remotePlayer_, card, *message.position}).error();
}

RemotePlayerController::Refusal RemotePlayerController::handleDemolishWall(const GameActionMessage& message) {
    if (!message.unitId)
        return "Missing unitId for demolish_wall";
    UnitRef wall = findUnit(message.unitId);
    if (!wall && message.position) {
        // A wall known to the peer by another id: the one standing on the named cell.
        auto found = game_.state().unitsByPosition.find(*message.position);
        if (found != game_.state().unitsByPosition.end() && found->second->card->id == "token_wall")
            wall = found->second;
    }
    if (!wall)
        return "Wall not found: " + *message.unitId;
    if (wall->owner != remotePlayer_)
        return "Not your wall";
    // The facade checks the phase and takes the wall off both of the board's indexes.
    return game_.apply(game_action::DemolishWall{remotePlayer_, wall->instanceId}).error();
}

RemotePlayerController::Refusal RemotePlayerController::handleDiscard(const GameActionMessage& message) {
    if (!message.cardId || message.cardId->empty())
        return "Missing cardId for discard";
    // The checks of the person's own discard: the seat's turn, the end of its main phase, a hand over the
    // limit, and only cards that no play holds.
    const GameState& state = game_.state();
    const PlayerState& player = playerState();
    if (state.currentPlayer != remotePlayer_ || state.phase != GamePhase::mainPhase)
        return "Can only discard at the end of your main phase";
    const int excess = player.cardsToDiscard();
    if (excess == 0)
        return "No cards to discard";
    std::vector<CardRef> chosen;
    std::stringstream ids(*message.cardId);
    std::string id;
    while (std::getline(ids, id, ',')) {
        if (id.empty())
            return std::string("Empty card id in discard");
        const auto chosenCount = [&](const CardRef& card) { return std::count(chosen.begin(), chosen.end(), card); };
        const auto free = [&](const CardRef& card) {
            return std::count(player.hand.begin(), player.hand.end(), card) - chosenCount(card) >
                   std::count(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), card);
        };
        auto found = std::find_if(player.hand.begin(), player.hand.end(),
                                  [&](const CardRef& card) { return card->id == id && free(card); });
        if (found != player.hand.end()) {
            chosen.push_back(*found);
        } else if (std::any_of(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(),
                               [&](const CardRef& card) { return card->id == id; })) {
            return "Card is already being played: " + id;
        } else {
            return "Card not found in hand: " + id;
        }
    }
    if (static_cast<int>(chosen.size()) > excess)
        return "Too many cards to discard (" + std::to_string(chosen.size()) + " for " + std::to_string(excess) + ")";
    return game_.apply(game_action::Discard{remotePlayer_, std::move(chosen)}).error();
}

// The card an ability's discard cost took on the sender's side: the first in the peer's hand with the id.
RemotePlayerController::CardRef RemotePlayerController::discardNamedBy(const GameActionMessage& message) const {
    if (!message.cardId)
        return nullptr;
    const std::vector<CardRef>& hand = playerState().hand;
    auto found =
        std::find_if(hand.begin(), hand.end(), [&](const CardRef& card) { return card->id == *message.cardId; });
    return found != hand.end() ? *found : nullptr;
}

RemotePlayerController::Refusal RemotePlayerController::handleActivateAbility(const GameActionMessage& message) {
    if (!message.unitId || !message.slotIndex)
        return "Missing unitId or slotIndex for activate_ability";
    UnitRef unit;
    if (Refusal refusal = peerUnit(message.unitId, unit))
        return refusal;
    // A placing ability may ask for a discard too: the sender paid it, so it is paid here as well.
    return game_
        .apply(game_action::ActivateAbility{remotePlayer_, unit->instanceId, *message.slotIndex, message.position,
                                            discardNamedBy(message)})
        .error();
}

RemotePlayerController::Refusal RemotePlayerController::handleToggleSocket(const GameActionMessage& message) {
    if (!message.slotIndex)
        return "Missing slotIndex for toggle_socket";
    return game_.apply(game_action::ToggleSocket{remotePlayer_, *message.slotIndex}).error();
}

RemotePlayerController::Refusal RemotePlayerController::handleItemSlot(const GameActionMessage& message, bool use) {
    if (!message.unitId || !message.slotIndex)
        return use ? "Missing unitId or slotIndex for use_item" : "Missing unitId or slotIndex for unequip_item";
    UnitRef unit;
    if (Refusal refusal = peerUnit(message.unitId, unit))
        return refusal;
    if (use)
        return game_.apply(game_action::UseItem{remotePlayer_, unit->instanceId, *message.slotIndex}).error();
    return game_.apply(game_action::UnequipItem{remotePlayer_, unit->instanceId, *message.slotIndex}).error();
}

void RemotePlayerController::handleMulliganDone(const GameActionMessage& message) {
    const GameState& state = game_.state();
    const bool redraw = message.cardIndex == 1;
    if (Refusal error = game_.apply(game_action::MulliganDone{remotePlayer_, redraw}).error())
        log("Remote mulligan refused: " + *error);
    else
        log(redraw ? "Remote player mulliganed" : "Remote player kept hand");
    if (state.player1.mulliganUsed && state.player2.mulliganUsed) {
        game_.apply(game_action::EndMulligan{remotePlayer_});
        if (onMulliganComplete)
            onMulliganComplete();
    }
}

RemotePlayerController::Refusal RemotePlayerController::handleSetupPlacement(const GameActionMessage& message,
                                                                             bool champion) {
    if (!message.cardId || !message.position)
        return "Missing cardId or position";
    if (champion)
        return game_.apply(game_action::PlaceChampion{remotePlayer_, *message.position}).error();
    return game_.apply(game_action::PlaceCastle{remotePlayer_, *message.position}).error();
}

}  // namespace quorvane
