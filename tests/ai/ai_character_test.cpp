/*
 * Checks the JSON form of an AI character: what fromJson accepts, fills in or rejects, and what
 * toJson writes. Unrecognised archetype text falls back to a default, while a value of the wrong
 * JSON kind raises JsonFormatError with the path of the offending key. Whole characters are
 * compared with ==, both after a round trip and against the character read from a null document.
 */
#include "ai/ai_character.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Null and unrecognised text give coolStrategist without an error. A number is refused instead, as
// the rows of WrongValueKindsFailNamingTheKey show.
TEST(AICharacter, ArchetypeIsReadOnlyFromItsExactSnakeCaseText) {
    struct Case {
        Json text;
        CharacterArchetype expected;
    };
    const Case cases[] = {
        {"cold_assassin", CharacterArchetype::coldAssassin},
        {"hot_blooded_attacker", CharacterArchetype::hotBloodedAttacker},
        {"chaotic_wildcard", CharacterArchetype::chaoticWildcard},
        {"Cold_Assassin", CharacterArchetype::coolStrategist},  // letter case differs
        {"coldAssassin", CharacterArchetype::coolStrategist},   // the value's own name
        {"necromancer", CharacterArchetype::coolStrategist},
        {nullptr, CharacterArchetype::coolStrategist},
    };
    for (const Case& c : cases) {
        // Dumping the Json value labels the failing row, and works for the null row too.
        SCOPED_TRACE(c.text.dump());
        const AICharacter character = AICharacter::fromJson(Json{{"archetype", c.text}});
        EXPECT_EQ(character.archetype, c.expected);
    }
}

TEST(AICharacter, WritesTheArchetypeAsSnakeCaseAndReadsItsOwnOutputBack) {
    AICharacter character;
    // Name, title, speech style and faction differ from the defaults, so losing one of them on the
    // way out or back would break the final comparison.
    character.name = "Vexa";
    character.title = "The Knife";
    character.archetype = CharacterArchetype::coldAssassin;
    character.appearance.portraitPath = "portraits/vexa.svg";
    character.appearance.isTemp = true;
    character.personality.traits = {"patient", "precise"};
    character.personality.speechStyle = "clipped";
    character.lore.shortBio = "Strikes once.";
    character.lore.faction = "shadow";
    character.voiceLines.greeting = {"Hello."};
    character.voiceLines.killConfirm = {"Done.", "Next."};

    const Json written = character.toJson();
    EXPECT_EQ(written["archetype"], "cold_assassin");
    std::vector<std::string> keys;
    // Keys are collected in iteration order and compared as a list. Since "name" comes before
    // "archetype", Json has to keep insertion order; sorted keys would fail here.
    for (const auto& item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "title", "archetype", "gender", "age", "appearance",
                                              "personality", "lore", "voiceLines"}));
    EXPECT_EQ(AICharacter::fromJson(written), character);
}

TEST(AICharacter, NullOrEmptyPartsTakeTheirDefaults) {
    const AICharacter defaults = AICharacter::fromJson(Json());
    EXPECT_EQ(defaults.name, "Unknown");
    EXPECT_EQ(defaults.title, "");
    EXPECT_EQ(defaults.gender, "neutral");
    EXPECT_EQ(defaults.age, "adult");
    EXPECT_EQ(defaults.lore.faction, "neutral");
    EXPECT_EQ(defaults.personality.speechStyle, "neutral");

    // An empty appearance object and a null one must lead to the same character, beside a null
    // name and null lore.
    for (const Json& appearance : {Json::object(), Json()}) {
        const AICharacter character =
            AICharacter::fromJson(Json{{"name", nullptr}, {"appearance", appearance}, {"lore", nullptr}});
        EXPECT_EQ(character, defaults);
        EXPECT_EQ(character.appearance.primaryColor, "#808080");
        EXPECT_EQ(character.appearance.secondaryColor, "#606060");
        EXPECT_EQ(character.appearance.accentColor, "#A0A0A0");
        EXPECT_FALSE(character.appearance.isTemp);
    }
}

TEST(AICharacter, FullNameJoinsATitleWithAComma) {
    AICharacter character;
    character.name = "Mira";
    EXPECT_EQ(character.fullName(), "Mira");
    character.title = "The Star";
    EXPECT_EQ(character.fullName(), "Mira, The Star");
}

TEST(AICharacter, WrongValueKindsFailNamingTheKey) {
    // The expected key is a path: dots join nested names, brackets hold a zero-based index, and
    // the empty path stands for the document itself.
    struct Case {
        const char* document;
        const char* key;
    };
    const Case cases[] = {
        {R"({"name": 7})", "name"},
        {R"({"archetype": 3})", "archetype"},
        {R"({"appearance": "red"})", "appearance"},
        {R"({"appearance": {"isTemp": "yes"}})", "appearance.isTemp"},
        {R"({"personality": {"traits": "brave"}})", "personality.traits"},
        {R"({"voiceLines": {"taunt": ["ha", 2]}})", "voiceLines.taunt[1]"},
        {R"([1, 2])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        try {
            AICharacter::fromJson(Json::parse(c.document));
            // Reached when fromJson does not throw. The failure is recorded and the loop goes on
            // to the next row.
            ADD_FAILURE() << "accepted";
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), c.key);
        }
    }
}

}  // namespace
}  // namespace quorvane
