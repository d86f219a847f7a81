/*
 * Reads and writes the character sheet of a computer opponent as JSON. Reading starts from a
 * default sheet and replaces its fields one by one, and the nested parts are converted by their
 * own types. The archetype passes through a table of snake_case texts that serves both directions.
 */
#include "ai/ai_character.h"

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// A new archetype needs a row here and a larger array size. Without a row, toJson would write it
// as "cool_strategist" and it would be read back as that archetype.
constexpr std::array<std::pair<CharacterArchetype, std::string_view>, 8> kArchetypeTexts{{
    {CharacterArchetype::hotBloodedAttacker, "hot_blooded_attacker"},
    {CharacterArchetype::coolStrategist, "cool_strategist"},
    {CharacterArchetype::patientSiegeMaster, "patient_siege_master"},
    {CharacterArchetype::stoicGuardian, "stoic_guardian"},
    {CharacterArchetype::coldAssassin, "cold_assassin"},
    {CharacterArchetype::cunningTrickster, "cunning_trickster"},
    {CharacterArchetype::nobleCommander, "noble_commander"},
    {CharacterArchetype::chaoticWildcard, "chaotic_wildcard"},
}};

}  // namespace

CharacterArchetype CharacterArchetypeJson::fromJson(const std::optional<std::string>& text) {
    if (text)
        for (const auto& [archetype, jsonText] : kArchetypeTexts)
            if (jsonText == *text)
                return archetype;
    return CharacterArchetype::coolStrategist;
}

std::string_view CharacterArchetypeJson::toJson(CharacterArchetype archetype) {
    for (const auto& [candidate, jsonText] : kArchetypeTexts)
        if (candidate == archetype)
            return jsonText;
    // Reached only for a value with no row in the table; the text matches the fallback of
    // fromJson.
    return "cool_strategist";
}

AICharacter AICharacter::fromJson(const Json& value) {
    AICharacter character;
    if (!json::objectOrNull(value))
        return character;
    // The field's own default is passed as the fallback, so defaults are set in the struct alone
    // and need no second copy here.
    character.name = json::readString(value, "name", character.name);
    character.title = json::readString(value, "title", character.title);
    character.archetype = CharacterArchetypeJson::fromJson(json::optionalString(value, "archetype"));
    character.gender = json::readString(value, "gender", character.gender);
    character.age = json::readString(value, "age", character.age);
    character.appearance = json::readRecord<CharacterAppearance>(json::valueOrNull(value, "appearance"), "appearance");
    character.personality =
        json::readRecord<CharacterPersonalityTraits>(json::valueOrNull(value, "personality"), "personality");
    character.lore = json::readRecord<CharacterLore>(json::valueOrNull(value, "lore"), "lore");
    character.voiceLines = json::readRecord<CharacterVoiceLines>(json::valueOrNull(value, "voiceLines"), "voiceLines");
    return character;
}

// Writes every field, defaults included, under the keys that fromJson reads. A key renamed on one
// side only would lose its value on a round trip.
Json AICharacter::toJson() const {
    Json object = Json::object();
    object["name"] = name;
    object["title"] = title;
    object["archetype"] = CharacterArchetypeJson::toJson(archetype);
    object["gender"] = gender;
    object["age"] = age;
    object["appearance"] = appearance.toJson();
    object["personality"] = personality.toJson();
    object["lore"] = lore.toJson();
    object["voiceLines"] = voiceLines.toJson();
    return object;
}

std::string AICharacter::fullName() const {
    return title.empty() ? name : name + ", " + title;
}

}  // namespace quorvane
