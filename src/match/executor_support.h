#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_state.h"

namespace quorvane::executor_support {

// "true" or "false", for diagnostic lines.
inline const char* flagText(bool value) {
    return value ? "true" : "false";
}

// The parts joined by the separator.
inline std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

// Begins the match-log lines that detail a result.
inline constexpr const char* kArrow = "  \u2192 ";

// A whole number for a floating number or a tile upgrade, held within the range of int.
inline int asInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The board still holds this very unit (not only a unit of the same id).
inline bool isOnBoard(const GameState& state, const UnitRef& unit) {
    return unit && state.getUnitById(unit->instanceId) == unit;
}

// Takes a unit off the board once: a unit that has already left it (an earlier effect of the same spell
// removed it) is not removed again, so its card does not reach the scrap pile twice. True when removed.
inline bool removeFromBoard(GameState& state, const UnitRef& unit) {
    if (!isOnBoard(state, unit))
        return false;
    state.removeUnit(unit);
    return true;
}

}  // namespace quorvane::executor_support
