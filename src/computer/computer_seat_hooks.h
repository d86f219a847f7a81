#pragma once

#include <array>
#include <memory>

#include "computer/ai_controller.h"
#include "match/match_hooks.h"

namespace quorvane {

class GameManager;

// The hooks of a match that the facade runs alone, without a controller or a screen: this client's
// computer players play the seats given to them, and everything a screen would show completes at once.
// Built before the facade it is given to; the computer players, which act on that facade, are handed
// over once it exists and stopped (`stop`) before it goes.
class ComputerSeatHooks final : public MatchHooks {
public:
    ComputerSeatHooks() = default;
    ~ComputerSeatHooks() override;

    // The seat is played by `computer` on `game`, the facade these hooks were given to.
    void seat(const GameManager& game, std::unique_ptr<AIController> computer);
    AIController* computerOf(Player seat) const;
    // Ends every computer turn still running and drops the computer players.
    void stop();

    bool isNonLocalTurn() const override;
    bool isPlayedElsewhere(Player seat) const override;
    QCoro::Task<void> playMainPhaseElsewhere() override;
    QCoro::Task<void> playBattleUnitElsewhere(UnitRef unit) override;
    // Nobody here chooses from a poker hand: it is only revealed, and closed without a choice.
    QCoro::Task<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState request) override;

private:
    const GameManager* game_ = nullptr;
    std::array<std::unique_ptr<AIController>, 2> computers_;
};

}  // namespace quorvane
