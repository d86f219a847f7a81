#pragma once

#include "chain/chain_listener.h"
#include "match/game_manager.h"
#include "match/match_watcher.h"
#include "match/setup_observer.h"
#include "match/turn_hooks.h"

namespace quorvane {

// The facade's one wiring of the objects it owns: what the turn loop, the set-up and the chain controller
// ask of and tell the match, passed on to the facade's own steps, to its owner's hooks and to its watcher.
// Private to the facade (game_manager*.cpp).
class GameManager::Wiring final : public TurnHooks, public SetupObserver, public ChainListener {
public:
    using ChainListener::CardRef;
    using ChainListener::UnitRef;

    explicit Wiring(GameManager& game) : game_(game) {}

    MatchWatcher* watcher() const { return watcher_; }
    void setWatcher(MatchWatcher* watcher) { watcher_ = watcher; }

    // ---- The turn loop ----
    void loopLog(const std::string& line) override;
    void turnStarted(Player seat) override;
    void phaseChanged(GamePhase phase) override;
    void recalculateAuras() override;
    void turnStartEffects(Player seat) override;
    void unitEffectsChanged() override;
    void battleUnitTurn(UnitRef unit) override;
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override;
    bool isNonLocalTurn() const override;
    std::optional<bool> isPlayerAI(Player seat) const override;
    Step<> lumenarShift(bool isSun) override;
    Step<> phaseAnnouncement(GamePhase phase) override;
    Step<> mainPhaseElsewhere() override;
    Step<bool> handLimitDiscard(PlayerState& player) override;
    Step<> endPhaseEffects(Player seat) override;
    Step<> battleUnitTurnStart(UnitRef unit) override;
    Step<> battleUnitElsewhere(UnitRef unit) override;
    bool playsBerserkTurns() const override { return true; }
    QCoro::Task<void> berserkAction(UnitRef unit) override;
    bool playsAutoNovaTurns() const override { return true; }
    QCoro::Task<void> autoNovaAction(UnitRef unit) override;
    Step<> presentationSettled() override;
    Step<> battlePhaseEnd() override;

    // ---- The set-up ----
    void setupComplete() override;
    void subPhaseChanged(SetupSubPhase phase) override;
    void unitPlaced(const UnitRef& unit, const CardRef& card) override;

    // ---- The chain's events ----
    void unitSummoned(const UnitRef& unit, const CardRef& card) override;
    void unitDied(const UnitRef& deadUnit, const UnitRef& killerUnit) override;
    void attackDeclared(const UnitRef& attacker, const UnitRef& defender) override;
    void spellCast(const CardRef& spell, Player caster) override;

private:
    GameManager& game_;
    MatchWatcher* watcher_ = nullptr;
};

}  // namespace quorvane
