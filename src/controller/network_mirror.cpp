#include "controller/network_mirror.h"

#include "net/game_action_codec.h"

namespace quorvane {

namespace {

std::string mirroredCellText(const std::optional<Position>& cell) {
    if (!cell)
        return "null";
    return "(" + std::to_string(cell->row) + ", " + std::to_string(cell->col) + ")";
}

}  // namespace

void NetworkMirror::broadcastLocalAction(const GameMessage& message) const {
    if (!send_) {
        log_("Network",
             "WARNING: broadcastLocalAction called but onLocalAction is NULL! Message: " + std::string(message.type()));
        return;
    }
    if (const auto* action = message.getIf<GameActionMessage>()) {
        log_("Network",
             "Broadcasting action: " + action->action +
                 " (cardIndex=" + (action->cardIndex ? std::to_string(*action->cardIndex) : std::string("null")) +
                 ", cardId=" + action->cardId.value_or("null") + ", pos=" + mirroredCellText(action->position) + ")");
    } else {
        log_("Network", "Broadcasting message: " + std::string(message.type()));
    }
    send_(message);
}

void NetworkMirror::broadcastAction(const GameAction& action, const GameState& state) const {
    if (std::optional<GameActionMessage> message = game_action_codec::encode(action, state))
        broadcastLocalAction(*message);
}

void NetworkMirror::send(const GameMessage& message) const {
    if (send_)
        send_(message);
}

}  // namespace quorvane
