#pragma once

#include <memory>

#include <QCoro/QCoroTask>

#include "story/story_action.h"
#include "story/story_beat_actions.h"

namespace quorvane {

class StoryGameBridge;

// Carries out a story's action beats on its match through the bridge. Made by the bridge for the story
// controller; once the bridge is gone every action gives false.
class StoryActionExecutor final : public StoryBeatActions {
public:
    explicit StoryActionExecutor(std::weak_ptr<StoryGameBridge*> bridge) : bridge_(std::move(bridge)) {}

    // True when the action was carried out; false when a part it needs is missing or the bridge refused.
    // A parameter of the wrong kind throws (JsonFormatError).
    bool execute(const StoryAction& action);
    QCoro::Task<void> executeFromBeat(const StoryBeat& beat) override;

private:
    std::weak_ptr<StoryGameBridge*> bridge_;
};

}  // namespace quorvane
