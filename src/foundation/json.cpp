#include "foundation/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvane {

JsonFormatError::JsonFormatError(std::string key, std::string problem)
    : std::runtime_error(key.empty() ? problem : "'" + key + "': " + problem),
      key_(std::move(key)),
      problem_(std::move(problem)) {}

JsonFormatError JsonFormatError::within(std::string_view outerKey) const {
    if (outerKey.empty())
        return *this;
    std::string joined(outerKey);
    if (!key_.empty()) {
        if (key_.front() != '[')
            joined += '.';
        joined += key_;
    }
    return JsonFormatError(joined, problem_);
}

std::string jsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "real";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::null:
            return "null";
        default:
            return "other";
    }
}

namespace json {
namespace {

[[noreturn]] void wrongKind(const Json& value, std::string_view what, std::string_view expected) {
    throw JsonFormatError(std::string(what), "expected " + std::string(expected) + ", found " + jsonKindName(value));
}

const Json* find(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The require/read/optional forms of one `as` reader.
template <auto as>
auto requireWith(const Json& object, std::string_view key) {
    return as(require(object, key), key);
}

template <auto as, typename T>
T readWith(const Json& object, std::string_view key, T fallback) {
    const Json* value = find(object, key);
    return value ? T(as(*value, key)) : fallback;
}

template <auto as>
auto optionalWith(const Json& object, std::string_view key) -> std::optional<decltype(as(object, key))> {
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    return as(*value, key);
}

template <typename Int>
Int narrowed(std::int64_t wide, std::string_view what) {
    if (wide < std::numeric_limits<Int>::min() || wide > std::numeric_limits<Int>::max())
        throw JsonFormatError(std::string(what), "integer out of range");
    return static_cast<Int>(wide);
}

// Any number truncated toward zero, as long as it fits `Int`.
template <typename Int>
Int truncated(const Json& value, std::string_view what) {
    if (value.is_number_integer())
        return narrowed<Int>(asInt64(value, what), what);
    if (!value.is_number_float())
        wrongKind(value, what, "number");
    const double real = std::trunc(value.get<double>());
    // Both bounds as doubles are exact: -2^(n-1), and 2^(n-1) which is already too large.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double beyond = -lowest;
    if (!std::isfinite(real) || real < lowest || real >= beyond)
        throw JsonFormatError(std::string(what), "number out of range");
    return static_cast<Int>(real);
}

template <typename T, auto as>
std::vector<T> listOf(const Json& value, std::string_view what) {
    std::vector<T> items;
    forEachElement(value, what, [&](const Json& element) { items.push_back(as(element, "")); });
    return items;
}

}  // namespace

void requireObject(const Json& value, std::string_view what) {
    if (!value.is_object())
        wrongKind(value, what, "object");
}

bool has(const Json& object, std::string_view key) {
    return find(object, key) != nullptr;
}

const Json& require(const Json& object, std::string_view key) {
    if (!object.is_object())
        wrongKind(object, "", "object");
    const Json* value = find(object, key);
    if (!value)
        throw JsonFormatError(std::string(key), "required key is missing");
    return *value;
}

const Json& valueOrNull(const Json& object, std::string_view key) {
    static const Json null;
    if (!object.is_object())
        return null;
    auto entry = object.find(key);
    return entry == object.end() ? null : *entry;
}

bool objectOrNull(const Json& value) {
    if (value.is_null())
        return false;
    requireObject(value, "");
    return true;
}

std::string_view aliasedKey(const Json& object, std::string_view preferred, std::string_view older) {
    return has(object, preferred) ? preferred : older;
}

std::int64_t asInt64(const Json& value, std::string_view what) {
    if (value.is_number_unsigned()) {
        auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw JsonFormatError(std::string(what), "integer out of range");
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    wrongKind(value, what, "integer");
}
std::int64_t requireInt64(const Json& object, std::string_view key) {
    return requireWith<asInt64>(object, key);
}
std::int64_t readInt64(const Json& object, std::string_view key, std::int64_t fallback) {
    return readWith<asInt64>(object, key, fallback);
}
std::optional<std::int64_t> optionalInt64(const Json& object, std::string_view key) {
    return optionalWith<asInt64>(object, key);
}

std::int32_t asInt32(const Json& value, std::string_view what) {
    return narrowed<std::int32_t>(asInt64(value, what), what);
}
std::int32_t requireInt32(const Json& object, std::string_view key) {
    return requireWith<asInt32>(object, key);
}
std::int32_t readInt32(const Json& object, std::string_view key, std::int32_t fallback) {
    return readWith<asInt32>(object, key, fallback);
}
std::optional<std::int32_t> optionalInt32(const Json& object, std::string_view key) {
    return optionalWith<asInt32>(object, key);
}

std::int32_t asTruncatedInt32(const Json& value, std::string_view what) {
    return truncated<std::int32_t>(value, what);
}
std::int32_t requireTruncatedInt32(const Json& object, std::string_view key) {
    return requireWith<asTruncatedInt32>(object, key);
}
std::int32_t readTruncatedInt32(const Json& object, std::string_view key, std::int32_t fallback) {
    return readWith<asTruncatedInt32>(object, key, fallback);
}
std::optional<std::int32_t> optionalTruncatedInt32(const Json& object, std::string_view key) {
    return optionalWith<asTruncatedInt32>(object, key);
}

std::int64_t asTruncatedInt64(const Json& value, std::string_view what) {
    return truncated<std::int64_t>(value, what);
}
std::optional<std::int64_t> optionalTruncatedInt64(const Json& object, std::string_view key) {
    return optionalWith<asTruncatedInt64>(object, key);
}

double asReal(const Json& value, std::string_view what) {
    if (!value.is_number())
        wrongKind(value, what, "number");
    return value.get<double>();
}
double requireReal(const Json& object, std::string_view key) {
    return requireWith<asReal>(object, key);
}
double readReal(const Json& object, std::string_view key, double fallback) {
    return readWith<asReal>(object, key, fallback);
}
std::optional<double> optionalReal(const Json& object, std::string_view key) {
    return optionalWith<asReal>(object, key);
}

std::string asString(const Json& value, std::string_view what) {
    if (!value.is_string())
        wrongKind(value, what, "string");
    return value.get<std::string>();
}
std::string requireString(const Json& object, std::string_view key) {
    return requireWith<asString>(object, key);
}
std::string readString(const Json& object, std::string_view key, std::string_view fallback) {
    return readWith<asString>(object, key, std::string(fallback));
}
std::optional<std::string> optionalString(const Json& object, std::string_view key) {
    return optionalWith<asString>(object, key);
}

bool asBool(const Json& value, std::string_view what) {
    if (!value.is_boolean())
        wrongKind(value, what, "boolean");
    return value.get<bool>();
}
bool requireBool(const Json& object, std::string_view key) {
    return requireWith<asBool>(object, key);
}
bool readBool(const Json& object, std::string_view key, bool fallback) {
    return readWith<asBool>(object, key, fallback);
}
std::optional<bool> optionalBool(const Json& object, std::string_view key) {
    return optionalWith<asBool>(object, key);
}

std::vector<std::string> asStringList(const Json& value, std::string_view what) {
    return listOf<std::string, asString>(value, what);
}
std::vector<std::string> requireStringList(const Json& object, std::string_view key) {
    return requireWith<asStringList>(object, key);
}
std::vector<std::string> readStringList(const Json& object, std::string_view key, std::vector<std::string> fallback) {
    return readWith<asStringList>(object, key, std::move(fallback));
}
std::optional<std::vector<std::string>> optionalStringList(const Json& object, std::string_view key) {
    return optionalWith<asStringList>(object, key);
}

namespace {
std::vector<std::int32_t> asInt32List(const Json& value, std::string_view what) {
    return listOf<std::int32_t, asInt32>(value, what);
}
std::vector<std::int32_t> asTruncatedInt32List(const Json& value, std::string_view what) {
    return listOf<std::int32_t, asTruncatedInt32>(value, what);
}
}  // namespace

std::vector<std::int32_t> readInt32List(const Json& object, std::string_view key, std::vector<std::int32_t> fallback) {
    return readWith<asInt32List>(object, key, std::move(fallback));
}
std::optional<std::vector<std::int32_t>> optionalTruncatedInt32List(const Json& object, std::string_view key) {
    return optionalWith<asTruncatedInt32List>(object, key);
}

const Json& requireArray(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_array())
        wrongKind(value, key, "array");
    return value;
}

const Json& requireObjectAt(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_object())
        wrongKind(value, key, "object");
    return value;
}

std::optional<Json> optionalObject(const Json& object, std::string_view key) {
    if (!has(object, key))
        return std::nullopt;
    return requireObjectAt(object, key);
}

std::optional<Json> optionalValue(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? std::optional<Json>(*value) : std::nullopt;
}

const std::string* findString(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

const Json* findObject(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value && value->is_object() ? value : nullptr;
}

std::string elementKey(std::string_view list, std::size_t index) {
    std::string key(list);
    key += '[';
    key += std::to_string(index);
    key += ']';
    return key;
}

void forEachElement(const Json& array, std::string_view what, const std::function<void(const Json&)>& visit) {
    if (!array.is_array())
        wrongKind(array, what, "array");
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            visit(array[i]);
        } catch (const JsonFormatError& error) {
            throw error.within(elementKey("", i)).within(what);
        }
    }
}

namespace {

// The most arrays and objects that parse() accepts in one text: the largest document of the game holds a
// few hundred, and building a million small ones for a hostile peer would hold the interface thread.
constexpr std::size_t kMaxContainers = 16'384;
// The most object keys, all objects together, that parse() accepts in one text: the largest document of the
// game holds some 700. Each key costs a place in its object's index and a value of its own, so their number
// bounds the time a frame of many short keys takes to read.
constexpr std::size_t kMaxObjectKeys = 8'192;
// The most values after the first of their array or object, all together, that parse() accepts in one
// text: a few thousand at most in any document of the game (the largest holds some 700). A value may cost
// a slow conversion (a real at the edge of the range of a double takes a few hundred nanoseconds), so
// their number bounds the time a frame takes to read.
constexpr std::size_t kMaxSeparatedValues = 32'768;

// What the pre-scan finds of the text's arrays and objects, stopping as soon as either passes its limit;
// brackets inside strings do not count. Malformed text is left to the parser.
struct ContainerScan {
    int deepest = 0;
    std::size_t containers = 0;
    std::size_t keys = 0;        // the name separators (':') outside strings
    std::size_t separators = 0;  // the value separators (',') outside strings
};

ContainerScan scanContainers(std::string_view text, int depthLimit, std::size_t containerLimit, std::size_t keyLimit,
                             std::size_t separatorLimit) {
    ContainerScan scan;
    int depth = 0;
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
            scan.deepest = std::max(scan.deepest, ++depth);
            if (scan.deepest > depthLimit || ++scan.containers > containerLimit)
                return scan;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ':' && ++scan.keys > keyLimit) {
            return scan;
        } else if (c == ',' && ++scan.separators > separatorLimit) {
            return scan;
        }
    }
    return scan;
}

// Builds the document as the library's own reader does (keys in the order written; a repeated key keeps
// its first place and takes the last value), but each object key is placed in logarithmic time: the
// library's ordered object searches all its keys on every insert, so an object of n keys took n² steps,
// and a frame of 60,000 keys held the interface thread for seconds. Objects of more than a few keys get an
// ordered index of their keys while they are read. Not a hash index: the standard string hash has a fixed
// seed and an invertible mix, so a peer could send thousands of keys with one hash value and make each
// insert search them all again. A comparison reads at most the shorter key, so the whole index costs at
// most the text's length times the logarithm of its key count, whatever the keys.
class IndexedDomBuilder : public nlohmann::json_sax<Json> {
public:
    explicit IndexedDomBuilder(Json& root) : root_(root) {}

    bool null() override { return value(Json()); }
    bool boolean(bool flag) override { return value(Json(flag)); }
    bool number_integer(number_integer_t number) override { return value(Json(number)); }
    bool number_unsigned(number_unsigned_t number) override { return value(Json(number)); }
    bool number_float(number_float_t number, const string_t&) override { return value(Json(number)); }
    bool string(string_t& text) override { return value(Json(std::move(text))); }
    bool binary(binary_t&) override { return false; }  // JSON text holds none
    bool start_object(std::size_t) override {
        open(place(Json::object()));
        return true;
    }
    bool key(string_t& key) override {
        Open& object = open_.back();
        Entries& entries = static_cast<Entries&>(object.value->get_ref<Json::object_t&>());
        if (entries.size() < kIndexFrom) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == key) {
                    object.lastKey = i;
                    element_ = &entries[i].second;
                    return true;
                }
        } else {
            if (!object.index) {
                object.index.emplace(KeyOrder{&entries});
                for (std::size_t i = 0; i < entries.size(); ++i)
                    object.index->insert(i);
            }
            const auto found = object.index->lower_bound(key);
            if (found != object.index->end() && entries[*found].first == key) {
                object.lastKey = *found;
                element_ = &entries[*found].second;
                return true;
            }
            object.lastKey = entries.size();
            entries.emplace_back(std::move(key), nullptr);
            object.index->emplace_hint(found, object.lastKey);  // compares the key in its new place
            element_ = &entries.back().second;
            return true;
        }
        object.lastKey = entries.size();
        entries.emplace_back(std::move(key), nullptr);
        element_ = &entries.back().second;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        open(place(Json::array()));
        return true;
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        rangeError_ = dynamic_cast<const nlohmann::json::out_of_range*>(&error) != nullptr;
        message_ = error.what();
        return false;
    }

    bool rangeError() const { return rangeError_; }
    const std::string& message() const { return message_; }

    // The key path of the value being read when the reading stopped ("items[2].n"): names the place of a
    // number that does not fit a double.
    std::string path() const {
        std::string joined;
        for (std::size_t depth = 0; depth < open_.size(); ++depth) {
            const Json& container = *open_[depth].value;
            if (container.is_array()) {
                // An open array's last element is the container below it; the innermost is reading its next.
                const bool innermost = depth + 1 == open_.size();
                joined += elementKey("", innermost ? container.size() : container.size() - 1);
            } else if (const auto& entries = static_cast<const Entries&>(container.get_ref<const Json::object_t&>());
                       open_[depth].lastKey < entries.size()) {
                if (!joined.empty())
                    joined += '.';
                joined += entries[open_[depth].lastKey].first;
            }
        }
        return joined;
    }

private:
    static constexpr std::size_t kIndexFrom = 16;

    using Entries = Json::object_t::Container;
    // Orders the positions of an object's entries by their keys, and finds a key among them.
    struct KeyOrder {
        using is_transparent = void;
        const Entries* entries = nullptr;
        const std::string& keyAt(std::size_t i) const { return (*entries)[i].first; }
        bool operator()(std::size_t a, std::size_t b) const { return keyAt(a) < keyAt(b); }
        bool operator()(std::size_t a, const std::string& key) const { return keyAt(a) < key; }
        bool operator()(const std::string& key, std::size_t b) const { return key < keyAt(b); }
    };

    struct Open {
        Json* value = nullptr;
        std::optional<std::set<std::size_t, KeyOrder>> index;
        std::size_t lastKey = SIZE_MAX;  // the entry of the key read last
    };

    // Puts a value where the document expects the next one: the root, the next array element, or the
    // element of the key just read. Containers above it do not grow while it is open, so the pointer holds.
    Json* place(Json item) {
        if (open_.empty()) {
            root_ = std::move(item);
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Json::array_t&>();
            elements.push_back(std::move(item));
            return &elements.back();
        }
        *element_ = std::move(item);
        return element_;
    }
    bool value(Json item) {
        place(std::move(item));
        return true;
    }
    void open(Json* container) { open_.push_back(Open{container, {}, SIZE_MAX}); }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Open> open_;
    Json* element_ = nullptr;
    bool rangeError_ = false;
    std::string message_;
};

}  // namespace

Json parse(std::string_view text, std::string_view what) {
    const ContainerScan scan =
        scanContainers(text, kMaxNestingDepth, kMaxContainers, kMaxObjectKeys, kMaxSeparatedValues);
    if (scan.deepest > kMaxNestingDepth)
        throw JsonFormatError(std::string(what), "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    if (scan.containers > kMaxContainers)
        throw JsonFormatError(std::string(what), "more than " + std::to_string(kMaxContainers) + " arrays and objects");
    if (scan.keys > kMaxObjectKeys)
        throw JsonFormatError(std::string(what), "more than " + std::to_string(kMaxObjectKeys) + " object keys");
    if (scan.separators > kMaxSeparatedValues)
        throw JsonFormatError(std::string(what), "more than " + std::to_string(kMaxSeparatedValues + 1) + " values");
    Json document;
    IndexedDomBuilder builder(document);
    bool read = false;
    try {
        read = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& error) {
        throw JsonFormatError(std::string(what), std::string("malformed JSON: ") + error.what());
    }
    if (read)
        return document;
    if (builder.rangeError()) {
        // The parser's only range error: a number beyond the range of a double.
        throw JsonFormatError(builder.path(), "number out of range").within(what);
    }
    throw JsonFormatError(std::string(what), "malformed JSON: " + builder.message());
}

}  // namespace json
}  // namespace quorvane
