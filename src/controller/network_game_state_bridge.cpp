/*
 * Writes the peer's reports of draws and phase changes to the diagnostics, through one log method
 * that tags them alike. The phase report also reads the local match, so that a difference shows up
 * beside it.
 */
#include "controller/network_game_state_bridge.h"

#include "foundation/enum_names.h"
#include "foundation/outside_text.h"
#include "match/game_manager.h"

namespace quorvane {

void NetworkGameStateBridge::log(const std::string& line) const {
    game_.matchContext().diagnose("StateBridge", line);
}

void NetworkGameStateBridge::applyOpponentDrew(const OpponentDrewMessage& message) const {
    log("Opponent drew (hand size: " + std::to_string(message.handSize) + ")");
}

void NetworkGameStateBridge::applyCardDrawn(const CardDrawnMessage& message) const {
    log("Card drawn: " + outsideText(message.cardId));
}

void NetworkGameStateBridge::applyPhaseChange(const PhaseChangeMessage& message) const {
    const std::string local = game_.hasMatch() ? std::string(enumName(game_.state().phase)) : std::string("none");
    const std::string host = outsideText(message.phase);
    log("Phase change from host: " + host + " (player " + std::to_string(message.currentPlayer) + "), local: " + local);
    // The comparison uses the raw phase, not the text prepared for the log. Without a local match
    // the local word is "none", so a normal phase name from the host is then reported as a desync.
    if (local != message.phase)
        log("WARNING: Phase desync detected! Local=" + local + ", Host=" + host);
}

}  // namespace quorvane
