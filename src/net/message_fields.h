#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"
#include "model/position.h"
#include "net/json_blob.h"

// Readers and writers of the value kinds that only game messages use; the other kinds are read with the
// json:: readers. Readers are strict about kinds: a value of another kind throws a JsonFormatError naming
// the key. Optional readers take an absent or null key as not set.
namespace quorvane::message_fields {

// A board cell {"row": r, "col": c}: every value of the object must be a number (truncated); "row" and
// "col" must be there, other keys are ignored.
std::optional<Position> optionalCell(const Json& object, std::string_view key);

// A JSON object passed through unchanged.
std::optional<JsonBlob> optionalObject(const Json& object, std::string_view key);

Json cellJson(Position cell);
// A new message object holding only its "type".
Json withType(std::string_view type);

// Write the key only when the value is set.
void putIfSet(Json& object, const char* key, const std::optional<std::string>& value);
void putIfSet(Json& object, const char* key, const std::optional<int>& value);
void putIfSet(Json& object, const char* key, const std::optional<std::int64_t>& value);
void putIfSet(Json& object, const char* key, const std::optional<bool>& value);
void putIfSet(Json& object, const char* key, const std::optional<std::vector<std::string>>& value);
void putIfSet(Json& object, const char* key, const std::optional<std::vector<int>>& value);
void putIfSet(Json& object, const char* key, const std::optional<JsonBlob>& value);
void putIfSet(Json& object, const char* key, const std::optional<Position>& value);

}  // namespace quorvane::message_fields
