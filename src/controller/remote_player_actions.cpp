#include "controller/remote_player_controller.h"

#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/player_state.h"
#include "net/game_action_codec.h"

namespace quorvane {

// The peer's actions other than battle actions and the end of its main phase: each message is read into
// its action by the codec, which checks its fields and finds its card or unit here, and the action is
// applied through the match.

game_action_codec::Decoded RemotePlayerController::decode(const GameActionMessage& message) const {
    return game_action_codec::decode(message, remotePlayer_, game_.state());
}

RemotePlayerController::Applied RemotePlayerController::applyMessage(const GameActionMessage& message) {
    game_action_codec::Decoded decoded = decode(message);
    if (const auto* refusal = std::get_if<game_action_codec::Refusal>(&decoded))
        return {refusal->reason};
    const GameAction& action = std::get<GameAction>(decoded);
    if (const auto* discard = std::get_if<game_action::Discard>(&action)) {
        if (Refusal refusal = discardRefusal(*discard))
            return {std::move(refusal)};
    }
    const ActionResult result = game_.apply(action);
    if (result.applied() || result.refusalTakes)
        took();
    return {result.error(), result.refusalTakes};
}

// The checks of the person's own hand-limit discard: the seat's turn, the end of its main phase, a hand
// over the limit, and no more cards than it is over.
RemotePlayerController::Refusal RemotePlayerController::discardRefusal(const game_action::Discard& discard) const {
    const GameState& state = game_.state();
    if (state.currentPlayer != remotePlayer_ || state.phase != GamePhase::mainPhase)
        return "Can only discard at the end of your main phase";
    const int excess = playerState().cardsToDiscard();
    if (excess == 0)
        return "No cards to discard";
    if (static_cast<int>(discard.cards.size()) > excess)
        return "Too many cards to discard (" + std::to_string(discard.cards.size()) + " for " + std::to_string(excess) +
               ")";
    return std::nullopt;
}

void RemotePlayerController::handleMulliganDone(const GameActionMessage& message) {
    const GameState& state = game_.state();
    // A mulligan message always reads.
    const game_action_codec::Decoded decoded = decode(message);
    const bool redraw = std::get<game_action::MulliganDone>(std::get<GameAction>(decoded)).redraw;
    if (Refusal error = game_.apply(std::get<GameAction>(decoded)).error()) {
        sendInvalidResult(message, *error);
    } else {
        took();
        log(redraw ? "Remote player mulliganed" : "Remote player kept hand");
    }
    if (state.player1.mulliganUsed && state.player2.mulliganUsed) {
        game_.apply(game_action::EndMulligan{remotePlayer_});
        if (onMulliganComplete_)
            onMulliganComplete_();
    }
}

}  // namespace quorvane
