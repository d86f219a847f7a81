/*
 * Holds one match, the two seats that play it and its recorded outcome. `chooseSetup` produces the
 * setup that `begin` consumes, both working from `gameSeed_`. `createSeats` fills the seats from
 * the controller's configuration, and they can then be looked up or stopped. The result is kept
 * apart from the match and written by its own methods.
 */
#include "controller/match_session.h"

#include "computer/ai_controller.h"
#include "controller/match_seats.h"
#include "controller/unified_game_controller.h"
#include "foundation/random.h"

namespace quorvane {

MatchSession::MatchSession(std::shared_ptr<MatchContext> context, MatchHooks* hooks)
    : context_(std::move(context)), match_(std::make_unique<GameManager>(context_, hooks)) {}

MatchSession::~MatchSession() = default;

MatchSetup MatchSession::chooseSetup(const CardPool& cardPool, const GameModeConfig& config,
                                     std::string_view component) {
    Random random = matchSetupRandom(*context_, gameSeed_);
    return chooseMatchSetup(cardPool, config, random, *context_, component);
}

void MatchSession::begin(MatchSetup setup, std::string_view component) {
    beginMatch(*match_, std::move(setup), gameSeed_, component);
}

void MatchSession::createSeats(UnifiedGameController& controller, bool withComputers) {
    // The old computer players go before the new ones are made, as the seats' turns are over.
    seats_ = {};
    const GameModeConfig& config = controller.config();
    const AIConfig runSettings = AIConfig::matchSeatDefaults();
    for (int number : {1, 2}) {
        const Player player = seatOf(number);
        std::unique_ptr<MatchSeat>& seat = seats_[number - 1];
        // The remote test must come first, since a peer's seat may also be marked human: with
        // local seat 1 in a networked match, seat 2 becomes remote even if `player2IsHuman` is
        // true.
        if (config.isRemoteSeat(number)) {
            seat = std::make_unique<RemoteMatchSeat>(controller);
        } else if (config.isHumanSeat(number)) {
            seat = std::make_unique<PersonSeat>(controller, player);
        } else {
            // Without computers the seat still exists and reports its kind, but holds a null
            // player.
            std::unique_ptr<AIController> ai;
            if (withComputers)
                ai = std::make_unique<AIController>(player, *match_, runSettings,
                                                    computerSeatPersonality(config, number));
            seat = std::make_unique<ComputerSeat>(controller, std::move(ai));
        }
    }
}

// Null when the seat has not been created, is not a computer's, or was created without its
// computer player.
AIController* MatchSession::computerPlayerOf(Player seat) const {
    const auto& held = seats_[seat == Player::player1 ? 0 : 1];
    return held ? held->computer() : nullptr;
}

void MatchSession::stopSeats() {
    for (const auto& seat : seats_) {
        if (seat)
            seat->stop();
    }
}

void MatchSession::recordResult(std::optional<Player> winner, std::string winnerName,
                                std::optional<std::string> reason) {
    result_.winnerSeat = winner;
    result_.winnerName = std::move(winnerName);
    result_.reason = std::move(reason);
    // Set even when `winner` is empty, so this flag, not the winner, tells that a result was
    // recorded.
    result_.handled = true;
    result_.awaitingReferee = false;
}

// Touches the rating fields alone, so it can come before or after `recordResult` without either
// overwriting the other.
void MatchSession::recordRating(int newElo, int change) {
    result_.newElo = newElo;
    result_.eloChange = change;
}

void MatchSession::clearResult() {
    result_.winnerSeat.reset();
    result_.winnerName.reset();
    result_.reason.reset();
    result_.handled = false;
    result_.awaitingReferee = false;
}

}  // namespace quorvane
