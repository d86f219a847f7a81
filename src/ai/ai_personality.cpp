/*
 * Turns a JSON document into the tuning of one computer player and back. fromJson picks a reader
 * by the document's version; both readers start from a default-built object, fill the header,
 * character and catalogue data in their own way, and end in the shared readSections for the
 * weights. toJson writes the current form whatever form was read, so a legacy document that is
 * read and written comes back through the newer reader. toAIConfig condenses a few of the weights
 * into run settings.
 */
#include "ai/ai_personality.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// The legacy documents of the five original personalities are recognised by id; every other id reads as
// a medium-difficulty strategist without tags.
struct LegacyProfile {
    std::string_view id;
    CharacterArchetype archetype;
    int difficulty;
    std::vector<std::string> tags;
};

// The match is exact, and the returned reference points into static data, so it stays valid after
// the call.
const LegacyProfile& legacyProfile(std::string_view id) {
    static const std::vector<LegacyProfile> profiles{
        {"aggressive_rush", CharacterArchetype::hotBloodedAttacker, 2, {"rush", "early_game", "high_risk"}},
        {"balanced_standard", CharacterArchetype::coolStrategist, 3, {"balanced", "adaptive", "beginner_friendly"}},
        {"castle_siege", CharacterArchetype::patientSiegeMaster, 4, {"siege", "late_game", "patient"}},
        {"defensive_turtle", CharacterArchetype::stoicGuardian, 3, {"defensive", "safe", "counter"}},
        {"king_hunter", CharacterArchetype::coldAssassin, 4, {"assassin", "focused", "finisher"}},
    };
    static const LegacyProfile other{"", CharacterArchetype::coolStrategist, 3, {}};
    for (const LegacyProfile& profile : profiles)
        if (profile.id == id)
            return profile;
    return other;
}

// Local time with milliseconds and no zone offset.
std::string nowIso8601() {
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace

AIPersonality AIPersonality::fromJson(const Json& document) {
    json::requireObject(document, "");
    const std::optional<std::int64_t> version = json::optionalInt64(document, "version");
    // A missing version counts as 1 and goes to the legacy reader; 2 and anything higher is read
    // as the current form below.
    if (version.value_or(1) < 2)
        return fromJsonV1(document);

    AIPersonality personality;
    personality.id = json::requireString(document, "id");
    // The fallback is the member's own initial value, so the defaults stay in the struct
    // declaration.
    personality.author = json::readString(document, "author", personality.author);
    personality.enabled = json::readBool(document, "enabled", personality.enabled);
    personality.createdAt = json::optionalString(document, "createdAt");
    json::optionalString(document, "updatedAt");  // checked for its type, not kept
    personality.character = json::readRecord<AICharacter>(json::valueOrNull(document, "character"), "character");
    personality.meta = json::readRecord<AIPersonalityMeta>(json::valueOrNull(document, "meta"), "meta");
    personality.readSections(document);
    return personality;
}

// The archetype, difficulty and tags come from the profile of the id, and a missing name is
// replaced by the id. createdAt is not read here, so a later toJson writes the current time for
// it.
AIPersonality AIPersonality::fromJsonV1(const Json& document) {
    AIPersonality personality;
    personality.id = json::requireString(document, "id");
    const std::optional<std::string> name = json::optionalString(document, "name");
    const std::optional<std::string> description = json::optionalString(document, "description");
    const LegacyProfile& profile = legacyProfile(personality.id);

    personality.character.name = name.value_or(personality.id);
    personality.character.archetype = profile.archetype;
    personality.character.lore.shortBio = description.value_or("");

    personality.meta.difficulty = profile.difficulty;
    personality.meta.tags = profile.tags;
    personality.meta.statAccuracy = 0.6;  // whatever the difficulty: the legacy form had no accuracy

    personality.author = json::readString(document, "author", personality.author);
    personality.enabled = json::readBool(document, "enabled", personality.enabled);
    personality.readSections(document);
    return personality;
}

// A missing required section throws and can leave this object half filled; both callers fill a
// local object, which is then discarded.
void AIPersonality::readSections(const Json& document) {
    strategy = json::readRecord<StrategyConfig>(json::requireObjectAt(document, "strategy"), "strategy");
    targeting = json::readRecord<TargetingConfig>(json::requireObjectAt(document, "targeting"), "targeting");
    positioning = json::readRecord<PositioningConfig>(json::requireObjectAt(document, "positioning"), "positioning");
    economy = json::readRecord<EconomyConfig>(json::requireObjectAt(document, "economy"), "economy");
    cardPreferences =
        json::readRecord<CardPreferencesConfig>(json::requireObjectAt(document, "cardPreferences"), "cardPreferences");
    riskTolerance =
        json::readRecord<RiskToleranceConfig>(json::requireObjectAt(document, "riskTolerance"), "riskTolerance");
    timing = json::readRecord<TimingConfig>(json::requireObjectAt(document, "timing"), "timing");
    // This is the one section a document may leave out. TerritoryConfig::fromJson demands an
    // object, so a missing or null value has to become the defaults before that reader is called.
    const Json& territoryValue = json::valueOrNull(document, "territory");
    territory =
        territoryValue.is_null() ? TerritoryConfig{} : json::readRecord<TerritoryConfig>(territoryValue, "territory");
}

Json AIPersonality::toJson() const {
    // Taken once, so that createdAt and updatedAt are equal when no creation time is stored.
    const std::string now = nowIso8601();
    Json object = Json::object();
    object["id"] = id;
    object["version"] = 2;
    object["author"] = author;
    object["enabled"] = enabled;
    object["createdAt"] = createdAt.value_or(now);
    object["updatedAt"] = now;
    object["character"] = character.toJson();
    // The accuracy is written out, so the 0.6 of a legacy castle_siege survives; without the key,
    // reading its difficulty of 4 would give 0.8.
    object["meta"] = meta.toJson();
    object["strategy"] = strategy.toJson();
    object["targeting"] = targeting.toJson();
    object["positioning"] = positioning.toJson();
    object["economy"] = economy.toJson();
    object["cardPreferences"] = cardPreferences.toJson();
    object["riskTolerance"] = riskTolerance.toJson();
    object["timing"] = timing.toJson();
    object["territory"] = territory.toJson();
    return object;
}

AIPersonality AIPersonality::defaultPersonality() {
    AIPersonality personality;
    // Only the identity is set; the weights, the catalogue data and the enabled flag keep their
    // declared defaults.
    personality.id = "default";
    personality.character.name = "Default";
    personality.character.title = "The Balanced";
    personality.character.archetype = CharacterArchetype::coolStrategist;
    personality.character.lore.shortBio = "Fallback balanced personality";
    return personality;
}

AIConfig AIPersonality::toAIConfig() const {
    AIConfig config;
    // The mode and the two delays do not depend on the personality, and AIConfig fields not set
    // here keep their own defaults.
    config.mode = AIMode::basic;
    config.actionDelayMs = 500;
    config.secondDelayMs = 300;
    config.aggression = strategy.aggressionLevel;
    config.maxUnitsPerTurn = economy.preferCheapUnits ? 3 : 2;
    config.retreatThreshold = strategy.retreatHealthThreshold;
    config.structureThreshold = strategy.structureHealthThreshold;
    return config;
}

std::string AIPersonality::toString() const {
    return "AIPersonality(" + id + ": " + character.fullName() + ")";
}

}  // namespace quorvane
