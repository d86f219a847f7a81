#include "controller/unified_game_controller.h"
#include "match/trap_setting.h"
#include "rules/cost_rules.h"

#include "foundation/random.h"
#include "model/seat_sight.h"
#include "net/game_action_codec.h"

namespace quorvane {

namespace {

constexpr std::int64_t kOverlayWaitLimitMs = 15'000;
constexpr std::int64_t kOverlayPollMs = 100;

const char* flagText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

QCoro::Task<void> UnifiedGameController::startTurnProcessing() {
    if (status_.turnProcessingStarted() || !match().hasMatch())
        co_return;
    status_.setTurnProcessingStarted(true);
    co_await overlays_.showRelicActivation();
    lifetime.check();
    spawnDetached(match().startTurnProcessing(), "UnifiedGameController");
    notify();
}

bool UnifiedGameController::isAnyAnimationActive() const {
    return overlays_.announcingPhase() || overlays_.showActivationOverlay() || overlays_.showingLumenarShift() ||
           overlays_.showingPreBattleIntro() || overlays_.relicActivationActive() ||
           overlays_.activeDrawNotification() || presentation_->animations().animationQueue().hasActiveAnimations() ||
           !focus_.animatingPositions().empty();
}

QCoro::Task<void> UnifiedGameController::waitForAllAnimationsAndOverlays() {
    const std::int64_t deadline = clock().nowMs() + kOverlayWaitLimitMs;
    while (isAnyAnimationActive() && clock().nowMs() < deadline) {
        co_await awaitGuarded(match().waitForAnimations());
        if (isAnyAnimationActive())
            co_await guarded(clock().delay(kOverlayPollMs));
    }
    if (isAnyAnimationActive()) {
        std::string labels;
        for (const std::string& label : presentation_->animations().animationQueue().activeLabels())
            labels += (labels.empty() ? "" : ", ") + label;
        log(std::string("WARNING: Animation wait timed out after 15s, proceeding with phase transition anyway. "
                        "Active: announcingPhase=") +
            (overlays_.announcingPhase() ? std::string(enumName(*overlays_.announcingPhase())) : "null") +
            ", showActivationOverlay=" + flagText(overlays_.showActivationOverlay()) + ", showingLumenarShift=" +
            (overlays_.showingLumenarShift() ? flagText(*overlays_.showingLumenarShift()) : "null") +
            ", showingPreBattleIntro=" + flagText(overlays_.showingPreBattleIntro()) +
            ", relicActivationActive=" + flagText(overlays_.relicActivationActive()) +
            ", activeDrawNotification=" + flagText(overlays_.activeDrawNotification().has_value()) +
            ", animationQueue=[" + labels + "], movementAnimating=" + flagText(!focus_.animatingPositions().empty()));
    }
}

bool UnifiedGameController::placementHoldsTheTurn() const {
    if (!match().hasMatch())
        return false;
    std::shared_ptr<const CardModel> card = focus_.pendingPlacementCard();
    // The person's unit card on show asks for its cell once it resolves: it holds the turn already.
    const std::optional<CardActivation>& shown = overlays_.currentActivation();
    if (!card && overlays_.showActivationOverlay() && shown && shown->player == personsSeat() &&
        isLocalActivationSeat(shown->player) && shown->card->isUnit() && !shown->targetPosition)
        card = shown->card;
    return card && !match().validSummonPlacements(*card, personsSeat()).empty();
}

void UnifiedGameController::endTurn() {
    if (placementHoldsTheTurn()) {
        reportActionError("Place summoned unit first", personsSeat());
        return;
    }
    if (focus_.pendingPlacementCard()) {
        // No cell is left for it: the card stays with the summons waiting for a cell, and the turn goes on.
        logAs("TurnControl", "No cell left for " + focus_.pendingPlacementCard()->name + "; the turn ends without it");
        focus_.setPendingPlacementCard(nullptr);
        state_->endUnitPlacement();
    }
    if (status_.endTurnQueued()) {
        logAs("TurnControl", "endTurn: already queued, ignoring");
        return;
    }
    if (!isAnyAnimationActive()) {
        executeEndTurn();
        return;
    }
    logAs("TurnControl",
          std::string("endTurn: animations active, queueing (announcing=") +
              (overlays_.announcingPhase() ? std::string(enumName(*overlays_.announcingPhase())) : "null") +
              ", overlay=" + flagText(overlays_.showActivationOverlay()) +
              ", shift=" + (overlays_.showingLumenarShift() ? flagText(*overlays_.showingLumenarShift()) : "null") +
              ", intro=" + flagText(overlays_.showingPreBattleIntro()) +
              ", drawNotif=" + flagText(overlays_.activeDrawNotification().has_value()) + ")");
    status_.setEndTurnQueued(true);
    notify();
    spawnDetached(waitAndExecuteEndTurn(), "UnifiedGameController");
}

QCoro::Task<void> UnifiedGameController::waitAndExecuteEndTurn() {
    co_await waitForAllAnimationsAndOverlays();
    if (!status_.endTurnQueued())
        co_return;
    status_.setEndTurnQueued(false);
    const bool abilityPlacement = state_->activeMode<input_mode::AbilityPlacementTargeting>() != nullptr;
    if (!focus_.pendingPlacementCard() && !abilityPlacement && !dialogs_.pendingDiscardPlayer()) {
        executeEndTurn();
        co_return;
    }
    logAs("TurnControl", std::string("Queued end-turn cancelled: pending interaction still active (placement=") +
                             (focus_.pendingPlacementCard() ? focus_.pendingPlacementCard()->name : "null") +
                             ", abilityPlacement=" + flagText(abilityPlacement) +
                             ", discard=" + flagText(dialogs_.pendingDiscardPlayer() != nullptr) + ")");
    // The person pressed END TURN: what kept the turn going is said, as a press made now would be answered.
    reportActionError(focus_.pendingPlacementCard() ? "Place summoned unit first"
                      : abilityPlacement            ? "Choose the ability's tile first"
                                                    : "Discard down to the hand limit first",
                      personsSeat());
    notify();
}

void UnifiedGameController::executeEndTurn() {
    if (!match().hasMatch())
        return;
    const GameState& state = match().state();
    const TurnManager& turns = match().turns();
    logAs("TurnControl",
          "_executeEndTurn: currentPlayer=" + displayForm(state.currentPlayer) + ", phase=" + displayForm(state.phase) +
              ", isWaitingForPlayerAction=" + flagText(turns.isWaitingForPlayerAction()) + ", hasActionCompleter=" +
              flagText(turns.hasActionCompleter()) + ", onLocalAction=" + (mirror_.isConnected() ? "SET" : "NULL"));
    // The peer hears of the end of the turn only when the turn loop accepts it: a request outside the
    // person's main phase changes nothing here and must change nothing there.
    const bool accepted =
        turns.hasActionCompleter() && state.phase != GamePhase::gameOver && state.phase != GamePhase::setup;
    // A hand over the limit is discarded before the turn goes on: the peer hears of the end after the
    // discard, so that its copy drops the cards chosen here and not those its own rule would drop.
    const bool discardFirst = state.getPlayerState(personsSeat()).cardsToDiscard() > 0;
    // Only the seat whose turn it is ends it.
    const game_action::EndPhase end{personsSeat()};
    const bool applied = accepted && (discardFirst ? posting_.postHeld(end) : posting_.postByPerson(end)).applied();
    if (applied) {
        // No aiming mode outlives the turn: each ends as its CANCEL would, the card still in the hand (or
        // in its socket slot) and nothing paid.
        personInput_.cancelAiming();
    }
    notify();
}

void UnifiedGameController::endMulliganPhase() {
    if (overlays_.announcingPhase() || !match().isInMulliganPhase())
        return;
    post(game_action::MulliganDone{localSeat(), false});
    post(game_action::EndMulligan{localSeat()});
    notify();
}

void UnifiedGameController::doMulligan() {
    if (overlays_.announcingPhase() || !match().hasMatch())
        return;
    // A seeded match redraws from the seed and the seat, as the peer's copy does.
    if (std::optional<std::string> error = post(game_action::MulliganDone{localSeat(), true}).error()) {
        if (hooks_.onError)
            hooks_.onError(*error);
        return;
    }
    post(game_action::EndMulligan{localSeat()});
    notify();
}

void UnifiedGameController::togglePause() {
    status_.setPaused(!status_.isPaused());
    notify();
}

void UnifiedGameController::onDemolishWall(const UnitRef& wall) {
    const GameState& state = match().state();
    logAs("DemolishWall",
          "Called for " + wall->card->id + " at " + wall->position.toString() + ", owner=" + displayForm(wall->owner) +
              ", currentPlayer=" + displayForm(state.currentPlayer) + ", phase=" + displayForm(state.phase));
    const game_action::DemolishWall action{personsSeat(), wall->instanceId};
    if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
        logAs("DemolishWall", "ERROR: " + *error);
        if (hooks_.onError)
            hooks_.onError(*error);
        return;
    }
    logAs("DemolishWall", "Success - wall removed");
}

void UnifiedGameController::onUseUnitAbility(const UnitRef& unit, std::int64_t abilityIndex,
                                             const CardRef& discardCard) {
    // A token's ability first asks for its cell: the placement's board click uses it.
    const game_action::ActivateAbility action{
        personsSeat(), unit ? unit->instanceId : std::string(), abilityIndex, {}, discardCard};
    // Nothing is offered, not even the token's cell, for a unit of a seat the person does not play.
    if (std::optional<std::string> refused = posting_.personsRefusal(action)) {
        if (hooks_.onError)
            hooks_.onError(*refused);
        return;
    }
    const std::vector<ActivatedAbility> abilities =
        unit ? match().getUnitActivatedAbilities(unit) : std::vector<ActivatedAbility>{};
    if (abilityIndex >= 0 && static_cast<std::size_t>(abilityIndex) < abilities.size() &&
        abilities[static_cast<std::size_t>(abilityIndex)].effectType() == "summon_token") {
        std::vector<Position> cells = match().getValidActivatedAbilityPlacements(unit, abilityIndex);
        if (cells.empty()) {
            if (hooks_.onError)
                hooks_.onError("No valid placement positions");
            return;
        }
        state_->start(input_mode::AbilityPlacementTargeting{unit, static_cast<int>(abilityIndex), std::move(cells)});
        notify();
        return;
    }
    if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
        if (hooks_.onError)
            hooks_.onError(*error);
        return;
    }
    state_->clearSelection(true);
    focus_.setSelectedElementRect(std::nullopt);
    notify();
}

void UnifiedGameController::onUseItem(const UnitRef& unit, std::int64_t slot) {
    if (overlays_.showActivationOverlay())
        return;
    if (std::optional<std::string> error =
            posting_.postByPerson(game_action::UseItem{personsSeat(), unit->instanceId, slot}).error()) {
        if (hooks_.onError)
            hooks_.onError(*error);
    }
}

void UnifiedGameController::onPlaceTrap(Position cell) {
    if (overlays_.showActivationOverlay())
        return;
    // The trap being placed, else the selected hand card.
    const auto* trap = state_->activeMode<input_mode::TrapPlacement>();
    const CardRef card = trap && trap->card ? trap->card : state_->selectedCard();
    if (!card || !card->isTrap())
        return;
    const int cost = getEffectiveCost(match().state(), *card, personsSeat());
    if (std::optional<std::string> error =
            posting_.postByPerson(game_action::PlaceTrap{personsSeat(), card, cell}).error()) {
        // Meeting a unit the person could not see costs the trap, paid and lost: the placement ends, and the
        // person is told what was spent.
        if (*error == kUnseenOccupantRefusal) {
            state_->cancel<input_mode::TrapPlacement>();
            state_->clearSelection();
            error = unseenOccupantLoss(*card, cost);
        }
        if (hooks_.onError)
            hooks_.onError(*error);
        notify();
        return;
    }
    logAs("TurnControl", "Placed trap " + card->name + " at " + cell.toString());
    state_->clearSelection();
    notify();
}

void UnifiedGameController::onUnequipItem(const UnitRef& unit, std::int64_t slot) {
    if (overlays_.showActivationOverlay())
        return;
    if (std::optional<std::string> error =
            posting_.postByPerson(game_action::UnequipItem{personsSeat(), unit->instanceId, slot}).error()) {
        if (hooks_.onError)
            hooks_.onError(*error);
    }
}

void UnifiedGameController::debugAddFlow() {
    // The aids change this copy of the match alone: a network match takes none.
    if (!status_.debugAidsEnabled() || !match().hasMatch() || config_.isNetworked())
        return;
    const Player seat = seatOf(config_.viewingSeat());
    const int flow = match().state().getPlayerState(seat).flow;
    if (std::optional<std::string> error = match().setFlow(seat, std::int64_t{flow} + 1, FlowCap::ignore)) {
        if (hooks_.onError)
            hooks_.onError(*error);
        return;
    }
    logAs("Debug", "Added 1 flow. Current: " + std::to_string(match().state().getPlayerState(seat).flow));
    notify();
}

void UnifiedGameController::debugDrawCard() {
    // The aids change this copy of the match alone: a network match takes none.
    if (!status_.debugAidsEnabled() || !match().hasMatch() || config_.isNetworked())
        return;
    const Player seat = seatOf(config_.viewingSeat());
    if (std::optional<std::string> error = match().drawCardToHand(seat)) {
        if (hooks_.onError)
            hooks_.onError(*error);
        return;
    }
    logAs("Debug", "Drew card: " + match().state().getPlayerState(seat).hand.back()->name);
    notify();
}

}  // namespace quorvane
