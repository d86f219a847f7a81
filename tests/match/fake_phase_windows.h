#pragma once

#include <map>
#include <optional>
#include <vector>

#include "match/phase_windows.h"

namespace quorvane::testing {

// Response windows on cue: a window is opened at a point only when the test put one there. A pass hands
// priority to the other seat; the second pass closes the window, as the response manager does when both
// seats pass on an empty chain.
class FakePhaseWindows : public PhaseWindows {
public:
    std::map<PhaseWindowPoint, PhaseWindow> windowsAt;  // opened at each ask of the point
    std::vector<PhaseWindowPoint> asked;
    std::vector<Player> passedBy;
    int resets = 0;
    GameState* state = nullptr;

    void setGameState(GameState* gameState) override { state = gameState; }

    QCoro::Task<void> openPhaseResponseWindow(PhaseWindowPoint point) override {
        asked.push_back(point);
        auto found = windowsAt.find(point);
        if (found != windowsAt.end()) {
            open_ = found->second;
            passesInWindow_ = 0;
            if (onWindowOpened)
                onWindowOpened(*open_);
        }
        co_return;
    }

    std::optional<PhaseWindow> activeWindow() const override { return open_; }

    void passPriority() override {
        if (!open_)
            return;
        passedBy.push_back(open_->priorityPlayer);
        if (++passesInWindow_ < 2) {
            open_->priorityPlayer = opponentOf(open_->priorityPlayer);
            return;
        }
        close();
    }

    void reset() override {
        ++resets;
        if (open_)
            close();
    }

private:
    void close() {
        open_.reset();
        if (onWindowClosed)
            onWindowClosed();
    }

    std::optional<PhaseWindow> open_;
    int passesInWindow_ = 0;
};

}  // namespace quorvane::testing
