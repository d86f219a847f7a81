/*
 * Turns one JSON value or one text into a 64-bit whole number, giving none rather than a wrapped
 * or partly read result.
 */
#include "rules/effect_amount.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace quorvane {

std::optional<std::int64_t> truncatedAmount(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The library counts an unsigned value as an integer too, so without this earlier test one
        // above 2^63 - 1 would reach the signed read below and come out negative.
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

std::optional<std::int64_t> wholeNumberFromText(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
        // from_chars accepts a minus but no plus, hence the skipped sign; without this test "+-3"
        // would read as -3.
        if (begin != end && *begin == '-')
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;
    std::int64_t number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    // "12a" yields 12 but stops before the end, so it is refused as well.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

}  // namespace quorvane
