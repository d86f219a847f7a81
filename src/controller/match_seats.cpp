/*
 * Turns what the turn loop asks of a seat into controller operations, one class for each kind of
 * seat. A person's seat ends both of its turns at once and forwards just the discard request,
 * while computer and remote seats hand back the controller's own tasks and answer the discard with
 * true. The computer's callbacks are wired to the controller on construction and unhooked again in
 * `stop`.
 */
#include "controller/match_seats.h"

#include "computer/ai_controller.h"
#include "controller/unified_game_controller.h"

namespace quorvane {

QCoro::Task<void> PersonSeat::playMainPhase() {
    co_return;
}

QCoro::Task<void> PersonSeat::playBattleUnit(std::shared_ptr<UnitOnBoard> /*unit*/) {
    co_return;
}

QCoro::Task<bool> PersonSeat::discardToHandLimit() {
    return controller_.requestDiscard(seat_);
}

ComputerSeat::ComputerSeat(UnifiedGameController& controller, std::unique_ptr<AIController> computer)
    : controller_(controller), computer_(std::move(computer)) {
    if (!computer_)
        return;
    // The computer picks only plays the door takes: one it refused anyway is written to the match's console.
    computer_->post = [&controller](const GameAction& action) {
        // A refusal is reported for the acting seat and still returned, so the computer also
        // learns that its action failed.
        ActionResult result = controller.post(action);
        if (result.refusal)
            controller.reportActionError(result.refusal->reason, actingSeat(action));
        return result;
    };
    computer_->moveUnitAnimated = [&controller](UnitRef unit, Position target) {
        return controller.moveUnitAnimated(std::move(unit), target, true);
    };
    computer_->onFaceUpContinuousSocket = [&controller](std::shared_ptr<const CardModel> card, Player seat) {
        controller.personInput().showFaceUpSocketBanner(card, seat);
    };
}

// Defined here, where `AIController` is a complete type, as `unique_ptr` needs to delete it.
ComputerSeat::~ComputerSeat() = default;

QCoro::Task<void> ComputerSeat::playMainPhase() {
    return controller_.processAIMainPhase();
}

QCoro::Task<void> ComputerSeat::playBattleUnit(std::shared_ptr<UnitOnBoard> unit) {
    return controller_.processAIBattleUnit(std::move(unit));
}

QCoro::Task<bool> ComputerSeat::discardToHandLimit() {
    co_return true;
}

void ComputerSeat::stop() {
    if (!computer_)
        return;
    // The turn is told to end before the callbacks it uses become empty. They capture the
    // controller by reference, so clearing them cuts the computer's way back to it.
    computer_->stop();
    computer_->post = nullptr;
    computer_->moveUnitAnimated = nullptr;
    computer_->onFaceUpContinuousSocket = nullptr;
}

QCoro::Task<void> RemoteMatchSeat::playMainPhase() {
    return controller_.processRemoteMainPhase();
}

QCoro::Task<void> RemoteMatchSeat::playBattleUnit(std::shared_ptr<UnitOnBoard> unit) {
    return controller_.processRemoteBattleUnit(std::move(unit));
}

QCoro::Task<bool> RemoteMatchSeat::discardToHandLimit() {
    co_return true;
}

}  // namespace quorvane
