/*
 * Plays background music one track at a time for a named context and moves through that context's
 * tracks on a timer. setContext() picks and loads a track, fades the old voice out and hands over
 * to startTrack(), which arms a timer when the context loops over several tracks; the timer leads
 * through transitionToNextTrack() back to startTrack(). These coroutines share the current
 * context, voice and track, which can change at each co_await, so several of them check again
 * after waiting. init() has to run first, since setContext() only knows the contexts it has read.
 */
#include "presentation/music_controller.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "presentation/audio_controller.h"
#include "presentation/real_text.h"

namespace quorvane {
namespace {

constexpr std::string_view kMusicController = "MusicController";

void logMusic(const std::string& message) {
    Log::line(kMusicController, message);
}

// Never destroyed at exit: its audio objects must not outlive the Qt application's teardown.
std::unique_ptr<MusicController>& musicSlot() {
    static auto* holder = new std::unique_ptr<MusicController>();
    return *holder;
}

AudioEngine& engine() {
    return AudioController::instance().engine();
}

}  // namespace

MusicController::MusicController(Random random) : random_(random), clock_(Clock::instance()) {}

// The timer callbacks capture this, so a timer left running would call into a destroyed
// controller.
MusicController::~MusicController() {
    cancelTrackTimer();
}

MusicController& MusicController::instance() {
    auto& holder = musicSlot();
    if (!holder)
        holder = std::make_unique<MusicController>();
    return *holder;
}

void MusicController::resetForTesting(std::optional<std::uint64_t> seed) {
    // Destroys the old controller, and so cancels its track timer, before the new one is built;
    // assignment alone would build the new one first.
    musicSlot().reset();
    musicSlot() = std::make_unique<MusicController>(seed ? Random(*seed) : Random());
}

QCoro::Task<void> MusicController::init() {
    if (initialized_)
        co_return;
    try {
        Json document = json::parse(AssetBundle::instance().readText(kConfigAsset), kConfigAsset);
        json::requireObject(document, kConfigAsset);
        if (json::has(document, "contexts")) {
            const Json& contexts = json::requireObjectAt(document, "contexts");
            for (const auto& [name, value] : contexts.items()) {
                MusicContext context;
                try {
                    context = MusicContext::fromJson(name, value);
                } catch (const JsonFormatError& error) {
                    // Adds the entry's path, such as "contexts.menu", so that the log line written
                    // by the outer handler can tell which context was malformed.
                    throw error.within("contexts." + name);
                }
                contexts_.insert_or_assign(name, std::move(context));
            }
        }
        initialized_ = true;
        logMusic("Loaded " + std::to_string(contexts_.size()) + " music contexts");
    } catch (const std::exception& error) {
        logMusic(std::string("Failed to load music config: ") + error.what());
        // A failed read counts as initialized too, so later calls do not try the file again.
        // Contexts read before the bad entry stay usable, and those after it are missing.
        initialized_ = true;
    }
}

// The result points into contexts_ and may go stale when the map changes, so callers copy what
// they need before they wait.
const MusicContext* MusicController::findContext(const std::string& name) const {
    auto it = contexts_.find(name);
    return it != contexts_.end() ? &it->second : nullptr;
}

// Draws at random among the tracks that differ from the excluded one: with {a, b, c} and b
// excluded, the draw is over the two candidates a and c. A track listed twice is a candidate
// twice. An empty list gives no track.
std::optional<std::string> MusicController::pickTrack(const std::vector<std::string>& tracks,
                                                      const std::optional<std::string>& excluded) {
    if (tracks.empty())
        return std::nullopt;
    // A single track is returned even when it is the excluded one, as there is nothing else to
    // play.
    if (tracks.size() == 1)
        return tracks.front();
    std::vector<const std::string*> candidates;
    for (const std::string& track : tracks)
        if (!excluded || track != *excluded)
            candidates.push_back(&track);
    // Reached when every entry equals the excluded track, as with {a, a} after a; the draw then
    // falls back to the whole list, because nextInt() must not be asked for an index into an empty
    // one.
    if (candidates.empty())
        return tracks[static_cast<std::size_t>(random_.nextInt(static_cast<int>(tracks.size())))];
    return *candidates[static_cast<std::size_t>(random_.nextInt(static_cast<int>(candidates.size())))];
}

// Multiplies the three levels, so 0.5 for the context, 0.8 for music and 0.5 for master give 0.2.
// Either mute switch gives 0; the voice keeps playing silently, and updateVolume() can bring it
// back.
double MusicController::targetVolume(double contextVolume) const {
    const AudioController& audio = AudioController::instance();
    if (audio.isMuted() || audio.isMusicMuted())
        return 0.0;
    return contextVolume * audio.musicVolume() * audio.masterVolume();
}

QCoro::Task<void> MusicController::setContext(std::string name) {
    if (!AudioController::instance().isInitialized() || currentContext_ == name)
        co_return;
    logMusic("setContext: " + name + " (current: " + currentContext_.value_or("null") + ")");
    const MusicContext* found = findContext(name);
    if (!found) {
        logMusic("Music context not found: " + name);
        co_return;
    }
    MusicContext context = *found;  // the map may change while this task waits

    stopAllLayers();
    // Done before the first wait, so that the old context's timer cannot start another track while
    // the new one loads.
    cancelTrackTimer();

    // Nothing is excluded here, so a new context may open with any of its tracks.
    std::optional<std::string> track = pickTrack(context.tracks, std::nullopt);
    if (track && !track->empty()) {
        logMusic("Playing track: " + *track + " for context " + name);
        AudioSourcePtr source = co_await guard_(loadSource(MusicContext::trackAssetKey(*track)));
        if (!source) {
            // Whatever played goes on; the next successful sound effect tries again.
            currentContext_ = name;
            pendingContext_ = name;
            co_return;
        }
        // Completes before the new track starts, so the two fades run one after the other: with
        // 1000 ms, the old voice falls for 1000 ms and is stopped, then the new one rises for 1000
        // ms.
        co_await fadeOutCurrent(context.crossfadeMs);
        currentContext_ = name;
        currentTrack_ = *track;
        co_await startTrack(source, name, context.crossfadeMs);
        co_return;
    }
    logMusic("No tracks for context " + name + ", stopping music");
    co_await fadeOutCurrent(context.crossfadeMs);
    currentContext_ = name;
}

QCoro::Task<void> MusicController::startTrack(AudioSourcePtr source, std::string contextName, std::int64_t fadeMs) {
    const MusicContext* context = findContext(contextName);
    if (!context)
        co_return;
    double target = targetVolume(context->volume);
    // A lone looping track is repeated by the engine itself. With two or more, the voice plays
    // once and the timer brings the next track. Without loop, neither happens and the music ends
    // with the track.
    bool loops = context->loop && context->tracks.size() <= 1;
    bool schedulesNext = context->loop && context->tracks.size() > 1;
    logMusic("Playing music: targetVol=" + realText(target) + ", fadeMs=" + std::to_string(fadeMs) +
             ", loop=" + (loops ? "true" : "false") + ", tracks=" + std::to_string(context->tracks.size()));
    try {
        // Starts silent so that the fade begins from 0. The values taken from context were worked
        // out above, so its pointer is not used after this wait.
        VoiceHandle voice = co_await guard_(engine().play(source, 0.0, loops));
        currentVoice_ = voice;
        engine().fadeVolume(voice, target, fadeMs);
        logMusic("Music playing successfully, handle=" + std::to_string(voice) + ", fading to " + realText(target) +
                 " over " + std::to_string(fadeMs) + "ms");
        if (schedulesNext)
            scheduleNextTrack(source, contextName);
    } catch (const TaskCancelled&) {
        // Cancellation must pass through; treated as a playback failure, it would leave the
        // context pending.
        throw;
    } catch (const std::exception& error) {
        logMusic(std::string("Failed to play music track: ") + error.what());
        // Leaves the context for retryPendingContext() to pick up.
        pendingContext_ = contextName;
    }
}

void MusicController::scheduleNextTrack(const AudioSourcePtr& source, const std::string& contextName) {
    cancelTrackTimer();
    try {
        std::int64_t length = engine().lengthMs(source);
        // A track that claims no length would be followed at once, and the next one too, without end.
        if (length <= 0)
            throw AudioEngineError("track length " + std::to_string(length) + "ms");
        std::int64_t wait = length;
        // A 180000 ms track waits 178000 ms, leaving 2000 ms for the crossfade. One of 2000 ms or
        // less waits its full length, since subtracting would leave no wait or a negative one.
        if (length > kTrackCrossfadeMs) {
            wait = length - kTrackCrossfadeMs;
            logMusic("Track length: " + std::to_string(length) + "ms, scheduling next track in " +
                     std::to_string(wait) + "ms");
        }
        trackTimer_ = clock_.singleShot(wait, [this, contextName] {
            // The timer has fired, so its id is dropped before startTrack() can arm the next one.
            trackTimer_.reset();
            startTransition(contextName);
        });
    } catch (const std::exception& error) {
        logMusic(std::string("Could not get track length, falling back to poll: ") + error.what());
        // Without a usable length, the voice is checked once a second, and the next track starts
        // after its handle has become invalid, up to about a second late.
        trackTimer_ = clock_.periodic(1000, [this, contextName] {
            if (!currentVoice_) {
                cancelTrackTimer();
                return;
            }
            try {
                if (!engine().isValidVoiceHandle(*currentVoice_)) {
                    cancelTrackTimer();
                    startTransition(contextName);
                }
            } catch (...) {
                cancelTrackTimer();
            }
        });
    }
}

// Timer callbacks cannot co_await, so the transition runs as a detached task.
void MusicController::startTransition(const std::string& contextName) {
    spawnDetached(transitionToNextTrack(contextName), std::string(kMusicController));
}

QCoro::Task<void> MusicController::transitionToNextTrack(std::string contextName) {
    if (currentContext_ != contextName)
        co_return;
    const MusicContext* context = findContext(contextName);
    if (!context)
        co_return;
    std::optional<std::string> track = pickTrack(context->tracks, currentTrack_);
    if (!track)
        co_return;
    logMusic("Transitioning to next track: " + *track + " (crossfade " + std::to_string(kTrackCrossfadeMs) + "ms)");
    AudioSourcePtr source = co_await guard_(loadSource(MusicContext::trackAssetKey(*track)));
    // setContext() or stop() may have run during the load; going on would then play a track of a
    // context that is no longer current.
    if (!source || currentContext_ != contextName)
        co_return;

    if (currentVoice_) {
        VoiceHandle old = *currentVoice_;
        try {
            engine().fadeVolume(old, 0.0, kTrackCrossfadeMs);
        } catch (...) {
        }
        // Unlike fadeOutCurrent(), this does not wait: the old voice fades in its own task while
        // the new one rises. That task holds its own copy of the handle, so currentVoice_ can be
        // cleared at once for startTrack() to fill.
        spawnDetached(stopVoiceLater(old, kTrackCrossfadeMs), std::string(kMusicController));
        currentVoice_.reset();
    }
    // Recorded so that the next pickTrack() leaves this track out.
    currentTrack_ = *track;
    co_await startTrack(source, contextName, kTrackCrossfadeMs);
}

QCoro::Task<void> MusicController::stopVoiceLater(VoiceHandle voice, std::int64_t ms) {
    co_await guard_(clock_.delay(ms));
    try {
        co_await engine().stop(voice);
    } catch (...) {
    }
}

QCoro::Task<void> MusicController::fadeOutCurrent(std::int64_t ms) {
    if (!currentVoice_)
        co_return;
    VoiceHandle voice = *currentVoice_;
    try {
        engine().fadeVolume(voice, 0.0, ms);
    } catch (...) {
    }
    // fadeVolume() is not awaited, so the wait has to match the fade; stopping sooner would cut
    // the sound off.
    co_await guard_(clock_.delay(ms));
    try {
        co_await engine().stop(voice);
    } catch (...) {
    }
    // Another task may have started a new voice meanwhile; that one keeps playing.
    if (currentVoice_ == voice)
        currentVoice_.reset();
}

// Reports each failed load as an empty pointer, so callers test the result. Only successful loads
// enter the cache, keyed by path, so a failed track is loaded afresh next time.
QCoro::Task<AudioSourcePtr> MusicController::loadSource(std::string path) {
    // Kept out of an if-statement's initialiser: the compiler mishandles those in coroutine frames.
    AudioSourcePtr cached;
    if (auto it = trackSources_.find(path); it != trackSources_.end())
        cached = it->second;
    if (cached) {
        logMusic("Using cached source: " + path);
        co_return cached;
    }
    logMusic("Loading music source: " + path);
    try {
        AudioSourcePtr source = co_await engine().loadAsset(path);
        if (!source)
            throw AudioEngineError("no source");
        trackSources_[path] = source;
        logMusic("Successfully loaded music source: " + path);
        co_return source;
    } catch (const std::exception& error) {
        logMusic("Failed to load music source: " + path + " (" + error.what() + ")");
        co_return AudioSourcePtr{};
    }
}

void MusicController::stopAllLayers() {
    for (const auto& [name, voice] : layerVoices_) {
        // Each stop has its own handler, so one failing layer does not keep the others running.
        try {
            spawnDetached(engine().stop(voice), std::string(kMusicController));
        } catch (...) {
        }
    }
    layerVoices_.clear();
    layerSources_.clear();
}

void MusicController::cancelTrackTimer() {
    if (trackTimer_)
        clock_.cancel(*trackTimer_);
    trackTimer_.reset();
}

QCoro::Task<void> MusicController::retryPendingContext() {
    if (!pendingContext_ || currentVoice_)
        co_return;
    std::string name = *pendingContext_;
    pendingContext_.reset();
    // A failed load leaves the same name current and pending, and setContext() ignores a name that
    // is already current. Clearing pendingContext_ before the call lets a new failure set it
    // again.
    currentContext_.reset();
    logMusic("Retrying pending music context: " + name);
    co_await setContext(name);
}

QCoro::Task<void> MusicController::stop() {
    // Cancelled before the fade, or the timer could start the next track during the 1500 ms wait.
    cancelTrackTimer();
    stopAllLayers();
    if (currentVoice_) {
        VoiceHandle voice = *currentVoice_;
        try {
            engine().fadeVolume(voice, 0.0, kStopFadeMs);
        } catch (...) {
        }
        co_await guard_(clock_.delay(kStopFadeMs));
        try {
            co_await engine().stop(voice);
        } catch (...) {
        }
        if (currentVoice_ == voice)
            currentVoice_.reset();
    }
    // Lets a later setContext() with the same name start the music again, and makes a transition
    // that is still loading give up.
    currentContext_.reset();
    currentTrack_.reset();
}

void MusicController::updateVolume() {
    if (!currentVoice_ || !currentContext_)
        return;
    const MusicContext* context = findContext(*currentContext_);
    if (!context)
        return;
    try {
        engine().setVolume(*currentVoice_, targetVolume(context->volume));
    } catch (...) {
    }
    for (const auto& [name, voice] : layerVoices_) {
        auto layer = context->layers.find(name);
        if (layer == context->layers.end())
            continue;
        try {
            // A layer uses its own volume in place of the context's, scaled by the same music and
            // master levels.
            engine().setVolume(voice, targetVolume(layer->second.volume));
        } catch (...) {
        }
    }
}

}  // namespace quorvane
