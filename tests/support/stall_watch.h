#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/clock.h"

namespace quorvane::testing {

// Tells a match that stopped from one that goes on, in virtual time: the test hands it a text of what
// moves while the match goes on (the messages counted between the copies, each copy's cycle and phase)
// after each slice; once that text has not changed for `limitMs` of virtual time, the match is stalled.
// A loaded machine takes longer for each slice, never more slices: the watch is bound to the match's own
// clock, not to the machine's speed.
class StallWatch {
public:
    StallWatch(const Clock& clock, std::int64_t limitMs) : clock_(clock), limitMs_(limitMs) {}

    // Whether the match has stood still for the limit, given what it shows now.
    bool stalled(std::string progress) {
        const std::int64_t now = clock_.nowMs();
        if (progress != progress_ || since_ < 0) {
            progress_ = std::move(progress);
            since_ = now;
        }
        return now - since_ >= limitMs_;
    }
    // Virtual ms since the match last moved.
    std::int64_t stillForMs() const { return since_ < 0 ? 0 : clock_.nowMs() - since_; }

private:
    const Clock& clock_;
    std::int64_t limitMs_;
    std::string progress_;
    std::int64_t since_ = -1;
};

}  // namespace quorvane::testing
