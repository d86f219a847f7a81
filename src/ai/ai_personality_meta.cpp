/*
 * Reads and writes a personality's catalogue data; both directions use the same keys, and a null
 * value yields a default-built record.
 */
#include "ai/ai_personality_meta.h"

#include <nlohmann/json.hpp>

namespace quorvane {

AIPersonalityMeta AIPersonalityMeta::fromJson(const Json& value) {
    AIPersonalityMeta meta;
    if (!json::objectOrNull(value))
        return meta;
    meta.difficulty = json::readInt32(value, "difficulty", meta.difficulty);
    meta.recommendedFor = json::readStringList(value, "recommendedFor", {});
    meta.counters = json::readStringList(value, "counters", {});
    meta.counteredBy = json::readStringList(value, "counteredBy", {});
    meta.tags = json::readStringList(value, "tags", {});
    meta.unlockCondition = json::optionalString(value, "unlockCondition");
    meta.isUnlocked = json::readBool(value, "isUnlocked", meta.isUnlocked);
    if (json::has(value, "storyChapter"))
        meta.storyChapter = json::asInt32(json::require(value, "storyChapter"), "storyChapter");
    // Read after difficulty because the fallback is derived from it: difficulty 4 gives 4 / 5.0 =
    // 0.8, and a missing difficulty gives 3 / 5.0 = 0.6. The divisor is a real number because 4 /
    // 5 in whole numbers would be 0.
    meta.statAccuracy = json::readReal(value, "statAccuracy", meta.difficulty / 5.0);
    return meta;
}

Json AIPersonalityMeta::toJson() const {
    Json object = Json::object();
    object["difficulty"] = difficulty;
    object["recommendedFor"] = recommendedFor;
    object["counters"] = counters;
    object["counteredBy"] = counteredBy;
    object["tags"] = tags;
    object["unlockCondition"] = json::orNull(unlockCondition);
    object["isUnlocked"] = isUnlocked;
    object["storyChapter"] = json::orNull(storyChapter);
    object["statAccuracy"] = statAccuracy;
    return object;
}

}  // namespace quorvane
