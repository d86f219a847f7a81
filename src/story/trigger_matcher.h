#pragma once

#include "story/story_game_event.h"
#include "story/story_trigger.h"

namespace quorvane {

// Whether a battle beat's trigger fits a match event: the types must be equal, and every field the trigger
// sets must fit the event.
class TriggerMatcher {
public:
    static bool matches(const StoryTrigger& trigger, const StoryGameEvent& event);
};

}  // namespace quorvane
