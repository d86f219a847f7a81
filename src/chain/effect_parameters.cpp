/*
 * Takes loosely typed JSON apart so that a value of the wrong kind comes back as none or null. The
 * two number readers differ at the edges: truncatedNumber bends a number into an int, while
 * integerValue refuses one that does not fit. Text lookups go through entry, which checks for an
 * object first. Nothing is kept between calls.
 */
#include "chain/effect_parameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "model/card_model.h"

namespace quorvane {

// 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 2147483647. The unsigned test comes first
// because is_number_integer also holds for unsigned numbers, and a huge one read as signed would
// turn negative.
std::optional<int> truncatedNumber(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kIntMax));
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), kIntMin, kIntMax));
    const double real = std::trunc(value.get<double>());
    // Clamping leaves a NaN as it is, and converting that to int is undefined, so it has to be
    // turned away here.
    if (!std::isfinite(real))
        return std::nullopt;
    return static_cast<int>(std::clamp<double>(real, static_cast<double>(kIntMin), static_cast<double>(kIntMax)));
}

const Json* entry(const Json& map, std::string_view key) {
    if (!map.is_object())
        return nullptr;
    auto found = map.find(key);
    // The pointer leads into the map itself and holds only while the map lives and is not changed.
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

std::optional<int> integerValue(const Json& value) {
    if (!value.is_number_integer())
        return std::nullopt;
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kIntMax)
                   ? std::optional<int>(static_cast<int>(value.get<std::uint64_t>()))
                   : std::nullopt;
    const auto whole = value.get<std::int64_t>();
    if (whole < kIntMin || whole > kIntMax)
        return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<std::string> textEntry(const Json& object, std::string_view key) {
    const Json* found = entry(object, key);
    if (!found || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::string lowerCase(std::string text) {
    // std::tolower is undefined for a negative char, hence the unsigned parameter for bytes above
    // 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace quorvane
