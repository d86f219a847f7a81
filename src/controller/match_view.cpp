#include "controller/match_view.h"

#include <algorithm>

#include "model/game_state.h"

namespace quorvane {

MatchView::MatchView(const UnifiedGameController& controller) : controller_(controller) {}

bool MatchView::hasMatch() const {
    return controller_.match().hasMatch() && controller_.interaction();
}

bool MatchView::isDisposed() const {
    return controller_.isDisposed();
}

const GameModeConfig& MatchView::config() const {
    return controller_.config();
}

const QObject* MatchView::guard() const {
    return &controller_;
}

bool MatchView::isPaused() const {
    return controller_.status().isPaused();
}

const AIPersonality* MatchView::computerPersonality(Player seat) const {
    const AIController* computer = controller_.session().computerPlayerOf(seat);
    return computer ? &computer->personality() : nullptr;
}

const GameState& MatchView::game() const {
    return controller_.match().state();
}

std::optional<Player> MatchView::viewer() const {
    return controller_.interaction()->visionPlayer();
}

Player MatchView::personsSeat() const {
    return controller_.interaction()->humanPlayer();
}

Player MatchView::localSeat() const {
    return controller_.localSeat();
}

bool MatchView::isSpectating() const {
    return controller_.interaction()->selection().isSpectatorMode;
}

bool MatchView::mayLookInto(Player seat) const {
    const std::optional<Player> seer = viewer();
    return !seer || *seer == seat;
}

const std::vector<MatchView::CardRef>& MatchView::handOf(Player seat) const {
    static const std::vector<CardRef> kNoCards;
    return mayLookInto(seat) ? game().getPlayerState(seat).hand : kNoCards;
}

std::size_t MatchView::handSize(Player seat) const {
    return game().getPlayerState(seat).hand.size();
}

GamePhase MatchView::phase() const {
    return game().phase;
}

Player MatchView::currentSeat() const {
    return game().currentPlayer;
}

bool MatchView::isSunCycle() const {
    return game().isSunCycle();
}

const std::string& MatchView::playerName(Player seat) const {
    return game().getPlayerState(seat).name;
}

const MatchView::CardRef& MatchView::faceDownCard() {
    static const CardRef kFaceDown = std::make_shared<const CardModel>();
    return kFaceDown;
}

PlayerState MatchView::seatAsSeen(Player seat) const {
    PlayerState shown = game().getPlayerState(seat);
    std::fill(shown.deck.begin(), shown.deck.end(), faceDownCard());
    if (mayLookInto(seat))
        return shown;
    std::fill(shown.hand.begin(), shown.hand.end(), faceDownCard());
    for (std::optional<SocketedCard>& socket : shown.sockets)
        if (socket && !socket->isFaceUp)
            socket->card = faceDownCard();
    return shown;
}

int MatchView::turnNumber() const {
    return controller_.match().hasMatch() ? controller_.match().state().turnNumber : 0;
}

const std::vector<std::string>& MatchView::battleLogLines() const {
    return controller_.status().battleLogLines();
}

const std::string& MatchView::statusMessage() const {
    return controller_.status().statusMessage();
}

const std::optional<std::pair<std::string, std::string>>& MatchView::remoteActingStatus() const {
    return controller_.mirror().remoteActingStatus();
}

const GameActionLog* MatchView::actionLog() const {
    return controller_.interaction() ? &controller_.interaction()->actionLog() : nullptr;
}

BoardInSight MatchView::board() const {
    return BoardInSight(controller_);
}

PersonsInteraction MatchView::person() const {
    return PersonsInteraction(controller_);
}

SeatRules MatchView::rules() const {
    return SeatRules(controller_);
}

ShownOverlays MatchView::overlays() const {
    return ShownOverlays(controller_);
}

ShownResult MatchView::result() const {
    return ShownResult(controller_);
}

}  // namespace quorvane
