/*
 * Reads integers, text lists and free-form values out of card JSON for the card records. The
 * integer readers forward to the shared `json` helpers, while the list and free-form readers do
 * their own checking. The optional readers treat null like a missing key and check a value in full
 * before returning it, so bad input ends in a `JsonFormatError` naming its place and never in a
 * partial result.
 */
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
    // The range is tested on the 64-bit value, before narrowing; without it 3000000000 would come
    // out as -1294967296.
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
        // One wrong element fails the whole list; nothing is skipped or converted, so a number in
        // "tags" is an error.
        if (!value[i].is_string())
            throw JsonFormatError(std::string(what) + elementKey(i),
                                  "expected string, found " + jsonKindName(value[i]));
        texts.push_back(value[i].get<std::string>());
    }
    return texts;
}

std::optional<std::vector<std::string>> optionalTextList(const Json& object, std::string_view key) {
    // An empty list is present, not none: [] gives an empty vector, and only null or a missing key
    // gives nullopt.
    if (!json::has(object, key)) return std::nullopt;
    return asTextList(json::require(object, key), key);
}

std::vector<std::string> readTextList(const Json& object, std::string_view key, std::vector<std::string> fallback) {
    // The fallback replaces a missing or null list only. A card that writes [] gets an empty list,
    // not the fallback.
    if (!json::has(object, key)) return fallback;
    return asTextList(json::require(object, key), key);
}

namespace {

// Refuses a number anywhere in `value` that lies outside the 32-bit integer range, reals included.
void requireNumbersWithinInt(const Json& value, const std::string& what) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // Unsigned comes first since the library's integer test accepts unsigned numbers too, and a
    // huge one read as signed could wrap into range.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            throw JsonFormatError(what, "number out of range");
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw JsonFormatError(what, "number out of range");
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!(number >= kLowest && number <= kHighest)) throw JsonFormatError(what, "number out of range");
    } else if (value.is_object()) {
        for (const auto& [key, inner] : value.items()) requireNumbersWithinInt(inner, what + "." + key);
    } else if (value.is_array()) {
        // Index and key parts join into one path: for "value": [{"atk": 3000000000}] the error
        // names "value[0].atk".
        for (std::size_t i = 0; i < value.size(); ++i) requireNumbersWithinInt(value[i], what + elementKey(i));
    }
}

}  // namespace

std::optional<Json> optionalObject(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    // The reference points into `object`; the numbers are checked through it, and the copy is made
    // only on return.
    const Json& value = json::requireObjectAt(object, key);
    requireNumbersWithinInt(value, std::string(key));
    return value;
}

std::optional<Json> optionalAny(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    const Json& value = json::require(object, key);
    requireNumbersWithinInt(value, std::string(key));
    return value;
}

}  // namespace quorvane::cardjson
