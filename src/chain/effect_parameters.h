#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/json.h"
#include "rules/effect_values.h"

namespace quorvane {

class CardModel;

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

// The effect id under the card's visual settings: vfx_config[trigger]["vfx_id"]; none without one.
std::optional<std::string> cardVfxId(const std::shared_ptr<const CardModel>& card, std::string_view trigger);

}  // namespace quorvane
