#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "story/story_beat.h"
#include "story/story_trigger.h"

namespace quorvane {

// Beats that an event of a battle scene's match fires.
struct BattleBeat {
    std::string id;        // required; a fired one-shot beat is remembered by it
    StoryTrigger trigger;  // required
    std::vector<StoryBeat> beats;
    bool oneShot = true;
    bool pausesGameFlow = true;     // holds the match and locks board input while its beats play
    bool pausesAI = true;           // carried only
    bool pausesAnimations = false;  // carried only
    std::optional<std::int64_t> delayMs;
    std::int64_t priority = 0;  // higher fires first when several match one event
    bool forceAdvance = false;  // ends a dialogue line that waits for the reader

    static BattleBeat fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const BattleBeat&) const = default;
};

// The beats after a battle scene's match, by its result.
struct PostBattleBeats {
    std::vector<StoryBeat> victory;
    std::vector<StoryBeat> defeat;

    static PostBattleBeats fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const PostBattleBeats&) const = default;
};

}  // namespace quorvane
