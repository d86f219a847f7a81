#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "story/story_date_time.h"

namespace quorvane {

// Where one episode stands for the player. An episode without a record counts as locked.
enum class EpisodeStatus { locked, unlocked, inProgress, completed };

template <>
struct EnumTraits<EpisodeStatus> {
    static constexpr std::string_view typeName = "EpisodeStatus";
    static constexpr std::array values{std::pair{EpisodeStatus::locked, std::string_view("locked")},
                                       std::pair{EpisodeStatus::unlocked, std::string_view("unlocked")},
                                       std::pair{EpisodeStatus::inProgress, std::string_view("inProgress")},
                                       std::pair{EpisodeStatus::completed, std::string_view("completed")}};
};

// The player's record of one episode.
struct EpisodeProgress {
    std::string episodeId;
    EpisodeStatus status = EpisodeStatus::locked;
    std::optional<StoryDateTime> startedAt;    // first start
    std::optional<StoryDateTime> completedAt;  // last completion
    std::int64_t playCount = 0;                // starts
    bool victoryAchieved = false;              // any completion was a victory

    // A missing or unknown status reads as locked.
    static EpisodeProgress fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const EpisodeProgress&) const = default;
};

// Where the current episode stands.
struct StoryPosition {
    std::string episodeId;
    std::int64_t sceneIndex = 0;
    std::int64_t beatIndex = 0;
    bool inBattle = false;

    static StoryPosition fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StoryPosition&) const = default;
};

}  // namespace quorvane
