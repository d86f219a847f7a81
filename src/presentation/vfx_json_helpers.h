#pragma once

// Reading helpers shared by the effect and sound definition readers. Included by source files only: it
// pulls in the full JSON header.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/enum_names.h"
#include "foundation/json.h"

namespace quorvane::vfx_json {

// An enumeration key is read leniently: absent, not a text, or not one of the value names (names are
// case-sensitive) gives the fallback, so that data written for a client with more values still loads.
template <typename E>
E readEnum(const Json& object, std::string_view key, E fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return enumFromName<E>(it->template get_ref<const std::string&>()).value_or(fallback);
}

template <typename E>
std::string enumText(E value) {
    return std::string(enumName(value));
}

// "layers[2]": where a list entry sits, for error keys.
inline std::string indexedKey(std::string_view list, std::size_t index) {
    std::string key(list);
    key += '[';
    key += std::to_string(index);
    key += ']';
    return key;
}

// Runs `read` and prefixes a format error with `where` ("layers[2]", "particles").
template <typename Reader>
auto within(std::string_view where, Reader&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const JsonFormatError& error) {
        throw error.within(where);
    }
}

}  // namespace quorvane::vfx_json
