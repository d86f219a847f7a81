#pragma once

#include <string>
#include <vector>

#include "controller/unified_game_controller.h"

namespace quorvane::testing {

// What one copy of a match holds at its end, line by line, for comparing two runs of the same seed: the
// state as `matchDigest` writes it (the match log included) and the action log's lines as the person reads
// them.
struct SeatRecord {
    std::vector<std::string> state;
    std::vector<std::string> actions;
};

SeatRecord seatRecordOf(const UnifiedGameController& controller);

// The lines in which two texts differ, as "-" (only in `expected`) and "+" (only in `actual`) lines with
// their line numbers, from a longest common subsequence; at most `limit` lines, then "...". Empty when
// the two are the same.
std::string lineDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                     std::size_t limit = 40);

// Fails the running test, with the line diff of each part that differs, unless `actual` holds what
// `expected` holds. `what` names the copies in the message.
void expectSameRecord(const SeatRecord& expected, const SeatRecord& actual, const std::string& what);

}  // namespace quorvane::testing
