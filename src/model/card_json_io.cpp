#include "model/card_json_io.h"

#include <limits>

namespace quorvane::cardjson {

std::string elementKey(std::size_t index) {
    std::string key = "[";
    key += std::to_string(index);
    key += ']';
    return key;
}

int requireInt(const Json& object, std::string_view key) { return json::requireIntFromNumber(object, key); }

int readInt(const Json& object, std::string_view key, int fallback) {
    return json::readIntFromNumber(object, key, fallback);
}

std::optional<int> optionalInt(const Json& object, std::string_view key) {
    return json::optionalIntFromNumber(object, key);
}

int asStrictInt(const Json& value, std::string_view what) {
    std::int64_t wide = json::asInt(value, what);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        throw JsonFormatError(std::string(what), "integer out of range");
    return static_cast<int>(wide);
}

std::vector<std::string> asTextList(const Json& value, std::string_view what) {
    if (!value.is_array())
        throw JsonFormatError(std::string(what), "expected array, found " + jsonKindName(value));
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            throw JsonFormatError(std::string(what) + elementKey(i),
                                  "expected string, found " + jsonKindName(value[i]));
        texts.push_back(value[i].get<std::string>());
    }
    return texts;
}

std::optional<std::vector<std::string>> optionalTextList(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    return asTextList(json::require(object, key), key);
}

std::vector<std::string> readTextList(const Json& object, std::string_view key, std::vector<std::string> fallback) {
    if (!json::has(object, key)) return fallback;
    return asTextList(json::require(object, key), key);
}

std::optional<Json> optionalObject(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    return json::requireObjectAt(object, key);
}

std::optional<Json> optionalAny(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    return json::require(object, key);
}

}  // namespace quorvane::cardjson
