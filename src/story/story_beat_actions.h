#pragma once

#include <QCoro/QCoroTask>

namespace quorvane {

struct StoryBeat;

// Performs the scripted action of an action beat on the running story match. The bridge between the story
// and its match installs one in the controller; without one, action beats only reach `onGameAction`.
class StoryBeatActions {
public:
    virtual ~StoryBeatActions() = default;
    virtual QCoro::Task<void> executeFromBeat(const StoryBeat& beat) = 0;
};

}  // namespace quorvane
