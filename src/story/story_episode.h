#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "story/story_scene.h"

namespace quorvane {

// One packaged story episode: its list entry and its scenes, played in order.
struct StoryEpisode {
    std::string id;     // required; progress is stored under it
    std::string title;  // required
    std::string description;
    std::int64_t chapter = 1;                    // chapter 0 is the prologue
    std::int64_t order = 1;                      // within the chapter
    std::optional<std::string> unlockCondition;  // carried only
    bool isDemoContent = false;                  // the demo build lists only these
    std::vector<StoryScene> scenes;

    // Fails (JsonFormatError naming the key) on a missing required key or a value of the wrong JSON type
    // anywhere in the episode.
    static StoryEpisode fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StoryEpisode&) const = default;
};

}  // namespace quorvane
