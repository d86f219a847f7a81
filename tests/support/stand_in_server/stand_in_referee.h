#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/match_hooks.h"
#include "net/game_message.h"

namespace quorvane {
class GameManager;
class MatchContext;
class RemotePlayerController;
struct CardModel;
}  // namespace quorvane

namespace quorvane::testing {

// The game server's own copy of a room's match, built from the two game_start messages it sent (the same
// choices and seed the clients build from), with both seats played by the seats' messages: each
// game_action goes through the match engine's checks exactly as a peer's action does on a client, and is
// answered through `send` with an action_result.
class StandInReferee : public MatchHooks {
public:
    using Send = std::function<void(const GameMessage&)>;

    StandInReferee(const std::vector<std::shared_ptr<const CardModel>>& pool, const GameStartMessage& start,
                   const std::array<std::string, 2>& names, Send send);
    ~StandInReferee() override;

    // One action of seat 1 or 2.
    void handleAction(int seat, const GameActionMessage& action);
    // The match has ended: winner 1 or 2, 0 for a draw, with the reason.
    std::optional<std::pair<int, std::string>> result() const;
    const GameManager& game() const { return *game_; }
    // For a test that arranges the server's copy alike with the clients'.
    GameManager& game() { return *game_; }

    bool isNonLocalTurn() const override { return true; }
    bool isPlayedElsewhere(Player) const override { return true; }
    QCoro::Task<void> playMainPhaseElsewhere() override;
    QCoro::Task<void> playBattleUnitElsewhere(UnitRef unit) override;

private:
    std::shared_ptr<MatchContext> context_;
    std::unique_ptr<GameManager> game_;
    std::array<std::unique_ptr<RemotePlayerController>, 2> seats_;
    bool turnsStarted_ = false;
};

}  // namespace quorvane::testing
