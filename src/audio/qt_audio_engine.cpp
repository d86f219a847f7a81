/*
 * Plays sounds through QtMultimedia and keeps each playing voice in a map under its own handle.
 * start() must succeed before play(), which takes a source from loadAsset() and returns the handle
 * that the other voice calls need. While the engine lives, a voice leaves the map through
 * release(), whether it was stopped, ran out or failed, and its handle is invalid from then on.
 * Fades are periodic Clock timers that look their voice up by handle at each step.
 */
#include "audio/qt_audio_engine.h"

#include <algorithm>
#include <filesystem>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "foundation/asset_bundle.h"
#include "presentation/wav_reader.h"

namespace quorvane {
namespace {

constexpr std::int64_t kFadeStepMs = 20;

// lengthMs stays empty when the file's header yields no length; such a source can still be played.
struct QtSource : AudioSource {
    QUrl url;
    std::optional<std::int64_t> lengthMs;
};

}  // namespace

QtAudioEngine::QtAudioEngine() = default;

QtAudioEngine::~QtAudioEngine() {
    // The fade callbacks capture this engine, so their timers must not outlive it. Players and
    // outputs are children of owner_ and go with it.
    for (auto& [handle, voice] : voices_)
        cancelFade(voice);
}

QCoro::Task<void> QtAudioEngine::start() {
    if (started_)
        co_return;
    if (QMediaDevices::audioOutputs().isEmpty())
        throw AudioEngineError("no audio output device");
    // Set only after the device check, so a failed start can be tried again.
    started_ = true;
}

std::optional<std::int64_t> QtAudioEngine::wavLengthMs(std::span<const std::byte> bytes) {
    return readWavLengthMs(bytes);
}

QCoro::Task<AudioSourcePtr> QtAudioEngine::loadAsset(std::string assetKey) {
    const AssetBundle& bundle = AssetBundle::instance();
    if (!bundle.contains(assetKey))
        throw AudioEngineError("asset not found: " + assetKey);
    std::filesystem::path file = bundle.filePath(assetKey);
    auto source = std::make_shared<QtSource>();
    source->url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    // The bytes serve only to find the length; the player opens the file through the url.
    std::vector<std::byte> bytes = bundle.readBytes(assetKey);
    source->lengthMs = wavLengthMs(bytes);
    co_return source;
}

QCoro::Task<VoiceHandle> QtAudioEngine::play(AudioSourcePtr source, double volume, bool loop) {
    // The cast gives null both for an empty source and for one of another engine's type.
    auto* qtSource = dynamic_cast<QtSource*>(source.get());
    if (!started_ || !qtSource)
        throw AudioEngineError("cannot play: engine not started or foreign source");
    VoiceHandle handle = nextHandle_++;
    Voice voice;
    voice.output = new QAudioOutput(&owner_);
    voice.output->setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
    voice.player = new QMediaPlayer(&owner_);
    voice.player->setAudioOutput(voice.output);
    voice.player->setLoops(loop ? QMediaPlayer::Infinite : 1);
    voice.player->setSource(qtSource->url);
    // The handler holds the handle, not the voice, so a late signal for a released voice finds
    // nothing to do. Media that cannot be loaded is released like media that has ended.
    QObject::connect(voice.player, &QMediaPlayer::mediaStatusChanged, &owner_,
                     [this, handle](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                             release(handle);
                     });
    QObject::connect(voice.player, &QMediaPlayer::errorOccurred, &owner_, [this, handle] { release(handle); });
    // Stored before play(), so that a signal raised during that call finds the voice to release.
    voices_.emplace(handle, voice);
    voice.player->play();
    co_return handle;
}

QtAudioEngine::Voice& QtAudioEngine::voiceOf(VoiceHandle handle) {
    auto it = voices_.find(handle);
    if (it == voices_.end())
        throw AudioEngineError("invalid voice handle " + std::to_string(handle));
    return it->second;
}

void QtAudioEngine::cancelFade(Voice& voice) {
    if (voice.fade)
        Clock::instance().cancel(*voice.fade);
    voice.fade.reset();
}

void QtAudioEngine::release(VoiceHandle handle) {
    auto it = voices_.find(handle);
    if (it == voices_.end())
        return;
    // The pointers are copied out because erasing destroys the map entry.
    Voice voice = it->second;
    voices_.erase(it);  // first: stopping may report a status change that lands here again
    cancelFade(voice);
    voice.player->disconnect(&owner_);
    voice.player->stop();
    // Deletion is deferred because release() can run inside a signal of this very player.
    voice.player->deleteLater();
    voice.output->deleteLater();
}

QCoro::Task<void> QtAudioEngine::stop(VoiceHandle voice) {
    // Called for its check: an unknown handle throws here, whereas release() would ignore it.
    voiceOf(voice);
    release(voice);
    co_return;
}

void QtAudioEngine::setRelativePlaySpeed(VoiceHandle voice, double speed) {
    voiceOf(voice).player->setPlaybackRate(speed);
}

void QtAudioEngine::setVolume(VoiceHandle handle, double volume) {
    Voice& voice = voiceOf(handle);
    // A fade left running would overwrite the new volume at its next step.
    cancelFade(voice);
    voice.output->setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

void QtAudioEngine::fadeVolume(VoiceHandle handle, double volume, std::int64_t ms) {
    Voice& voice = voiceOf(handle);
    cancelFade(voice);
    // Starting from the present volume lets a new fade take over from a half-finished one without
    // a jump.
    double from = voice.output->volume();
    double to = std::clamp(volume, 0.0, 1.0);
    if (ms <= 0) {
        voice.output->setVolume(static_cast<float>(to));
        return;
    }
    // 100 ms gives 5 steps and 50 ms gives 2, while anything under 20 ms gives a single step.
    std::int64_t steps = std::max<std::int64_t>(1, ms / kFadeStepMs);
    auto step = std::make_shared<std::int64_t>(0);
    voice.fade = Clock::instance().periodic(kFadeStepMs, [this, handle, from, to, steps, step] {
        auto it = voices_.find(handle);
        if (it == voices_.end())
            return;
        ++*step;
        double t = std::min(1.0, static_cast<double>(*step) / static_cast<double>(steps));
        it->second.output->setVolume(static_cast<float>(from + (to - from) * t));
        // The timer is periodic, so the last step has to cancel it.
        if (t >= 1.0)
            cancelFade(it->second);
    });
}

bool QtAudioEngine::isValidVoiceHandle(VoiceHandle voice) {
    return voices_.contains(voice);
}

std::int64_t QtAudioEngine::lengthMs(const AudioSourcePtr& source) {
    auto* qtSource = dynamic_cast<QtSource*>(source.get());
    if (!qtSource || !qtSource->lengthMs)
        throw AudioEngineError("length of this source is unknown");
    return *qtSource->lengthMs;
}

}  // namespace quorvane
