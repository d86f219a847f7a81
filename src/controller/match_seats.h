#pragma once

#include <memory>

#include "controller/match_seat.h"

namespace quorvane {

class UnifiedGameController;

// The three kinds of seat of the match controller. Each plays through the controller's own operations
// for its kind: the person's hand-limit discard dialog, `processAIMainPhase` and `processAIBattleUnit`,
// `processRemoteMainPhase` and `processRemoteBattleUnit`.

class PersonSeat final : public MatchSeat {
public:
    PersonSeat(UnifiedGameController& controller, Player seat) : controller_(controller), seat_(seat) {}

    Kind kind() const override { return Kind::person; }
    QCoro::Task<void> playMainPhase() override;
    QCoro::Task<void> playBattleUnit(std::shared_ptr<UnitOnBoard> unit) override;
    QCoro::Task<bool> discardToHandLimit() override;

private:
    UnifiedGameController& controller_;
    Player seat_;
};

// Owns the seat's computer player (none before the match is set up).
class ComputerSeat final : public MatchSeat {
public:
    // The pause of a computer unit that a scenario keeps from acting.
    static constexpr std::int64_t kScenarioIdleUnitMs = 100;

    ComputerSeat(UnifiedGameController& controller, std::unique_ptr<AIController> computer);
    ~ComputerSeat() override;

    Kind kind() const override { return Kind::computer; }
    QCoro::Task<void> playMainPhase() override;
    QCoro::Task<void> playBattleUnit(std::shared_ptr<UnitOnBoard> unit) override;
    QCoro::Task<bool> discardToHandLimit() override;
    AIController* computer() const override { return computer_.get(); }
    void stop() override;

private:
    UnifiedGameController& controller_;
    std::unique_ptr<AIController> computer_;
};

// The peer's seat: the controller waits, bounded, on the remote player the network match link hands over.
class RemoteMatchSeat final : public MatchSeat {
public:
    // A silent peer ends the match after the silence limit (`PeerSilence::kLimitMs`, counted from its last
    // message). Nothing shorter ends the wait: this copy going on without the peer's act (its unit made to wait
    // here alone) would part the two copies.
    explicit RemoteMatchSeat(UnifiedGameController& controller) : controller_(controller) {}

    Kind kind() const override { return Kind::remote; }
    QCoro::Task<void> playMainPhase() override;
    QCoro::Task<void> playBattleUnit(std::shared_ptr<UnitOnBoard> unit) override;
    QCoro::Task<bool> discardToHandLimit() override;

private:
    UnifiedGameController& controller_;
};

}  // namespace quorvane
