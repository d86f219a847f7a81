#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include "story/story_episode.h"

namespace quorvane {

// A character on the story stage.
struct CharacterState {
    std::string characterId;
    std::string expression;
    std::string position;  // "left", "center", "right", ...
    bool isVisible = true;

    // The same character, shown, with another expression.
    CharacterState withExpression(std::string newExpression) const {
        return CharacterState{characterId, std::move(newExpression), position, true};
    }
    bool operator==(const CharacterState&) const = default;
};

using BeatQueue = std::vector<StoryBeat>;

// Where playback of an episode stands: the scene, the queue of beats being played and what the stage shows.
struct StoryPlaybackState {
    std::shared_ptr<const StoryEpisode> episode;
    std::size_t sceneIndex = 0;
    // The beat in progress, or the next one to play.
    std::size_t beatIndex = 0;
    // The beats being played: a copy of the scene's list that battle beats extend and post-battle beats
    // replace. Shared and never changed in place, so a beat being played stays valid while the queue grows.
    std::shared_ptr<const BeatQueue> beatQueue = std::make_shared<const BeatQueue>();
    bool isWaitingForAction = false;
    std::optional<std::string> waitingForActionType;
    tsl::ordered_set<std::string> activeHighlights;
    std::optional<std::string> currentBackground;
    tsl::ordered_map<std::string, CharacterState> visibleCharacters;

    const StoryScene& currentScene() const { return episode->scenes[sceneIndex]; }
    std::size_t queueLength() const { return beatQueue->size(); }
};

}  // namespace quorvane
