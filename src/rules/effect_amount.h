#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/json.h"

namespace quorvane {

// The readings of card-effect amounts that the trigger rules share. Each rule decides which keys it
// looks at and what it falls back to; these only turn one JSON value or text into a whole number.

// A JSON integer unchanged, any other number truncated toward zero; none for anything else, and for a
// number outside the 64-bit range.
std::optional<std::int64_t> truncatedAmount(const Json& value);

// An optionally signed decimal integer filling the whole text ("2", "-1", "+3"); none otherwise.
std::optional<std::int64_t> wholeNumberFromText(std::string_view text);

}  // namespace quorvane
