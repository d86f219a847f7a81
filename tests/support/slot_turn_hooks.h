/*
 * Stands between a turn manager and the hooks it had, so a test can intercept single calls of the
 * turn loop while the rest of the wiring keeps working. Built on a manager, the object swaps
 * itself in and keeps the former hooks as its fallback; its destructor swaps them back. Built on
 * nothing, it falls back on a plain TurnHooks of its own. A call goes either to its slot or to the
 * fallback, not to both; a slot that wants to add to the usual behaviour calls fallback() itself.
 */
#pragma once

#include <functional>
#include <string>

#include "match/turn_hooks.h"
#include "match/turn_manager.h"
#include "support/game_manager_probe.h"

namespace quorvane::testing {

// Turn hooks a test fills slot by slot. An unset slot passes the call on to the hooks it stands in front
// of (a facade's own wiring), or does what a loop without hooks does. Built on a turn manager, it takes
// that manager's hooks until it goes.
class SlotTurnHooks : public TurnHooks {
public:
    // Leaves turns_ null, so the destructor has no manager to give hooks back to.
    SlotTurnHooks() : fallback_(&nobody_) {}
    // Members are initialised in declaration order, so the slots already exist, still empty, when
    // the swap hands this object to the manager. The swap's result, the hooks in place until then,
    // becomes the fallback.
    explicit SlotTurnHooks(TurnManager& turns)
        : turns_(&turns), fallback_(GameManagerProbe::swapTurnHooks(turns, this)) {}
    // The manager must outlive this object. Two of these on one manager must go in reverse order
    // of building: the second has the first as its fallback and would otherwise put back a pointer
    // to an object already gone.
    ~SlotTurnHooks() override {
        if (turns_)
            GameManagerProbe::swapTurnHooks(*turns_, fallback_);
    }

    // The hooks an unset slot passes calls on to.
    TurnHooks& fallback() const { return *fallback_; }

    std::function<void(const std::string&)> onLog;
    std::function<QCoro::Task<void>(bool)> onLumenarShift;
    std::function<void(Player)> onTurnStart;
    std::function<void()> onRecalculateAuras;
    std::function<void(const UnitRef&, const UnitRef&)> onUnitDefeated;
    std::function<void(Player)> onTurnStartEffects;
    std::function<void(GamePhase)> onPhaseChanged;
    std::function<bool()> nonLocalTurn;
    std::function<QCoro::Task<void>(GamePhase)> onPhaseAnnouncement;
    std::function<QCoro::Task<void>()> onAIMainPhase;
    std::function<QCoro::Task<bool>(PlayerState&)> onHandLimitDiscard;
    std::function<QCoro::Task<void>(Player)> onEndPhaseEffects;
    std::function<void()> onUnitEffectsChanged;
    // Returns a plain bool, so a set slot settles the question for both seats; only the fallback
    // can leave it open with an empty optional.
    std::function<bool(Player)> playerAI;
    std::function<bool(Player)> personAnswers;
    std::function<void(UnitRef)> onBattlePhaseUnitTurn;
    std::function<QCoro::Task<void>(UnitRef)> onBattleUnitTurnStart;
    std::function<QCoro::Task<void>(UnitRef)> onAIBattleUnit;
    std::function<void()> onWaitingForBattleAction;
    // Setting this slot also makes playsBerserkTurns answer true; onAutoNovaAction does the same
    // for playsAutoNovaTurns.
    std::function<QCoro::Task<void>(UnitRef)> onBerserkAction;
    std::function<QCoro::Task<void>(UnitRef)> onAutoNovaAction;
    std::function<QCoro::Task<void>()> onWaitForAnimations;
    std::function<QCoro::Task<void>()> onBattlePhaseEnd;

    // Both arms are void calls, which lets the conditional stand as a whole statement here and in
    // the similar hooks below.
    void loopLog(const std::string& line) override { onLog ? onLog(line) : fallback_->loopLog(line); }
    void turnStarted(Player seat) override { onTurnStart ? onTurnStart(seat) : fallback_->turnStarted(seat); }
    void phaseChanged(GamePhase phase) override {
        onPhaseChanged ? onPhaseChanged(phase) : fallback_->phaseChanged(phase);
    }
    void recalculateAuras() override { onRecalculateAuras ? onRecalculateAuras() : fallback_->recalculateAuras(); }
    void turnStartEffects(Player seat) override {
        onTurnStartEffects ? onTurnStartEffects(seat) : fallback_->turnStartEffects(seat);
    }
    void unitEffectsChanged() override {
        onUnitEffectsChanged ? onUnitEffectsChanged() : fallback_->unitEffectsChanged();
    }
    void battleUnitTurn(UnitRef unit) override {
        onBattlePhaseUnitTurn ? onBattlePhaseUnitTurn(unit) : fallback_->battleUnitTurn(unit);
    }
    void waitingForBattleAction() override {
        onWaitingForBattleAction ? onWaitingForBattleAction() : fallback_->waitingForBattleAction();
    }
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override {
        // Without a slot the fallback's own answer goes back, so false is still possible. With
        // one, the answer is true whatever the slot did.
        if (!onUnitDefeated)
            return fallback_->defeatUnit(unit, killer);
        onUnitDefeated(unit, killer);
        return true;
    }
    bool isNonLocalTurn() const override { return nonLocalTurn ? nonLocalTurn() : fallback_->isNonLocalTurn(); }
    std::optional<bool> isPlayerAI(Player seat) const override {
        return playerAI ? std::optional<bool>(playerAI(seat)) : fallback_->isPlayerAI(seat);
    }
    bool personAnswersResponses(Player seat) const override {
        return personAnswers ? personAnswers(seat) : fallback_->personAnswersResponses(seat);
    }
    Step<> lumenarShift(bool isSun) override {
        // The slot's task is wrapped as a step, the type the fallback returns. The fallback's step
        // is passed on untouched, so an empty one stays empty.
        return onLumenarShift ? Step<>(onLumenarShift(isSun)) : fallback_->lumenarShift(isSun);
    }
    Step<> phaseAnnouncement(GamePhase phase) override {
        return onPhaseAnnouncement ? Step<>(onPhaseAnnouncement(phase)) : fallback_->phaseAnnouncement(phase);
    }
    Step<> mainPhaseElsewhere() override {
        return onAIMainPhase ? Step<>(onAIMainPhase()) : fallback_->mainPhaseElsewhere();
    }
    Step<bool> handLimitDiscard(PlayerState& player) override {
        return onHandLimitDiscard ? Step<bool>(onHandLimitDiscard(player)) : fallback_->handLimitDiscard(player);
    }
    Step<> endPhaseEffects(Player seat) override {
        return onEndPhaseEffects ? Step<>(onEndPhaseEffects(seat)) : fallback_->endPhaseEffects(seat);
    }
    Step<> battleUnitTurnStart(UnitRef unit) override {
        return onBattleUnitTurnStart ? Step<>(onBattleUnitTurnStart(unit)) : fallback_->battleUnitTurnStart(unit);
    }
    Step<> battleUnitElsewhere(UnitRef unit) override {
        return onAIBattleUnit ? Step<>(onAIBattleUnit(unit)) : fallback_->battleUnitElsewhere(unit);
    }
    // The action below returns a task, not a step, and so has no way to say that nobody took it;
    // this answer tells it beforehand. Either the slot or the fallback is enough for a yes.
    bool playsBerserkTurns() const override { return onBerserkAction || fallback_->playsBerserkTurns(); }
    QCoro::Task<void> berserkAction(UnitRef unit) override {
        return onBerserkAction ? onBerserkAction(unit) : fallback_->berserkAction(unit);
    }
    bool playsAutoNovaTurns() const override { return onAutoNovaAction || fallback_->playsAutoNovaTurns(); }
    QCoro::Task<void> autoNovaAction(UnitRef unit) override {
        return onAutoNovaAction ? onAutoNovaAction(unit) : fallback_->autoNovaAction(unit);
    }
    Step<> presentationSettled() override {
        return onWaitForAnimations ? Step<>(onWaitForAnimations()) : fallback_->presentationSettled();
    }
    Step<> battlePhaseEnd() override {
        return onBattlePhaseEnd ? Step<>(onBattlePhaseEnd()) : fallback_->battlePhaseEnd();
    }

private:
    // Serves only as the fallback of the default constructor; with a manager given, nothing points
    // to it.
    TurnHooks nobody_;
    // Not owned; null when the object was built without a manager.
    TurnManager* turns_ = nullptr;
    // Not owned, and set only by the constructors, so the destructor gives back exactly what was
    // taken.
    TurnHooks* fallback_;
};

}  // namespace quorvane::testing
