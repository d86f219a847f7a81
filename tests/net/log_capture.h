/*
 * Lets a test check log output by routing it into a list. Construction installs a hook and keeps
 * the one it replaces, and destruction puts that one back, so nested captures have to end in
 * reverse order.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/log.h"

namespace quorvane::testing {

// Collects the diagnostic lines printed while it lives.
class LogCapture {
public:
    LogCapture() {
        // The hook holds this object's address, so a copied or moved capture would not receive the
        // lines.
        previous_ = Log::setCaptureHook([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { Log::setCaptureHook(previous_); }

    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
    }
    bool containsPrefix(const std::string& prefix) const {
        // rfind with position 0 tries a match at the start only, so it is a plain prefix test.
        return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) { return line.rfind(prefix, 0) == 0; });
    }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> previous_;
};

}  // namespace quorvane::testing
