#pragma once

#include <optional>
#include <string_view>

#include "foundation/json.h"

namespace quorvane {

// The free-form parts of a card (effect values, radii, conditions, costs, effect parameters) are carried
// as read, but like every card number each number inside them must lie within the 32-bit integer range:
// the rules read these values as ints and add them up. One outside fails the read, named by its path
// ("value.atk").

// A JSON object carried as read; absent or null gives none.
std::optional<Json> optionalCardObject(const Json& object, std::string_view key);
// Any JSON value carried as read; absent or null gives none.
std::optional<Json> optionalCardValue(const Json& object, std::string_view key);

}  // namespace quorvane
