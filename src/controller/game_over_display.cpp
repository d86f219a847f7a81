/*
 * Counts down on one periodic timer, and detects a newly shown result by comparing each report
 * with the one before.
 */
#include "controller/game_over_display.h"

#include <utility>

namespace quorvane {

GameOverDisplay::GameOverDisplay(Clock& clock, std::function<void()> changed, std::function<void()> restart)
    : changed_(std::move(changed)), restart_(std::move(restart)), timer_(clock) {}

void GameOverDisplay::startAutoRestartCountdown() {
    cancelAutoRestartCountdown();
    autoRestartCountdown_ = kAutoRestartSeconds;
    changed_();
    timer_.startPeriodic(1000, [this] {
        if (!autoRestartCountdown_ || *autoRestartCountdown_ <= 0) {
            timer_.cancel();
            return;
        }
        --*autoRestartCountdown_;
        changed_();
        // Ten ticks take the count from 10 to 0; `changed_` hears the 0 first, then the timer
        // stops before the restart.
        if (*autoRestartCountdown_ == 0) {
            timer_.cancel();
            restart_();
        }
    });
}

void GameOverDisplay::cancelAutoRestartCountdown() {
    timer_.cancel();
    autoRestartCountdown_.reset();
}

bool GameOverDisplay::resultSoundDue(bool resultShown) {
    // Reports of false, true, true, false, true give false, true, false, false, true.
    const bool due = resultShown && !resultShown_;
    resultShown_ = resultShown;
    return due;
}

}  // namespace quorvane
