#include "controller/unified_game_controller.h"

#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "match/spell_effect_executor.h"
#include "model/card_model.h"
#include "net/match_messages.h"

namespace quorvane {

namespace {

std::optional<std::string> phaseSpot(GamePhase phase) {
    switch (phase) {
        case GamePhase::drawPhase:
            return "phase_draw";
        case GamePhase::mainPhase:
            return "phase_main";
        case GamePhase::battlePhase:
            return "phase_battle";
        case GamePhase::endPhase:
            return "phase_end";
        default:
            return std::nullopt;
    }
}

}  // namespace

void UnifiedGameController::wireCallbacks() {
    // The match reaches the controller through the hooks it was built with (controller_match_hooks.cpp).
    std::ostringstream identity;
    identity << static_cast<const void*>(&match().turns());
    log("wireCallbacks called, tm=" + identity.str());
    log("Setting onBattlePhaseUnitTurn callback");
    log("onBattlePhaseUnitTurn is now: set");
    for (Player seat : {Player::player1, Player::player2}) {
        if (AIController* ai = session_.computerPlayerOf(seat))
            ai->waitsForAnimations = true;
    }
    log("wireCallbacks complete");
}

void UnifiedGameController::handlePhaseChanged(GamePhase phase) {
    // A unit's battle turn ends with its phase: the next battle phase starts with nobody acting.
    focus_.setCurrentBattleUnit(nullptr);
    if (phase == GamePhase::gameOver && !result().handled)
        handleGameOver();
    if (std::optional<std::string> spot = phaseSpot(phase))
        playSpot(*spot);
    // The match is over here: a result still to come (online, the game server's) brings its sound with it.
    if (phase == GamePhase::gameOver && !result().shown() && hooks_.audio.stopMusic)
        hooks_.audio.stopMusic();
    notify();
    if (config_.networkMode == NetworkMode::lanHost && match().hasMatch())
        posting_.announce(
            PhaseChangeMessage{std::string(enumName(phase)), seatNumber(match().state().currentPlayer), std::nullopt});
}

QCoro::Task<bool> UnifiedGameController::requestDiscard(Player seat) {
    discardCompleter = std::make_unique<Completer<bool>>();
    auto answer = discardCompleter->future();
    dialogs_.setPendingDiscardPlayer(&match().state().getPlayerState(seat));
    notify();
    const bool discarded = co_await guarded(std::move(answer));
    co_return discarded;
}

QCoro::Task<PokerGambitDialogResult> UnifiedGameController::requestPokerGambit(PokerGambitState request) {
    if (!config_.isNetworked())
        co_return co_await showPokerGambit(std::move(request));
    const bool firstWins = request.comparison > 0;
    const bool decidedHere = firstWins && config_.networkMode == NetworkMode::lanHost;
    // Nobody here picks for a seat whose picks this copy does not decide.
    request.revealOnly = request.revealOnly || !decidedHere;
    std::vector<std::shared_ptr<const CardModel>> won;
    for (const PokerCard& card : request.playerCards)
        won.push_back(card.card);
    // The dialog holds this copy for its person: the peer's count stands still meanwhile, and this seat's runs
    // while the peer's copy waits for it (for the picks decided here, or once the peer has handed the move over).
    PeerSilence& silence = mirror_.silence();
    silence.beginHeld(decidedHere && !request.revealOnly);
    const PokerGambitDialogResult answer = co_await showPokerGambit(std::move(request));
    silence.endHeld();
    const PokerGambitDialogResult automatic{std::nullopt, true, Player::player2};
    if (!firstWins || config_.networkMode == NetworkMode::online)
        co_return automatic;
    if (decidedHere) {
        std::vector<int> picks = SpellEffectExecutor::autoSelectBest3(won);
        if (answer.seat == Player::player1 && answer.selectedIndices &&
            !GambitPicksMessage::refusal(*answer.selectedIndices))
            picks = *answer.selectedIndices;
        posting_.announce(GambitPicksMessage{picks});
        co_return PokerGambitDialogResult{std::move(picks), false, Player::player1};
    }
    std::optional<std::vector<int>> posted = co_await peerGambitPicks();
    if (!posted)
        co_return automatic;
    co_return PokerGambitDialogResult{std::move(posted), false, Player::player1};
}

QCoro::Task<PokerGambitDialogResult> UnifiedGameController::showPokerGambit(PokerGambitState request) {
    const bool computerOnly = !config_.player1IsHuman && !config_.player2IsHuman;
    if (computerOnly)
        request.revealOnly = true;
    pokerGambitCompleter = std::make_unique<Completer<PokerGambitDialogResult>>();
    auto answer = pokerGambitCompleter->future();
    dialogs_.setPendingPokerGambit(request);
    if (computerOnly) {
        // A reveal that nobody closes (no screen shows it) closes by itself.
        Completer<PokerGambitDialogResult>* pending = pokerGambitCompleter.get();
        pokerRevealTimer.startSingleShot(overlayDurationMs(kPokerRevealMs), [this, pending] {
            if (pokerGambitCompleter.get() == pending)
                answerPokerGambit(PokerGambitDialogResult{std::nullopt, true});
        });
    }
    co_await guarded(clock().delay(0));
    notify();
    co_return co_await guarded(std::move(answer));
}

QCoro::Task<void> UnifiedGameController::networkStart() {
    if (!config_.isNetworked() || status_.turnProcessingStarted())
        co_return;
    status_.setTurnProcessingStarted(true);
    co_await overlays_.showRelicActivation();
    lifetime.check();
    // Both copies start the turns here, after the same display: the first step's counts start alike.
    mirror_.silence().bothSeatsToAct();
    spawnDetached(match().startTurnProcessing(), "UnifiedGameController");
    notify();
}

}  // namespace quorvane
