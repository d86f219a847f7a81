#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "foundation/json.h"
#include "match/action_result.h"
#include "model/card_activation.h"
#include "model/game_action.h"
#include "model/game_state.h"
#include "model/match_requests.h"
#include "model/poker_hand.h"
#include "rules/game_start_system.h"

namespace quorvane {

// The owner's side of one match: what the facade asks of whoever drives it (who plays each seat, the
// dialogs a person answers, the presentation steps the turn loop waits for) and what it tells them. One
// object, given to the facade at its construction, so that no second owner can silently replace a
// first one's wiring. Each default is what a match that nobody watches does: it completes at once,
// answers nothing and shows nothing.
//
// A facade built without hooks leaves the turn loop's own fallbacks in place (a 600 ms pause for a seat
// played elsewhere, player 2 as the computer of the battle phase).
class MatchHooks {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using MoveTask = QCoro::Task<std::optional<std::string>>;

    MatchHooks() = default;
    MatchHooks(const MatchHooks&) = delete;
    MatchHooks& operator=(const MatchHooks&) = delete;
    virtual ~MatchHooks() = default;

    // ---- Who plays the seats ----

    // The current seat is not played by a person at this client.
    virtual bool isNonLocalTurn() const { return false; }
    // The seat is played by this client's computer or by the network peer.
    virtual bool isPlayedElsewhere(Player /*seat*/) const { return false; }
    // A person at this client may answer the seat's response windows. Not in a network match: no answer there
    // reaches the other copy, so the windows pass alike on both copies.
    virtual bool personAnswersResponses(Player /*seat*/) const { return true; }
    // The main phase, or a unit's battle turn, of a seat played elsewhere.
    virtual QCoro::Task<void> playMainPhaseElsewhere() { co_return; }
    virtual QCoro::Task<void> playBattleUnitElsewhere(UnitRef /*unit*/) { co_return; }
    // A person's unit begins its battle turn; the turn ends through the facade's battle operations.
    virtual void personsBattleUnitTurn(UnitRef /*unit*/) {}
    // A move of the battle phase (berserk and the like) shown cell by cell; none: the facade moves at once.
    virtual std::optional<MoveTask> animateBattleMove(UnitRef /*unit*/, Position /*target*/) { return std::nullopt; }
    // An act the match decides for a seat by itself (a berserk unit's turn), made through the owner's path
    // of acts so that every copy of the match plays it; none: the facade applies it itself.
    virtual std::optional<ActionResult> postOwnAct(const GameAction& /*action*/) { return std::nullopt; }

    // ---- Dialogs a person answers ----

    // A person ends the main phase above the hand limit: true when the cards were discarded, false when
    // the person went back to the main phase.
    virtual QCoro::Task<bool> handLimitDiscard(Player /*seat*/) { co_return true; }
    virtual QCoro::Task<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState /*request*/) {
        co_return PokerGambitDialogResult{};
    }

    // ---- Presentation steps the loop waits for ----

    virtual QCoro::Task<void> announcePhase(GamePhase /*phase*/) { co_return; }
    // Sun (true) or Moon begins.
    virtual QCoro::Task<void> announceLumenarShift(bool /*isSun*/) { co_return; }
    // Everything the screens animate has come to rest: the one barrier the turn loop and the computer's
    // battle turns wait on.
    virtual QCoro::Task<void> presentationSettled() { co_return; }
    // The attack of `attacker` on `defender` (`kind`: its manifest) is shown; `hit` applies its damage,
    // exactly once, at the moment of impact.
    virtual QCoro::Task<void> attackShown(UnitRef /*attacker*/, std::optional<std::string> /*kind*/,
                                          std::function<void()> hit, UnitRef /*defender*/) {
        hit();
        co_return;
    }
    // The unit's death is shown; `removal` takes it off the board once its death effect has played.
    virtual QCoro::Task<void> deathShown(UnitRef /*unit*/, std::function<void()> removal) {
        removal();
        co_return;
    }
    // A battle ability's cast effect, a pause, and its target effect.
    virtual QCoro::Task<void> abilityShown(AbilityShown /*ability*/) { co_return; }
    virtual void drawShown(const DrawVfxInfo& /*info*/, Player /*seat*/) {}
    virtual void specialNotification(const CardRef& /*card*/, Position /*cell*/, const std::string& /*text*/,
                                     const std::optional<Json>& /*popup*/, Player /*seat*/) {}
    virtual void activationStarted(const CardActivation& /*activation*/) {}
    virtual void activationResolved(const CardActivation& /*activation*/) {}

    // ---- Reports ----

    virtual void gameStarted() {}
    virtual void turnStarted(Player /*seat*/) {}
    virtual void phaseChanged(GamePhase /*phase*/) {}
    // A line of the turn loop or of its response windows.
    virtual void loopLogLine(const std::string& /*line*/) {}
    // A tick changed buffs, debuffs or shields.
    virtual void unitEffectsChanged() {}
    // A spell changed the match outside an operation's own report.
    virtual void stateChanged() {}
};

}  // namespace quorvane
