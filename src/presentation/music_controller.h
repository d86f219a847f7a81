#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>
#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "presentation/audio_engine.h"
#include "presentation/music_context.h"

namespace quorvane {

// The process-wide music player: named contexts, each a list of tracks played in random order, one at a
// time, the next one starting 2 s before the current one ends with a 2 s crossfade. A track that cannot
// be loaded or started leaves its context pending until the next sound effect plays while no music does.
class MusicController {
public:
    static constexpr const char* kConfigAsset = "assets/audio/music_config.json";
    static constexpr std::int64_t kTrackCrossfadeMs = 2000;
    static constexpr std::int64_t kStopFadeMs = 1500;

    explicit MusicController(Random random = Random());
    ~MusicController();
    MusicController(const MusicController&) = delete;
    MusicController& operator=(const MusicController&) = delete;

    static MusicController& instance();
    // Tests: replaces the process-wide instance; a seed makes the track choice repeatable.
    static void resetForTesting(std::optional<std::uint64_t> seed = std::nullopt);

    // Reads the music contexts once.
    QCoro::Task<void> init();
    // Fades the current music out and a track of the named context in; nothing when the engine has not
    // started or the context is already current.
    QCoro::Task<void> setContext(std::string name);
    QCoro::Task<void> retryPendingContext();
    // Fades the music out over 1.5 s; a pending context stays pending.
    QCoro::Task<void> stop();
    // Applies the current volumes and mute switches to the playing music.
    void updateVolume();

    bool isInitialized() const { return initialized_; }
    const tsl::ordered_map<std::string, MusicContext>& contexts() const { return contexts_; }
    const std::optional<std::string>& currentContext() const { return currentContext_; }
    const std::optional<std::string>& currentTrack() const { return currentTrack_; }
    const std::optional<std::string>& pendingContext() const { return pendingContext_; }
    std::optional<VoiceHandle> currentVoice() const { return currentVoice_; }

private:
    const MusicContext* findContext(const std::string& name) const;
    std::optional<std::string> pickTrack(const std::vector<std::string>& tracks,
                                         const std::optional<std::string>& excluded);
    QCoro::Task<AudioSourcePtr> loadSource(std::string path);
    QCoro::Task<void> startTrack(AudioSourcePtr source, std::string contextName, std::int64_t fadeMs);
    void scheduleNextTrack(const AudioSourcePtr& source, const std::string& contextName);
    void startTransition(const std::string& contextName);
    QCoro::Task<void> transitionToNextTrack(std::string contextName);
    QCoro::Task<void> fadeOutCurrent(std::int64_t ms);
    QCoro::Task<void> stopVoiceLater(VoiceHandle voice, std::int64_t ms);
    void stopAllLayers();
    void cancelTrackTimer();
    double targetVolume(double contextVolume) const;

    tsl::ordered_map<std::string, MusicContext> contexts_;
    Random random_;
    bool initialized_ = false;
    std::optional<std::string> currentContext_;
    std::optional<VoiceHandle> currentVoice_;
    std::optional<std::string> currentTrack_;
    std::optional<TimerId> trackTimer_;
    std::optional<std::string> pendingContext_;
    // Layer voices: nothing starts a layer yet, but a context change stops any that run.
    tsl::ordered_map<std::string, VoiceHandle> layerVoices_;
    std::unordered_map<std::string, AudioSourcePtr> layerSources_;
    std::unordered_map<std::string, AudioSourcePtr> trackSources_;
    Clock& clock_;
    TaskGuard guard_;
};

}  // namespace quorvane
