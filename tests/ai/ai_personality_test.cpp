/*
 * Pins down how an AIPersonality is read from JSON, written back and turned into an AIConfig. Most
 * tests take minimalPersonalityDocument, change one detail, and compare either the record that
 * fromJson returns or, through refusedKey, the key named by the error it throws. A document in the
 * current form is read section by section, while one with version 1, null or no version takes the
 * legacy path, where the id decides the profile. Later tests query the small config types directly
 * and send a record through toJson and back. The tests share no state, so they can run in any
 * order.
 */
#include "ai/ai_personality.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <nlohmann/json.hpp>

#include "ai/personality_documents.h"

namespace quorvane {
namespace {

using quorvane::testing::minimalPersonalityDocument;

// Returns the keys in iteration order, so comparisons against it also pin the order in which
// toJson writes them. The expected lists are not alphabetical and match only while Json keeps
// insertion order.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// Reads a document expected to be refused and returns the key its error names.
std::string refusedKey(const Json& document) {
    // Only JsonFormatError counts as a refusal. An exception of another type leaves this helper
    // and fails the calling test.
    try {
        AIPersonality::fromJson(document);
    } catch (const JsonFormatError& error) {
        return error.key();
    }
    // Records a failure without stopping the test; the placeholder returned next matches no
    // expected key, so the caller's comparison fails as well.
    ADD_FAILURE() << "accepted " << document.dump();
    return "<accepted>";
}

TEST(AIPersonality, MinimalDocumentTakesEveryDefault) {
    // The default personality supplies the expected tuning values. Its id and character are
    // replaced because a document without a character section reads as a blank AICharacter, not as
    // the default one.
    AIPersonality expected = AIPersonality::defaultPersonality();
    expected.id = "tester";
    expected.character = AICharacter{};
    const AIPersonality personality = AIPersonality::fromJson(minimalPersonalityDocument());
    EXPECT_EQ(personality, expected);
    EXPECT_EQ(personality.author, "system");
    EXPECT_TRUE(personality.enabled);
    EXPECT_FALSE(personality.createdAt);
    EXPECT_EQ(personality.meta.difficulty, 3);
    // An absent creation time stays empty on reading; toJson is what fills it in.
    EXPECT_DOUBLE_EQ(personality.meta.statAccuracy, 0.6);
    EXPECT_EQ(personality.timing.turnThresholds, (std::vector<int>{3, 7}));
    EXPECT_DOUBLE_EQ(personality.territory.centerControlWeight, 1.5);
}

// Gives a versionless document sections that only the current form uses, with values unlike the
// legacy results, so any leak from them would show in the comparisons below.
TEST(AIPersonality, DocumentWithoutVersionIsReadAsTheLegacyForm) {
    Json document = minimalPersonalityDocument("castle_siege");
    document.erase("version");
    document["name"] = "Old Siege";
    document["description"] = "Grinds castles down.";
    // The legacy path takes the character's name and short bio from the top-level name and
    // description, so this section must have no effect.
    document["character"] = {{"name", "Ignored"}, {"archetype", "cold_assassin"}};
    document["meta"] = {{"difficulty", 1}, {"statAccuracy", 0.1}};
    document["createdAt"] = "2024-01-01T00:00:00";

    const AIPersonality personality = AIPersonality::fromJson(document);
    EXPECT_EQ(personality.character.name, "Old Siege");
    EXPECT_EQ(personality.character.title, "");
    EXPECT_EQ(personality.character.archetype, CharacterArchetype::patientSiegeMaster);
    EXPECT_EQ(personality.character.lore.shortBio, "Grinds castles down.");
    EXPECT_EQ(personality.character.lore.faction, "neutral");
    // Comes from the id castle_siege; the document's own difficulty of 1 is ignored.
    EXPECT_EQ(personality.meta.difficulty, 4);
    // Stays at the default 0.6. The difficulty / 5 rule of the current form would have given 4 / 5
    // = 0.8 here.
    EXPECT_DOUBLE_EQ(personality.meta.statAccuracy, 0.6);
    EXPECT_EQ(personality.meta.tags, (std::vector<std::string>{"siege", "late_game", "patient"}));
    EXPECT_FALSE(personality.createdAt);

    // Version 1 and null mean the same; the name falls back to the id.
    document["version"] = nullptr;
    document.erase("name");
    EXPECT_EQ(AIPersonality::fromJson(document).character.name, "castle_siege");
    document["version"] = 1;
    EXPECT_EQ(AIPersonality::fromJson(document).meta.difficulty, 4);
}

// Covers the id lookup of the legacy path. An id must match exactly, including case: King_Hunter
// misses king_hunter's entry and gets the same result as an unknown id, which is cool strategist,
// difficulty 3 and no tags.
TEST(AIPersonality, LegacyDocumentsInferTheirProfileFromTheExactId) {
    struct Case {
        const char* id;
        CharacterArchetype archetype;
        int difficulty;
        std::vector<std::string> tags;
    };
    // balanced_standard shares its archetype and difficulty with the fallback, so only its tags
    // prove that the id was recognised.
    const Case cases[] = {
        {"aggressive_rush", CharacterArchetype::hotBloodedAttacker, 2, {"rush", "early_game", "high_risk"}},
        {"balanced_standard", CharacterArchetype::coolStrategist, 3, {"balanced", "adaptive", "beginner_friendly"}},
        {"defensive_turtle", CharacterArchetype::stoicGuardian, 3, {"defensive", "safe", "counter"}},
        {"king_hunter", CharacterArchetype::coldAssassin, 4, {"assassin", "focused", "finisher"}},
        {"King_Hunter", CharacterArchetype::coolStrategist, 3, {}},
        {"anything_else", CharacterArchetype::coolStrategist, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Json document = minimalPersonalityDocument(c.id);
        document["version"] = 1;
        const AIPersonality personality = AIPersonality::fromJson(document);
        EXPECT_EQ(personality.character.archetype, c.archetype);
        EXPECT_EQ(personality.meta.difficulty, c.difficulty);
        EXPECT_EQ(personality.meta.tags, c.tags);
    }
}

// A new champion key wins when it holds a value; if it is absent or null the older king key is
// used, and with neither the default stays. Both sections that were renamed this way are covered.
TEST(AIPersonality, OlderChampionKeysStandInForAbsentNewOnes) {
    struct Case {
        const char* name;
        Json section;
        double expected;
    };
    // With both keys present the result is 0.7, not 1.8, so the older key cannot override the new
    // one. The last row shows that an integer is accepted where a double is stored.
    const Case targeting[] = {
        {"older key only", {{"kingPriority", 1.8}}, 1.8},
        {"both", {{"championPriority", 0.7}, {"kingPriority", 1.8}}, 0.7},
        {"new key null", {{"championPriority", nullptr}, {"kingPriority", 1.8}}, 1.8},
        {"neither", Json::object(), 1.0},
        {"integer widened", {{"championPriority", 2}}, 2.0},
    };
    for (const Case& c : targeting) {
        SCOPED_TRACE(c.name);
        Json document = minimalPersonalityDocument();
        document["targeting"] = c.section;
        EXPECT_DOUBLE_EQ(AIPersonality::fromJson(document).targeting.championPriority, c.expected);
    }
    // The default here is 1.2, unlike the 1.0 of targeting, so a default taken from the wrong
    // section would be noticed.
    const Case positioning[] = {
        {"older key only", {{"kingProximityWeight", 0.4}}, 0.4},
        {"both", {{"championProximityWeight", 2.5}, {"kingProximityWeight", 0.4}}, 2.5},
        {"neither", Json::object(), 1.2},
    };
    for (const Case& c : positioning) {
        SCOPED_TRACE(c.name);
        Json document = minimalPersonalityDocument();
        document["positioning"] = c.section;
        EXPECT_DOUBLE_EQ(AIPersonality::fromJson(document).positioning.championProximityWeight, c.expected);
    }
}

// A required section is refused in the same way whether it is missing, null or an array, and the
// error names the section itself. Territory alone may be missing or null, but it still has to be
// an object when it is given.
TEST(AIPersonality, EveryTuningSectionButTerritoryIsRequired) {
    for (const char* section :
         {"strategy", "targeting", "positioning", "economy", "cardPreferences", "riskTolerance", "timing"}) {
        SCOPED_TRACE(section);
        Json document = minimalPersonalityDocument();
        document.erase(section);
        EXPECT_EQ(refusedKey(document), section);
        document[section] = nullptr;
        EXPECT_EQ(refusedKey(document), section);
        // An empty array holds no keys, just like an empty object, yet it is refused for its kind.
        document[section] = Json::array();
        EXPECT_EQ(refusedKey(document), section);
        // The legacy reader requires the same sections.
        document.erase("version");
        EXPECT_EQ(refusedKey(document), section);
    }

    Json document = minimalPersonalityDocument();
    document["territory"] = nullptr;
    EXPECT_EQ(AIPersonality::fromJson(document).territory, TerritoryConfig{});
    // A partial section is enough: the one key given is read without the others being present.
    document["territory"] = {{"stealthAwareness", 0.9}};
    EXPECT_DOUBLE_EQ(AIPersonality::fromJson(document).territory.stealthAwareness, 0.9);
    document["territory"] = "everywhere";
    EXPECT_EQ(refusedKey(document), "territory");
}

// One wrong value refuses the whole document instead of falling back to a default. The error key
// is the path to the value: section and key joined by a dot, with a zero-based index for a list
// element.
TEST(AIPersonality, ValuesOfTheWrongKindFailTheDocument) {
    struct Case {
        const char* section;  // null: the top level
        const char* key;
        Json value;
        const char* errorKey;
    };
    // Whole-valued floats count as the wrong kind for these integer keys: 3.0 is refused for
    // maxFlowToHold and 2.0 for version. In the two list rows only the bad element is named, so
    // [3.0, 7] reports index 0 and ["defender", 2] reports index 1.
    const Case cases[] = {
        {nullptr, "id", nullptr, "id"},
        {nullptr, "id", 12, "id"},
        {nullptr, "version", 2.0, "version"},
        {nullptr, "enabled", "yes", "enabled"},
        {nullptr, "updatedAt", 5, "updatedAt"},
        {nullptr, "character", "Mira", "character"},
        {nullptr, "meta", Json::array(), "meta"},
        {"economy", "maxFlowToHold", 3.0, "economy.maxFlowToHold"},
        {"strategy", "aggressionLevel", "high", "strategy.aggressionLevel"},
        {"strategy", "adaptiveStance", 1, "strategy.adaptiveStance"},
        {"timing", "turnThresholds", Json::parse("[3.0, 7]"), "timing.turnThresholds[0]"},
        {"timing", "turnThresholds", "3-7", "timing.turnThresholds"},
        {"cardPreferences", "preferredRoles", Json::parse(R"(["defender", 2])"), "cardPreferences.preferredRoles[1]"},
        {"meta", "difficulty", 4.5, "meta.difficulty"},
        {"meta", "storyChapter", 1.0, "meta.storyChapter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorKey);
        Json document = minimalPersonalityDocument();
        if (c.section) {
            // An optional section such as meta need not be in the minimal document, so it is
            // created before the bad key is put into it.
            if (!document.contains(c.section))
                document[c.section] = Json::object();
            document[c.section][c.key] = c.value;
        } else {
            document[c.key] = c.value;
        }
        EXPECT_EQ(refusedKey(document), c.errorKey);
    }
    EXPECT_EQ(refusedKey(Json::array()), "");
}

// Integer keys do not share one rule: goalMaxTurns accepts a fraction, while the keys in the test
// above refuse even a whole-valued float.
TEST(AIPersonality, IntegerKeysReadAsTheirFormAllows) {
    Json document = minimalPersonalityDocument();
    // The fraction is cut off, not rounded: 3.7 becomes 3, where rounding would give 4.
    document["strategy"]["goalMaxTurns"] = 3.7;
    document["economy"]["maxFlowToHold"] = 5;
    document["meta"] = {{"difficulty", 4}, {"storyChapter", 2}};
    const AIPersonality personality = AIPersonality::fromJson(document);
    EXPECT_EQ(personality.strategy.goalMaxTurns, 3);
    EXPECT_EQ(personality.economy.maxFlowToHold, 5);
    EXPECT_EQ(personality.meta.storyChapter, 2);
    EXPECT_DOUBLE_EQ(personality.meta.statAccuracy, 0.8);  // difficulty / 5

    // A given accuracy replaces the derived one: difficulty is still 4, yet the result is 1.0 and
    // not 0.8. The integer form is accepted as well.
    document["meta"]["statAccuracy"] = 1;
    EXPECT_DOUBLE_EQ(AIPersonality::fromJson(document).meta.statAccuracy, 1.0);
}

// Both thresholds are inclusive upper bounds. With {3, 7}, cycles up to 3 are early, 4 to 7 are
// mid and from 8 on they are late.
TEST(AIPersonality, TimingStagesFollowTheThresholds) {
    struct Case {
        std::vector<int> thresholds;
        int cycle;
        AITimingPhase phase;
    };
    // With fewer than two thresholds the stage is mid at both ends of the range tried, and a third
    // threshold has no effect: {2, 4, 6} at cycle 5 is already late, because 5 is past the second.
    const Case cases[] = {
        {{3, 7}, 1, AITimingPhase::early}, {{3, 7}, 3, AITimingPhase::early},   {{3, 7}, 4, AITimingPhase::mid},
        {{3, 7}, 7, AITimingPhase::mid},   {{3, 7}, 8, AITimingPhase::late},    {{3, 7}, 40, AITimingPhase::late},
        {{5}, 1, AITimingPhase::mid},      {{5}, 9, AITimingPhase::mid},        {{}, 1, AITimingPhase::mid},
        {{}, 20, AITimingPhase::mid},      {{2, 4, 6}, 5, AITimingPhase::late},
    };
    TimingConfig timing;
    // Three different values, so that an aggression taken from the wrong stage cannot pass by
    // chance.
    timing.earlyGameAggression = 0.7;
    timing.midGameAggression = 1.0;
    timing.lateGameAggression = 1.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cycle " << c.cycle << " of " << c.thresholds.size() << " thresholds");
        timing.turnThresholds = c.thresholds;
        EXPECT_EQ(timing.getPhaseForTurn(c.cycle), c.phase);
        const double expected = c.phase == AITimingPhase::early ? 0.7 : c.phase == AITimingPhase::late ? 1.4 : 1.0;
        EXPECT_DOUBLE_EQ(timing.getAggressionForTurn(c.cycle), expected);
    }
}

TEST(AIPersonality, StanceAndRoleQueries) {
    StrategyConfig strategy;
    // Letter case does not matter, and text that names neither aggressive nor defensive, such as
    // adaptive, ends up as advancing.
    const std::pair<const char*, StrategicStance> stances[] = {
        {"aggressive", StrategicStance::aggressive}, {"AGGRESSIVE", StrategicStance::aggressive},
        {"Defensive", StrategicStance::defensive},   {"adaptive", StrategicStance::advancing},
        {"advancing", StrategicStance::advancing},   {"", StrategicStance::advancing},
    };
    for (const auto& [text, stance] : stances) {
        strategy.preferredStance = text;
        EXPECT_EQ(strategy.preferredStanceEnum(), stance) << text;
    }

    CardPreferencesConfig preferences;
    // Role names, unlike stances, are matched with their case, so the capital S keeps this entry
    // from matching the support role.
    preferences.preferredRoles = {"defender", "Support"};
    preferences.avoidedRoles = {"finisher"};
    EXPECT_TRUE(preferences.isPreferredRole(AIRole::defender));
    EXPECT_FALSE(preferences.isPreferredRole(AIRole::support));  // compared exactly
    EXPECT_FALSE(preferences.isPreferredRole(AIRole::finisher));
    EXPECT_TRUE(preferences.isAvoidedRole(AIRole::finisher));
    EXPECT_FALSE(preferences.isAvoidedRole(AIRole::defender));
}

// Fixes the exact layout of a written document: key order, number kinds, explicit nulls and both
// spellings of the champion keys, so that readers of either spelling find a value.
TEST(AIPersonality, WritesVersionTwoWithBothChampionSpellingsAndTheTimeOfWriting) {
    // The second of slack on each side keeps the comparison with the written stamps from depending
    // on their exact precision.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const Json written = AIPersonality::defaultPersonality().toJson();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "version", "author", "enabled", "createdAt", "updatedAt", "character",
                                        "meta", "strategy", "targeting", "positioning", "economy", "cardPreferences",
                                        "riskTolerance", "timing", "territory"}));
    EXPECT_EQ(written["version"], 2);
    EXPECT_EQ(keysOf(written["targeting"]),
              (std::vector<std::string>{"championPriority", "kingPriority", "castlePriority", "unitPriority",
                                        "lowHpBonus", "highThreatBonus", "killSecureBonus"}));
    EXPECT_EQ(written["targeting"]["kingPriority"], 1.0);
    // nlohmann's json treats 1 and 1.0 as equal, so the comparison above would also accept an
    // integer; the number's kind needs its own check.
    EXPECT_TRUE(written["targeting"]["kingPriority"].is_number_float());
    EXPECT_EQ(keysOf(written["positioning"]),
              (std::vector<std::string>{"forwardBias", "flankingBonus", "clusterPenalty", "championProximityWeight",
                                        "kingProximityWeight", "safetyWeight", "stealthPositionBonus"}));
    EXPECT_EQ(written["positioning"]["kingProximityWeight"], 1.2);
    EXPECT_EQ(written["economy"]["maxFlowToHold"], 3);
    // Must stay an integer in the file, because the reader refuses maxFlowToHold when it is
    // written as a float.
    EXPECT_TRUE(written["economy"]["maxFlowToHold"].is_number_integer());
    // Optional values without content are written as null, not left out. The key has to exist
    // here, since operator[] on a const Json does not add a missing one.
    EXPECT_EQ(written["meta"]["unlockCondition"], nullptr);
    EXPECT_EQ(written["meta"]["storyChapter"], nullptr);
    EXPECT_EQ(written["character"]["archetype"], "cool_strategist");

    for (const char* key : {"createdAt", "updatedAt"}) {
        const QDateTime stamp =
            QDateTime::fromString(QString::fromStdString(written[key].get<std::string>()), Qt::ISODateWithMs);
        // Ends the test on an unreadable stamp, as comparing an invalid QDateTime with the bounds
        // would say nothing.
        ASSERT_TRUE(stamp.isValid()) << written[key];
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
    }
}

// Changes values in every section before the round trip, so a field that is written but not read,
// or the reverse, shows up as a difference.
TEST(AIPersonality, WrittenDocumentReadsBackAsTheSameRecord) {
    AIPersonality personality = AIPersonality::defaultPersonality();
    personality.id = "arcana_test";
    personality.author = "content";
    personality.enabled = false;
    personality.createdAt = "2024-03-01T10:00:00.000";
    personality.character.archetype = CharacterArchetype::nobleCommander;
    personality.meta.difficulty = 5;
    personality.meta.tags = {"late_game"};
    personality.meta.unlockCondition = "beat_the_star";
    personality.meta.storyChapter = 3;
    // Deliberately not 5 / 5 = 1.0: the stored accuracy has to survive, not be derived again from
    // the difficulty.
    personality.meta.statAccuracy = 0.95;
    personality.strategy.preferredStance = "defensive";
    personality.strategy.goalMaxTurns = 6;
    personality.targeting.championPriority = 2.25;
    personality.positioning.championProximityWeight = 0.5;
    personality.economy.preferCheapUnits = true;
    personality.cardPreferences.preferredRoles = {"defender"};
    personality.timing.turnThresholds = {2, 9};
    personality.territory.invisibilityAwareness = 0.8;

    const Json written = personality.toJson();
    // A stored creation time is written unchanged; only a missing one is replaced by the time of
    // writing.
    EXPECT_EQ(written["createdAt"], "2024-03-01T10:00:00.000");
    EXPECT_EQ(AIPersonality::fromJson(written), personality);

    // Without a stored creation time, the time of writing is read back.
    personality.createdAt.reset();
    const Json rewritten = personality.toJson();
    AIPersonality readBack = AIPersonality::fromJson(rewritten);
    EXPECT_EQ(readBack.createdAt, rewritten["createdAt"].get<std::string>());
    // The stamp gained by writing is the one expected difference, so it is cleared before the full
    // comparison.
    readBack.createdAt.reset();
    EXPECT_EQ(readBack, personality);
}

TEST(AIPersonality, DefaultPersonalityAndItsTexts) {
    const AIPersonality personality = AIPersonality::defaultPersonality();
    EXPECT_EQ(personality.id, "default");
    EXPECT_EQ(personality.character.name, "Default");
    EXPECT_EQ(personality.character.lore.shortBio, "Fallback balanced personality");
    EXPECT_EQ(personality.toString(), "AIPersonality(default: Default, The Balanced)");
}

// Compares run settings from three origins: a plain AIConfig, the defaults for a match seat, and a
// personality. Their delays and thresholds differ on purpose, for example a retreat threshold of
// 0.3 in the first and 0.35 in the second.
TEST(AIConfig, RunSettingsOfTheThreeSources) {
    const AIConfig plain;
    EXPECT_EQ(plain.mode, AIMode::basic);
    EXPECT_EQ(plain.actionDelayMs, 500);
    EXPECT_EQ(plain.maxUnitsPerTurn, 2);
    EXPECT_DOUBLE_EQ(plain.retreatThreshold, 0.3);

    const AIConfig match = AIConfig::matchSeatDefaults();
    EXPECT_EQ(match.actionDelayMs, 600);
    EXPECT_EQ(match.secondDelayMs, 300);
    EXPECT_DOUBLE_EQ(match.aggression, 0.6);
    EXPECT_EQ(match.maxUnitsPerTurn, 2);
    EXPECT_DOUBLE_EQ(match.retreatThreshold, 0.35);
    EXPECT_DOUBLE_EQ(match.structureThreshold, 0.5);
    EXPECT_TRUE(match.holdReactiveSpells);

    AIPersonality personality = AIPersonality::defaultPersonality();
    // These three strategy values are carried over into the config, so each is set to a number
    // that neither of the other two sources uses.
    personality.strategy.aggressionLevel = 0.9;
    personality.strategy.retreatHealthThreshold = 0.1;
    personality.strategy.structureHealthThreshold = 0.7;
    AIConfig fromPersonality = personality.toAIConfig();
    EXPECT_EQ(fromPersonality.mode, AIMode::basic);
    EXPECT_EQ(fromPersonality.actionDelayMs, 500);
    EXPECT_EQ(fromPersonality.secondDelayMs, 300);
    EXPECT_DOUBLE_EQ(fromPersonality.aggression, 0.9);
    EXPECT_EQ(fromPersonality.maxUnitsPerTurn, 2);
    EXPECT_DOUBLE_EQ(fromPersonality.retreatThreshold, 0.1);
    EXPECT_DOUBLE_EQ(fromPersonality.structureThreshold, 0.7);
    EXPECT_TRUE(fromPersonality.holdReactiveSpells && fromPersonality.enableSpells && fromPersonality.enableItems);

    // Preferring cheap units raises the limit from 2 to 3 units per turn.
    personality.economy.preferCheapUnits = true;
    EXPECT_EQ(personality.toAIConfig().maxUnitsPerTurn, 3);
}

}  // namespace
}  // namespace quorvane
