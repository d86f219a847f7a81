/*
 * Reads and writes the steps of a story script, the beats and the choices inside them, as JSON.
 * Reading is lenient about what a beat contains: absent fields stay empty or take a default, and
 * an unrecognised type becomes dialogue, so one odd beat does not stop the script from loading.
 * Writing puts down each field under its main key, with null for the empty ones. Older or
 * alternative key spellings are thus accepted on input but not produced on output.
 */
#include "story/story_beat.h"

#include <nlohmann/json.hpp>

#include "foundation/log.h"

namespace quorvane {
namespace {

// A missing type and an unknown one share the same path to the warning; the missing one is logged
// as "null".
BeatType readBeatType(const Json& object) {
    std::optional<std::string> name = json::optionalString(object, "type");
    if (name) {
        // Script names go through enumFromScriptName, not the enumFromName lookup that the episode
        // status uses, so a change to the accepted beat names belongs there.
        if (auto type = enumFromScriptName<BeatType>(*name))
            return *type;
    }
    Log::line("StoryBeat", "WARNING: Unknown beat type \"" + name.value_or("null") + "\", defaulting to dialogue");
    return BeatType::dialogue;
}

}  // namespace

// Only the text is demanded, since an option without words could not be shown; an option with no
// flag or condition is valid.
StoryChoice StoryChoice::fromJson(const Json& object) {
    json::requireObject(object, "");
    StoryChoice choice;
    choice.text = json::requireString(object, "text");
    choice.nextBeat = json::optionalString(object, "nextBeat");
    // The value read from either key lands in setFlag, so a choice written with "flag" comes out
    // of toJson with "setFlag".
    choice.setFlag = json::optionalString(object, json::aliasedKey(object, "setFlag", "flag"));
    choice.condition = json::optionalString(object, "condition");
    return choice;
}

Json StoryChoice::toJson() const {
    Json object = Json::object();
    object["text"] = text;
    object["nextBeat"] = json::orNull(nextBeat);
    object["setFlag"] = json::orNull(setFlag);
    object["condition"] = json::orNull(condition);
    return object;
}

// Takes all fields whatever the type is, without checking that they fit it. A beat of type choice
// with no choices therefore loads, and the controller's handlers must test for the fields they
// need.
StoryBeat StoryBeat::fromJson(const Json& object) {
    using json::aliasedKey;
    using json::optionalInt32;
    using json::optionalObject;
    using json::optionalReal;
    using json::optionalString;

    json::requireObject(object, "");
    StoryBeat beat;
    beat.id = optionalString(object, "id");
    beat.type = readBeatType(object);
    beat.speaker = optionalString(object, "speaker");
    beat.expression = optionalString(object, "expression");
    beat.text = optionalString(object, "text");
    beat.textEffect = optionalString(object, "textEffect");
    // The optional keeps a beat without a list apart from one with an empty list; the controller
    // treats both as having nothing to choose.
    beat.choices = json::optionalRecordList<StoryChoice>(object, "choices");
    beat.nextBeat = optionalString(object, "nextBeat");
    beat.action = optionalString(object, "action");
    beat.actionParams = optionalObject(object, "actionParams");
    beat.target = optionalString(object, "target");
    beat.filter = optionalString(object, "filter");
    beat.waitAction = optionalString(object, "waitAction");
    beat.background = optionalString(object, "background");
    beat.character = optionalString(object, "character");
    // A plain word such as "center" for a character's place on stage. The row and column of a
    // scripted action are read from actionParams instead.
    beat.position = optionalString(object, "position");
    beat.effectType = optionalString(object, "effectType");
    beat.effectParams = optionalObject(object, "effectParams");
    beat.illustrationPath = optionalString(object, "illustrationPath");
    beat.illustrationCaption = optionalString(object, "illustrationCaption");
    // This field and illustrationTransition are plain strings, not optionals, so their defaults
    // are filled in here and an absent key is later written out as "center" or "fade".
    beat.illustrationPosition = json::readString(object, "illustrationPosition", "center");
    beat.illustrationScale = optionalReal(object, "illustrationScale");
    beat.illustrationTransition = json::readString(object, "illustrationTransition", "fade");
    beat.focusTarget = optionalString(object, "focusTarget");
    beat.focusParams = optionalObject(object, "focusParams");
    beat.focusZoom = optionalReal(object, "focusZoom");
    beat.focusDurationMs = optionalInt32(object, "focusDurationMs");
    beat.displayDurationMs = optionalInt32(object, "displayDurationMs");
    beat.commentaryStyle = optionalString(object, "commentaryStyle");
    // Both spellings fill the same field; "emote_unit_id" in the script becomes "emoteUnitId" when
    // written back.
    beat.emoteUnitId = optionalString(object, aliasedKey(object, "emoteUnitId", "emote_unit_id"));
    beat.emoteType = optionalString(object, aliasedKey(object, "emoteType", "emote_type"));
    beat.emotePlayer = optionalString(object, aliasedKey(object, "emotePlayer", "emote_player"));
    beat.autoAdvanceMs = optionalInt32(object, aliasedKey(object, "autoAdvanceMs", "auto_advance_ms"));
    beat.pauseGame = json::readBool(object, "pauseGame", false);
    beat.condition = optionalString(object, "condition");
    // Unlike a choice, a beat has no "flag" alias: only "setFlag" is read here.
    beat.setFlag = optionalString(object, "setFlag");
    return beat;
}

// A field added to StoryBeat must be added here and in fromJson under the same key, or it is lost
// when a beat is saved and loaded.
Json StoryBeat::toJson() const {
    using json::orNull;
    Json object = Json::object();
    object["id"] = orNull(id);
    object["type"] = enumName(type);
    object["speaker"] = orNull(speaker);
    object["expression"] = orNull(expression);
    object["text"] = orNull(text);
    object["textEffect"] = orNull(textEffect);
    // An absent list is written as null, which keeps it distinct from an empty one.
    object["choices"] = json::recordListOrNull(choices);
    object["nextBeat"] = orNull(nextBeat);
    object["action"] = orNull(action);
    object["actionParams"] = orNull(actionParams);
    object["target"] = orNull(target);
    object["filter"] = orNull(filter);
    object["waitAction"] = orNull(waitAction);
    object["background"] = orNull(background);
    object["character"] = orNull(character);
    object["position"] = orNull(position);
    object["effectType"] = orNull(effectType);
    object["effectParams"] = orNull(effectParams);
    object["illustrationPath"] = orNull(illustrationPath);
    object["illustrationCaption"] = orNull(illustrationCaption);
    object["illustrationPosition"] = illustrationPosition;
    object["illustrationScale"] = orNull(illustrationScale);
    object["illustrationTransition"] = illustrationTransition;
    object["focusTarget"] = orNull(focusTarget);
    object["focusParams"] = orNull(focusParams);
    object["focusZoom"] = orNull(focusZoom);
    object["focusDurationMs"] = orNull(focusDurationMs);
    object["displayDurationMs"] = orNull(displayDurationMs);
    object["commentaryStyle"] = orNull(commentaryStyle);
    object["emoteUnitId"] = orNull(emoteUnitId);
    object["emoteType"] = orNull(emoteType);
    object["emotePlayer"] = orNull(emotePlayer);
    object["autoAdvanceMs"] = orNull(autoAdvanceMs);
    object["pauseGame"] = pauseGame;
    object["condition"] = orNull(condition);
    object["setFlag"] = orNull(setFlag);
    return object;
}

}  // namespace quorvane
