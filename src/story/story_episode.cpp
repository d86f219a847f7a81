#include "story/story_episode.h"

#include "story/story_json.h"

namespace quorvane {

StoryEpisode StoryEpisode::fromJson(const Json& object) {
    json::requireObject(object, "");
    StoryEpisode episode;
    episode.id = json::requireString(object, "id");
    episode.title = json::requireString(object, "title");
    episode.description = json::readString(object, "description", "");
    episode.chapter = json::readInt(object, "chapter", 1);
    episode.order = json::readInt(object, "order", 1);
    episode.unlockCondition = json::optionalString(object, "unlockCondition");
    episode.isDemoContent = json::readBool(object, "isDemoContent", false);
    episode.scenes = storyjson::readRecordList<StoryScene>(object, "scenes");
    return episode;
}

Json StoryEpisode::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["title"] = title;
    object["description"] = description;
    object["chapter"] = chapter;
    object["order"] = order;
    object["unlockCondition"] = storyjson::orNull(unlockCondition);
    object["isDemoContent"] = isDemoContent;
    object["scenes"] = storyjson::recordList(scenes);
    return object;
}

}  // namespace quorvane
