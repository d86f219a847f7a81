#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>  // the optional JSON overloads hold JSON by value

#include "foundation/json.h"
#include "model/game_enums.h"
#include "rules/effect_values.h"

namespace quorvane {

struct CardModel;

// Readers of the parameters that effect actions find in card data or in a peer's message. Each action
// still decides which keys it reads and what it falls back to.

inline constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
inline constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();

// A JSON number cut towards zero and held within the range of an int; none for anything else and for a
// number that is not finite.
std::optional<int> truncatedNumber(const Json& value);
inline std::optional<int> truncatedNumber(const Json* value) {
    return value ? truncatedNumber(*value) : std::nullopt;
}

// The entry of an object, or null when the value is no object or lacks the key.
const Json* entry(const Json& map, std::string_view key);

// "+<n>" ("+-1" for a negative n), built without operator+ on a literal, which trips a false -Wrestrict
// in GCC 12 at -O3.
std::string plusSigned(std::int64_t value);

// A JSON whole number within the range of an int; none for anything else (a real, a text, a number out
// of range).
std::optional<int> integerValue(const Json& value);
inline std::optional<int> integerValue(const std::optional<Json>& value) {
    return value ? integerValue(*value) : std::nullopt;
}

// The text entry of an object; none when the value is no object or the entry is missing or no text.
std::optional<std::string> textEntry(const Json& object, std::string_view key);
inline std::optional<std::string> textEntry(const std::optional<Json>& object, std::string_view key) {
    return object ? textEntry(*object, key) : std::nullopt;
}

std::string lowerCase(std::string text);
inline bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}
template <typename T, typename U>
bool isOneOf(const T& value, std::initializer_list<U> candidates) {
    return std::find(candidates.begin(), candidates.end(), value) != candidates.end();
}
inline std::string boolText(bool value) {
    return value ? "true" : "false";
}
// "P1" or "P2".
inline std::string seatShort(Player seat) {
    return seat == Player::player1 ? "P1" : "P2";
}

// The effect id under the card's visual settings: vfx_config[trigger]["vfx_id"]; none without one.
std::optional<std::string> cardVfxId(const std::shared_ptr<const CardModel>& card, std::string_view trigger);

}  // namespace quorvane
