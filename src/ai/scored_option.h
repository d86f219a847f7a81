#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "foundation/json.h"

namespace quorvane {

// The named terms that make up a computer choice's score, in the order the scorer added them.
struct ScoreBreakdown {
    tsl::ordered_map<std::string, double> terms;
    double total = 0.0;

    // Stores the term under its name and adds it to the total.
    void add(std::string_view name, double value);

    // "Score: 2.1 (forward_bias: +3.6, threat_heatmap: -1.5)", or "Score: 0.0" without terms.
    std::string toString() const;
};

// One scored candidate of a computer choice (a cell, a target, a card).
struct ScoredOption {
    std::string description;
    double score = 0.0;
    tsl::ordered_map<std::string, double> breakdown;
    bool chosen = false;

    // {"description", "score", "breakdown", "chosen"}
    Json toJson() const;
};

// A score or term value with one decimal ("2.1", "-1.5").
std::string formatScore(double value);
// A term as printed in breakdowns: "name: +3.6"; the sign "+" stands before values of 0 or more.
std::string formatTerm(std::string_view name, double value);

}  // namespace quorvane
