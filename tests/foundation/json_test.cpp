#include "foundation/json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

Json sample() {
    return Json::parse(R"({"count": 3, "ratio": 2.5, "whole": 2.0, "name": "Ace", "flag": true,
                           "nothing": null, "huge": 1e300, "big": 18446744073709551615,
                           "list": [1, 2], "inner": {"hp": "ten"}})");
}

TEST(JsonReaders, ReadValuesOfTheRightKind) {
    Json object = sample();
    EXPECT_EQ(json::requireInt(object, "count"), 3);
    EXPECT_DOUBLE_EQ(json::requireNumber(object, "ratio"), 2.5);
    EXPECT_DOUBLE_EQ(json::requireNumber(object, "count"), 3.0);
    EXPECT_EQ(json::requireIntFromNumber(object, "ratio"), 2);
    EXPECT_EQ(json::requireString(object, "name"), "Ace");
    EXPECT_TRUE(json::requireBool(object, "flag"));
    EXPECT_EQ(json::requireArray(object, "list").size(), 2u);
}

TEST(JsonReaders, AbsentOrNullKeysTakeTheDefault) {
    Json object = sample();
    EXPECT_EQ(json::readInt(object, "missing", 7), 7);
    EXPECT_EQ(json::readInt(object, "nothing", 7), 7);
    EXPECT_EQ(json::readString(object, "missing", "x"), "x");
    EXPECT_FALSE(json::optionalBool(object, "nothing").has_value());
    EXPECT_FALSE(json::has(object, "nothing"));
}

struct ErrorCase {
    const char* label;
    std::function<void(const Json&)> read;
    const char* key;
    const char* problem;
};

TEST(JsonReaders, WrongKindsAndMissingKeysNameTheKey) {
    const ErrorCase cases[] = {
        {"missing", [](const Json& o) { json::requireInt(o, "absent"); }, "absent", "required key is missing"},
        {"real for integer", [](const Json& o) { json::requireInt(o, "whole"); }, "whole",
         "expected integer, found real"},
        {"string for number", [](const Json& o) { json::readNumber(o, "name", 0); }, "name",
         "expected number, found string"},
        {"integer for bool", [](const Json& o) { json::readBool(o, "count", false); }, "count",
         "expected boolean, found integer"},
        {"real beyond int", [](const Json& o) { json::requireIntFromNumber(o, "huge"); }, "huge",
         "number out of range"},
        {"unsigned beyond int64", [](const Json& o) { json::requireInt(o, "big"); }, "big",
         "integer out of range"},
        {"nested", [](const Json& o) { json::readNested(o, "inner", [](const Json& i) { return json::requireInt(i, "hp"); }); },
         "inner.hp", "expected integer, found string"},
    };
    Json object = sample();
    for (const auto& c : cases) {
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

TEST(JsonReaders, MalformedTextIsAFormatError) {
    EXPECT_THROW(json::parse("{\"a\": ", "cards/x.json"), JsonFormatError);
    // A number too large for a double is refused the same way, not with the parser's own exception.
    for (const char* text : {"[1e309]", "-1e400", "{\"a\": 1e99999}"})
        EXPECT_THROW(json::parse(text, "x"), JsonFormatError) << text;
    EXPECT_EQ(json::parse(R"({"b":1,"a":2})", "x").dump(), R"({"b":1,"a":2})");
}

TEST(JsonReaders, NestingBeyondTheLimitIsRefusedWithoutRecursing) {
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

}  // namespace
}  // namespace quorvane
