#pragma once

#include <functional>
#include <string>

namespace quorvane {

// What the match controller plays: sound spots ("turn_start_player", "game_victory", ...) and the music.
// The default plays through the process-wide sound facade without waiting; tests record instead. A
// disposed controller drops its hooks, so nothing sounds after it.
struct ControllerAudio {
    std::function<void(const std::string&)> playSpot;
    std::function<void(const std::string&)> setMusicContext;
    std::function<void()> stopMusic;

    static ControllerAudio soundManager();
};

}  // namespace quorvane
