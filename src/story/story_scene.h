#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "story/battle_beat.h"
#include "story/battle_config.h"
#include "story/story_beat.h"
#include "story/story_enums.h"

namespace quorvane {

// One scene of an episode: a run of beats, or the beats around a scripted match.
struct StoryScene {
    std::string id;  // required
    SceneType type = SceneType::dialogue;
    std::optional<std::string> background;  // none keeps the background already shown
    std::vector<StoryBeat> beats;           // a dialogue scene's beats
    std::optional<BattleConfig> battleConfig;
    std::vector<StoryBeat> preBattleBeats;  // a battle scene plays these instead of `beats`
    std::vector<BattleBeat> battleBeats;
    std::optional<PostBattleBeats> postBattleBeats;

    // Only the exact name "battle" makes a battle scene; anything else is a dialogue scene.
    static StoryScene fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StoryScene&) const = default;
};

}  // namespace quorvane
