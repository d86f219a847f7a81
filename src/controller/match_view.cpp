#include "controller/match_view.h"

#include "model/game_state.h"

namespace quorvane {

MatchView::MatchView(const UnifiedGameController& controller) : controller_(controller) {}

bool MatchView::hasMatch() const {
    return controller_.gameManager && controller_.gameManager->hasMatch() && controller_.state;
}

bool MatchView::isDisposed() const {
    return controller_.isDisposed();
}

const GameModeConfig& MatchView::config() const {
    return controller_.config;
}

const GameManager& MatchView::match() const {
    return *controller_.gameManager;
}

const GameState& MatchView::game() const {
    return controller_.gameManager->state();
}

const DebugGameplayState& MatchView::input() const {
    return *controller_.state;
}

std::optional<Player> MatchView::viewer() const {
    return controller_.state->visionPlayer();
}

Player MatchView::personsSeat() const {
    return controller_.state->humanPlayer;
}

bool MatchView::isSpectating() const {
    return controller_.state->isSpectatorMode;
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

const MatchView::UnitRef& MatchView::currentBattleUnit() const {
    return controller_.currentBattleUnit;
}

bool MatchView::isWaitingForPlacement() const {
    return controller_.state->placementCard() || controller_.pendingPlacementCard;
}

const std::map<std::string, VisualPosition>& MatchView::movingUnits() const {
    return controller_.animatingPositions;
}

const std::string& MatchView::statusMessage() const {
    return controller_.statusMessage;
}

const std::optional<QRectF>& MatchView::selectedElementRect() const {
    return controller_.selectedElementRect;
}

bool MatchView::showingPreBattleIntro() const {
    return controller_.showingPreBattleIntro;
}

const std::optional<GamePhase>& MatchView::announcingPhase() const {
    return controller_.announcingPhase;
}

const std::optional<std::string>& MatchView::announcingPlayerName() const {
    return controller_.announcingPlayerName;
}

const std::optional<bool>& MatchView::showingLumenarShift() const {
    return controller_.showingLumenarShift;
}

bool MatchView::relicActivationActive() const {
    return controller_.relicActivationActive;
}

const std::optional<DrawVfxInfo>& MatchView::activeDrawNotification() const {
    return controller_.activeDrawNotification;
}

const std::optional<std::string>& MatchView::drawNotificationPlayerName() const {
    return controller_.drawNotificationPlayerName;
}

const CardActivation* MatchView::shownActivation() const {
    return controller_.showActivationOverlay && controller_.currentActivation ? &*controller_.currentActivation
                                                                              : nullptr;
}

const std::optional<PokerGambitState>& MatchView::pendingPokerGambit() const {
    return controller_.pendingPokerGambit;
}

const std::optional<Player>& MatchView::winnerSeat() const {
    return controller_.winnerSeat;
}

const std::optional<std::string>& MatchView::winnerName() const {
    return controller_.winnerName;
}

const std::optional<std::string>& MatchView::gameOverReason() const {
    return controller_.gameOverReason;
}

const std::optional<int>& MatchView::eloChange() const {
    return controller_.eloChange;
}

const std::optional<int>& MatchView::newElo() const {
    return controller_.newElo;
}

const std::optional<int>& MatchView::autoRestartCountdown() const {
    return controller_.autoRestartCountdown;
}

bool MatchView::resultBannerMinimized() const {
    return controller_.resultBannerMinimized;
}

const std::vector<std::string>& MatchView::battleLogLines() const {
    return controller_.battleLogLines;
}

int MatchView::turnNumber() const {
    return controller_.gameManager && controller_.gameManager->hasMatch() ? controller_.gameManager->state().turnNumber
                                                                          : 0;
}

}  // namespace quorvane
