#include "ai/scored_option.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

namespace quorvane {

std::string formatScore(double value) {
    if (!std::isfinite(value))
        return std::to_string(value);
    // printf rounds exact ties to even ("%.1f" of 0.25 is "0.2"); scores round halves away from zero
    // ("0.3"). A long expansion is exact far past the second decimal, so that digit decides the rounding.
    char expansion[400];
    std::snprintf(expansion, sizeof expansion, "%.40f", std::fabs(value));
    const std::size_t point = std::strchr(expansion, '.') - expansion;
    std::string kept(expansion, point + 2);  // integer digits, the point and one decimal
    if (expansion[point + 2] >= '5') {
        std::size_t i = kept.size();
        while (i-- > 0) {
            if (kept[i] == '.')
                continue;
            if (kept[i] != '9') {
                ++kept[i];
                break;
            }
            kept[i] = '0';
            if (i == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    return (value < 0 ? "-" : "") + kept;  // a negative zero prints as "0.0"
}

std::string formatTerm(std::string_view name, double value) {
    std::string text(name);
    text += ": ";
    if (value >= 0)
        text += '+';
    text += formatScore(value);
    return text;
}

void ScoreBreakdown::add(ScoreTerm term, double value) {
    std::uint8_t& slot = slots_[index(term)];
    if (slot == kAbsent) {
        slot = count_;
        order_[count_++] = term;
    }
    values_[index(term)] = value;
    total += value;
}

std::string ScoreBreakdown::toString() const {
    std::string text = "Score: " + formatScore(total);
    if (empty())
        return text;
    text += " (";
    bool first = true;
    forEach([&](ScoreTerm term, double value) {
        if (!first)
            text += ", ";
        first = false;
        text += formatTerm(scoreTermName(term), value);
    });
    text += ')';
    return text;
}

Json ScoredOption::toJson() const {
    Json object = Json::object();
    object["description"] = description;
    object["score"] = score;
    Json terms = Json::object();
    breakdown.forEach([&terms](ScoreTerm term, double value) { terms[std::string(scoreTermName(term))] = value; });
    object["breakdown"] = std::move(terms);
    object["chosen"] = chosen;
    return object;
}

}  // namespace quorvane
