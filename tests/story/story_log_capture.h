/*
 * Puts its own hook on the log when constructed and gives the earlier hook back when destroyed,
 * storing each line in between for the tests to search. Captures may nest as long as they end in
 * reverse order.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/log.h"

namespace quorvane::testing {

// Collects the console lines printed while it lives.
class LogCapture {
public:
    // The hook holds this, so the object must stay where it is while installed. lines_ is declared
    // before previous_ and therefore exists before the hook can be called.
    LogCapture() : previous_(Log::setCaptureHook([this](const std::string& line) { lines_.push_back(line); })) {}
    ~LogCapture() { Log::setCaptureHook(std::move(previous_)); }

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
    }
    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : lines_)
            if (line.starts_with(prefix))
                found.push_back(line);
        return found;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> previous_;
};

}  // namespace quorvane::testing
