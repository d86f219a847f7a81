#include <algorithm>

#include "controller/person_input.h"
#include "controller/unified_game_controller.h"
#include "model/game_state.h"

// The person's own discard of a hand card, offered by the card detail: checked here, made through the
// match, written to the action log.

namespace quorvane {

std::optional<std::string> PersonInput::handDiscardRefusal(int handIndex) const {
    if (c_.disposed || !c_.match().hasMatch() || !c_.interaction())
        return std::string("No match");
    if (c_.interaction()->selection().isSpectatorMode)
        return std::string("Spectators cannot discard");
    // The peer takes a discard only at the hand limit.
    if (c_.config().isNetworked())
        return std::string("Cannot discard in a network match");
    const GameState& game = c_.match().state();
    const Player seat = c_.interaction()->humanPlayer();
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
    const Player seat = c_.interaction()->humanPlayer();
    const PlayerState& player = c_.match().state().getPlayerState(seat);
    const auto card = player.hand[static_cast<std::size_t>(handIndex)];
    if (std::optional<std::string> refusal = c_.match().apply(game_action::DiscardChosen{seat, handIndex}).error())
        return refusal;
    c_.interaction()->actionLog().log(ActionCategory::card, player.name + " discards " + card->name,
                                      GameActionExtras{card, std::nullopt, std::nullopt, seat == Player::player1});
    c_.log("Discard from hand: " + card->name + " by " + player.name);
    // A selection at or after the card would now name another card.
    if (c_.interaction()->selection().selectedCardIndex &&
        *c_.interaction()->selection().selectedCardIndex >= handIndex)
        c_.interaction()->clearSelection();
    c_.notify();
    return std::nullopt;
}

}  // namespace quorvane
