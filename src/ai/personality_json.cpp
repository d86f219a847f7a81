/*
 * Lookup and type checks for reading personality records, with null standing for an absent part.
 */
#include "ai/personality_json.h"

namespace quorvane::personalityjson {

const Json& entryOrNull(const Json& object, std::string_view key) {
    static const Json null;
    // On a value that is not an object, find gives end(), so the result is null too.
    auto entry = object.find(key);
    return entry == object.end() ? null : *entry;
}

bool objectOrNull(const Json& value) {
    if (value.is_null()) return false;
    json::requireObject(value, "");
    return true;
}

int readStrictInt(const Json& object, std::string_view key, int fallback) {
    if (!json::has(object, key)) return fallback;
    return cardjson::asStrictInt(json::require(object, key), key);
}

}  // namespace quorvane::personalityjson
