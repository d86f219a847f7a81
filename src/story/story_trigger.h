#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/json.h"
#include "story/story_enums.h"

namespace quorvane {

// The match event a battle beat waits for. Every field but `type` narrows the match when present.
struct StoryTrigger {
    TriggerType type = TriggerType::custom;
    std::optional<std::int64_t> turn;
    std::optional<std::string> player;  // "player", "opponent" or "any"
    std::optional<std::string> phase;   // a GamePhase value name
    std::optional<std::string> unitId;  // a card id, "any", "enemy_any" or "ally_any"
    std::optional<std::string> cardId;
    std::optional<std::int64_t> threshold;
    std::optional<std::string> conditionId;  // carried only
    std::optional<std::string> killerUnitId;
    std::optional<std::int64_t> cycle;
    std::optional<std::string> comparison;  // "lte" (default), "gte" or "eq"
    std::optional<std::string> itemId;

    // An unknown type gives `custom`.
    static StoryTrigger fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StoryTrigger&) const = default;
};

}  // namespace quorvane
