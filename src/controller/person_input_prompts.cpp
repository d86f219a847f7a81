// What the turn loop waits for from a person here, answered through the controller: the hand-limit
// discard, the CONTINUE of a standby phase held open by an optional effect, and the PASS or effect of a
// response window in which the person holds priority.

#include <algorithm>
#include <set>
#include <utility>

#include "controller/person_input.h"
#include "controller/unified_game_controller.h"
#include "model/game_state.h"
#include "net/game_action_codec.h"

namespace quorvane {

std::optional<Player> PersonInput::discardRequestSeat() const {
    if (!c_.discardCompleter || c_.discardCompleter->isCompleted())
        return std::nullopt;
    if (c_.pendingDiscardPlayer())
        return c_.pendingDiscardPlayer()->player;
    return c_.takenDiscardSeat;
}

const PlayerState* PersonInput::takeDiscardRequest() {
    if (!c_.pendingDiscardPlayer() || !c_.discardCompleter || c_.discardCompleter->isCompleted())
        return nullptr;
    const PlayerState* player = c_.pendingDiscardPlayer();
    c_.setPendingDiscardPlayer(nullptr);
    c_.takenDiscardSeat = player->player;
    return player;
}

std::optional<std::string> PersonInput::discardForHandLimit(const std::vector<int>& handIndices) {
    const std::optional<Player> seat = discardRequestSeat();
    if (!seat || !c_.match().hasMatch())
        return std::string("No discard is asked for");
    const PlayerState& player = c_.match().state().getPlayerState(*seat);
    const std::size_t held = player.hand.size();
    const std::set<int> chosen(handIndices.begin(), handIndices.end());
    if (chosen.size() != handIndices.size())
        return std::string("A card was chosen twice");
    for (const int index : chosen)
        if (index < 0 || static_cast<std::size_t>(index) >= held)
            return std::string("No such card in hand");
    const std::size_t needed = held > PlayerState::kHandLimit ? held - PlayerState::kHandLimit : 0;
    if (chosen.size() != needed)
        return "Select " + std::to_string(needed) + " card(s) to discard";

    // The cards leave the hand highest position first; the log names them in that order.
    std::vector<CardRef> cards;
    for (auto index = chosen.rbegin(); index != chosen.rend(); ++index)
        cards.push_back(player.hand[static_cast<std::size_t>(*index)]);
    const game_action::DiscardAt discard{*seat, std::vector<int>(chosen.rbegin(), chosen.rend())};
    // Read while the cards are still in the hand: the peer is told their ids.
    const std::optional<GameActionMessage> message = game_action_codec::encode(discard, c_.match().state());
    if (std::optional<std::string> error = c_.match().apply(discard).error())
        return error;
    for (const CardRef& card : cards) {
        c_.interaction()->actionLog().log(ActionCategory::card, player.name + " discards " + card->name,
                                          GameActionExtras{card, std::nullopt, std::nullopt, *seat == Player::player1});
    }
    c_.log("Hand-limit discard of " + std::to_string(cards.size()) + " card(s) by " + player.name);
    if (!cards.empty())
        c_.broadcastLocalAction(*message);
    if (std::exchange(c_.endPhaseAfterDiscard_, false))
        c_.broadcastAction(game_action::EndPhase{*seat});
    c_.takenDiscardSeat.reset();
    c_.answerDiscard(true);
    c_.notify();
    return std::nullopt;
}

std::optional<PersonInput::PersonPrompt> PersonInput::personPrompt() const {
    if (!c_.match().hasMatch() || c_.disposed)
        return std::nullopt;
    const GameState& game = c_.match().state();
    if (game.phase == GamePhase::gameOver)
        return std::nullopt;
    if (c_.match().responses().hasActiveWindow()) {
        const std::optional<Player> holder = c_.match().responses().priorityPlayer();
        if (holder && isLocalSeat(*holder) && c_.config().isHumanSeat(c_.seatNumber(*holder)))
            return PersonPrompt{PersonPrompt::Kind::response, *holder, c_.match().responses().poolOf(*holder)};
        return std::nullopt;
    }
    if (game.phase == GamePhase::standbyPhase && isLocalSeat(game.currentPlayer) &&
        c_.config().isHumanSeat(c_.seatNumber(game.currentPlayer)) && c_.match().turns().isWaitingForStandbyEnd())
        return PersonPrompt{PersonPrompt::Kind::standby, game.currentPlayer, {}};
    return std::nullopt;
}

void PersonInput::continueStandbyPhase() {
    const std::optional<PersonPrompt> prompt = personPrompt();
    if (!prompt || prompt->kind != PersonPrompt::Kind::standby)
        return;
    c_.log("Standby phase continued by " + displayForm(prompt->seat));
    c_.match().apply(game_action::EndStandby{prompt->seat});
    c_.notify();
}

void PersonInput::passResponseWindow() {
    const std::optional<PersonPrompt> prompt = personPrompt();
    if (!prompt || prompt->kind != PersonPrompt::Kind::response)
        return;
    c_.log("Response window passed by " + displayForm(prompt->seat));
    c_.match().apply(game_action::PassPriority{prompt->seat});
    c_.notify();
}

std::optional<std::string> PersonInput::useResponseEffect(std::size_t index) {
    const std::optional<PersonPrompt> prompt = personPrompt();
    if (!prompt || prompt->kind != PersonPrompt::Kind::response || index >= prompt->effects.size())
        return std::string("No such response");
    const ActivatableEffect& effect = prompt->effects[index];
    // An effect aimed at a unit takes the first unit of the side its target names.
    std::optional<std::string> targetId;
    if (effect.target) {
        const std::string& aim = *effect.target;
        const bool enemy = aim.find("enemy") != std::string::npos;
        const bool ally = aim.find("ally") != std::string::npos || aim.find("friendly") != std::string::npos;
        if (enemy || ally || aim.find("unit") != std::string::npos) {
            const Player side =
                enemy ? (prompt->seat == Player::player1 ? Player::player2 : Player::player1) : prompt->seat;
            const auto units = c_.match().state().getPlayerUnits(side);
            if (!units.empty())
                targetId = units.front()->instanceId;
        }
    }
    std::optional<std::string> refused =
        c_.match().apply(game_action::UseResponse{prompt->seat, index, std::move(targetId)}).error();
    if (refused && c_.onError())
        c_.onError()(*refused);
    c_.notify();
    return refused;
}

}  // namespace quorvane
