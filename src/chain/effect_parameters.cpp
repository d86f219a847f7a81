#include "chain/effect_parameters.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace quorvane {

std::optional<int> truncatedNumber(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kIntMax));
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), kIntMin, kIntMax));
    const double real = std::trunc(value.get<double>());
    if (!std::isfinite(real))
        return std::nullopt;
    return static_cast<int>(std::clamp<double>(real, static_cast<double>(kIntMin), static_cast<double>(kIntMax)));
}

const Json* entry(const Json& map, std::string_view key) {
    if (!map.is_object())
        return nullptr;
    auto found = map.find(key);
    return found == map.end() ? nullptr : &*found;
}

std::string plusSigned(std::int64_t value) {
    std::string text(1, '+');
    text += std::to_string(value);
    return text;
}

}  // namespace quorvane
