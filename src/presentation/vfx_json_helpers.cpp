/*
 * Narrows whole numbers read from JSON to int: an absent value gives none or the caller's
 * fallback, while one outside int's range throws an error naming the key instead of wrapping.
 */
#include "presentation/vfx_json_helpers.h"

#include <limits>

namespace quorvane::vfx_json {

std::optional<int> optionalInt32(const Json& object, std::string_view key) {
    auto value = json::optionalInt(object, key);
    if (!value) return std::nullopt;
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw JsonFormatError(std::string(key), "integer out of range");
    return static_cast<int>(*value);
}

int readInt32(const Json& object, std::string_view key, int fallback) {
    return optionalInt32(object, key).value_or(fallback);
}

}  // namespace quorvane::vfx_json
