#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QCoro/QCoroTask>

#include "presentation/audio_engine.h"

namespace quorvane {

// The process-wide owner of the audio engine: whether it started, the user's volumes and mute switches
// (kept in the preference store), the cache of loaded sound-effect sources, and the playing of a sound
// effect from its catalogue definition. Without an audio device the engine does not start; every
// sound is then refused with a log line and everything else goes on.
class AudioController {
public:
    static constexpr const char* kMasterVolumeKey = "audio_master_volume";
    static constexpr const char* kSfxVolumeKey = "audio_sfx_volume";
    static constexpr const char* kMusicVolumeKey = "audio_music_volume";
    static constexpr const char* kMutedKey = "audio_muted";
    static constexpr const char* kSfxMutedKey = "audio_sfx_muted";
    static constexpr const char* kMusicMutedKey = "audio_music_muted";

    explicit AudioController(std::unique_ptr<AudioEngine> engine);

    // Created on first use over an engine of the factory set below; without one, over an engine that
    // never starts, so that every sound is refused.
    static AudioController& instance();
    // The client sets the platform's engine before the first use of instance().
    static void setEngineFactory(std::function<std::unique_ptr<AudioEngine>()> factory);
    // Tests: replaces the process-wide instance with a fresh one over `engine`.
    static void resetForTesting(std::unique_ptr<AudioEngine> engine);

    // Starts the engine once and reads the saved volumes.
    QCoro::Task<void> init();

    bool isInitialized() const { return initialized_; }
    bool isHeadless() const { return headless_; }
    double masterVolume() const { return masterVolume_; }
    double sfxVolume() const { return sfxVolume_; }
    double musicVolume() const { return musicVolume_; }
    bool isMuted() const { return muted_; }
    bool isSfxMuted() const { return sfxMuted_; }
    bool isMusicMuted() const { return musicMuted_; }

    // Each changes the value at once, then writes all six settings.
    QCoro::Task<void> toggleMute();
    QCoro::Task<void> toggleSfxMute();
    QCoro::Task<void> toggleMusicMute();
    // Clamped to 0..1.
    QCoro::Task<void> setMasterVolume(double volume);
    QCoro::Task<void> setSfxVolume(double volume);
    QCoro::Task<void> setMusicVolume(double volume);

    // Plays the catalogue's sound effect; no handle when it cannot play.
    QCoro::Task<std::optional<VoiceHandle>> playSfx(std::string sfxId);
    // Never fails.
    QCoro::Task<void> stopHandle(VoiceHandle handle);

    AudioEngine& engine() { return *engine_; }

private:
    QCoro::Task<AudioSourcePtr> loadSource(std::string path);
    void loadVolumeSettings();
    void saveVolumeSettings() const;

    std::unique_ptr<AudioEngine> engine_;
    bool initialized_ = false;
    bool headless_ = false;
    double masterVolume_ = 1.0;
    double sfxVolume_ = 1.0;
    double musicVolume_ = 0.6;
    bool muted_ = false;
    bool sfxMuted_ = false;
    bool musicMuted_ = false;
    std::unordered_map<std::string, AudioSourcePtr> sources_;
};

}  // namespace quorvane
