#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"

namespace quorvane {

// Difficulty and catalogue data of a personality ("meta").
struct AIPersonalityMeta {
    int difficulty = 3;                          // 1 to 5, shown as stars; must be a JSON integer
    std::vector<std::string> recommendedFor;     // carried
    std::vector<std::string> counters;           // carried
    std::vector<std::string> counteredBy;        // carried
    std::vector<std::string> tags;               // the first one is shown in the opponent choice
    std::optional<std::string> unlockCondition;  // carried
    bool isUnlocked = true;                      // carried
    std::optional<int> storyChapter;             // carried
    // How exactly the computer judges the damage of its damage spells, 0 to 1; difficulty / 5 when the
    // document does not say.
    double statAccuracy = 0.6;

    // An object, or null for the defaults.
    static AIPersonalityMeta fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const AIPersonalityMeta&) const = default;
};

}  // namespace quorvane
