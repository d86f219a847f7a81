#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "presentation/audio_engine.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// Lets virtual time run for `ms` milliseconds (every due timer and queued signal on the way is handled).
inline void runFor(std::int64_t ms) {
    // The wait is passed as a parameter because a coroutine copies its parameters into its own
    // frame, whereas a capture would live in the temporary lambda object.
    runTask([](std::int64_t wait) -> QCoro::Task<void> { co_await Clock::instance().delay(wait); }(ms));
}

// Collects the diagnostic lines printed through Log while alive.
class CapturedLog {
public:
    // The hook writes to lines, which is declared before previous_ and therefore already
    // constructed when the hook is installed.
    CapturedLog() : previous_(Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); })) {}
    ~CapturedLog() { Log::setCaptureHook(previous_); }

    // Compares whole lines; use containsPrefix() when the end of a line varies.
    bool contains(const std::string& line) const {
        for (const std::string& candidate : lines)
            if (candidate == line)
                return true;
        return false;
    }
    bool containsPrefix(const std::string& prefix) const {
        for (const std::string& candidate : lines)
            if (candidate.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

// An audio engine that plays nothing and records what it was asked.
class FakeAudioEngine : public AudioEngine {
public:
    // Carries the asset key through the opaque source pointer, so that play() and lengthMs() can
    // tell which asset they were given.
    struct Source : AudioSource {
        std::string key;
    };
    struct Voice {
        std::string key;
        double volume = 0;
        bool loop = false;
        // Empty until setRelativePlaySpeed() is called, which tells an untouched voice from one
        // explicitly set to 1.0.
        std::optional<double> speed;
        bool stopped = false;
        std::vector<std::pair<double, std::int64_t>> fades;  // (to, ms)
    };

    // What the test can arrange.
    bool failStart = false;
    std::set<std::string> failingAssets;
    std::map<std::string, std::int64_t> lengths;  // by asset key; absent: length unknown
    bool failPlay = false;
    std::size_t voiceLimit = 1000;  // more voices than this: refused, so a runaway player stops

    // What the engine saw.
    int loads = 0;
    std::map<VoiceHandle, Voice> voices;

    QCoro::Task<void> start() override {
        if (failStart)
            throw AudioEngineError("no audio output device");
        co_return;
    }
    QCoro::Task<AudioSourcePtr> loadAsset(std::string assetKey) override {
        // Counted before the failure check, so unsuccessful attempts are included.
        ++loads;
        if (failingAssets.contains(assetKey))
            throw AudioEngineError("cannot decode " + assetKey);
        auto source = std::make_shared<Source>();
        source->key = assetKey;
        co_return source;
    }
    QCoro::Task<VoiceHandle> play(AudioSourcePtr source, double volume, bool loop) override {
        // Stopped voices stay in the map and count towards the limit as well: with the default,
        // the 1000th start succeeds and the next is refused.
        if (failPlay || voices.size() >= voiceLimit)
            throw AudioEngineError("voice refused");
        VoiceHandle handle = next_++;
        // The cast relies on the source coming from this class's loadAsset().
        voices[handle] = Voice{static_cast<Source&>(*source).key, volume, loop, std::nullopt, false, {}};
        co_return handle;
    }
    QCoro::Task<void> stop(VoiceHandle voice) override {
        at(voice).stopped = true;
        co_return;
    }
    void setRelativePlaySpeed(VoiceHandle voice, double speed) override { at(voice).speed = speed; }
    void setVolume(VoiceHandle voice, double volume) override { at(voice).volume = volume; }
    // Records the fade and jumps straight to the target volume; no intermediate values are
    // produced.
    void fadeVolume(VoiceHandle voice, double volume, std::int64_t ms) override {
        at(voice).fades.emplace_back(volume, ms);
        at(voice).volume = volume;
    }
    // contains() is tested first because operator[] would insert a voice for an unknown handle.
    bool isValidVoiceHandle(VoiceHandle voice) override { return voices.contains(voice) && !voices[voice].stopped; }
    std::int64_t lengthMs(const AudioSourcePtr& source) override {
        auto it = lengths.find(static_cast<Source&>(*source).key);
        if (it == lengths.end())
            throw AudioEngineError("length unknown");
        return it->second;
    }

    // Finds stopped voices too and throws only for handles that were never given out.
    Voice& at(VoiceHandle voice) {
        auto it = voices.find(voice);
        if (it == voices.end())
            throw AudioEngineError("invalid voice handle");
        return it->second;
    }
    // Voices that were started and not stopped.
    std::vector<VoiceHandle> playing() const {
        // The map is ordered by handle, so the result lists voices in the order they were started.
        std::vector<VoiceHandle> result;
        for (const auto& [handle, voice] : voices)
            if (!voice.stopped)
                result.push_back(handle);
        return result;
    }

private:
    VoiceHandle next_ = 1;
};

}  // namespace quorvane::testing
