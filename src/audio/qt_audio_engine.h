#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include <QObject>

#include "foundation/clock.h"
#include "presentation/audio_engine.h"

class QAudioOutput;
class QMediaPlayer;

namespace quorvane {

// The audio engine over QtMultimedia: one media player with its own output per voice; volume fades are
// stepped through the Clock. start() fails when the machine has no audio output device.
class QtAudioEngine : public AudioEngine {
public:
    QtAudioEngine();
    ~QtAudioEngine() override;

    QCoro::Task<void> start() override;
    QCoro::Task<AudioSourcePtr> loadAsset(std::string assetKey) override;
    QCoro::Task<VoiceHandle> play(AudioSourcePtr source, double volume, bool loop) override;
    QCoro::Task<void> stop(VoiceHandle voice) override;
    void setRelativePlaySpeed(VoiceHandle voice, double speed) override;
    void setVolume(VoiceHandle voice, double volume) override;
    void fadeVolume(VoiceHandle voice, double volume, std::int64_t ms) override;
    bool isValidVoiceHandle(VoiceHandle voice) override;
    std::int64_t lengthMs(const AudioSourcePtr& source) override;

    // The play length of a RIFF/WAVE file from its header, in whole milliseconds; none when the bytes
    // are not a PCM WAVE file with a format and a data chunk.
    static std::optional<std::int64_t> wavLengthMs(std::span<const std::byte> bytes);

private:
    struct Voice {
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
        std::optional<TimerId> fade;
    };

    Voice& voiceOf(VoiceHandle handle);
    void release(VoiceHandle handle);
    void cancelFade(Voice& voice);

    QObject owner_;
    std::unordered_map<VoiceHandle, Voice> voices_;
    VoiceHandle nextHandle_ = 1;
    bool started_ = false;
};

}  // namespace quorvane
