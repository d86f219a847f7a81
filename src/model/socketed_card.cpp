/*
 * Answers what a card in a socket slot may do, and keeps its face-up, enabled and trigger-count
 * state. The kind is not stored but read from the card's socket configuration at each call, so
 * `card` must be set before any of these methods runs. Firing takes two steps: the caller asks
 * canTriggerOnTurn, then calls flipFaceUp, which does no checks itself.
 */
#include "model/socketed_card.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace quorvane {

// The remaining fields keep their defaults, so a new card is enabled but in cooldown, and
// canTriggerOnTurn refuses it until other code clears isInCooldown.
SocketedCard::SocketedCard(std::string instanceId, std::shared_ptr<const CardModel> card, Player owner, int slotIndex,
                           int socketedOnTurn, bool isFaceUp)
    : instanceId(std::move(instanceId)),
      card(std::move(card)),
      owner(owner),
      slotIndex(slotIndex),
      socketedOnTurn(socketedOnTurn),
      isFaceUp(isFaceUp) {}

bool SocketedCard::isTrigger() const {
    return card->socketConfig && card->socketConfig->oneShot;
}

bool SocketedCard::isContinuous() const {
    return card->socketConfig && !card->socketConfig->oneShot;
}

// Differs from isTrigger for a card without a socket configuration: that card is one-shot but no
// trigger.
bool SocketedCard::isOneShot() const {
    return !card->socketConfig || card->socketConfig->oneShot;
}

bool SocketedCard::isLumenarSocket() const {
    return card->isSocket();
}

bool SocketedCard::canTriggerOnTurn(int /*turn*/) const {
    if (!isTrigger() || !isEnabled || isFaceUp || isInCooldown)
        return false;
    // isTrigger has already established that socketConfig is present. With a limit of 1, a count
    // of 0 passes and a count of 1 does not; without a limit the count is ignored.
    const auto& limit = card->socketConfig->triggersPerTurn;
    return !limit || triggersThisTurn < *limit;
}

void SocketedCard::flipFaceUp() {
    isFaceUp = true;
    ++triggersThisTurn;
}

bool SocketedCard::toggleEnabled() {
    if (!canToggleEnabled())
        return false;
    isEnabled = !isEnabled;
    return true;
}

std::string SocketedCard::socketTypeDisplay() const {
    if (!isLumenarSocket())
        return "Non-Socket Card";
    if (isContinuous())
        return "Continuous";
    if (isTrigger())
        return "Trigger (One-Shot)";
    // Reached by a socket card that has no socket configuration, since it is neither continuous
    // nor a trigger.
    return "Unknown";
}

std::string SocketedCard::toString() const {
    auto text = [](bool value) { return value ? "true" : "false"; };
    return "SocketedCard(" + card->name + ", slot:" + std::to_string(slotIndex) + ", type:" + socketTypeDisplay() +
           ", enabled:" + text(isEnabled) + ", faceUp:" + text(isFaceUp) + ")";
}

Json SocketedCard::toJson() const {
    Json json = Json::object();
    json["instanceId"] = instanceId;
    json["cardId"] = card->id;
    json["owner"] = enumName(owner);
    json["slotIndex"] = slotIndex;
    json["socketedOnTurn"] = socketedOnTurn;
    json["isFaceUp"] = isFaceUp;
    json["isEnabled"] = isEnabled;
    json["triggersThisTurn"] = triggersThisTurn;
    json["hasUsedIgnitionThisTurn"] = hasUsedIgnitionThisTurn;
    json["isInCooldown"] = isInCooldown;
    return json;
}

}  // namespace quorvane
