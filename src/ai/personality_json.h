#pragma once

// Reading helpers shared by the personality records' sources. Only .cpp files include this header: it
// brings in the full JSON library.

#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "model/card_json_io.h"

namespace quorvane::personalityjson {

// object[key], or JSON null when the key is absent.
const Json& entryOrNull(const Json& object, std::string_view key);

// A part that may be null (its defaults) or an object; anything else fails with `Record`'s error,
// prefixed with the key.
template <typename Record>
Record readNullablePart(const Json& object, std::string_view key) {
    return cardjson::readRecord<Record>(entryOrNull(object, key), key);
}

// A part that must be present as an object.
template <typename Record>
Record readRequiredPart(const Json& object, std::string_view key) {
    return cardjson::readRecord<Record>(json::requireObjectAt(object, key), key);
}

// Fails unless the value is null or an object; true when it is an object.
bool objectOrNull(const Json& value);

// A key that must hold a JSON integer (never 2.0) within the 32-bit range; absent or null gives the
// fallback.
int readStrictInt(const Json& object, std::string_view key, int fallback);

}  // namespace quorvane::personalityjson
