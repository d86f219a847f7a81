#pragma once

#include "chain/chain_listener.h"
#include "match/executor_hooks.h"
#include "match/game_manager.h"
#include "match/match_watcher.h"
#include "match/setup_observer.h"
#include "match/turn_hooks.h"

namespace quorvane {

// The facade's one wiring of the objects it owns: what the turn loop (and its response windows), the
// set-up, the chain controller and the executors ask of and tell the match, passed on to the facade's own
// steps, to its owner's hooks and to its watcher. Private to the facade (game_manager*.cpp).
class GameManager::Wiring final : public TurnHooks, public SetupObserver, public ChainListener, public ExecutorHooks {
public:
    using ChainListener::CardRef;
    using ChainListener::UnitRef;
    template <typename T = void>
    using Step = TurnHooks::Step<T>;

    explicit Wiring(GameManager& game) : game_(game) {}

    MatchWatcher* watcher() const { return watcher_; }
    void setWatcher(MatchWatcher* watcher) { watcher_ = watcher; }

    // ---- The turn loop ----
    void loopLog(const std::string& line) override;
    void turnStarted(Player seat) override;
    void phaseChanged(GamePhase phase) override;
    // Also the executors' aura recalculation.
    void recalculateAuras() override;
    void turnStartEffects(Player seat) override;
    void unitEffectsChanged() override;
    void battleUnitTurn(UnitRef unit) override;
    // The match's one death path, for the loop, its response windows, the chain and the executors alike.
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override;
    bool isNonLocalTurn() const override;
    std::optional<bool> isPlayerAI(Player seat) const override;
    bool personAnswersResponses(Player seat) const override;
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
    void specialNotification(const CardRef& card, Position cell, const std::string& text,
                             const std::optional<Json>& popup, Player seat) override;

    // ---- The executors ----
    bool checkGameOver() override;
    void showSummon(const CardRef& card, Position cell) override;
    void clearBuffDebuffOverlays(UnitOnBoard& unit) override;
    void stateChanged() override;
    void socketDestroyed(CardRef card, Player owner, Player destroyer) override;
    CardRef tokenCard(const std::string& id) const override;
    std::optional<std::string> playerName(Player seat) const override;
    Step<Refusal> battleAttack(UnitRef attacker, UnitRef target) override;
    Step<Refusal> battleMove(UnitRef unit, Position cell) override;
    Step<DamageAnswer> attackDeclaredChain(UnitRef attacker, UnitRef defender) override;
    Step<DamageAnswer> championDamageChain(UnitRef champion, int damage, UnitRef source) override;
    Step<> spellEffects(CardActivation activation) override;
    Step<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState request) override;

private:
    GameManager& game_;
    MatchWatcher* watcher_ = nullptr;
};

}  // namespace quorvane
