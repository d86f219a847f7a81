#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "net/game_action_codec.h"
#include "net/game_action_message.h"

namespace quorvane::testing {

using SentMessage = std::function<void(const GameActionMessage&)>;

// A sequence that ended at once: its message is handed on when it ended without a refusal.
inline ActionResult::Sequence sentWhenDone(ActionResult::Sequence running, SentMessage sent,
                                           GameActionMessage message) {
    std::optional<std::string> refusal = co_await std::move(running);
    if (!refusal)
        sent(message);
    co_return refusal;
}

// Stands in for the controller's one path of acts: the computer's act is written as its message, applied
// through the door, and its message handed to `sent` when the door took it (a sequence that ended at
// once: when it ended without a refusal).
inline AIController::Post recordingPost(GameManager& game, SentMessage sent) {
    return [&game, sent = std::move(sent)](const GameAction& action) {
        const std::optional<GameActionMessage> message = game_action_codec::encode(action, game.state());
        ActionResult result = game.apply(action);
        if (!result.applied() || !message || !sent)
            return result;
        if (result.sequence && result.sequence->isReady())
            result.sequence = sentWhenDone(std::move(*result.sequence), sent, *message);
        else
            sent(*message);
        return result;
    };
}

inline AIController::Post recordingPost(GameManager& game, std::vector<GameActionMessage>& sent) {
    return recordingPost(game, [&sent](const GameActionMessage& message) { sent.push_back(message); });
}

}  // namespace quorvane::testing
