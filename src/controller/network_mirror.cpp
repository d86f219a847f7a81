#include "controller/network_mirror.h"

#include "model/position.h"
#include "net/game_action_message.h"
#include "net/match_messages.h"

namespace quorvane {

namespace {

std::string mirroredCellText(const std::optional<Position>& cell) {
    if (!cell)
        return "null";
    return "(" + std::to_string(cell->row) + ", " + std::to_string(cell->col) + ")";
}

}  // namespace

void NetworkMirror::broadcastLocalAction(const GameMessage& message) {
    if (!send_) {
        // A match without a peer (against the computer, a story, a scenario) has nobody to tell; a network
        // match whose sender went has lost the message, and says so.
        if (hadSender_)
            log_("Network", "WARNING: broadcastLocalAction called but onLocalAction is NULL! Message: " +
                                std::string(message.type()));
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
    // This seat's own count of its silence starts again with each act it sends, as the peer's copy counts only
    // the acts it takes. A claim or a phase this copy announces (the host's) is no act: it does not.
    if (message.is<GameActionMessage>() || message.is<GambitPicksMessage>())
        silence_.sent();
    send_(message);
}

}  // namespace quorvane
