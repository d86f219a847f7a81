#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <tsl/ordered_map.h>
#include <nlohmann/json.hpp>  // context values hold JSON by value

#include "foundation/json.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// One value of an effect's context or of a resolution's extra data: the facts an event hands to the
// effects that answer it ("attacker", "damage", "spell", "caster", ...). Units and cards are the match's
// own objects, referred to, never copied; JSON holds anything else a card or an action supplies.
using ContextValue = std::variant<std::monostate, bool, int, std::string, Player, Position,
                                  std::shared_ptr<UnitOnBoard>, std::shared_ptr<const CardModel>, Json>;

// A map from key to context value that keeps the order in which keys were set.
using ContextData = tsl::ordered_map<std::string, ContextValue>;

// The value under `key` when it holds a T; none for a missing key or a value of another kind.
template <typename T>
std::optional<T> contextValue(const ContextData& data, const std::string& key) {
    auto found = data.find(key);
    if (found == data.end())
        return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second))
        return *value;
    return std::nullopt;
}

// The unit under `key`, or null.
inline std::shared_ptr<UnitOnBoard> contextUnit(const ContextData& data, const std::string& key) {
    return contextValue<std::shared_ptr<UnitOnBoard>>(data, key).value_or(nullptr);
}

// The card under `key`, or null.
inline std::shared_ptr<const CardModel> contextCard(const ContextData& data, const std::string& key) {
    return contextValue<std::shared_ptr<const CardModel>>(data, key).value_or(nullptr);
}

// True when the key is present and holds something other than nothing.
inline bool contextHas(const ContextData& data, const std::string& key) {
    auto found = data.find(key);
    return found != data.end() && !std::holds_alternative<std::monostate>(found->second);
}

}  // namespace quorvane
