#include <algorithm>

#include "controller/action_post.h"
#include "controller/board_interaction.h"
#include "controller/game_mode_config.h"
#include "controller/person_input.h"
#include "match/game_manager.h"
#include "model/game_state.h"

// The person's own discard of a hand card, offered by the card detail: checked here, made through the
// match, written to the action log.

namespace quorvane {

std::optional<std::string> PersonInput::handDiscardRefusal(int handIndex) const {
    if (host_.isDisposed() || !match_.hasMatch() || !board_)
        return std::string("No match");
    if (board_->selection().isSpectatorMode)
        return std::string("Spectators cannot discard");
    // The peer takes a discard only at the hand limit.
    if (config_.isNetworked())
        return std::string("Cannot discard in a network match");
    const GameState& game = match_.state();
    const Player seat = board_->humanPlayer();
    if (game.currentPlayer != seat || game.phase != GamePhase::mainPhase)
        return std::string("Can only discard in your main phase");
    const PlayerState& player = game.getPlayerState(seat);
    if (handIndex < 0 || static_cast<std::size_t>(handIndex) >= player.hand.size())
        return std::string("No such card in hand");
    const auto& card = player.hand[static_cast<std::size_t>(handIndex)];
    if (std::find(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), card) !=
        player.cardsBeingPlayed.end())
        return std::string("The card is being played");
    return std::nullopt;
}

std::optional<std::string> PersonInput::discardFromHand(int handIndex) {
    if (std::optional<std::string> refusal = handDiscardRefusal(handIndex))
        return refusal;
    const Player seat = board_->humanPlayer();
    const PlayerState& player = match_.state().getPlayerState(seat);
    const auto card = player.hand[static_cast<std::size_t>(handIndex)];
    if (std::optional<std::string> refusal = posting_.postByPerson(game_action::DiscardChosen{seat, handIndex}).error())
        return refusal;
    board_->actionLog().log(ActionCategory::card, player.name + " discards " + card->name,
                            GameActionExtras{card, std::nullopt, std::nullopt, seat == Player::player1});
    host_.log("Discard from hand: " + card->name + " by " + player.name);
    // A selection at or after the card would now name another card.
    if (board_->selection().selectedCardIndex && *board_->selection().selectedCardIndex >= handIndex)
        board_->clearSelection();
    host_.notify();
    return std::nullopt;
}

}  // namespace quorvane
