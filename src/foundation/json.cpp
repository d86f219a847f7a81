#include "foundation/json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace quorvane {

JsonFormatError::JsonFormatError(std::string key, std::string problem)
    : std::runtime_error(key.empty() ? problem : "'" + key + "': " + problem),
      key_(std::move(key)),
      problem_(std::move(problem)) {}

JsonFormatError JsonFormatError::within(std::string_view outerKey) const {
    if (outerKey.empty()) return *this;
    std::string joined(outerKey);
    if (!key_.empty()) {
        if (key_.front() != '[') joined += '.';
        joined += key_;
    }
    return JsonFormatError(joined, problem_);
}

std::string jsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "string";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "real";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::null: return "null";
        default: return "other";
    }
}

namespace json {
namespace {

[[noreturn]] void wrongKind(const Json& value, std::string_view what, std::string_view expected) {
    throw JsonFormatError(std::string(what),
                          "expected " + std::string(expected) + ", found " + jsonKindName(value));
}

const Json* find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

}  // namespace

void requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) wrongKind(value, what, "object");
}

bool has(const Json& object, std::string_view key) { return find(object, key) != nullptr; }

const Json& require(const Json& object, std::string_view key) {
    if (!object.is_object()) wrongKind(object, "", "object");
    const Json* value = find(object, key);
    if (!value) throw JsonFormatError(std::string(key), "required key is missing");
    return *value;
}

std::int64_t asInt(const Json& value, std::string_view what) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw JsonFormatError(std::string(what), "integer out of range");
        return static_cast<std::int64_t>(unsignedValue);
    }
    wrongKind(value, what, "integer");
}

int asIntFromNumber(const Json& value, std::string_view what) {
    if (value.is_number_integer()) {
        std::int64_t wide = asInt(value, what);
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            throw JsonFormatError(std::string(what), "integer out of range");
        return static_cast<int>(wide);
    }
    if (value.is_number_float()) {
        double real = value.get<double>();
        double truncated = std::trunc(real);
        if (!std::isfinite(real) || truncated < std::numeric_limits<int>::min() ||
            truncated > std::numeric_limits<int>::max())
            throw JsonFormatError(std::string(what), "number out of range");
        return static_cast<int>(truncated);
    }
    wrongKind(value, what, "number");
}

double asNumber(const Json& value, std::string_view what) {
    if (!value.is_number()) wrongKind(value, what, "number");
    return value.get<double>();
}

std::string asString(const Json& value, std::string_view what) {
    if (!value.is_string()) wrongKind(value, what, "string");
    return value.get<std::string>();
}

bool asBool(const Json& value, std::string_view what) {
    if (!value.is_boolean()) wrongKind(value, what, "boolean");
    return value.get<bool>();
}

std::int64_t requireInt(const Json& object, std::string_view key) { return asInt(require(object, key), key); }
std::int64_t readInt(const Json& object, std::string_view key, std::int64_t fallback) {
    const Json* value = find(object, key);
    return value ? asInt(*value, key) : fallback;
}
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional(asInt(*value, key)) : std::nullopt;
}

int requireIntFromNumber(const Json& object, std::string_view key) {
    return asIntFromNumber(require(object, key), key);
}
int readIntFromNumber(const Json& object, std::string_view key, int fallback) {
    const Json* value = find(object, key);
    return value ? asIntFromNumber(*value, key) : fallback;
}
std::optional<int> optionalIntFromNumber(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional(asIntFromNumber(*value, key)) : std::nullopt;
}

double requireNumber(const Json& object, std::string_view key) { return asNumber(require(object, key), key); }
double readNumber(const Json& object, std::string_view key, double fallback) {
    const Json* value = find(object, key);
    return value ? asNumber(*value, key) : fallback;
}
std::optional<double> optionalNumber(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional(asNumber(*value, key)) : std::nullopt;
}

std::string requireString(const Json& object, std::string_view key) {
    return asString(require(object, key), key);
}
std::string readString(const Json& object, std::string_view key, std::string_view fallback) {
    const Json* value = find(object, key);
    return value ? asString(*value, key) : std::string(fallback);
}
std::optional<std::string> optionalString(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional(asString(*value, key)) : std::nullopt;
}

bool requireBool(const Json& object, std::string_view key) { return asBool(require(object, key), key); }
bool readBool(const Json& object, std::string_view key, bool fallback) {
    const Json* value = find(object, key);
    return value ? asBool(*value, key) : fallback;
}
std::optional<bool> optionalBool(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional(asBool(*value, key)) : std::nullopt;
}

const Json& requireArray(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_array()) wrongKind(value, key, "array");
    return value;
}

const Json& requireObjectAt(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_object()) wrongKind(value, key, "object");
    return value;
}

namespace {

// The deepest nesting of arrays and objects in the text, stopping as soon as it passes `limit`; brackets
// inside strings do not count. Malformed text is left to the parser.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Json parse(std::string_view text, std::string_view what) {
    if (nestingDepth(text, kMaxNestingDepth) > kMaxNestingDepth)
        throw JsonFormatError(std::string(what), "nested deeper than " + std::to_string(kMaxNestingDepth) +
                                                     " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonFormatError(std::string(what), std::string("malformed JSON: ") + error.what());
    } catch (const nlohmann::json::out_of_range& error) {
        // A number beyond the range of a double ("1e400").
        throw JsonFormatError(std::string(what), std::string("malformed JSON: ") + error.what());
    }
}

}  // namespace json
}  // namespace quorvane
