#pragma once

#include <functional>
#include <optional>

#include "foundation/clock.h"

namespace quorvane {

// What the game screen shows once the match is over: whether the result banner is minimized, the
// automatic-restart countdown of a spectated match, and when the result's sound is due.
class GameOverDisplay {
public:
    static constexpr int kAutoRestartSeconds = 10;

    // `changed` is told of every change of the countdown; `restart` is asked for a new match when it ends.
    GameOverDisplay(Clock& clock, std::function<void()> changed, std::function<void()> restart);

    bool resultBannerMinimized() const { return resultBannerMinimized_; }
    void setResultBannerMinimized(bool value) { resultBannerMinimized_ = value; }
    // The seconds left before the new match, or none while no countdown runs.
    const std::optional<int>& autoRestartCountdown() const { return autoRestartCountdown_; }
    // Cancels a running countdown and starts one at `kAutoRestartSeconds`, lowered by one each second.
    void startAutoRestartCountdown();
    // Stops the countdown and clears it, without telling `changed`.
    void cancelAutoRestartCountdown();
    // Told at each change whether the screen shows a result: true once each time a shown result appears,
    // so that the victory or defeat sound plays with the result the player sees (online, the game
    // server's), not with a window's own end that waits for it.
    bool resultSoundDue(bool resultShown);

private:
    std::function<void()> changed_;
    std::function<void()> restart_;
    bool resultBannerMinimized_ = false;
    std::optional<int> autoRestartCountdown_;
    bool resultShown_ = false;
    ScopedTimer timer_;
};

}  // namespace quorvane
