/*
 * Converts an episode between JSON and its struct. Reading insists on id and title, gives the
 * other keys defaults and lets a failing helper throw, so no partly filled episode is returned.
 */
#include "story/story_episode.h"

#include <nlohmann/json.hpp>

namespace quorvane {

StoryEpisode StoryEpisode::fromJson(const Json& object) {
    json::requireObject(object, "");
    StoryEpisode episode;
    episode.id = json::requireString(object, "id");
    episode.title = json::requireString(object, "title");
    episode.description = json::readString(object, "description", "");
    // An episode that names neither chapter nor order gets 1 and 1, which sorts it after the
    // chapter 0 prologue.
    episode.chapter = json::readInt32(object, "chapter", 1);
    episode.order = json::readInt32(object, "order", 1);
    episode.unlockCondition = json::optionalString(object, "unlockCondition");
    episode.isDemoContent = json::readBool(object, "isDemoContent", false);
    episode.scenes = json::readRecordList<StoryScene>(object, "scenes");
    return episode;
}

Json StoryEpisode::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["title"] = title;
    object["description"] = description;
    object["chapter"] = chapter;
    object["order"] = order;
    // An absent condition keeps its key in the output, with null as the value.
    object["unlockCondition"] = json::orNull(unlockCondition);
    object["isDemoContent"] = isDemoContent;
    object["scenes"] = json::recordList(scenes);
    return object;
}

}  // namespace quorvane
