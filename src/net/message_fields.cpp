#include "net/message_fields.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace quorvane::message_fields {
namespace {

const Json* find(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

int narrow(std::int64_t wide, std::string_view key) {
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        throw JsonFormatError(std::string(key), "integer out of range");
    return static_cast<int>(wide);
}

std::int64_t wideNumber(const Json& value, std::string_view key) {
    if (value.is_number_integer()) return json::asInt(value, key);
    if (!value.is_number_float()) throw JsonFormatError(std::string(key), "expected number, found " + jsonKindName(value));
    double truncated = std::trunc(value.get<double>());
    // 2^63 as a double: anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(truncated) || truncated >= limit || truncated < -limit)
        throw JsonFormatError(std::string(key), "number out of range");
    return static_cast<std::int64_t>(truncated);
}

}  // namespace

int requireInteger(const Json& object, std::string_view key) { return narrow(json::requireInt(object, key), key); }

std::optional<int> optionalInteger(const Json& object, std::string_view key) {
    auto wide = json::optionalInt(object, key);
    return wide ? std::optional(narrow(*wide, key)) : std::nullopt;
}

int requireNumber(const Json& object, std::string_view key) { return json::requireIntFromNumber(object, key); }

std::optional<int> optionalNumber(const Json& object, std::string_view key) {
    return json::optionalIntFromNumber(object, key);
}

std::optional<std::int64_t> optionalWideNumber(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional(wideNumber(*value, key)) : std::nullopt;
}

std::optional<Position> optionalCell(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_object())
        throw JsonFormatError(std::string(key), "expected object, found " + jsonKindName(*value));
    std::string prefix(key);
    for (const auto& [name, entry] : value->items()) json::asIntFromNumber(entry, prefix + "." + name);
    return Position(json::requireIntFromNumber(*value, "row"), json::requireIntFromNumber(*value, "col"));
}

std::vector<std::string> requireTextList(const Json& object, std::string_view key) {
    const Json& array = json::requireArray(object, key);
    std::vector<std::string> texts;
    texts.reserve(array.size());
    for (const Json& entry : array) texts.push_back(json::asString(entry, key));
    return texts;
}

std::optional<std::vector<std::string>> optionalTextList(const Json& object, std::string_view key) {
    if (!find(object, key)) return std::nullopt;
    return requireTextList(object, key);
}

std::optional<std::vector<int>> optionalNumberList(const Json& object, std::string_view key) {
    if (!find(object, key)) return std::nullopt;
    const Json& array = json::requireArray(object, key);
    std::vector<int> numbers;
    numbers.reserve(array.size());
    for (const Json& entry : array) numbers.push_back(json::asIntFromNumber(entry, key));
    return numbers;
}

std::optional<JsonBlob> optionalObject(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_object())
        throw JsonFormatError(std::string(key), "expected object, found " + jsonKindName(*value));
    return JsonBlob(*value);
}

Json cellJson(Position cell) {
    Json json = Json::object();
    json["row"] = cell.row;
    json["col"] = cell.col;
    return json;
}

void putIfSet(Json& object, const char* key, const std::optional<Position>& value) {
    if (value) object[key] = cellJson(*value);
}
void putIfSet(Json& object, const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<int>& value) {
    if (value) object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<std::int64_t>& value) {
    if (value) object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<bool>& value) {
    if (value) object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<std::vector<std::string>>& value) {
    if (value) object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<std::vector<int>>& value) {
    if (value) object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<JsonBlob>& value) {
    if (value) object[key] = value->json();
}

Json withType(std::string_view type) {
    Json json = Json::object();
    json["type"] = type;
    return json;
}

}  // namespace quorvane::message_fields
