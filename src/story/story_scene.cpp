/*
 * Turns one story scene into JSON and back. Both directions spell out the same eight keys by hand,
 * so a field added to the struct has to be added to each of them to survive a round trip. Reading
 * fills a default scene step by step and returns it; the nested beats and battle records are read
 * by their own types.
 */
#include "story/story_scene.h"

#include <nlohmann/json.hpp>

namespace quorvane {

StoryScene StoryScene::fromJson(const Json& object) {
    json::requireObject(object, "");
    StoryScene scene;
    scene.id = json::requireString(object, "id");
    // The type is matched exactly; a missing, misspelt or non-text type quietly makes a dialogue scene.
    auto type = object.find("type");
    if (type != object.end() && type->is_string())
        scene.type = enumFromName<SceneType>(type->get<std::string>()).value_or(SceneType::dialogue);
    scene.background = json::optionalString(object, "background");
    scene.beats = json::readRecordList<StoryBeat>(object, "beats");
    scene.battleConfig = json::optionalRecord<BattleConfig>(object, "battleConfig");
    scene.preBattleBeats = json::readRecordList<StoryBeat>(object, "preBattleBeats");
    scene.battleBeats = json::readRecordList<BattleBeat>(object, "battleBeats");
    scene.postBattleBeats = json::optionalRecord<PostBattleBeats>(object, "postBattleBeats");
    return scene;
}

Json StoryScene::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    // A type that was not recognised on reading became dialogue, so it is written back as dialogue
    // and the original text is gone.
    object["type"] = enumName(type);
    object["background"] = json::orNull(background);
    object["beats"] = json::recordList(beats);
    object["battleConfig"] = json::recordOrNull(battleConfig);
    object["preBattleBeats"] = json::recordList(preBattleBeats);
    object["battleBeats"] = json::recordList(battleBeats);
    object["postBattleBeats"] = json::recordOrNull(postBattleBeats);
    return object;
}

}  // namespace quorvane
