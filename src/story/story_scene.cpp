#include "story/story_scene.h"

#include "story/story_json.h"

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
    scene.beats = storyjson::readRecordList<StoryBeat>(object, "beats");
    scene.battleConfig = cardjson::optionalRecord<BattleConfig>(object, "battleConfig");
    scene.preBattleBeats = storyjson::readRecordList<StoryBeat>(object, "preBattleBeats");
    scene.battleBeats = storyjson::readRecordList<BattleBeat>(object, "battleBeats");
    scene.postBattleBeats = cardjson::optionalRecord<PostBattleBeats>(object, "postBattleBeats");
    return scene;
}

Json StoryScene::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["type"] = enumName(type);
    object["background"] = storyjson::orNull(background);
    object["beats"] = storyjson::recordList(beats);
    object["battleConfig"] = cardjson::recordOrNull(battleConfig);
    object["preBattleBeats"] = storyjson::recordList(preBattleBeats);
    object["battleBeats"] = storyjson::recordList(battleBeats);
    object["postBattleBeats"] = cardjson::recordOrNull(postBattleBeats);
    return object;
}

}  // namespace quorvane
