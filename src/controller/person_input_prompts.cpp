// What the turn loop waits for from a person here, answered through the controller: the hand-limit
// discard, the CONTINUE of a standby phase held open by an optional effect, and the PASS or effect of a
// response window in which the person holds priority.

#include <algorithm>
#include <set>
#include <utility>

#include "controller/action_post.h"
#include "controller/board_interaction.h"
#include "controller/dialog_requests.h"
#include "controller/game_mode_config.h"
#include "controller/game_screen_actions.h"
#include "controller/game_screen_hooks.h"
#include "controller/match_seat.h"
#include "controller/network_mirror.h"
#include "controller/person_input.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "net/game_action_codec.h"

namespace quorvane {

std::optional<Player> PersonInput::discardRequestSeat() const {
    if (!host_.discardAwaited())
        return std::nullopt;
    if (dialogs_.pendingDiscardPlayer())
        return dialogs_.pendingDiscardPlayer()->player;
    return takenDiscardSeat_;
}

const PlayerState* PersonInput::takeDiscardRequest() {
    if (!dialogs_.pendingDiscardPlayer() || !host_.discardAwaited())
        return nullptr;
    const PlayerState* player = dialogs_.pendingDiscardPlayer();
    dialogs_.setPendingDiscardPlayer(nullptr);
    takenDiscardSeat_ = player->player;
    return player;
}

std::optional<std::string> PersonInput::discardForHandLimit(const std::vector<int>& handIndices) {
    const std::optional<Player> seat = discardRequestSeat();
    if (!seat || !match_.hasMatch())
        return std::string("No discard is asked for");
    const PlayerState& player = match_.state().getPlayerState(*seat);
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
    // The peer is told the cards' ids.
    if (std::optional<std::string> error = posting_.postByPerson(discard).error())
        return error;
    for (const CardRef& card : cards) {
        board_->actionLog().log(ActionCategory::card, player.name + " discards " + card->name,
                                GameActionExtras{card, std::nullopt, std::nullopt, *seat == Player::player1});
    }
    host_.log("Hand-limit discard of " + std::to_string(cards.size()) + " card(s) by " + player.name);
    host_.releaseEndPhaseHeldForDiscard(*seat);
    takenDiscardSeat_.reset();
    actions_.answerDiscard(true);
    host_.notify();
    return std::nullopt;
}

std::optional<PersonPrompt> PersonInput::personPrompt() const {
    if (!match_.hasMatch() || host_.isDisposed())
        return std::nullopt;
    const GameState& game = match_.state();
    if (game.phase == GamePhase::gameOver)
        return std::nullopt;
    if (match_.responses().hasActiveWindow()) {
        const std::optional<Player> holder = match_.responses().priorityPlayer();
        // A network match offers none: no answer would reach the other copy (the window passes alike on both).
        if (holder && isLocalSeat(*holder) && config_.isHumanSeat(seatNumber(*holder)) && !config_.isNetworked())
            return PersonPrompt{PersonPrompt::Kind::response, *holder, match_.responses().poolOf(*holder)};
        return std::nullopt;
    }
    if (game.phase == GamePhase::standbyPhase && isLocalSeat(game.currentPlayer) &&
        config_.isHumanSeat(seatNumber(game.currentPlayer)) && match_.turns().isWaitingForStandbyEnd())
        return PersonPrompt{PersonPrompt::Kind::standby, game.currentPlayer, {}};
    return std::nullopt;
}

void PersonInput::continueStandbyPhase() {
    const std::optional<PersonPrompt> prompt = personPrompt();
    if (!prompt || prompt->kind != PersonPrompt::Kind::standby)
        return;
    host_.log("Standby phase continued by " + displayForm(prompt->seat));
    posting_.postByPerson(game_action::EndStandby{prompt->seat});
    host_.notify();
}

void PersonInput::passResponseWindow() {
    const std::optional<PersonPrompt> prompt = personPrompt();
    if (!prompt || prompt->kind != PersonPrompt::Kind::response)
        return;
    host_.log("Response window passed by " + displayForm(prompt->seat));
    posting_.postByPerson(game_action::PassPriority{prompt->seat});
    host_.notify();
}

std::optional<std::string> PersonInput::useResponseEffect(std::size_t index) {
    const std::optional<PersonPrompt> prompt = personPrompt();
    if (!prompt || prompt->kind != PersonPrompt::Kind::response || index >= prompt->effects.size())
        return std::string("No such response");
    const ActivatableEffect& effect = prompt->effects[index];
    // An effect aimed at one unit takes the first unit of the side its target word names: the other seat's for
    // an enemy, the seat's own for an ally or any unit.
    std::optional<std::string> targetId;
    const AimKind aim = effect.target ? aimKindOf(effect.target->id()) : AimKind::none;
    if (aimsAtOneUnit(aim)) {
        const Player side = aim == AimKind::enemyUnit ? opponentOf(prompt->seat) : prompt->seat;
        const auto units = match_.state().getPlayerUnits(side);
        if (!units.empty())
            targetId = units.front()->instanceId;
    }
    std::optional<std::string> refused =
        posting_.postByPerson(game_action::UseResponse{prompt->seat, index, std::move(targetId)}).error();
    if (refused && hooks_.onError)
        hooks_.onError(*refused);
    host_.notify();
    return refused;
}

}  // namespace quorvane
