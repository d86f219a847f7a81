#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/log.h"

namespace quorvane {

class UnitOnBoard;

// What a unit sacrificed to a cast cost gives its owner.
struct OnTributeResult {
    std::int64_t flowGained = 0;
    std::vector<std::string> messages;  // lines for the match's text log and the action log
};

// The "on_tribute" card effects of one sacrificed unit. Changes nothing; the card activation executor
// makes one per sacrificed unit and raises the owner's Flow itself. Its diagnostic lines go to the log
// callback, prefixed "[OnTributeSystem] ".
class OnTributeSystem {
public:
    explicit OnTributeSystem(LogCallback logCallback = {}) : log_(std::move(logCallback)) {}

    OnTributeResult processOnTributeEffects(const UnitOnBoard& unit) const;

private:
    void logLine(const std::string& text) const;

    LogCallback log_;
};

}  // namespace quorvane
