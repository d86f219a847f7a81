/*
 * Turns a controller's match into two lists of text lines, the digest of its state and its action
 * log, and compares two such records inside a test. Equality of the lists decides the outcome; the
 * line diff only explains a failure. The diff strips the common head and tail first, then aligns
 * what is left through a table, or lists it unaligned when the table would be too large.
 */
#include "support/seat_record.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "support/match_digest.h"

namespace quorvane::testing {

namespace {

// Above this many cells the table of a diff is not built: the differing middles are listed as they stand.
constexpr std::size_t kMaxDiffTable = 4'000'000;

using DiffWriter = std::function<void(char mark, std::size_t line, const std::string& text)>;

// The middles expected[head, head + rows) and actual[head, head + cols) walked along a longest common
// subsequence.
void writeTableDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual, std::size_t head,
                    std::size_t rows, std::size_t cols, const DiffWriter& write) {
    // common[i][j]: the longest common subsequence of the middles from row i and column j on.
    std::vector<std::vector<std::size_t>> common(rows + 1, std::vector<std::size_t>(cols + 1, 0));
    // Filled from the last row and column backwards, since each cell reads its right, lower and
    // diagonal neighbours. The extra zero row and column stand for a used-up side.
    for (std::size_t i = rows; i-- > 0;)
        for (std::size_t j = cols; j-- > 0;)
            common[i][j] = expected[head + i] == actual[head + j] ? common[i + 1][j + 1] + 1
                                                                  : std::max(common[i + 1][j], common[i][j + 1]);
    std::size_t i = 0, j = 0;
    while (i < rows || j < cols) {
        // For a, b against b, c this writes -a, passes over b and writes +c. A tie takes the '-'
        // branch, and testing j == cols first keeps common[i][j + 1] inside the row.
        if (i < rows && j < cols && expected[head + i] == actual[head + j]) {
            ++i;
            ++j;
        } else if (j == cols || (i < rows && common[i + 1][j] >= common[i][j + 1])) {
            write('-', head + i, expected[head + i]);
            ++i;
        } else {
            write('+', head + j, actual[head + j]);
            ++j;
        }
    }
}

}  // namespace

SeatRecord seatRecordOf(const UnifiedGameController& controller) {
    SeatRecord record;
    std::istringstream digest(matchDigest(controller.match().state()));
    for (std::string line; std::getline(digest, line);)
        record.state.push_back(line);
    // An entry without details gets no separator, so it differs from one whose details are empty.
    for (const ActionLogEntry& entry : controller.interaction()->actionLog().actions())
        record.actions.push_back(std::string(entry.isPlayer1 ? "P1 " : "P2 ") + entry.message +
                                 (entry.details ? " | " + *entry.details : std::string()));
    return record;
}

std::string lineDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                     std::size_t limit) {
    // The common head and tail are left out of the table, so that long equal logs cost little.
    std::size_t head = 0;
    while (head < expected.size() && head < actual.size() && expected[head] == actual[head])
        ++head;
    std::size_t tail = 0;
    // Bounded by what the head left over, so no line counts twice: a, a against a gives head 1,
    // tail 0 and one removed line.
    while (tail < expected.size() - head && tail < actual.size() - head &&
           expected[expected.size() - 1 - tail] == actual[actual.size() - 1 - tail])
        ++tail;
    const std::size_t rows = expected.size() - head - tail, cols = actual.size() - head - tail;
    if (rows == 0 && cols == 0)
        return {};
    std::ostringstream out;
    std::size_t written = 0;
    // Counts lines beyond the limit too, which the closing "more" line needs. '-' numbers refer to
    // expected, '+' numbers to actual, both from 1.
    const DiffWriter write = [&](char mark, std::size_t line, const std::string& text) {
        if (written++ < limit)
            out << mark << ' ' << line + 1 << ": " << text << '\n';
    };
    if (rows * cols > kMaxDiffTable) {
        for (std::size_t i = 0; i < rows; ++i)
            write('-', head + i, expected[head + i]);
        for (std::size_t j = 0; j < cols; ++j)
            write('+', head + j, actual[head + j]);
    } else {
        writeTableDiff(expected, actual, head, rows, cols, write);
    }
    if (written > limit)
        out << "... " << written - limit << " more\n";
    return out.str();
}

void expectSameRecord(const SeatRecord& expected, const SeatRecord& actual, const std::string& what) {
    // Non-fatal, so a differing state still lets the action logs be compared.
    EXPECT_TRUE(expected.state == actual.state) << what << ", the state:\n" << lineDiff(expected.state, actual.state);
    EXPECT_TRUE(expected.actions == actual.actions) << what << ", the action log:\n"
                                                    << lineDiff(expected.actions, actual.actions);
}

}  // namespace quorvane::testing
