#pragma once

// Reading and writing helpers shared by the card records' sources. Only .cpp files include this header:
// it brings in the full JSON library.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/json.h"

namespace quorvane::cardjson {

// Card integers accept any JSON number and truncate reals toward zero ("cost": 2.9 is 2). A value outside
// the 32-bit range, a real one included, fails the read instead of reaching an integer conversion.
int requireInt(const Json& object, std::string_view key);
int readInt(const Json& object, std::string_view key, int fallback);
std::optional<int> optionalInt(const Json& object, std::string_view key);

// A value that must be a JSON integer (2, never 2.0) within the 32-bit range.
int asStrictInt(const Json& value, std::string_view what);

// A list of texts: a JSON array whose every element is a string. Errors name the element ("tags[2]").
std::vector<std::string> asTextList(const Json& value, std::string_view what);
std::optional<std::vector<std::string>> optionalTextList(const Json& object, std::string_view key);
std::vector<std::string> readTextList(const Json& object, std::string_view key,
                                      std::vector<std::string> fallback);

// A JSON object carried as read; absent or null gives none. Like every card number, each number inside it
// must lie within the 32-bit integer range (the rules read these values as ints and add them up); one
// outside fails the read, named by its path ("value.atk").
std::optional<Json> optionalObject(const Json& object, std::string_view key);
// Any JSON value carried as read, with its numbers bounded as above; absent or null gives none.
std::optional<Json> optionalAny(const Json& object, std::string_view key);

// The key of a list element in error texts: "[2]".
std::string elementKey(std::size_t index);

// Reads one nested record with `Record::fromJson`, naming `what` in front of any error.
template <typename Record>
Record readRecord(const Json& value, std::string_view what) {
    try {
        return Record::fromJson(value);
    } catch (const JsonFormatError& error) {
        throw error.within(what);
    }
}

template <typename Record>
std::optional<Record> optionalRecord(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    return readRecord<Record>(json::require(object, key), key);
}

// A nested record read only when its value is a JSON object; anything else (a text, a number, null) is
// ignored rather than an error.
template <typename Record>
std::optional<Record> recordIfObject(const Json& object, std::string_view key) {
    auto entry = object.find(key);
    if (entry == object.end() || !entry->is_object()) return std::nullopt;
    return readRecord<Record>(*entry, key);
}

// A list of nested records; an element's error reads "effects[2].trigger".
template <typename Record>
std::vector<Record> asRecordList(const Json& value, std::string_view what) {
    if (!value.is_array())
        throw JsonFormatError(std::string(what), "expected array, found " + jsonKindName(value));
    std::vector<Record> records;
    records.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            records.push_back(readRecord<Record>(value[i], elementKey(i)));
        } catch (const JsonFormatError& error) {
            throw error.within(what);
        }
    }
    return records;
}

template <typename Record>
std::optional<std::vector<Record>> optionalRecordList(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    return asRecordList<Record>(json::require(object, key), key);
}

// Writers: an absent value is written as JSON null.
template <typename T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

template <typename Record>
Json recordOrNull(const std::optional<Record>& value) {
    return value ? value->toJson() : Json();
}

template <typename Record>
Json recordList(const std::vector<Record>& records) {
    Json list = Json::array();
    for (const auto& record : records) list.push_back(record.toJson());
    return list;
}

template <typename Record>
Json recordListOrNull(const std::optional<std::vector<Record>>& records) {
    return records ? recordList(*records) : Json();
}

}  // namespace quorvane::cardjson
