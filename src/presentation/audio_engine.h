#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <QCoro/QCoroTask>

namespace quorvane {

// The engine's handle of one playing sound.
using VoiceHandle = int;

// A failure of the audio engine: no output device, an asset it cannot load, a voice it cannot start.
class AudioEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A loaded sound, owned by the engine that loaded it; only that engine looks inside.
class AudioSource {
public:
    virtual ~AudioSource() = default;
};
using AudioSourcePtr = std::shared_ptr<AudioSource>;

// The audio playback engine behind the sound facade. Every operation may throw AudioEngineError; the
// callers catch and log. Volumes are 0..1; times in milliseconds.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Throws when no audio output can be had.
    virtual QCoro::Task<void> start() = 0;
    // Loads a packaged asset by its key ("assets/audio/sfx/coin.wav").
    virtual QCoro::Task<AudioSourcePtr> loadAsset(std::string assetKey) = 0;
    // Starts a new voice of the source.
    virtual QCoro::Task<VoiceHandle> play(AudioSourcePtr source, double volume, bool loop) = 0;
    virtual QCoro::Task<void> stop(VoiceHandle voice) = 0;

    // 1.0 is the recorded speed; the pitch follows.
    virtual void setRelativePlaySpeed(VoiceHandle voice, double speed) = 0;
    virtual void setVolume(VoiceHandle voice, double volume) = 0;
    // Moves the voice's volume to `volume` over `ms`, without waiting.
    virtual void fadeVolume(VoiceHandle voice, double volume, std::int64_t ms) = 0;
    // False once the voice has ended or was stopped.
    virtual bool isValidVoiceHandle(VoiceHandle voice) = 0;
    // The source's length in whole milliseconds; throws when the engine cannot tell.
    virtual std::int64_t lengthMs(const AudioSourcePtr& source) = 0;
};

}  // namespace quorvane
