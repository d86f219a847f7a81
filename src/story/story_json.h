#pragma once

// Reading helpers shared by the story records' sources. Only .cpp files include this header: it brings in
// the full JSON library.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "model/card_json_io.h"

namespace quorvane::storyjson {

// Keys with a snake_case spelling: the camelCase key when it holds a value, else the snake_case one.
inline std::string_view aliasedKey(const Json& object, std::string_view camel, std::string_view snake) {
    return json::has(object, camel) ? camel : snake;
}

// A JSON object carried as read; absent or null gives none, any other kind fails.
inline std::optional<Json> optionalObject(const Json& object, std::string_view key) {
    return cardjson::optionalObject(object, key);
}

// A list of records that defaults to an empty list when absent or null.
template <typename Record>
std::vector<Record> readRecordList(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return {};
    return cardjson::asRecordList<Record>(json::require(object, key), key);
}

using cardjson::orNull;
using cardjson::recordList;

}  // namespace quorvane::storyjson
