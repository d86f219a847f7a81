#pragma once

#include "match/match_hooks.h"

namespace quorvane {

class UnifiedGameController;

// What the match controller answers to its match: who plays each seat (a person here, this client's
// computer or the network peer), the dialogs and overlays a screen shows, and the reports that reach
// the screens through `changed()`. Nothing reaches a disposed controller.
class ControllerMatchHooks final : public MatchHooks {
public:
    explicit ControllerMatchHooks(UnifiedGameController& controller) : controller_(controller) {}

    bool isNonLocalTurn() const override;
    bool isPlayedElsewhere(Player seat) const override;
    bool personAnswersResponses(Player seat) const override;
    QCoro::Task<void> playMainPhaseElsewhere() override;
    QCoro::Task<void> playBattleUnitElsewhere(UnitRef unit) override;
    void personsBattleUnitTurn(UnitRef unit) override;
    std::optional<MoveTask> animateBattleMove(UnitRef unit, Position target) override;
    std::optional<ActionResult> postOwnAct(const GameAction& action) override;

    QCoro::Task<bool> handLimitDiscard(Player seat) override;
    QCoro::Task<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState request) override;

    QCoro::Task<void> announcePhase(GamePhase phase) override;
    QCoro::Task<void> announceLumenarShift(bool isSun) override;
    QCoro::Task<void> presentationSettled() override;
    QCoro::Task<void> attackShown(UnitRef attacker, std::optional<std::string> kind, std::function<void()> hit,
                                  UnitRef defender) override;
    QCoro::Task<void> deathShown(UnitRef unit, std::function<void()> removal) override;
    QCoro::Task<void> abilityShown(AbilityShown ability) override;
    void drawShown(const DrawVfxInfo& info, Player seat) override;
    void specialNotification(const CardRef& card, Position cell, const std::string& text,
                             const std::optional<Json>& popup, Player seat) override;
    void activationStarted(const CardActivation& activation) override;
    void activationResolved(const CardActivation& activation) override;

    void gameStarted() override;
    void turnStarted(Player seat) override;
    void phaseChanged(GamePhase phase) override;
    void loopLogLine(const std::string& line) override;
    void unitEffectsChanged() override;
    void stateChanged() override;

private:
    UnifiedGameController& controller_;
};

}  // namespace quorvane
