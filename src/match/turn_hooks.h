#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "model/game_state.h"

namespace quorvane {

// What the turn loop asks of and tells the one object that wires it into a match, given to the loop at
// its construction. Each default is what the loop does when nobody answers: a step that returns none is
// skipped (or replaced by the loop's own pause), a report goes nowhere.
class TurnHooks {
public:
    template <typename T = void>
    using Step = std::optional<QCoro::Task<T>>;

    TurnHooks() = default;
    TurnHooks(const TurnHooks&) = delete;
    TurnHooks& operator=(const TurnHooks&) = delete;
    virtual ~TurnHooks() = default;

    // ---- Reports ----

    // Every log line of the loop and of the response windows.
    virtual void loopLog(const std::string& /*line*/) {}
    virtual void turnStarted(Player /*seat*/) {}
    virtual void phaseChanged(GamePhase /*phase*/) {}
    virtual void recalculateAuras() {}
    // After the seat's units lost their per-turn flags.
    virtual void turnStartEffects(Player /*seat*/) {}
    // A tick changed buffs, debuffs or shields.
    virtual void unitEffectsChanged() {}
    // A person's unit begins its battle turn, and the loop now waits for its answer.
    virtual void battleUnitTurn(UnitRef /*unit*/) {}
    virtual void waitingForBattleAction() {}
    // The match's one death path for a unit the loop brought to 0 HP (unit, killer or null); false when
    // there is none, and the unit simply leaves the board.
    virtual bool defeatUnit(const UnitRef& /*unit*/, const UnitRef& /*killer*/) { return false; }

    // ---- Who plays the seats ----

    // The current seat is not played by a person at this client.
    virtual bool isNonLocalTurn() const { return false; }
    // The seat is played by the computer here or by the remote player; none: nobody says (in the battle
    // phase player 2 then counts as the computer).
    virtual std::optional<bool> isPlayerAI(Player /*seat*/) const { return std::nullopt; }
    // A person may answer the seat's response windows here; when not, the seat passes as the computer does.
    virtual bool personAnswersResponses(Player /*seat*/) const { return true; }

    // ---- Steps the loop awaits ----

    // Sun (true) or Moon begins.
    virtual Step<> lumenarShift(bool /*isSun*/) { return std::nullopt; }
    virtual Step<> phaseAnnouncement(GamePhase /*phase*/) { return std::nullopt; }
    // The main phase of a seat not played here by a person; none: a 600 ms pause.
    virtual Step<> mainPhaseElsewhere() { return std::nullopt; }
    // A person ends the main phase above the hand limit: true when the cards were discarded, false when
    // the person went back to the main phase; none: the phase ends as it is.
    virtual Step<bool> handLimitDiscard(PlayerState& /*player*/) { return std::nullopt; }
    virtual Step<> endPhaseEffects(Player /*seat*/) { return std::nullopt; }
    virtual Step<> battleUnitTurnStart(UnitRef /*unit*/) { return std::nullopt; }
    // The battle turn of a computer or remote unit; none: a 600 ms pause.
    virtual Step<> battleUnitElsewhere(UnitRef /*unit*/) { return std::nullopt; }
    // A berserk (feral) or "auto_nova" unit's own battle turn, where the wiring plays it; elsewhere the
    // unit's turn runs as any other.
    virtual bool playsBerserkTurns() const { return false; }
    virtual QCoro::Task<void> berserkAction(UnitRef /*unit*/) { co_return; }
    virtual bool playsAutoNovaTurns() const { return false; }
    virtual QCoro::Task<void> autoNovaAction(UnitRef /*unit*/) { co_return; }
    virtual Step<> presentationSettled() { return std::nullopt; }
    virtual Step<> battlePhaseEnd() { return std::nullopt; }
};

}  // namespace quorvane
