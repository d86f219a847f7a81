/*
 * Turns two story records into JSON and back: the player's record of one episode and the position
 * inside the current one. Both directions use the same keys, and apart from episodeId each key has
 * a fallback for reading. The helpers above the records carry optional moments across as text.
 */
#include "story/episode_progress.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

std::optional<StoryDateTime> readDateTime(const Json& object, std::string_view key) {
    std::optional<std::string> text = json::optionalString(object, key);
    if (!text)
        return std::nullopt;
    // The parser reports bad text as std::invalid_argument, which knows nothing of the JSON around
    // it. Rethrowing as JsonFormatError adds the key, so the caller learns whether startedAt or
    // completedAt was malformed.
    try {
        return parseStoryDateTime(*text);
    } catch (const std::invalid_argument& error) {
        throw JsonFormatError(std::string(key), error.what());
    }
}

// An empty moment becomes an explicit JSON null, so the key stays present in the written record
// and "not yet started" differs visibly from a lost field.
Json dateTimeOrNull(const std::optional<StoryDateTime>& moment) {
    return moment ? Json(formatStoryDateTime(*moment)) : Json();
}

}  // namespace

EpisodeProgress EpisodeProgress::fromJson(const Json& object) {
    json::requireObject(object, "");
    EpisodeProgress progress;
    progress.episodeId = json::requireString(object, "episodeId");
    if (auto status = json::optionalString(object, "status"))
        progress.status = enumFromName<EpisodeStatus>(*status).value_or(EpisodeStatus::locked);
    progress.startedAt = readDateTime(object, "startedAt");
    progress.completedAt = readDateTime(object, "completedAt");
    progress.playCount = json::readInt32(object, "playCount", 0);
    progress.victoryAchieved = json::readBool(object, "victoryAchieved", false);
    return progress;
}

Json EpisodeProgress::toJson() const {
    Json object = Json::object();
    object["episodeId"] = episodeId;
    object["status"] = enumName(status);
    object["startedAt"] = dateTimeOrNull(startedAt);
    object["completedAt"] = dateTimeOrNull(completedAt);
    object["playCount"] = playCount;
    object["victoryAchieved"] = victoryAchieved;
    return object;
}

StoryPosition StoryPosition::fromJson(const Json& object) {
    json::requireObject(object, "");
    StoryPosition position;
    position.episodeId = json::requireString(object, "episodeId");
    position.sceneIndex = json::readInt32(object, "sceneIndex", 0);
    position.beatIndex = json::readInt32(object, "beatIndex", 0);
    position.inBattle = json::readBool(object, "inBattle", false);
    return position;
}

Json StoryPosition::toJson() const {
    Json object = Json::object();
    object["episodeId"] = episodeId;
    object["sceneIndex"] = sceneIndex;
    object["beatIndex"] = beatIndex;
    object["inBattle"] = inBattle;
    return object;
}

}  // namespace quorvane
