/*
 * Converts the four nested parts of a character sheet, looks, personality, lore and voice lines,
 * to and from JSON. Each reader starts from a default object, returns it unchanged when there is
 * no object to read, and otherwise fills it key by key. Each writer puts out all of its fields
 * under the same keys, so what is written can be read back.
 */
#include "ai/ai_character_parts.h"

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Gives the list readers below one shared fallback, an empty list.
std::vector<std::string> texts(const Json& object, std::string_view key) {
    return json::readStringList(object, key, {});
}

}  // namespace

CharacterAppearance CharacterAppearance::fromJson(const Json& value) {
    CharacterAppearance appearance;
    if (!json::objectOrNull(value))
        return appearance;
    // Strings fall back to the value the fresh object already holds, so changing a default in the
    // struct changes what is read for a missing key.
    appearance.avatarPath = json::readString(value, "avatarPath", appearance.avatarPath);
    appearance.portraitPath = json::readString(value, "portraitPath", appearance.portraitPath);
    appearance.primaryColor = json::readString(value, "primaryColor", appearance.primaryColor);
    appearance.secondaryColor = json::readString(value, "secondaryColor", appearance.secondaryColor);
    appearance.accentColor = json::readString(value, "accentColor", appearance.accentColor);
    // Unlike the strings above, this fallback is written out here, so it does not follow a change
    // to the member's default.
    appearance.isTemp = json::readBool(value, "isTemp", false);
    return appearance;
}

Json CharacterAppearance::toJson() const {
    Json object = Json::object();
    object["avatarPath"] = avatarPath;
    object["portraitPath"] = portraitPath;
    object["primaryColor"] = primaryColor;
    object["secondaryColor"] = secondaryColor;
    object["accentColor"] = accentColor;
    object["isTemp"] = isTemp;
    return object;
}

CharacterPersonalityTraits CharacterPersonalityTraits::fromJson(const Json& value) {
    CharacterPersonalityTraits traits;
    if (!json::objectOrNull(value))
        return traits;
    // The local object and its list member share the name traits. The three lists fall back to
    // empty, while speechStyle below keeps the struct's default.
    traits.traits = texts(value, "traits");
    traits.likes = texts(value, "likes");
    traits.dislikes = texts(value, "dislikes");
    traits.speechStyle = json::readString(value, "speechStyle", traits.speechStyle);
    return traits;
}

Json CharacterPersonalityTraits::toJson() const {
    Json object = Json::object();
    object["traits"] = traits;
    object["likes"] = likes;
    object["dislikes"] = dislikes;
    object["speechStyle"] = speechStyle;
    return object;
}

CharacterLore CharacterLore::fromJson(const Json& value) {
    CharacterLore lore;
    if (!json::objectOrNull(value))
        return lore;
    lore.shortBio = json::readString(value, "shortBio", lore.shortBio);
    lore.backstory = json::readString(value, "backstory", lore.backstory);
    lore.motivation = json::readString(value, "motivation", lore.motivation);
    lore.faction = json::readString(value, "faction", lore.faction);
    return lore;
}

// A field added to the lore has to be added here and in fromJson, or it is dropped when a sheet is
// saved and loaded.
Json CharacterLore::toJson() const {
    Json object = Json::object();
    object["shortBio"] = shortBio;
    object["backstory"] = backstory;
    object["motivation"] = motivation;
    object["faction"] = faction;
    return object;
}

// Each occasion has its own list, and one without lines in the document ends up empty, so code
// that picks a line has to allow for an empty list.
CharacterVoiceLines CharacterVoiceLines::fromJson(const Json& value) {
    CharacterVoiceLines lines;
    if (!json::objectOrNull(value))
        return lines;
    lines.greeting = texts(value, "greeting");
    lines.turnStart = texts(value, "turnStart");
    lines.attacking = texts(value, "attacking");
    lines.takingDamage = texts(value, "takingDamage");
    lines.winning = texts(value, "winning");
    lines.losing = texts(value, "losing");
    lines.thinking = texts(value, "thinking");
    lines.taunt = texts(value, "taunt");
    lines.lowHealth = texts(value, "lowHealth");
    lines.killConfirm = texts(value, "killConfirm");
    return lines;
}

// Occasions without lines are still written, as empty lists, so all ten keys are present in the
// result.
Json CharacterVoiceLines::toJson() const {
    Json object = Json::object();
    object["greeting"] = greeting;
    object["turnStart"] = turnStart;
    object["attacking"] = attacking;
    object["takingDamage"] = takingDamage;
    object["winning"] = winning;
    object["losing"] = losing;
    object["thinking"] = thinking;
    object["taunt"] = taunt;
    object["lowHealth"] = lowHealth;
    object["killConfirm"] = killConfirm;
    return object;
}

}  // namespace quorvane
