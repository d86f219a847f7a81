#pragma once

#include "net/match_messages.h"

namespace quorvane {

class GameManager;

// What the peer reports about its own match, written to the diagnostics next to the local match's view
// of the same moment. It applies nothing and corrects nothing: a phase that differs is only reported.
class NetworkGameStateBridge {
public:
    // `game` is the local match (not owned; it must outlive the bridge).
    explicit NetworkGameStateBridge(GameManager& game) : game_(game) {}

    void applyOpponentDrew(const OpponentDrewMessage& message) const;
    void applyCardDrawn(const CardDrawnMessage& message) const;
    void applyPhaseChange(const PhaseChangeMessage& message) const;

private:
    void log(const std::string& line) const;

    GameManager& game_;
};

}  // namespace quorvane
