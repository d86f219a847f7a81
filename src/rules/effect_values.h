#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/json.h"
#include "model/card_effect.h"  // wholeNumberFromText

namespace quorvane {

// Small readers of card-effect values shared by the rules. Each rule still decides which keys it reads
// and which default it falls back to; these only say how one JSON value becomes a number or a name.

// A JSON number cut toward zero to a whole number; none for anything else (texts, booleans, non-finite)
// and for a number outside the 64-bit range.
std::optional<std::int64_t> wholeNumber(const Json& value);
// The entry of an object read as `wholeNumber`; none when the value is not an object, or the key is
// absent or not a number.
std::optional<std::int64_t> wholeNumberAt(const Json& object, std::string_view key);
// "turn_based" → "turnBased": the first part kept, each later part with its first letter upper-cased.
std::string camelFromSnake(std::string_view text);
// A JSON text as it is; any other value as its JSON text.
std::string textOf(const Json& value);

}  // namespace quorvane
