#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvane {

// JSON values keep the order in which keys were written, and tell 2 from 2.0.
using Json = nlohmann::ordered_json;

// A JSON document that does not have the expected shape. The key names what was wrong; nested readers
// prefix it with the enclosing key ("stats.hp"), and importers may add the file.
class JsonFormatError : public std::runtime_error {
public:
    JsonFormatError(std::string key, std::string problem);

    const std::string& key() const { return key_; }
    const std::string& problem() const { return problem_; }

    // The same error seen from an enclosing key or file: "stats" + "hp" gives "stats.hp".
    JsonFormatError within(std::string_view outerKey) const;

private:
    std::string key_;
    std::string problem_;
};

// The kind of a JSON value in error texts: "object", "array", "string", "integer", "real", "boolean", "null".
std::string jsonKindName(const Json& value);

// Strict readers of one key of a JSON object. "require" fails when the key is absent; "read" returns the
// default when the key is absent or null. Both fail when the value has the wrong kind.
namespace json {

void requireObject(const Json& value, std::string_view what);

bool has(const Json& object, std::string_view key);  // present and not null
const Json& require(const Json& object, std::string_view key);

// Integers: only JSON integers (2), never reals (2.0), and only within the 64-bit signed range.
std::int64_t requireInt(const Json& object, std::string_view key);
std::int64_t readInt(const Json& object, std::string_view key, std::int64_t fallback);
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key);

// Integers that the format also accepts as reals ("num.toInt()"): a real is truncated toward zero; a real
// that is not finite or lies outside the 32-bit range fails the read instead of overflowing.
int requireIntFromNumber(const Json& object, std::string_view key);
int readIntFromNumber(const Json& object, std::string_view key, int fallback);
std::optional<int> optionalIntFromNumber(const Json& object, std::string_view key);

// Numbers: integers or reals, read as double.
double requireNumber(const Json& object, std::string_view key);
double readNumber(const Json& object, std::string_view key, double fallback);
std::optional<double> optionalNumber(const Json& object, std::string_view key);

std::string requireString(const Json& object, std::string_view key);
std::string readString(const Json& object, std::string_view key, std::string_view fallback);
std::optional<std::string> optionalString(const Json& object, std::string_view key);

bool requireBool(const Json& object, std::string_view key);
bool readBool(const Json& object, std::string_view key, bool fallback);
std::optional<bool> optionalBool(const Json& object, std::string_view key);

const Json& requireArray(const Json& object, std::string_view key);
const Json& requireObjectAt(const Json& object, std::string_view key);

// Converts one value (an array element, say) with the same rules; `what` names it in errors.
std::int64_t asInt(const Json& value, std::string_view what);
int asIntFromNumber(const Json& value, std::string_view what);
double asNumber(const Json& value, std::string_view what);
std::string asString(const Json& value, std::string_view what);
bool asBool(const Json& value, std::string_view what);

// Runs `read` on object[key] and prefixes any error with the key.
template <typename Reader>
auto readNested(const Json& object, std::string_view key, Reader&& read) -> decltype(read(object)) {
    const Json& inner = require(object, key);
    try {
        return read(inner);
    } catch (const JsonFormatError& error) {
        throw error.within(key);
    }
}

// The deepest nesting of arrays and objects that parse() accepts; no document of the game comes near it.
inline constexpr int kMaxNestingDepth = 128;

// The one way to read JSON text from outside. A syntax error, or nesting deeper than kMaxNestingDepth,
// becomes a JsonFormatError naming `what`.
Json parse(std::string_view text, std::string_view what);

}  // namespace json
}  // namespace quorvane
