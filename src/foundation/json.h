#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/enum_names.h"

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

// The readers of JSON records. Every reader of a value kind comes in four forms:
//
//   requireX(object, key)            fails when the key is absent or null
//   readX(object, key, fallback)     the fallback when the key is absent or null
//   optionalX(object, key)           no value when the key is absent or null
//   asX(value, what)                 one value (an array element, say); `what` names it in errors
//
// All of them fail with a JsonFormatError naming the key when the value has the wrong kind or does not
// fit the type; none lets another exception out. The value kinds:
//
//   Int32, Int64        a JSON integer (2, never 2.0) within the range of the type
//   TruncatedInt32/64   any JSON number; a real is truncated toward zero ("cost": 2.9 is 2). A value
//                       outside the range of the type, or a real that is not finite, fails
//   Real                any JSON number, as a double (2 reads as 2.0)
//   String, Bool        a JSON string, a JSON boolean
//   StringList          an array of strings; an element's error names it ("tags[2]")
namespace json {

void requireObject(const Json& value, std::string_view what);

bool has(const Json& object, std::string_view key);  // present and not null
const Json& require(const Json& object, std::string_view key);
// object[key], or JSON null when the key is absent (or the value is not an object).
const Json& valueOrNull(const Json& object, std::string_view key);
// True for an object, false for null; any other kind fails.
bool objectOrNull(const Json& value);
// Keys with two spellings: `preferred` when it holds a value, else `older`.
std::string_view aliasedKey(const Json& object, std::string_view preferred, std::string_view older);

std::int32_t requireInt32(const Json& object, std::string_view key);
std::int32_t readInt32(const Json& object, std::string_view key, std::int32_t fallback);
std::optional<std::int32_t> optionalInt32(const Json& object, std::string_view key);
std::int32_t asInt32(const Json& value, std::string_view what);

std::int64_t requireInt64(const Json& object, std::string_view key);
std::int64_t readInt64(const Json& object, std::string_view key, std::int64_t fallback);
std::optional<std::int64_t> optionalInt64(const Json& object, std::string_view key);
std::int64_t asInt64(const Json& value, std::string_view what);

std::int32_t requireTruncatedInt32(const Json& object, std::string_view key);
std::int32_t readTruncatedInt32(const Json& object, std::string_view key, std::int32_t fallback);
std::optional<std::int32_t> optionalTruncatedInt32(const Json& object, std::string_view key);
std::int32_t asTruncatedInt32(const Json& value, std::string_view what);

std::optional<std::int64_t> optionalTruncatedInt64(const Json& object, std::string_view key);
std::int64_t asTruncatedInt64(const Json& value, std::string_view what);

double requireReal(const Json& object, std::string_view key);
double readReal(const Json& object, std::string_view key, double fallback);
std::optional<double> optionalReal(const Json& object, std::string_view key);
double asReal(const Json& value, std::string_view what);

std::string requireString(const Json& object, std::string_view key);
std::string readString(const Json& object, std::string_view key, std::string_view fallback);
std::optional<std::string> optionalString(const Json& object, std::string_view key);
std::string asString(const Json& value, std::string_view what);

bool requireBool(const Json& object, std::string_view key);
bool readBool(const Json& object, std::string_view key, bool fallback);
std::optional<bool> optionalBool(const Json& object, std::string_view key);
bool asBool(const Json& value, std::string_view what);

std::vector<std::string> requireStringList(const Json& object, std::string_view key);
std::vector<std::string> readStringList(const Json& object, std::string_view key, std::vector<std::string> fallback);
std::optional<std::vector<std::string>> optionalStringList(const Json& object, std::string_view key);
std::vector<std::string> asStringList(const Json& value, std::string_view what);

// Lists of integers with the Int32 and TruncatedInt32 rules for each element.
std::vector<std::int32_t> readInt32List(const Json& object, std::string_view key, std::vector<std::int32_t> fallback);
std::optional<std::vector<std::int32_t>> optionalTruncatedInt32List(const Json& object, std::string_view key);

// Arrays and objects handed back as they are: require* by reference, optional* as a copy.
const Json& requireArray(const Json& object, std::string_view key);
const Json& requireObjectAt(const Json& object, std::string_view key);
std::optional<Json> optionalObject(const Json& object, std::string_view key);
std::optional<Json> optionalValue(const Json& object, std::string_view key);  // any kind

// An enumeration written by name, read leniently: absent, not a string, or not one of the value names
// (names are case-sensitive) gives the fallback, so that data written for a client with more values
// still loads.
const std::string* findString(const Json& object, std::string_view key);
template <typename E>
E readEnumLeniently(const Json& object, std::string_view key, E fallback) {
    const std::string* name = findString(object, key);
    return name ? enumFromName<E>(*name).value_or(fallback) : fallback;
}

// "layers[2]" (or "[2]" for an empty list name): where a list entry sits, for error keys.
std::string elementKey(std::string_view list, std::size_t index);

// Runs `read` and prefixes a format error with `where` ("layers[2]", "particles").
template <typename Reader>
auto within(std::string_view where, Reader&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const JsonFormatError& error) {
        throw error.within(where);
    }
}

// Runs `read` on object[key], which must be present, and prefixes any error with the key.
template <typename Reader>
auto readNested(const Json& object, std::string_view key, Reader&& read) -> decltype(read(object)) {
    const Json& inner = require(object, key);
    return within(key, [&] { return read(inner); });
}

// Records: `Record::fromJson` on one value, naming `what` in front of any error.
template <typename Record>
Record readRecord(const Json& value, std::string_view what) {
    return within(what, [&] { return Record::fromJson(value); });
}

template <typename Record>
std::optional<Record> optionalRecord(const Json& object, std::string_view key) {
    if (!has(object, key))
        return std::nullopt;
    return readRecord<Record>(require(object, key), key);
}

// A nested record read only when its value is a JSON object; anything else (a text, a number, null) is
// ignored rather than an error.
const Json* findObject(const Json& object, std::string_view key);
template <typename Record>
std::optional<Record> recordIfObject(const Json& object, std::string_view key) {
    const Json* inner = findObject(object, key);
    if (!inner)
        return std::nullopt;
    return readRecord<Record>(*inner, key);
}

// Calls `visit` on each element of an array; an element's error reads "effects[2].trigger".
void forEachElement(const Json& array, std::string_view what, const std::function<void(const Json&)>& visit);

template <typename Record>
std::vector<Record> asRecordList(const Json& value, std::string_view what) {
    std::vector<Record> records;
    forEachElement(value, what, [&](const Json& element) { records.push_back(Record::fromJson(element)); });
    return records;
}

template <typename Record>
std::optional<std::vector<Record>> optionalRecordList(const Json& object, std::string_view key) {
    if (!has(object, key))
        return std::nullopt;
    return asRecordList<Record>(require(object, key), key);
}

// A list of records that is empty when the key is absent or null.
template <typename Record>
std::vector<Record> readRecordList(const Json& object, std::string_view key) {
    if (!has(object, key))
        return {};
    return asRecordList<Record>(require(object, key), key);
}

// Writers: an absent value is written as JSON null. `J` is always Json; as a template parameter it
// leaves the full JSON header to the sources that call these.
template <typename T, typename J = Json>
J orNull(const std::optional<T>& value) {
    return value ? J(*value) : J();
}

template <typename Record, typename J = Json>
J recordOrNull(const std::optional<Record>& value) {
    return value ? value->toJson() : J();
}

template <typename Record, typename J = Json>
J recordList(const std::vector<Record>& records) {
    J list = J::array();
    for (const auto& record : records)
        list.push_back(record.toJson());
    return list;
}

template <typename Record, typename J = Json>
J recordListOrNull(const std::optional<std::vector<Record>>& records) {
    return records ? recordList(*records) : J();
}

// The deepest nesting of arrays and objects that parse() accepts; no document of the game comes near it.
inline constexpr int kMaxNestingDepth = 128;

// The one way to read JSON text from outside. A syntax error, nesting deeper than kMaxNestingDepth, or a
// number beyond the range of a double ("1e400") becomes a JsonFormatError naming `what`; for a number,
// the key path where it sits follows ("lobby reply.maxPlayers").
Json parse(std::string_view text, std::string_view what);

}  // namespace json
}  // namespace quorvane
