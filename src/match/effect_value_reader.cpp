/*
 * Reads loosely typed JSON effect values as bounded whole numbers, strings, maps and lists. Keyed
 * lookups go through at(), which answers a missing key with null; number() then turns that null
 * into "none". Conversions into integers end clamped to ±kValueLimit.
 */
#include "match/effect_value_reader.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace quorvane {

std::int64_t EffectValueReader::bounded(std::int64_t value) {
    return std::clamp(value, -kValueLimit, kValueLimit);
}

std::optional<std::int64_t> EffectValueReader::number(const Json& value) {
    // The integer test is also true for unsigned values, so those are split off first:
    // 18446744073709551615 cast straight to a signed type would become -1, but here it gives
    // 1000000000.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() > static_cast<std::uint64_t>(kValueLimit)
                       ? kValueLimit
                       : bounded(static_cast<std::int64_t>(value.get<std::uint64_t>()));
        return bounded(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real))
            return std::nullopt;
        const double limit = static_cast<double>(kValueLimit);
        // Clamping precedes the cast because converting an out-of-range double to an integer is
        // undefined. 1e300 gives 1000000000 and -2.7 gives -2.
        return static_cast<std::int64_t>(std::trunc(std::clamp(real, -limit, limit)));
    }
    return std::nullopt;
}

const Json& EffectValueReader::at(const Json& object, std::string_view key) {
    // Static, so the returned reference stays valid after the call. A found value instead lives
    // inside `object`, which must outlive the reference.
    static const Json null;
    if (!object.is_object())
        return null;
    auto found = object.find(std::string(key));
    return found == object.end() ? null : *found;
}

std::optional<std::int64_t> EffectValueReader::numberAt(const Json& object, std::string_view key) {
    return number(at(object, key));
}

std::string EffectValueReader::text(const Json& value) {
    // dump() on a string would add quotes and escapes, hence the separate case.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<std::string> EffectValueReader::textAt(const Json& object, std::string_view key) {
    const Json& value = at(object, key);
    if (value.is_null())
        return std::nullopt;
    return text(value);
}

StatMap EffectValueReader::statMap(const Json& value) {
    StatMap map;
    if (!value.is_object())
        return map;
    for (const auto& [key, entry] : value.items())
        if (auto whole = number(entry))
            map[key] = *whole;
    return map;
}

std::vector<std::string> EffectValueReader::stringList(const Json& value) {
    std::vector<std::string> list;
    if (!value.is_array())
        return list;
    for (const Json& entry : value)
        list.push_back(text(entry));
    return list;
}

}  // namespace quorvane
