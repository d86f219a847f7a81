#include "ai/scored_option.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace quorvane {

std::string formatScore(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string formatTerm(std::string_view name, double value) {
    std::string text(name);
    text += ": ";
    if (value >= 0) text += '+';
    text += formatScore(value);
    return text;
}

void ScoreBreakdown::add(std::string_view name, double value) {
    terms.insert_or_assign(std::string(name), value);
    total += value;
}

std::string ScoreBreakdown::toString() const {
    std::string text = "Score: " + formatScore(total);
    if (terms.empty()) return text;
    text += " (";
    bool first = true;
    for (const auto& [name, value] : terms) {
        if (!first) text += ", ";
        first = false;
        text += formatTerm(name, value);
    }
    text += ')';
    return text;
}

Json ScoredOption::toJson() const {
    Json object = Json::object();
    object["description"] = description;
    object["score"] = score;
    Json terms = Json::object();
    for (const auto& [name, value] : breakdown) terms[name] = value;
    object["breakdown"] = std::move(terms);
    object["chosen"] = chosen;
    return object;
}

}  // namespace quorvane
