/*
 * Turns battle beats and post-battle beats into JSON and back, handing triggers and story beats to
 * their own converters. Each reader and its writer must use the same keys, or a saved field would
 * be lost on reload.
 */
#include "story/battle_beat.h"

#include <nlohmann/json.hpp>

namespace quorvane {

BattleBeat BattleBeat::fromJson(const Json& object) {
    json::requireObject(object, "");
    BattleBeat beat;
    beat.id = json::requireString(object, "id");
    beat.trigger = json::readNested(object, "trigger", StoryTrigger::fromJson);
    beat.beats = json::readRecordList<StoryBeat>(object, "beats");
    // These defaults repeat the member initialisers in the struct. Change both together, or a beat
    // read from sparse JSON would differ from one built in code.
    beat.oneShot = json::readBool(object, "oneShot", true);
    beat.pausesGameFlow = json::readBool(object, "pausesGameFlow", true);
    beat.pausesAI = json::readBool(object, "pausesAI", true);
    beat.pausesAnimations = json::readBool(object, "pausesAnimations", false);
    // Takes no default, so a beat without a delay stays distinct from one with a delay of 0.
    beat.delayMs = json::optionalInt32(object, "delayMs");
    beat.priority = json::readInt32(object, "priority", 0);
    beat.forceAdvance = json::readBool(object, "forceAdvance", false);
    return beat;
}

// Writes every field, even one that holds its default, so the output can have more keys than the
// JSON it was read from.
Json BattleBeat::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["trigger"] = trigger.toJson();
    object["beats"] = json::recordList(beats);
    object["oneShot"] = oneShot;
    object["pausesGameFlow"] = pausesGameFlow;
    object["pausesAI"] = pausesAI;
    object["pausesAnimations"] = pausesAnimations;
    object["delayMs"] = json::orNull(delayMs);
    object["priority"] = priority;
    object["forceAdvance"] = forceAdvance;
    return object;
}

PostBattleBeats PostBattleBeats::fromJson(const Json& object) {
    json::requireObject(object, "");
    PostBattleBeats post;
    post.victory = json::readRecordList<StoryBeat>(object, "victory");
    post.defeat = json::readRecordList<StoryBeat>(object, "defeat");
    return post;
}

Json PostBattleBeats::toJson() const {
    Json object = Json::object();
    object["victory"] = json::recordList(victory);
    object["defeat"] = json::recordList(defeat);
    return object;
}

}  // namespace quorvane
