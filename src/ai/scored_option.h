#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ai/score_term.h"
#include "foundation/json.h"

namespace quorvane {

// The terms that make up a computer choice's score, in the order the scorer first added them. A fixed
// table indexed by term: building one allocates nothing, and the names are looked up only when printed.
class ScoreBreakdown {
public:
    double total = 0.0;

    // Stores the term's value (a term added again keeps its place and takes the new value) and adds the
    // value to the total.
    void add(ScoreTerm term, double value);

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    bool contains(ScoreTerm term) const { return slots_[index(term)] != kAbsent; }
    // 0 for a term never added.
    double valueOf(ScoreTerm term) const { return contains(term) ? values_[index(term)] : 0.0; }

    // Calls `visit(term, value)` for each term in the order it was first added.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t i = 0; i < count_; ++i)
            visit(order_[i], values_[index(order_[i])]);
    }

    // "Score: 2.1 (forward_bias: +3.6, threat_heatmap: -1.5)", or "Score: 0.0" without terms.
    std::string toString() const;

private:
    static constexpr std::uint8_t kAbsent = 0xff;
    static_assert(kScoreTermCount < kAbsent);
    static constexpr std::size_t index(ScoreTerm term) { return static_cast<std::size_t>(term); }
    static constexpr std::array<std::uint8_t, kScoreTermCount> absentSlots() {
        std::array<std::uint8_t, kScoreTermCount> slots{};
        slots.fill(kAbsent);
        return slots;
    }

    std::array<double, kScoreTermCount> values_{};
    std::array<std::uint8_t, kScoreTermCount> slots_ = absentSlots();  // place in `order_`, or kAbsent
    std::array<ScoreTerm, kScoreTermCount> order_{};
    std::uint8_t count_ = 0;
};

// One scored candidate of a computer choice (a cell, a target, a card).
struct ScoredOption {
    std::string description;
    double score = 0.0;
    ScoreBreakdown breakdown;
    bool chosen = false;

    // {"description", "score", "breakdown", "chosen"}
    Json toJson() const;
};

// A score or term value with one decimal ("2.1", "-1.5").
std::string formatScore(double value);
// A term as printed in breakdowns: "name: +3.6"; the sign "+" stands before values of 0 or more.
std::string formatTerm(std::string_view name, double value);

}  // namespace quorvane
