#include "ai/ai_personality_meta.h"

#include "ai/personality_json.h"

namespace quorvane {

AIPersonalityMeta AIPersonalityMeta::fromJson(const Json& value) {
    AIPersonalityMeta meta;
    if (!personalityjson::objectOrNull(value)) return meta;
    meta.difficulty = personalityjson::readStrictInt(value, "difficulty", meta.difficulty);
    meta.recommendedFor = cardjson::readTextList(value, "recommendedFor", {});
    meta.counters = cardjson::readTextList(value, "counters", {});
    meta.counteredBy = cardjson::readTextList(value, "counteredBy", {});
    meta.tags = cardjson::readTextList(value, "tags", {});
    meta.unlockCondition = json::optionalString(value, "unlockCondition");
    meta.isUnlocked = json::readBool(value, "isUnlocked", meta.isUnlocked);
    if (json::has(value, "storyChapter"))
        meta.storyChapter = cardjson::asStrictInt(json::require(value, "storyChapter"), "storyChapter");
    meta.statAccuracy = json::readNumber(value, "statAccuracy", meta.difficulty / 5.0);
    return meta;
}

Json AIPersonalityMeta::toJson() const {
    Json object = Json::object();
    object["difficulty"] = difficulty;
    object["recommendedFor"] = recommendedFor;
    object["counters"] = counters;
    object["counteredBy"] = counteredBy;
    object["tags"] = tags;
    object["unlockCondition"] = cardjson::orNull(unlockCondition);
    object["isUnlocked"] = isUnlocked;
    object["storyChapter"] = cardjson::orNull(storyChapter);
    object["statAccuracy"] = statAccuracy;
    return object;
}

}  // namespace quorvane
