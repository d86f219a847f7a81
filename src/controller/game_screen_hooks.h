#pragma once

#include <functional>
#include <string>

#include "controller/controller_audio.h"

namespace quorvane {

// What the game screen gives the controller, set once when the screen is built: where the person's error
// texts and notices go, the filter a board click passes first (true: board input is locked and the click
// is ignored), what starts a new match when the automatic-restart countdown ends, and what the controller
// plays. `dispose` drops them.
struct GameScreenHooks {
    std::function<void(const std::string&)> onError;
    std::function<bool()> tapFilter;
    std::function<void()> onAutoRestart;
    ControllerAudio audio = ControllerAudio::soundManager();
};

}  // namespace quorvane
