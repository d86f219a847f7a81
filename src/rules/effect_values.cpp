/*
 * Reads loosely typed card values as numbers or names, reporting an unusable number as none so
 * that the calling rule can choose its own default.
 */
#include "rules/effect_values.h"

#include <charconv>
#include <limits>

#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

namespace quorvane {

std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Must come before the signed read: an unsigned value also passes is_number_integer and
        // would wrap negative above 2^63 - 1.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = std::trunc(value.get<double>());
        // 2^63 is exactly representable: the range is [-2^63, 2^63); NaN fails both tests.
        constexpr double limit = 9223372036854775808.0;
        if (!(real >= -limit && real < limit))
            return std::nullopt;
        return static_cast<std::int64_t>(real);
    }
    return std::nullopt;
}

std::optional<std::int64_t> wholeNumberAt(const Json& object, std::string_view key) {
    if (!object.is_object())
        return std::nullopt;
    auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    return wholeNumber(*found);
}

std::string camelFromSnake(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    bool upperNext = false;
    for (char c : text) {
        // Underscores are dropped and only mark the next letter, so "a__b" gives "aB", "_a" gives
        // "A" and a trailing one vanishes.
        if (c == '_') {
            upperNext = true;
            continue;
        }
        // toupper is undefined for negative values, which a plain char may hold; hence the cast to
        // unsigned char.
        result += upperNext ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upperNext = false;
    }
    return result;
}

std::string textOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace quorvane
