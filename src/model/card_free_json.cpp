/*
 * Reads the free-form JSON of a card and checks its numbers before handing it on. Both readers
 * fetch the optional value first, then walk it recursively; the first number out of range throws,
 * and otherwise the value is returned unchanged.
 */
#include "model/card_free_json.h"

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Refuses a number anywhere in `value` that lies outside the 32-bit integer range, reals included.
void requireNumbersWithinInt(const Json& value, const std::string& what) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // Must come before the signed test, because the JSON library counts unsigned numbers as
    // integers too. Read as signed, 18446744073709551615 would turn into -1 and pass.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            throw JsonFormatError(what, "number out of range");
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw JsonFormatError(what, "number out of range");
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. 2147483647.5 is also refused.
        if (!(number >= kLowest && number <= kHighest))
            throw JsonFormatError(what, "number out of range");
    } else if (value.is_object()) {
        // The path grows with each level, so the error names the exact spot. Texts, booleans and
        // null match no branch and pass.
        for (const auto& [key, inner] : value.items())
            requireNumbersWithinInt(inner, what + "." + key);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            requireNumbersWithinInt(value[i], json::elementKey(what, i));
    }
}

}  // namespace

std::optional<Json> optionalCardObject(const Json& object, std::string_view key) {
    std::optional<Json> value = json::optionalObject(object, key);
    if (value)
        requireNumbersWithinInt(*value, std::string(key));
    return value;
}

std::optional<Json> optionalCardValue(const Json& object, std::string_view key) {
    std::optional<Json> value = json::optionalValue(object, key);
    if (value)
        requireNumbersWithinInt(*value, std::string(key));
    return value;
}

}  // namespace quorvane
