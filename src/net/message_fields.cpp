/*
 * Holds the shared building blocks of the game messages. The optional readers turn a key that is
 * not set into nullopt, and the putIfSet overloads do the reverse by leaving the key out, so an
 * unset field stays unset on its way through JSON.
 */
#include "net/message_fields.h"

#include <nlohmann/json.hpp>

namespace quorvane::message_fields {
std::optional<Position> optionalCell(const Json& object, std::string_view key) {
    if (!json::has(object, key))
        return std::nullopt;
    const Json& cell = json::requireObjectAt(object, key);
    std::string prefix(key);
    // Visits every entry, including those that are not kept, for the kind check alone. The prefix
    // names the place in an error: a bad "x" under the key "target" is reported as "target.x".
    for (const auto& [name, entry] : cell.items())
        json::asTruncatedInt32(entry, prefix + "." + name);
    // Fractions are cut off, so {"row": 2.7, "col": 1} gives row 2, column 1. Whether the cell
    // lies on the board is not checked here.
    return Position(json::requireTruncatedInt32(cell, "row"), json::requireTruncatedInt32(cell, "col"));
}

std::optional<JsonBlob> optionalObject(const Json& object, std::string_view key) {
    if (!json::has(object, key))
        return std::nullopt;
    return JsonBlob(json::requireObjectAt(object, key));
}

// Writes the same two keys that optionalCell requires.
Json cellJson(Position cell) {
    Json json = Json::object();
    json["row"] = cell.row;
    json["col"] = cell.col;
    return json;
}

// In this and the other overloads only the optional's state decides: a set false, 0 or empty list
// is still written.
void putIfSet(Json& object, const char* key, const std::optional<Position>& value) {
    if (value)
        object[key] = cellJson(*value);
}
void putIfSet(Json& object, const char* key, const std::optional<std::string>& value) {
    if (value)
        object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<int>& value) {
    if (value)
        object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<std::int64_t>& value) {
    if (value)
        object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<bool>& value) {
    if (value)
        object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<std::vector<std::string>>& value) {
    if (value)
        object[key] = *value;
}
void putIfSet(Json& object, const char* key, const std::optional<std::vector<int>>& value) {
    if (value)
        object[key] = *value;
}
// Writes the wrapped JSON itself, so the receiver sees the object directly under the key.
void putIfSet(Json& object, const char* key, const std::optional<JsonBlob>& value) {
    if (value)
        object[key] = value->json();
}

Json withType(std::string_view type) {
    Json json = Json::object();
    json["type"] = type;
    return json;
}

}  // namespace quorvane::message_fields
