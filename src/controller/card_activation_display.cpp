#include <algorithm>

#include "content/animation_config.h"
#include "controller/unified_game_controller.h"

// The display of every card play: the activation overlay shows the played card to both players before
// it resolves; the local person's plays are resolved after the display time, and a local unit card then
// waits for its placement. Each play reaches the peer through the one path of acts that started it.

namespace quorvane {
namespace {}  // namespace

bool UnifiedGameController::isLocalActivationSeat(Player seat) const {
    return isPlayedHere(config_, seatNumber(seat));
}

void UnifiedGameController::handleActivationStarted(const CardActivation& activation) {
    const bool local = isLocalActivationSeat(activation.player);
    if (config_.isNetworked())
        logAs("Activation", "handleActivationStarted: " + activation.card->name + " by P" +
                                std::to_string(seatNumber(activation.player)) + " (" +
                                std::string(enumName(activation.type)) + "), localPlayer=" +
                                std::to_string(config_.localPlayerNumber) + ", isLocal=" + (local ? "true" : "false"));
    selectActivatedCard(activation);
    overlays_.setCurrentActivation(activation);
    overlays_.setShowActivationOverlay(true);
    if (!config_.isNetworked() || local)
        playSpot("card_play");

    // The mark of a cast from a socket belongs to this start alone.
    focus_.setCastFromSocketSlot(std::nullopt);
    notify();
    startActivationDisplayTimer(local);
}

void UnifiedGameController::startActivationDisplayTimer(bool resolveWhenDone) {
    // The display ends by its time, never later than the longest anyone waits for it; the person's own
    // plays resolve then, the other seats' stay shown until they resolve.
    const std::int64_t displayMs = std::min<std::int64_t>(
        AnimationConfig::instance().activationDisplayDuration().count(), CardActivationManager::kDisplayWaitCapMs);
    const std::uint64_t display = ++activationDisplayNumber;
    activationDisplayTimer.startSingleShot(displayMs, [this, display, resolveWhenDone] {
        if (display != activationDisplayNumber || !overlays_.showActivationOverlay())
            return;
        match().signalActivationDisplayComplete();
        if (resolveWhenDone)
            resolveActivation();
    });
}

void UnifiedGameController::selectActivatedCard(const CardActivation& activation) {
    // Another seat's trap is set face down: the info panel shows it as little as the board does.
    if (activation.type == CardActivationType::trap && !isLocalActivationSeat(activation.player))
        return;
    if (activation.player != state_->humanPlayer()) {
        state_->setViewingCard(activation.card, match().getPlayerName(activation.player));
        return;
    }
    // The person's own card is shown, not selected in the hand: it leaves the hand when it resolves, and
    // a selected index would then mark the card that slides into its place.
    state_->setViewingCard(activation.card, match().getPlayerName(state_->humanPlayer()));
}

void UnifiedGameController::resolveActivation() {
    if (!overlays_.showActivationOverlay())
        return;
    // The match's play on display resolves, as its own seat's (a socket banner may show over it).
    const std::optional<CardActivation>& shown = match().activations().currentActivation();
    const Player seat = shown ? shown->player : state_->humanPlayer();
    if (std::optional<std::string> error = post(game_action::ResolveActivation{seat}).error()) {
        if (hooks_.onError)
            hooks_.onError(*error);
    }
    // An activation that waited behind the resolved one is on display now, with its own timer: it
    // stays shown until it resolves in turn.
    if (!match().activations().currentActivation()) {
        overlays_.setShowActivationOverlay(false);
        overlays_.setCurrentActivation(std::nullopt);
    }
    notify();
}

void UnifiedGameController::handleActivationResolved(const CardActivation& activation) {
    overlays_.setShowActivationOverlay(false);
    overlays_.setCurrentActivation(std::nullopt);
    // A summon that named its cell has placed its unit already.
    if (isLocalActivationSeat(activation.player) && activation.card->isUnit() && !activation.targetPosition) {
        std::vector<std::string> tributeIds;
        for (const auto& unit : activation.tributeUnits.value_or(std::vector<std::shared_ptr<UnitOnBoard>>{}))
            tributeIds.push_back(unit->instanceId);
        focus_.setPendingPlacementCard(activation.card, std::move(tributeIds));
        state_->startUnitPlacement(activation.card, match().validSummonPlacements(*activation.card, activation.player));
        std::string cells;
        for (const Position& cell : state_->pendingPlacement()->cells)
            cells += (cells.empty() ? "" : ", ") + cell.toString();
        logAs("Placement", "Valid positions for " + activation.card->name +
                               " (activator=" + displayForm(activation.player) +
                               "): " + std::to_string(state_->pendingPlacement()->cells.size()) + " tiles: " + cells);
    }
    notify();
}

}  // namespace quorvane
