#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace quorvane {

// The record of the headless bot of the two-bot online test: its display name and where its lines go.
// Nothing starts it; stopping it clears its running handle and reports the stop.
class OnlineBotClient {
public:
    using LogCallback = std::function<void(const std::string&)>;

    explicit OnlineBotClient(std::string name, LogCallback log = {}) : name_(std::move(name)), log_(std::move(log)) {}

    // Clears the running handle and reports "[Bot:<name>] Bot stopped" to the console and the log callback.
    void stop();

    const std::string& name() const { return name_; }
    bool isRunning() const { return running_.has_value(); }

private:
    std::string name_;
    LogCallback log_;
    std::optional<int> running_;
};

}  // namespace quorvane
