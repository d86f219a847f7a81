#include "rules/effect_values.h"

#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

namespace quorvane {

std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (std::isfinite(real) && std::fabs(real) < 9.2e18)
            return static_cast<std::int64_t>(std::trunc(real));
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
        if (c == '_') {
            upperNext = true;
            continue;
        }
        result += upperNext ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upperNext = false;
    }
    return result;
}

}  // namespace quorvane
