/*
 * Holds the rules by which story progress changes, and its JSON form. The operations are const and
 * work on a copy, so a caller must keep the returned state or the change is lost. Starting and
 * completing an episode follow one path: getEpisodeProgress gives the stored record or a locked
 * default, the record is edited, and withEpisodeProgress files it in a new state. Flags last
 * across plays, while the triggered battle beats belong to a single play.
 */
#include "story/story_state.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// The ordered set keeps insertion order and drops repeats, so the list a, b, a becomes a, b and is
// written back by textSetJson in that order.
StoryFlagSet readTextSet(const Json& object, std::string_view key) {
    StoryFlagSet set;
    for (auto& text : json::readStringList(object, key, {}))
        set.insert(std::move(text));
    return set;
}

Json textSetJson(const StoryFlagSet& set) {
    Json list = Json::array();
    for (const auto& text : set)
        list.push_back(text);
    return list;
}

}  // namespace

StoryState StoryState::initial() {
    StoryState state;
    // The id is given twice, as the map key and inside the record; the two must agree, because
    // withEpisodeProgress files a record under its own episodeId.
    for (const char* id : {"ep_00_test", "ep_01_awakening", "ep_demo_tutorial"})
        state.episodeProgress.emplace(id, EpisodeProgress{id, EpisodeStatus::unlocked, {}, {}, 0, false});
    return state;
}

StoryState StoryState::fromJson(const Json& object) {
    json::requireObject(object, "");
    StoryState state;
    if (json::has(object, "currentPosition"))
        state.currentPosition = json::readNested(object, "currentPosition", StoryPosition::fromJson);
    // Without stored records the map stays empty; the episodes opened by initial() are not added
    // here.
    if (json::has(object, "episodeProgress")) {
        const Json& records = json::requireObjectAt(object, "episodeProgress");
        for (const auto& [episodeId, record] : records.items())
            state.episodeProgress.insert_or_assign(
                episodeId, json::readRecord<EpisodeProgress>(record, "episodeProgress." + episodeId));
    }
    state.flags = readTextSet(object, "flags");
    state.triggeredBattleBeats = readTextSet(object, "triggeredBattleBeats");
    // With no stored time, lastPlayedAt keeps the moment this state was constructed. A text that
    // does not parse is reported as a JsonFormatError naming the field, instead of a bare
    // invalid_argument.
    if (auto text = json::optionalString(object, "lastPlayedAt")) {
        try {
            state.lastPlayedAt = parseStoryDateTime(*text);
        } catch (const std::invalid_argument& error) {
            throw JsonFormatError("lastPlayedAt", error.what());
        }
    }
    return state;
}

Json StoryState::toJson() const {
    Json object = Json::object();
    object["currentPosition"] = json::recordOrNull(currentPosition);
    Json records = Json::object();
    for (const auto& [episodeId, progress] : episodeProgress)
        records[episodeId] = progress.toJson();
    object["episodeProgress"] = std::move(records);
    object["flags"] = textSetJson(flags);
    object["triggeredBattleBeats"] = textSetJson(triggeredBattleBeats);
    object["lastPlayedAt"] = formatStoryDateTime(lastPlayedAt);
    return object;
}

EpisodeProgress StoryState::getEpisodeProgress(std::string_view episodeId) const {
    // The map looks up by std::string only, so the view is copied into one first.
    if (auto found = episodeProgress.find(std::string(episodeId)); found != episodeProgress.end())
        return found->second;
    return EpisodeProgress{std::string(episodeId), EpisodeStatus::locked, {}, {}, 0, false};
}

StoryState StoryState::withEpisodeProgress(const EpisodeProgress& progress) const {
    StoryState copy = *this;
    copy.episodeProgress.insert_or_assign(progress.episodeId, progress);
    return copy;
}

StoryState StoryState::withFlag(const std::string& flag) const {
    StoryState copy = *this;
    // A flag already in the set is left where it is, so the returned copy then equals this state.
    copy.flags.insert(flag);
    return copy;
}

bool StoryState::hasFlag(std::string_view flag) const {
    return flags.contains(std::string(flag));
}

StoryState StoryState::withTriggeredBattleBeat(const std::string& battleBeatId) const {
    StoryState copy = *this;
    copy.triggeredBattleBeats.insert(battleBeatId);
    return copy;
}

StoryState StoryState::startEpisode(const std::string& episodeId) const {
    // An episode without a record begins from the locked default with playCount 0, so its first
    // start files a record that is in progress with playCount 1.
    EpisodeProgress progress = getEpisodeProgress(episodeId);
    // Playing a finished episode again keeps it finished.
    if (progress.status != EpisodeStatus::completed)
        progress.status = EpisodeStatus::inProgress;
    if (!progress.startedAt)
        progress.startedAt = storyNow();
    progress.playCount += 1;
    StoryState next = withEpisodeProgress(progress);
    next.currentPosition = StoryPosition{episodeId, 0, 0, false};
    // The copy carried over the beats fired in the last play; clearing them here starts the new
    // play with none marked as fired.
    next.triggeredBattleBeats.clear();
    return next;
}

StoryState StoryState::completeEpisode(const std::string& episodeId, bool victory) const {
    EpisodeProgress progress = getEpisodeProgress(episodeId);
    // The clock is read once, so completedAt and lastPlayedAt hold the same moment.
    const StoryDateTime now = storyNow();
    progress.status = EpisodeStatus::completed;
    progress.completedAt = now;
    progress.victoryAchieved = progress.victoryAchieved || victory;
    StoryState next = withEpisodeProgress(progress);
    next.currentPosition.reset();
    next.lastPlayedAt = now;
    return next;
}

int StoryState::completedEpisodeCount() const {
    int count = 0;
    for (const auto& [id, progress] : episodeProgress)
        if (progress.status == EpisodeStatus::completed)
            ++count;
    return count;
}

}  // namespace quorvane
