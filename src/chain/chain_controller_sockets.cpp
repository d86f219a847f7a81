// Face-down socket trigger cards in the event chain: matching, the link's effect, and what happens to the
// card once its link resolved (payment, flip, presentation, discard).
#include <nlohmann/json.hpp>

#include "chain/chain_controller.h"
#include "chain/effect_parameters.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/match_requests.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// The anchor of the first of the keys that holds a unit; otherwise row `defaultRow`, column 7.
Position presentationCell(const ContextData* context, std::initializer_list<ContextKey> keys, int defaultRow) {
    // A null context skips the search, so a link without event data still gets a cell. The order
    // of the keys is their priority: an attack context holding both attacker and defender yields
    // the defender's cell, because callers list only "defender".
    if (context)
        for (ContextKey key : keys)
            if (auto unit = contextUnit(*context, key))
                return unit->position;
    // Only the row depends on the caller, so both seats share the column: the effect request of a
    // player1 card falls back to row 12, that of a player2 card to row 2.
    return {defaultRow, 7};
}

}  // namespace

// Without a game state or match context the line is dropped. The text is already built when the
// call is made, so callers with costly lines check socketLinesOn() first.
void ChainController::logSocket(const std::string& text) const {
    if (gameState_ && gameState_->context)
        gameState_->context->diagnose("SOCKET", text);
}

// Also asks whether the context has diagnostics set, which logSocket() leaves to the context.
// Collecting and matching read it once per call and reuse the answer.
bool ChainController::socketLinesOn() const {
    return gameState_ && gameState_->context && gameState_->context->diagnostics;
}

// Walks both players' ready cards, keeps those that match the event and whose owner can afford
// them, and turns each into a chain effect carrying the event's data. Nothing is paid, flipped or
// discarded here; that waits for handleSocketTriggerResolution(). `eventPlayer` is who caused the
// event and `affectedPlayer` who suffered it; conditions that need the latter reject each card
// when it is absent.
std::vector<ActivatableEffect> ChainController::collectSocketTriggers(const ContextData& contextData,
                                                                      Player eventPlayer,
                                                                      EffectTrigger triggerCondition,
                                                                      std::optional<Player> affectedPlayer) {
    std::vector<ActivatableEffect> triggers;
    if (!gameState_)
        return triggers;
    const int turn = gameState_->turnNumber;
    const bool lines = socketLinesOn();
    const std::string_view condition = enumName(triggerCondition);
    if (lines) {
        logSocket("=== COLLECTING SOCKET TRIGGERS ===");
        logSocket("  Condition: " + std::string(condition));
        logSocket("  Event Player: " + seatShort(eventPlayer));
        logSocket("  Affected Player: " + (affectedPlayer ? seatShort(*affectedPlayer) : std::string("N/A")));
        logSocket("  Current Turn: " + std::to_string(turn));
    }

    // The order is fixed, player1 before player2, whoever caused the event. Putting the turn
    // player's triggers first is left to the step that builds the chain.
    for (PlayerState* playerState : {&gameState_->player1, &gameState_->player2}) {
        const Player seat = playerState->player;
        std::vector<SocketedCard*> ready = playerState->getReadyTriggers(turn);
        if (lines) {
            logSocket("  " + seatShort(seat) + ": " + std::to_string(playerState->occupiedSocketCount()) +
                      " sockets, " + std::to_string(ready.size()) +
                      " ready triggers, Flow: " + std::to_string(playerState->flow));
            for (std::size_t slot = 0; slot < playerState->sockets.size(); ++slot) {
                const std::optional<SocketedCard>& socket = playerState->sockets[slot];
                if (!socket)
                    continue;
                // An occupied slot must hold a card: the pointer is dereferenced here and in the
                // matching without a check.
                const CardModel& card = *socket->card;
                // The trigger printed is that of the card's first effect record only, while
                // matching goes through all its records, so a card can match on a trigger this
                // line does not show.
                logSocket(
                    "    Slot " + std::to_string(slot) + ": " + card.name +
                    " | trigger=" + (card.effects.empty() ? std::string("none") : card.effects.front().trigger.text()) +
                    " | cost=" + std::to_string(card.cost) + " | enabled=" + boolText(socket->isEnabled) +
                    " | faceUp=" + boolText(socket->isFaceUp) + " | ready=" + boolText(socket->canTriggerOnTurn(turn)) +
                    " | socketedTurn=" + std::to_string(socket->socketedOnTurn));
            }
        }
        for (const SocketedCard* socket : ready) {
            const CardModel& card = *socket->card;
            bool matches = socketMatchesTrigger(*socket, triggerCondition, seat, eventPlayer, affectedPlayer);
            if (lines)
                logSocket("    Checking " + card.name + ": matches=" + boolText(matches));
            if (!matches)
                continue;
            // Each card is compared with the owner's full Flow, and nothing is reserved for cards
            // already gathered. With 4 Flow, two cards costing 3 both pass; once the first has
            // paid, 1 Flow is left and canPaySocketTrigger() stops the second link.
            if (playerState->flow < card.cost) {
                if (lines)
                    logSocket("    >>> TRIGGER SKIPPED: " + card.name + " - insufficient Flow (cost=" +
                              std::to_string(card.cost) + ", have=" + std::to_string(playerState->flow) + ")");
                continue;
            }
            // The context is copied into each effect, so links do not share one map. A card that
            // matched has at least one effect record, so an empty result does not occur on this
            // path.
            if (auto effect = createSocketActivatableEffect(*socket, contextData)) {
                triggers.push_back(std::move(*effect));
                if (lines)
                    logSocket("    >>> TRIGGER FOUND: " + card.name + " (" + std::string(condition) +
                              ") - cost=" + std::to_string(card.cost) + ", affordable");
            }
        }
    }
    if (lines) {
        logSocket("  Total triggers found: " + std::to_string(triggers.size()));
        logSocket(std::string(33, '='));
    }
    return triggers;
}

// Tries the card's effect records in turn and returns true at the first one whose trigger equals
// the condition and whose seat rule holds. It only reads, apart from writing diagnostics, and
// neither readiness nor cost is looked at: the caller handles both.
bool ChainController::socketMatchesTrigger(const SocketedCard& socket, EffectTrigger condition, Player socketOwner,
                                           Player eventPlayer, std::optional<Player> affectedPlayer) {
    const bool lines = socketLinesOn();
    // Takes a callable rather than a string, so that the text is put together only when the lines
    // are wanted.
    auto note = [this, lines](auto&& text) {
        if (lines)
            logSocket(text());
    };
    const std::string owner = lines ? seatShort(socketOwner) : std::string();
    // False for both seats when no affected player was given, which makes the death, champion
    // damage and ally conditions below fail.
    const bool ownerIsAffected = affectedPlayer && *affectedPlayer == socketOwner;
    for (const CardEffect& record : socket.card->effects) {
        const std::string& trigger = record.trigger.text();
        // An unknown condition is refused even if the record's trigger is unknown too; otherwise
        // two unrelated unrecognized triggers would count as equal.
        if (record.trigger.id() != condition || condition == EffectTrigger::unknown) {
            note([&] {
                return "      Trigger mismatch: card has \"" + trigger + "\", looking for \"" +
                       std::string(enumName(condition)) + "\"";
            });
            continue;
        }
        note([&] { return "      Trigger condition matched: " + trigger; });
        // A `break` below leaves only the switch, so after a rejection the loop goes on and a
        // later record of the same card may still match.
        switch (condition) {
            case EffectTrigger::whenOpponentSummons:
            case EffectTrigger::whenOpponentAttacks:
            case EffectTrigger::whenOpponentPlaysSpell:
                // The card reacts to the other seat only: when player1 casts a spell, a matching
                // card of player2 is accepted and one of player1 is rejected.
                if (socketOwner != eventPlayer) {
                    note([&] {
                        return "      ACCEPTED: Opponent trigger - socket owner " + owner + ", event by " +
                               seatShort(eventPlayer);
                    });
                    return true;
                }
                note([&] {
                    return "      REJECTED: \"when_opponent_\" trigger but event caused by socket owner (" + owner +
                           " == " + seatShort(eventPlayer) + ")";
                });
                break;
            case EffectTrigger::whenYourUnitDies:
                // Only the loser of the unit counts here. The event player is not compared, so it
                // makes no difference who killed it.
                if (ownerIsAffected) {
                    note([&] { return "      ACCEPTED: Your unit dies trigger - socket owner " + owner; });
                    return true;
                }
                note([] {
                    return std::string("      REJECTED: \"when_your_unit_dies\" but affected player != socket owner");
                });
                break;
            case EffectTrigger::whenChampionTakesDamage:
            case EffectTrigger::whenChampionWouldTakeDamage:
            case EffectTrigger::whenKingTakesDamage:
                // The seat whose champion is hit decides. The source of the damage is not
                // compared, so damage from the owner's own side counts as well.
                if (ownerIsAffected) {
                    note([&] { return "      ACCEPTED: Champion damage trigger - socket owner " + owner; });
                    return true;
                }
                note([] {
                    return std::string("      REJECTED: Champion damage trigger but affected player != socket owner");
                });
                break;
            case EffectTrigger::whenAllyAttacked:
                // Both halves are needed: the defender belongs to the card's owner and the
                // attacker does not. An attack between two units of one player therefore sets off
                // neither seat's card.
                if (ownerIsAffected && socketOwner != eventPlayer) {
                    note([&] {
                        return "      ACCEPTED: Ally attacked trigger - socket owner " + owner + ", attacker " +
                               seatShort(eventPlayer);
                    });
                    return true;
                }
                note([&] {
                    return std::string(
                        ownerIsAffected ? "      REJECTED: \"when_ally_attacked\" but attacker is socket owner"
                                        : "      REJECTED: \"when_ally_attacked\" but affected player != socket owner");
                });
                break;
            // No seat is compared, so matching cards of both players answer this event.
            case EffectTrigger::whenLumenarSocketDestroyed:
                note([&] { return "      ACCEPTED: Lumenar socket destroyed trigger - socket owner " + owner; });
                return true;
            // Conditions without a seat rule of their own are accepted for either player as soon
            // as the trigger is equal. A new condition that depends on who acted needs its own
            // case above.
            default:
                note([] { return std::string("      ACCEPTED: Generic trigger match"); });
                return true;
        }
    }
    // Also reached, without any mismatch line before it, by a card that has no effect records.
    note([] { return std::string("      NO MATCH: No effects matched the trigger condition"); });
    return false;
}

// Builds the chain effect from one record of the card: the first whose trigger text starts with
// "when_", or the first record if there is none. Without `contextData` the effect carries no
// event, as when it is gathered for the fast effect pool.
std::optional<ActivatableEffect> ChainController::createSocketActivatableEffect(
    const SocketedCard& socket, std::optional<ContextData> contextData) {
    const auto& records = socket.card->effects;
    // Must come before the choice below, since front() on an empty list is undefined.
    if (records.empty())
        return std::nullopt;
    auto chosen = std::find_if(records.begin(), records.end(),
                               [](const CardEffect& record) { return record.trigger.starts_with("when_"); });
    const CardEffect& record = chosen != records.end() ? *chosen : records.front();

    ActivatableEffect effect;
    // The id is the link's only way back to its slot. canPaySocketTrigger() and
    // handleSocketTriggerResolution() recognize the "socket_" prefix and cut off its 7 characters,
    // so "socket_ab" leads to instance "ab"; a change of prefix has to be made in all three
    // places.
    effect.id = "socket_" + socket.instanceId;
    effect.name = socket.card->name;
    effect.description = record.description;
    effect.speed = SpellSpeed::speed2;
    effect.type = EffectType::triggerMandatory;
    effect.sourceCard = socket.card;
    effect.owner = socket.owner;
    effect.trigger = record.trigger;
    effect.target = record.target;
    effect.action = record.effect;
    effect.value = record.value;
    effect.contextData = std::move(contextData);
    return effect;
}

// Repeats the cost check of the gathering, because Flow may have dropped since then. It changes
// nothing; the payment itself is made in handleSocketTriggerResolution(). Links that are not
// socket triggers count as payable.
bool ChainController::canPaySocketTrigger(const ChainLink& link) const {
    const ActivatableEffect& effect = link.effect;
    if (!gameState_ || !effect.id.starts_with("socket_"))
        return true;
    const PlayerState& owner = gameState_->getPlayerState(effect.owner);
    const std::string instanceId = effect.id.substr(7);
    auto slot = std::find_if(owner.sockets.begin(), owner.sockets.end(),
                             [&instanceId](const auto& socket) { return socket && socket->instanceId == instanceId; });
    if (slot == owner.sockets.end())
        return true;  // the card left its slot: its link resolves unpaid
    const CardModel& card = *(*slot)->card;
    // Exactly enough is enough: a cost of 3 passes with 3 Flow and fails with 2.
    if (owner.flow >= card.cost)
        return true;
    log("Socket trigger " + card.name + " cannot be paid any more (cost=" + std::to_string(card.cost) +
        ", have=" + std::to_string(owner.flow) + ") - skipping");
    return false;
}

// Settles the card behind a resolved link in a fixed order: pay, flip, present, discard. The
// discard has to be last because the steps before it read the card through its slot. Links with
// another id prefix are ignored.
void ChainController::handleSocketTriggerResolution(const ChainLink& link) {
    const ActivatableEffect& effect = link.effect;
    if (!gameState_ || !effect.id.starts_with("socket_"))
        return;
    PlayerState& owner = gameState_->getPlayerState(effect.owner);
    const std::string instanceId = effect.id.substr(7);

    // Searches by instance id rather than by card, which keeps two copies of the same card in
    // different slots apart.
    auto slot = std::find_if(owner.sockets.begin(), owner.sockets.end(),
                             [&instanceId](const auto& socket) { return socket && socket->instanceId == instanceId; });
    if (slot == owner.sockets.end())
        return;  // the card left its slot before its link resolved
    // Both references reach through the slot and must not be used once it is reset below.
    SocketedCard& socket = **slot;
    const CardModel& card = *socket.card;

    // A free card skips both the payment and its log line.
    if (card.cost > 0) {
        owner.spendFlow(card.cost);
        log("Socket trigger " + card.name + " paid " + std::to_string(card.cost) +
            " Flow (remaining: " + std::to_string(owner.flow) + ")");
    }
    socket.flipFaceUp();
    log("Socket trigger " + card.name + " flipped face-up");
    playSocketTriggerVfx(socket, link.context());
    fireSocketNotification(socket, link);

    // Cards that are not one-shot keep their slot, now face-up, and do not go to the scrap pile.
    if (socket.isOneShot()) {
        log("One-shot socket " + card.name + " removed and sent to scrap pile");
        // Resetting the slot destroys the socket together with its card pointer, so a reference of
        // our own is taken first and then handed to the scrap pile.
        auto cardRef = socket.card;
        slot->reset();
        owner.scrapPile.push_back(std::move(cardRef));
    }
}

// Purely visual: it requests an effect at the unit the event was about and leaves the match state
// to the caller. It does nothing when the presentation is not watching.
void ChainController::playSocketTriggerVfx(const SocketedCard& socket, const ContextData* contextData) {
    if (!gameState_ || !presentationWatches(*gameState_->context))
        return;
    // Any karma other than "white" or "black" gets the neutral effect.
    const std::string& karma = socket.card->karma;
    const std::string effectId = karma == "white"   ? "socket_trigger_white"
                                 : karma == "black" ? "socket_trigger_black"
                                                    : "socket_trigger_neutral";
    // Unlike the notification below, this list includes "champion", so on champion damage the
    // effect appears at the champion itself.
    Position cell = presentationCell(contextData, {"defender", "deadUnit", "summonedUnit", "champion"},
                                     socket.owner == Player::player1 ? 12 : 2);
    requestEffect(*gameState_->context, effectId, cell);
    log("Playing socket trigger VFX: " + effectId + " at " + cell.toString() + " for " + socket.card->name);
}

// Reports the trigger as a match event. There is no check for a watching presentation here, so the
// report is made even when the visual effect was skipped.
void ChainController::fireSocketNotification(const SocketedCard& socket, const ChainLink& link) {
    if (!gameState_)
        return;
    // The fallback rows, 13 and 1, differ by one from those of the visual effect. Champion damage
    // uses them too, since "champion" is not among these keys.
    Position cell = presentationCell(link.context(), {"defender", "deadUnit", "summonedUnit"},
                                     socket.owner == Player::player1 ? 13 : 1);
    const CardModel& card = *socket.card;
    // Stays empty for a card without effect records, so the event can tell no text from an empty
    // one.
    std::optional<std::string> description;
    if (!card.effects.empty())
        description = card.effects.front().description;
    log("Firing socket notification: " + card.name + " at " + cell.toString());
    gameState_->context->report(match_events::SocketTriggered{
        .card = socket.card, .seat = socket.owner, .cell = cell, .effectText = std::move(description)});
}

}  // namespace quorvane
