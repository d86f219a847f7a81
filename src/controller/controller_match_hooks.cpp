/*
 * Connects the match to the controller: the match asks or reports through these hooks, and each
 * passes the call to the part that handles it. Decisions tied to a seat go to that seat's object
 * in the session, which plays its phase, unit or discard. Displays go to the overlays or the
 * presentation, mostly as tasks handed back for the match to await. Notices that need no answer
 * run detached or end in notify(), and those that could start new displays first check that the
 * controller is not disposed.
 */
#include "controller/controller_match_hooks.h"

#include "controller/unified_game_controller.h"
#include "foundation/task_guard.h"

namespace quorvane {

bool ControllerMatchHooks::isNonLocalTurn() const {
    const UnifiedGameController& c = controller_;
    return c.config().isNonLocalTurn(seatNumber(c.match().state().currentPlayer));
}

bool ControllerMatchHooks::isPlayedElsewhere(Player seat) const {
    const UnifiedGameController& c = controller_;
    const int number = seatNumber(seat);
    const MatchSeat::Kind kind = c.session().seat(seat).kind();
    // The computer and remote flags serve the log line alone. The answer returned is the seat's
    // own isPlayedElsewhere().
    const bool computer = !c.config().isHumanSeat(number);
    const bool remote = kind == MatchSeat::Kind::remote;
    if (c.config().isNetworked())
        c.logAs("Callbacks", "isPlayerAI(" + displayForm(seat) + ") → playerNum=" + std::to_string(number) +
                                 ", localPlayerNumber=" + std::to_string(c.config().localPlayerNumber) + ", isAI=" +
                                 (computer ? "true" : "false") + ", isRemote=" + (remote ? "true" : "false") + " → " +
                                 (computer || remote ? "true" : "false"));
    return c.session().seat(seat).isPlayedElsewhere();
}

// The seat plays no part: in a networked match the answer is false for both seats, otherwise true.
bool ControllerMatchHooks::personAnswersResponses(Player /*seat*/) const {
    return !controller_.config().isNetworked();
}

// Not a coroutine itself: the current player's seat is looked up at the call, and that seat's task
// is handed back. A later change of player does not redirect it.
QCoro::Task<void> ControllerMatchHooks::playMainPhaseElsewhere() {
    UnifiedGameController& c = controller_;
    return c.session().seat(c.match().state().currentPlayer).playMainPhase();
}

QCoro::Task<void> ControllerMatchHooks::playBattleUnitElsewhere(UnitRef unit) {
    UnifiedGameController& c = controller_;
    const int owner = seatNumber(unit->owner);
    MatchSeat& seat = c.session().seat(unit->owner);
    const bool remote = seat.kind() == MatchSeat::Kind::remote;
    c.logAs("Callbacks",
            "onAIBattleUnit: " + unit->card->name + " (" + unit->instanceId + ") owner=" + std::to_string(owner) +
                ", localPlayerNumber=" + std::to_string(c.config().localPlayerNumber) +
                ", isRemote=" + (remote ? "true" : "false") + ", networkMode=" + displayForm(c.config().networkMode));
    // The unit is moved away here, so its owner, its seat and the log text have to be read before
    // this line.
    return seat.playBattleUnit(std::move(unit));
}

void ControllerMatchHooks::personsBattleUnitTurn(UnitRef unit) {
    // The silence count hears of the step before the input handler gets the unit, so handling the
    // turn cannot come ahead of it.
    controller_.mirror().silence().ownStepBegan();
    controller_.personInput().handleBattlePhaseUnitTurn(std::move(unit));
}

std::optional<MatchHooks::MoveTask> ControllerMatchHooks::animateBattleMove(UnitRef unit, Position target) {
    return controller_.moveUnitAnimated(std::move(unit), target);
}

std::optional<ActionResult> ControllerMatchHooks::postOwnAct(const GameAction& action) {
    return controller_.post(action);
}

QCoro::Task<bool> ControllerMatchHooks::handLimitDiscard(Player seat) {
    return controller_.session().seat(seat).discardToHandLimit();
}

QCoro::Task<PokerGambitDialogResult> ControllerMatchHooks::pokerGambitChoice(PokerGambitState request) {
    return controller_.requestPokerGambit(std::move(request));
}

QCoro::Task<void> ControllerMatchHooks::announcePhase(GamePhase phase) {
    return controller_.overlays_.showPhaseAnnouncement(phase);
}

QCoro::Task<void> ControllerMatchHooks::announceLumenarShift(bool isSun) {
    return controller_.overlays().showLumenarShift(isSun);
}

QCoro::Task<void> ControllerMatchHooks::presentationSettled() {
    return controller_.presentation().settled();
}

// The hit callback is handed on without being called here, so its timing within the attack display
// is left to showAttack.
QCoro::Task<void> ControllerMatchHooks::attackShown(UnitRef attacker, std::optional<std::string> kind,
                                                    std::function<void()> hit, UnitRef defender) {
    return controller_.presentation().showAttack(std::move(attacker), std::move(kind), std::move(hit),
                                                 std::move(defender));
}

// As with a hit, removal is only passed on. Calling it here as well would run it outside the
// timing of the death display.
QCoro::Task<void> ControllerMatchHooks::deathShown(UnitRef unit, std::function<void()> removal) {
    return controller_.presentation().showDeath(std::move(unit), std::move(removal));
}

QCoro::Task<void> ControllerMatchHooks::abilityShown(AbilityShown ability) {
    return controller_.presentation().showAbility(std::move(ability));
}

void ControllerMatchHooks::drawShown(const DrawVfxInfo& info, Player seat) {
    // Notices arriving after disposal are dropped, because the detached task would otherwise work
    // on a controller that is shutting down. Detached also means the match does not wait for the
    // notice.
    if (controller_.isDisposed())
        return;
    spawnDetached(controller_.overlays_.showDrawNotification(info, seat), "UnifiedGameController");
}

void ControllerMatchHooks::specialNotification(const CardRef& card, Position cell, const std::string& text,
                                               const std::optional<Json>& popup, Player seat) {
    if (controller_.isDisposed())
        return;
    DrawVfxInfo info;
    info.vfxId = "card_draw_gold";
    // The card may be null, which leaves the name empty while text and position are still shown.
    info.cardName = card ? card->name : std::string();
    info.message = text;
    // Only a JSON object is parsed. A missing popup or another JSON kind, such as an array, leaves
    // popupConfig at its default.
    if (popup && popup->is_object())
        info.popupConfig = NotificationPopupConfig::fromJson(*popup);
    info.position = cell;
    spawnDetached(controller_.overlays_.showDrawNotification(std::move(info), seat), "UnifiedGameController");
}

void ControllerMatchHooks::activationStarted(const CardActivation& activation) {
    if (!controller_.isDisposed())
        controller_.handleActivationStarted(activation);
}

void ControllerMatchHooks::activationResolved(const CardActivation& activation) {
    if (!controller_.isDisposed())
        controller_.handleActivationResolved(activation);
}

void ControllerMatchHooks::gameStarted() {
    // Detached, so the match is not held up by the relic display inside networkStart. That method
    // returns at once for a match that is not networked or whose turns have already started.
    if (!controller_.isDisposed())
        spawnDetached(controller_.networkStart(), "UnifiedGameController");
}

void ControllerMatchHooks::turnStarted(Player seat) {
    UnifiedGameController& c = controller_;
    // The sound is chosen by the seat whose turn begins, not by the state's current player.
    c.playSpot(c.config().isNonLocalTurn(seatNumber(seat)) ? "turn_start_opponent" : "turn_start_player");
    c.notify();
}

void ControllerMatchHooks::phaseChanged(GamePhase phase) {
    UnifiedGameController& c = controller_;
    // Only the local seat's main phase counts as an own step, and it is reported before the phase
    // is handled. hasMatch() must stay ahead of state() in the condition, since the && chain stops
    // there when no match exists.
    if (phase == GamePhase::mainPhase && c.match().hasMatch() && c.match().state().currentPlayer == c.localSeat())
        c.mirror().silence().ownStepBegan();
    c.handlePhaseChanged(phase);
}

void ControllerMatchHooks::loopLogLine(const std::string& /*line*/) {
    // The action log's turn counter follows the cycle; the line itself is kept by the match log.
    controller_.notify();
}

void ControllerMatchHooks::unitEffectsChanged() {
    UnifiedGameController& c = controller_;
    std::vector<UnitRef> units;
    // The full list of units is handed over, not just the changed one, so the overlays can also
    // tell which units are gone from the board.
    for (const UnitRef& unit : c.match().state().allUnits())
        units.push_back(unit);
    c.presentation().overlays().syncWithGameState(units);
}

void ControllerMatchHooks::stateChanged() {
    controller_.notify();
}

}  // namespace quorvane
