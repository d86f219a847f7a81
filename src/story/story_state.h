#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include "foundation/json.h"
#include "story/episode_progress.h"
#include "story/story_date_time.h"

namespace quorvane {

using EpisodeProgressMap = tsl::ordered_map<std::string, EpisodeProgress>;
using StoryFlagSet = tsl::ordered_set<std::string>;

// The player's story progress: episode records, story flags, the battle beats fired in the current play
// and the current position. A value: every operation returns a changed copy.
struct StoryState {
    std::optional<StoryPosition> currentPosition;
    EpisodeProgressMap episodeProgress;
    StoryFlagSet flags;
    StoryFlagSet triggeredBattleBeats;  // ids of battle beats fired during the current play of an episode
    StoryDateTime lastPlayedAt = storyNow();

    // The three episodes that are open from the start; every other episode stays locked.
    static StoryState initial();

    static StoryState fromJson(const Json& object);
    Json toJson() const;

    // The stored record, or a fresh locked one (not added to the state).
    EpisodeProgress getEpisodeProgress(std::string_view episodeId) const;
    // A copy holding `progress` under its episode id: in the old record's place, or at the end.
    StoryState withEpisodeProgress(const EpisodeProgress& progress) const;
    StoryState withFlag(const std::string& flag) const;
    bool hasFlag(std::string_view flag) const;
    StoryState withTriggeredBattleBeat(const std::string& battleBeatId) const;

    // In progress, one more play, the first start time kept; the position moves to the episode's start and
    // the fired battle beats are forgotten. The status is not checked: a completed episode can be replayed.
    StoryState startEpisode(const std::string& episodeId) const;
    // Completed now; a victory is remembered for good. Clears the position. Unlocks no other episode.
    StoryState completeEpisode(const std::string& episodeId, bool victory) const;

    // Records whose status is completed.
    int completedEpisodeCount() const;

    bool operator==(const StoryState&) const = default;
};

}  // namespace quorvane
