#pragma once

#include <optional>
#include <string>

#include <tsl/ordered_map.h>
#include <QCoro/QCoroTask>

#include "presentation/audio_engine.h"
#include "presentation/sound_spot.h"

namespace quorvane {

// The single entry point for sound: sound effects by id, named sound spots, the music context and the
// user's volumes and mute switches. Every operation completes without throwing; without an audio device
// sounds are refused with a log line.
class SoundManager {
public:
    static constexpr const char* kSpotsAsset = "assets/audio/sound_spots.json";

    static SoundManager& instance();
    // Tests: a fresh facade (the audio and music controllers are reset on their own).
    static void resetForTesting();

    // Once per process: starts the engine and reads the volumes, then the music contexts, then the spots.
    QCoro::Task<void> init();
    bool isInitialized() const { return initialized_; }
    const tsl::ordered_map<std::string, SoundSpot>& allSpots() const { return spots_; }

    QCoro::Task<std::optional<VoiceHandle>> playSfx(std::string sfxId);
    QCoro::Task<void> playSpot(std::string name);
    QCoro::Task<void> setMusicContext(std::string context);
    QCoro::Task<void> stopMusic();

    double masterVolume() const;
    double sfxVolume() const;
    double musicVolume() const;
    bool isMuted() const;
    bool isSfxMuted() const;
    bool isMusicMuted() const;

    // The master and music settings are applied to the playing music once they are saved.
    QCoro::Task<void> toggleMute();
    QCoro::Task<void> toggleSfxMute();
    QCoro::Task<void> toggleMusicMute();
    QCoro::Task<void> setMasterVolume(double volume);
    QCoro::Task<void> setSfxVolume(double volume);
    QCoro::Task<void> setMusicVolume(double volume);

private:
    SoundManager() = default;
    void loadSoundSpots();

    tsl::ordered_map<std::string, SoundSpot> spots_;
    bool initialized_ = false;
};

}  // namespace quorvane
