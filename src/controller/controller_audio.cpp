/*
 * Builds the hooks that forward sound and music requests to the shared SoundManager, starting each
 * one as a detached task so that the caller carries on without waiting for it to finish.
 */
#include "controller/controller_audio.h"

#include "foundation/task_guard.h"
#include "presentation/sound_manager.h"

namespace quorvane {

ControllerAudio ControllerAudio::soundManager() {
    ControllerAudio audio;
    audio.playSpot = [](const std::string& spot) {
        spawnDetached(SoundManager::instance().playSpot(spot), "UnifiedGameController");
    };
    audio.setMusicContext = [](const std::string& context) {
        spawnDetached(SoundManager::instance().setMusicContext(context), "UnifiedGameController");
    };
    audio.stopMusic = [] { spawnDetached(SoundManager::instance().stopMusic(), "UnifiedGameController"); };
    return audio;
}

}  // namespace quorvane
