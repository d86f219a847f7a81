#include "chain/effect_parameters.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "model/card_model.h"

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

std::optional<std::string> cardVfxId(const std::shared_ptr<const CardModel>& card, std::string_view trigger) {
    if (!card || !card->vfxConfig || !card->vfxConfig->is_object())
        return std::nullopt;
    const Json& settings = json::valueOrNull(*card->vfxConfig, trigger);
    if (!settings.is_object())
        return std::nullopt;
    const Json& id = json::valueOrNull(settings, "vfx_id");
    return id.is_string() ? std::optional<std::string>(id.get<std::string>()) : std::nullopt;
}

}  // namespace quorvane
