#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// Where the controller's match stands for the screens: loading (with its status and error texts), whether
// turn processing has started, the pause, a queued END TURN, the computer's turn count, the captured
// battle-log lines of a spectated match and whether the development aids are on.
class MatchStatus {
public:
    bool isInitializing() const { return isInitializing_; }
    void setIsInitializing(bool value) { isInitializing_ = value; }
    // "Failed to initialize: " and the error, or none.
    const std::optional<std::string>& initError() const { return initError_; }
    void setInitError(std::optional<std::string> value) { initError_ = std::move(value); }
    const std::string& statusMessage() const { return statusMessage_; }
    void setStatusMessage(std::string value) { statusMessage_ = std::move(value); }
    bool turnProcessingStarted() const { return turnProcessingStarted_; }
    void setTurnProcessingStarted(bool value) { turnProcessingStarted_ = value; }
    bool isPaused() const { return isPaused_; }
    void setPaused(bool value) { isPaused_ = value; }
    bool endTurnQueued() const { return endTurnQueued_; }
    void setEndTurnQueued(bool value) { endTurnQueued_ = value; }
    int aiTurnCount() const { return aiTurnCount_; }
    void setAiTurnCount(int value) { aiTurnCount_ = value; }
    const std::vector<std::string>& battleLogLines() const { return battleLogLines_; }
    std::vector<std::string>& battleLogLines() { return battleLogLines_; }
    // The development aids of turn control; set from the build's app mode (debug only).
    bool debugAidsEnabled() const { return debugAidsEnabled_; }
    void setDebugAidsEnabled(bool value) { debugAidsEnabled_ = value; }

private:
    bool isInitializing_ = true;
    std::optional<std::string> initError_;
    std::string statusMessage_ = "Initializing...";
    bool turnProcessingStarted_ = false;
    bool isPaused_ = false;
    bool endTurnQueued_ = false;
    int aiTurnCount_ = 0;
    std::vector<std::string> battleLogLines_;
    bool debugAidsEnabled_ = false;
};

}  // namespace quorvane
