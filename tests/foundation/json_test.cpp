#include "foundation/json.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "build_paths.h"

namespace quorvane {
namespace {

// One value under "v", read by each kind of reader: the value it gives, or the problem it reports.
using Outcome = std::variant<std::int64_t, double, std::string>;  // string: the problem

struct Reader {
    const char* name;
    std::function<Outcome(const Json&)> read;
};

const Reader kInt32{"Int32", [](const Json& o) { return Outcome(std::int64_t{json::requireInt32(o, "v")}); }};
const Reader kInt64{"Int64", [](const Json& o) { return Outcome(json::requireInt64(o, "v")); }};
const Reader kTruncatedInt32{"TruncatedInt32",
                             [](const Json& o) { return Outcome(std::int64_t{json::requireTruncatedInt32(o, "v")}); }};
const Reader kTruncatedInt64{"TruncatedInt64",
                             [](const Json& o) { return Outcome(*json::optionalTruncatedInt64(o, "v")); }};
const Reader kReal{"Real", [](const Json& o) { return Outcome(json::requireReal(o, "v")); }};

Outcome outcomeOf(const Reader& reader, const Json& object) {
    try {
        return reader.read(object);
    } catch (const JsonFormatError& error) {
        EXPECT_EQ(error.key(), "v") << reader.name;
        return error.problem();
    }
}

TEST(JsonReaders, EachNumberReaderKeepsItsRule) {
    const std::string wrongKind = "expected integer, found real";
    const std::string outOfRange = "integer out of range";
    const std::string realOutOfRange = "number out of range";
    struct Case {
        const char* text;
        const Reader& reader;
        Outcome expected;
    };
    const Case cases[] = {
        // Integer readers refuse reals, even whole ones; the truncating readers cut toward zero.
        {"7", kInt32, std::int64_t{7}},
        {"2.0", kInt32, wrongKind},
        {"2.0", kInt64, wrongKind},
        {"2.9", kTruncatedInt32, std::int64_t{2}},
        {"-2.9", kTruncatedInt32, std::int64_t{-2}},
        {"2", kReal, 2.0},
        {"2.5", kReal, 2.5},
        // Each integer reader refuses what does not fit its type.
        {"2147483647", kInt32, std::int64_t{2147483647}},
        {"-2147483648", kInt32, std::int64_t{-2147483648LL}},
        {"2147483648", kInt32, outOfRange},
        {"-2147483649", kInt32, outOfRange},
        {"2147483648", kInt64, std::int64_t{2147483648LL}},
        {"2147483648", kTruncatedInt32, outOfRange},
        {"2147483647.9", kTruncatedInt32, std::int64_t{2147483647}},
        {"2147483648.0", kTruncatedInt32, realOutOfRange},
        {"-2147483649.0", kTruncatedInt32, realOutOfRange},
        {"4294967295.5", kTruncatedInt64, std::int64_t{4294967295LL}},
        {"9223372036854775807", kInt64, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", kInt64, outOfRange},
        {"18446744073709551615", kInt32, outOfRange},
        {"9223372036854775808.0", kTruncatedInt64, realOutOfRange},
        {"1e300", kTruncatedInt32, realOutOfRange},
        {"1e300", kReal, 1e300},
        // Other kinds.
        {"\"3\"", kInt32, std::string("expected integer, found string")},
        {"\"3\"", kTruncatedInt32, std::string("expected number, found string")},
        {"true", kReal, std::string("expected number, found boolean")},
        {"[3]", kTruncatedInt64, std::string("expected number, found array")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader.name) + " of " + c.text);
        Json object = Json::parse(std::string(R"({"v": )") + c.text + "}");
        EXPECT_EQ(outcomeOf(c.reader, object), c.expected);
    }
}

TEST(JsonReaders, AbsentAndNullKeysTakeTheDefaultOrFail) {
    for (const char* text : {R"({})", R"({"v": null})"}) {
        SCOPED_TRACE(text);
        Json object = Json::parse(text);
        EXPECT_EQ(json::readInt32(object, "v", 7), 7);
        EXPECT_EQ(json::readTruncatedInt32(object, "v", -1), -1);
        EXPECT_EQ(json::readString(object, "v", "x"), "x");
        EXPECT_EQ(json::readStringList(object, "v", {"on_move"}), std::vector<std::string>{"on_move"});
        EXPECT_FALSE(json::optionalInt64(object, "v").has_value());
        EXPECT_FALSE(json::optionalReal(object, "v").has_value());
        EXPECT_FALSE(json::optionalObject(object, "v").has_value());
        EXPECT_FALSE(json::has(object, "v"));
        try {
            json::requireInt32(object, "v");
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), "v");
            EXPECT_EQ(error.problem(), "required key is missing");
        }
    }
}

enum class Blend { normal, additive };

}  // namespace

template <>
struct EnumTraits<Blend> {
    static constexpr std::string_view typeName = "Blend";
    static constexpr std::array values{std::pair{Blend::normal, std::string_view("normal")},
                                       std::pair{Blend::additive, std::string_view("additive")}};
};

namespace {

struct Hp {
    int hp = 0;
    static Hp fromJson(const Json& object) {
        json::requireObject(object, "");
        return {json::requireInt32(object, "hp")};
    }
};

TEST(JsonReaders, ErrorsNameTheKeyPath) {
    struct Case {
        const char* label;
        std::function<void(const Json&)> read;
        const char* key;
        const char* problem;
    };
    const Case cases[] = {
        {"nested", [](const Json& o) { json::readNested(o, "stats", Hp::fromJson); }, "stats.hp",
         "integer out of range"},
        {"list element", [](const Json& o) { json::optionalStringList(o, "tags"); }, "tags[1]",
         "expected string, found integer"},
        {"record in a list", [](const Json& o) { json::asRecordList<Hp>(json::require(o, "units"), "units"); },
         "units[1].hp", "expected integer, found real"},
        {"integer list element", [](const Json& o) { json::readInt32List(o, "turns", {}); }, "turns[0]",
         "expected integer, found real"},
        {"wrong kind of list", [](const Json& o) { json::asRecordList<Hp>(json::require(o, "stats"), "stats"); },
         "stats", "expected array, found object"},
        {"wrong kind of record", [](const Json& o) { json::readBool(o, "stats", false); }, "stats",
         "expected boolean, found object"},
    };
    Json object = Json::parse(R"({"stats": {"hp": 4294967296}, "tags": ["a", 2],
                                  "units": [{"hp": 1}, {"hp": 1.5}], "turns": [2.5]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.read(object);
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), c.key);
            EXPECT_EQ(error.problem(), c.problem);
        }
    }
}

TEST(JsonReaders, LenientReadersIgnoreWhatTheyCannotUse) {
    Json object = Json::parse(R"({"a": "additive", "b": "Additive", "c": 3, "hp": {"hp": 2}, "text": "x"})");
    EXPECT_EQ(json::readEnumLeniently(object, "a", Blend::normal), Blend::additive);
    for (const char* key : {"b", "c", "absent"})
        EXPECT_EQ(json::readEnumLeniently(object, key, Blend::normal), Blend::normal);
    EXPECT_EQ(json::recordIfObject<Hp>(object, "hp")->hp, 2);
    EXPECT_FALSE(json::recordIfObject<Hp>(object, "text").has_value());
    EXPECT_FALSE(json::recordIfObject<Hp>(object, "absent").has_value());
}

TEST(JsonParse, MalformedTextIsAFormatError) {
    EXPECT_THROW(json::parse("{\"a\": ", "cards/x.json"), JsonFormatError);
    // A number too large for a double is refused the same way, not with the parser's own exception.
    for (const char* text : {"[1e309]", "-1e400", "{\"a\": 1e99999}"})
        EXPECT_THROW(json::parse(text, "x"), JsonFormatError) << text;
    EXPECT_EQ(json::parse(R"({"b":1,"a":2})", "x").dump(), R"({"b":1,"a":2})");
}

TEST(JsonParse, ANumberBeyondADoubleNamesWhereItSits) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"lobbyId": "l1", "playerNumber": 1e400})", "lobby.playerNumber"},
        {R"({"a": [1, {"b": [0, -1e400]}]})", "lobby.a[1].b[1]"},
        {R"(1e400)", "lobby"},
        {R"({"a": 1, "b": [], "a": 1e400})", "lobby.a"},  // a repeated key
        {R"({"k0":0,"k1":0,"k2":0,"k3":0,"k4":0,"k5":0,"k6":0,"k7":0,"k8":0,"k9":0,"k10":0,"k11":0,"k12":0,)"
         R"("k13":0,"k14":0,"k15":0,"k16":0,"k3":[{"x":1e400}]})",
         "lobby.k3[0].x"},  // in an object large enough to be indexed
    };
    for (const auto& [text, key] : cases) {
        SCOPED_TRACE(text);
        try {
            json::parse(text, "lobby");
            ADD_FAILURE() << "accepted";
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), key);
            EXPECT_EQ(error.problem(), "number out of range");
        }
    }
}

TEST(JsonParse, NestingBeyondTheLimitIsRefusedWithoutRecursing) {
    const int deep = 100000;
    for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
        std::string text;
        for (int i = 0; i < deep; ++i)
            text += open == '[' ? std::string("[") : std::string("{\"a\":");
        text += "1";
        text += std::string(deep, close);
        try {
            json::parse(text, "message");
            ADD_FAILURE() << "accepted " << deep << " levels";
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), "message");
            EXPECT_NE(error.problem().find("nested deeper than"), std::string::npos);
        }
    }
    // Exactly at the limit is fine, and brackets inside strings do not count.
    std::string atLimit = std::string(json::kMaxNestingDepth, '[') + std::string(json::kMaxNestingDepth, ']');
    EXPECT_NO_THROW(json::parse(atLimit, "x"));
    EXPECT_NO_THROW(json::parse("{\"a\": \"" + std::string(1000, '[') + "\\\"\"}", "x"));
}

// A text of more arrays and objects than any document of the game holds is refused before it is read;
// brackets in strings do not count.
TEST(JsonParse, MoreArraysAndObjectsThanTheLimitAreRefused) {
    const auto arrays = [](std::size_t count) {
        std::string text = "[";
        for (std::size_t i = 1; i < count; ++i)
            text += i == 1 ? "{}" : ",[]";
        return text + "]";
    };
    constexpr std::size_t kLimit = 16'384;
    EXPECT_EQ(json::parse(arrays(kLimit), "frame").size(), kLimit - 1);
    try {
        json::parse(arrays(kLimit + 1), "frame");
        ADD_FAILURE() << "accepted";
    } catch (const JsonFormatError& error) {
        EXPECT_EQ(error.key(), "frame");
        EXPECT_EQ(error.problem(), "more than 16384 arrays and objects");
    }
    EXPECT_NO_THROW(json::parse("[\"" + std::string(100'000, '{') + "\"]", "x"));

    // The same for values: a long list of small numbers is refused, one of 32,769 read.
    const auto numbers = [](std::size_t count) {
        std::string text = "[0";
        for (std::size_t i = 1; i < count; ++i)
            text += ",1";
        return text + "]";
    };
    EXPECT_EQ(json::parse(numbers(32'769), "frame").size(), 32'769u);
    EXPECT_THROW(json::parse(numbers(32'770), "frame"), JsonFormatError);
    EXPECT_NO_THROW(json::parse("[\"" + std::string(100'000, ',') + "\"]", "x"));
}

// Documents read as the library reads them: keys in the order written, a repeated key in its first place
// with the last value (in a small object and in one large enough to be indexed), nested containers whole.
TEST(JsonParse, ReadsKeysInOrderAndARepeatedKeyTakesTheLastValue) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"b":1,"a":{"x":[1,{"y":null}],"z":true},"b":2})", R"({"b":2,"a":{"x":[1,{"y":null}],"z":true}})"},
        {R"([[],{},[{}],"s",-1,18446744073709551615,1.5])", R"([[],{},[{}],"s",-1,18446744073709551615,1.5])"},
        {R"("top")", R"("top")"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(json::parse(text, "x").dump(), written) << text;

    std::string many = "{";
    for (int i = 0; i < 40; ++i)
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    many += R"("k3":"again","k39":"last"})";
    const Json read = json::parse(many, "x");
    ASSERT_EQ(read.size(), 40u);
    EXPECT_EQ(read.begin().key(), "k0");
    EXPECT_EQ(read["k3"], "again");
    EXPECT_EQ(std::prev(read.end()).key(), "k39");
    EXPECT_EQ(read["k39"], "last");
    EXPECT_THROW(json::parse(R"({"a":1,"a":)", "x"), JsonFormatError);
    EXPECT_THROW(json::parse(R"({"a":1} 2)", "x"), JsonFormatError);
}

// An object of as many keys as a text may hold is read whole (it once took time growing with the square
// of the keys); a frame of 60,000 keys, under the frame size limit, is refused before it is read.
TEST(JsonParse, AnObjectOfVeryManyKeysIsReadWholeUpToTheLimit) {
    const auto object = [](int keys) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i)
            text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
        return text + "}";
    };
    const int limit = 8'192;
    const Json read = json::parse(object(limit), "frame");
    ASSERT_EQ(read.size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(std::prev(read.end()).key(), std::to_string(limit - 1));
    try {
        json::parse(object(60'000), "frame");
        ADD_FAILURE() << "accepted";
    } catch (const JsonFormatError& error) {
        EXPECT_EQ(error.problem(), "more than 8192 object keys");
    }
    EXPECT_NO_THROW(json::parse("[\"" + std::string(100'000, ':') + "\"]", "x"));
}

// A frame of as many keys as a text may hold that all share one value of the standard string hash (built
// by the frame benchmark; a hash index of its keys would search them all on every insert) is read like any
// other: every key in its place, a repeated key in its first place with its last value. How long it takes
// is the benchmark's to show (bench/json_frame_read.cpp).
TEST(JsonParse, KeysThatShareOneStringHashAreReadWhole) {
    std::ifstream file(QUORVANE_SOURCE_ROOT "/fuzz/seeds/game_connection_frame/colliding_keys.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 900'000u);
    const Json read = json::parse(text, "frame");
    ASSERT_EQ(read.size(), 8'186u);
    std::set<std::size_t> hashes;
    for (auto entry = std::next(read.begin(), 2); entry != read.end(); ++entry)
        hashes.insert(std::hash<std::string>{}(entry.key()));
    EXPECT_EQ(hashes.size(), 1u) << "the keys no longer share one hash value";

    const std::string again = std::prev(read.end(), 100).key();
    text.back() = ',';
    text += "\"" + again + "\":\"again\"}";
    const Json repeated = json::parse(text, "frame");
    ASSERT_EQ(repeated.size(), read.size());
    EXPECT_EQ(std::prev(repeated.end(), 100).key(), again);
    EXPECT_EQ(std::prev(repeated.end(), 100).value(), "again");
    EXPECT_EQ(std::prev(repeated.end()).key(), std::prev(read.end()).key());
}

}  // namespace
}  // namespace quorvane
